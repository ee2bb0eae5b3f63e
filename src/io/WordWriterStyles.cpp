// The DOC writer's style sheet, its style numbers and the save's own character styles, and
// the list tables with the picture-bullet numbering of their levels.

#include "io/WordWriterStyles.h"

#include "formats/WinWord.h"
#include "foundation/ByteOrder.h"
#include "foundation/NumberTexts.h"
#include "io/SaveState.h"
#include "io/SaveStyles.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/Style.h"
#include "model/StyleManager.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

namespace Sprm = WordSprmCode;

// --- Style numbers -----------------------------------------------------------------------

constexpr int32_t NormalType = 0;
constexpr int32_t LastHeadingType = 9;
constexpr int32_t DefaultParagraphFontType = 65;
constexpr int32_t FootnoteReferenceType = 38;
constexpr int32_t EndnoteReferenceType = 42;
// Built-in types below this have built-in names the file can name by their identifier.
constexpr int32_t BuiltInIdentifierLimit = 91;

// The istds that belong to built-in types whatever the document holds; the others are
// handed out from FirstCounterIstd on.
constexpr uint16_t DefaultParagraphFontIstd = 10;
constexpr uint16_t FootnoteReferenceIstd = 11;
constexpr uint16_t EndnoteReferenceIstd = 12;
constexpr uint16_t FirstCounterIstd = 15;
// Style numbers are 12 bits and the highest names no style.
constexpr uint16_t LastIstd = 0x0FFE;

std::optional<uint16_t> FixedIstdOf(int32_t type)
{
    if (type >= NormalType && type <= LastHeadingType)
        return static_cast<uint16_t>(type);
    switch (type) {
    case DefaultParagraphFontType:
        return DefaultParagraphFontIstd;
    case FootnoteReferenceType:
        return FootnoteReferenceIstd;
    case EndnoteReferenceType:
        return EndnoteReferenceIstd;
    default:
        return std::nullopt;
    }
}

// A character style of this save alone.
int32_t AddSaveCharStyle(TSaveStyles& styles, int32_t type, int32_t basedOn,
                         const TCharFormat& format)
{
    auto style = std::make_unique<TStyle>();
    style->BuiltInType = type;
    style->Name = BuiltInStyleName(type);
    style->DisplayName = BuiltInStyleDisplayName(type);
    style->Kind = skCharacter;
    style->BasedOn = basedOn;
    style->NextStyle = styles.Count();
    style->CharDiffs = format;
    // A style names no character style of its own.
    style->CharDiffs[TCharAttr::CharStyle] = NotSet;
    return styles.AddTemporary(std::move(style));
}

// --- Style sheet -------------------------------------------------------------------------

// The header: its size word, then the count, the size of a description's fixed part, the
// built-in names flag, the built-in identifiers and fixed istds known when saved, the
// version of the built-in names, and the standard fonts (all "Times New Roman").
constexpr uint16_t StshiSize = 20;
constexpr uint16_t StdBaseSize = 10;
constexpr uint16_t StshiBuiltInNamesWritten = 1;
constexpr uint16_t StiMaxWhenSaved = 105;
constexpr uint16_t IstdMaxFixedWhenSaved = 15;
constexpr uint16_t BuiltInNamesVersion = 3;
constexpr int StandardFontWords = 4;

// A description: the identifier word carries this flag for built-in styles.
constexpr uint16_t BuiltInIdentifierFlag = 0x4000;
constexpr uint16_t StyleKindParagraph = 1;
constexpr uint16_t StyleKindCharacter = 2;
constexpr uint16_t NoStyleIstd = 0x0FFF;
constexpr unsigned StyleNumberShift = 4;
// A name longer than this is cut: the limit other programs set for style names.
constexpr size_t MaxStyleNameLength = 255;

uint16_t CheckedWord(size_t value)
{
    if (value > std::numeric_limits<uint16_t>::max())
        throw std::length_error("style sheet entry too long");
    return static_cast<uint16_t>(value);
}

void PadToEven(std::vector<uint8_t>& out, size_t start)
{
    if ((out.size() - start) % 2 != 0)
        out.push_back(0);
}

