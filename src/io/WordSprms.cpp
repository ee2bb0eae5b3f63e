// The property lists of the DOC reader. One walker steps through every list by the
// operand lengths of its format generation; the interpreters turn paragraph (with the
// table values of a row's end), character, section and picture properties into the
// reader's records, and the builders start each record from its defaults.

#include "foundation/CodePages.h"
#include "foundation/ScopeGuard.h"
#include "io/OpenState.h"
#include "io/ReaderRoutines.h"
#include "io/WordDocReader.h"
#include "io/WordSprmsInternal.h"
#include "model/AutoList.h"
#include "model/Colors.h"
#include "model/Doc.h"
#include "model/FontManager.h"
#include "model/Par.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/StyleManager.h"
#include "model/TabManager.h"
#include "model/TableRow.h"
#include "platform/Fonts.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

using WordSprms::ApplyTableSprm;
using WordSprms::FlagOperand;
using WordSprms::IndexColor;
using WordSprms::IndexColorCount;
using WordSprms::LengthOperand;
using WordSprms::SizeOperand;
using WordSprms::StoredColor;
using WordSprms::TWordSprm;
using WordSprms::ValueFor;

// --- The properties the reader interprets ----------------------------------------------

struct TSprmEntry
{
    uint16_t Word97 { 0 };
    uint8_t Word6 { 0 };
    TWordSprm Sprm { TWordSprm::None };
    uint8_t OperandBytes { 0 };
};

constexpr TSprmEntry SprmEntries[] = {
#define WORD_SPRM(name, word97, word6, operand) { word97, word6, TWordSprm::name, operand },
#include "io/WordSprms.def"
#undef WORD_SPRM
};

constexpr size_t SprmCount = std::size(SprmEntries);

// The Word 97 entries by code, for a binary search.
constexpr std::array<TSprmEntry, SprmCount> Word97Entries = [] {
    std::array<TSprmEntry, SprmCount> entries {};
    std::copy(std::begin(SprmEntries), std::end(SprmEntries), entries.begin());
    std::sort(entries.begin(), entries.end(),
              [](const TSprmEntry& a, const TSprmEntry& b) { return a.Word97 < b.Word97; });
    return entries;
}();

// The one-byte Word 6 codes, indexed directly.
constexpr std::array<TWordSprm, 256> Word6Sprms = [] {
    std::array<TWordSprm, 256> sprms {};
    for (const TSprmEntry& entry : SprmEntries) {
        if (entry.Word6 != 0)
            sprms[entry.Word6] = entry.Sprm;
    }
    return sprms;
}();

constexpr const TSprmEntry& EntryOf(TWordSprm sprm)
{
    return SprmEntries[static_cast<size_t>(sprm) - 1];
}

TWordSprm LookUpWord97(uint16_t code)
{
    if (code == 0)
        return TWordSprm::None;
    const auto at = std::lower_bound(
        Word97Entries.begin(), Word97Entries.end(), code,
        [](const TSprmEntry& entry, uint16_t value) { return entry.Word97 < value; });
    return at != Word97Entries.end() && at->Word97 == code ? at->Sprm : TWordSprm::None;
}

// --- Operand lengths ---------------------------------------------------------------------

// Word 97 codes carry their operand size in bits 13-15 (spra).
constexpr int SpraShift = 13;
constexpr uint8_t VariableSpra = 6;
constexpr std::array<uint8_t, 8> SpraOperandSize { 1, 1, 2, 4, 2, 2, 0, 3 };

// The length byte of a tab change whose operand does not fit in it.
constexpr uint8_t LongTabChange = 255;

struct TSprmSpan
{
    size_t Header { 0 }; // the code and its length field
    size_t Total { 0 };  // the whole property
};

bool IsTableDefinition(bool word97, uint16_t code)
{
    const auto is = [&](TWordSprm sprm) {
        return code == (word97 ? EntryOf(sprm).Word97 : EntryOf(sprm).Word6);
    };
    return is(word97 ? TWordSprm::TDefTable : TWordSprm::TDefTable6) || is(TWordSprm::TDefTable10);
}

bool IsToleranceTabChange(bool word97, uint16_t code)
{
    const TSprmEntry& entry = EntryOf(TWordSprm::PChgTabs);
    return code == (word97 ? entry.Word97 : entry.Word6);
}

// A tab change with the length byte 255: the deleted count, a position and a tolerance
// per deleted tab, the added count, a position and a descriptor byte per added tab.
std::optional<size_t> LongTabChangeLength(const TCheckedBytes& list, size_t operand)
{
    if (!list.Has(operand, 1))
        return std::nullopt;
    const size_t deleted = list.U8(operand);
    const size_t addedAt = operand + 1 + 4 * deleted;
    if (!list.Has(addedAt, 1))
        return std::nullopt;
    const size_t added = list.U8(addedAt);
    return 2 + 4 * deleted + 3 * added;
}

// A table definition's 16-bit length counts one byte more than follows it.
std::optional<TSprmSpan> TableDefinitionSpan(const TCheckedBytes& list, size_t lengthAt)
{
    if (!list.Has(lengthAt, 2))
        return std::nullopt;
    const size_t length = list.U16(lengthAt);
    const size_t header = lengthAt + 2;
    return TSprmSpan { header, header + (length > 0 ? length - 1 : 0) };
}

