/*
 * Handles the left button's press in a document window. WMLButtonDown first lets a mouse tool take
 * the press; otherwise ClickOnHit hit-tests the pointer and hands the press to one branch: table
 * drags, shown insertion markers, cell, column and row zones, header and footer moves, Alt block
 * selection, or TextClick, which splits by keys into Ctrl, Shift, selection-bar and plain clicks.
 * A branch that starts a gesture sets a dw state flag and captures the mouse, so the moves and the
 * release carry it on; WordExtension.Unit tells the moves what unit the selection grows by. Ctrl
 * clicks add or toggle ranges against the saved selection (BaseSelection).
 */
#include "commands/CommandManager.h"
#include "docwindow/DocFormCore.h"
#include "docwindow/HeaderFooterHit.h"
#include "editing/OperationRequests.h"
#include "foundation/CodePages.h"
#include "foundation/CommandNumbers.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "layout/BoxQueries.h"
#include "layout/Line.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "model/DocObject.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/FieldResults.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "model/TableRow.h"
#include "model/VarCommandParam.h"
#include "panels/FormatPalette.h"
#include "services/SoundManager.h"

#include <algorithm>

// The left button's press: the mouse tools, then what lies under the pointer decides
// between table drags and markers, cell, column and row selection, header and footer
// editing, block selection and the text rules (caret, Ctrl multiple selection, Shift
// extension, the selection bar, links, drags of the selection and picture resizing).

namespace {

// "Mouse click"
constexpr int32_t ClickSound = 13000;
// "Follow a hyperlink"
constexpr int32_t FollowLinkSound = 10140;
// The value command that opens a web address.

// The tools that paint formats over what the press selects: no click sound for them.
bool IsFormattingTool(uint8_t tool)
{
    return tool == mtFormatBrush || tool == mtHighlight || tool == mtFontColor;
}

// A hit outside any text carries NoParagraph; ClickOnHit sends such hits to the header and footer
// rules.
bool HasTextPosition(const TDocHitInfo& hit)
{
    return hit.CaretPos.Paragraph != NoParagraph;
}

// The cell, column or row selection zone of a cell.
bool InCellZone(const TDocHitInfo& hit)
{
    return hit.Cell && (hit.InCellSelectZone || hit.InColumnSelectZone || hit.InRowSelectZone);
}

TTextPosition PositionAt(int32_t paragraph, int32_t offset)
{
    TTextPosition position;
    MakePosition(paragraph, offset, position);
    return position;
}

// From offset 0 to the paragraph's length, so the range covers the whole paragraph.
TTextRange ParagraphRange(const TDoc& doc, int32_t paragraph)
{
    TTextRange range;
    MakeRange(paragraph, 0, paragraph, doc.Par(paragraph)->Length(), range);
    return range;
}

// The line the hit lies on, from its first position to the end of its last.
TTextRange LineRange(const TDoc& doc, const TTextPosition& at)
{
    const std::vector<TLine*>& lines = doc.Par(at.Paragraph)->Lines;
    // A line index outside the paragraph's lines falls back to the whole paragraph instead of
    // indexing out of range.
    if (at.Line < 0 || static_cast<size_t>(at.Line) >= lines.size())
        return ParagraphRange(doc, at.Paragraph);
    const TLine& line = *lines[static_cast<size_t>(at.Line)];
    TTextRange range;
    // Count positions from FirstPosition: a line starting at 40 with 25 positions gives the range
    // 40 to 65.
    MakeRange(at.Paragraph, line.FirstPosition, at.Paragraph, line.FirstPosition + line.Count,
              range);
    return range;
}

// The one-range set of the range.
TPooledFragment SetOf(const TTextRange& range)
{
    TPooledFragment set(NewFragment());
    set->Item(0) = range;
    return set;
}

} // namespace

