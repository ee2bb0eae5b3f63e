/*
 * Decides which toolbars the band shows, as a bit mask over toolbar indexes 0 to 29. It also
 * decides the band's height and whether it hides automatically. CollectToolbarContext reads the
 * current document, the document project, the dispatcher and the command manager into a
 * TToolbarContext. The caller puts that context into a TToolbarVisibilityInput for
 * ComputeVisibleToolbars. Comparing the old and new masks with ContextToolbarAppeared tells
 * whether the band should scroll to its end. The auto-hide functions take only view options and
 * cursor and band geometry, so they keep no state.
 */
#include "commandbars/ToolbarVisibility.h"

#include "commandbars/ToolbarSettings.h"
#include "commands/CommandManager.h"
#include "documents/DocDispatcher.h"
#include "documents/DocProject.h"
#include "foundation/CommandNumbers.h"
#include "foundation/Options.h"
#include "model/AutoList.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Par.h"

#include <algorithm>
#include <vector>

namespace {

// Rows 0 to 28: every tool band, the custom ones, the context ones and Help.
constexpr uint32_t ToolBandRows = (1u << tbDocumentBar) - 1;
// Bit 29. ToolBandRows above is this bit minus one, so it covers bits 0 to 28 (0x1FFFFFFF).
constexpr uint32_t DocumentBarRow = 1u << tbDocumentBar;
// What a bar appearing at the band's end is looked for in: the context rows and the
// Document Bar. Not Help: it shows from the start, and scrolling to it then would hide the
// main toolbars of a band that does not fit.
constexpr uint32_t AppearingRows = ContextToolbarMask | DocumentBarRow;

// Pixels around the visible band and below the window's top edge in which the cursor
// keeps an auto-hidden band shown.
constexpr int32_t BandHoldMargin = 10;
constexpr int32_t EdgeHoldMargin = 3;

constexpr uint32_t Bit(uint8_t row)
{
    return 1u << row;
}

// Turns each set flag into its row bit. With both footnotes and endnotes set, only row 24 is set,
// not 22 or 23.
uint32_t ContextRows(const TToolbarContext& context)
{
    const std::pair<bool, uint8_t> rows[] = {
        { context.HyperlinkHistory, 10 },
        { context.Hyperlinks, 11 },
        { context.TableOfContents, 12 },
        { context.Index, 13 },
        { context.DocumentProject, 14 },
        { context.HeaderFooter, 15 },
        { context.BulletedList, 16 },
        { context.NumberedList, 17 },
        { context.SideBySide, 18 },
        { context.Table, 19 },
        { context.Picture, 20 },
        { context.HorizontalLine, 21 },
        // Notes of both kinds have a bar of their own, which holds what the two others do.
        { context.Footnotes && !context.Endnotes, 22 },
        { context.Endnotes && !context.Footnotes, 23 },
        { context.Footnotes && context.Endnotes, 24 },
        { context.SectionBreak, 25 },
        { context.Spotlight, 26 },
        { context.PrintPreview, 27 },
    };
    uint32_t mask = 0;
    for (const auto& [holds, row] : rows) {
        if (holds)
            mask |= Bit(row);
    }
    return mask;
}

// A missing command manager counts as disabled, so the flags read through it stay false.
bool IsCommandEnabled(TCommandManager* commands, int32_t command)
{
    return commands && commands->IsCommandEnabled(command);
}

// The object list and fragment are only scratch space; only the returned count is used.
bool HasSelectedObjects(TDoc& doc, int32_t kinds)
{
    std::vector<TDocObject*> objects;
    TPooledFragment ranges(NewFragment());
    return doc.CollectSelectionObjects(objects, *ranges, kinds) > 0;
}

void ReadListLevel(const TDoc& doc, const TPar& paragraph, TToolbarContext& context)
{
    const int32_t listId = paragraph.Format[TParAttr::List];
    // A list id of NotSet or 0 means the paragraph is in no list, so both list flags stay false.
    if (listId == NotSet || listId == 0)
        return;
    const TAutoList* list = doc.ListById(listId);
    if (!list)
        return;
    const int32_t level = paragraph.Format[TParAttr::ListLevel];
    // An unset level is read as level 0.
    const int32_t used = level == NotSet ? 0 : level;
    context.BulletedList = list->LevelIsBullet(used);
    // A level that is a bullet never also counts as numbered.
    context.NumberedList = !context.BulletedList && list->LevelIsNumbered(used);
}

void ReadDocumentContext(TDoc& doc, TToolbarContext& context)
{
    // Collects the selection's fields before the Selected lists below are read.
    doc.CollectSelectionFields(255);
    context.Hyperlinks = !doc.SelectedHyperlinks.empty();
    context.TableOfContents = !doc.SelectedTocFields.empty();
    context.Index = !doc.SelectedIndexFields.empty();
    context.Footnotes = !doc.SelectedFootnotes.empty();
    context.Endnotes = !doc.SelectedEndnotes.empty();
    context.HeaderFooter = doc.EditedHeaderFooter != nullptr;
    context.Spotlight = doc.IsSpotlightOn();
    context.PrintPreview = doc.PrintPreview != 0;
    context.Picture = HasSelectedObjects(doc, TDoc::coPictures);
    context.HorizontalLine = HasSelectedObjects(doc, TDoc::coHorzRules);
    // In a document without paragraphs there is no caret paragraph, so Table and the list flags
    // stay false.
    if (doc.ParCount() == 0)
        return;
    // Clamps the caret's paragraph into 0 to ParCount - 1 before indexing.
    const TPar& caretParagraph = *doc.Par(std::clamp(doc.Caret.Paragraph, 0, doc.ParCount() - 1));
    context.Table = caretParagraph.IsTableParagraph();
    ReadListLevel(doc, caretParagraph, context);
}

} // namespace

