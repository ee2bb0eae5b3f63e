/*
 * Answers questions about a laid-out line by reading the character codes of its paragraph from
 * FirstPosition on. LineCode returns 0 for anything outside the paragraph, so the other queries
 * need no bounds checks of their own. The break queries build on each other: LineIsLoneBreak uses
 * LineEndsWithPageBreak, and LineShowsListLabel uses LineFollowsOnlyBreaks. The selection and
 * note-reference lookups read the owning document.
 */
#include "layout/LineQueries.h"

#include "layout/Line.h"
#include "layout/ParagraphQueries.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/Par.h"

#include <algorithm>

uint8_t LineCode(const TLine& line, int32_t i)
{
    const TPar* paragraph = line.Paragraph;
    const int32_t position = line.FirstPosition + i;
    // A null paragraph, a negative index or a position past the paragraph's end gives 0 instead of
    // reading out of range.
    if (!paragraph || i < 0 || position < 0 || position >= paragraph->Length())
        return 0;
    return paragraph->CodeAt(position);
}

bool LineEndsWithBreak(const TLine& line)
{
    // An empty line has no last position.
    if (line.Count == 0)
        return false;
    const uint8_t last = LineCode(line, line.Count - 1);
    return last == ccColumnBreak || last == ccLineBreak || last == ccPageBreak;
}

bool LineEndsWithPageBreak(const TLine& line)
{
    if (line.Count == 0)
        return false;
    const uint8_t last = LineCode(line, line.Count - 1);
    if (IsColumnOrPageBreak(last))
        return true;
    if (last != ccSectionBreak)
        return false;
    TDoc* doc = line.Paragraph->Owner;
    const TSection* ending = ParagraphSectionTag(*line.Paragraph);
    if (!doc || !ending)
        return false;
    // The section after the break says how it starts.
    const TSection* after = doc->SectionAfter(*ending);
    if (!after)
        return false;
    const uint8_t kind = after->Format.BreakKind;
    // Only break kinds from sbNextPage through sbOddPage start a new page; the range test relies
    // on their numeric order.
    return kind >= sbNextPage && kind <= sbOddPage;
}

bool LineIsLoneBreak(const TLine& line)
{
    return line.Count == 1 && LineEndsWithPageBreak(line);
}

bool LineFollowsOnlyBreaks(const TLine& line)
{
    const TPar* paragraph = line.Paragraph;
    if (!paragraph)
        return false;
    // Only positions before the line's first are checked, capped at the paragraph length; with
    // none (the first line) the answer is true.
    const int32_t end = std::min(line.FirstPosition, paragraph->Length());
    for (int32_t position = 0; position < end; ++position) {
        if (!IsColumnOrPageBreak(paragraph->CodeAt(position)))
            return false;
    }
    return true;
}

bool LineShowsListLabel(const TLine& line)
{
    const TPar* paragraph = line.Paragraph;
    if (!paragraph || !paragraph->ListLabel || paragraph->ListLabel->Length() < 1)
        return false;
    // A lone column or page break cannot start with anything else: a line that starts
    // with one is that break alone.
    if (IsColumnOrPageBreak(LineCode(line, 0)))
        return false;
    return line.IndexInParagraph == 0 || LineFollowsOnlyBreaks(line);
}

bool LineHoldsSelectedObject(const TLine& line)
{
    const TPar* paragraph = line.Paragraph;
    const TDoc* doc = paragraph ? paragraph->Owner : nullptr;
    // Exactly one range must be selected.
    if (!doc || !doc->Selection || doc->Selection->Count() != 1)
        return false;
    const TTextRange& range = doc->Selection->Item(0);
    const int32_t offset = range.Start.Offset;
    // The range must cover one position inside one paragraph: the end offset is the start plus
    // one.
    if (range.Start.Paragraph != paragraph->ParagraphIndex ||
        range.End.Paragraph != range.Start.Paragraph || range.End.Offset != offset + 1 ||
        offset < 0 || offset >= paragraph->Length())
        return false;
    const uint8_t code = paragraph->CodeAt(offset);
    // The position must lie in [FirstPosition, FirstPosition + Count).
    return (code == ccPicture || code == ccOleObject) && offset >= line.FirstPosition &&
           offset < line.FirstPosition + line.Count;
}

const TField* NoteReferenceBefore(const TDoc& doc, const TPar& paragraph, int32_t streamOffset)
{
    // Zero-width tags other than field starts are skipped; the first tag of any other kind ends
    // the search.
    for (const TStreamItem& item : TStreamTagsBefore(paragraph.Stream.Data(), streamOffset)) {
        if (item.Tag.Kind != tkFieldStart) {
            if (!IsZeroWidthTagKind(item.Tag.Kind))
                break;
            continue;
        }
        // An unknown field id is passed over and the walk goes on.
        const TField* field = doc.FieldById(item.Tag.Value);
        if (field && field->Kind == fkNoteReference)
            return field;
        // A note-text field leads to its reference mark, but only when that mark is itself a note
        // reference.
        if (field && field->Kind == fkNoteText && field->ReferenceMark &&
            field->ReferenceMark->Kind == fkNoteReference)
            return field->ReferenceMark;
    }
    return nullptr;
}
