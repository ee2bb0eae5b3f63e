/*
 * Keeps the view's scroll origin and the range the Spotlight shows. SetScrollPos clamps a
 * requested origin, then either only stores it, stores it and repaints the whole view, or hands a
 * one-axis move to ScrollToX or ScrollToY; after a move it asks the main form for an update.
 * GetFocusRange takes the selection's outer ends, or else the caret's line or paragraph, and
 * widens them to whole paragraphs or table rows as the Spotlight options say. InvalidateSpotlight
 * only sets dfSpotlightRepaint, and only for a centred Spotlight.
 */
#include "commands/MainFormServices.h"
#include "docwindow/DocFormServices.h"
#include "foundation/Options.h"
#include "layout/Line.h"
#include "layout/ParagraphQueries.h"
#include "model/Doc.h"

void TDoc::SetScrollPos(TPixelPoint point)
{
    // Clamping comes before the comparison, so a request past the limits that clamps to the
    // current origin scrolls and paints nothing.
    ClampScrollPos(point);
    if (point != ScrollOrigin) {
        const bool xChanged = point.X != ScrollOrigin.X;
        const bool yChanged = point.Y != ScrollOrigin.Y;
        // The origin is stored with nothing painted.
        if (Flag(dfScrollWithoutPaint)) {
            ScrollOrigin = point;
        } else if (IsSpotlightOn() || (xChanged && yChanged)) {
            // The Spotlight's dimming depends on the whole view: no pixels can be reused.
            ScrollOrigin = point;
            Repaint();
        } else if (xChanged) {
            ScrollToX(point.X);
        } else {
            ScrollToY(point.Y);
        }
        if (TMainFormServices* mainForm = GetMainForm())
            mainForm->RequestUpdate();
    }
    // Runs whether or not the origin moved, so the scroll bars follow even an unchanged request.
    if (DocForm) {
        DocForm->UpdateScrollBars();
        if (Flag(dfWindowFeedback))
            DocForm->RefreshRulers();
    }
}

namespace {

// Moves the ends of a range that lie in tables out to their rows when the range does
// not stay inside one cell: the Spotlight shows whole rows then.
void WidenToTableRows(TDoc& doc, TTextRange& range)
{
    TTextRange startCell;
    TTextRange endCell;
    const bool startInTable = doc.GetCellRange(range.Start.Paragraph, startCell);
    const bool endInTable = doc.GetCellRange(range.End.Paragraph, endCell);
    const bool oneCell =
        startInTable && endInTable && startCell.Start.Paragraph == endCell.Start.Paragraph;
    // With only one end in a table, only that end moves out to its row.
    if (oneCell || (!startInTable && !endInTable))
        return;
    TTextRange row;
    if (startInTable && doc.GetRowRange(range.Start.Paragraph, row))
        range.Start = row.Start;
    if (endInTable && doc.GetRowRange(range.End.Paragraph, row))
        range.End = row.End;
}

} // namespace

TTextRange TDoc::GetFocusRange()
{
    const bool wholeParagraphs = GetOptions().View.SpotlightHas(TViewOptions::soParagraph);
    TTextRange range;
    if (HasSelection()) {
        range.Start = Selection->Item(0).Start;
        range.End = Selection->Last().End;
        // Only the end paragraph is checked against the document; the start keeps its paragraph
        // and goes to offset 0.
        if (wholeParagraphs && range.End.Paragraph >= 0 && range.End.Paragraph < ParCount()) {
            range.Start.Offset = 0;
            range.End.Offset = Par(range.End.Paragraph)->Length();
        }
        WidenToTableRows(*this, range);
        return range;
    }
    // A caret outside the document gives a default-constructed range.
    if (Caret.Paragraph < 0 || Caret.Paragraph >= ParCount())
        return range;
    const TPar& par = *Par(Caret.Paragraph);
    MakeRange(Caret.Paragraph, 0, Caret.Paragraph, par.Length(), range);
    // Without laid-out lines there is no line to pick, so the whole paragraph is the focus.
    if (wholeParagraphs || par.Lines.empty())
        return range;
    const TLine& lastLine = *par.Lines.back();
    // A caret past the last line's last position keeps the whole paragraph.
    if (lastLine.FirstPosition + lastLine.Count < Caret.Offset)
        return range;
    const int32_t index = ParagraphLineOfChar(par, Caret.Offset, Caret.Line, TPreferPrevious::No);
    const TLine& line = *par.Lines[static_cast<size_t>(index)];
    // The focus is the caret's line: FirstPosition 40 and Count 25 give offsets 40 to 65.
    range.Start.Offset = line.FirstPosition;
    range.End.Offset = line.FirstPosition + line.Count;
    return range;
}

void TDoc::InvalidateSpotlight()
{
    if (IsSpotlightOn() && GetOptions().View.SpotlightHas(TViewOptions::soCentred))
        SetFlag(dfSpotlightRepaint, true);
}