// The span of a property whose operand length follows the code in one byte.
std::optional<TSprmSpan> LengthByteSpan(bool word97, uint16_t code, const TCheckedBytes& list,
                                        size_t lengthAt)
{
    if (!list.Has(lengthAt, 1))
        return std::nullopt;
    const uint8_t length = list.U8(lengthAt);
    const size_t header = lengthAt + 1;
    if (length == LongTabChange && IsToleranceTabChange(word97, code)) {
        const std::optional<size_t> operand = LongTabChangeLength(list, header);
        if (!operand)
            return std::nullopt;
        return TSprmSpan { header, header + *operand };
    }
    return TSprmSpan { header, header + length };
}

// Spans measured from the property's start; nothing when the list ends inside it.
std::optional<TSprmSpan> SprmSpanAt(bool word97, const TCheckedBytes& list, size_t pos)
{
    const size_t codeSize = word97 ? 2 : 1;
    if (!list.Has(pos, codeSize))
        return std::nullopt;
    std::optional<TSprmSpan> span;
    if (word97) {
        const uint16_t code = list.U16(pos);
        const uint8_t spra = static_cast<uint8_t>(code >> SpraShift);
        if (IsTableDefinition(true, code))
            span = TableDefinitionSpan(list, pos + codeSize);
        else if (spra == VariableSpra)
            span = LengthByteSpan(true, code, list, pos + codeSize);
        else
            span = TSprmSpan { pos + codeSize, pos + codeSize + SpraOperandSize[spra] };
    } else {
        const uint8_t code = list.U8(pos);
        const uint8_t size = Word6OperandSize(code);
        if (IsTableDefinition(false, code))
            span = TableDefinitionSpan(list, pos + codeSize);
        else if (size == VariableWord6Operand || IsToleranceTabChange(false, code))
            span = LengthByteSpan(false, code, list, pos + codeSize);
        else
            span = TSprmSpan { pos + codeSize, pos + codeSize + size };
    }
    if (!span || !list.Has(pos, span->Total - pos))
        return std::nullopt;
    return TSprmSpan { span->Header - pos, span->Total - pos };
}

// Hands each property the reader interprets to apply with its operand, in list order.
// A property whose operand is too short for it is skipped; a list that ends inside a
// property ends the walk.
template <typename Apply>
void WalkSprms(bool word97, const TCheckedBytes& list, Apply&& apply)
{
    size_t pos = 0;
    while (const std::optional<TSprmSpan> span = SprmSpanAt(word97, list, pos)) {
        const TWordSprm sprm = word97 ? LookUpWord97(list.U16(pos)) : Word6Sprms[list.U8(pos)];
        const TCheckedBytes operand = list.Sub(pos + span->Header, span->Total - span->Header);
        if (sprm != TWordSprm::None && operand.Size() >= EntryOf(sprm).OperandBytes)
            apply(sprm, operand);
        pos += span->Total;
    }
}

// --- Values ------------------------------------------------------------------------------

constexpr int32_t AutomaticSpace = -20;
constexpr uint8_t ToggleAsStyle = 128;
constexpr uint8_t ToggleInverted = 129;
constexpr int32_t ToggleValueMask = 0x7F;
constexpr int32_t BodyTextOutlineLevel = 9;
constexpr int32_t MaxParagraphAlignment = 3;
constexpr int32_t MaxVertPosition = 2;
constexpr int32_t MaxVertOffset = MaxImportLength / 20; // points
constexpr int32_t TenthsPerPercent = 10;
constexpr size_t PapxListStart = 2;

// Word 6 list level values: 1-9 outline levels, 12 says to ignore list definitions.
constexpr int32_t Word6IgnoreLists = 12;
constexpr int32_t MaxWord6OutlineLevel = 9;
// More lists than this from per-paragraph definitions are not made.
constexpr int32_t MaxWord6Lists = 32768;

// Bold to double strike and small capitals to engraved are the toggled attributes.
bool IsToggleAttr(int attr)
{
    const auto in = [attr](TCharAttr first, TCharAttr last) {
        return attr >= static_cast<int>(first) && attr <= static_cast<int>(last);
    };
    return in(TCharAttr::Bold, TCharAttr::DoubleStrike) ||
           in(TCharAttr::SmallCaps, TCharAttr::Engrave);
}

// A toggle value into a property record: 0, 1 and "as the style" are kept; "inverted"
// twice cancels out. Other values mean nothing.
void StoreToggle(int32_t& field, int32_t value)
{
    if (value == 0 || value == 1 || value == ToggleAsStyle)
        field = value;
    else if (value == ToggleInverted)
        field = field == ToggleInverted ? NotSet : ToggleInverted;
}

int32_t UnderlineKindOf(int32_t kind)
{
    return IndexOfUnderlineType(kind) >= 0 ? kind : 1;
}

int32_t FontSizeOf(int32_t halfPoints)
{
    return std::clamp(halfPoints, MinImportFontSize, MaxImportFontSize);
}

// --- Paragraph values --------------------------------------------------------------------

void SetAutomaticSpace(int32_t& space, int32_t automatic)
{
    if (automatic != 0)
        space = AutomaticSpace;
    else if (space == AutomaticSpace)
        space = 0;
}

