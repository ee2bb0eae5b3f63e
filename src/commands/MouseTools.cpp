#include "commands/CommandManager.h"
#include "commands/ToolsCommandParts.h"
#include "foundation/CommandNumbers.h"
#include "foundation/OptionsHolder.h"
#include "foundation/ScopeGuard.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/FormatDescriptions.h"
#include "model/MainFormServices.h"
#include "model/TableRow.h"
#include "model/UndoNames.h"

namespace {

// The table-selection kind takes the low bits; the rest are flags of the query.
constexpr uint8_t TableSelectionKindMask = 0x7F;

void SetMainFormTool(uint8_t tool)
{
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->SetMouseTool(tool);
}

// Picks up the table rows of a whole-cells selection: one record per run of cells in
// the same row, holding the row's properties and the picked cells in selection order.
void PickTableRows(TDoc& doc, TParFormatClipboard& brush)
{
    brush.PickedSelectionKind = doc.GetTableSelectionKind() & TableSelectionKindMask;
    TPooledFragment cells = doc.CopySelection();
    doc.MergeCellFragments(*cells);
    const TTableRow* currentRow = nullptr;
    bool runEnded = false;
    for (int32_t i = 0; i < cells->Count(); ++i) {
        const int32_t paragraph = cells->Item(i).Start.Paragraph;
        const TTableRow* row = doc.GetTableRow(paragraph);
        if (!row)
            continue;
        if (row != currentRow) {
            currentRow = row;
            runEnded = false;
            TTableRow record = *row;
            record.CellCount = 0;
            brush.PickedRows.push_back(record);
        }
        TTableRow& record = brush.PickedRows.back();
        const int32_t cell = doc.GetCellIndex(paragraph);
        if (runEnded || cell < 0 || cell >= row->CellsInUse() ||
            record.CellCount >= MaxTableCells) {
            runEnded = true;
            continue;
        }
        record.Cells[static_cast<size_t>(record.CellCount++)] =
            row->Cells[static_cast<size_t>(cell)];
    }
}

// Whether the selection takes paragraph formatting along: some range crosses a paragraph
// boundary or reaches the end of its paragraph.
bool SelectionTakesParagraphs(TDoc& doc)
{
    if (!doc.Selection)
        return false;
    for (int32_t i = 0; i < doc.Selection->Count(); ++i) {
        const TTextRange& range = doc.Selection->Item(i);
        if (range.Start.Paragraph != range.End.Paragraph)
            return true;
        if (range.Start.Offset != range.End.Offset &&
            range.End.Offset >= doc.Par(range.End.Paragraph)->Length() - 1)
            return true;
    }
    return false;
}

void FillFormatBrush(TDoc& doc)
{
    StoreCopiedFontFormat(doc.CurrentCharFormat);
    StoreCopiedParaFormat(SelectionTakesParagraphs(doc) ? doc.CurrentParFormat : UnsetParFormat(),
                          {});
    TParFormatClipboard& paragraph = ParFormatClipboard();
    paragraph.PickedRows.clear();
    paragraph.PickedSelectionKind = 0;
    if (doc.Selection && doc.IsWholeCellsSelection(*doc.Selection))
        PickTableRows(doc, paragraph);
}

// The brush keeps its tool: Highlight and Font colour only take their attribute out of
// the brush's character format.
void ClearBrushAttribute(TCommandManager& manager, TCharAttr attr)
{
    TFontFormatClipboard& font = FontFormatClipboard();
    if (font.Format[attr] == NotSet)
        return;
    font.Format[attr] = NotSet;
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->UpdateUI();
    manager.RefreshToolbars();
    manager.ValidateCopiedFormats();
}

// Colours the selection at once instead of becoming the tool.
void ApplyColorToSelection(TCommandManager& manager, TDoc& doc, uint8_t tool)
{
    SetMainFormTool(mtNormal);
    TScopeGuard forgetName([&doc] { doc.UndoNameOverride = NoUndoNameOverride; });
    doc.UndoNameOverride = tool == mtHighlight ? unHighlight : unFontColor;
    manager.ExecuteCommand(tool == mtHighlight ? cmApplyHighlight : cmApplyFontColor);
    SetMainFormTool(mtNormal);
    manager.RefreshToolbars();
}

// The view record of the document's view mode keeps the tool for the next time that
// mode is entered.
void StoreToolInViewRecord(const TDoc* doc, uint8_t tool)
{
    TOptionsHolder& holder = GetOptionsHolder();
    TViewOptionRecord& record = doc && doc->PrintPreview ? holder.PreviewView : holder.NormalView;
    record.MouseMode = tool;
    holder.CurrentMouseMode = tool;
}

} // namespace

void SetMouseTool(TCommandManager& manager, TDoc* doc, int32_t commandId)
{
    const uint8_t oldTool = CurrentMouseTool();
    const uint8_t requested = static_cast<uint8_t>(commandId - cmFirstMouseMode);
    if (oldTool == mtFormatBrush && (requested == mtHighlight || requested == mtFontColor)) {
        ClearBrushAttribute(manager,
                            requested == mtHighlight ? TCharAttr::Highlight : TCharAttr::Color);
        return;
    }
    uint8_t tool = requested == oldTool ? static_cast<uint8_t>(mtNormal) : requested;
    if (tool == mtFormatBrush && doc)
        FillFormatBrush(*doc);
    if ((tool == mtHighlight || tool == mtFontColor) && doc && doc->HasSelection()) {
        ApplyColorToSelection(manager, *doc, tool);
        tool = mtNormal;
    } else {
        SetMainFormTool(tool);
    }
    // Stand-in until the document window reports the pointer: its cursor follows the tool
    // at the next mouse move.
    StoreToolInViewRecord(doc, tool);
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
    if (oldTool == mtFormatBrush || tool == mtFormatBrush)
        manager.RefreshToolbars();
}
