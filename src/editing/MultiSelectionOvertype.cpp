#include "commands/MainFormServices.h"
#include "editing/EditingFlags.h"
#include "editing/InsertMemoryFormat.h"
#include "editing/TextSubOperations.h"
#include "foundation/Memory.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "model/TableRow.h"

#include <memory>
#include <string>

namespace {

// The places the window types at are empty bookmarks named by the range's index, which
// travel with the text as the other places are typed into.
constexpr uint8_t OvertypeMarkerType = 6;

std::u16string MarkerInstruction(int32_t index)
{
    std::u16string instruction(1, u'\001');
    for (char digit : std::to_string(index))
        instruction.push_back(static_cast<char16_t>(digit));
    return instruction;
}

// Records the insertion of an empty marker field at the position; undoing the step
// takes the field out of the document with its markers.
void InsertOvertypeMarker(TDoc& doc, const TTextPosition& position, int32_t index)
{
    auto field = std::make_unique<TField>();
    field->Kind = fkBookmark;
    field->TypeCode = OvertypeMarkerType;
    field->Instruction = MarkerInstruction(index);
    field->Range.Start = position;
    field->Range.End = position;
    const int32_t id = doc.FieldTable.Add(std::move(field));
    TMemory markers;
    AppendObjectItem(markers, tkFieldStart, id);
    AppendObjectItem(markers, tkFieldEnd, id);
    TPushedFlags inPlace(doc, { dfKeepFieldMarkersOnInsert });
    doc.InsertMemory(markers, position, 0, doc.StoryOfParagraph(position.Paragraph),
                     imNoRestoringTags);
    doc.SetFlag(dfFieldListDirty, true);
}

} // namespace

void TDoc::OvertypeMultipleSelection()
{
    // Without a selection there is no place to type over.
    if (!HasSelection())
        return;
    TPooledFragment ranges(NewFragment());
    const bool wholeCells = IsWholeCellsSelection(*Selection);
    if (wholeCells) {
        // Row ends are not typed over: each range keeps to its cells.
        TPooledFragment pieces = SplitAtRowMarks(*Selection);
        ranges->CopyRanges(*pieces);
    } else {
        ranges->CopyRanges(*Selection);
    }
    ranges->Normalize();
    // A deletion takes the zero-width markers standing at its start with it, so each
    // range's marker goes in after that range is gone; working from the last range,
    // the starts of the earlier ones stay where they were.
    TPushedFlags cells(*this, { dfWholeCellsDeletion },
                       wholeCells ? TPushedFlags::TValue::On : TPushedFlags::TValue::Off);
    for (int32_t i = ranges->Count() - 1; i >= 0; --i) {
        const TTextRange range = ranges->Item(i);
        DeleteRange(nullptr, range.Start, range.End, 0);
        InsertOvertypeMarker(*this, range.Start, i);
    }
    if (ranges->Count() > 0)
        Caret = ranges->Item(0).Start;
    SetFlag(dfMultiSelectionOvertype, true);
    AddSubOperation(std::make_unique<TDeactivate_OvertypeMulSelection_Operation>(*this));
}

void TDoc::EndMultiSelectionOvertype()
{
    SetFlag(dfMultiSelectionOvertype, false);
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
}