void TDocFormCore::WMLButtonDown(const TMouseInput& mouse)
{
    if (!ButtonPrologue(mouse))
        return;
    ButtonDownPreliminaries();
    const TButtonDownHold held(m_doc);
    // Decided before the press is handled, since the branches below read it.
    const bool triple = IsTripleClick(mouse);
    if (!ToolClick(mouse)) {
        // Moving editing to another header or footer runs the rules once more there; a
        // caret that the engine puts elsewhere than asked must not make that endless.
        if (ClickOnHit(mouse, triple) == TRunAgain::Yes)
            ClickOnHit(mouse, triple);
    }
    // The keyboard goal is forgotten whichever branch ran, tool presses included.
    ForgetKeyboardGoal();
}

bool TDocFormCore::IsTripleClick(const TMouseInput& mouse) const
{
    // LastDoubleClick is empty until a double click happens; a press 300 ticks after one, with a
    // double-click time of 500, counts as the third click.
    return Click.LastDoubleClick && mouse.Tick - *Click.LastDoubleClick <= Host().DoubleClickTime();
}

// Returns true when the current tool took the press, so no text rules run.
bool TDocFormCore::ToolClick(const TMouseInput& mouse)
{
    const TPixelPoint point = mouse.Point;
    switch (CurrentMouseTool()) {
    case mtEasyHand:
        StartHandPan(point.X, point.Y);
        m_host.CaptureMouse();
        return true;
    case mtMagnifier:
        ZoomAtPointer(mouse, true);
        return true;
    // The picker adds the format under the pointer to the format palette and returns to the normal
    // tool; a press off text is still taken, and the picker stays.
    case mtFormatPicker: {
        TDocHitInfo hit = HitTestAt(point);
        if (HasTextPosition(hit)) {
            TCharFormat format;
            m_doc.GetCharFormatAt(hit.CaretPos, format);
            GetFormatPalPage().AddFormat(&format);
            ExecuteCommand(cmFirstMouseMode + mtNormal);
        }
        return true;
    }
    default:
        return false;
    }
}

TDocFormCore::TRunAgain TDocFormCore::ClickOnHit(const TMouseInput& mouse, bool triple)
{
    const TDocHitInfo hit = HitTestAt(mouse.Point);
    const uint8_t keys = mouse.Keys;
    // The order of tests sets priority: table handles and borders, markers, unmodified zone
    // presses, hits without a text position, Alt block selection, then text.
    if (hit.InTableMoveHandle || hit.InTableResizeHandle ||
        (hit.CellBorder != 0 && hit.Marker.Kind == 0)) {
        if (StartTableDrag(hit, mouse.Point.X, mouse.Point.Y, keys & skShift, keys & skCtrl))
            m_host.CaptureMouse();
        return TRunAgain::No;
    }
    if (hit.Marker.Kind != 0) {
        InsertAtShownMarker(hit);
        return TRunAgain::No;
    }
    // Zone presses with any key held, or that TableZoneClick declines, fall through to the rules
    // below.
    if (keys == 0 && InCellZone(hit) && TableZoneClick(hit, mouse.Point, triple))
        return TRunAgain::No;
    // Only a header or footer move asks to run again; the second run hit-tests afresh in the new
    // editing area.
    if (!HasTextPosition(hit))
        return MoveHeaderFooterEdit(hit) ? TRunAgain::Yes : TRunAgain::No;
    // Block selection needs Alt alone and no header or footer in editing.
    if (keys == skAlt && !m_doc.EditedHeaderFooter) {
        StartBlockSelection(hit);
        return TRunAgain::No;
    }
    TextClick(hit, mouse, triple);
    return TRunAgain::No;
}

// --- Tables ------------------------------------------------------------------------------