// The paragraph properties that need nothing but their operand. Returns whether the
// property was one of them.
bool ApplyPlainParSprm(TParFormat& format, TWordSprm sprm, const TCheckedBytes& operand)
{
    switch (sprm) {
    case TWordSprm::PJc80:
    case TWordSprm::PJc: {
        const int32_t alignment = operand.U8(0);
        format[TParAttr::Alignment] = alignment > MaxParagraphAlignment ? 0 : alignment;
        return true;
    }
    case TWordSprm::PFKeep:
        format[TParAttr::KeepTogether] = FlagOperand(operand);
        return true;
    case TWordSprm::PFKeepFollow:
        format[TParAttr::KeepWithNext] = FlagOperand(operand);
        return true;
    case TWordSprm::PFPageBreakBefore:
        format[TParAttr::PageBreakBefore] = FlagOperand(operand);
        return true;
    case TWordSprm::PFNoAutoHyph:
        format[TParAttr::NoHyphenate] = FlagOperand(operand);
        return true;
    case TWordSprm::PFWidowControl:
        format[TParAttr::WidowControl] = FlagOperand(operand);
        return true;
    case TWordSprm::PFDyaBeforeAuto:
        SetAutomaticSpace(format[TParAttr::SpaceBefore], operand.U8(0));
        return true;
    case TWordSprm::PFDyaAfterAuto:
        SetAutomaticSpace(format[TParAttr::SpaceAfter], operand.U8(0));
        return true;
    case TWordSprm::PFContextualSpacing:
        format[TParAttr::ContextualSpacing] = FlagOperand(operand);
        return true;
    case TWordSprm::PIlvl: {
        const int32_t level = operand.U8(0);
        format[TParAttr::ListLevel] = level > MaxImportListLevel ? 0 : level;
        return true;
    }
    case TWordSprm::POutLvl:
        format[TParAttr::OutlineLevel] = std::min<int32_t>(operand.U8(0), BodyTextOutlineLevel);
        return true;
    case TWordSprm::PDyaLine:
        format[TParAttr::LineSpacing] = LengthOperand(operand);
        format[TParAttr::LineSpacingMultiple] = operand.S16(2) != 0 ? 1 : 0;
        return true;
    case TWordSprm::PDxaRight80:
    case TWordSprm::PDxaRight:
        format[TParAttr::RightIndent] = LengthOperand(operand);
        return true;
    case TWordSprm::PDxaLeft80:
    case TWordSprm::PDxaLeft:
        format[TParAttr::LeftIndent] = LengthOperand(operand);
        return true;
    case TWordSprm::PDxaLeft180:
    case TWordSprm::PDxaLeft1:
        format[TParAttr::FirstIndent] = LengthOperand(operand);
        return true;
    case TWordSprm::PDyaBefore:
        format[TParAttr::SpaceBefore] = SizeOperand(operand);
        return true;
    case TWordSprm::PDyaAfter:
        format[TParAttr::SpaceAfter] = SizeOperand(operand);
        return true;
    default:
        return false;
    }
}

// --- Tabs --------------------------------------------------------------------------------

constexpr int32_t ListTabAlignment = 6;
constexpr int32_t LineLeaderBit = 4;

TTabTable& WorkingTabs(TOpenState& state)
{
    if (!state.ReadingTabs)
        state.ReadingTabs = std::make_unique<TTabTable>();
    return *state.ReadingTabs;
}

const TTabTable* TabTableOf(int32_t index)
{
    return index >= 0 ? GetTabManager().Table(index) : nullptr;
}

int32_t StoredTabPosition(int32_t position)
{
    return UnpackTabStop(PackTabStop(position, taLeft, tlNone)).Position;
}

void RemoveStopsAt(TTabTable& table, int32_t position)
{
    const int32_t stored = StoredTabPosition(position);
    while (table.Contains(stored))
        table.Remove(stored);
}

void RemoveStopsNear(TTabTable& table, int32_t position, int32_t tolerance)
{
    TTabTable kept;
    for (uint32_t stop : table.Stops()) {
        if (std::abs(UnpackTabStop(stop).Position - position) > tolerance)
            kept.Add(stop, TTabStopLimit::Lifted);
    }
    table = kept;
}

// A tab descriptor byte: alignment in bits 0-2, leader in bits 3-5.
void AddTabStop(TTabTable& table, int32_t position, uint8_t descriptor)
{
    const int32_t alignment = descriptor & 7;
    if (alignment == ListTabAlignment)
        return;
    const int32_t leader = descriptor >> 3 & 7;
    RemoveStopsAt(table, position);
    table.Add(PackTabStop(position, alignment > taBar ? taLeft : alignment,
                          leader & LineLeaderBit ? tlUnderline : leader));
}

void StoreTabTable(TParFormat& format, TTabTable& table)
{
    table.Sort();
    format[TParAttr::TabTable] = GetTabManager().FindOrAddTable(table);
}

// --- Word 6 list definitions -------------------------------------------------------------

// The fixed part of a Word 6 list definition, then its character array.
constexpr size_t AnldTextStart = 20;
constexpr size_t AnldTextSize = 32;

std::u16string AnldText(const TCheckedBytes& anld, size_t from, size_t to, int32_t font)
{
    std::string bytes;
    for (size_t i = from; i < to; ++i)
        bytes += static_cast<char>(anld.U8(AnldTextStart + i));
    const TRegFont* reg = font == NotSet ? nullptr : GetFontManager().RegFont(font);
    std::u16string text;
    if (reg != nullptr && reg->Charset == csSymbol) {
        // Symbol fonts keep their glyph codes; the fix-ups after reading map them.
        for (char c : bytes)
            text += static_cast<char16_t>(static_cast<uint8_t>(c));
    } else {
        text = AnsiToWide(bytes, GetDefaultCodePage());
    }
    return text;
}

// Characters 0 to 8 of a level text stand for level numbers: the file's texts around
// the number may not bring any.
void DropPlaceholderChars(std::u16string& text)
{
    std::erase_if(text, [](char16_t c) { return c < ListLevelCount; });
}

