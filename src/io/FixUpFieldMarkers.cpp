/*
 * Finds field marker tags in paragraph streams and takes them out of loaded text.
 * CollectFieldStarts walks every paragraph for start tags whose field the document knows and keeps
 * those a predicate accepts; FindBookmarkByPrefix takes the first of them. RemoveFieldMarkers
 * looks for the matching end tag with FindFieldEnd, deletes both tags, rebuilds the codes of each
 * edited paragraph and drops the field from the document's list and table.
 */
#include "io/FixUpFieldMarkers.h"

#include "model/Doc.h"
#include "model/Field.h"
#include "model/Par.h"

int32_t ItemSize(const TPar& par, int32_t at)
{
    return TagAt(par, at) ? ParTagSize : 1;
}

std::optional<TParTag> TagAt(const TPar& par, int32_t at)
{
    return StreamTagAt(par.Stream, at);
}

int32_t LastItemOffset(const TPar& par)
{
    int32_t last = -1;
    for (const TStreamItem& item : TStreamItems(par)) {
        // A tag counts by its own offset, a run of characters by its last byte; items that take no
        // position are passed over.
        if (item.TakesPosition())
            last = item.IsTag() ? item.Offset : item.End() - 1;
    }
    return last;
}

int32_t FindTag(const TPar& par, int kind, int32_t value, int32_t from)
{
    for (const TStreamItem& item : TStreamItems(par.Stream.Data(), par.Stream.Size(), from)) {
        if (item.IsTag() && item.Tag.Kind == kind && item.Tag.Value == value)
            return item.Offset;
    }
    return -1;
}

TFieldMarker FindFieldEnd(const TDoc& doc, const TField& field, const TFieldMarker& start)
{
    for (int32_t p = start.Paragraph; p < doc.ParCount(); ++p) {
        // Only the start's paragraph is searched from the start's offset; each later paragraph is
        // searched from its beginning.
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
    // The end tag goes first: when it shares the start's paragraph it lies after the start, so
    // deleting the start first would move it back by ParTagSize and leave end.Offset pointing at
    // the wrong bytes.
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
        for (const TStreamItem& item : TStreamItems(*doc.Par(p))) {
            TField* field = item.IsTag() && item.Tag.Kind == tkFieldStart
                                ? doc.FieldById(item.Tag.Value)
                                : nullptr;
            if (field != nullptr && wanted(*field))
                found.push_back({ field, { p, item.Offset } });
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
