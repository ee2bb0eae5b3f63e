#pragma once

// Reading small binary Word documents made by TWordDocBuilder for the tests of fields,
// bookmarks, notes, headers, text boxes and pictures: the reading, the property lists and
// OfficeArt records the documents need, and the paragraphs they give written as text.

#include "ReadParagraphs.h"
#include "WordDocBuilder.h"
#include "io/OpenState.h"
#include "io/WordDocReader.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocumentFormat.h"
#include "model/Field.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "support/TestData.h"

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// --- Property lists --------------------------------------------------------------------

// A Word 97 property: its code and operand.
inline TWordBytes WordSprm(uint16_t code, std::initializer_list<uint8_t> operand)
{
    TWordBytes out { static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8) };
    out.insert(out.end(), operand);
    return out;
}

inline TWordBytes Join(std::initializer_list<TWordBytes> parts)
{
    TWordBytes out;
    for (const TWordBytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

inline TWordBytes LittleEndian(uint32_t value, int bytes)
{
    TWordBytes out;
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return out;
}

// The run's characters are special (field marks, pictures, note numbers...).
inline TWordBytes SpecialSprm()
{
    return WordSprm(0x0855, { 1 });
}
inline TWordBytes Word6SpecialSprm()
{
    return { 117, 1 };
}
// A picture in the data stream at that offset (the character is special with it).
inline TWordBytes PictureLocationSprm(uint32_t offset)
{
    return Join({ WordSprm(0x6A03, {}), LittleEndian(offset, 4) });
}

// --- Plexes ----------------------------------------------------------------------------

// A plex of CPs only.
inline TWordBytes CpPlex(const std::vector<int32_t>& cps)
{
    return TWordDocBuilder::Plex(cps, {});
}

// A field-type plex: a begin mark (with its type), separator and end for each field.
struct TFieldMarks
{
    int32_t Begin { 0 };
    uint8_t Type { 0 };
    int32_t Separator { -1 }; // -1: none
    int32_t End { 0 };
};
inline TWordBytes FieldPlex(const std::vector<TFieldMarks>& fields)
{
    std::vector<int32_t> cps;
    std::vector<TWordBytes> entries;
    for (const TFieldMarks& field : fields) {
        cps.push_back(field.Begin);
        entries.push_back({ 0x13, field.Type });
        if (field.Separator >= 0) {
            cps.push_back(field.Separator);
            entries.push_back({ 0x14, 0xFF });
        }
        cps.push_back(field.End);
        entries.push_back({ 0x15, 0x80 });
    }
    cps.push_back(cps.empty() ? 0 : cps.back() + 1);
    return TWordDocBuilder::Plex(cps, entries);
}

// --- OfficeArt records -----------------------------------------------------------------

inline TWordBytes ArtRecord(uint16_t type, uint16_t instance, const TWordBytes& body)
{
    return Join({ LittleEndian(static_cast<uint16_t>(instance << 4 | (type < 0xF008 ? 0xF : 2)), 2),
                  LittleEndian(type, 2), LittleEndian(static_cast<uint32_t>(body.size()), 4),
                  body });
}

// A properties record of simple properties.
inline TWordBytes ShapePropertiesRecord(const std::vector<std::pair<uint16_t, uint32_t>>& props)
{
    TWordBytes body;
    for (const auto& [id, value] : props)
        body = Join({ body, LittleEndian(id, 2), LittleEndian(value, 4) });
    return ArtRecord(0xF00B, static_cast<uint16_t>(props.size()), body);
}

// A BLIP record: one identifier (two when the instance is not the single-identifier
// one), the tag byte of raster pictures, the data.
inline TWordBytes BlipRecord(uint16_t type, uint16_t instance, bool raster, const TWordBytes& data,
                             bool secondId = false)
{
    TWordBytes body(secondId ? 32 : 16, 0x11);
    if (raster)
        body.push_back(0xFF);
    return ArtRecord(type, secondId ? static_cast<uint16_t>(instance + 1) : instance,
                     Join({ body, data }));
}

// The 34-byte header of a metafile BLIP and its data: inflatedSize as the header states
// it, compressed (0) or not (0xFE).
inline TWordBytes MetafileBlipData(const TWordBytes& data, uint32_t inflatedSize, bool compressed)
{
    TWordBytes header = LittleEndian(inflatedSize, 4);
    header.resize(28, 0);
    header = Join({ header, LittleEndian(static_cast<uint32_t>(data.size()), 4) });
    header.push_back(compressed ? 0 : 0xFE);
    header.push_back(0xFE);
    return Join({ header, data });
}

// A BLIP store entry: the 36-byte entry, then the BLIP unless it lies in the main stream
// (delay offset).
inline TWordBytes BlipStoreEntryRecord(const TWordBytes& blip, uint32_t delay = 0,
                                       uint32_t delaySize = 0)
{
    TWordBytes entry(36, 0);
    entry[0] = entry[1] = 2;
    const uint32_t size = delay > 0 ? delaySize : static_cast<uint32_t>(blip.size());
    for (int i = 0; i < 4; ++i) {
        entry[20 + static_cast<size_t>(i)] = static_cast<uint8_t>(size >> (8 * i));
        entry[28 + static_cast<size_t>(i)] = static_cast<uint8_t>(delay >> (8 * i));
    }
    return ArtRecord(0xF007, 2, delay > 0 ? entry : Join({ entry, blip }));
}

// A picture header (PICF) of 68 bytes followed by what comes after it; the size in front
// counts everything unless given.
struct TPictureHeaderValues
{
    int16_t MappingMode { 100 };
    int16_t XExtent { 0 };
    int16_t YExtent { 0 };
    int16_t GoalWidth { 1440 };
    int16_t GoalHeight { 720 };
    uint16_t ScaleX { 1000 };
    uint16_t ScaleY { 1000 };
    uint8_t Flags { 0 };
};
inline TWordBytes PictureBlock(const TPictureHeaderValues& values, const TWordBytes& after,
                               int64_t size = -1)
{
    TWordBytes header(68, 0);
    const auto put16 = [&header](size_t at, uint16_t value) {
        header[at] = static_cast<uint8_t>(value);
        header[at + 1] = static_cast<uint8_t>(value >> 8);
    };
    put16(4, 68);
    put16(6, static_cast<uint16_t>(values.MappingMode));
    put16(8, static_cast<uint16_t>(values.XExtent));
    put16(10, static_cast<uint16_t>(values.YExtent));
    put16(28, static_cast<uint16_t>(values.GoalWidth));
    put16(30, static_cast<uint16_t>(values.GoalHeight));
    put16(32, values.ScaleX);
    put16(34, values.ScaleY);
    header[44] = values.Flags;
    TWordBytes block = Join({ header, after });
    const auto total = static_cast<uint32_t>(size >= 0 ? size : static_cast<int64_t>(block.size()));
    for (int i = 0; i < 4; ++i)
        block[static_cast<size_t>(i)] = static_cast<uint8_t>(total >> (8 * i));
    return block;
}

// --- Documents -------------------------------------------------------------------------

// The texts of a document's stories, one after the other in one piece.
struct TStoryTexts
{
    std::u16string Main {};
    std::u16string Footnotes {};
    std::u16string Headers {};
    std::u16string Endnotes {};
    std::u16string TextBoxes {};
};

inline bool IsSpecialMark(char16_t c)
{
    return c == 1 || c == 2 || c == 8 || c == 19 || c == 20 || c == 21;
}

// The document of those stories; field marks, note numbers and anchors are special
// characters.
inline TWordDocBuilder StoriesDocument(const TStoryTexts& texts)
{
    TWordDocBuilder builder;
    const std::u16string all =
        texts.Main + texts.Footnotes + texts.Headers + texts.Endnotes + texts.TextBoxes;
    builder.AddPiece(all);
    builder.SetStoryLength(wsMain, static_cast<int32_t>(texts.Main.size()));
    builder.SetStoryLength(wsFootnotes, static_cast<int32_t>(texts.Footnotes.size()));
    builder.SetStoryLength(wsHeaders, static_cast<int32_t>(texts.Headers.size()));
    builder.SetStoryLength(wsEndnotes, static_cast<int32_t>(texts.Endnotes.size()));
    builder.SetStoryLength(wsTextBoxes, static_cast<int32_t>(texts.TextBoxes.size()));
    builder.UseMinimalStyleSheet();
    for (size_t i = 0; i < all.size();) {
        if (!IsSpecialMark(all[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < all.size() && IsSpecialMark(all[end]))
            ++end;
        builder.AddCharRun(static_cast<int32_t>(i), static_cast<int32_t>(end), SpecialSprm());
        i = end;
    }
    return builder;
}

inline TWordDocBuilder MainDocument(std::u16string_view main)
{
    return StoriesDocument({ std::u16string(main) });
}

// A shape anchor (FSPA) of a shape id.
inline TWordBytes Anchor(uint32_t id, int32_t width = 1440, int32_t height = 720)
{
    return Join({ LittleEndian(id, 4), LittleEndian(0, 4), LittleEndian(0, 4),
                  LittleEndian(static_cast<uint32_t>(width), 4),
                  LittleEndian(static_cast<uint32_t>(height), 4), LittleEndian(0, 2),
                  LittleEndian(0, 4) });
}

inline TWordBytes ShapeContainerRecord(uint32_t id,
                                       const std::vector<std::pair<uint16_t, uint32_t>>& props)
{
    return ArtRecord(0xF004, 0,
                     Join({ ArtRecord(0xF00A, 1, Join({ LittleEndian(id, 4), LittleEndian(0, 4) })),
                            ShapePropertiesRecord(props) }));
}

// The drawing data: the drawing group with its BLIP store entries, then one drawing of
// the shapes (in a group) after the byte that says it is the main text's.
inline TWordBytes DrawingData(const std::vector<TWordBytes>& blipStore,
                              const std::vector<TWordBytes>& shapes)
{
    TWordBytes store;
    for (const TWordBytes& entry : blipStore)
        store = Join({ store, entry });
    TWordBytes group;
    for (const TWordBytes& shape : shapes)
        group = Join({ group, shape });
    return Join(
        { ArtRecord(0xF000, 0, ArtRecord(0xF001, static_cast<uint16_t>(blipStore.size()), store)),
          TWordBytes { 0 }, ArtRecord(0xF002, 0, ArtRecord(0xF003, 0, group)) });
}

// --- Drawn objects ---------------------------------------------------------------------

inline constexpr uint16_t PngBlip = 0xF01E;
inline constexpr uint16_t PngInstance = 0x6E0;
inline constexpr uint16_t BlipIdProperty = 0x4104;

// A main text whose drawn-object characters (8) are anchored, in order, to the anchors,
// over the drawing data.
inline TWordDocBuilder DrawnObjectsDocument(const std::u16string& text,
                                            const std::vector<TWordBytes>& anchors,
                                            const TWordBytes& drawing)
{
    TWordDocBuilder builder = MainDocument(text);
    std::vector<int32_t> cps;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\x08')
            cps.push_back(static_cast<int32_t>(i));
    }
    cps.push_back(static_cast<int32_t>(text.size()));
    builder.SetBlock(fpPlcSpaMom, TWordDocBuilder::Plex(cps, anchors));
    builder.SetBlock(fpDggInfo, drawing);
    return builder;
}

// A shape that shows the BLIP of that store index.
inline TWordBytes PictureShape(uint32_t id, uint32_t blip)
{
    return ShapeContainerRecord(id, { { 127, 0x00800080 }, { BlipIdProperty, blip } });
}

// --- Reading ---------------------------------------------------------------------------

// A document read from the builder's streams through the DOC reader.
class TWordRead
{
public:
    explicit TWordRead(TWordDocBuilder& builder) : TWordRead(builder.Build()) {}
    explicit TWordRead(TWordStreams streams) : Streams(std::move(streams))
    {
        m_state = std::make_unique<TOpenState>(Doc, m_options);
        m_state->CurrentParagraph = Doc.Paragraphs.back();
        Read = ReadWordStreams(*m_state, Streams);
    }

    // The objects of kind 28 the paragraphs hold, in text order.
    std::vector<const TDocObject*> Pictures() const
    {
        std::vector<const TDocObject*> pictures;
        for (const TPar* par : Doc.Paragraphs) {
            for (const TStreamItem& item : TStreamItems(*par)) {
                if (item.IsTag() && item.Tag.Kind == tkPicture)
                    pictures.push_back(Doc.ObjectById(item.Tag.Value));
            }
        }
        return pictures;
    }

    TDoc Doc;
    TWordStreams Streams;
    bool Read { false };

private:
    TDocOpeningOptions m_options;
    std::unique_ptr<TOpenState> m_state;
};

// A DOC file of tests/data/io/doc, read through the program's open routine.
struct TOpenedWordFixture
{
    TDoc Doc;
    bool Opened { false };

    explicit TOpenedWordFixture(const std::string& name)
    {
        std::ifstream file(TestDataFolder() + "/io/doc/" + name, std::ios::binary);
        const std::vector<uint8_t> bytes { std::istreambuf_iterator<char>(file), {} };
        Opened = !bytes.empty() && OpenDocumentFromMemory(Doc, bytes, fmtWordBinary).has_value();
    }
};

inline char FieldKindLetter(const TField* field)
{
    if (field == nullptr)
        return '?';
    constexpr char letters[] = "FBNR#HL";
    return field->Kind < sizeof(letters) - 1 ? letters[field->Kind] : '?';
}

// Paragraphs first to last - 1 as text: characters as they are; a field's start "<" and
// end ">" around the letter of its kind (F field, B bookmark, N note text, R note
// reference, H header or footer); "|" a paragraph mark, "#" a note number, "@" a picture,
// "{u+n}" a UTF-16 character, "{n}" another special character, "~f" a font tag; "/" after
// each paragraph. Other formatting is left out.
inline std::string WordParagraphsText(const TDoc& doc, int32_t first, int32_t last,
                                      bool fontTags = false)
{
    std::string text;
    for (int32_t p = std::max(first, 0); p < std::min(last, doc.ParCount()); ++p) {
        for (const TStreamItem& item : TStreamItems(*doc.Par(p))) {
            if (item.IsRun()) {
                text.append(reinterpret_cast<const char*>(item.Bytes),
                            static_cast<size_t>(item.Length));
                continue;
            }
            const int32_t value = item.Tag.Value;
            switch (item.Tag.Kind) {
            case tkFieldStart:
                text += std::string("<") + FieldKindLetter(doc.FieldById(value));
                break;
            case tkFieldEnd:
                text += std::string(1, FieldKindLetter(doc.FieldById(value))) + ">";
                break;
            case tkPicture:
                text += "@";
                break;
            case tkUnicodeChar:
                text += "{u+" + std::to_string(value) + "}";
                break;
            case tkSpecialChar:
                text += value == ccParagraphMark ? "|"
                        : value == ccNoteNumber  ? "#"
                                                 : "{" + std::to_string(value) + "}";
                break;
            case static_cast<uint8_t>(TCharAttr::Font):
                if (fontTags)
                    text += "~f";
                break;
            default:
                break;
            }
        }
        text += "/";
    }
    return text;
}

// One story of a document read: 0 main text, 1 footnotes, 2 endnotes, 3 headers and
// footers.
inline std::string WordStoryText(const TDoc& doc, int story, bool fontTags = false)
{
    int32_t first = 0;
    for (int s = 0; s < story; ++s)
        first += doc.StoryCounts[static_cast<size_t>(s)];
    return WordParagraphsText(doc, first, first + doc.StoryCounts[static_cast<size_t>(story)],
                              fontTags);
}