void PutLength16(std::vector<uint8_t>& out, size_t at, size_t value)
{
    SetLE16(out.data() + at, CheckedWord(value));
}

// A property block: its length word, then the bytes; padded to even within the entry.
void PutBlock(std::vector<uint8_t>& out, size_t entryStart, const std::vector<uint8_t>& block)
{
    PadToEven(out, entryStart);
    PutLE16(out, CheckedWord(block.size()));
    out.insert(out.end(), block.begin(), block.end());
}

void PutStyleHeader(std::vector<uint8_t>& out, uint16_t count)
{
    PutLE16(out, StshiSize);
    PutLE16(out, count);
    PutLE16(out, StdBaseSize);
    PutLE16(out, StshiBuiltInNamesWritten);
    PutLE16(out, StiMaxWhenSaved);
    PutLE16(out, IstdMaxFixedWhenSaved);
    PutLE16(out, BuiltInNamesVersion);
    for (int i = 0; i < StandardFontWords; ++i)
        PutLE16(out, 0);
}

// The styles a sheet writes and the numbers they are written with.
struct TSheet
{
    const TWordPropertyIndexes& Indexes;
    const TWordStyleIdentifiers& Identifiers;

    const TStyle* StyleAt(int32_t index) const
    {
        const TSaveStyles& styles = *Indexes.Styles;
        return index >= 0 && index < styles.Count() ? styles[index].Style : nullptr;
    }
    bool Written(int32_t index) const
    {
        return StyleAt(index) != nullptr &&
               Identifiers.at(static_cast<size_t>(index)) != WordUnwrittenStyle;
    }
    // The istd of another style of the sheet; none for no style, one the sheet leaves out
    // and the style itself.
    uint16_t OtherIstd(int32_t reference, int32_t self) const
    {
        return reference != self && Written(reference) ? Indexes.IstdOf(reference) : NoStyleIstd;
    }
};

// The formats a style is written against: its based-on style's, resolved; for a root
// style those that the document gives where no style says anything.
void BaseFormats(const TSheet& sheet, const TStyle& style, int32_t self, TCharFormat& chars,
                 TParFormat& pars)
{
    if (sheet.OtherIstd(style.BasedOn, self) != NoStyleIstd) {
        ResolveStyleFormat(*sheet.StyleAt(style.BasedOn), &chars, &pars, 0);
        return;
    }
    const TStyle empty(style.Owner);
    ResolveStyleFormat(empty, &chars, &pars, 0);
}

template <typename TFormat>
void StripEqualFields(TFormat& format, const TFormat& base)
{
    for (int field = 0; field < TFormat::Count; ++field) {
        if (format[field] == base[field])
            format[field] = NotSet;
    }
}

// A paragraph style's two lists: its resolved formats less what its base gives. A root
// style keeps its font and size, which a reader would otherwise take from the file
// format's defaults rather than the document's.
void ParagraphStyleLists(const TSheet& sheet, int32_t index, std::vector<uint8_t>& papx,
                         std::vector<uint8_t>& chpx)
{
    const TStyle& style = *sheet.StyleAt(index);
    TCharFormat chars;
    TParFormat pars;
    ResolveStyleFormat(style, &chars, &pars, 0);
    TCharFormat baseChars;
    TParFormat basePars;
    BaseFormats(sheet, style, index, baseChars, basePars);
    const bool root = sheet.OtherIstd(style.BasedOn, index) == NoStyleIstd;
    const int32_t font = chars[TCharAttr::Font];
    const int32_t size = chars[TCharAttr::Size];
    StripEqualFields(chars, baseChars);
    StripEqualFields(pars, basePars);
    if (root) {
        chars[TCharAttr::Font] = font;
        chars[TCharAttr::Size] = size;
    }
    chars[TCharAttr::CharStyle] = NotSet;
    pars[TParAttr::Style] = index;
    const bool hasList = style.HasList();
    pars[TParAttr::List] = hasList ? style.ParDiffs[TParAttr::List] : NotSet;
    pars[TParAttr::ListLevel] = hasList ? style.ParDiffs[TParAttr::ListLevel] : NotSet;
    BuildPapSprms(pars, sheet.Indexes, TWordPapMode::Style, papx);
    BuildChpSprms(chars, sheet.Indexes, chpx);
}

