#include "io/FixUpFieldMarkers.h"

#include "model/Doc.h"
#include "model/Field.h"
#include "model/Par.h"

int32_t ItemSize(const TPar& par, int32_t at)
{
    return par.Stream.Data()[at] != 0 || par.Stream.Size() - at < ParTagSize ? 1 : ParTagSize;
}

std::optional<TParTag> TagAt(const TPar& par, int32_t at)
{
    if (at >= par.Stream.Size() || ItemSize(par, at) != ParTagSize)
        return std::nullopt;
    return ReadParTag(par.Stream.Data() + at);
}

bool IsTagAt(const TPar& par, int32_t at, int kind, int32_t value)
{
    const auto tag = TagAt(par, at);
    return tag && tag->Kind == kind && tag->Value == value;
}

int32_t FindTag(const TPar& par, int kind, int32_t value, int32_t from)
{
    for (int32_t at = from; at < par.Stream.Size(); at += ItemSize(par, at)) {
        if (IsTagAt(par, at, kind, value))
            return at;
    }
    return -1;
}

TFieldMarker FindFieldEnd(const TDoc& doc, const TField& field, const TFieldMarker& start)
{
    for (int32_t p = start.Paragraph; p < doc.ParCount(); ++p) {
        const int32_t at =
            FindTag(*doc.Par(p), tkFieldEnd, field.Id, p == start.Paragraph ? start.Offset : 0);
        if (at >= 0)
            return { p, at };
    }
    return {};
}

void RederiveCodes(TPar& par)
{
    DeriveCharCodes(par.Stream, par.Codes);
    par.Flags &= static_cast<uint16_t>(~(TPar::pfNormalized | TPar::pfWideTextValid));
}

void RemoveFieldMarkers(TDoc& doc, TField& field, const TFieldMarker& start)
{
    const TFieldMarker end = FindFieldEnd(doc, field, start);
    if (end.Paragraph >= 0) {
        TPar& par = *doc.Par(end.Paragraph);
        par.Stream.Delete(end.Offset, ParTagSize);
        RederiveCodes(par);
    }
    TPar& par = *doc.Par(start.Paragraph);
    par.Stream.Delete(start.Offset, ParTagSize);
    RederiveCodes(par);
    doc.RemoveFromFieldList(&field);
    doc.FieldTable.Remove(field.Id);
    doc.SetFlag(dfFieldListDirty, true);
}

std::vector<std::pair<TField*, TFieldMarker>>
CollectFieldStarts(TDoc& doc, const std::function<bool(const TField&)>& wanted)
{
    std::vector<std::pair<TField*, TFieldMarker>> found;
    for (int32_t p = 0; p < doc.ParCount(); ++p) {
        const TPar& par = *doc.Par(p);
        for (int32_t at = 0; at < par.Stream.Size(); at += ItemSize(par, at)) {
            const auto tag = TagAt(par, at);
            TField* field = tag && tag->Kind == tkFieldStart ? doc.FieldById(tag->Value) : nullptr;
            if (field != nullptr && wanted(*field))
                found.push_back({ field, { p, at } });
        }
    }
    return found;
}

std::pair<TField*, TFieldMarker> FindBookmarkByPrefix(TDoc& doc, std::u16string_view prefix)
{
    const auto found = CollectFieldStarts(doc, [&](const TField& field) {
        return field.Kind == fkBookmark &&
               std::u16string_view(field.Instruction).starts_with(prefix);
    });
    if (found.empty())
        return { nullptr, {} };
    return found.front();
}
