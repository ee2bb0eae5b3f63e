// The DOC writer's character and paragraph property lists, their tab changes, and the
// "Data" stream blocks of lists too long for a formatted disk page.

#include "io/WordWriterProperties.h"

#include "formats/ReaderLimits.h"
#include "foundation/ByteOrder.h"
#include "io/SaveState.h"
#include "io/SaveStyles.h"
#include "io/WordSprmsInternal.h"
#include "model/FormatDescriptions.h"
#include "model/Style.h"
#include "model/TabManager.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>

namespace {

namespace Sprm = WordSprmCode;

// --- Operands ----------------------------------------------------------------------------

// How a field's value becomes its operand.
enum class TOperand : uint8_t
{
    Byte,   // the low 8 bits
    Word,   // the low 16 bits
    Length, // twips, signed 16 bits: bounded to what every reader takes
};

constexpr int32_t AutomaticSpace = -20;
// What a reader that ignores the automatic flag sees instead: 14 points.
constexpr int32_t AutomaticSpaceTwips = 280;
constexpr int32_t HalfPointsPerPoint = 2;

void PutOperand(std::vector<uint8_t>& out, TOperand operand, int32_t value)
{
    switch (operand) {
    case TOperand::Byte:
        out.push_back(static_cast<uint8_t>(value));
        break;
    case TOperand::Word:
        PutLE16(out, static_cast<uint32_t>(value) & 0xFFFF);
        break;
    case TOperand::Length:
        PutLE16(out, static_cast<uint32_t>(ClampImportLength(value)) & 0xFFFF);
        break;
    }
}

void AddSprm(std::vector<uint8_t>& out, uint16_t code, TOperand operand, int32_t value)
{
    PutLE16(out, code);
    PutOperand(out, operand, value);
}

// A property that one or two codes carry with the same operand: the newer readers look for
// the second, the older ones for the first.
struct TPlainSprm
{
    uint16_t Code { 0 };
    uint16_t SecondCode { 0 };
    TOperand Operand { TOperand::Byte };
};

void AddPlainSprm(std::vector<uint8_t>& out, const TPlainSprm& sprm, int32_t value)
{
    AddSprm(out, sprm.Code, sprm.Operand, value);
    if (sprm.SecondCode != 0)
        AddSprm(out, sprm.SecondCode, sprm.Operand, value);
}

// --- Colours -----------------------------------------------------------------------------

constexpr int32_t White = 0xFFFFFF;
// The size of a shading operand after its length byte: two colours and a pattern.
constexpr uint8_t ShadingOperandSize = 10;

void AddTextColor(std::vector<uint8_t>& out, int32_t color)
{
    AddSprm(out, Sprm::CIco, TOperand::Byte,
            WordColorIndexOfHighlight(FindNearestHighlightColor(color, NotSet)));
    AppendLongSprm(out, Sprm::CCv, static_cast<uint32_t>(color));
}

// One of the highlight colours is a highlight; any other colour is a plain background
// shading, which looks the same.
void AddHighlight(std::vector<uint8_t>& out, int32_t color)
{
    const int32_t nearest = FindNearestHighlightColor(color, White);
    if (HighlightColor(nearest) == color) {
        AddSprm(out, Sprm::CHighlight, TOperand::Byte, WordColorIndexOfHighlight(nearest));
        return;
    }
    PutLE16(out, Sprm::CShd);
    out.push_back(ShadingOperandSize);
    PutLE32(out, static_cast<uint32_t>(ColorAuto));
    PutLE32(out, static_cast<uint32_t>(color));
    PutLE16(out, 0);
}

// --- Character properties ----------------------------------------------------------------

constexpr std::pair<TCharAttr, TPlainSprm> PlainCharSprms[] = {
    { TCharAttr::Size, { Sprm::CHps, 0, TOperand::Word } },
    { TCharAttr::Bold, { Sprm::CFBold, 0, TOperand::Byte } },
    { TCharAttr::Italic, { Sprm::CFItalic, 0, TOperand::Byte } },
    { TCharAttr::Strike, { Sprm::CFStrike, 0, TOperand::Byte } },
    { TCharAttr::DoubleStrike, { Sprm::CFDStrike, 0, TOperand::Byte } },
    { TCharAttr::Underline, { Sprm::CKul, 0, TOperand::Byte } },
    { TCharAttr::SmallCaps, { Sprm::CFSmallCaps, 0, TOperand::Byte } },
    { TCharAttr::AllCaps, { Sprm::CFCaps, 0, TOperand::Byte } },
    { TCharAttr::Shadow, { Sprm::CFShadow, 0, TOperand::Byte } },
    { TCharAttr::Outline, { Sprm::CFOutline, 0, TOperand::Byte } },
    { TCharAttr::Emboss, { Sprm::CFEmboss, 0, TOperand::Byte } },
    { TCharAttr::Engrave, { Sprm::CFImprint, 0, TOperand::Byte } },
    { TCharAttr::VertPosition, { Sprm::CIss, 0, TOperand::Byte } },
    { TCharAttr::HorzScale, { Sprm::CCharScale, 0, TOperand::Word } },
    { TCharAttr::CharSpacing, { Sprm::CDxaSpace, 0, TOperand::Length } },
    { TCharAttr::KerningThreshold, { Sprm::CHpsKern, 0, TOperand::Word } },
    { TCharAttr::Language, { Sprm::CRgLid0_80, Sprm::CRgLid0, TOperand::Word } },
};

void AddCharSprm(std::vector<uint8_t>& out, TCharAttr attr, int32_t value,
                 const TWordPropertyIndexes& indexes)
{
    if (const std::optional<TPlainSprm> plain = WordSprms::ValueFor(PlainCharSprms, attr)) {
        AddPlainSprm(out, *plain, value);
        return;
    }
    switch (attr) {
    case TCharAttr::Font:
        AddPlainSprm(out, { Sprm::CRgFtc0, Sprm::CRgFtc2, TOperand::Word },
                     indexes.FontIndexOf(value));
        break;
    case TCharAttr::UnderlineColor:
        AppendLongSprm(out, Sprm::CCvUl, static_cast<uint32_t>(value));
        break;
    case TCharAttr::Color:
        AddTextColor(out, value);
        break;
    case TCharAttr::Highlight:
        AddHighlight(out, value);
        break;
    case TCharAttr::VertOffset:
        AddSprm(out, Sprm::CHpsPos, TOperand::Word, value * HalfPointsPerPoint);
        break;
    default:
        // The character style is the run's, not a property of its own in the file.
        break;
    }
}

// --- Paragraph properties ----------------------------------------------------------------

constexpr std::pair<TParAttr, TPlainSprm> PlainParSprms[] = {
    { TParAttr::FirstIndent, { Sprm::PDxaLeft180, Sprm::PDxaLeft1, TOperand::Length } },
    { TParAttr::LeftIndent, { Sprm::PDxaLeft80, Sprm::PDxaLeft, TOperand::Length } },
    { TParAttr::RightIndent, { Sprm::PDxaRight80, Sprm::PDxaRight, TOperand::Length } },
    { TParAttr::Alignment, { Sprm::PJc80, Sprm::PJc, TOperand::Byte } },
    { TParAttr::KeepWithNext, { Sprm::PFKeepFollow, 0, TOperand::Byte } },
    { TParAttr::KeepTogether, { Sprm::PFKeep, 0, TOperand::Byte } },
    { TParAttr::PageBreakBefore, { Sprm::PFPageBreakBefore, 0, TOperand::Byte } },
    { TParAttr::WidowControl, { Sprm::PFWidowControl, 0, TOperand::Byte } },
    { TParAttr::NoHyphenate, { Sprm::PFNoAutoHyph, 0, TOperand::Byte } },
    { TParAttr::ContextualSpacing, { Sprm::PFContextualSpacing, 0, TOperand::Byte } },
};

const TStyle* StyleOf(const TWordPropertyIndexes& indexes, int32_t index)
{
    if (indexes.Styles == nullptr || index < 0 || index >= indexes.Styles->Count())
        return nullptr;
    return (*indexes.Styles)[index].Style;
}

// Automatic space is written as its usual size and flagged, so that readers that know no
// automatic space still see about the same.
void AddSpace(std::vector<uint8_t>& out, uint16_t code, uint16_t autoCode, int32_t space)
{
    const bool automatic = space == AutomaticSpace;
    AddSprm(out, code, TOperand::Word,
            automatic ? AutomaticSpaceTwips : std::clamp(space, 0, MaxImportLength));
    AddSprm(out, autoCode, TOperand::Byte, automatic ? 1 : 0);
}

// Line spacing: the spacing, then whether it is a multiple of a line.
void AddLineSpacing(std::vector<uint8_t>& out, const TParFormat& format)
{
    AddSprm(out, Sprm::PDyaLine, TOperand::Length, format[TParAttr::LineSpacing]);
    PutOperand(out, TOperand::Word, format[TParAttr::LineSpacingMultiple]);
}

void AddTabChange(std::vector<uint8_t>& out, const TParFormat& format,
                  const TWordPropertyIndexes& indexes, TWordPapMode mode)
{
    std::vector<uint8_t> operand;
    if (!BuildTabSprmOperand(format, indexes, mode, operand))
        return;
    PutLE16(out, Sprm::PChgTabsPapx);
    out.insert(out.end(), operand.begin(), operand.end());
}

// A heading style's paragraphs take their outline level from the style's type.
void AddOutlineLevel(std::vector<uint8_t>& out, const TParFormat& format,
                     const TWordPropertyIndexes& indexes)
{
    const TStyle* style = StyleOf(indexes, format[TParAttr::Style]);
    if (style != nullptr && IsHeadingStyleType(*style))
        return;
    AddSprm(out, Sprm::POutLvl, TOperand::Byte, format[TParAttr::OutlineLevel]);
}

void AddParSprm(std::vector<uint8_t>& out, TParAttr attr, const TParFormat& format,
                const TWordPropertyIndexes& indexes, TWordPapMode mode)
{
    const int32_t value = format[attr];
    if (const std::optional<TPlainSprm> plain = WordSprms::ValueFor(PlainParSprms, attr)) {
        AddPlainSprm(out, *plain, value);
        return;
    }
    switch (attr) {
    case TParAttr::LineSpacing:
        AddLineSpacing(out, format);
        break;
    case TParAttr::SpaceBefore:
        AddSpace(out, Sprm::PDyaBefore, Sprm::PFDyaBeforeAuto, value);
        break;
    case TParAttr::SpaceAfter:
        AddSpace(out, Sprm::PDyaAfter, Sprm::PFDyaAfterAuto, value);
        break;
    case TParAttr::OutlineLevel:
        AddOutlineLevel(out, format, indexes);
        break;
    case TParAttr::TabTable:
        AddTabChange(out, format, indexes, mode);
        break;
    case TParAttr::InTable:
        // Outside tables the property is left out, as its absence means the same: an
        // office suite that meets it with 0 starts a table there all the same, and takes
        // the paragraphs before and after the table into it.
        if (indexes.TablesAsTables && value != 0)
            AddSprm(out, Sprm::PFInTable, TOperand::Byte, value);
        break;
    default:
        // The style, the list and its level lead the list; the multiple goes with the
        // line spacing.
        break;
    }
}

// --- Tab changes -------------------------------------------------------------------------

// The positions a change deletes and the stops it adds, in the order they are written.
struct TTabChange
{
    std::vector<int32_t> Deleted;
    std::vector<uint32_t> Added;

