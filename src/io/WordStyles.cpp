// Fonts, styles and lists of a DOC file: the font table into registered fonts, the style
// sheet into the document's styles and the read's character styles, and (Word 97) the
// list tables into list templates and the document's lists.
//
// Every count and size inside these blocks comes from the file: a record that does not fit
// its block ends its table, and what was read before it stays.

#include "foundation/CodePages.h"
#include "io/OpenState.h"
#include "io/ReaderRoutines.h"
#include "io/WordDocReader.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/FontManager.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/StyleManager.h"
#include "model/TabManager.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// --- Font table (SttbfFfn) ----------------------------------------------------------------
// Word 97 counts its records in the first 32 bits; Word 6 starts them after its 16-bit size.
constexpr size_t Word97FontsStart = 4;
constexpr size_t Word6FontsStart = 2;
// A font record: its size less one, ..., the character set, the offset of the alternative
// name in the name text, then the name (Word 97 UTF-16 after the panose and signature).
constexpr size_t FontAlternativeOffset = 5;
constexpr size_t Word6FontNameOffset = 6;
// The registry keeps every font for the whole session and the property lists cannot name
// more fonts than the RTF reader takes either.
constexpr size_t MaxWordFonts = 4096;

// --- Style sheet (STSH) -------------------------------------------------------------------
constexpr size_t StshHeaderSizeOffset = 0;
constexpr size_t StshCountOffset = 2;
constexpr size_t StshBaseSizeOffset = 4;
constexpr size_t StshFixedFields = 6;
// A style description: the built-in identifier (12 bits), the kind (4 bits) with the
// based-on style number (12 bits), the next style number (upper 12 bits).
constexpr size_t StdIdentifierOffset = 0;
constexpr size_t StdKindOffset = 2;
constexpr size_t StdNextOffset = 4;
constexpr size_t StdFixedFields = 6;
constexpr uint16_t StyleNumberMask = 0x0FFF;
constexpr uint16_t StyleKindMask = 0x000F;
constexpr unsigned StyleNumberShift = 4;
constexpr uint16_t StyleKindParagraph = 1;
constexpr uint16_t StyleKindCharacter = 2;
// The style number that names no style; style numbers are 12 bits, so it is also how many
// descriptions a style sheet can hold.
constexpr uint16_t NoStyleNumber = 0x0FFF;
constexpr size_t MaxWordStyles = NoStyleNumber;
// Built-in identifiers below this are the program's built-in style types; 4094 marks a
// style of the user's own.
constexpr uint16_t BuiltInIdentifierLimit = 91;
constexpr uint16_t UserStyleIdentifier = 4094;
// The character size a root paragraph style gets when it sets none: 10 points.
constexpr int32_t RootStyleFontSize = 20;
// Property blocks start at even offsets in their description.
constexpr size_t EvenOffset(size_t offset)
{
    return offset + (offset & 1);
}

// --- List tables (PlfLst with its levels, PlfLfo) -----------------------------------------
constexpr size_t ListCountOffset = 0;
constexpr size_t ListDescriptionsStart = 2;
constexpr size_t ListDescriptionSize = 28;
constexpr size_t ListIdOffset = 0;
constexpr size_t ListFlagsOffset = 26;
constexpr uint8_t ListSingleLevelFlag = 0x01;
// A level: start number, number format, flags, ..., follow character, ..., the sizes of
// the character and paragraph blocks; then the paragraph block, the character block and
// the level text.
constexpr size_t LevelFixedSize = 28;
constexpr size_t LevelStartOffset = 0;
constexpr size_t LevelNumberTypeOffset = 4;
constexpr size_t LevelFlagsOffset = 5;
constexpr size_t LevelFollowOffset = 15;
constexpr size_t LevelCharSizeOffset = 24;
constexpr size_t LevelParSizeOffset = 25;
constexpr uint8_t LevelAlignmentMask = 0x03;
constexpr uint8_t LevelLegalFlag = 0x04;
constexpr uint8_t LevelNoRestartFlag = 0x08;
constexpr int32_t LastAlignment = 2;
constexpr size_t MaxLevelTextLength = 255;
// Symbol fonts' characters sit in the private use area at 0xF000 + their 8-bit code.
constexpr char16_t FirstSymbolCharacter = 0xF000;
constexpr char16_t LastSymbolCharacter = 0xF0FF;
// Overrides: the count, 16-byte descriptions (list id, ..., number of level overrides),
// then the override data of all descriptions in order: 8-byte level overrides (start
// number, then the level and its flags), each with formatting followed by a whole level.
constexpr size_t OverrideCountOffset = 0;
constexpr size_t OverrideDescriptionsStart = 4;
constexpr size_t OverrideDescriptionSize = 16;
constexpr size_t OverrideListIdOffset = 0;
constexpr size_t OverrideLevelCountOffset = 12;
constexpr size_t LevelOverrideSize = 8;
constexpr size_t LevelOverrideStartOffset = 0;
constexpr size_t LevelOverrideFlagsOffset = 4;
constexpr uint8_t LevelOverrideLevelMask = 0x0F;
constexpr uint8_t LevelOverrideStartFlag = 0x10;
constexpr uint8_t LevelOverrideFormattingFlag = 0x20;
constexpr uint32_t OverrideFillWord = 0xFFFFFFFF;
// Bounds against hostile files, as the RTF reader has them: every template and list costs
// nine level records however few bytes the file spends, and paragraphs name an override by
// a 16-bit number.
constexpr size_t MaxWordListTemplates = 4096;
constexpr size_t MaxWordListOverrides = 32767;
constexpr int32_t MaxWordDocumentLists = 32768;