void TDocFormCore::InsertAtShownMarker(const TDocHitInfo& hit)
{
    // Works on a copy of the hit's marker; when the hit knows its table box, that box's first
    // paragraph names the table.
    TTableMarker marker = hit.Marker;
    if (hit.TableBox)
        marker.TableParagraph = hit.TableBox->FirstParagraph;
    TTextRange table;
    if (!m_doc.GetTableRange(marker.TableParagraph, table))
        return;
    // Without a RowId the template is the row at the table's end paragraph; a row that can't be
    // found gives template id 0.
    if (marker.Kind == 1) {
        // Below the table the new row copies the last one.
        const TTableRow* templateRow = marker.RowId ? m_doc.TableRowById(marker.RowId)
                                                    : m_doc.GetTableRow(table.End.Paragraph);
        marker.TemplateRowId = templateRow ? templateRow->Id : 0;
    }
    // The marker is remembered as shown before the column check, so it stays even when nothing is
    // inserted.
    m_shownMarker = marker;
    // A marker of kind 2 inserts nothing when the document refuses a column at that table.
    if (marker.Kind == 2 && !m_doc.CanInsertColumn(marker.TableParagraph))
        return;
    // The request travels in the document's shared TableInsertion field, not in the request object
    // passed to Perform.
    TTableInsertionRequest& request = m_doc.TableInsertion;
    request.Kind = marker.Kind;
    request.TableParagraph = marker.TableParagraph;
    request.TemplateRowId = marker.TemplateRowId;
    request.BeforeRowId = marker.RowId;
    request.ColumnBoundary = marker.ColumnBoundary;
    m_doc.Perform(TInsertRowOrColumnRequest {});
    // The request is this press's alone: a later insertion fills its own.
    request = TTableInsertionRequest {};
}

// Returns false only when the cell's table can't be found, letting the press fall to the later
// rules; otherwise it selects and starts drag-selecting.
bool TDocFormCore::TableZoneClick(const TDocHitInfo& hit, TPixelPoint point, bool triple)
{
    TCellBox* cell = hit.Cell;
    const int32_t paragraph = cell->CellRange.Start.Paragraph;
    TTextRange table;
    if (!m_doc.GetTableRange(paragraph, table))
        return false;
    // A triple press in a column or row zone selects the whole story and drags nothing.
    if (triple && (hit.InColumnSelectZone || hit.InRowSelectZone)) {
        m_doc.SelectStory();
        MoveCaretTo(m_doc.Selection->Item(0).Start);
        return true;
    }
    TTextRange range;
    if (hit.InColumnSelectZone) {
        // The column is picked at the pointer's x in twips, used as both ends of the span.
        const int32_t x = RowTwipsAt(*cell, point);
        ReplaceSelection(*m_doc.SelectColumn(table, NotSet, x, x, NotSet));
        WordExtension.Unit = suColumns;
    } else if (hit.InCellSelectZone && triple) {
        // The whole table, without the selection turning into a block of cells.
        const TPushedFlags wholeRows(m_doc, { dfNoCellBlockSelection });
        m_doc.SetSelection(table.Start.Paragraph, table.Start.Offset, table.End.Paragraph,
                           table.End.Offset, 0);
    } else if (hit.InCellSelectZone) {
        m_doc.GetCellRange(paragraph, range);
        m_doc.SetSelection(range.Start.Paragraph, range.Start.Offset, range.End.Paragraph,
                           range.End.Offset, 0);
        WordExtension.Unit = suCells;
    } else {
        m_doc.GetRowRange(paragraph, range);
        m_doc.SetSelection(range.Start.Paragraph, range.Start.Offset, range.End.Paragraph,
                           range.End.Offset, 0);
        WordExtension.Unit = suRows;
    }
    // Moves extend from the selection's first position and from the pressed cell.
    m_doc.Anchor = m_doc.Selection->Item(0).Start;
    Click.AnchorCell = cell;
    MoveCaretTo(m_doc.Anchor);
    SetFlag(dwSelecting, true);
    m_host.CaptureMouse();
    return true;
}