    bool Empty() const { return Deleted.empty() && Added.empty(); }
    size_t OperandSize() const { return 2 + 2 * Deleted.size() + 3 * Added.size(); }
};

constexpr size_t DeletedTabBytes = 2;
constexpr size_t AddedTabBytes = 3;
constexpr size_t TabCountBytes = 2;
constexpr size_t MaxAddedTabs = (MaxTabChangeOperand - TabCountBytes) / AddedTabBytes;
constexpr int TabLeaderShift = 3;
constexpr uint8_t TabFieldMask = 7;

const TTabTable* TabTableOf(int32_t index)
{
    return index >= 0 ? GetTabManager().Table(index) : nullptr;
}

bool HoldsStop(const TTabTable* table, uint32_t packed)
{
    return table != nullptr &&
           std::find(table->Stops().begin(), table->Stops().end(), packed) != table->Stops().end();
}

// A paragraph against its style's stops: the style's positions where the paragraph has no
// stop are deleted; the paragraph's stops that the style lacks are added, and so are those
// that differ from the style's stop at their position, which they replace.
TTabChange ParagraphTabChange(const TParFormat& format, const TWordPropertyIndexes& indexes)
{
    TTabChange change;
    const TTabTable* own = TabTableOf(format[TParAttr::TabTable]);
    const TTabTable* inherited = nullptr;
    if (const TStyle* style = StyleOf(indexes, format[TParAttr::Style])) {
        TParFormat resolved;
        ResolveStyleFormat(*style, nullptr, &resolved, 0);
        inherited = TabTableOf(resolved[TParAttr::TabTable]);
    }
    if (inherited != nullptr) {
        for (const uint32_t packed : inherited->Stops()) {
            const int32_t position = UnpackTabStop(packed).Position;
            if (own == nullptr || !own->Contains(position))
                change.Deleted.push_back(position);
        }
    }
    if (own != nullptr) {
        for (const uint32_t packed : own->Stops()) {
            if (!HoldsStop(inherited, packed))
                change.Added.push_back(packed);
        }
    }
    return change;
}

// A style's stops replace what its based-on chain sets, which the file would merge: every
// position the chain's own tables name is deleted first, each once, nearest style first.
TTabChange StyleTabChange(const TParFormat& format, const TWordPropertyIndexes& indexes)
{
    TTabChange change;
    const TStyle* style = StyleOf(indexes, format[TParAttr::Style]);
    // A chain that loops (a damaged file) ends at the first style it repeats.
    std::vector<const TStyle*> visited;
    for (const TStyle* base = style != nullptr ? StyleOf(indexes, style->BasedOn) : nullptr;
         base != nullptr && std::find(visited.begin(), visited.end(), base) == visited.end();
         base = StyleOf(indexes, base->BasedOn)) {
        visited.push_back(base);
        const TTabTable* table = TabTableOf(base->ParDiffs[TParAttr::TabTable]);
        if (table == nullptr)
            continue;
        for (const uint32_t packed : table->Stops()) {
            const int32_t position = UnpackTabStop(packed).Position;
            if (std::find(change.Deleted.begin(), change.Deleted.end(), position) ==
                change.Deleted.end())
                change.Deleted.push_back(position);
        }
    }
    if (const TTabTable* own = TabTableOf(format[TParAttr::TabTable]))
        change.Added = own->Stops();
    return change;
}

// Cuts a change down to what its length byte can count: added stops past the most that fit
// are dropped, then deletions of positions that are added again (they change nothing),
// then deletions from the end.
void FitTabChange(TTabChange& change)
{
    if (change.Added.size() > MaxAddedTabs)
        change.Added.resize(MaxAddedTabs);
    if (change.OperandSize() <= MaxTabChangeOperand)
        return;
    std::erase_if(change.Deleted, [&](int32_t position) {
        return std::any_of(change.Added.begin(), change.Added.end(), [position](uint32_t packed) {
            return UnpackTabStop(packed).Position == position;
        });
    });
    const size_t room = MaxTabChangeOperand - TabCountBytes - AddedTabBytes * change.Added.size();
    if (change.Deleted.size() > room / DeletedTabBytes)
        change.Deleted.resize(room / DeletedTabBytes);
}

// Alignment in bits 0-2, leader in bits 3-5.
uint8_t TabDescriptor(const TTabStop& stop)
{
    return static_cast<uint8_t>((stop.Alignment & TabFieldMask) | (stop.Leader & TabFieldMask)
                                                                      << TabLeaderShift);
}

void PutTabChange(std::vector<uint8_t>& out, const TTabChange& change)
{
    out.push_back(static_cast<uint8_t>(change.OperandSize()));
    out.push_back(static_cast<uint8_t>(change.Deleted.size()));
    for (const int32_t position : change.Deleted)
        PutOperand(out, TOperand::Length, position);
    out.push_back(static_cast<uint8_t>(change.Added.size()));
    for (const uint32_t packed : change.Added)
        PutOperand(out, TOperand::Length, UnpackTabStop(packed).Position);
    for (const uint32_t packed : change.Added)
        out.push_back(TabDescriptor(UnpackTabStop(packed)));
}

} // namespace

