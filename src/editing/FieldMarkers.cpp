#include "editing/FieldSubOperations.h"
#include "model/Doc.h"
#include "model/EditingFlags.h"
#include "model/Field.h"
#include "model/Par.h"
#include "model/PostActions.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

// Fields live in the text only through their markers. An edit that would split a field
// lifts the markers at or inside the edited range first and puts them back at the edit
// point afterwards; a field wholly inside a deleted range goes with it.

namespace {

using TSaved = TDoc::TSavedFieldMarker;

bool IsBookmarkOrIndexEntry(const TField& field)
{
    return field.Kind == fkBookmark || (field.Kind == fkField && field.TypeCode == ftIndexEntry);
}

bool SamePlace(const TSaved& record, const TTextPosition& position)
{
    return record.Paragraph == position.Paragraph && record.Position == position.Offset;
}

TTextPosition At(int32_t paragraph, int32_t offset)
{
    TTextPosition position;
    MakePosition(paragraph, offset, position);
    return position;
}

// Which markers of a range are lifted.
class TMarkerScan
{
public:
    TMarkerScan(TDoc& doc, bool atInsertion, std::vector<TSaved>& records)
        : m_doc(doc), m_atInsertion(atInsertion), m_records(records)
    {}

    // The tags from the one just behind the character before from up to those standing
    // at to (to = the paragraph's length: the stream end).
    void ScanParagraph(int32_t paragraph, int32_t from, int32_t to)
    {
        const TPar& par = *m_doc.Par(paragraph);
        const int32_t begin = TagsAtPosition(par, from).From;
        const int32_t end = to >= par.Length() ? par.Stream.Size() : TagsAtPosition(par, to).To;
        for (const TStreamItem& item :
             TStreamItems(par.Stream.Data(), par.Stream.Size(), begin, from)) {
            if (item.Offset >= end)
                break;
            if (item.IsTag() && (item.Tag.Kind == tkFieldStart || item.Tag.Kind == tkFieldEnd))
                Consider(item.Tag, paragraph, item.Position);
        }
    }

private:
    void Consider(TParTag tag, int32_t paragraph, int32_t position)
    {
        TField* field = m_doc.FieldById(tag.Value);
        if (!field)
            return;
        const bool isEnd = tag.Kind == tkFieldEnd;
        if (m_atInsertion ? TakenAtInsertion(*field, isEnd) : TakenFromRange(*field))
            m_records.push_back({ field, isEnd, paragraph, position });
    }

    bool TakenAtInsertion(const TField& field, bool isEnd) const
    {
        const bool keepBookmarks = m_doc.Flag(dfLiftBookmarksOnInsert);
        const bool bookmarkLike = IsBookmarkOrIndexEntry(field);
        if (bookmarkLike && !keepBookmarks)
            return false;
        if (isEnd && !(bookmarkLike && StartRecorded(field)))
            return false;
        if (m_doc.Flag(dfLiftEveryStartMarker))
            return true;
        return field.Kind == fkField || field.Kind == fkNoteReference ||
               field.Kind == fkNoteNumber || field.Kind == fkBookmark;
    }

    bool TakenFromRange(const TField& field) const
    {
        if (!m_doc.Flag(dfContainerMarkersOnly))
            return true;
        return field.Kind == fkNoteText || field.Kind == fkHeaderFooter;
    }

    bool StartRecorded(const TField& field) const
    {
        return std::any_of(m_records.begin(), m_records.end(),
                           [&](const TSaved& r) { return r.Field == &field && !r.IsEnd; });
    }

    TDoc& m_doc;
    bool m_atInsertion;
    std::vector<TSaved>& m_records;
};

// Decides for each lifted start marker whether its field is kept, deleted with the
// range or left to go with the text.
class TMarkerPairing
{
public:
    TMarkerPairing(TDoc& doc, const TTextPosition& start, const TTextPosition& end)
        : m_doc(doc), m_start(start), m_end(end)
    {}

    void Run(std::vector<TSaved>& records)
    {
        std::vector<bool> drop(records.size(), false);
        for (size_t i = 0; i < records.size(); ++i) {
            if (records[i].IsEnd || drop[i])
                continue;
            const size_t e = LaterEnd(records, i);
            if (SamePlace(records[i], m_end)) {
                // A field that starts where the range ends is not cut; its end follows.
                if (e < records.size())
                    ++i;
                continue;
            }
            if (e >= records.size())
                continue;
            switch (Decide(records[i], records[e])) {
            case TFate::Keep:
                break;
            case TFate::GoesWithText:
                drop[i] = drop[e] = true;
                break;
            case TFate::Delete:
                DeleteField(records[i], records[e]);
                drop[i] = drop[e] = true;
                break;
            }
        }
        size_t kept = 0;
        for (size_t i = 0; i < records.size(); ++i) {
            if (!drop[i])
                records[kept++] = records[i];
        }
        records.resize(kept);
    }

private:
    enum class TFate
    {
        Keep,
        GoesWithText,
        Delete,
    };

    static size_t LaterEnd(const std::vector<TSaved>& records, size_t i)
    {
        for (size_t j = i + 1; j < records.size(); ++j) {
            if (records[j].IsEnd && records[j].Field == records[i].Field)
                return j;
        }
        return records.size();
    }

    TFate Decide(const TSaved& start, const TSaved& end) const
    {
        const TField& field = *start.Field;
        // The deleting routine takes notes away with their text.
        if (field.Kind == fkNoteReference)
            return TFate::GoesWithText;
        // Paragraphs that move take the containers wholly inside them along; deleting
        // one here would lose the note or header it holds.
        if (m_doc.Flag(dfContainerMarkersOnly))
            return TFate::GoesWithText;
        if (m_doc.Flag(dfKeepEmptiedField) && SamePlace(start, m_start) && SamePlace(end, m_end))
            return TFate::Keep;
        if (SamePlace(end, m_start) && !m_doc.Flag(dfResetCaretParagraph) && !EndsPastStory())
            return TFate::Keep;
        return TFate::Delete;
    }