void ReadAnldCharFormat(TCharFormat& format, const TCheckedBytes& anld)
{
    const uint8_t sets = anld.U8(3);
    const uint8_t values = anld.U8(4);
    const auto setIf = [&](int setBit, TCharAttr attr, int valueBit) {
        if (sets >> setBit & 1)
            format[attr] = values >> valueBit & 1;
    };
    setIf(4, TCharAttr::Bold, 3);
    setIf(5, TCharAttr::Italic, 4);
    setIf(6, TCharAttr::SmallCaps, 5);
    setIf(7, TCharAttr::AllCaps, 6);
    if (values & 1)
        format[TCharAttr::Strike] = values >> 7 & 1;
    const uint8_t lineAndColor = anld.U8(5);
    if (values >> 1 & 1)
        format[TCharAttr::Underline] = UnderlineKindOf(lineAndColor & 7);
    const int32_t color = lineAndColor >> 3;
    if (color < IndexColorCount)
        format[TCharAttr::Color] = IndexColor(color);
    const int32_t size = anld.U16(8);
    if (size != 0)
        format[TCharAttr::Size] = FontSizeOf(size);
}

// --- Character values --------------------------------------------------------------------

constexpr std::pair<TWordSprm, TCharAttr> Toggles[] = {
    { TWordSprm::CFBold, TCharAttr::Bold },
    { TWordSprm::CFItalic, TCharAttr::Italic },
    { TWordSprm::CFStrike, TCharAttr::Strike },
    { TWordSprm::CFDStrike, TCharAttr::DoubleStrike },
    { TWordSprm::CFOutline, TCharAttr::Outline },
    { TWordSprm::CFShadow, TCharAttr::Shadow },
    { TWordSprm::CFSmallCaps, TCharAttr::SmallCaps },
    { TWordSprm::CFCaps, TCharAttr::AllCaps },
    { TWordSprm::CFEmboss, TCharAttr::Emboss },
    { TWordSprm::CFImprint, TCharAttr::Engrave },
};

constexpr std::pair<TWordSprm, TWordCharExtra> FlagExtras[] = {
    { TWordSprm::CFSpec, wcSpecial },       { TWordSprm::CFObj, wcEmbedded },
    { TWordSprm::CFData, wcFormFieldData }, { TWordSprm::CFOle2, wcOle },
    { TWordSprm::CFRMarkDel, wcDeleted },   { TWordSprm::CIdctHint, wcFontHint },
};

// The character properties that need nothing but their operand. Returns whether the
// property was one of them.
bool ApplyPlainCharSprm(TWordCharProps& props, TWordSprm sprm, const TCheckedBytes& operand)
{
    TCharFormat& format = props.Format;
    if (const std::optional<TCharAttr> toggle = ValueFor(Toggles, sprm)) {
        StoreToggle(format[*toggle], operand.U8(0));
        return true;
    }
    if (const std::optional<TWordCharExtra> extra = ValueFor(FlagExtras, sprm)) {
        props.Extras[*extra] = operand.U8(0);
        return true;
    }
    switch (sprm) {
    case TWordSprm::CKul:
        format[TCharAttr::Underline] = UnderlineKindOf(operand.U8(0));
        return true;
    case TWordSprm::CHps:
        format[TCharAttr::Size] = FontSizeOf(operand.U16(0));
        return true;
    case TWordSprm::CHpsPos:
        // Half points to points, truncated toward zero.
        format[TCharAttr::VertOffset] =
            std::clamp(operand.S16(0) / 2, -MaxVertOffset, MaxVertOffset);
        return true;
    case TWordSprm::CHpsKern:
        format[TCharAttr::KerningThreshold] = std::min<int32_t>(operand.U16(0), MaxImportFontSize);
        return true;
    case TWordSprm::CCharScale: {
        const int32_t scale = operand.U16(0);
        if (scale >= MinImportCharScale && scale <= MaxImportCharScale)
            format[TCharAttr::HorzScale] = scale;
        return true;
    }
    case TWordSprm::CDxaSpace:
        format[TCharAttr::CharSpacing] = LengthOperand(operand);
        return true;
    case TWordSprm::CIss: {
        const int32_t position = operand.U8(0);
        format[TCharAttr::VertPosition] = position > MaxVertPosition ? 0 : position;
        return true;
    }
    case TWordSprm::CIco:
        format[TCharAttr::Color] = IndexColor(operand.U8(0));
        return true;
    case TWordSprm::CCv:
        format[TCharAttr::Color] = StoredColor(operand.U32(0));
        return true;
    case TWordSprm::CCvUl:
        format[TCharAttr::UnderlineColor] = StoredColor(operand.U32(0));
        return true;
    case TWordSprm::CHighlight:
        format[TCharAttr::Highlight] = IndexColor(operand.U8(0) & 0x1F);
        return true;
    case TWordSprm::CShd:
        // Only a clear pattern with an automatic foreground is a plain background.
        if (StoredColor(operand.U32(0)) == ColorAuto && operand.U16(8) == 0)
            format[TCharAttr::Highlight] = StoredColor(operand.U32(4));
        return true;
    case TWordSprm::CRgLid0_80:
        format[TCharAttr::Language] = NormalizeLanguageId(operand.U16(0));
        return true;
    case TWordSprm::CPicLocation:
        props.Extras[wcPictureLocation] = operand.S32(0);
        props.Extras[wcSpecial] = 1;
        return true;
    case TWordSprm::CObjLocation:
        props.Extras[wcObjectLocation] = operand.S32(0);
        return true;
    case TWordSprm::CPbiGrf:
        props.PictureBulletFlags = operand.U16(0);
        return true;
    case TWordSprm::CPbiIBullet:
        props.PictureBulletIndex = operand.S32(0);
        return true;
    default:
        return false;
    }
}

