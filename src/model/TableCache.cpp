/*
 * Finds the table around a paragraph and splits it into rows and cells. Each table stays cached
 * until the document's paragraph count or change counter moves. Build widens the run of table
 * paragraphs within one story and cuts a row after each paragraph ending in a row-end code. AddRow
 * starts a cell after each paragraph ending in a cell-end code, and takes the row's record from
 * RecordOfRow, which falls back to StandIn when the document's record is missing, empty or already
 * used earlier in the same table.
 */
#include "model/TableCache.h"

#include "model/Doc.h"
#include "model/TableRow.h"

#include <algorithm>

namespace {

uint8_t EndCode(const TPar& paragraph)
{
    // Gives 0 for an empty paragraph, which therefore ends neither a cell nor a row.
    return paragraph.Length() > 0 ? paragraph.CodeAt(paragraph.Length() - 1) : 0;
}

} // namespace

int32_t RowEndTagValue(const TPar& paragraph)
{
    for (const TStreamItem& item : TStreamItems(paragraph)) {
        if (item.IsTag() && item.Tag.Kind == tkRowEnd)
            return item.Tag.Value;
    }
    return 0;
}

int32_t TTableRowSpan::CellLast(int32_t i) const
{
    // Example: with starts {10, 12, 15} and last paragraph 17 holding a row end, cell 0 ends at 11
    // and cell 2 at 16, the row end excluded.
    if (i + 1 < CellCount())
        return CellStarts[static_cast<size_t>(i + 1)] - 1;
    return HasRowEnd ? LastParagraph - 1 : LastParagraph;
}

int32_t TTableInfo::RowOf(int32_t paragraph) const
{
    // Rows are stored in paragraph order without overlap, so the first row whose last paragraph is
    // not before the paragraph is the only candidate.
    const auto row = std::lower_bound(
        Rows.begin(), Rows.end(), paragraph,
        [](const TTableRowSpan& span, int32_t p) { return span.LastParagraph < p; });
    if (row == Rows.end() || row->FirstParagraph > paragraph)
        return -1;
    return static_cast<int32_t>(row - Rows.begin());
}

std::shared_ptr<const TTableInfo> TTableCache::Find(const TDoc& doc, int32_t paragraph)
{
    if (paragraph < 0 || paragraph >= doc.ParCount() || !doc.Par(paragraph)->IsTableParagraph())
        return nullptr;
    if (!IsCurrent(doc)) {
        m_tables.clear();
        m_parCount = doc.ParCount();
        m_changeCounter = doc.ChangeCounter;
    }
    for (const std::shared_ptr<const TTableInfo>& table : m_tables) {
        if (table->Range.Start.Paragraph <= paragraph && paragraph <= table->Range.End.Paragraph)
            return table;
    }
    m_tables.push_back(Build(doc, paragraph));
    return m_tables.back();
}

bool TTableCache::IsCurrent(const TDoc& doc) const
{
    return m_parCount == doc.ParCount() && m_changeCounter == doc.ChangeCounter;
}

std::shared_ptr<const TTableInfo> TTableCache::Build(const TDoc& doc, int32_t paragraph)
{
    const int32_t story = doc.StoryOfParagraph(paragraph);
    const int32_t storyFirst = doc.StoryFirst(story);
    const int32_t storyLast = std::min(doc.StoryLast(story), doc.ParCount() - 1);
    int32_t first = paragraph;
    // Grows in both directions while the neighbours are table paragraphs, but never across the
    // story's bounds, so tables in two stories never merge.
    while (first > storyFirst && doc.Par(first - 1)->IsTableParagraph())
        --first;
    int32_t last = paragraph;
    while (last < storyLast && doc.Par(last + 1)->IsTableParagraph())
        ++last;

    auto built = std::make_shared<TTableInfo>();
    TTableInfo& table = *built;
    // Cleared for each table, so a record that another table uses does not count as named twice.
    m_namedInTable.clear();
    MakeRange(first, 0, last, doc.Par(last)->Length(), table.Range);
    int32_t rowFirst = first;
    for (int32_t p = first; p <= last; ++p) {
        if (EndCode(*doc.Par(p)) == ccRowEnd) {
            AddRow(doc, table, rowFirst, p);
            rowFirst = p + 1;
        }
    }
    // Trailing paragraphs with no row end still form a row, with HasRowEnd false.
    if (rowFirst <= last)
        AddRow(doc, table, rowFirst, last);
    return built;
}

void TTableCache::AddRow(const TDoc& doc, TTableInfo& table, int32_t first, int32_t last)
{
    TTableRowSpan span;
    span.FirstParagraph = first;
    span.LastParagraph = last;
    span.HasRowEnd = EndCode(*doc.Par(last)) == ccRowEnd;
    const int32_t contentLast = span.HasRowEnd ? last - 1 : last;
    for (int32_t p = first; p <= contentLast; ++p) {
        // Example: paragraphs 5 (cell end), 6, 7 (cell end) and 8 (row end) give starts {5, 6};
        // paragraph 8 is the row end and is not scanned.
        if (p == first || EndCode(*doc.Par(p - 1)) == ccCellEnd)
            span.CellStarts.push_back(p);
    }
    span.Row = RecordOfRow(doc, last, span.HasRowEnd, span.CellCount());
    // Surplus starts are cut off, so their paragraphs fall into the last kept cell through
    // CellLast; the record here always has at least one cell.
    if (span.CellCount() > span.Row->CellsInUse())
        span.CellStarts.resize(static_cast<size_t>(span.Row->CellsInUse()));
    table.Rows.push_back(std::move(span));
}

TTableRow* TTableCache::RecordOfRow(const TDoc& doc, int32_t last, bool hasRowEnd,
                                    int32_t cellCount)
{
    const TPar* key = doc.Par(last);
    TTableRow* record = hasRowEnd ? doc.TableRowById(RowEndTagValue(*key)) : nullptr;
    // A record named by an earlier row of the same table would link the rows into a
    // loop; the later row gets a copy.
    if (record && record->CellsInUse() > 0 && m_namedInTable.insert(record).second)
        return record;
    return StandIn(key, record, cellCount);
}

TTableRow* TTableCache::StandIn(const TPar* key, const TTableRow* model, int32_t cellCount)
{
    // Keyed by the row-end paragraph's address and never erased here, so a rebuild reuses and
    // overwrites the same record.
    std::unique_ptr<TTableRow>& standIn = m_standIns[key];
    if (!standIn)
        standIn = std::make_unique<TTableRow>();
    // A record named twice keeps its cells in the copy; a record without cells, or
    // none at all, gets the row's cells spread evenly by the next fitting.
    if (model && model->CellsInUse() > 0) {
        *standIn = *model;
    } else {
        *standIn = TTableRow {};
        // A row made of only its row-end paragraph counts 0 cells and gets 1.
        standIn->CellCount = std::clamp(cellCount, 1, MaxTableCells);
    }
    // The copy belongs to no document table and no chain of rows, and Changed marks it as needing
    // refitting.
    standIn->Id = 0;
    standIn->PreviousRow = nullptr;
    standIn->NextRow = nullptr;
    standIn->Changed = 1;
    return standIn.get();
}
