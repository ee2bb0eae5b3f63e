#include "layout/LineQueries.h"

#include "layout/Line.h"
#include "layout/ParagraphQueries.h"
#include "model/Doc.h"
#include "model/Par.h"

#include <algorithm>

namespace {} // namespace

uint8_t LineCode(const TLine& line, int32_t i)
{
    const TPar* paragraph = line.Paragraph;
    const int32_t position = line.FirstPosition + i;
    if (!paragraph || i < 0 || position < 0 || position >= paragraph->Length())
        return 0;
    return paragraph->CodeAt(position);
}

bool LineEndsWithBreak(const TLine& line)
{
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
    doc->UpdateSectionBounds();
    const std::vector<TSection*>& sections = doc->SortedSections;
    const auto at = std::find(sections.begin(), sections.end(), ending);
    if (at == sections.end() || at + 1 == sections.end())
        return false;
    const uint8_t kind = (*(at + 1))->Format.BreakKind;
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
