#include "commands/TableCommands.h"

#include "commands/CommandTarget.h"
#include "editing/OperationRequests.h"
#include "editing/TableQueries.h"
#include "foundation/Options.h"
#include "model/Doc.h"

namespace {

enum : int32_t
{
    cmInsertRowsAbove = 15910,
    cmInsertRowsBelow = 15911,
    cmInsertColumnsLeft = 15920,
    cmInsertColumnsRight = 15921,
    cmInsertCells = 15930,
    cmMergeCells = 16110,
    cmSplitCells = 16111,
    cmSplitTable = 16112,
    cmDeleteCells = 16150,
    cmDistributeRows = 16155,
    cmDistributeColumns = 16156,
    cmTableToText = 16160,
    cmFindSimilarFont = 17000,
    cmFindSimilarParagraph = 17001,
    cmFindSimilarFontAndParagraph = 17002,
};

// What the delete command removes: a column selection its cells shifting left (which
// removes the column), rows and tables whole, other cells as the Delete Cells dialog
// last chose.
// Stand-in until the Delete Cells dialog is built: cells go as it was last answered.
uint8_t DeleteKind(TDoc& doc)
{
    switch (doc.GetTableSelectionKind()) {
    case tsColumns:
        return 1;
    case tsRows:
        return 2;
    case tsWholeTable:
        return 3;
    default:
        return (GetOptions().Internal.Flags & TInternalOptions::ifDeleteCellsLeft) != 0 ? 1 : 0;
    }
}

} // namespace

bool TTableCommands::Handles(int32_t commandId) const
{
    switch (commandId) {
    case cmInsertRowsAbove:
    case cmInsertRowsBelow:
    case cmInsertColumnsLeft:
    case cmInsertColumnsRight:
    case cmInsertCells:
    case cmMergeCells:
    case cmSplitCells:
    case cmSplitTable:
    case cmDeleteCells:
    case cmDistributeRows:
    case cmDistributeColumns:
    case cmTableToText:
    case cmFindSimilarFont:
    case cmFindSimilarParagraph:
    case cmFindSimilarFontAndParagraph:
        return true;
    default:
        return false;
    }
}

void TTableCommands::Execute(TCommandManager&, int32_t commandId)
{
    TDoc* doc = GetCommandTargetDocument();
    if (!doc)
        return;
    switch (commandId) {
    case cmInsertRowsAbove:
        doc->Perform(TInsertRowsAboveRequest {});
        break;
    case cmInsertRowsBelow:
        doc->Perform(TInsertRowsBelowRequest {});
        break;
    case cmInsertColumnsLeft:
        doc->Perform(TInsertColumnsLeftRequest {});
        break;
    case cmInsertColumnsRight:
        doc->Perform(TInsertColumnsRightRequest {});
        break;
    // Stand-in until the Insert Cells dialog is built: cells shift as it was last answered.
    case cmInsertCells: {
        const bool down = (GetOptions().Internal.Flags & TInternalOptions::ifInsertCellsDown) != 0;
        doc->Perform(TInsertCellsRequest { .Down = static_cast<uint8_t>(down ? 1 : 0) });
        break;
    }
    case cmMergeCells:
        doc->Perform(TMergeCellsRequest {});
        break;
    // Stand-in until the Split Cells dialog is built: splits by the counts it last used.
    case cmSplitCells:
        doc->Perform(TSplitCellsRequest {});
        break;
    case cmSplitTable:
        doc->Perform(TSplitTableRequest {});
        break;
    case cmDeleteCells:
        doc->Perform(TDeleteTablePartRequest { .Kind = DeleteKind(*doc) });
        break;
    case cmDistributeRows:
        doc->Perform(TDistributeRowsRequest {});
        break;
    case cmDistributeColumns:
        doc->Perform(TDistributeColumnsRequest {});
        break;
    // Stand-in until the Convert Table to Text dialog is built: cells are separated as
    // it was last answered.
    case cmTableToText:
        doc->Perform(TTableToTextRequest {});
        break;
    case cmFindSimilarFont:
    case cmFindSimilarParagraph:
    case cmFindSimilarFontAndParagraph:
        doc->FindSimilarFormatting(commandId != cmFindSimilarParagraph,
                                   commandId != cmFindSimilarFont);
        break;
    default:
        break;
    }
}