constexpr uint8_t PictureBulletFlag = 0x01;

// The text of n UTF-16 units at pos.
std::u16string WideText(const TCheckedBytes& bytes, size_t pos, size_t count)
{
    std::u16string text(count, u'\0');
    for (size_t i = 0; i < count; ++i)
        text[i] = static_cast<char16_t>(bytes.U16(pos + 2 * i));
    return text;
}

std::string NarrowText(const TCheckedBytes& bytes, size_t pos, size_t count)
{
    const auto* first = reinterpret_cast<const char*>(bytes.Data() + pos);
    return std::string(first, count);
}

template <typename Text>
Text CutAt(Text text, typename Text::value_type stop)
{
    const auto end = text.find(stop);
    if (end != Text::npos)
        text.resize(end);
    return text;
}

// The main name of a font record and the alternative it names; the alternative is empty
// when the record names none or its offset lies outside the name.
struct TFontNames
{
    std::string Main;
    std::string Alternative;
};

template <typename Text>
void SplitFontNames(const Text& text, size_t alternative, Text& main, Text& other)
{
    main = CutAt(text, typename Text::value_type(0));
    if (alternative != 0 && alternative < text.size())
        other = CutAt(text.substr(alternative), typename Text::value_type(0));
}

TFontNames ReadFontNames(const TCheckedBytes& record, bool word97)
{
    TFontNames names;
    const size_t alternative =
        record.Has(FontAlternativeOffset, 1) ? record.U8(FontAlternativeOffset) : 0;
    if (word97) {
        if (record.Size() <= Word97FontNameOffset)
            return names;
        const size_t units = (record.Size() - Word97FontNameOffset) / 2;
        std::u16string main;
        std::u16string other;
        SplitFontNames(WideText(record, Word97FontNameOffset, units), alternative, main, other);
        names.Main = WideToAnsi(main, GetDefaultCodePage());
        names.Alternative = WideToAnsi(other, GetDefaultCodePage());
        return names;
    }
    if (record.Size() <= Word6FontNameOffset)
        return names;
    SplitFontNames(NarrowText(record, Word6FontNameOffset, record.Size() - Word6FontNameOffset),
                   alternative, names.Main, names.Alternative);
    return names;
}

// The style names of the file keep only the part before the first comma: the rest are
// aliases.
std::string StyleName(const TCheckedBytes& record, size_t pos, size_t count, bool word97)
{
    if (word97)
        return WideToAnsiGuessCodePage(CutAt(WideText(record, pos, count), u',')).Text;
    return CutAt(NarrowText(record, pos, count), ',');
}

// The next property block of a description at pos (its 16-bit size, then the bytes); empty,
// with pos at the end, when none fits.
TCheckedBytes NextStyleBlock(const TCheckedBytes& record, size_t& pos)
{
    if (!record.Has(pos, 2) || !record.Has(pos + 2, record.U16(pos))) {
        pos = record.Size();
        return {};
    }
    const size_t size = record.U16(pos);
    const TCheckedBytes block = record.Sub(pos + 2, size);
    pos = EvenOffset(pos + 2 + size);
    return block;
}

