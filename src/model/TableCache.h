#pragma once

#include "model/TextPosition.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TDoc;
class TPar;
struct TTableRow;

// One row of a table as its paragraphs lay it out.
struct TTableRowSpan
{
    int32_t FirstParagraph { 0 };
    // The row-end paragraph, or the table's last paragraph when the row has none.
    int32_t LastParagraph { 0 };
    bool HasRowEnd { false };
    // Never null: a stand-in record when the document names none (see TTableCache).
    TTableRow* Row { nullptr };
    // The first paragraph of each cell; cell i runs up to the next one's start (the
    // last cell up to the row end). Never more cells than the record has room for.
    std::vector<int32_t> CellStarts;

    int32_t CellCount() const { return static_cast<int32_t>(CellStarts.size()); }
    // The last paragraph of cell i (before the row end).
    int32_t CellLast(int32_t i) const;
};

struct TTableInfo
{
    TTextRange Range; // first paragraph, 0 .. last paragraph, its length
    std::vector<TTableRowSpan> Rows;

    // The row that holds the paragraph, -1 when none does.
    int32_t RowOf(int32_t paragraph) const;
};

// The tables of a document, found on first request and kept until the paragraph list
// changes (another count or change counter) or the cache is cleared. A table found is
// never changed; whoever holds it keeps it alive through a rebuild.
//
// A table read from a damaged file may lack what layout needs; the cache makes up for
// it so that every row it serves has a usable record of its own:
// - a row-end tag naming no record, a missing row end at the table's end, or a record
//   already named by an earlier row of the same table gets a stand-in record with its
//   cells spread evenly (unplaced);
// - a record without cells gets a stand-in with as many cells as the row has;
// - cells beyond the record's count are folded into its last cell.
// Stand-ins live as long as the document: boxes laid out earlier may still point at
// them after the cache has been rebuilt.
class TTableCache
{
public:
    // nullptr when the paragraph is not a table paragraph.
    std::shared_ptr<const TTableInfo> Find(const TDoc& doc, int32_t paragraph);
    void Clear() { m_tables.clear(); }
    bool Empty() const { return m_tables.empty(); }

private:
    bool IsCurrent(const TDoc& doc) const;
    std::shared_ptr<const TTableInfo> Build(const TDoc& doc, int32_t paragraph);
    void AddRow(const TDoc& doc, TTableInfo& table, int32_t first, int32_t last);
    TTableRow* RecordOfRow(const TDoc& doc, int32_t last, bool hasRowEnd, int32_t cellCount);
    TTableRow* StandIn(const TPar* key, const TTableRow* model, int32_t cellCount);

    std::vector<std::shared_ptr<const TTableInfo>> m_tables;
    int32_t m_parCount { -1 };
    int32_t m_changeCounter { 0 };
    std::unordered_map<const TPar*, std::unique_ptr<TTableRow>> m_standIns;
    std::unordered_set<const TTableRow*> m_namedInTable; // while a table is built
};

// The id a row-end paragraph's tag (kind 27) holds; 0 when it holds none.
int32_t RowEndTagValue(const TPar& paragraph);
