/*
 * Answers the check state, checked, unchecked or mixed, that a command shows. GetCommandCheckState
 * first builds the formats to compare: the Format Brush's stores for brush commands while the
 * brush is on, otherwise the command-target document's current formats. It then tries option flag
 * rows, choice ranges, document rows and a few single commands, and finally the format rows. The
 * first row that lists the id decides. Ids that no row lists come out unchecked.
 */
#include "commands/CommandManager.h"
#include "commands/FormatBrush.h"
#include "commands/ViewCommands.h"
#include "documents/CommandTarget.h"
#include "documents/DocDispatcher.h"
#include "documents/DuvaveZidu.h"
#include "editing/TableQueries.h"
#include "foundation/CommandNumbers.h"
#include "foundation/Options.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "model/FormatDescriptions.h"
#include "model/Formats.h"
#include "model/HeaderFooters.h"
#include "model/MainFormServices.h"
#include "model/TableCache.h"
#include "model/TableRow.h"

#include <algorithm>
#include <vector>

namespace {

using V = TViewOptions;
using I = TInternalOptions;

// What the format-based rows compare: the formats the command would show and change.
struct TCheckContext
{
    // May be null even when HasFormats is true, since the brush's formats need no document.
    TDoc* Doc { nullptr };
    // False when there are no formats to compare: no document and no Format Brush.
    bool HasFormats { false };
    TCharFormat Char;
    TParFormat Par;
};

uint8_t StateOf(bool on)
{
    return on ? csChecked : csUnchecked;
}

// Unchecked without a command-target document.
uint8_t DocState(const TCheckContext& context, bool (*query)(TDoc&))
{
    return StateOf(context.Doc && query(*context.Doc));
}

// How a row compares its format field.
enum class TMatch : uint8_t
{
    NonZero, // checked while the attribute is on
    Equals,  // checked while the attribute has the row's value
};

struct TFieldRow
{
    // Field indexes the character or paragraph format; Value is used only by Equals rows.
    int32_t Id;
    int Field;
    TMatch Match;
    int32_t Value;
};

// For example, row 12161 is checked while character field 6 equals 2, and row 12120 while field 2
// is anything but 0.
constexpr TFieldRow CharFieldRows[] = {
    { 12120, 2, TMatch::NonZero, 0 },  { 12140, 3, TMatch::NonZero, 0 },
    { 12170, 4, TMatch::NonZero, 0 },  { 12171, 5, TMatch::NonZero, 0 },
    { 12210, 9, TMatch::NonZero, 0 },  { 12215, 10, TMatch::NonZero, 0 },
    { 12285, 11, TMatch::NonZero, 0 }, { 12160, 6, TMatch::Equals, 1 },
    { 12161, 6, TMatch::Equals, 2 },   { 12162, 6, TMatch::Equals, 3 },
    { 12163, 6, TMatch::Equals, 4 },   { 12164, 6, TMatch::Equals, 7 },
    { 12165, 6, TMatch::Equals, 9 },   { 12166, 6, TMatch::Equals, 11 },
    { 12167, 6, TMatch::Equals, 39 },  { 12168, 6, TMatch::Equals, 43 },
    { 12169, 6, TMatch::Equals, 27 },  { 12180, 17, TMatch::Equals, 1 },
    { 12200, 17, TMatch::Equals, 2 },
};

constexpr TFieldRow ParFieldRows[] = {
    { 9080, 5, TMatch::Equals, 0 },   { 9081, 5, TMatch::Equals, 1 },
    { 9082, 5, TMatch::Equals, 2 },   { 9083, 5, TMatch::Equals, 3 },
    { 9270, 6, TMatch::NonZero, 0 },  { 9271, 7, TMatch::NonZero, 0 },
    { 9272, 8, TMatch::NonZero, 0 },  { 9273, 9, TMatch::NonZero, 0 },
    { 9274, 13, TMatch::NonZero, 0 },
};

// An attribute that is NotSet gives mixed, for either kind of match.
uint8_t FieldState(int32_t value, const TFieldRow& row)
{
    if (value == NotSet)
        return csMixed;
    return StateOf(row.Match == TMatch::NonZero ? value != 0 : value == row.Value);
}

// Multiple line spacing of 240ths of a line: single, one and a half, double.
struct TSpacingRow
{
    int32_t Id;
    int32_t Spacing;
};
// For example, 9200 is checked while the multiple flag is 1 and the spacing is 360.
constexpr TSpacingRow LineSpacingRows[] = { { 9180, 240 }, { 9200, 360 }, { 9220, 480 } };

uint8_t LineSpacingState(const TParFormat& par, int32_t spacing)
{
    // Both attributes must be set; if either is NotSet the state is mixed.
    const int32_t multiple = par[TParAttr::LineSpacingMultiple];
    const int32_t value = par[TParAttr::LineSpacing];
    if (multiple == NotSet || value == NotSet)
        return csMixed;
    return StateOf(multiple == 1 && value == spacing);
}

// 9320 bullets, 9321 numbers, 9322 a list of several levels.
uint8_t ListState(const TCheckContext& context, int32_t id)
{
    // An unset list attribute gives mixed. List 0, or an id with no list in the document, gives
    // unchecked.
    const int32_t listId = context.Par[TParAttr::List];
    const int32_t level = context.Par[TParAttr::ListLevel];
    if (listId == NotSet)
        return csMixed;
    const TAutoList* list = listId != 0 && context.Doc ? context.Doc->ListById(listId) : nullptr;
    if (!list)
        return csUnchecked;
    // 9322 looks only at the list, so it is checked for any list that is not single-level,
    // whatever the level.
    if (id == 9322)
        return StateOf(list->SingleLevel == 0);
    if (level == NotSet)
        return csMixed;
    // Bullets and numbers are judged by the paragraph's level, and need that level to be set.
    return StateOf(id == 9320 ? list->LevelIsBullet(level) : list->LevelIsNumbered(level));
}

// Character rows are tried first, then paragraph rows, line spacing and lists. Without formats,
// any of them is unchecked.
uint8_t FormatState(const TCheckContext& context, int32_t id)
{
    for (const TFieldRow& row : CharFieldRows) {
        if (row.Id == id)
            return context.HasFormats ? FieldState(context.Char[row.Field], row) : csUnchecked;
    }
    for (const TFieldRow& row : ParFieldRows) {
        if (row.Id == id)
            return context.HasFormats ? FieldState(context.Par[row.Field], row) : csUnchecked;
    }
    for (const TSpacingRow& row : LineSpacingRows) {
        if (row.Id == id)
            return context.HasFormats ? LineSpacingState(context.Par, row.Spacing) : csUnchecked;
    }
    if (id >= 9320 && id <= 9322)
        return context.HasFormats ? ListState(context, id) : csUnchecked;
    return csUnchecked;
}

// Rows checked while a flag bit of the options is set.
struct TFlagRow
{
    int32_t Id;
    bool (*IsOn)();
};

// Each bit gets a function of its own, so the rows can hold plain function pointers.
template <uint16_t Bit>
bool ViewFlag()
{
    return GetOptions().View.Has(Bit);
}

template <uint32_t Bit>
bool InternalFlag()
{
    return (GetOptions().Internal.Flags & Bit) != 0;
}

template <uint32_t Bit>
bool InternalFlagClear()
{
    return !InternalFlag<Bit>();
}

// The lambdas capture nothing, so they convert to the rows' function pointers.
const TFlagRow FlagRows[] = {
    { 825,
      [] { return (GetOptions().SpellCheck.Flags2 & TSpellCheckOptions::scCheckAsYouType) != 0; } },
    { 828, [] { return (GetOptions().SpellCheck.Flags2 & TSpellCheckOptions::scShowMarks) != 0; } },
    { 3485, [] { return GetOptions().Edit.DuvaveZiduCollects; } },
    { 3486, [] { return GetOptions().Edit.Has(TEditOptions::efClipBankPlainText); } },
    { 4534, InternalFlagClear<I::ifBookmarksByPosition> },
    { 4535, InternalFlag<I::ifBookmarksByPosition> },
    { 5315, InternalFlagClear<I::ifIndexEntriesByPosition> },
    { 5316, InternalFlag<I::ifIndexEntriesByPosition> },
    { cmSpecialSymbols, ViewFlag<V::vfSpecialSymbols> },
    { 6020, ViewFlag<V::vfMarginBorders> },
    { 6131, ViewFlag<V::vfDocBarFileExts> },
    { 6132, ViewFlag<V::vfDocBarSorted> },
    { 6510, ViewFlag<V::vfControlBoardPreviews> },
    { cmHideShowWhiteSpace, ViewFlag<V::vfHideWhiteSpace> },
    { 16100, ViewFlag<V::vfTableGridLines> },
    { 6060, [] { return GetOptions().View.Ruler != 0; } },
    { 6065, [] { return GetOptions().View.VerticalRuler != 0; } },
    { 6080, [] { return (GetOptions().View.ScrollBars & 0x01) != 0; } },
    { 6081, [] { return (GetOptions().View.ScrollBars & 0x02) != 0; } },
    { 6100, [] { return GetOptions().View.DocBar != 0; } },
    { 6140, [] { return GetOptions().View.StatusBar != 0; } },
    { 6500, [] { return GetOptions().View.ControlBoard != 0; } },
    { 6505, [] { return GetOptions().View.ControlBoardAlign != 4; } },
    { 6506, [] { return GetOptions().View.ControlBoardAlign == 4; } },
    { 7000, [] { return GetMainForm() && GetMainForm()->IsFullScreen(); } },
    { 15830, IsFormatBrushOn },
    { 90400, [] { return GetDocDispatcher().Has(TDocDispatcher::ddSideBySide); } },
    { 90401, InternalFlag<I::ifSideBySideSyncScroll> },
    { 90402, InternalFlagClear<I::ifSideBySideVertical> },
    { 90403, InternalFlag<I::ifSideBySideVertical> },
};

// Rows of a choice: the command id - First is checked while the value equals it.
struct TChoiceRow
{
    // For example, in the row 6120 to 6125, 6122 is checked while DocBarAlign is 2.
    int32_t First;
    int32_t Last;
    int32_t (*Value)();
};

// Wraps the call so that it fits the row's function-pointer type.
int32_t MouseToolNow()
{
    return CurrentMouseTool();
}

// A value outside a row's range leaves every command of that row unchecked.
const TChoiceRow ChoiceRows[] = {
    { 700, 706, MouseToolNow },
    { 4230, 4242, [] { return int32_t { GetOptions().Internal.NavigationObjectType }; } },
    { 6070, 6072, [] { return int32_t { GetOptions().View.Toolbars }; } },
    { 6075, 6077, [] { return int32_t { GetOptions().View.GetToolbarAlign() }; } },
    { 6078, 6079, [] { return int32_t { GetOptions().View.ToolbarStyle }; } },
    { 6120, 6125, [] { return int32_t { GetOptions().View.DocBarAlign }; } },
    { 6520, 6528, [] { return GetOptions().View.DocMapLevels; } },
    { 6560, 6564, [] { return int32_t { GetOptions().View.DocMapFontSize }; } },
};

// Rows that ask the command-target document; unchecked without one.
struct TDocRow
{
    int32_t Id;
    bool (*IsOn)(TDoc&);
};

// Checked while the header or footer being edited has no slot of its own in its page's section.
bool EditsInheritedHeaderFooter(TDoc& doc)
{
    if (!doc.EditedHeaderFooter)
        return false;
    return FindOwnHeaderFooterSlot(*doc.SectionOfPage(doc.EditedPage), doc.EditedHeaderFooter) < 0;
}

const TDocRow DocRows[] = {
    { cmPrintPreview, [](TDoc& doc) { return doc.PrintPreview != 0; } },
    { 875, [](TDoc& doc) { return doc.AutoHyphenate != 0; } },
    { 5350,
      [](TDoc& doc) {
          // The field list is refreshed before asking about locked fragments.
          doc.UpdateFieldList();
          return doc.HasLockedFragments();
      } },
    { 6170, [](TDoc& doc) { return doc.ZoomMode == 1; } },
    { 6171, [](TDoc& doc) { return doc.ZoomMode == 2; } },
    { 6172, [](TDoc& doc) { return doc.ZoomMode == 3; } },
    { 6173, [](TDoc& doc) { return doc.ZoomMode == 4; } },
    { 6174, [](TDoc& doc) { return doc.ZoomMode == 0 && doc.VertZoom == 100; } },
    { cmHeaderFooter, [](TDoc& doc) { return doc.EditedHeaderFooter != nullptr; } },
    { 7300, [](TDoc& doc) { return doc.Flag(dfHeaderFooterAreasOnly); } },
    { cmSameAsPrevious, EditsInheritedHeaderFooter },
    { 8100, [](TDoc& doc) { return doc.ViewMode == 1; } },
    { 8101, [](TDoc& doc) { return doc.ViewMode == 0; } },
    { 8102, [](TDoc& doc) { return doc.ViewMode == 2; } },
    { 8120, [](TDoc& doc) { return doc.IsSpotlightOn(); } },
};

bool DuvaveZiduShown()
{
    // HasDuvaveZidu is asked first, so GetDuvaveZidu is called only when it reports one.
    const TDoc* doc = HasDuvaveZidu() ? GetDuvaveZidu().Document() : nullptr;
    return doc && doc->DocForm && doc->DocForm->IsShowing();
}

// The Control Board page id - 6470 is not hidden.
bool ControlBoardPageShown(int32_t id)
{
    // For example, 6473 tests bit 3; the range 6470 to 6485 uses bits 0 to 15.
    const int32_t page = id - 6470;
    return (GetOptions().View.HiddenControlBoardPages & (1u << page)) == 0;
}

// The rows the header-row command works on: those of the selected cells, else the
// caret's row. Checked when all are header rows, mixed when they differ.
uint8_t HeaderRowState(TCommandManager& manager, TDoc* doc)
{
    // While the header-row command is disabled, it shows unchecked.
    if (!doc || !manager.IsCommandEnabled(cmRepeatHeaderRows))
        return csUnchecked;
    const auto table = SelectionTable(*doc);
    const std::vector<int32_t> rows = SelectedTableRows(*doc);
    if (!table || rows.empty())
        return csUnchecked;
    const auto isHeader = [&table](int32_t row) {
        return table->Rows[static_cast<size_t>(row)].Row->HeaderRow != 0;
    };
    // For example, if rows 2 and 3 are header rows and row 4 is not, the state is mixed.
    const bool first = isHeader(rows.front());
    const bool same =
        std::all_of(rows.begin(), rows.end(), [&](int32_t row) { return isHeader(row) == first; });
    return same ? StateOf(first) : csMixed;
}

TCheckContext ChooseFormats(int32_t id)
{
    TCheckContext context;
    context.Doc = GetCommandTargetDocument();
    // Brush formats are used only while the brush is on and the command is one it carries. The
    // Unset formats make FieldState report mixed.
    if (IsFormatBrushOn() && IsFormatBrushCommand(id)) {
        // A store the brush does not carry marks every attribute as one it leaves alone.
        const TFontFormatClipboard& font = FontFormatClipboard();
        const TParFormatClipboard& par = ParFormatClipboard();
        context.Char = font.Present ? font.Format : UnsetCharFormat();
        context.Par = par.Present ? par.Format : UnsetParFormat();
        context.HasFormats = true;
    } else if (context.Doc) {
        context.Char = context.Doc->CurrentCharFormat;
        context.Par = context.Doc->CurrentParFormat;
        context.HasFormats = true;
    }
    return context;
}

} // namespace

uint8_t TCommandManager::GetCommandCheckState(int32_t commandId)
{
    // The context is built once for every id; document rows and the header row use its Doc as well
    // as the format rows using its formats.
    const TCheckContext context = ChooseFormats(commandId);
    for (const TFlagRow& row : FlagRows) {
        if (row.Id == commandId)
            return StateOf(row.IsOn());
    }
    for (const TChoiceRow& row : ChoiceRows) {
        if (commandId >= row.First && commandId <= row.Last)
            return StateOf(row.Value() == commandId - row.First);
    }
    for (const TDocRow& row : DocRows) {
        if (row.Id == commandId)
            return DocState(context, row.IsOn);
    }
    if (commandId == cmDuvaveZiduWindow)
        return StateOf(DuvaveZiduShown());
    // One command for each Control Board page.
    if (commandId >= 6470 && commandId <= 6485)
        return StateOf(ControlBoardPageShown(commandId));
    if (commandId == 16190)
        return HeaderRowState(*this, context.Doc);
    // Anything no earlier row claimed is judged by the format rows, and is unchecked when none of
    // them list it either.
    return FormatState(context, commandId);
}
