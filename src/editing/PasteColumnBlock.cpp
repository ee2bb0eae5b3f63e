#include "editing/InsertMemoryFormat.h"
#include "editing/PasteSteps.h"
#include "foundation/Memory.h"
#include "layout/Line.h"
#include "layout/LineZoom.h"
#include "model/Doc.h"
#include "model/Par.h"

#include <algorithm>
#include <vector>

namespace {

// The block's lines: the paste document's paragraphs, without their marks; a last line
// without its break counts when it holds something.
std::vector<TTextRange> BlockLines(TDoc& paste, int32_t wholeParagraphs)
{
    const int32_t last = paste.StoryLast(siMainText);
    int32_t count = std::min(wholeParagraphs, last + 1);
    if (count <= last && TextEnd(paste, count) > 0)
        ++count;
    std::vector<TTextRange> lines;
    for (int32_t p = 0; p < count; ++p) {
        TTextRange line;
        MakeRange(p, 0, p, TextEnd(paste, p), line);
        lines.push_back(line);
    }
    return lines;
}

// A text line of the target: the paragraph and the index of its layout line (0 when the
// paragraph is not laid out).
struct TTextLine
{
    int32_t Paragraph { 0 };
    int32_t Line { 0 };
};

TLine* LayoutLine(TDoc& doc, const TTextLine& at)
{
    const TPar& par = *doc.Par(at.Paragraph);
    const auto index = static_cast<size_t>(at.Line);
    return index < par.Lines.size() ? par.Lines[index] : nullptr;
}

int32_t LineOfOffset(const TPar& par, int32_t offset)
{
    for (size_t i = par.Lines.size(); i-- > 1;) {
        if (par.Lines[i]->FirstPosition <= offset)
            return static_cast<int32_t>(i);
    }
    return 0;
}

// Whether lines may go into the paragraph: no row ends, no cells covered by a merged
// cell above, and, from a cell, nothing outside it.
bool TakesLines(TDoc& doc, int32_t paragraph, const TTextRange* cell)
{
    if (cell && paragraph > cell->End.Paragraph)
        return false;
    return !doc.IsRowMarkPar(paragraph) && !doc.IsCellMergedAway(paragraph);
}

// The next text line down from the line; false at the end of the story (or the cell).
bool NextLine(TDoc& doc, TTextLine& at, int32_t last, const TTextRange* cell)
{
    const TPar& par = *doc.Par(at.Paragraph);
    if (static_cast<size_t>(at.Line) + 1 < par.Lines.size()) {
        ++at.Line;
        return true;
    }
    for (int32_t p = at.Paragraph + 1; p <= last; ++p) {
        if (cell && p > cell->End.Paragraph)
            return false;
        if (TakesLines(doc, p, cell)) {
            at = { p, 0 };
            return true;
        }
    }
    return false;
}

// The place in the line at the block's left edge (layout pixels), or, without layout,
// at the caret's offset.
TTextPosition PlaceInLine(TDoc& doc, const TTextLine& at, int32_t x, int32_t fallbackOffset)
{
    TTextPosition position;
    const int32_t end = doc.Par(at.Paragraph)->Length() - 1;
    TLine* line = LayoutLine(doc, at);
    const int32_t offset =
        line ? line->FirstPosition + LinePositionAtX(*line, x) : std::min(fallbackOffset, end);
    MakePosition(at.Paragraph, std::clamp(offset, 0, end), position);
    return position;
}

} // namespace

void PasteColumnBlock(TDoc& doc, TPasteDocument& paste)
{
    const std::vector<TTextRange> lines = BlockLines(*paste.Doc, paste.WholeParagraphs);
    if (lines.empty())
        return;
    const TTextPosition start = doc.HasSelection() ? doc.Selection->Item(0).Start : doc.Caret;
    TTextRange cellRange;
    const TTextRange* cell = doc.GetCellRange(start.Paragraph, cellRange) ? &cellRange : nullptr;
    const int32_t last = cell ? cell->End.Paragraph
                              : doc.StoryLast(doc.StoryOfParagraph(start.Paragraph));
    TTextLine at { start.Paragraph, LineOfOffset(*doc.Par(start.Paragraph), start.Offset) };
    TLine* first = LayoutLine(doc, at);
    const int32_t x =
        first ? LineCharX(*first, std::clamp(start.Offset - first->FirstPosition, 0, first->Count))
              : 0;

    std::vector<TTextPosition> places;
    places.push_back(start);
    while (places.size() < lines.size() && NextLine(doc, at, last, cell))
        places.push_back(PlaceInLine(doc, at, x, start.Offset));

    // The lines the story (or cell) lacks are added as paragraphs at its end.
    const auto missing = static_cast<int32_t>(lines.size() - places.size());
    if (missing > 0) {
        TMemory breaks;
        for (int32_t i = 0; i < missing; ++i) {
            AppendObjectItem(breaks, tkSpecialChar, ccParagraphMark);
            breaks.AppendByte(imParagraphEnd);
        }
        TTextPosition end;
        MakePosition(last, doc.Par(last)->Length() - 1, end);
        doc.InsertMemory(breaks, end, missing, doc.StoryOfParagraph(last), imNoRestoringTags);
        for (int32_t i = 0; i < missing; ++i) {
            TTextPosition added;
            MakePosition(last + 1 + i, 0, added);
            places.push_back(added);
        }
    }
    for (size_t i = lines.size(); i-- > 0;) {
        if (ComparePositions(lines[i].Start, lines[i].End) < 0)
            InsertPasteRange(doc, *paste.Doc, lines[i], places[i], paste.PlainText);
    }
}