    bool EndsPastStory() const
    {
        const int32_t story = m_doc.StoryOfParagraph(m_doc.Caret.Paragraph);
        return m_end.Offset == 0 && m_end.Paragraph == m_doc.StoryLast(story) + 1;
    }

    void DeleteField(const TSaved& start, const TSaved& end)
    {
        const TMarkerPlace startPlace { start.Paragraph, start.Position, 0 };
        const TMarkerPlace endPlace { end.Paragraph, end.Position, 0 };
        auto step = std::make_unique<TInsDelFieldOperation>(
            m_doc, *start.Field, TInsDelFieldOperation::fmBoth, startPlace, endPlace, true);
        step->Redo();
        m_doc.AddSubOperation(std::move(step));
    }

    TDoc& m_doc;
    TTextPosition m_start;
    TTextPosition m_end;
};

// An end marker restored at a paragraph's start belongs at the end of the paragraph
// before, unless it closes a bookmark that opens the paragraph or an index entry.
bool EndBelongsBefore(TDoc& doc, const TSaved& record, const TTextPosition& target)
{
    if (target.Paragraph >= doc.ParCount() ||
        target.Paragraph > doc.StoryLast(doc.StoryOfParagraph(target.Paragraph - 1)))
        return true;
    const TField& field = *record.Field;
    if (field.Kind == fkField && field.TypeCode == ftIndexEntry)
        return false;
    if (field.Kind != fkBookmark)
        return true;
    const auto first = StreamTagAt(doc.Par(target.Paragraph)->Stream, 0);
    if (!first)
        return true;
    return !(first->Kind == tkFieldStart && first->Value == field.Id);
}

} // namespace

void TDoc::SetFieldMarker(TField* field, int32_t paragraph, int32_t count, bool present,
                          int32_t which, int32_t position)
{
    if (!field)
        return;
    const TMarkerPlace place { paragraph, position, count };
    const uint8_t marker =
        which == 0 ? TInsDelFieldOperation::fmStart : TInsDelFieldOperation::fmEnd;
    auto step =
        std::make_unique<TInsDelFieldOperation>(*this, *field, marker, place, place, present);
    step->Redo();
    AddSubOperation(std::move(step));
}

void TDoc::AddFieldMarkers(TField* field, int32_t startParagraph, int32_t startPosition,
                           int32_t endParagraph, int32_t endPosition)
{
    if (!field)
        return;
    const TMarkerPlace start { startParagraph, startPosition, 0 };
    const TMarkerPlace end { endParagraph, endPosition, INT32_MAX };
    auto step = std::make_unique<TInsDelFieldOperation>(
        *this, *field, TInsDelFieldOperation::fmBoth, start, end, false);
    step->Redo();
    AddSubOperation(std::move(step));
}

void TDoc::SaveFieldMarkersInRange(const TTextPosition& start, const TTextPosition& end,
                                   bool atPoint)
{
    ++LiftedFieldMarkers;
    std::vector<TSaved>& records = SavedFieldMarkers.emplace_back();
    if (!HasFields() || start.Paragraph < 0 || start.Paragraph >= ParCount())
        return;

    // Only the story of the range is scanned: the paragraph after a story's last one
    // starts another story, whose markers an edit here must not take.
    const int32_t storyLast = StoryLast(StoryOfParagraph(start.Paragraph));
    TTextPosition last = end;
    if (last.Paragraph < storyLast && last.Offset >= Par(last.Paragraph)->Length())
        last = At(last.Paragraph + 1, 0);

    TMarkerScan scan(*this, atPoint, records);
    const int32_t lastScanned = std::min(last.Paragraph, storyLast);
    for (int32_t p = start.Paragraph; p <= lastScanned; ++p) {
        const int32_t length = Par(p)->Length();
        const int32_t from = p == start.Paragraph ? start.Offset : 0;
        const int32_t to = p == last.Paragraph ? std::min(last.Offset, length) : length;
        scan.ScanParagraph(p, std::clamp(from, 0, length), to);
    }
    TMarkerPairing(*this, start, last).Run(records);

    // What stays lifted leaves the stream, so that the edit cannot take it along.
    for (auto record = records.rbegin(); record != records.rend(); ++record)
        SetFieldMarker(record->Field, record->Paragraph, 0, true, record->IsEnd ? 1 : 0,
                       record->Position);
}

void TDoc::RestoreFieldMarkers(const TTextPosition& start, const TTextPosition& end)
{
    if (!SavedFieldMarkers.empty()) {
        const std::vector<TSaved> records = std::move(SavedFieldMarkers.back());
        SavedFieldMarkers.pop_back();
        for (const TSaved& record : records) {
            TTextPosition target = SamePlace(record, start) ? start : end;
            if (record.IsEnd && target.Offset == 0 && target.Paragraph > 0 &&
                EndBelongsBefore(*this, record, target)) {
                const int32_t before = std::min(target.Paragraph, ParCount()) - 1;
                target = At(before, Par(before)->Length());
            }
            SetFieldMarker(record.Field, target.Paragraph, INT32_MAX, false, record.IsEnd ? 1 : 0,
                           target.Offset);
        }
        GetPostActions().Caret = end;
    }
    if (LiftedFieldMarkers > 0)
        --LiftedFieldMarkers;
    ReorderNoteStories();
}