void AppendByteSprm(std::vector<uint8_t>& out, uint16_t code, int32_t value)
{
    PutLE16(out, code);
    out.push_back(static_cast<uint8_t>(value));
}

void AppendWordSprm(std::vector<uint8_t>& out, uint16_t code, int32_t value)
{
    PutLE16(out, code);
    PutLE16(out, static_cast<uint32_t>(value) & 0xFFFF);
}

void AppendLongSprm(std::vector<uint8_t>& out, uint16_t code, uint32_t value)
{
    PutLE16(out, code);
    PutLE32(out, value);
}

// --- Indexes -----------------------------------------------------------------------------

int32_t TWordPropertyIndexes::FontIndexOf(int32_t font) const
{
    const auto at = FontIndexes.find(font);
    return at != FontIndexes.end() ? at->second : 0;
}

uint16_t TWordPropertyIndexes::IstdOf(int32_t style) const
{
    return style >= 0 && static_cast<size_t>(style) < Istds.size()
               ? Istds[static_cast<size_t>(style)]
               : 0;
}

int32_t TWordPropertyIndexes::ListNumberOf(int32_t listId) const
{
    return Census != nullptr ? Census->ListNumberOf(listId) : 0;
}

// --- Colours -----------------------------------------------------------------------------

uint8_t WordColorIndexOfHighlight(int32_t highlightIndex)
{
    if (highlightIndex <= 0)
        return 0;
    const int32_t color = HighlightColor(highlightIndex);
    const auto distance = [color](int32_t other) {
        int32_t sum = 0;
        for (const int shift : { 0, 8, 16 })
            sum += std::abs((other >> shift & 0xFF) - (color >> shift & 0xFF));
        return sum;
    };
    uint8_t best = 1;
    for (int32_t index = 2; index < WordSprms::IndexColorCount; ++index) {
        if (distance(WordSprms::IndexColor(index)) < distance(WordSprms::IndexColor(best)))
            best = static_cast<uint8_t>(index);
    }
    return best;
}

