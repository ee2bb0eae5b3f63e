#include "editing/FieldSubOperations.h"

#include "language/ParagraphSpelling.h"
#include "layout/ParagraphLayout.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/LinkNavigation.h"
#include "model/Par.h"

#include <algorithm>
#include <utility>

namespace {

bool IsFieldMarker(const TParTag& tag)
{
    return tag.Kind == tkFieldStart || tag.Kind == tkFieldEnd;
}

// The zero-width tags of a position (nothing else stands between two positional items).
TStreamItems TagRunItems(const TPar& par, const TTagRun& run)
{
    return TStreamItems(par.Stream.Data(), run.To, run.From);
}

// The byte at which a marker goes so that count field markers of the position stand
// before it.
int32_t MarkerInsertByte(const TPar& par, int32_t position, int32_t count)
{
    const TTagRun run = TagsAtPosition(par, position);
    if (count <= 0)
        return run.From;
    int32_t behindLast = run.From;
    int32_t seen = 0;
    for (const TStreamItem& item : TagRunItems(par, run)) {
        if (!IsFieldMarker(item.Tag))
            continue;
        behindLast = item.End();
        if (++seen == count)
            break;
    }
    return behindLast;
}

// The byte of the field's marker among the tags of the position, and how many field
// markers stand before it there; -1 when it is not there.
int32_t FindMarkerAt(const TPar& par, int32_t position, uint8_t kind, int32_t id, int32_t& before)
{
    const TTagRun run = TagsAtPosition(par, position);
    before = 0;
    for (const TStreamItem& item : TagRunItems(par, run)) {
        if (!IsFieldMarker(item.Tag))
            continue;
        if (item.Tag.Kind == kind && item.Tag.Value == id)
            return item.Offset;
        ++before;
    }
    return -1;
}

// The text position of the field's marker in the paragraph, or -1. A marker that is not
// where the step expects it (a stream changed behind its back) is still found.
int32_t FindMarkerPosition(const TPar& par, uint8_t kind, int32_t id)
{
    for (const TStreamItem& item : TStreamItems(par)) {
        if (item.IsTag() && item.Tag.Kind == kind && item.Tag.Value == id)
            return item.Position;
    }
    return -1;
}

void AfterMarkerChange(TPar& par)
{
    par.Flags &= static_cast<uint16_t>(~(TPar::pfNormalized | TPar::pfWideTextValid));
}

void InsertMarker(TDoc& doc, TMarkerPlace& place, uint8_t kind, int32_t id)
{
    if (doc.ParCount() == 0)
        return;
    place.Paragraph = std::clamp(place.Paragraph, 0, doc.ParCount() - 1);
    TPar& par = *doc.Par(place.Paragraph);
    place.Position = std::clamp(place.Position, 0, par.Length());
    InsertObjectItem(par.Stream, MarkerInsertByte(par, place.Position, place.Count), kind, id);
    AfterMarkerChange(par);
}

// Takes the marker out and stores how many markers stood before it, so that putting
// it back restores the same order.
void RemoveMarker(TDoc& doc, TMarkerPlace& place, uint8_t kind, int32_t id)
{
    if (place.Paragraph < 0 || place.Paragraph >= doc.ParCount())
        return;
    TPar& par = *doc.Par(place.Paragraph);
    int32_t before = 0;
    int32_t at = FindMarkerAt(par, place.Position, kind, id, before);
    if (at < 0) {
        const int32_t position = FindMarkerPosition(par, kind, id);
        if (position < 0)
            return;
        place.Position = position;
        at = FindMarkerAt(par, position, kind, id, before);
    }
    par.Stream.Delete(at, ParTagSize);
    place.Count = before;
    AfterMarkerChange(par);
}

} // namespace