// Adds to the cell's left bound the pointer's pixel distance from the cell box, in twips: a cell
// at 1440 pressed 20 pixels in, at 15 twips a pixel, gives 1740.
int32_t TDocFormCore::RowTwipsAt(const TCellBox& cell, TPixelPoint point) const
{
    int32_t left = 0;
    int32_t right = 0;
    m_doc.GetCellBounds(cell.CellRange.Start.Paragraph, left, right);
    const int32_t cellX = BoxToViewOrigin(&cell, {}).X;
    return left + m_doc.PixelsToTwipsHorz(ClientToDoc(point).X - cellX);
}

// --- Headers, footers and blocks --------------------------------------------------------

bool TDocFormCore::MoveHeaderFooterEdit(const TDocHitInfo& hit)
{
    // Only a hit on a page (Page not negative) can move header or footer editing.
    return hit.CaretPos.Page >= 0 && MoveHeaderFooterEditTo(m_doc, hit);
}

void TDocFormCore::StartBlockSelection(const TDocHitInfo& hit)
{
    // The block anchor keeps the hit's own position and its x on the line, not the position
    // PlaceCaret locates.
    TTextPosition position = hit.CaretPos;
    PlaceCaret(position);
    Block = TBlockSelection {};
    Block.Anchor = { position, hit.LineX };
    Block.End = Block.Anchor;
    SetFlag(dwBlockSelecting, true);
    m_host.CaptureMouse();
}

// --- Text ---------------------------------------------------------------------------------

void TDocFormCore::TextClick(const TDocHitInfo& hit, const TMouseInput& mouse, bool triple)
{
    const uint8_t tool = CurrentMouseTool();
    if (!IsFormattingTool(tool))
        PlayEventSound(ClickSound);
    const uint8_t keys = mouse.Keys;
    // With Ctrl alone the Ctrl rules come first; when they decline, a triple press over the
    // selection adds its paragraph, and anything else goes on to the rules below.
    if (keys == skCtrl) {
        if (CtrlClick(hit, mouse.Point, triple))
            return;
        if (hit.OverSelection && triple) {
            AddToSavedSelection(ParagraphRange(m_doc, hit.CaretPos.Paragraph));
            StartSelecting(suParagraphs);
            return;
        }
    }
    if (keys == skShift) {
        ShiftClick(hit);
        return;
    }
    // A press with Ctrl among its keys, over a selected cell box, toggles that cell in the saved
    // selection.
    if ((keys & skCtrl) && hit.OverSelection && hit.Cell && IsBoxCellSelected(hit.Cell)) {
        m_doc.SaveSelection();
        ToggleInSavedSelection(*SetOf(hit.Cell->CellRange));
        return;
    }
    if (hit.InSelectionBar) {
        SelectionBarClick(hit, (keys & skCtrl) != 0, triple);
        return;
    }
    PlainClick(hit, mouse, triple);
}