// --- Lists -------------------------------------------------------------------------------

void BuildChpSprms(const TCharFormat& format, const TWordPropertyIndexes& indexes,
                   std::vector<uint8_t>& out, TWordNoteReference note)
{
    if (note != TWordNoteReference::None)
        AddSprm(out, Sprm::CIstd, TOperand::Word,
                note == TWordNoteReference::Footnote ? indexes.FootnoteReferenceIstd
                                                     : indexes.EndnoteReferenceIstd);
    for (int field = 0; field < TCharFormat::Count; ++field) {
        if (format[field] != NotSet)
            AddCharSprm(out, static_cast<TCharAttr>(field), format[field], indexes);
    }
}

void BuildPapSprms(const TParFormat& format, const TWordPropertyIndexes& indexes, TWordPapMode mode,
                   std::vector<uint8_t>& out)
{
    const int32_t style = format[TParAttr::Style];
    if (style != NotSet)
        PutLE16(out, indexes.IstdOf(style));
    const int32_t level = format[TParAttr::ListLevel];
    if (level != NotSet)
        AddSprm(out, Sprm::PIlvl, TOperand::Byte, level);
    const int32_t list = format[TParAttr::List];
    if (list != NotSet && list != 0)
        AddSprm(out, Sprm::PIlfo, TOperand::Word, indexes.ListNumberOf(list));
    for (int field = 0; field < TParFormat::Count; ++field) {
        if (format[field] != NotSet)
            AddParSprm(out, static_cast<TParAttr>(field), format, indexes, mode);
    }
}