// A level override of the override data.
struct TLevelOverride
{
    int32_t Level { 0 };
    int32_t Start { 0 };
    bool SetsStart { false };
    bool Formatting { false };
};

int32_t ImportStartNumber(int32_t start)
{
    return std::clamp(start, 0, MaxImportListStart);
}

} // namespace

struct TWordDocReader::TStyleRecord
{
    int32_t Number { 0 }; // the description's index in the style sheet
    uint16_t Identifier { 0 };
    uint16_t Kind { 0 };
    uint16_t BasedOn { NoStyleNumber };
    uint16_t Next { NoStyleNumber };
    std::string Name;
    TCheckedBytes ParList; // the paragraph properties after the style number
    TCheckedBytes CharList;
};

struct TWordDocReader::TLevelRecord
{
    int32_t Start { 0 };
    uint8_t NumberType { 0 };
    uint8_t Flags { 0 };
    uint8_t Follow { 0 };
    TCheckedBytes ParList;
    TCheckedBytes CharList;
    std::u16string Text;
    size_t Size { 0 }; // bytes of the record in its block
};

namespace {

using TStyleRecord = TWordDocReader::TStyleRecord;
using TLevelRecord = TWordDocReader::TLevelRecord;

// A description whose fixed part or name does not fit its size is no style.
std::optional<TStyleRecord> ReadStyleRecord(const TCheckedBytes& record, size_t baseSize,
                                            bool word97)
{
    if (record.Size() < StdFixedFields || baseSize > record.Size())
        return std::nullopt;
    TStyleRecord style;
    style.Identifier = record.U16(StdIdentifierOffset) & StyleNumberMask;
    style.Kind = record.U16(StdKindOffset) & StyleKindMask;
    style.BasedOn = record.U16(StdKindOffset) >> StyleNumberShift;
    style.Next = record.U16(StdNextOffset) >> StyleNumberShift;

    // Word 97: a 16-bit length and UTF-16 characters; Word 6: a length byte and 8-bit
    // characters; both end with a zero character.
    const size_t lengthSize = word97 ? 2 : 1;
    const size_t charSize = word97 ? 2 : 1;
    if (!record.Has(baseSize, lengthSize))
        return std::nullopt;
    const size_t length = word97 ? record.U16(baseSize) : record.U8(baseSize);
    const size_t name = baseSize + lengthSize;
    if (!record.Has(name, length * charSize))
        return std::nullopt;
    style.Name = StyleName(record, name, length, word97);

    size_t pos = EvenOffset(name + (length + 1) * charSize);
    if (style.Kind == StyleKindParagraph) {
        const TCheckedBytes par = NextStyleBlock(record, pos);
        if (par.Size() >= 2)
            style.ParList = par.From(2);
    }
    style.CharList = NextStyleBlock(record, pos);
    return style;
}

std::vector<TStyleRecord> ReadStyleRecords(const TCheckedBytes& block, bool word97)
{
    std::vector<TStyleRecord> records;
    if (!block.Has(0, StshFixedFields))
        return records;
    const size_t count = std::min<size_t>(block.U16(StshCountOffset), MaxWordStyles);
    const size_t baseSize = block.U16(StshBaseSizeOffset);
    size_t pos = 2 + size_t { block.U16(StshHeaderSizeOffset) };
    for (size_t number = 0; number < count; ++number) {
        if (!block.Has(pos, 2) || !block.Has(pos + 2, block.U16(pos)))
            break;
        const size_t size = block.U16(pos);
        if (size > 0) {
            if (auto style = ReadStyleRecord(block.Sub(pos + 2, size), baseSize, word97)) {
                style->Number = static_cast<int32_t>(number);
                records.push_back(std::move(*style));
            }
        }
        pos += 2 + size;
    }
    return records;
}

// The level at pos of a block; none when it does not fit.
std::optional<TLevelRecord> ReadLevelRecord(const TCheckedBytes& block, size_t pos)
{
    if (!block.Has(pos, LevelFixedSize))
        return std::nullopt;
    TLevelRecord level;
    level.Start = block.S32(pos + LevelStartOffset);
    level.NumberType = block.U8(pos + LevelNumberTypeOffset);
    level.Flags = block.U8(pos + LevelFlagsOffset);
    level.Follow = block.U8(pos + LevelFollowOffset);
    const size_t charSize = block.U8(pos + LevelCharSizeOffset);
    const size_t parSize = block.U8(pos + LevelParSizeOffset);
    size_t at = pos + LevelFixedSize;
    if (!block.Has(at, parSize + charSize + 2))
        return std::nullopt;
    level.ParList = block.Sub(at, parSize);
    at += parSize;
    level.CharList = block.Sub(at, charSize);
    at += charSize;
    const size_t length = block.U16(at);
    at += 2;
    if (!block.Has(at, 2 * length))
        return std::nullopt;
    level.Text = WideText(block, at, length);
    at += 2 * length;
    for (char16_t& c : level.Text) {
        if (c >= FirstSymbolCharacter && c <= LastSymbolCharacter)
            c = static_cast<char16_t>(c & 0xFF);
    }
    if (level.Text.size() > MaxLevelTextLength)
        level.Text.resize(MaxLevelTextLength);
    level.Size = at - pos;
    return level;
}

// The level overrides at pos, each with formatting followed by its level; none when one
// does not fit. Fill words between them are stepped over.
std::optional<std::vector<std::pair<TLevelOverride, std::optional<TLevelRecord>>>>
ReadLevelOverrides(const TCheckedBytes& block, size_t& pos, size_t count)
{
    std::vector<std::pair<TLevelOverride, std::optional<TLevelRecord>>> overrides;
    for (size_t i = 0; i < count; ++i) {
        while (block.Has(pos, 4) && block.U32(pos) == OverrideFillWord)
            pos += 4;
        if (!block.Has(pos, LevelOverrideSize))
            return std::nullopt;
        const uint8_t flags = block.U8(pos + LevelOverrideFlagsOffset);
        TLevelOverride entry;
        entry.Start = block.S32(pos + LevelOverrideStartOffset);
        entry.Level = std::min<int32_t>(flags & LevelOverrideLevelMask, MaxImportListLevel);
        entry.SetsStart = (flags & LevelOverrideStartFlag) != 0;
        entry.Formatting = (flags & LevelOverrideFormattingFlag) != 0;
        pos += LevelOverrideSize;
        std::optional<TLevelRecord> level;
        if (entry.Formatting) {
            level = ReadLevelRecord(block, pos);
            if (!level)
                return std::nullopt;
            pos += level->Size;
        }
        overrides.emplace_back(entry, std::move(level));
    }
    return overrides;
}

} // namespace