bool TDocFormCore::CtrlClick(const TDocHitInfo& hit, TPixelPoint point, bool triple)
{
    // Declines presses over a selection outside a zone, over list labels and over links, leaving
    // them to TextClick's later rules.
    if ((hit.OverSelection && !InCellZone(hit)) || hit.OverListLabel || LinkFieldAt(hit))
        return false;
    if (InCellZone(hit)) {
        CtrlZoneClick(hit, point, triple);
        return true;
    }
    const TTextPosition& position = hit.CaretPos;
    const bool selection = m_doc.HasSelection();
    // In the selection bar with nothing selected, Ctrl selects the story; with a selection it adds
    // the line.
    if (hit.InSelectionBar && !selection) {
        m_doc.SelectStory();
        if (m_doc.DocForm)
            m_doc.DocForm->CancelMode();
        MoveCaretTo(m_doc.Selection->Item(0).Start);
        return true;
    }
    if (hit.InSelectionBar) {
        AddToSavedSelection(LineRange(m_doc, position));
        StartSelecting(suLines);
        return true;
    }
    // Over an object, the object's one character joins the selection.
    if (selection && hit.OverObject) {
        AddToSavedSelection(
            { hit.CharPos, PositionAt(hit.CharPos.Paragraph, hit.CharPos.Offset + 1) });
        return true;
    }
    if (selection) {
        // A new range starts here; the held button draws it out.
        m_doc.SaveSelection();
        m_doc.Anchor = position;
        Click.Position = position;
        MoveCaretTo(position);
        StartSelecting(suCharacters);
        return true;
    }
    // With no selection, Ctrl over a web address moves the caret there and opens the address
    // through the command manager, when there is one.
    if (hit.OverUrl) {
        MoveCaretTo(position);
        PlayEventSound(FollowLinkSound);
        TVarCommand_Param param;
        param.Text = WideToUtf8(m_doc.GetSpanTextW(hit.UrlSpan, 0));
        if (TCommandManager* commands = GetCommandManager())
            commands->ExecuteVarCommand(vcOpenAddress, param);
        return true;
    }
    // Any other Ctrl press selects the sentence and drag-selects by sentences.
    const TTextRange sentence = m_doc.SentenceAt(position);
    m_doc.SetSelection(sentence.Start.Paragraph, sentence.Start.Offset, sentence.End.Paragraph,
                       sentence.End.Offset, 0);
    m_doc.Anchor = sentence.Start;
    MoveCaretTo(sentence.Start);
    StartSelecting(suSentences);
    return true;
}

// Builds the set for the zone: a column as the ranges SelectColumn gives, or one range for a cell,
// a triple-pressed whole table, or a row; the unit stays cells for the cell and table cases.
void TDocFormCore::CtrlZoneClick(const TDocHitInfo& hit, TPixelPoint point, bool triple)
{
    const int32_t paragraph = hit.Cell->CellRange.Start.Paragraph;
    TTextRange range;
    TPooledFragment set(NewFragment());
    uint8_t unit = suCells;
    if (hit.InColumnSelectZone) {
        TTextRange table;
        m_doc.GetTableRange(paragraph, table);
        const int32_t x = RowTwipsAt(*hit.Cell, point);
        set = m_doc.SelectColumn(table, NotSet, x, x, NotSet);
        unit = suColumns;
    } else if (hit.InCellSelectZone) {
        if (triple)
            m_doc.GetTableRange(paragraph, range);
        else
            m_doc.GetCellRange(paragraph, range);
        set->Item(0) = range;
    } else {
        m_doc.GetRowRange(paragraph, range);
        set->Item(0) = range;
        unit = suRows;
    }
    // A set that is only a caret changes nothing.
    if (IsCaretOnly(*set))
        return;
    m_doc.SaveSelection();
    // A set taken away ends here; only an added set becomes the anchor and starts drag-selecting.
    if (!ToggleInSavedSelection(*set))
        return;
    m_doc.Anchor = set->Item(0).Start;
    Click.AnchorCell = hit.Cell;
    MoveCaretTo(m_doc.Anchor);
    StartSelecting(unit);
}

void TDocFormCore::ShiftClick(const TDocHitInfo& hit)
{
    const TTextPosition& position = hit.CaretPos;
    // A position outside the current story is ignored.
    if (!PositionInRangeInclusive(position, m_doc.GetStoryRange()))
        return;
    // With nothing selected, the extension grows from the caret.
    if (!m_doc.HasSelection())
        m_doc.Anchor = m_doc.Caret;
    ExtendSelectionTo(position);
}