// --- Section values ----------------------------------------------------------------------

// How a section property's operand becomes its value.
enum class TSectionOperand
{
    Byte,
    Word,
    Length,    // signed twips
    Size,      // unsigned twips
    Count,     // one less than the value
    NoteStart, // a first note number
};

struct TSectionEntry
{
    TWordSectionValue Value;
    TSectionOperand Operand;
};

constexpr std::pair<TWordSprm, TSectionEntry> SectionEntries[] = {
    { TWordSprm::SBOrientation, { wsOrientation, TSectionOperand::Byte } },
    { TWordSprm::SXaPage, { wsPageWidth, TSectionOperand::Size } },
    { TWordSprm::SYaPage, { wsPageHeight, TSectionOperand::Size } },
    { TWordSprm::SDxaLeft, { wsLeftMargin, TSectionOperand::Length } },
    { TWordSprm::SDxaRight, { wsRightMargin, TSectionOperand::Length } },
    { TWordSprm::SDyaTop, { wsTopMargin, TSectionOperand::Length } },
    { TWordSprm::SDyaBottom, { wsBottomMargin, TSectionOperand::Length } },
    { TWordSprm::SDyaHdrTop, { wsHeaderDistance, TSectionOperand::Size } },
    { TWordSprm::SDyaHdrBottom, { wsFooterDistance, TSectionOperand::Size } },
    { TWordSprm::SFTitlePage, { wsTitlePage, TSectionOperand::Byte } },
    { TWordSprm::SGprfIhdt6, { wsHeaderStories, TSectionOperand::Byte } },
    { TWordSprm::SCcolumns, { wsColumnCount, TSectionOperand::Count } },
    { TWordSprm::SBkc, { wsBreakKind, TSectionOperand::Byte } },
    { TWordSprm::SFEvenlySpaced, { wsEvenlySpaced, TSectionOperand::Byte } },
    { TWordSprm::SDxaColumns, { wsColumnSpacing, TSectionOperand::Length } },
    { TWordSprm::SLBetween, { wsLineBetween, TSectionOperand::Byte } },
    { TWordSprm::SNfcPgn, { wsPageNumberFormat, TSectionOperand::Byte } },
    { TWordSprm::SPgnStart97, { wsFirstPageNumber, TSectionOperand::Word } },
    { TWordSprm::SFPgnRestart, { wsRestartNumbering, TSectionOperand::Byte } },
    { TWordSprm::SFpc, { wsFootnotePosition, TSectionOperand::Byte } },
    { TWordSprm::SNfcFtnRef, { wsFootnoteFormat, TSectionOperand::Word } },
    { TWordSprm::SNFtn, { wsFootnoteStart, TSectionOperand::NoteStart } },
    { TWordSprm::SRncFtn, { wsFootnoteRestart, TSectionOperand::Byte } },
    { TWordSprm::SNfcEdnRef, { wsEndnoteFormat, TSectionOperand::Word } },
    { TWordSprm::SNEdn, { wsEndnoteStart, TSectionOperand::NoteStart } },
    { TWordSprm::SRncEdn, { wsEndnoteRestart, TSectionOperand::Byte } },
    { TWordSprm::SFEndnote, { wsEndnotesHere, TSectionOperand::Byte } },
};

int32_t SectionValueOf(TSectionOperand kind, const TCheckedBytes& operand)
{
    switch (kind) {
    case TSectionOperand::Byte:
        return operand.U8(0);
    case TSectionOperand::Word:
        return operand.U16(0);
    case TSectionOperand::Length:
        return LengthOperand(operand);
    case TSectionOperand::Size:
        return SizeOperand(operand);
    case TSectionOperand::Count:
        return operand.U16(0) + 1;
    case TSectionOperand::NoteStart:
        break;
    }
    return std::clamp<int32_t>(operand.U16(0), MinImportNoteStart, MaxImportNoteStart);
}

// A column record; nothing for an index beyond the record's columns.
TWordColumn* ColumnOf(TWordSectionProps& props, const TCheckedBytes& operand)
{
    const size_t index = operand.U8(0);
    return index < props.Columns.size() ? &props.Columns[index] : nullptr;
}

void ApplySectionSprm(TWordSectionProps& props, TWordSprm sprm, const TCheckedBytes& operand)
{
    if (const std::optional<TSectionEntry> entry = ValueFor(SectionEntries, sprm)) {
        props[entry->Value] = SectionValueOf(entry->Operand, operand);
        return;
    }
    switch (sprm) {
    case TWordSprm::SDxaColWidth:
        if (TWordColumn* column = ColumnOf(props, operand))
            column->Width = LengthOperand(operand, 1);
        break;
    case TWordSprm::SDxaColSpacing:
        if (TWordColumn* column = ColumnOf(props, operand))
            column->SpaceAfter = LengthOperand(operand, 1);
        break;
    default:
        break;
    }
}

// Tenths of a percent; 0 means not given.
int32_t PictureScaleOf(int32_t tenths)
{
    if (tenths == 0)
        return 0;
    return std::clamp(tenths, MinImportPictureScale * TenthsPerPercent,
                      MaxImportPictureScale * TenthsPerPercent);
}

int32_t HyperlinkStyleType()
{
    static const int32_t type = FindBuiltInStyleType("Hyperlink");
    return type;
}

} // namespace

// --- Walker ------------------------------------------------------------------------------

size_t TWordDocReader::SprmLength(bool word97, const TCheckedBytes& list, size_t pos)
{
    const std::optional<TSprmSpan> span = SprmSpanAt(word97, list, pos);
    return span ? span->Total : 0;
}