uint16_t IdentifierWord(uint16_t identifier)
{
    return identifier == WordUserStyleIdentifier
               ? identifier
               : static_cast<uint16_t>(identifier | BuiltInIdentifierFlag);
}

void PutStyleName(std::vector<uint8_t>& out, const TStyle& style)
{
    std::u16string name = StyleNameToWide(style.Name);
    if (name.size() > MaxStyleNameLength)
        name.resize(MaxStyleNameLength);
    PutLE16(out, static_cast<uint32_t>(name.size()));
    for (const char16_t c : name)
        PutLE16(out, c);
    PutLE16(out, 0);
}

void PutStyleEntry(std::vector<uint8_t>& out, const TSheet& sheet, int32_t index)
{
    const TStyle& style = *sheet.StyleAt(index);
    const bool paragraph = style.Kind == skParagraph;
    const uint16_t istd = sheet.Indexes.IstdOf(index);
    const uint16_t next = sheet.OtherIstd(style.NextStyle, index);

    const size_t sizeAt = out.size();
    PutLE16(out, 0); // the entry's size, known at its end
    const size_t start = out.size();
    PutLE16(out, IdentifierWord(sheet.Identifiers.at(static_cast<size_t>(index))));
    PutLE16(out, static_cast<uint32_t>(paragraph ? StyleKindParagraph : StyleKindCharacter) |
                     static_cast<uint32_t>(sheet.OtherIstd(style.BasedOn, index))
                         << StyleNumberShift);
    PutLE16(out, static_cast<uint32_t>(paragraph ? 2 : 1) |
                     static_cast<uint32_t>(next == NoStyleIstd ? istd : next) << StyleNumberShift);
    const size_t upeAt = out.size();
    PutLE16(out, 0); // the offset of the property blocks' end, as the size
    PutLE16(out, 0);
    PutStyleName(out, style);

    if (paragraph) {
        std::vector<uint8_t> papx;
        std::vector<uint8_t> chpx;
        ParagraphStyleLists(sheet, index, papx, chpx);
        PutBlock(out, start, papx);
        PutBlock(out, start, chpx);
    } else {
        TCharFormat chars = style.CharDiffs;
        chars[TCharAttr::CharStyle] = NotSet;
        std::vector<uint8_t> chpx;
        BuildChpSprms(chars, sheet.Indexes, chpx);
        PutBlock(out, start, chpx);
    }
    PadToEven(out, start);
    PutLength16(out, sizeAt, out.size() - start);
    PutLength16(out, upeAt, out.size() - start);
}

// --- Lists -------------------------------------------------------------------------------

// The file names a list by its number in the save moved past the range of small numbers.
constexpr uint32_t ListIdBase = 0xFFFF;
constexpr uint16_t NoLevelStyle = 0x0FFF;
constexpr uint8_t SingleLevelFlag = 0x01;

// A level's fixed part: start number, number type, flags, the placeholder positions, the
// follow character, eight spare bytes, the lengths of the character and paragraph lists,
// two spare bytes.
constexpr size_t PlaceholderPositions = 9;
constexpr size_t LevelSpareBytes = 8;
constexpr uint8_t AlignmentMask = 0x03;
constexpr uint8_t LegalFlag = 0x04;
constexpr uint8_t NoRestartFlag = 0x08;
// The lengths of a level's lists are single bytes.
constexpr size_t MaxLevelList = 255;
constexpr size_t SprmCodeSize = 2;
// A tab change operand: length, deletion count 0, stop count, then two bytes of position
// and one of descriptor per stop.
constexpr size_t TabOperandCountAt = 2;
constexpr size_t TabOperandHeader = 3;
constexpr size_t TabPositionSize = 2;
constexpr size_t TabStopSize = 3;