TTagRun TagsAtPosition(const TPar& par, int32_t position)
{
    int32_t counted = 0;
    int32_t behindItem = 0; // just behind the last item that takes a position
    for (const TStreamItem& item : TStreamItems(par)) {
        if (!item.TakesPosition())
            continue;
        if (position >= item.Position && position < item.Position + item.Positions()) {
            const int32_t at = item.Offset + (position - item.Position);
            return { position == item.Position ? behindItem : at, at };
        }
        counted = item.Position + item.Positions();
        behindItem = item.End();
    }
    const int32_t size = par.Stream.Size();
    if (counted == position)
        return { behindItem, size };
    return { size, size };
}

// --- TInsDelFieldOperation -------------------------------------------------------------

TInsDelFieldOperation::TInsDelFieldOperation(TDoc& doc, TField& field, uint8_t which,
                                             const TMarkerPlace& start, const TMarkerPlace& end,
                                             bool present)
    : TSubOperation(doc), m_field(&field), m_which(which), m_start(start), m_end(end),
      m_present(present)
{
    // A field without markers is not part of the document: the step keeps it.
    if (!present && which == fmBoth && doc.FieldById(field.Id) == &field)
        m_held = doc.FieldTable.Remove(field.Id);
}

TInsDelFieldOperation::~TInsDelFieldOperation()
{
    // The held field goes with the step: the navigation history must not follow it after.
    if (m_held)
        ForgetNavigationField(Doc, *m_held);
}

void TInsDelFieldOperation::Undo()
{
    if (m_present)
        TakeOut();
    else
        PutIn();
    m_present = !m_present;
    Doc.SetFlag(dfFieldListDirty, true);
    ++Doc.FieldGeneration;
}

void TInsDelFieldOperation::PutIn()
{
    if (m_which == fmBoth && m_held && !Doc.FieldTable.Restore(m_held))
        return;
    const int32_t id = m_field->Id;
    if (m_which & fmStart) {
        InsertMarker(Doc, m_start, tkFieldStart, id);
        Touch(m_start.Paragraph);
    }
    if (m_which & fmEnd) {
        InsertMarker(Doc, m_end, tkFieldEnd, id);
        Touch(m_end.Paragraph);
    }
    if (m_which == fmBoth)
        Doc.AddToFieldList(m_field);
}

void TInsDelFieldOperation::TakeOut()
{
    const int32_t id = m_field->Id;
    if (m_which & fmEnd) {
        RemoveMarker(Doc, m_end, tkFieldEnd, id);
        Touch(m_end.Paragraph);
    }
    if (m_which & fmStart) {
        RemoveMarker(Doc, m_start, tkFieldStart, id);
        Touch(m_start.Paragraph);
    }
    if (m_which != fmBoth)
        return;
    Doc.RemoveFromFieldList(m_field);
    if (Doc.FieldById(id) == m_field)
        m_held = Doc.FieldTable.Remove(id);
}

void TInsDelFieldOperation::Touch(int32_t paragraph)
{
    if (paragraph < 0 || paragraph >= Doc.ParCount())
        return;
    TPar& par = *Doc.Par(paragraph);
    Doc.MarkChanged(paragraph);
    ReformatParagraph(par, TRelayout::No, 0);
    InvalidateParagraphSpellState(par);
}

// --- Instruction and type exchanges ------------------------------------------------------

TEditFieldOperation::TEditFieldOperation(TDoc& doc, TField& field, std::u16string instruction)
    : TSubOperation(doc), m_field(field), m_instruction(std::move(instruction))
{}

void TEditFieldOperation::Undo()
{
    std::swap(m_field.Instruction, m_instruction);
    Doc.SetFlag(dfFieldListDirty, true);
}

TChangeFieldPropsOperation::TChangeFieldPropsOperation(TDoc& doc, TField& field, uint8_t typeCode,
                                                       std::u16string instruction)
    : TSubOperation(doc), m_field(field), m_typeCode(typeCode),
      m_instruction(std::move(instruction))
{}

void TChangeFieldPropsOperation::Undo()
{
    std::swap(m_field.TypeCode, m_typeCode);
    std::swap(m_field.Instruction, m_instruction);
    Doc.SetFlag(dfFieldListDirty, true);
}