// --- Builders ----------------------------------------------------------------------------

TWordParProps TWordDocReader::BuildParagraphProps(const TCheckedBytes& papx)
{
    TWordParProps props;
    int32_t number = 0;
    if (m_word97 ? papx.Has(0, 2) : papx.Has(0, 1))
        number = m_word97 ? papx.U16(0) : papx.U8(0);
    const TStyleList* styles = m_doc.Styles.get();
    if (styles != nullptr && styles->Count() > 0) {
        const int32_t index = FindStyleByNumber(*styles, number);
        ResolveStyleFormat((*styles)[index], nullptr, &props.Format, 0);
        props.Format[TParAttr::Style] = index;
    } else {
        props.Format = DefaultParFormat();
        props.Format[TParAttr::Style] = 0;
    }
    if (papx.Size() > PapxListStart)
        ApplyParSprms(props, papx.From(PapxListStart), TWordSprmTarget::Paragraph);
    return props;
}

TParFormat TWordDocReader::BuildStyleParFormat(const TCheckedBytes& list, int32_t basedOn)
{
    TWordParProps props;
    if (basedOn >= 0) {
        const TStyle* base = m_doc.Styles ? m_doc.Styles->Find(basedOn) : nullptr;
        if (base != nullptr)
            props.Format[TParAttr::TabTable] = base->ParDiffs[TParAttr::TabTable];
    } else {
        props.Format[TParAttr::WidowControl] = 1;
    }
    ApplyParSprms(props, list, TWordSprmTarget::Style);
    return props.Format;
}

TParFormat TWordDocReader::BuildListLevelParFormat(const TCheckedBytes& list)
{
    WorkingTabs(m_state).Clear();
    TWordParProps props;
    ApplyParSprms(props, list, TWordSprmTarget::ListLevel);
    return props.Format;
}

TWordCharProps TWordDocReader::BuildCharProps(const TCheckedBytes& list)
{
    TWordCharProps props;
    ApplyCharSprms(props, list);
    return props;
}

TWordSectionProps TWordDocReader::BuildSectionProps(const TCheckedBytes& list)
{
    TWordSectionProps props = UnsetWordSectionProps();
    ApplySectionSprms(props, list);
    FillUnsetSectionValues(props);
    return props;
}

// --- Paragraph and table interpreter ----------------------------------------------------

void TWordDocReader::ApplyParSprms(TWordParProps& props, const TCheckedBytes& list,
                                   TWordSprmTarget target)
{
    WalkSprms(m_word97, list, [&](TWordSprm sprm, const TCheckedBytes& operand) {
        if (ApplyPlainParSprm(props.Format, sprm, operand) ||
            ApplyTableSprm(props, sprm, operand, m_word97))
            return;
        switch (sprm) {
        case TWordSprm::PIstd:
            ApplyParagraphStyle(props, operand.U16(0), target);
            break;
        case TWordSprm::PFInTable:
            // Text boxes hold no tables.
            if (!m_doc.Flag(dfFlattenTables)) {
                props.Format[TParAttr::InTable] = FlagOperand(operand);
                if (FlagOperand(operand))
                    m_doc.SetFlag(dfTablesNeedNormalisation, true);
            }
            break;
        case TWordSprm::PFTtp:
            props.RowEnd = FlagOperand(operand);
            break;
        case TWordSprm::PNLvlAnm6: {
            const int32_t value = operand.U8(0);
            m_ignoreWord6Lists = value == Word6IgnoreLists;
            props.Format[TParAttr::ListLevel] =
                value >= 1 && value <= MaxWord6OutlineLevel ? value - 1 : 0;
            break;
        }
        case TWordSprm::PIlfo:
            ApplyListOverride(props, operand.U16(0));
            break;
        case TWordSprm::PChgTabsPapx:
            ChangeTabs(props, operand, target, TTabDeletion::AtPosition);
            break;
        case TWordSprm::PChgTabs:
            ChangeTabs(props, operand, target, TTabDeletion::WithinTolerance);
            break;
        case TWordSprm::PHugePapx:
        case TWordSprm::PHugePapx2:
            ApplyHugePapx(props, operand.U32(0), target);
            break;
        case TWordSprm::PAnld6:
            if (!m_ignoreWord6Lists)
                ApplyWord6List(props, operand);
            break;
        default:
            break;
        }
    });
}

void TWordDocReader::ApplyParagraphStyle(TWordParProps& props, int32_t number,
                                         TWordSprmTarget target)
{
    if (target == TWordSprmTarget::Style) {
        props.Format[TParAttr::Style] = number;
        return;
    }
    const int32_t index = m_doc.Styles ? FindStyleByNumber(*m_doc.Styles, number) : 0;
    props.Format[TParAttr::Style] = index;
    if (target == TWordSprmTarget::Paragraph && !m_applyingPieceSprms)
        PlaceStyleCharTags(index);
}

void TWordDocReader::PlaceStyleCharTags(int32_t styleIndex)
{
    TPar* par = m_state.CurrentParagraph;
    const TStyle* style = m_doc.Styles ? m_doc.Styles->Find(styleIndex) : nullptr;
    // Text read already keeps the formats it was read with: a paragraph that runs on
    // into another piece must not lose them.
    if (par == nullptr || style == nullptr || par->Length() > 0)
        return;
    constexpr int language = static_cast<int>(TCharAttr::Language);
    std::vector<int32_t> formats;
    for (const TStreamItem& item : TStreamItems(*par)) {
        if (item.IsTag() && item.Tag.Kind < language)
            formats.push_back(item.Offset);
    }
    // From the back, so that the offsets still to go stay where they were.
    for (auto at = formats.rbegin(); at != formats.rend(); ++at)
        par->Stream.Delete(*at, ParTagSize);
    TCharFormat chars;
    ResolveStyleFormat(*style, &chars, nullptr, 0);
    TMemory tags;
    for (int attr = 0; attr < language; ++attr) {
        if (chars[attr] != NotSet)
            AppendObjectItem(tags, attr, chars[attr]);
    }
    par->Stream.Insert(tags.Data(), 0, tags.Size());
    par->Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
}

