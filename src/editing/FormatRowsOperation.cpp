#include "editing/FormatRowsOperation.h"

#include "foundation/MulDiv.h"
#include "model/Doc.h"
#include "model/PostActions.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace {

// Puts a recorded value into a row field and takes the field's value in its place.
template <typename TField>
void ExchangeField(TField& field, int32_t& value)
{
    const int32_t old = static_cast<int32_t>(field);
    field = static_cast<TField>(value);
    value = old;
}

// The table's width share in fiftieths of a percent of the width it was laid out for;
// nullopt when it was never laid out (no width to divide by) or has no cells.
std::optional<int32_t> TableWidthShare(const std::vector<TTableRow*>& rows)
{
    if (rows.empty() || rows.front()->FittedWidth <= 0)
        return std::nullopt;
    int64_t left = INT64_MAX;
    int64_t right = INT64_MIN;
    for (const TTableRow* row : rows) {
        const int32_t count = row->CellsInUse();
        if (count == 0 || row->Cells[static_cast<size_t>(count - 1)].Right == NotSet)
            continue;
        left = std::min<int64_t>(left, row->Left);
        right = std::max<int64_t>(right, row->Cells[static_cast<size_t>(count - 1)].Right);
    }
    if (right <= left)
        return std::nullopt;
    const int32_t share = MulDiv(ClampToInt32(right - left), 5000, rows.front()->FittedWidth);
    if (share < 0)
        return std::nullopt;
    return share;
}

// The place of RelativeWidth in the walk of the row's contents.
int32_t RelativeWidthField()
{
    static const int32_t field = [] {
        TTableRow row;
        int32_t index = 0;
        int32_t found = -1;
        ForEachRowContentField(row, row, [&](const auto& value, const auto&) {
            if (static_cast<const void*>(&value) == static_cast<const void*>(&row.RelativeWidth))
                found = index;
            ++index;
        });
        return found;
    }();
    return field;
}

} // namespace

TFormatRowsOperation::TFormatRowsOperation(TDoc& doc, int32_t tableParagraph,
                                           const std::vector<int32_t>& rowIds,
                                           const std::vector<TTableRow>& contents,
                                           const TRowScrollPoints& scroll)
    : TSubOperation(doc), m_scroll(scroll)
{
    TTextRange table {};
    m_firstParagraph =
        doc.GetTableRange(tableParagraph, table) ? table.Start.Paragraph : tableParagraph;
    const size_t count = std::min(rowIds.size(), contents.size());
    for (size_t i = 0; i < count; ++i) {
        TTableRow* row = doc.TableRowById(rowIds[i]);
        if (!row)
            continue;
        TRowChanges changes { .RowId = rowIds[i], .Fields = {} };
        int32_t field = 0;
        ForEachRowContentField(*row, contents[i], [&](const auto& now, const auto& wanted) {
            if (now != wanted)
                changes.Fields.push_back({ field, static_cast<int32_t>(wanted) });
            ++field;
        });
        if (!changes.Fields.empty())
            m_rows.push_back(std::move(changes));
    }
}

size_t TFormatRowsOperation::ChangedFieldCount() const
{
    size_t count = 0;
    for (const TRowChanges& row : m_rows)
        count += row.Fields.size();
    return count;
}

void TFormatRowsOperation::Undo()
{
    Exchange();
    KeepViewAt(m_scroll.UndoX, m_scroll.UndoY);
}

void TFormatRowsOperation::Redo()
{
    Exchange();
    KeepViewAt(m_scroll.RedoX, m_scroll.RedoY);
}

void TFormatRowsOperation::KeepViewAt(int32_t x, int32_t y) const
{
    if (x == NoAnchor)
        return;
    TPostActions& post = Doc.GetPostActions();
    post.AnchorX = x;
    post.AnchorY = y;
    post.AnchorParagraph = m_scroll.Position.Paragraph;
    post.AnchorOffset = m_scroll.Position.Offset;
}

void TFormatRowsOperation::Exchange()
{
    std::vector<TTableRow*> rows;
    Doc.GetTableRowsOf(m_firstParagraph, rows);
    std::vector<TWidthShare> shares;
    for (const TTableRow* row : rows) {
        if (Doc.TableRowById(row->Id) == row && row->RelativeWidth > 0)
            shares.push_back({ row->Id, row->RelativeWidth });
    }
    for (TRowChanges& changes : m_rows) {
        TTableRow* row = Doc.TableRowById(changes.RowId);
        if (!row)
            continue;
        int32_t field = 0;
        auto next = changes.Fields.begin();
        ForEachRowContentField(*row, *row, [&](auto& value, const auto&) {
            if (next != changes.Fields.end() && next->Field == field) {
                ExchangeField(value, next->Value);
                ++next;
            }
            ++field;
        });
    }
    UpdateShares(rows);
    m_shares = std::move(shares);
    for (TTableRow* row : rows)
        row->Changed = 1;
    Doc.ClearTableCache();
    Doc.MarkChanged(m_firstParagraph);
}

// The first application works the rows' width shares out from their new widths, so
// that layout does not scale the table back to its old width; later exchanges put back
// the shares the rows had before the exchange before, so that undo restores them
// exactly rather than as a rounded recomputation.
void TFormatRowsOperation::UpdateShares(const std::vector<TTableRow*>& rows)
{
    if (m_sharesKnown) {
        for (const TWidthShare& saved : m_shares) {
            if (TTableRow* row = Doc.TableRowById(saved.RowId))
                row->RelativeWidth = saved.Share;
        }
        return;
    }
    m_sharesKnown = true;
    const std::optional<int32_t> share = TableWidthShare(rows);
    if (!share)
        return;
    // A share that the new contents set themselves is the caller's choice.
    std::vector<int32_t> chosen;
    for (const TRowChanges& changes : m_rows) {
        for (const TFieldChange& change : changes.Fields) {
            if (change.Field == RelativeWidthField())
                chosen.push_back(changes.RowId);
        }
    }
    for (TTableRow* row : rows) {
        if (Doc.TableRowById(row->Id) == row && row->RelativeWidth > 0 &&
            std::find(chosen.begin(), chosen.end(), row->Id) == chosen.end())
            row->RelativeWidth = *share;
    }
}

bool RecordRowContents(TDoc& doc, int32_t tableParagraph, const std::vector<int32_t>& rowIds,
                       const std::vector<TTableRow>& contents, const TRowScrollPoints& scroll)
{
    auto operation =
        std::make_unique<TFormatRowsOperation>(doc, tableParagraph, rowIds, contents, scroll);
    if (operation->Empty())
        return false;
    operation->Redo();
    doc.AddSubOperation(std::move(operation));
    TPostActions& post = doc.GetPostActions();
    post.Caret = doc.Caret;
    post.Selection->CopyRanges(*doc.Selection);
    return true;
}