// --- Fonts ----------------------------------------------------------------------------------

void TWordDocReader::ReadFonts()
{
    m_fonts.clear();
    const TCheckedBytes block = ReadBlock(m_table, m_fib.SttbfFfn);
    size_t count = MaxWordFonts;
    size_t pos = Word6FontsStart;
    if (m_word97) {
        if (!block.Has(0, 4))
            return;
        count = std::min<size_t>(block.U32(0), MaxWordFonts);
        pos = Word97FontsStart;
    }
    TFontManager& fonts = GetFontManager();
    while (m_fonts.size() < count && block.Has(pos, 1)) {
        const size_t size = block.U8(pos) + size_t { 1 };
        if (!block.Has(pos, size))
            break;
        const TCheckedBytes record = block.Sub(pos, size);
        pos += size;
        const TFontNames names = ReadFontNames(record, m_word97);
        // A font the system does not have may name one that it does.
        const std::string& name = !names.Alternative.empty() && fonts.IndexOfFont(names.Main) < 0
                                      ? names.Alternative
                                      : names.Main;
        if (name.empty()) {
            m_fonts.push_back(m_doc.DefaultCharFormat[TCharAttr::Font]);
            continue;
        }
        const int32_t charset =
            record.Has(WordFontCharsetOffset, 1) ? record.U8(WordFontCharsetOffset) : 0;
        m_fonts.push_back(fonts.FindFont(name, charset, false));
    }
}

int32_t TWordDocReader::FontOfIndex(int32_t index) const
{
    return IsFontIndex(index) ? m_fonts[static_cast<size_t>(index)]
                              : m_doc.DefaultCharFormat[TCharAttr::Font];
}

bool TWordDocReader::IsFontIndex(int32_t index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_fonts.size();
}

// --- Styles ---------------------------------------------------------------------------------