void TWordDocReader::ChangeTabs(TWordParProps& props, const TCheckedBytes& operand,
                                TWordSprmTarget target, TTabDeletion deletion)
{
    TTabTable& tabs = WorkingTabs(m_state);
    const bool tolerance = deletion == TTabDeletion::WithinTolerance;
    if (target == TWordSprmTarget::Style) {
        // The builder put the based-on style's stops into the format.
        const TTabTable* base = TabTableOf(props.Format[TParAttr::TabTable]);
        tabs = base != nullptr ? *base : TTabTable();
    } else if (!tolerance) {
        const TStyle* style =
            m_doc.Styles ? m_doc.Styles->Find(props.Format[TParAttr::Style]) : nullptr;
        const TTabTable* start =
            style != nullptr ? TabTableOf(style->ParDiffs[TParAttr::TabTable]) : nullptr;
        if (start == nullptr)
            start = TabTableOf(props.Format[TParAttr::TabTable]);
        tabs = start != nullptr ? *start : TTabTable();
    }
    // Counts that promise more than the operand holds are cut to what it holds.
    const size_t deletedSize = tolerance ? 4 : 2;
    const size_t deleted = std::min<size_t>(operand.U8(0), (operand.Size() - 1) / deletedSize);
    for (size_t i = 0; i < deleted; ++i) {
        const int32_t position = operand.S16(1 + 2 * i);
        if (tolerance)
            RemoveStopsNear(tabs, position,
                            std::max<int32_t>(operand.S16(1 + 2 * (deleted + i)), 0));
        else
            RemoveStopsAt(tabs, position);
    }
    const size_t addedAt = 1 + deleted * deletedSize;
    if (operand.Has(addedAt, 1)) {
        const size_t added =
            std::min<size_t>(operand.U8(addedAt), (operand.Size() - addedAt - 1) / 3);
        for (size_t i = 0; i < added; ++i)
            AddTabStop(tabs, operand.S16(addedAt + 1 + 2 * i),
                       operand.U8(addedAt + 1 + 2 * added + i));
    }
    StoreTabTable(props.Format, tabs);
}

void TWordDocReader::ApplyListOverride(TWordParProps& props, int32_t number)
{
    const TIdTable<TAutoList>& lists = m_doc.ListTable;
    const TAutoList* list = nullptr;
    for (int32_t id = lists.LastId(); id >= 1 && list == nullptr; --id) {
        const TAutoList* candidate = lists.Find(id);
        if (candidate != nullptr && std::ranges::find(candidate->SourceNumbers, number - 1) !=
                                        candidate->SourceNumbers.end())
            list = candidate;
    }
    if (list == nullptr)
        return;
    const int32_t levelIndex = props.Format[TParAttr::ListLevel];
    const TListLevel& level =
        *list->Level(levelIndex == NotSet ? 0 : std::clamp(levelIndex, 0, MaxImportListLevel));
    for (int field = 0; field < TParFormat::Count; ++field) {
        const auto attr = static_cast<TParAttr>(field);
        if (attr == TParAttr::TabTable || attr == TParAttr::ListLevel || attr == TParAttr::InTable)
            continue;
        if (level.ParFormat[field] != NotSet)
            props.Format[field] = level.ParFormat[field];
    }
    // The level's stops join the paragraph's own.
    TTabTable& tabs = WorkingTabs(m_state);
    const TTabTable* own = TabTableOf(props.Format[TParAttr::TabTable]);
    tabs = own != nullptr ? *own : TTabTable();
    if (const TTabTable* levelTabs = TabTableOf(level.ParFormat[TParAttr::TabTable])) {
        for (uint32_t stop : levelTabs->Stops())
            tabs.Add(stop);
    }
    StoreTabTable(props.Format, tabs);
    props.Format[TParAttr::List] = list->Id;
}

void TWordDocReader::ApplyWord6List(TWordParProps& props, const TCheckedBytes& anld)
{
    if (m_doc.ListTable.LastId() >= MaxWord6Lists)
        return;
    const int32_t levelValue = props.Format[TParAttr::ListLevel];
    const int32_t levelIndex =
        levelValue == NotSet ? 0 : std::clamp(levelValue, 0, MaxImportListLevel);
    auto list = std::make_unique<TAutoList>();
    list->SingleLevel = levelIndex == 0 ? 1 : 0;
    TListLevel& level = list->Levels[static_cast<size_t>(levelIndex)];
    level.NumberingType = anld.U8(0);
    level.NumberAlignment = std::min(anld.U8(3) & 3, 2);
    ReadAnldCharFormat(level.CharFormat, anld);
    const int32_t font = anld.U16(6);
    if (IsFontIndex(font))
        level.CharFormat[TCharAttr::Font] = FontOfIndex(font);
    level.StartNumber = std::min<int32_t>(anld.U16(10), MaxImportListStart);

    const size_t textHeld = std::min(anld.Size() - AnldTextStart, AnldTextSize);
    const size_t beforeEnd = std::min<size_t>(anld.U8(1), textHeld);
    const size_t afterEnd = std::clamp<size_t>(anld.U8(2), beforeEnd, textHeld);
    std::u16string before = AnldText(anld, 0, beforeEnd, level.CharFormat[TCharAttr::Font]);
    std::u16string after = AnldText(anld, beforeEnd, afterEnd, level.CharFormat[TCharAttr::Font]);
    if (after == std::u16string(1, u'\0'))
        after = u".";
    DropPlaceholderChars(before);
    DropPlaceholderChars(after);
    level.LevelText = before;
    if (level.NumberingType < FirstBulletType)
        level.LevelText += static_cast<char16_t>(levelIndex);
    level.LevelText += after;

    level.ParFormat[TParAttr::FirstIndent] = props.Format[TParAttr::FirstIndent];
    level.ParFormat[TParAttr::LeftIndent] = props.Format[TParAttr::LeftIndent];
    props.Format[TParAttr::List] = m_doc.ListTable.Add(std::move(list));
}

