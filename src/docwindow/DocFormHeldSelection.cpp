#include "docwindow/DocFormCore.h"
#include "layout/Box.h"
#include "layout/Line.h"
#include "layout/ParagraphQueries.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/PushedFlags.h"

#include <algorithm>
#include <climits>

// The selection that follows the pointer while the button that started it is held: by
// characters, sentences, lines, paragraphs, words, cells, columns or rows, from the
// anchor the click left.

namespace {

// From the earlier start to the later end of the two ranges.
TTextRange Covering(const TTextRange& a, const TTextRange& b)
{
    TTextRange range = a;
    if (ComparePositions(b.Start, range.Start) < 0)
        range.Start = b.Start;
    if (ComparePositions(b.End, range.End) > 0)
        range.End = b.End;
    return range;
}

bool HasParagraph(const TDoc& doc, const TTextPosition& position)
{
    return position.Paragraph >= 0 && position.Paragraph < doc.ParCount();
}

// The line that shows the position, from its first position to the end of its last; the
// hint chooses between the two lines a wrapped line's seam belongs to (a high hint: the
// line that starts there).
TTextRange LineAround(TDoc& doc, const TTextPosition& position, int32_t hint)
{
    const int32_t p = position.Paragraph;
    doc.EnsureParagraphLaidOut(p);
    const TPar& par = *doc.Par(p);
    TTextRange range;
    if (par.Lines.empty()) {
        MakeRange(p, 0, p, par.Length(), range);
        return range;
    }
    const int32_t index = std::clamp<int32_t>(
        ParagraphLineOfChar(par, position.Offset, hint, TPreferPrevious::No), 0,
        static_cast<int32_t>(par.Lines.size()) - 1);
    const TLine& line = *par.Lines[static_cast<size_t>(index)];
    MakeRange(p, line.FirstPosition, p, line.FirstPosition + line.Count, range);
    return range;
}

TTextRange WholeParagraph(const TDoc& doc, int32_t paragraph)
{
    TTextRange range;
    MakeRange(paragraph, 0, paragraph, doc.Par(paragraph)->Length(), range);
    return range;
}

// The paragraph of the cell a cell, column or row selection started in; NoParagraph when
// the click left none.
int32_t AnchorCellParagraph(const TDoc& doc, const TCellBox* cell)
{
    if (!cell || !HasParagraph(doc, cell->CellRange.Start))
        return NoParagraph;
    return cell->CellRange.Start.Paragraph;
}

bool OutsideRange(int32_t paragraph, const TTextRange& range)
{
    return paragraph < range.Start.Paragraph || paragraph > range.End.Paragraph;
}

} // namespace

void TDocFormCore::ExtendHeldSelection(const TMouseInput& mouse)
{
    const TDocHitInfo hit = HitTestAt(mouse.Point);
    const TTextPosition position = hit.CaretPos;
    const TTextPosition anchor = m_doc.Anchor;
    if (hit.CaretPos.Page < 0 || !HasParagraph(m_doc, position) || !HasParagraph(m_doc, anchor))
        return;
    // The selection never spans stories: the text of another story does not take part.
    if (m_doc.StoryOfParagraph(position.Paragraph) != m_doc.StoryOfParagraph(anchor.Paragraph))
        return;

    const bool ctrl = (mouse.Keys & skCtrl) != 0;
    const TAddRange add = ctrl ? TAddRange::Yes : TAddRange::No;
    // Whole lines, paragraphs and rows join the earlier ranges only with Ctrl alone held
    // beside the left button.
    const TAddRange addWhole =
        mouse.LeftButton && mouse.Keys == skCtrl ? TAddRange::Yes : TAddRange::No;
    switch (WordExtension.Unit) {
    case suCharacters:
        ExtendByCharacters(position, add);
        break;
    case suSentences:
        ExtendBySentences(position);
        break;
    case suLines:
        ExtendByLines(position, addWhole);
        break;
    case suParagraphs:
        ExtendByParagraphs(position, addWhole);
        break;
    case suWords:
        ExtendSelectionTo(position, add);
        break;
    case suCells:
        ExtendByCells(position, add);
        break;
    case suColumns:
        ExtendByColumns(position, add);
        break;
    case suRows:
        ExtendByRows(position, addWhole);
        break;
    default:
        break;
    }
    ForgetKeyboardGoal();
}

void TDocFormCore::SelectKeepingAnchor(const TTextRange& range, bool backwards, TAddRange add)
{
    const TTextPosition anchor = m_doc.Anchor;
    if (add == TAddRange::Yes && !m_doc.HasSelection())
        m_doc.SaveSelection();
    m_doc.SetSelection(range.Start.Paragraph, range.Start.Offset, range.End.Paragraph,
                       range.End.Offset, add == TAddRange::Yes ? TDoc::ssAddRange : 0);
    MoveCaretTo(backwards ? range.Start : range.End);
    m_doc.Anchor = anchor;
}

void TDocFormCore::ExtendByCharacters(const TTextPosition& position, TAddRange add)
{
    // Back at the click with the anchor before it, the selection goes back to the anchor:
    // a drag that returns to where it started selects nothing.
    const bool backAtClick = ComparePositions(position, Click.Position) == 0 &&
                             ComparePositions(m_doc.Anchor, position) < 0;
    ExtendSelectionTo(backAtClick ? m_doc.Anchor : position, add);
}

