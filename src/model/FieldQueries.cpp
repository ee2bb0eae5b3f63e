/*
 * Answers questions about which fields lie at a position, in a range, in a selection or under a
 * bookmark name, working on the document's field list, which UpdateFieldList keeps sorted by start
 * position. GetFieldsInRange is the core: it takes the block of fields that start inside the range
 * and adds the outer fields reached through the EnclosingAtStart and EnclosingAtEnd chains.
 * FindFieldAt narrows that to the innermost matching field at one position. FieldAtSelection,
 * TCaretLookup and CollectSelectionFields build on it to fill the document's selection lists.
 */
#include "foundation/CodePages.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/PushedFlags.h"
#include "platform/TextCollation.h"

#include <algorithm>

namespace {

// 255 asks for any type code or any kind; with AnyKind, MatchesFind accepts only the kinds in
// OrdinaryFieldKinds.
constexpr int32_t AnyType = 255;
constexpr int32_t AnyKind = 255;

// Bit n: fields of kind n are found when no particular kind is asked for.
constexpr uint32_t OrdinaryFieldKinds = 1u << fkField | 1u << fkNoteReference | 1u << fkNoteNumber;

// A null field is ignored, so a lookup that found nothing can be passed straight in; the list
// keeps the order of first insertion.
void AddOnce(std::vector<TField*>& list, TField* field)
{
    if (field && std::find(list.begin(), list.end(), field) == list.end())
        list.push_back(field);
}

// Starts no later than the range's end and ends no earlier than its start: touching
// counts, so that empty ranges and positions find the fields around them.
bool ComesNear(const TField& field, const TTextRange& range)
{
    return ComparePositions(field.Range.Start, range.End) <= 0 &&
           ComparePositions(field.Range.End, range.Start) >= 0;
}

// The start is inclusive and the end exclusive unless endInclusive: for a range 5..9, position 9
// counts only when endInclusive is set.
bool ContainsPosition(const TTextRange& range, const TTextPosition& position, bool endInclusive)
{
    if (ComparePositions(range.Start, position) > 0)
        return false;
    const int end = ComparePositions(position, range.End);
    return end < 0 || (endInclusive && end == 0);
}

// Equal ranges count as enclosing, so between two fields with the same range the later candidate
// wins in FindFieldAt.
bool Encloses(const TTextRange& outer, const TTextRange& inner)
{
    return ComparePositions(outer.Start, inner.Start) <= 0 &&
           ComparePositions(outer.End, inner.End) >= 0;
}

// Type codes at or past the size of the excluded set are never excluded.
bool MatchesFind(const TField& field, int32_t typeCode, int32_t kind, const TFieldTypeSet* excluded)
{
    const bool kindMatches =
        kind == AnyKind ? (OrdinaryFieldKinds >> field.Kind & 1) != 0 : field.Kind == kind;
    if (!kindMatches || (typeCode != AnyType && field.TypeCode != typeCode))
        return false;
    return !excluded || field.TypeCode >= excluded->size() || !excluded->test(field.TypeCode);
}

// A note's place in the text is that of its reference mark.
const TTextPosition& NotePlace(const TField* container)
{
    return container->ReferenceMark ? container->ReferenceMark->Range.Start
                                    : container->Range.Start;
}

// Stable, so notes at one place keep their order in the list.
void SortByNotePlace(std::vector<TField*>& notes)
{
    std::stable_sort(notes.begin(), notes.end(), [](const TField* a, const TField* b) {
        return ComparePositions(NotePlace(a), NotePlace(b)) < 0;
    });
}

// A round trip through the default code page, so characters the 8-bit conversion changes are
// changed just as in the stored bookmark names.
std::u16string AsStoredName(std::u16string_view name)
{
    const int32_t codePage = GetDefaultCodePage();
    return AnsiToWide(WideToAnsi(name, codePage), codePage);
}

} // namespace

// Refreshes the list first; a null field yields EmptyRange.
TTextRange TDoc::GetFieldRange(TField* field)
{
    UpdateFieldList();
    return field ? field->Range : EmptyRange;
}

