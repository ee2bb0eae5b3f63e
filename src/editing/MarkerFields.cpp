#include "editing/MarkerFields.h"

#include "editing/FieldSubOperations.h"
#include "model/Doc.h"
#include "model/Field.h"

#include <memory>

TField* InsertMarkerField(TDoc& doc, const TTextPosition& position, uint8_t typeCode,
                          const std::u16string& instruction)
{
    auto field = std::make_unique<TField>();
    field->Kind = fkBookmark;
    field->TypeCode = typeCode;
    field->Instruction = instruction;
    field->Range.Start = position;
    field->Range.End = position;
    TField* marker = field.get();
    doc.FieldTable.Add(std::move(field));
    // Both markers go in front of the tags standing there, the end right behind the
    // start. The step finds them by the field again, so that taking them out and
    // putting them back leaves the tags around them as they were.
    const TMarkerPlace start { position.Paragraph, position.Offset, 0 };
    const TMarkerPlace end { position.Paragraph, position.Offset, 1 };
    auto step = std::make_unique<TInsDelFieldOperation>(doc, *marker, TInsDelFieldOperation::fmBoth,
                                                        start, end, false);
    step->Redo();
    doc.AddSubOperation(std::move(step));
    doc.SetFlag(dfFieldListDirty, true);
    return marker;
}

bool IsOvertypeMarker(const TField& field)
{
    return field.Kind == fkBookmark && field.TypeCode == OvertypeMarkerType &&
           !field.Instruction.empty() && field.Instruction.front() == u'\001';
}