constexpr size_t OverrideDescriptionSize = 16;
constexpr uint32_t OverrideFill = 0xFFFFFFFF;

// The used lists in the census's order, with their numbers.
struct TUsedList
{
    int32_t Number;
    const TAutoList* List;
};

std::vector<TUsedList> UsedLists(const TSaveState& census)
{
    std::vector<TUsedList> lists;
    const TDoc& doc = census.Doc;
    for (int32_t id = 1; id <= doc.ListTable.LastId(); ++id) {
        const TAutoList* list = doc.ListById(id);
        const int32_t number = census.ListNumberOf(id);
        if (list != nullptr && number > 0)
            lists.push_back({ number, list });
    }
    std::stable_sort(lists.begin(), lists.end(),
                     [](const TUsedList& a, const TUsedList& b) { return a.Number < b.Number; });
    return lists;
}

uint32_t ListIdOf(const TUsedList& used)
{
    return static_cast<uint32_t>(used.Number) + ListIdBase;
}

// Drops the last stops of a tab change operand (no deletions, then the stops' positions
// and descriptors).
void DropLastTabStops(std::vector<uint8_t>& operand, size_t drop)
{
    const size_t count = operand[TabOperandCountAt];
    const size_t kept = count - drop;
    const size_t descriptors = TabOperandHeader + TabPositionSize * count;
    std::vector<uint8_t> fitted(
        operand.begin(),
        operand.begin() + static_cast<std::ptrdiff_t>(TabOperandHeader + TabPositionSize * kept));
    fitted.insert(fitted.end(), operand.begin() + static_cast<std::ptrdiff_t>(descriptors),
                  operand.begin() + static_cast<std::ptrdiff_t>(descriptors + kept));
    fitted[TabOperandCountAt] = static_cast<uint8_t>(kept);
    fitted[0] = static_cast<uint8_t>(fitted.size() - 1);
    operand = std::move(fitted);
}

// A level's paragraph list: its format without style or tab stops, then its stops as one
// complete change, as many of them as the list's length byte leaves room for.
std::vector<uint8_t> LevelParagraphList(const TListLevel& level,
                                        const TWordPropertyIndexes& indexes)
{
    TParFormat format = level.ParFormat;
    format[TParAttr::Style] = NotSet;
    format[TParAttr::TabTable] = NotSet;
    std::vector<uint8_t> papx;
    BuildPapSprms(format, indexes, TWordPapMode::Paragraph, papx);

    TParFormat tabs = UnsetParFormat();
    tabs[TParAttr::TabTable] = level.ParFormat[TParAttr::TabTable];
    std::vector<uint8_t> operand;
    if (!BuildTabSprmOperand(tabs, indexes, TWordPapMode::Paragraph, operand))
        return papx;
    const size_t room = MaxLevelList - std::min(MaxLevelList, papx.size() + SprmCodeSize);
    if (operand.size() > room) {
        const size_t over = operand.size() - room;
        const size_t drop = (over + TabStopSize - 1) / TabStopSize;
        if (drop >= operand[TabOperandCountAt])
            return papx;
        DropLastTabStops(operand, drop);
    }
    PutLE16(papx, Sprm::PChgTabs);
    papx.insert(papx.end(), operand.begin(), operand.end());
    return papx;
}

std::vector<uint8_t> LevelCharacterList(const TListLevel& level, int32_t pictureIndex,
                                        const TWordPropertyIndexes& indexes)
{
    std::vector<uint8_t> chpx;
    BuildChpSprms(level.CharFormat, indexes, chpx);
    AppendLongSprm(chpx, Sprm::CPbiIBullet, static_cast<uint32_t>(std::max(pictureIndex, 0)));
    AppendWordSprm(chpx, Sprm::CPbiGrf, pictureIndex >= 0 ? 1 : 0);
    return chpx;
}

uint8_t LevelFlags(const TListLevel& level)
{
    uint8_t flags = static_cast<uint8_t>(level.NumberAlignment) & AlignmentMask;
    if (level.Legal != 0)
        flags |= LegalFlag;
    if (level.Continue != 0)
        flags |= NoRestartFlag;
    return flags;
}

