#include "editing/MarkerFields.h"
#include "editing/TextSubOperations.h"
#include "foundation/Memory.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/EditingFlags.h"
#include "model/Field.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "model/TableRow.h"

#include <memory>
#include <string>
#include <vector>

namespace {

std::u16string MarkerInstruction(int32_t index)
{
    std::u16string instruction(1, u'\001');
    for (char digit : std::to_string(index))
        instruction.push_back(static_cast<char16_t>(digit));
    return instruction;
}

// Markers of an earlier multiple-selection overtype that the window did not finish
// would be typed at again.
void DeleteLeftoverMarkers(TDoc& doc)
{
    if (!doc.HasFields())
        return;
    doc.UpdateFieldList();
    std::vector<TField*> leftovers;
    for (TField* field : doc.FieldList) {
        if (IsOvertypeMarker(*field))
            leftovers.push_back(field);
    }
    for (auto marker = leftovers.rbegin(); marker != leftovers.rend(); ++marker)
        doc.DeleteField(*marker);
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
    DeleteLeftoverMarkers(*this);
    // A deletion takes the zero-width markers standing at its start with it, so each
    // range's marker goes in after that range is gone; working from the last range,
    // the starts of the earlier ones stay where they were.
    TPushedFlags cells(*this, { dfWholeCellsDeletion },
                       wholeCells ? TPushedFlags::TValue::On : TPushedFlags::TValue::Off);
    for (int32_t i = ranges->Count() - 1; i >= 0; --i) {
        const TTextRange range = ranges->Item(i);
        DeleteRange(nullptr, range.Start, range.End, 0);
        InsertMarkerField(*this, range.Start, OvertypeMarkerType, MarkerInstruction(i));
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
