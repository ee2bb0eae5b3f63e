/*
 * Runs the control-board and document-map commands. Each board-page command toggles one bit of
 * HiddenControlBoardPages, and the placement, preview, map-level and map-font commands set view
 * options. The map's own commands go to the view services. When no board exists, the page choice
 * is only stored in the options. HandlesPanelCommand claims the same ids that RunPanelCommand
 * tests.
 */
#include "commands/CommandIds.h"
#include "commands/CommandManager.h"
#include "commands/ViewCommandParts.h"
#include "commands/ViewServices.h"
#include "documents/DocDispatcher.h"
#include "foundation/CommandNumbers.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"

#include <algorithm>
#include <array>

namespace {

using V = TViewOptions;

// "ControlBoardAlign" values.
constexpr uint8_t BoardAtLeft = 3;
// Stored in ControlBoardAlign by cmBoardLeft and cmBoardRight.
constexpr uint8_t BoardAtRight = 4;

bool PageHidden(const V& view, int32_t page)
{
    // Page n is hidden when bit n is set: a mask of 0b101 hides pages 0 and 2.
    return (view.HiddenControlBoardPages & (1u << page)) != 0;
}

// Makes the page current: on the board when there is one, else for when it is made.
void MakeCurrentPage(int32_t page)
{
    TViewServices& board = GetViewServices();
    if (board.HasControlBoard())
        board.ShowControlBoardPage(page);
    else
        GetOptions().View.ControlBoardPage = page;
}

void ShowPage(int32_t page)
{
    V& view = GetOptions().View;
    view.HiddenControlBoardPages &= ~(1u << page);
    TViewServices& board = GetViewServices();
    // Without a board, the page is only recorded as current; with one, the board is laid out again
    // before the page is shown.
    if (!board.HasControlBoard()) {
        view.ControlBoardPage = page;
        return;
    }
    board.LayoutControlBoard();
    board.ShowControlBoardPage(page);
}

// Hides the page; the board never keeps all pages hidden, and a hidden current page
// gives way to the first page still shown.
void HidePage(int32_t page)
{
    V& view = GetOptions().View;
    view.HiddenControlBoardPages |= 1u << page;
    view.EnsureControlBoardTab();
    TViewServices& board = GetViewServices();
    if (board.HasControlBoard())
        board.LayoutControlBoard();
    // A current page that is now hidden gives way to the lowest-numbered page still shown; if the
    // loop finds none, the current page stays as it is.
    if (PageHidden(view, view.ControlBoardPage)) {
        for (int32_t shown = 0; shown < V::ControlBoardPageCount; ++shown) {
            if (!PageHidden(view, shown)) {
                MakeCurrentPage(shown);
                return;
            }
        }
        return;
    }
    // When the current page stays, only a visible board is repainted.
    if (board.HasControlBoard() && board.IsControlBoardVisible())
        board.RepaintControlBoardPage();
}

// The selected headings of every open document's map go: the shown levels changed, and
// a selection may hold headings no longer shown.
void UnselectAllHeadings()
{
    for (const auto& doc : GetDocDispatcher().Documents) {
        if (doc && doc->Panels.Headings)
            doc->Panels.Headings->UnselectAll();
    }
}

// The document map's own commands, which run on the map's selected headings.
constexpr std::array DocMapCommands { cmExpandDocMap,           cmCollapseDocMap,
                                      cmDeleteHeadings,         cmDeleteHeadingsWithText,
                                      cmHeadingsToBodyText,     cmSelectHeadings,
                                      cmSelectHeadingsWithText, cmPromoteHeadings,
                                      cmDemoteHeadings,         cmCopyDocMap };

bool IsDocMapCommand(int32_t commandId)
{
    // A linear search over the ten map commands.
    return std::ranges::find(DocMapCommands, commandId) != DocMapCommands.end();
}

void RunDocMapCommand(int32_t commandId)
{
    TViewServices& map = GetViewServices();
    switch (commandId) {
    case cmExpandDocMap:
    case cmCollapseDocMap:
        map.ExpandDocMap(commandId == cmExpandDocMap);
        break;
    case cmDeleteHeadings:
    case cmDeleteHeadingsWithText:
        map.DeleteHeadings(commandId == cmDeleteHeadingsWithText);
        break;
    case cmHeadingsToBodyText:
        map.ConvertHeadingsToBodyText();
        break;
    case cmSelectHeadings:
    case cmSelectHeadingsWithText:
        map.SelectHeadings(commandId == cmSelectHeadingsWithText);
        break;
    case cmPromoteHeadings:
    case cmDemoteHeadings:
        // Promoting lowers the level number by one, and demoting raises it by one.
        map.ShiftHeadingLevels(commandId == cmPromoteHeadings ? -1 : +1);
        break;
    case cmCopyDocMap:
        map.CopyDocMapOutline();
        break;
    default:
        break;
    }
}

void ToggleControlBoard(TCommandManager& manager)
{
    V& view = GetOptions().View;
    // Flips between 0 and 1. Switching the board on needs nothing more, so it returns at once.
    view.ControlBoard = view.ControlBoard ? 0 : 1;
    if (view.ControlBoard)
        return;
    if (TDoc* active = GetActiveDoc())
        active->ActivateWindow();
    // The Format Picker picks from the board's palette: it goes with it.
    if (CurrentMouseTool() == mtFormatPicker)
        manager.ExecuteCommand(cmFirstMouseMode + mtNormal);
}

} // namespace

bool HandlesPanelCommand(int32_t commandId)
{
    return InCommandRange(commandId, cmFirstBoardPage, cmLastBoardPage) ||
           commandId == cmControlBoard || commandId == cmBoardLeft || commandId == cmBoardRight ||
           commandId == cmBoardPreviews ||
           InCommandRange(commandId, cmFirstMapLevels, cmLastMapLevels) ||
           InCommandRange(commandId, cmFirstMapFontSize, cmLastMapFontSize) ||
           IsDocMapCommand(commandId);
}

void RunPanelCommand(TCommandManager& manager, int32_t commandId)
{
    V& view = GetOptions().View;
    if (InCommandRange(commandId, cmFirstBoardPage, cmLastBoardPage)) {
        // The page index is the offset from cmFirstBoardPage: cmFirstBoardPage + 2 toggles page 2.
        const int32_t page = commandId - cmFirstBoardPage;
        if (PageHidden(view, page))
            ShowPage(page);
        else
            HidePage(page);
    } else if (commandId == cmControlBoard) {
        ToggleControlBoard(manager);
    } else if (commandId == cmBoardLeft || commandId == cmBoardRight) {
        view.ControlBoardAlign = commandId == cmBoardLeft ? BoardAtLeft : BoardAtRight;
    } else if (commandId == cmBoardPreviews) {
        view.Flags ^= V::vfControlBoardPreviews;
    } else if (InCommandRange(commandId, cmFirstMapLevels, cmLastMapLevels)) {
        // The level count is the offset into the range. Heading selections are cleared before the
        // map is rebuilt.
        view.DocMapLevels = commandId - cmFirstMapLevels;
        UnselectAllHeadings();
        GetViewServices().RebuildDocMap();
    } else if (InCommandRange(commandId, cmFirstMapFontSize, cmLastMapFontSize)) {
        // The font size is the offset into its range; the map is refreshed rather than rebuilt.
        view.DocMapFontSize = static_cast<uint8_t>(commandId - cmFirstMapFontSize);
        GetViewServices().RefreshDocMap();
    } else if (IsDocMapCommand(commandId)) {
        RunDocMapCommand(commandId);
    }
}
