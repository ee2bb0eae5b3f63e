// The DOC writer's document-wide structures that need no property lists: font indexes and
// the font table, the document properties, the associated strings and the summary
// information. The DOC reader reads each of them back (WordDocReader.cpp, WordStyles.cpp).

#include "io/WordWriterDocument.h"

#include "formats/PropertySet.h"
#include "formats/WinWord.h"
#include "foundation/ByteOrder.h"
#include "foundation/CodePages.h"
#include "foundation/FontNames.h"
#include "foundation/Versions.h"
#include "io/SaveState.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/FontManager.h"
#include "model/Section.h"
#include "platform/Fonts.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace {

// --- Font table ---------------------------------------------------------------------------
// A record's fixed fields are 0 but for its size and character set (no panose, no
// signature); its name ends with a NUL unit.
// A face name holds at most 31 characters; a longer name could not be selected anyway,
// and the record's size byte could not count one of more than 107.
constexpr size_t MaxFontNameUnits = 31;
// Font index 1 of every file.
constexpr std::string_view SymbolFaceName = "Symbol";

// --- Associated strings --------------------------------------------------------------------
constexpr uint16_t AssocStringCount = 18;
constexpr size_t MaxAssocStringUnits = 256;
enum TAssocString : size_t
{
    asTitle = 2,
    asSubject = 3,
    asKeywords = 4,
    asComments = 5,
    asAuthor = 6,
    asLastAuthor = 7,
};

// --- Document properties -------------------------------------------------------------------
// A word of the properties that files of this format carry with this value.
constexpr size_t DopFixedWordOffset = 410;
constexpr uint16_t DopFixedWordValue = 18;
// The largest start number the 14 bits beside a note's restart rule hold.
constexpr int32_t MaxDopNoteStart = 0x3FFF;
constexpr uint16_t MaxDopWord = 0xFFFF;

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

// The text cut to at most maxUnits, never between the halves of a surrogate pair.
std::u16string_view CutOnWholeCharacter(std::u16string_view text, size_t maxUnits)
{
    if (text.size() <= maxUnits)
        return text;
    size_t length = maxUnits;
    if (length > 0 && IsHighSurrogate(text[length - 1]))
        --length;
    return text.substr(0, length);
}

void PutUtf16(std::vector<uint8_t>& out, std::u16string_view text)
{
    for (const char16_t unit : text)
        PutLE16(out, unit);
}

// A value for a 16-bit field of the properties: negative values and values beyond the
// field are held at its ends rather than wrapped.
uint16_t DopWordOf(int32_t value)
{
    return static_cast<uint16_t>(std::clamp<int32_t>(value, 0, MaxDopWord));
}

// A note's restart rule in bits 0-1 and its start number above them.
uint16_t NoteNumbering(const TNoteSettings& notes)
{
    const int32_t start = std::clamp<int32_t>(notes.StartNumber, 0, MaxDopNoteStart);
    return static_cast<uint16_t>(start << DopNoteStartShift | (notes.Restart & DopNoteBitsMask));
}

// The file's zoom kind of a model zoom mode: whole pages and two pages are both a whole
// page, which the file knows only one of.
uint16_t ZoomKindOf(uint8_t mode)
{
    constexpr uint8_t TwoPagesMode = 4;
    constexpr uint8_t WholePageMode = 3;
    if (mode == TwoPagesMode)
        mode = WholePageMode;
    for (uint16_t kind = 0; kind < std::size(DopZoomKindModes); ++kind) {
        if (DopZoomKindModes[kind] == mode)
            return kind;
    }
    return 0;
}

