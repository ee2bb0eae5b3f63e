#pragma once

#include "editing/RowFormatRequest.h"
#include "editing/SubOperation.h"
#include "model/TableRow.h"

#include <cstdint>
#include <vector>

// New contents for rows of one table. Only the fields that differ are kept (a row holds
// 63 cell records, and a border drag changes a handful of values), each by its place in
// the walk of ForEachRowContentField; rows are named by id. Undo and redo exchange
// those fields with the rows', and each leaves the view at its own scroll point.
class TFormatRowsOperation : public TSubOperation
{
public:
    // tableParagraph: any paragraph of the table. contents: one per id. scroll: where the
    // view goes after each exchange.
    TFormatRowsOperation(TDoc& doc, int32_t tableParagraph, const std::vector<int32_t>& rowIds,
                         const std::vector<TTableRow>& contents,
                         const TRowScrollPoints& scroll = {});

    // Whether no listed row would change.
    bool Empty() const { return m_rows.empty(); }
    // The number of fields kept over all rows.
    size_t ChangedFieldCount() const;

    void Undo() override;
    void Redo() override;

private:
    struct TFieldChange
    {
        int32_t Field { 0 }; // position in the walk of ForEachRowContentField
        int32_t Value { 0 }; // the value to put in
    };
    struct TRowChanges
    {
        int32_t RowId { 0 };
        std::vector<TFieldChange> Fields; // ascending by Field
    };
    struct TWidthShare
    {
        int32_t RowId { 0 };
        int32_t Share { 0 };
    };

    void Exchange();
    void UpdateShares(const std::vector<TTableRow*>& rows);
    // The post actions keep the view at the point (in twips), when there is one.
    void KeepViewAt(int32_t x, int32_t y) const;

    std::vector<TRowChanges> m_rows;
    int32_t m_firstParagraph { 0 };
    // The width shares (those set) that the rows had before the last exchange.
    std::vector<TWidthShare> m_shares;
    bool m_sharesKnown { false };
    TRowScrollPoints m_scroll;
};

// Gives the rows their new contents as one recorded change, as they stand (no
// snapping, no repair); nothing is recorded when no row changes. Returns whether
// something changed.
bool RecordRowContents(TDoc& doc, int32_t tableParagraph, const std::vector<int32_t>& rowIds,
                       const std::vector<TTableRow>& contents, const TRowScrollPoints& scroll = {});
