#include "foundation/CodePages.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/Par.h"
#include "model/ParagraphStream.h"
#include "platform/TextCollation.h"

#include <algorithm>

namespace {

// What a full refresh met of a field so far.
enum : uint8_t
{
    msStart = 0x01,
    msEnd = 0x02,
};

template <typename T>
void Erase(std::vector<T*>& list, const T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

std::string BookmarkName(const TField& field)
{
    return WideToAnsi(field.Instruction, GetDefaultCodePage());
}

bool NameLess(const TBookmarkName& a, const TBookmarkName& b)
{
    const int32_t codePage = GetDefaultCodePage();
    return CompareTextLocale(AnsiToWide(a.Name, codePage), AnsiToWide(b.Name, codePage),
                             TLetterCase::Ignore) < 0;
}

// One pass over the markers of a run of paragraphs. A full pass also renews the list,
// the nesting and the derived lists; a partial one only the ranges of the fields whose
// markers it meets.
class TFieldListScan
{
public:
    TFieldListScan(TDoc& doc, bool full) : m_doc(doc), m_full(full)
    {
        if (m_full)
            m_met.assign(static_cast<size_t>(doc.FieldTable.LastId()) + 1, 0);
    }

    void ScanParagraph(int32_t paragraph)
    {
        TPar& par = *m_doc.Par(paragraph);
        NormalizeParagraphStream(par);
        for (const TStreamItem& item : TStreamItems(par)) {
            if (!item.IsTag() || (item.Tag.Kind != tkFieldStart && item.Tag.Kind != tkFieldEnd))
                continue;
            // An id that names nothing is a leftover of a damaged file: passed over.
            if (TField* field = m_doc.FieldById(item.Tag.Value)) {
                TTextPosition here;
                MakePosition(paragraph, item.Position, here);
                if (item.Tag.Kind == tkFieldStart)
                    MeetStart(*field, here);
                else
                    MeetEnd(*field, here);
            }
        }
    }

    // Cuts the lists to what was met and repairs the fields whose markers are missing
    // or out of order, so that no range runs backwards.
    void Finish()
    {
        for (TField* field : m_touched) {
            const uint8_t met = m_full ? m_met[static_cast<size_t>(field->Id)] : msStart | msEnd;
            if (met & msStart && !(met & msEnd)) {
                field->Range.End = field->Range.Start;
                field->EnclosingAtEnd = field->EnclosingAtStart;
            }
            if (ComparePositions(field->Range.End, field->Range.Start) < 0)
                field->Range.End = field->Range.Start;
        }
        if (!m_full)
            return;
        m_doc.FieldList.resize(m_fields);
        m_doc.LockedFields.resize(m_locked);
        std::vector<TBookmarkName>& names = m_doc.BookmarkNames;
        // A reader lists the names it reads without sorting them: the sorted list is made
        // again whenever it does not hold every name.
        if (m_namesChanged || names.size() > m_names ||
            m_doc.SortedBookmarkNames.size() != m_names) {
            names.resize(m_names);
            m_doc.SortedBookmarkNames = names;
            std::stable_sort(m_doc.SortedBookmarkNames.begin(), m_doc.SortedBookmarkNames.end(),
                             NameLess);
        }
    }

private:
    uint8_t& Met(const TField& field) { return m_met[static_cast<size_t>(field.Id)]; }

    void MeetStart(TField& field, const TTextPosition& here)
    {
        if (!m_full) {
            field.Range.Start = here;
            m_touched.push_back(&field);
            return;
        }
        // A second start marker of one field is damage; the first one counts.
        if (Met(field) & msStart)
            return;
        Met(field) |= msStart;
        field.Range.Start = here;
        m_touched.push_back(&field);
        field.EnclosingAtStart = m_open.back();
        Put(m_doc.FieldList, m_fields, &field);
        // A field whose end came first encloses nothing; kept open, it would become the
        // enclosing field of everything after it.
        if (!(Met(field) & msEnd))
            m_open.push_back(&field);
        else
            field.EnclosingAtEnd = field.EnclosingAtStart;
        if (field.Kind == fkBookmark && !(field.Flags & TField::ffHiddenBookmark))
            PutName(field);
        if (field.Kind == fkLockedFragment)
            Put(m_doc.LockedFields, m_locked, &field);
    }

    void MeetEnd(TField& field, const TTextPosition& here)
    {
        if (!m_full) {
            field.Range.End = here;
            return;
        }
        if (Met(field) & msEnd)
            return;
        Met(field) |= msEnd;
        field.Range.End = here;
        const auto open = std::find(m_open.begin() + 1, m_open.end(), &field);
        if (open != m_open.end())
            m_open.erase(open);
        field.EnclosingAtEnd = m_open.back();
    }

    static void Put(std::vector<TField*>& list, size_t& count, TField* field)
    {
        if (count < list.size())
            list[count] = field;
        else
            list.push_back(field);
        ++count;
    }

    void PutName(TField& field)
    {
        std::vector<TBookmarkName>& names = m_doc.BookmarkNames;
        std::string name = BookmarkName(field);
        if (m_names < names.size()) {
            TBookmarkName& slot = names[m_names];
            if (slot.Field != &field || slot.Name != name) {
                slot = { std::move(name), &field };
                m_namesChanged = true;
            }
        } else {
            names.push_back({ std::move(name), &field });
            m_namesChanged = true;
        }
        ++m_names;
    }

    TDoc& m_doc;
    const bool m_full;
    std::vector<uint8_t> m_met; // by field id
    std::vector<TField*> m_open { nullptr };
    std::vector<TField*> m_touched;
    size_t m_fields { 0 };
    size_t m_locked { 0 };
    size_t m_names { 0 };
    bool m_namesChanged { false };
};

} // namespace

bool TDoc::HasFields() const
{
    if (!FieldList.empty())
        return true;
    if (!Flag(dfFieldListDirty))
        return false;
    // A list not yet refreshed may miss fields the table already has.
    for (int32_t id = 1; id <= FieldTable.LastId(); ++id) {
        if (FieldTable.Find(id))
            return true;
    }
    return false;
}

void TDoc::AddToFieldList(TField* field)
{
    if (!field || std::find(FieldList.begin(), FieldList.end(), field) != FieldList.end())
        return;
    // Appended for now: the refresh that the dirty flag asks for puts it in marker order.
    FieldList.push_back(field);
    FieldListDirtyFirst = FieldListAllParagraphs;
    SetFlag(dfFieldListDirty, true);
    SetFlag(dfSelectionFieldsValid, false);
    ++FieldGeneration;
}

void TDoc::RemoveFromFieldList(TField* field)
{
    if (!field)
        return;
    // No list may keep the field: an undo step that is discarded frees it before the
    // next refresh.
    Erase(FieldList, field);
    Erase(LockedFields, field);
    Erase(IndexEntries, field);
    for (std::vector<TField*>* list :
         { &SelectedHyperlinks, &SelectedFootnotes, &SelectedEndnotes, &SelectedNotes,
           &SelectedTocFields, &SelectedIndexFields, &SelectedFieldsOfType })
        Erase(*list, field);
    for (std::vector<TBookmarkName>* names : { &BookmarkNames, &SortedBookmarkNames })
        std::erase_if(*names, [field](const TBookmarkName& name) { return name.Field == field; });
    for (TField* other : FieldList) {
        if (other->EnclosingAtStart == field)
            other->EnclosingAtStart = field->EnclosingAtStart;
        if (other->EnclosingAtEnd == field)
            other->EnclosingAtEnd = field->EnclosingAtEnd;
    }
    FieldListDirtyFirst = FieldListAllParagraphs;
    SetFlag(dfFieldListDirty, true);
    SetFlag(dfIndexEntriesValid, false);
    ++FieldGeneration;
}

void TDoc::MarkFieldListParagraphs(int32_t first, int32_t last)
{
    if (!Flag(dfFieldListDirty)) {
        FieldListDirtyFirst = first;
        FieldListDirtyLast = last;
    } else if (FieldListDirtyFirst != FieldListAllParagraphs) {
        FieldListDirtyFirst = std::min(FieldListDirtyFirst, first);
        FieldListDirtyLast = std::max(FieldListDirtyLast, last);
    }
    SetFlag(dfFieldListDirty, true);
}

void TDoc::UpdateFieldList()
{
    if (!Flag(dfFieldListDirty))
        return;
    const bool full = FieldListDirtyFirst == FieldListAllParagraphs;
    const int32_t first = full ? 0 : std::max(FieldListDirtyFirst, 0);
    const int32_t last = full ? ParCount() - 1 : std::min(FieldListDirtyLast, ParCount() - 1);
    TFieldListScan scan(*this, full);
    for (int32_t paragraph = first; paragraph <= last; ++paragraph)
        scan.ScanParagraph(paragraph);
    scan.Finish();

    if (LockedFields.empty()) {
        LockedRanges.Clear();
    } else {
        LockedRanges.SetCount(static_cast<int32_t>(LockedFields.size()));
        for (size_t i = 0; i < LockedFields.size(); ++i)
            LockedRanges.Item(static_cast<int32_t>(i)) = LockedFields[i]->Range;
    }
    // While selection painting has the two slots exchanged, the locked ranges' slot is
    // the one called Selection.
    TCompoundFragment& normalized = Flag(dfLockedSlotActive) ? *Selection : *LockedFragments;
    normalized.CopyRanges(LockedRanges);
    if (!LockedFields.empty())
        normalized.Normalize();

    FieldListDirtyFirst = FieldListAllParagraphs;
    FieldListDirtyLast = INT32_MAX;
    SetFlag(dfFieldListDirty, false);
    SetFlag(dfIndexEntriesValid, false);
}

void TDoc::UpdateIndexEntryList()
{
    UpdateFieldList();
    if (Flag(dfIndexEntriesValid))
        return;
    IndexEntries.clear();
    for (TField* field : FieldList) {
        if (field->Kind == fkField && field->TypeCode == ftIndexEntry)
            IndexEntries.push_back(field);
    }
    if (IndexEntriesByText) {
        std::stable_sort(
            IndexEntries.begin(), IndexEntries.end(), [](const TField* a, const TField* b) {
                const int32_t order =
                    CompareTextLocale(a->Instruction, b->Instruction, TLetterCase::Distinguish);
                if (order != 0)
                    return order < 0;
                return ComparePositions(a->Range.Start, b->Range.Start) < 0;
            });
    }
    SetFlag(dfIndexEntriesValid, true);
}