uint8_t ListLength(const std::vector<uint8_t>& list)
{
    if (list.size() > MaxLevelList)
        throw std::length_error("list level property list too long");
    return static_cast<uint8_t>(list.size());
}

void PutLevel(std::vector<uint8_t>& out, const TListLevel& level, int32_t pictureIndex,
              const TWordPropertyIndexes& indexes)
{
    const std::vector<uint8_t> papx = LevelParagraphList(level, indexes);
    const std::vector<uint8_t> chpx = LevelCharacterList(level, pictureIndex, indexes);
    PutLE32(out, static_cast<uint32_t>(level.StartNumber));
    out.push_back(static_cast<uint8_t>(level.NumberingType));
    out.push_back(LevelFlags(level));
    const std::u16string offsets = LevelNumberOffsets(level.LevelText);
    for (size_t i = 0; i < PlaceholderPositions; ++i)
        out.push_back(i < offsets.size() ? static_cast<uint8_t>(offsets[i]) : 0);
    out.push_back(level.Follow);
    out.insert(out.end(), LevelSpareBytes, 0);
    out.push_back(ListLength(chpx));
    out.push_back(ListLength(papx));
    PutLE16(out, 0);
    out.insert(out.end(), papx.begin(), papx.end());
    out.insert(out.end(), chpx.begin(), chpx.end());
    PutLE16(out, CheckedWord(level.LevelText.size()));
    for (const char16_t c : level.LevelText)
        PutLE16(out, c);
}

void PutListDescription(std::vector<uint8_t>& out, const TUsedList& used)
{
    PutLE32(out, ListIdOf(used));
    PutLE32(out, 0);
    for (int32_t level = 0; level < ListLevelCount; ++level)
        PutLE16(out, NoLevelStyle);
    out.push_back(used.List->SingleLevel != 0 ? SingleLevelFlag : 0);
    out.push_back(0);
}

TWordTableExtent ExtentFrom(const std::vector<uint8_t>& table, size_t start)
{
    return { static_cast<uint32_t>(start), static_cast<uint32_t>(table.size() - start) };
}

} // namespace

// --- Style numbers -----------------------------------------------------------------------

TWordStyleIdentifiers AssignIstds(TSaveStyles& styles, const TDoc& doc,
                                  TWordPropertyIndexes& indexes)
{
    const int32_t defaultFont =
        AddSaveCharStyle(styles, DefaultParagraphFontType, -1, UnsetCharFormat());
    const int32_t footnote =
        AddSaveCharStyle(styles, FootnoteReferenceType, defaultFont, doc.FootnoteRefFormat);
    const int32_t endnote =
        AddSaveCharStyle(styles, EndnoteReferenceType, defaultFont, doc.EndnoteRefFormat);

    const auto count = static_cast<size_t>(styles.Count());
    indexes.Styles = &styles;
    indexes.Istds.assign(count, 0);
    TWordStyleIdentifiers identifiers(count, WordUserStyleIdentifier);
    // The save's own styles hold the fixed istds of their types, before any of the
    // document's.
    std::vector<uint16_t> taken;
    for (const int32_t own : { defaultFont, footnote, endnote }) {
        const int32_t type = styles[own].Style->BuiltInType;
        indexes.Istds[static_cast<size_t>(own)] = *FixedIstdOf(type);
        identifiers[static_cast<size_t>(own)] = static_cast<uint16_t>(type);
        taken.push_back(static_cast<uint16_t>(type));
    }
    uint16_t counter = FirstCounterIstd;
    for (int32_t i = 0; i < defaultFont; ++i) {
        const int32_t type = styles[i].Style->BuiltInType;
        const bool builtIn = type >= 0 && type < BuiltInIdentifierLimit &&
                             std::find(taken.begin(), taken.end(), type) == taken.end();
        const std::optional<uint16_t> fixed = builtIn ? FixedIstdOf(type) : std::nullopt;
        if (!fixed && counter > LastIstd) {
            identifiers[static_cast<size_t>(i)] = WordUnwrittenStyle;
            continue;
        }
        indexes.Istds[static_cast<size_t>(i)] = fixed ? *fixed : counter++;
        if (builtIn) {
            identifiers[static_cast<size_t>(i)] = static_cast<uint16_t>(type);
            taken.push_back(static_cast<uint16_t>(type));
        }
    }
    indexes.FootnoteReferenceIstd = FootnoteReferenceIstd;
    indexes.EndnoteReferenceIstd = EndnoteReferenceIstd;
    return identifiers;
}

