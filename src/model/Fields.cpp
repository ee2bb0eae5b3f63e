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