void TDocFormCore::SelectionBarClick(const TDocHitInfo& hit, bool ctrl, bool triple)
{
    const TTextPosition& position = hit.CaretPos;
    // On a list label with the normal tool, a single Ctrl press toggles the label's paragraph
    // without clearing; other presses clear first, and SelectListParagraphs gets 3 for a triple
    // press and 1 otherwise.
    if (hit.OverListLabel && CurrentMouseTool() == mtNormal) {
        const bool toggle = ctrl && !triple;
        if (!toggle)
            m_doc.ClearSelection(0);
        SelectListParagraphs(position, triple ? 3 : 1, toggle ? position.Paragraph : NoParagraph);
        return;
    }
    if (triple) {
        m_doc.SelectStory();
        MoveCaretTo(m_doc.Selection->Item(0).Start);
        return;
    }
    const TTextRange line = LineRange(m_doc, position);
    m_doc.SetSelection(line.Start.Paragraph, line.Start.Offset, line.End.Paragraph, line.End.Offset,
                       0);
    m_doc.Anchor = line.Start;
    MoveCaretTo(line.Start);
    StartSelecting(suLines);
}

void TDocFormCore::PlainClick(const TDocHitInfo& hit, const TMouseInput& mouse, bool triple)
{
    const TTextPosition& position = hit.CaretPos;
    // A link pressed with nothing selected is only remembered here; FollowLinkAtRelease follows it
    // when the release comes at the same point.
    if (!m_doc.HasSelection() && LinkFieldAt(hit)) {
        SetFlag(dwLinkClickPending, true);
        Click.LinkPoint = mouse.Point;
    }
    if (hit.OverSelection) {
        // A triple press over the selection selects its paragraph from offset 0.
        if (triple) {
            const TTextRange paragraph = ParagraphRange(m_doc, position.Paragraph);
            m_doc.SetSelection(paragraph.Start.Paragraph, 0, paragraph.End.Paragraph,
                               paragraph.End.Offset, 0);
            m_doc.Anchor = paragraph.Start;
            MoveCaretTo(paragraph.Start);
            StartSelecting(suParagraphs);
            return;
        }
        // A resize handle starts a resize only while an object is selected.
        if (hit.ResizeHandle != 0 && hit.Object && m_doc.IsObjectSelected()) {
            StartObjectResize(hit, mouse.Point);
        } else if (GetOptions().Edit.Has(TEditOptions::efDragAndDrop) ||
                   m_doc.Selection->Count() > 1) {
            // Whether this becomes a drag or stays a click, the moves and the release say.
            SetFlag(dwPendingDrag, true);
            // Ctrl makes the drag a copy; otherwise dwPlainClick lets the release clear the
            // selection when no drag began.
            SetFlag((mouse.Keys & skCtrl) ? dwDragCopies : dwPlainClick, true);
            Click.DownScreenPoint = mouse.ScreenPoint;
            MoveCaretTo(position);
        } else {
            PlaceCaret(position);
        }
        // Every press over the selection captures the mouse, whichever of the three it started.
        m_host.CaptureMouse();
        return;
    }
    // A press on an object selects its one character without starting a drag-select.
    if (hit.OverObject && hit.Object) {
        const TTextPosition& at = hit.CharPos;
        m_doc.SetSelection(at.Paragraph, at.Offset, at.Paragraph, at.Offset + 1, 0);
        MoveCaretTo(at);
        return;
    }
    PlaceCaret(position);
    Click.Position = position;
    StartSelecting(suCharacters);
}

// --- Selection helpers ----------------------------------------------------------------------

void TDocFormCore::PlaceCaret(const TTextPosition& position)
{
    // Locates and sets the caret with caret scrolling held off, then anchors at the located
    // position.
    TTextPosition at = position;
    {
        // The pushed flag lasts only for this block, so scrolling is back on before the anchor is
        // set.
        const TPushedFlags noScroll(m_doc, { dfNoCaretScroll });
        m_doc.LocatePosition(at);
        m_doc.SetCursor(at, TDoc::scRemoveSelection);
    }
    m_doc.Anchor = at;
}

void TDocFormCore::StartSelecting(uint8_t unit)
{
    WordExtension.Unit = unit;
    // PreviousPointer goes back to no paragraph, so no earlier gesture's pointer carries into this
    // one.
    WordExtension.PreviousPointer = { NoParagraph, 0, 0, 0 };
    SetFlag(dwSelecting, true);
    m_host.CaptureMouse();
}