// Relies on FieldList being sorted by Range.Start. The list is cleared first, and the result holds
// the outer fields from the start chain (outermost first), then the block in start order, then the
// outer fields found from the end.
void TDoc::GetFieldsInRange(const TTextRange& range, std::vector<TField*>& list)
{
    UpdateFieldList();
    list.clear();
    if (FieldList.empty())
        return;
    const auto startsBefore = [](const TField* field, const TTextPosition& position) {
        return ComparePositions(field->Range.Start, position) < 0;
    };
    const auto startsAfter = [](const TTextPosition& position, const TField* field) {
        return ComparePositions(position, field->Range.Start) < 0;
    };
    // The fields that start inside the range form one block of the list...
    const auto first =
        std::lower_bound(FieldList.begin(), FieldList.end(), range.Start, startsBefore);
    // The block runs from the first field starting at or after range.Start to the last one
    // starting no later than range.End.
    const auto last = std::upper_bound(first, FieldList.end(), range.End, startsAfter);
    // ...and every field that starts before it and still reaches it was open where the
    // last field before the range started: it lies on that field's enclosing chain. The
    // neighbours before the block are no guide, since a short field between may end
    // before the range while an outer one runs on.
    if (first != FieldList.begin()) {
        // Built from the field just before the block outwards, then read in reverse so the
        // outermost is added first.
        std::vector<TField*> chain;
        size_t steps = FieldList.size();
        for (TField* field = *(first - 1); field && steps-- > 0; field = field->EnclosingAtStart)
            chain.push_back(field);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            if (ComesNear(**it, range))
                AddOnce(list, *it);
        }
    }
    // An empty range still finds the fields that start exactly at its position.
    list.insert(list.end(), first, last);
    if (list.empty())
        return;
    // Bounded, so that a chain a damaged stream bent into a loop ends.
    size_t steps = FieldList.size();
    // Fields still open where the last listed field ended that reach the range; those already
    // taken from the start chain are dropped by AddOnce.
    for (TField* field = list.back()->EnclosingAtEnd; field && steps-- > 0;
         field = field->EnclosingAtEnd) {
        if (ComesNear(*field, range))
            AddOnce(list, field);
    }
}

// Looks at the fields touching the empty range at the position and keeps the innermost one that
// matches and contains the position: a candidate replaces the best so far when the best encloses
// it, so a HYPERLINK inside a TOC wins over the TOC. The range is written only when a field is
// found.
TField* TDoc::FindFieldAt(const TTextPosition& position, TTextRange* range, int32_t typeCode,
                          int32_t kind, const TFieldTypeSet* excluded)
{
    std::vector<TField*> candidates;
    GetFieldsInRange(TTextRange { position, position }, candidates);
    const bool endInclusive = Flag(dfFieldEndInclusive);
    TField* best = nullptr;
    for (TField* field : candidates) {
        if (!MatchesFind(*field, typeCode, kind, excluded) ||
            !ContainsPosition(field->Range, position, endInclusive))
            continue;
        if (!best || Encloses(best->Range, field->Range))
            best = field;
    }
    if (best && range)
        *range = best->Range;
    return best;
}

// Appends to the list without clearing it. Here a negative typeCode means any type, and fields are
// kept only when IntersectRanges reports an overlap with the selection range.
void TDoc::CollectFieldsInFragment(const TCompoundFragment& set, int32_t kind,
                                   std::vector<TField*>& list, int32_t typeCode)
{
    std::vector<TField*> candidates;
    for (int32_t i = 0; i < set.Count(); ++i) {
        const TTextRange& range = set.Item(i);
        GetFieldsInRange(range, candidates);
        for (TField* field : candidates) {
            if (kind != AnyKind && field->Kind != kind)
                continue;
            if (typeCode >= 0 && field->TypeCode != typeCode)
                continue;
            if (IntersectRanges(nullptr, range, field->Range))
                AddOnce(list, field);
        }
    }
}

// The caret is used when it lies in some selection range, ends included; otherwise the start of
// the first range is used.
TField* TDoc::FieldAtSelection(int32_t kind, int32_t typeCode)
{
    TTextPosition where = Caret;
    if (HasSelection()) {
        bool caretInside = false;
        for (int32_t i = 0; i < Selection->Count() && !caretInside; ++i)
            caretInside = PositionInRangeInclusive(Caret, Selection->Item(i));
        if (!caretInside)
            where = Selection->Item(0).Start;
    }
    return FindFieldAt(where, nullptr, typeCode, kind);
}

// Only fields of kind fkField whose start and end paragraphs both lie among the header and footer
// paragraphs count; with no such paragraphs the list is not even refreshed.
bool TDoc::HeaderFooterHasFieldTypes(const TFieldTypeSet& types)
{
    const int32_t first = StoryFirst(siHeadersFooters);
    const int32_t last = StoryLast(siHeadersFooters);
    if (last < first)
        return false;
    UpdateFieldList();
    return std::any_of(FieldList.begin(), FieldList.end(), [&](const TField* field) {
        return field->Kind == fkField && field->TypeCode < types.size() &&
               types.test(field->TypeCode) && field->Range.Start.Paragraph >= first &&
               field->Range.End.Paragraph <= last;
    });
}