void WriteSectionValues(const TSection& first, std::vector<uint8_t>& dop)
{
    const TPageParams& page = first.PageParams;
    const TNoteSettings& footnotes = first.FootnoteSettings;
    const TNoteSettings& endnotes = first.EndnoteSettings;
    uint8_t flags0 =
        static_cast<uint8_t>((footnotes.Position & DopNoteBitsMask) << DopFootnotePositionShift);
    if (page.Flag(TPageParams::pfFacingPages))
        flags0 |= DopFacingPages;
    dop[DopFlags0] = flags0;
    if (page.Flag(TPageParams::pfMirrorMargins))
        dop[DopFlags6] = DopMirrorMargins;
    SetLE16(dop.data() + DopFootnoteNumbering, NoteNumbering(footnotes));
    SetLE16(dop.data() + DopEndnoteNumbering, NoteNumbering(endnotes));
    SetLE16(dop.data() + DopEndnoteFlags, endnotes.Position & DopNoteBitsMask);
    SetLE16(dop.data() + Dop97FootnoteFormat, DopWordOf(footnotes.NumberFormat));
    SetLE16(dop.data() + Dop97EndnoteFormat, DopWordOf(endnotes.NumberFormat));
}

void WriteDocumentValues(const TDoc& doc, std::vector<uint8_t>& dop)
{
    uint8_t hyphenation = 0;
    if (doc.HyphenateCaps != 0)
        hyphenation |= DopHyphenateCaps;
    if (doc.AutoHyphenate != 0)
        hyphenation |= DopAutoHyphenate;
    dop[DopHyphenationFlags] = hyphenation;
    SetLE16(dop.data() + DopDefaultTab, DopWordOf(doc.DefaultTabStop));
    SetLE16(dop.data() + DopHyphenationZone, DopWordOf(doc.HyphenationZone));
    SetLE16(dop.data() + DopHyphenLimit, DopWordOf(doc.ConsecutiveHyphenLimit));
    SetLE16(dop.data() + DopDefaultLanguage, DopWordOf(doc.ChosenDefaultLanguage));
    SetLE32(dop.data() + DopCreated, DateTimeToDttm(doc.CreationTime));
    SetLE32(dop.data() + DopRevised, DateTimeToDttm(doc.ModificationTime));
    SetLE32(dop.data() + DopPrinted, DateTimeToDttm(doc.PrintTime));
    const int32_t percent = std::clamp<int32_t>(doc.VertZoom, 0, DopZoomPercentMask);
    SetLE16(dop.data() + DopZoom, static_cast<uint32_t>(percent) << DopZoomPercentShift |
                                      uint32_t { ZoomKindOf(doc.ZoomMode) } << DopZoomKindShift);
    SetLE16(dop.data() + DopFixedWordOffset, DopFixedWordValue);
}

// The last author is left out where it is the author: it tells nothing new.
std::u16string_view LastAuthorToWrite(const TDoc& doc)
{
    return doc.LastAuthor == doc.Author ? std::u16string_view() : doc.LastAuthor;
}

void WriteAssocStrings(const TDoc& doc, std::vector<uint8_t>& table)
{
    std::array<std::u16string_view, AssocStringCount> strings {};
    strings[asTitle] = doc.Title;
    strings[asSubject] = doc.Subject;
    strings[asKeywords] = doc.Keywords;
    strings[asComments] = doc.Comments;
    strings[asAuthor] = doc.Author;
    strings[asLastAuthor] = LastAuthorToWrite(doc);
    PutLE16(table, WordStringTableExtended);
    PutLE16(table, AssocStringCount);
    PutLE16(table, 0); // no extra data after the strings
    for (const std::u16string_view text : strings) {
        const std::u16string_view cut = CutOnWholeCharacter(text, MaxAssocStringUnits);
        PutLE16(table, static_cast<uint32_t>(cut.size()));
        PutUtf16(table, cut);
    }
}

std::vector<uint8_t> SummaryInformation(const TDoc& doc)
{
    std::map<uint32_t, TPropertyValue> properties;
    properties[spCodePage] = IntegerProperty(PropertyTypeI2, SummaryUtf8CodePage);
    const struct
    {
        TSummaryPropertyId Id;
        std::u16string_view Text;
    } texts[] = { { spTitle, doc.Title },       { spSubject, doc.Subject },
                  { spAuthor, doc.Author },     { spKeywords, doc.Keywords },
                  { spComments, doc.Comments }, { spLastAuthor, LastAuthorToWrite(doc) } };
    for (const auto& text : texts)
        properties[text.Id] = StringProperty(WideToUtf8(text.Text));
    properties[spApplicationName] =
        StringProperty(std::string(ProgramNameText) + ' ' + std::string(ProgramVersionText));
    return WritePropertySet(SummaryInformationFormatId, properties);
}

