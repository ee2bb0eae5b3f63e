#include "editing/InsDelOperation.h"
#include "editing/InsertMemoryFormat.h"
#include "editing/SelfShowingLinks.h"
#include "editing/SubOperation.h"
#include "model/Doc.h"
#include "model/PostActions.h"

#include <algorithm>
#include <vector>

namespace {

// Smart spacing at both ends of inserted text; start and end follow the spaces removed
// and inserted.
void AdjustSpacingAround(TDoc& doc, TTextPosition& start, TTextPosition& end)
{
    TDoc::TSpacingResult atEnd;
    doc.AdjustSpacingAt(end, atEnd);
    end.Offset += atEnd.Inserted - atEnd.RemovedBefore;
    // Spaces removed before the end that reached back to the start leave it alone.
    if (end.Paragraph == start.Paragraph && end.Offset <= start.Offset)
        return;
    TDoc::TSpacingResult atStart;
    doc.AdjustSpacingAt(start, atStart);
    start.Offset -= atStart.RemovedBefore;
    if (end.Paragraph == start.Paragraph)
        end.Offset += atStart.Inserted - atStart.RemovedBefore - atStart.RemovedAfter;
    start.Offset += atStart.Inserted;
}

} // namespace

void TDoc::InsertMemory(const TMemory& memory, const TTextPosition& position, int32_t paragraphEnds,
                        int32_t story, uint16_t flags)
{
    // Text typed into a link that shows its own address changes where it points.
    std::vector<TSelfShowingLink> links;
    if (paragraphEnds == 0) {
        TTextRange around;
        around.Start = position;
        around.End = position;
        ++around.End.Offset;
        links = CollectSelfShowingLinks(*this, around);
    }
    const bool liftMarkers = !Flag(dfKeepFieldMarkersOnInsert);
    if (liftMarkers)
        SaveFieldMarkersInRange(position, position, true);

    // The restoring tags keep the text after the insertion point in its own format.
    TMemory content;
    content.Assign(memory);
    if (!(flags & imNoRestoringTags)) {
        PrepareTypingFormatFor(position);
        AppendWholeFormat(content, TypingAfter);
    }

    auto step = TInsDelOperation::ForInsertion(*this, content, position, paragraphEnds,
                                               static_cast<uint8_t>(story), !(flags & imNotOwned));
    step->Redo();
    TTextPosition start = position;
    TTextPosition end = step->GetEndPosition();
    AddSubOperation(std::move(step));
    TPostActions& post = GetPostActions();
    post.Selection->Clear();

    if (liftMarkers)
        RestoreFieldMarkers(end, end);
    if (flags & imSmartSpacing)
        AdjustSpacingAround(*this, start, end);
    Caret = end;
    if (flags & imSelect)
        post.Selection->SetRange(start.Paragraph, start.Offset, end.Paragraph, end.Offset);
    post.Caret = end;
    RetargetSelfShowingLinks(*this, links);
    ReorderNoteStories();
}
