#include "editing/FieldSubOperations.h"
#include "editing/TextSubOperations.h"
#include "model/Doc.h"
#include "model/EditingHelpers.h"
#include "model/Field.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct TNoteBlock
{
    TField* Container { nullptr };
    int32_t First { 0 };
    int32_t Count { 0 };
};

// Where a container's reference stands; containers without one keep to the end.
TTextPosition ReferencePosition(const TField& container)
{
    if (container.ReferenceMark)
        return container.ReferenceMark->Range.Start;
    TTextPosition far;
    MakePosition(INT32_MAX, 0, far);
    return far;
}

void ReorderStory(TDoc& doc, int32_t story)
{
    std::vector<TField*> containers;
    doc.CollectStoryFields(containers, story);
    if (containers.size() < 2)
        return;
    std::vector<TNoteBlock> blocks;
    for (TField* container : containers) {
        const TTextRange& range = container->Range;
        const int32_t last = LastCoveredParagraph(range);
        blocks.push_back({ container, range.Start.Paragraph, last - range.Start.Paragraph + 1 });
    }
    std::vector<TNoteBlock> sorted = blocks;
    std::stable_sort(sorted.begin(), sorted.end(), [](const TNoteBlock& a, const TNoteBlock& b) {
        return ComparePositions(ReferencePosition(*a.Container), ReferencePosition(*b.Container)) <
               0;
    });

    // Blocks are placed one after another from the story's start; each move only takes
    // a block from further down, so the ones placed stay where they are.
    int32_t place = doc.StoryFirst(story);
    for (size_t i = 0; i < sorted.size(); ++i) {
        auto current = std::find_if(blocks.begin(), blocks.end(), [&](const TNoteBlock& b) {
            return b.Container == sorted[i].Container;
        });
        if (current->First != place) {
            TMoveParsOperation::TMove move;
            move.First = current->First;
            move.Count = current->Count;
            move.Target = place;
            auto step = std::make_unique<TMoveParsOperation>(doc, move);
            step->Redo();
            doc.AddSubOperation(std::move(step));
            // The blocks between the target and the moved one shift down.
            for (TNoteBlock& other : blocks) {
                if (other.First >= place && other.First < current->First) {
                    other.First += current->Count;
                    other.Container->Range.Start.Paragraph += current->Count;
                    other.Container->Range.End.Paragraph += current->Count;
                }
            }
            const int32_t delta = place - current->First;
            current->Container->Range.Start.Paragraph += delta;
            current->Container->Range.End.Paragraph += delta;
            current->First = place;
        }
        place += current->Count;
    }
}

} // namespace

void TDoc::ReorderNoteStories()
{
    if (LiftedFieldMarkers > 0 || Flag(dfNoNoteReordering))
        return;
    if (StoryCounts[siFootnotes] == 0 && StoryCounts[siEndnotes] == 0)
        return;
    // The containers' ranges come from the field list; stale ranges would move the
    // wrong paragraphs.
    if (Flag(dfFieldListDirty))
        UpdateFieldList();
    if (Flag(dfFieldListDirty))
        return;
    ReorderStory(*this, siFootnotes);
    ReorderStory(*this, siEndnotes);
}