// Binary search over SortedBookmarkNames, which the refresh sorts with the same case-ignoring
// comparison, so the order lower_bound assumes holds. Among names equal apart from case, the first
// in sorted order is returned.
TField* TDoc::FindBookmark(const std::u16string& name)
{
    if (name.empty())
        return nullptr;
    UpdateFieldList();
    // The names were stored as 8-bit text; the name asked for is compared the same way.
    const std::u16string wanted = AsStoredName(name);
    const int32_t codePage = GetDefaultCodePage();
    const auto order = [codePage](const TBookmarkName& entry, const std::u16string& key) {
        return CompareTextLocale(AnsiToWide(entry.Name, codePage), key, TLetterCase::Ignore) < 0;
    };
    const auto it =
        std::lower_bound(SortedBookmarkNames.begin(), SortedBookmarkNames.end(), wanted, order);
    if (it == SortedBookmarkNames.end() ||
        CompareTextLocale(AnsiToWide(it->Name, codePage), wanted, TLetterCase::Ignore) != 0)
        return nullptr;
    return it->Field;
}

namespace {

// Fields at the caret: where nothing is found, a field ending right at the caret is.
class TCaretLookup
{
public:
    explicit TCaretLookup(TDoc& doc) : m_doc(doc) {}

    // The second lookup runs with dfFieldEndInclusive set through TPushedFlags, so a field whose
    // end is at the caret is found.
    TField* Find(int32_t typeCode, int32_t kind)
    {
        if (TField* field = m_doc.FindFieldAt(m_doc.Caret, nullptr, typeCode, kind))
            return field;
        TPushedFlags endInclusive(m_doc, { dfFieldEndInclusive });
        return m_doc.FindFieldAt(m_doc.Caret, nullptr, typeCode, kind);
    }

private:
    TDoc& m_doc;
};

} // namespace

// With AnyType and valid lists, the cached lists stand. SelectedFieldsOfType is cleared only when
// a type is asked for. The valid flag is set whatever type was asked.
void TDoc::CollectSelectionFields(int32_t typeCode)
{
    if (typeCode == AnyType && Flag(dfSelectionFieldsValid))
        return;
    if (typeCode != AnyType)
        SelectedFieldsOfType.clear();
    for (std::vector<TField*>* list : { &SelectedHyperlinks, &SelectedFootnotes, &SelectedEndnotes,
                                        &SelectedNotes, &SelectedTocFields, &SelectedIndexFields })
        list->clear();
    const auto addNote = [this](TField* container) {
        if (container)
            AddOnce(container->Endnote ? SelectedEndnotes : SelectedFootnotes, container);
    };

    if (HasSelection()) {
        std::vector<TField*> candidates;
        for (int32_t i = 0; i < Selection->Count(); ++i) {
            const TTextRange& range = Selection->Item(i);
            GetFieldsInRange(range, candidates);
            for (TField* field : candidates) {
                if (!IntersectRanges(nullptr, range, field->Range))
                    continue;
                // Note text names its container directly; a reference mark reaches it through
                // NoteContainer.
                if (field->Kind == fkNoteText)
                    addNote(field);
                else if (field->Kind == fkNoteReference)
                    addNote(field->NoteContainer);
                else if (field->Kind == fkField && field->TypeCode == ftHyperlink)
                    AddOnce(SelectedHyperlinks, field);
                // Not an else branch: a hyperlink of the asked type goes into both lists.
                if (field->Kind == fkField && typeCode != AnyType && field->TypeCode == typeCode)
                    AddOnce(SelectedFieldsOfType, field);
            }
        }
        // TOC and index fields are looked up only at the start of the first selection range.
        const TTextPosition& start = Selection->Item(0).Start;
        AddOnce(SelectedTocFields, FindFieldAt(start, nullptr, ftToc, fkField));
        AddOnce(SelectedIndexFields, FindFieldAt(start, nullptr, ftIndex, fkField));
    } else {
        TCaretLookup lookup(*this);
        if (typeCode != AnyType)
            AddOnce(SelectedFieldsOfType, lookup.Find(typeCode, fkField));
        AddOnce(SelectedHyperlinks, lookup.Find(ftHyperlink, fkField));
        // A note reference at the caret is preferred over note text.
        if (TField* reference = lookup.Find(AnyType, fkNoteReference))
            addNote(reference->NoteContainer);
        else
            addNote(lookup.Find(AnyType, fkNoteText));
        AddOnce(SelectedTocFields, lookup.Find(ftToc, fkField));
        AddOnce(SelectedIndexFields, lookup.Find(ftIndex, fkField));
    }

    // Footnotes first, then endnotes, after which every note list is sorted by the place of its
    // reference mark.
    SelectedNotes = SelectedFootnotes;
    SelectedNotes.insert(SelectedNotes.end(), SelectedEndnotes.begin(), SelectedEndnotes.end());
    for (std::vector<TField*>* notes : { &SelectedFootnotes, &SelectedEndnotes, &SelectedNotes })
        SortByNotePlace(*notes);
    SetFlag(dfSelectionFieldsValid, true);
}