bool BuildTabSprmOperand(const TParFormat& format, const TWordPropertyIndexes& indexes,
                         TWordPapMode mode, std::vector<uint8_t>& out)
{
    if (format[TParAttr::TabTable] == NotSet)
        return false;
    TTabChange change = mode == TWordPapMode::Style ? StyleTabChange(format, indexes)
                                                    : ParagraphTabChange(format, indexes);
    if (change.Empty())
        return false;
    FitTabChange(change);
    PutTabChange(out, change);
    return true;
}

bool StoreHugePapx(std::vector<uint8_t>& papx, std::vector<uint8_t>& data, TWordHugePapxMemo& memo)
{
    constexpr size_t IstdSize = 2;
    if (papx.size() <= MaxInlinePapxSize)
        return false;
    std::vector<uint8_t> list(papx.begin() + IstdSize, papx.end());
    if (list.size() > std::numeric_limits<uint16_t>::max())
        throw std::length_error("paragraph property list too long for the data stream");
    auto [at, added] = memo.try_emplace(std::move(list), static_cast<uint32_t>(data.size()));
    if (added) {
        PutLE16(data, static_cast<uint32_t>(at->first.size()));
        data.insert(data.end(), at->first.begin(), at->first.end());
    }
    papx.resize(IstdSize);
    AppendLongSprm(papx, Sprm::PHugePapx2, at->second);
    return true;
}
