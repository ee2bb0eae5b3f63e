#include "model/Doc.h"
#include "model/Field.h"

#include <algorithm>

namespace {

bool FieldMatches(const TField& field, int32_t kind, int32_t typeCode)
{
    if (kind != 255 && field.Kind != kind)
        return false;
    return typeCode < 0 || field.TypeCode == typeCode;
}

} // namespace

bool TDoc::HasFields() const
{
    for (int32_t id = 1; id <= FieldTable.LastId(); ++id) {
        if (FieldTable.Find(id))
            return true;
    }
    return false;
}

void TDoc::CollectFieldsInFragment(const TCompoundFragment& set, int32_t kind,
                                   std::vector<TField*>& list, int32_t typeCode) const
{
    // The fields in the order of their ids; each keeps the range its markers had when
    // the field list was last brought up to date.
    for (int32_t id = 1; id <= FieldTable.LastId(); ++id) {
        TField* field = FieldTable.Find(id);
        if (!field || !FieldMatches(*field, kind, typeCode))
            continue;
        if (std::find(list.begin(), list.end(), field) != list.end())
            continue;
        for (int32_t i = 0; i < set.Count(); ++i) {
            if (IntersectRanges(nullptr, set.Item(i), field->Range)) {
                list.push_back(field);
                break;
            }
        }
    }
}

namespace {

// Bit n: fields of kind n are found when no particular kind is asked for.
constexpr uint32_t OrdinaryFieldKinds = 1u << fkField | 1u << fkNoteReference | 1u << fkNoteNumber;

// Position queries take in a field's end position while this flag is set.
constexpr int dfFieldEndInclusive = 99;

bool ContainsPosition(const TTextRange& range, const TTextPosition& position, bool endInclusive)
{
    if (ComparePositions(range.Start, position) > 0)
        return false;
    const int end = ComparePositions(position, range.End);
    return end < 0 || (endInclusive && end == 0);
}

bool Encloses(const TTextRange& outer, const TTextRange& inner)
{
    return ComparePositions(outer.Start, inner.Start) <= 0 &&
           ComparePositions(outer.End, inner.End) >= 0;
}

} // namespace

TField* TDoc::FindFieldAt(const TTextPosition& position, TTextRange* range, int32_t typeCode,
                          int32_t kind)
{
    const bool endInclusive = Flag(dfFieldEndInclusive);
    TField* best = nullptr;
    for (int32_t id = 1; id <= FieldTable.LastId(); ++id) {
        TField* field = FieldTable.Find(id);
        if (!field)
            continue;
        const bool kindMatches =
            kind == 255 ? (OrdinaryFieldKinds >> field->Kind & 1) != 0 : field->Kind == kind;
        if (!kindMatches || (typeCode != 255 && field->TypeCode != typeCode))
            continue;
        if (!ContainsPosition(field->Range, position, endInclusive))
            continue;
        if (!best || Encloses(best->Range, field->Range))
            best = field;
    }
    if (best && range)
        *range = best->Range;
    return best;
}

void TDoc::UpdateFields(const TCompoundFragment* /*set*/, const TTextRange* /*range*/)
{
    // No field computes its result yet: every result stays as the document stored it.
}

void TDoc::UpdateStatisticsFields()
{
    // Statistics fields are not counted yet; they show the counts the document stored.
}
