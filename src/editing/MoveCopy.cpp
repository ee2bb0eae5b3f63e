#include "editing/MarkerFields.h"
#include "editing/PasteData.h"
#include "foundation/CommandNumbers.h"
#include "foundation/CommandState.h"
#include "foundation/Memory.h"
#include "foundation/ScopeGuard.h"
#include "io/SaveDocument.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/EditingFlags.h"
#include "model/Field.h"
#include "model/PushedFlags.h"
#include "model/TableRow.h"

#include <string>

namespace {

// The place a moved fragment goes to, held while the source is deleted before it.
constexpr uint8_t MoveTargetMarkerType = 0;
const std::u16string MoveTargetMarkerName = u"\002";

bool TargetInside(const TCompoundFragment& set, const TTextPosition& target)
{
    for (int32_t i = 0; i < set.Count(); ++i) {
        const TTextRange& range = set.Item(i);
        if (ComparePositions(range.Start, target) <= 0 && ComparePositions(target, range.End) <= 0)
            return true;
    }
    return false;
}

// The source goes; the caret ends where the marker at the target has moved to.
void DeleteMovedSource(TDoc& doc, TCompoundFragment& source, const TTextPosition& target,
                       uint16_t flags)
{
    TField* marker = InsertMarkerField(doc, target, MoveTargetMarkerType, MoveTargetMarkerName);
    {
        // Whole cells are emptied and keep their marks until whole rows and columns can
        // be taken out of a table.
        TPushedFlags cells(doc, { dfWholeCellsDeletion });
        const TTextRange& only = source.Item(0);
        doc.DeleteRange(source.Count() > 1 ? &source : nullptr, only.Start, only.End,
                        static_cast<uint16_t>(flags & ~(mcMove | mcFieldsAsText | mcSelectPasted)));
    }
    doc.Caret = doc.GetFieldRange(marker).Start;
    doc.DeleteField(marker);
}

} // namespace

void TDoc::MoveOrCopyFragment(TCompoundFragment* fragment, const TTextPosition& sourceStart,
                              const TTextPosition& sourceEnd, const TTextPosition& target,
                              uint16_t flags)
{
    TPooledFragment source(NewFragment());
    if (fragment) {
        source->CopyRanges(*fragment);
    } else {
        // What is written must be what is deleted: an end past the story is its end.
        TTextPosition end = sourceEnd;
        const int32_t last = StoryLast(StoryOfParagraph(sourceStart.Paragraph));
        if (last >= 0 && end.Paragraph > last)
            MakePosition(last, Par(last)->Length(), end);
        if (ComparePositions(sourceStart, end) >= 0)
            return;
        source->Item(0) = { sourceStart, end };
    }
    // Dropping text onto itself would delete it before it could be put back.
    if ((flags & mcMove) && TargetInside(*source, target))
        return;
    // The content travels as RTF so that the paste brings its formats, fields and
    // objects; when it cannot be written, neither end is touched and nothing is lost.
    TPasteData data;
    const uint16_t saveFlags = (flags & mcFieldsAsText) ? sfFieldsAsText : 0;
    if (!SaveToFile(data.Memory, source.get(), saveFlags))
        return;
    data.SourceKind = TPasteData::psMemory;
    data.Command = cmEditPaste;
    data.Flags = TPasteData::pfAtCaret;
    if (source->Count() != 1 || !IsWholeWordsSelection(*source))
        data.Flags |= TPasteData::pfNotWholeWords;

    if (flags & mcMove)
        DeleteMovedSource(*this, *source, target, flags);
    else
        Caret = target;
    TCommandState& commands = GetCommandState();
    const uint8_t savedState = commands.StateFlags;
    TScopeGuard restoreState([&] { commands.StateFlags = savedState; });
    if (commands.RunsCommands() && (flags & mcSelectPasted))
        commands.StateFlags |= TCommandState::csDragAndDrop;
    Paste(data);
}
