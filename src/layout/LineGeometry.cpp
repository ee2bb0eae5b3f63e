/*
 * Gives the vertical geometry of a built line: the space above it and the room it takes on the
 * device at the zoom. FinishLine adds the space before into the line's height. LineHeightPixels
 * reads Top on the line and on the next line of its box, so the box must have placed its lines
 * before it is called.
 */
#include "layout/LineGeometry.h"

#include "foundation/MulDiv.h"
#include "layout/Box.h"
#include "layout/Line.h"
#include "layout/LineQueries.h"
#include "model/Doc.h"
#include "model/Par.h"

#include <algorithm>

namespace {} // namespace

int32_t LineSpaceBeforePixels(const TLine& line)
{
    const TPar* paragraph = line.Paragraph;
    if (!paragraph || !paragraph->Owner)
        return 0;
    if (paragraph->Flags & TPar::pfListLabel) {
        const TPar* owner = paragraph->LabelOwner;
        if (!(line.Flags & lfPaintingLabel) || !owner)
            return 0;
        // The label line takes the space of the owner's line with the same index; an index past
        // the owner's lines gives 0.
        const auto index = static_cast<size_t>(line.IndexInParagraph);
        return index < owner->Lines.size() ? LineSpaceBeforePixels(*owner->Lines[index]) : 0;
    }

    const uint8_t first = LineCode(line, 0);
    if (first == ccSectionBreak || IsColumnOrPageBreak(first))
        return 0;
    bool spaced = line.IndexInParagraph == 0;
    // When the first line is a lone column or page break, the check above already gave it nothing,
    // and the space moves to the second line.
    if (line.IndexInParagraph == 1 && !paragraph->Lines.empty()) {
        const TLine& before = *paragraph->Lines.front();
        spaced = before.Count == 1 && IsColumnOrPageBreak(LineCode(before, 0));
    }
    return spaced ? paragraph->Owner->TwipsToLayoutPixels(paragraph->SpaceBeforeApplied) : 0;
}

int32_t LineHeightPixels(const TLine& line)
{
    // Without a paragraph or owner, the stored height is used unscaled.
    const TDoc* doc = line.Paragraph ? line.Paragraph->Owner : nullptr;
    if (!doc)
        return std::max(1, line.Height);
    int32_t height = doc->ZoomScale(line.Height);
    const TBox* box = line.Box;
    const auto next = static_cast<size_t>(line.IndexInBox) + 1;
    if (box && line.IndexInBox >= 0 && next < box->Lines.size()) {
        // The difference is taken in 64 bits and then clamped, so two Top values far apart cannot
        // overflow int32.
        const int64_t distance = int64_t { doc->TwipsToPixelsVert(box->Lines[next]->Top) } -
                                 doc->TwipsToPixelsVert(line.Top);
        height = ClampToInt32(std::max<int64_t>(height, distance));
    }
    return std::max(1, height);
}
