/*
 * Answers width questions about laid-out text: LaidOutTab finds the line that holds a paragraph
 * position and returns its width in layout units with the tab's leader, and LayoutCharWidth gives
 * one byte's width in the font the format selects.
 */
#include "io/LaidOutTabs.h"

#include "layout/LayoutState.h"
#include "layout/Line.h"
#include "layout/LineBuilder.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "model/SharedFont.h"

TLaidOutTab LaidOutTab(const TPar& paragraph, int32_t position)
{
    for (const TLine* line : paragraph.Lines) {
        const int32_t at = position - line->FirstPosition;
        if (at < 0 || at >= line->Count || !line->Boundaries)
            continue;
        // The kept look is alignment + 16 * leader, so dividing by 16 leaves the leader.
        return { line->Boundary(at + 1) - line->Boundary(at), line->TabLook(at) / 16 };
    }
    return {};
}

int32_t LayoutCharWidth(TDoc& doc, const TCharFormat& format, uint8_t character)
{
    TCharFormat measuring = format;
    PrepareMeasuringFormat(measuring, doc);
    doc.SelectRunFont(measuring, 0);
    const TSharedFont* font = doc.LayoutState().Measuring.Font;
    return font ? font->Widths[character] : 0;
}
