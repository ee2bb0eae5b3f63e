/*
 * Hands out and takes back TLine objects through one process-wide free list, so laid-out lines are
 * reused rather than freed. NewLine resets every field a build reads and chains the new line's
 * stream offset and first position onto the paragraph's current last line. ReleaseLine detaches a
 * line from its box and paragraph before pooling it.
 */
#include "layout/LinePool.h"

#include "foundation/FreeList.h"
#include "layout/Box.h"
#include "layout/LayoutState.h"
#include "layout/Line.h"
#include "model/CharFormatCache.h"
#include "model/Doc.h"
#include "model/Par.h"

namespace {

TFreeList<TLine>& Pool()
{
    // Created on first use and never deleted, so it is never destroyed during static teardown.
    static auto* pool = new TFreeList<TLine>(32768);
    return *pool;
}

} // namespace

TLine* NewLine(TPar& paragraph)
{
    TLine* line = Pool().Take();
    // Only when the pool yields nullptr is a fresh line allocated.
    if (!line)
        line = new TLine;
    line->Reserved = 0;
    line->FootnoteReference = nullptr;
    line->EndnoteReference = nullptr;
    line->Flags = lfPaintState;
    line->Paragraph = &paragraph;
    line->Count = 0;
    line->StreamLength = 0;
    line->Box = nullptr;
    line->IndexInBox = 0;
    line->LayoutKey = StaleLayoutKey;
    // Example: a last line with StreamOffset 10, StreamLength 25, FirstPosition 4 and Count 12
    // gives the new line stream offset 35 and first position 16.
    if (paragraph.Lines.empty()) {
        line->StreamOffset = 0;
        line->FirstPosition = 0;
    } else {
        const TLine& last = *paragraph.Lines.back();
        line->StreamOffset = last.StreamOffset + last.StreamLength;
        line->FirstPosition = last.FirstPosition + last.Count;
    }
    TDoc* doc = paragraph.Owner;
    // Without an owning document the start format stays 0.
    line->StartFormat = doc ? InternCharFormat(*doc, doc->LayoutState().Measuring.Format) : 0;
    return line;
}

void ReleaseLine(TLine* line)
{
    UnlinkLineFromBox(line);
    line->Paragraph = nullptr;
    // The boundaries stay with the pooled line: the next build reuses them.
    line->FreeBuffers(TLine::FreeBoundaries::No);
    Pool().Release(line);
}

int32_t LinePoolCount()
{
    return Pool().Count();
}