void TWordDocReader::ApplyHugePapx(TWordParProps& props, uint32_t offset, TWordSprmTarget target)
{
    // A list that names itself, or another that does, would never end.
    if (m_inHugePapx)
        return;
    // The data stream is needed now: a list it does not hold is a damaged file.
    const size_t at = offset;
    const TCheckedBytes list = m_data.Sub(at + 2, m_data.U16(at));
    m_inHugePapx = true;
    TScopeGuard reset([this] { m_inHugePapx = false; });
    ApplyParSprms(props, list, target);
}

// --- Character interpreter ---------------------------------------------------------------

void TWordDocReader::ApplyCharSprms(TWordCharProps& props, const TCheckedBytes& list)
{
    WalkSprms(m_word97, list, [&](TWordSprm sprm, const TCheckedBytes& operand) {
        if (ApplyPlainCharSprm(props, sprm, operand))
            return;
        switch (sprm) {
        case TWordSprm::CRgFtc0:
            props.Format[TCharAttr::Font] = FontOfIndex(operand.U16(0));
            break;
        case TWordSprm::CRgFtc1:
            props.Extras[wcEastAsianFont] = FontOfIndex(operand.U16(0));
            break;
        case TWordSprm::CSymbol:
        case TWordSprm::CSymbol6: {
            const int32_t font = operand.U16(0);
            const int32_t code = sprm == TWordSprm::CSymbol ? operand.U16(2) : operand.U8(2);
            props.Extras[wcSymbol] = font | code << 16;
            if (IsFontIndex(font))
                props.Format[TCharAttr::Font] = FontOfIndex(font);
            props.Extras[wcSpecial] = 1;
            break;
        }
        case TWordSprm::CIstd:
            ApplyCharacterStyle(props, operand.U16(0));
            break;
        default:
            break;
        }
    });
}

void TWordDocReader::ApplyCharacterStyle(TWordCharProps& props, int32_t number)
{
    if (!m_state.ReadingStyles || m_state.ReadingStyles->Count() == 0)
        return;
    const TStyleList& styles = *m_state.ReadingStyles;
    const int32_t index = FindStyleByNumber(styles, number);
    const TStyle& style = styles[index];
    props.Format[TCharAttr::CharStyle] = index;
    // Entries of a table of contents keep the look of the surrounding text.
    if (style.BuiltInType == HyperlinkStyleType() && IsTocFieldOpen())
        return;
    constexpr int charStyle = static_cast<int>(TCharAttr::CharStyle);
    if (m_applyingPieceSprms) {
        TCharFormat chars = m_parStyleChars;
        LayOverWithToggles(chars, style.CharDiffs, m_parStyleChars);
        chars[charStyle] = index;
        props.Format = chars;
        return;
    }
    for (int attr = 0; attr < TCharFormat::Count; ++attr) {
        const int32_t value = style.CharDiffs[attr];
        if (value == NotSet || attr == charStyle)
            continue;
        if (IsToggleAttr(attr))
            StoreToggle(props.Format[attr], value);
        else
            props.Format[attr] = value;
    }
}

// --- Section and picture interpreters ---------------------------------------------------

void TWordDocReader::ApplySectionSprms(TWordSectionProps& props, const TCheckedBytes& list)
{
    WalkSprms(m_word97, list, [&](TWordSprm sprm, const TCheckedBytes& operand) {
        ApplySectionSprm(props, sprm, operand);
    });
}

void TWordDocReader::ApplyPictureSprms(TWordPictureScale& scale, const TCheckedBytes& list)
{
    WalkSprms(m_word97, list, [&](TWordSprm sprm, const TCheckedBytes& operand) {
        if (sprm != TWordSprm::PicScale)
            return;
        scale.Horizontal = PictureScaleOf(operand.U16(0));
        scale.Vertical = PictureScaleOf(operand.U16(2));
    });
}

// --- Shared rules ------------------------------------------------------------------------

void TWordDocReader::LayOverWithToggles(TCharFormat& current, const TCharFormat& over,
                                        const TCharFormat& parStyle)
{
    for (int attr = 0; attr < TCharFormat::Count; ++attr) {
        const int32_t value = over[attr];
        if (value == NotSet)
            continue;
        if (IsToggleAttr(attr) && value == ToggleAsStyle) {
            if (parStyle[attr] != NotSet)
                current[attr] = parStyle[attr];
        } else if (IsToggleAttr(attr) && value == ToggleInverted) {
            current[attr] = (current[attr] & ToggleValueMask) ^ 1;
        } else {
            current[attr] = value;
        }
    }
}

int32_t TWordDocReader::WordIndexColor(int32_t index)
{
    return IndexColor(index);
}