// The character set a font is declared with. "Symbol" is a symbol face even where it is
// not installed and its registered entry knows no character set of its own: a reader
// takes the characters of a list bullet in it as symbols only when the table says so, and
// shows a plain middle dot instead of the bullet otherwise.
uint8_t DeclaredCharset(const TFontManager& fonts, int32_t font)
{
    if (SameFontName(fonts.GetFontRefName(font), SymbolFaceName))
        return csSymbol;
    return static_cast<uint8_t>(fonts.GetFontRefCharset(font));
}

// The fonts SYMBOL fields show their character in.
void MarkSymbolFieldFonts(TSaveState& save)
{
    TDoc& doc = save.Doc;
    doc.UpdateFieldList();
    TFontManager& fonts = GetFontManager();
    for (const TField* field : doc.FieldList) {
        if (field->Kind != fkField || field->TypeCode != ftSymbol)
            continue;
        std::string fontName;
        ParseSymbolInstruction(WideToAnsi(field->Instruction, GetDefaultCodePage()), fontName);
        if (!fontName.empty())
            save.MarkFontUsed(fonts.FindFont(fontName, NotSet, false));
    }
}

} // namespace

int32_t TWordFontIndexes::IndexOf(int32_t registeredFont) const
{
    const auto found = Indexes.find(registeredFont);
    return found != Indexes.end() ? found->second : 0;
}

void TWordFontIndexes::Add(int32_t registeredFont)
{
    if (Indexes.contains(registeredFont))
        return;
    Indexes.emplace(registeredFont, static_cast<int32_t>(Fonts.size()));
    Fonts.push_back(registeredFont);
}

TWordFontIndexes AssignFontIndexes(TSaveState& save)
{
    TFontManager& fonts = GetFontManager();
    const int32_t timesNewRoman = fonts.TimesNewRomanIndex >= 0
                                      ? fonts.TimesNewRomanIndex
                                      : fonts.FindFont("Times New Roman", NotSet, false);
    const int32_t symbol =
        fonts.SymbolIndex >= 0 ? fonts.SymbolIndex
                               : fonts.FindFont(std::string(SymbolFaceName), NotSet, false);
    TWordFontIndexes indexes;
    indexes.Add(timesNewRoman);
    indexes.Add(symbol);
    MarkSymbolFieldFonts(save);
    for (int32_t font = 0; fonts.RegFont(font) != nullptr; ++font) {
        if (save.IsFontUsed(font))
            indexes.Add(font);
    }
    return indexes;
}

void WriteFontTable(const TWordFontIndexes& fonts, std::vector<uint8_t>& table)
{
    const TFontManager& manager = GetFontManager();
    // The count takes 32 bits: a word, then a word 0 for any count below 65,536.
    PutLE32(table, static_cast<uint32_t>(fonts.Fonts.size()));
    for (const int32_t font : fonts.Fonts) {
        const std::u16string name = AnsiToWide(manager.GetFontRefName(font), GetDefaultCodePage());
        const std::u16string_view cut = CutOnWholeCharacter(name, MaxFontNameUnits);
        const size_t start = table.size();
        const size_t size = Word97FontNameOffset + (cut.size() + 1) * 2;
        table.resize(start + Word97FontNameOffset, 0);
        table[start] = static_cast<uint8_t>(size - 1);
        table[start + WordFontCharsetOffset] = DeclaredCharset(manager, font);
        PutUtf16(table, cut);
        PutLE16(table, 0);
    }
}

void WriteDop(const TDoc& doc, std::vector<uint8_t>& table)
{
    std::vector<uint8_t> dop(DopSize, 0);
    if (!doc.Sections.empty())
        WriteSectionValues(*doc.Sections.front(), dop);
    WriteDocumentValues(doc, dop);
    table.insert(table.end(), dop.begin(), dop.end());
}

void WriteAssocAndSummary(const TDoc& doc, std::vector<uint8_t>& table,
                          std::vector<uint8_t>& summary)
{
    WriteAssocStrings(doc, table);
    summary = SummaryInformation(doc);
}