void TDocFormCore::ReplaceSelection(const TCompoundFragment& set)
{
    // The old ranges are repainted before the copy and the new ones after, so both the ranges left
    // and the ranges gained show the change.
    m_doc.RepaintRanges(*m_doc.Selection);
    m_doc.Selection->CopyRanges(set);
    // The new set is never a block selection.
    m_doc.Selection->Block = false;
    m_doc.AdjustSelectionToTables();
    m_doc.RepaintRanges(*m_doc.Selection);
    m_doc.UpdateCurrentFormat();
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
}

// Returns true when the set was added; when the saved selection already contains all of it, the
// set is subtracted instead.
bool TDocFormCore::ToggleInSavedSelection(const TCompoundFragment& set)
{
    TPooledFragment result(NewFragment());
    result->CopyRanges(*m_doc.BaseSelection);
    const bool add = !result->ContainsFragment(set);
    if (add) {
        for (int32_t i = 0; i < set.Count(); ++i)
            result->Insert(result->Count(), set.Item(i));
        result->Normalize();
    } else {
        result->Subtract(set);
    }
    ReplaceSelection(*result);
    return add;
}

// Saves the current selection first, so ssAddRange adds the range as one more beside it.
void TDocFormCore::AddToSavedSelection(const TTextRange& range)
{
    m_doc.SaveSelection();
    m_doc.SetSelection(range.Start.Paragraph, range.Start.Offset, range.End.Paragraph,
                       range.End.Offset, TDoc::ssAddRange);
    m_doc.Anchor = range.Start;
    MoveCaretTo(range.Start);
}

// --- Resizing a picture ---------------------------------------------------------------------

void TDocFormCore::StartObjectResize(const TDocHitInfo& hit, TPixelPoint pointer)
{
    TObjectResize& resize = ObjectResize;
    // A fresh record, so no field of an earlier resize remains.
    resize = TObjectResize {};
    resize.Object = hit.Object;
    resize.Position = hit.CharPos;
    resize.Handle = hit.ResizeHandle;
    const TPixelRect& rect = hit.ObjectRect;
    const TPixelPoint point = ClientToDoc(pointer);
    // From the pointer to the grabbed edges, so that the frame stays where it is until
    // the pointer moves; a side handle grabs no edge across it.
    const uint8_t h = resize.Handle;
    // A left handle grabbed 4 pixels right of a frame edge at x 100 gives GrabDX 100 - 104 = -4.
    if (MovesLeft(h) || MovesRight(h))
        resize.GrabDX = (MovesLeft(h) ? rect.Left : rect.Right) - point.X;
    if (MovesTop(h) || MovesBottom(h))
        resize.GrabDY = (MovesTop(h) ? rect.Top : rect.Bottom) - point.Y;
    const TDocObjFormatParams& format = hit.Object->Format;
    // Limits are the object's format size scaled by MinScale and MaxScale, in pixels, each at
    // least 1.
    resize.MinWidth = std::max(1, m_doc.ScaledTwipsToPixelsHorz(format.Width, TObjectResize::MinScale));
    resize.MaxWidth = std::max(1, m_doc.ScaledTwipsToPixelsHorz(format.Width, TObjectResize::MaxScale));
    resize.MinHeight = std::max(1, m_doc.ScaledTwipsToPixelsVert(format.Height, TObjectResize::MinScale));
    resize.MaxHeight = std::max(1, m_doc.ScaledTwipsToPixelsVert(format.Height, TObjectResize::MaxScale));
    resize.StartRect = rect;
    resize.Frame = rect;
    SetFlag(dwResizingObject, true);
    // Draws the first frame; the resize flag set just before tells the moves and the release that
    // a resize is under way.
    XorObjectFrame();
}