void TDocFormCore::ExtendBySentences(const TTextPosition& position)
{
    const TTextRange anchorSentence = m_doc.SentenceAt(m_doc.Anchor);
    const TTextRange pointSentence = m_doc.SentenceAt(position);
    const TTextRange range = Covering(anchorSentence, pointSentence);
    SelectKeepingAnchor(range, ComparePositions(position, m_doc.Anchor) < 0, TAddRange::No);
}

void TDocFormCore::ExtendByLines(const TTextPosition& position, TAddRange add)
{
    // The click put the anchor at its line's start: of the two lines that meet at a
    // wrapped line's seam, the anchor's is the one that starts there.
    const TTextRange anchorLine = LineAround(m_doc, m_doc.Anchor, INT32_MAX);
    const TTextRange pointLine = LineAround(m_doc, position, position.Line);
    const TTextRange range = Covering(anchorLine, pointLine);
    SelectKeepingAnchor(range, ComparePositions(position, m_doc.Anchor) < 0, add);
}

void TDocFormCore::ExtendByParagraphs(const TTextPosition& position, TAddRange add)
{
    const TTextRange anchorParagraph = WholeParagraph(m_doc, m_doc.Anchor.Paragraph);
    const TTextRange pointParagraph = WholeParagraph(m_doc, position.Paragraph);
    const TTextRange range = Covering(anchorParagraph, pointParagraph);
    SelectKeepingAnchor(range, ComparePositions(position, m_doc.Anchor) < 0, add);
}

void TDocFormCore::ExtendByCells(const TTextPosition& position, TAddRange add)
{
    // Inside its own cell the selection keeps the whole anchor cell.
    TTextPosition target = position;
    const int32_t anchorCell = AnchorCellParagraph(m_doc, Click.AnchorCell);
    TTextRange cell;
    if (anchorCell != NoParagraph && m_doc.GetCellRange(anchorCell, cell) &&
        !OutsideRange(position.Paragraph, cell))
        target = cell.End;
    ExtendSelectionTo(target, add);
}

void TDocFormCore::ExtendByColumns(const TTextPosition& position, TAddRange add)
{
    const int32_t anchorCell = AnchorCellParagraph(m_doc, Click.AnchorCell);
    TTextRange table;
    if (anchorCell == NoParagraph || !m_doc.GetTableRange(anchorCell, table))
        return;
    int32_t anchorLeft = 0;
    int32_t anchorRight = 0;
    m_doc.GetCellBounds(anchorCell, anchorLeft, anchorRight);
    const TPooledFragment anchorColumn =
        m_doc.SelectColumn(table, NotSet, anchorLeft, anchorRight, 0);
    if (OutsideRange(position.Paragraph, table)) {
        // Out of the table the selection goes on as text from the far end of the
        // anchor column, which stays selected.
        if (IsCaretOnly(*anchorColumn))
            return;
        const bool before = position.Paragraph < anchorColumn->Item(0).Start.Paragraph;
        m_doc.Anchor = before ? anchorColumn->Last().End : anchorColumn->Item(0).Start;
        ExtendSelectionTo(position, add);
        return;
    }
    int32_t left = anchorLeft;
    int32_t right = anchorRight;
    if (m_doc.GetCellBounds(position.Paragraph, left, right)) {
        left = std::min(left, anchorLeft);
        right = std::max(right, anchorRight);
    }
    const TPooledFragment block = m_doc.SelectColumn(table, NotSet, left, right, 0);
    if (IsCaretOnly(*block))
        return;
    TPooledFragment selection(NewFragment());
    if (add == TAddRange::Yes && !IsCaretOnly(*m_doc.BaseSelection))
        selection->Assign(*m_doc.BaseSelection);
    else
        selection->Clear();
    const bool placeholder = IsCaretOnly(*selection);
    for (int32_t i = 0; i < block->Count(); ++i)
        selection->Insert(selection->Count(), block->Item(i));
    if (placeholder)
        selection->Delete(0);
    selection->Block = false;
    m_doc.Selection.swap(selection);
    m_doc.AdjustSelectionToTables();
    m_doc.UpdateCurrentFormat();
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
    m_doc.Repaint();
}

void TDocFormCore::ExtendByRows(const TTextPosition& position, TAddRange add)
{
    const int32_t anchorCell = AnchorCellParagraph(m_doc, Click.AnchorCell);
    TTextRange table;
    TTextRange anchorRow;
    if (anchorCell == NoParagraph || !m_doc.GetTableRange(anchorCell, table) ||
        !m_doc.GetRowRange(anchorCell, anchorRow))
        return;
    if (OutsideRange(position.Paragraph, table)) {
        // Out of the table the selection goes on as text from the far end of the
        // anchor row, which stays selected.
        const bool before = position.Paragraph < anchorRow.Start.Paragraph;
        m_doc.Anchor = before ? anchorRow.End : anchorRow.Start;
        ExtendSelectionTo(position, add);
        return;
    }
    TTextRange pointRow = anchorRow;
    m_doc.GetRowRange(position.Paragraph, pointRow);
    // Across rows the selection takes them whole instead of a block of cells.
    const TPushedFlags wholeRows(m_doc, { dfNoCellBlockSelection });
    const TTextRange range = Covering(anchorRow, pointRow);
    SelectKeepingAnchor(range, ComparePositions(position, m_doc.Anchor) < 0, add);
}