void TWordDocReader::ReadStyles()
{
    if (m_fib.Stshf.Lcb > 0) {
        m_state.StyleDifferences = false;
        const std::vector<TStyleRecord> records =
            ReadStyleRecords(ReadBlock(m_table, m_fib.Stshf), m_word97);
        m_doc.Styles = std::make_unique<TStyleList>(&m_doc);
        m_state.ReadingStyles = std::make_unique<TStyleList>(&m_doc);
        ReadStylesOfKind(records, StyleKindParagraph, *m_doc.Styles);
        ReadStylesOfKind(records, StyleKindCharacter, *m_state.ReadingStyles);
        ResolveReadStyleNumbers(*m_doc.Styles);
        FixStyleBasedOnChains(*m_doc.Styles, m_state.DefaultCharFormat);
    }
    if (!m_doc.Styles)
        m_doc.Styles = std::make_unique<TStyleList>(&m_doc);
    if (m_doc.Styles->Count() == 0) {
        TStyleList& styles = *m_doc.Styles;
        styles.Add(std::make_unique<TStyle>(&styles, GetStyleManager().BuiltInStyles()[0]));
    }
}

void TWordDocReader::ReadStylesOfKind(const std::vector<TStyleRecord>& records, uint16_t kind,
                                      TStyleList& styles)
{
    const bool paragraph = kind == StyleKindParagraph;
    std::vector<const TStyleRecord*> ofKind;
    for (const TStyleRecord& record : records) {
        if (record.Kind == kind)
            ofKind.push_back(&record);
    }
    for (const TStyleRecord* record : ofKind) {
        auto style = std::make_unique<TStyle>(&styles);
        style->Kind = paragraph ? skParagraph : skCharacter;
        style->SourceNumber = record->Number;
        if (record->Identifier < BuiltInIdentifierLimit &&
            record->Identifier != UserStyleIdentifier)
            style->BuiltInType = record->Identifier;
        styles.Add(std::move(style));
    }

    // Paragraph styles go twice, so that a style takes over the tab table of a based-on
    // style that comes later in the file.
    const int passes = paragraph ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (size_t i = 0; i < ofKind.size(); ++i) {
            const TStyleRecord& record = *ofKind[i];
            TStyle& style = styles[static_cast<int32_t>(i)];
            style.BasedOn =
                record.BasedOn == NoStyleNumber ? -1 : FindStyleByNumber(styles, record.BasedOn);
            style.NextStyle = record.Next;
            style.Name = style.BuiltInType >= 0 ? std::string(BuiltInStyleName(style.BuiltInType))
                                                : record.Name;
            if (paragraph)
                style.ParDiffs = BuildStyleParFormat(record.ParList, style.BasedOn);
            style.CharDiffs = BuildCharProps(record.CharList).Format;
        }
    }

    if (paragraph) {
        for (int32_t i = 0; i < styles.Count(); ++i) {
            TStyle& style = styles[i];
            if (style.BasedOn < 0 && style.CharDiffs[TCharAttr::Size] == NotSet)
                style.CharDiffs[TCharAttr::Size] = RootStyleFontSize;
        }
        return;
    }
    // Runs take a character style whole: its based-on chain is folded into it.
    std::vector<TCharFormat> resolved(static_cast<size_t>(styles.Count()));
    for (int32_t i = 0; i < styles.Count(); ++i)
        ResolveStyleFormat(styles[i], &resolved[static_cast<size_t>(i)], nullptr, rsUnsetBase);
    for (int32_t i = 0; i < styles.Count(); ++i) {
        if (styles[i].BasedOn >= 0)
            styles[i].CharDiffs = resolved[static_cast<size_t>(i)];
    }
}

// --- Lists ----------------------------------------------------------------------------------

void TWordDocReader::ReadLists()
{
    if (!m_word97)
        return;
    const TCheckedBytes lists = ReadListBlock();
    const TCheckedBytes overrides = ReadBlock(m_table, m_fib.PlfLfo);
    if (!lists.Empty() && !overrides.Empty()) {
        ReadListTemplates(lists);
        ReadListOverrides(overrides);
    }
    // Set for every Word 97 file: its lists, if any, came from list tables.
    m_state.ListTable = true;
}