// --- Style sheet -------------------------------------------------------------------------

TWordTableExtent WriteStylesheet(const TWordStyleIdentifiers& identifiers,
                                 const TWordPropertyIndexes& indexes, std::vector<uint8_t>& table)
{
    const size_t start = table.size();
    const TSheet sheet { indexes, identifiers };
    std::vector<int32_t> styleOfIstd(IstdMaxFixedWhenSaved, -1);
    for (int32_t i = 0; i < indexes.Styles->Count(); ++i) {
        if (!sheet.Written(i))
            continue;
        const uint16_t istd = indexes.IstdOf(i);
        if (istd >= styleOfIstd.size())
            styleOfIstd.resize(istd + size_t { 1 }, -1);
        styleOfIstd[istd] = i;
    }
    PutStyleHeader(table, CheckedWord(styleOfIstd.size()));
    for (const int32_t style : styleOfIstd) {
        PadToEven(table, start);
        if (style < 0)
            PutLE16(table, 0);
        else
            PutStyleEntry(table, sheet, style);
    }
    return ExtentFrom(table, start);
}

// --- Lists -------------------------------------------------------------------------------

int32_t TWordPictureBullets::IndexOf(int32_t listId, int32_t level) const
{
    const auto found = LevelIndexes.find({ listId, level });
    return found != LevelIndexes.end() ? found->second : -1;
}

TWordPictureBullets IndexPictureBullets(const TSaveState& census)
{
    TWordPictureBullets bullets;
    for (const TUsedList& used : UsedLists(census)) {
        for (int32_t level = 0; level < used.List->LevelsInUse(); ++level) {
            const TDocObject* picture = used.List->Levels[static_cast<size_t>(level)].PictureBullet;
            if (picture == nullptr)
                continue;
            bullets.LevelIndexes[{ used.List->Id, level }] =
                static_cast<int32_t>(bullets.Pictures.size());
            bullets.Pictures.push_back(picture);
        }
    }
    return bullets;
}

TWordListTables WriteLists(const TSaveState& census, const TWordPictureBullets& bullets,
                           const TWordPropertyIndexes& indexes, std::vector<uint8_t>& table)
{
    const std::vector<TUsedList> lists = UsedLists(census);
    TWordListTables tables;
    if (lists.empty())
        return tables;

    size_t start = table.size();
    PutLE16(table, CheckedWord(lists.size()));
    for (const TUsedList& used : lists)
        PutListDescription(table, used);
    for (const TUsedList& used : lists) {
        for (int32_t level = 0; level < used.List->LevelsInUse(); ++level)
            PutLevel(table, used.List->Levels[static_cast<size_t>(level)],
                     bullets.IndexOf(used.List->Id, level), indexes);
    }
    tables.PlfLst = ExtentFrom(table, start);

    start = table.size();
    PutLE32(table, static_cast<uint32_t>(lists.size()));
    for (const TUsedList& used : lists) {
        PutLE32(table, ListIdOf(used));
        table.insert(table.end(), OverrideDescriptionSize - sizeof(uint32_t), 0);
    }
    for (size_t i = 0; i < lists.size(); ++i)
        PutLE32(table, OverrideFill);
    tables.PlfLfo = ExtentFrom(table, start);

    start = table.size();
    PutLE16(table, WordStringTableExtended);
    PutLE16(table, CheckedWord(lists.size()));
    PutLE16(table, 0);
    for (size_t i = 0; i < lists.size(); ++i)
        PutLE16(table, 0);
    tables.SttbListNames = ExtentFrom(table, start);
    return tables;
}