uint32_t ComputeVisibleToolbars(const TToolbarVisibilityInput& input)
{
    // The classic style starts from the context rows plus tbCustom1; tool bands start from rows 0
    // to 28.
    uint32_t mask =
        input.ToolbarStyle == lkClassic ? ContextToolbarMask | Bit(tbCustom1) : ToolBandRows;
    // Context rows stay only while customizing with ShowAllContextBars. Outside customization the
    // document's own context rows are added back. Example: tool bands with the caret in a table
    // give 0x1FFFFFFF & ~0x0FFFFC00 = 0x100003FF, then bit 19 is added.
    if (!(input.Customizing && input.ShowAllContextBars))
        mask &= ~ContextToolbarMask;
    if (!input.Customizing)
        mask |= ContextRows(input.Context);
    // The Document Bar's own rule already knows about the customization.
    if (input.Context.DocumentBar)
        mask |= DocumentBarRow;
    // Hidden bars are cleared last, so they win over context rows and the Document Bar. Indexes of
    // 30 or more are ignored.
    for (const uint8_t hidden : input.HiddenBars) {
        if (hidden < ToolbarCount)
            mask &= ~Bit(hidden);
    }
    return mask;
}

bool ContextToolbarAppeared(uint32_t oldMask, uint32_t newMask)
{
    // Only bits newly set within the context rows or the Document Bar count. A newly shown Help
    // bar returns false.
    return (newMask & ~oldMask & AppearingRows) != 0;
}

bool IsEmbeddedDocumentBarShown(const TViewOptions& view, const TDocBarShowInput& input)
{
    // A switched-off Document Bar leaves no empty row in the band.
    return view.DocBarAlign == daEmbedded && IsDocBarShown(view, input);
}

TToolbarContext CollectToolbarContext(TDoc* doc, TCommandManager* commands)
{
    TToolbarContext context;
    context.DocumentProject = GetCurrentDocProject() != nullptr;
    context.SideBySide = GetDocDispatcher().Has(TDocDispatcher::ddSideBySide);
    context.HyperlinkHistory = IsCommandEnabled(commands, cmHyperlinkBack) ||
                               IsCommandEnabled(commands, cmHyperlinkForward);
    context.SectionBreak = IsCommandEnabled(commands, cmSectionBreakType);
    if (doc)
        ReadDocumentContext(*doc, context);
    return context;
}

// Example: 3 rows of 24-pixel buttons with a gap of 2 give 3 × 26 + 2 + 2 = 82.
int32_t HorizontalToolbarBandHeight(int32_t rows, int32_t buttonSize, int32_t gap)
{
    // One pixel of frame above and below the rows.
    return rows * (buttonSize + gap) + gap + 2;
}

bool AreToolbarsAutoHidden(const TViewOptions& view, bool fullScreen, bool customizing)
{
    if (customizing)
        return false;
    if (view.Toolbars == tsAutoHide)
        return true;
    // In full screen, toolbars set to shown auto-hide unless the full-screen interface keeps them.
    return fullScreen && view.Toolbars == tsShown &&
           (view.FullScreenInterface & TViewOptions::fgToolbars) == 0;
}

bool IsToolbarBandWanted(const TViewOptions& view, bool fullScreen, bool customizing)
{
    // Counts as shown only outside full screen, or in full screen when fgToolbars keeps the
    // toolbars.
    const bool shown = view.Toolbars == tsShown &&
                       (!fullScreen || (view.FullScreenInterface & TViewOptions::fgToolbars) != 0);
    return shown || customizing || AreToolbarsAutoHidden(view, fullScreen, customizing);
}

bool ToolbarBandMayHide(const TBandHideInput& input)
{
    // The checks run in order: reasons to stay, then reasons to hide at once, then the cursor at
    // the window edge, then the cursor near the band, then idleness.
    if (input.Customizing || input.KeepShown)
        return false;
    if (input.StartingUp || input.ApplicationInactive || input.WindowDisabled ||
        input.DocumentTracksMouse)
        return true;
    const int32_t x = input.CursorX;
    const int32_t y = input.CursorY;
    // Example: a frame width of 4 gives a margin of 7. With left alignment, a cursor at x = 5
    // keeps the band shown.
    const int32_t sideMargin = input.FrameWidth + EdgeHoldMargin;
    switch (input.ToolbarAlign) {
    case 1:
        if (x < sideMargin)
            return false;
        break;
    case 2:
        if (x >= input.ClientWidth - sideMargin)
            return false;
        break;
    default:
        if (y < EdgeHoldMargin)
            return false;
        break;
    }
    // A band not yet visible, with the cursor away from its edge, may hide.
    if (!input.BandVisible)
        return true;
    // The band's rectangle, grown by BandHoldMargin on every side, holds the band while the cursor
    // is inside it.
    if (x >= input.BandLeft - BandHoldMargin && x < input.BandRight + BandHoldMargin &&
        y >= input.BandTop - BandHoldMargin && y < input.BandBottom + BandHoldMargin)
        return false;
    // With the cursor away from both the edge and the band, the band hides only when it is idle.
    return input.BandIdle;
}