void TWordDocReader::ReadListTemplates(const TCheckedBytes& block)
{
    if (!block.Has(ListCountOffset, 2))
        return;
    const size_t count = block.U16(ListCountOffset);
    size_t levelPos = ListDescriptionsStart + count * ListDescriptionSize;
    for (size_t i = 0; i < count && m_state.ListsRead.size() < MaxWordListTemplates; ++i) {
        const size_t pos = ListDescriptionsStart + i * ListDescriptionSize;
        if (!block.Has(pos, ListDescriptionSize))
            return;
        auto list = std::make_unique<TAutoList>();
        list->ListId = block.S32(pos + ListIdOffset);
        list->SingleLevel = (block.U8(pos + ListFlagsOffset) & ListSingleLevelFlag) != 0 ? 1 : 0;
        bool complete = true;
        for (int32_t level = 0; level < list->LevelsInUse(); ++level) {
            const std::optional<TLevelRecord> record = ReadLevelRecord(block, levelPos);
            if (!record) {
                complete = false;
                break;
            }
            ApplyLevelRecord(list->Levels[static_cast<size_t>(level)], *record,
                             TLevelUse::Template);
            levelPos += record->Size;
        }
        m_state.ListsRead.push_back(std::move(list));
        if (!complete)
            return;
    }
}

void TWordDocReader::ReadListOverrides(const TCheckedBytes& block)
{
    if (!block.Has(OverrideCountOffset, 4))
        return;
    const size_t count = block.U32(OverrideCountOffset);
    size_t dataPos = OverrideDescriptionsStart + count * OverrideDescriptionSize;
    for (size_t number = 0; number < std::min(count, MaxWordListOverrides); ++number) {
        const size_t pos = OverrideDescriptionsStart + number * OverrideDescriptionSize;
        if (!block.Has(pos, OverrideDescriptionSize))
            return;
        const int32_t listId = block.S32(pos + OverrideListIdOffset);
        const auto overrides =
            ReadLevelOverrides(block, dataPos, block.U8(pos + OverrideLevelCountOffset));
        if (!overrides)
            return;

        const TAutoList* list = nullptr;
        for (auto read = m_state.ListsRead.rbegin(); read != m_state.ListsRead.rend(); ++read) {
            if ((*read)->ListId == listId) {
                list = read->get();
                break;
            }
        }
        if (list == nullptr)
            continue;
        // Paragraphs of overrides that restart no level number on in one list.
        const bool restarts = std::any_of(overrides->begin(), overrides->end(),
                                          [](const auto& entry) { return entry.first.SetsStart; });
        const auto overrideNumber = static_cast<int32_t>(number);
        if (!restarts && AddListOverrideNumber(m_state, listId, overrideNumber))
            continue;
        if (m_doc.ListTable.LastId() >= MaxWordDocumentLists)
            continue;
        auto documentList = std::make_unique<TAutoList>();
        documentList->Assign(*list);
        documentList->ListId = listId;
        documentList->SourceNumbers.push_back(overrideNumber);
        for (const auto& [entry, record] : *overrides) {
            TListLevel& level = documentList->Levels[static_cast<size_t>(entry.Level)];
            if (record)
                ApplyLevelRecord(level, *record, TLevelUse::Override);
            else if (entry.SetsStart)
                level.StartNumber = ImportStartNumber(entry.Start);
        }
        m_doc.ListTable.Add(std::move(documentList));
    }
}

void TWordDocReader::ApplyLevelRecord(TListLevel& level, const TLevelRecord& record, TLevelUse use)
{
    const bool whole = use == TLevelUse::Template;
    level.StartNumber = ImportStartNumber(record.Start);
    level.NumberingType = record.NumberType;
    level.NumberAlignment = std::min<int32_t>(record.Flags & LevelAlignmentMask, LastAlignment);
    level.Legal = (record.Flags & LevelLegalFlag) != 0 ? 1 : 0;
    if (whole)
        level.Continue = (record.Flags & LevelNoRestartFlag) != 0 ? 1 : 0;
    level.Follow = static_cast<uint8_t>(std::min<int32_t>(record.Follow, lfNothing));

    if (whole || !record.CharList.Empty()) {
        const TWordCharProps chars = BuildCharProps(record.CharList);
        level.CharFormat = chars.Format;
        if (chars.PictureBulletFlags != NotSet && (chars.PictureBulletFlags & PictureBulletFlag) &&
            chars.PictureBulletIndex != NotSet && chars.PictureBulletIndex >= 0)
            level.PendingPictureBullet = chars.PictureBulletIndex;
    }
    if (whole || !record.ParList.Empty()) {
        if (m_state.ReadingTabs)
            m_state.ReadingTabs->Clear();
        level.ParFormat = BuildListLevelParFormat(record.ParList);
        if (level.ParFormat[TParAttr::TabTable] == -1)
            level.ParFormat[TParAttr::TabTable] = NotSet;
    }
    if (whole || !record.Text.empty())
        level.LevelText = record.Text;
}
