/*
 * Keeps a Control Board list page's rows in step with its document, and holds the list rules the
 * page's widget uses. Refresh brings the document's list up to date through the subclass hooks and
 * compares it with the rows, refilling them when they differ. It then hands the result to
 * PlanListView, which picks the highlight and the first visible row. The document's panel view
 * state, reached through member pointers, keeps the remembered field and the first row between
 * refreshes. Type-ahead, the row kept after a deletion and the hover preview range are separate
 * helpers the widget calls itself.
 */
#include "panels/BoardListCore.h"

#include "layout/Line.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/PanelViewState.h"
#include "model/Par.h"
#include "panels/PanelRules.h"
#include "platform/TextCollation.h"

#include <algorithm>

TListRefreshPlan PlanListView(bool itemsChanged, int32_t rowCount, int32_t rememberedRow,
                              const std::function<int32_t()>& caretRow, int32_t& storedFirstRow,
                              const TListView& shown)
{
    const int32_t visibleRows = std::max(shown.VisibleRows, 1);
    const bool rememberedShows = rememberedRow >= shown.FirstVisibleRow &&
                                 rememberedRow < shown.FirstVisibleRow + visibleRows;
    // Nothing changes only when the items are the same and the list already highlights the
    // remembered row and shows it; any other case works out both values again.
    if (!itemsChanged && rememberedRow >= 0 && shown.HighlightRow == rememberedRow &&
        rememberedShows)
        return { TListChange::None, shown.HighlightRow, shown.FirstVisibleRow };

    int32_t highlight = rememberedRow;
    // No remembered row is listed, so the highlight falls back to the caret's row and the stored
    // first row is passed through AskToScroll.
    if (highlight < 0) {
        highlight = caretRow();
        storedFirstRow = TPanelViewState::AskToScroll(storedFirstRow);
    }
    int32_t first = storedFirstRow;
    // A negative stored row is a complement: ~first gives back the row it stands for (-4 gives 3),
    // and FirstRowShowing turns that into a first row that shows the highlight.
    if (first < 0)
        first = FirstRowShowing(highlight, ~first, visibleRows);
    // Keeps the last page full: with 10 rows and 4 visible, first rows 7 to 9 become 6; with fewer
    // rows than the view holds, the first row is 0. The result is written back, so the document
    // always stores a valid row.
    first = std::clamp(first, 0, std::max(0, rowCount - visibleRows));
    storedFirstRow = first;

    TListChange change = TListChange::None;
    if (itemsChanged)
        change = TListChange::Items;
    else if (highlight != shown.HighlightRow || first != shown.FirstVisibleRow)
        change = TListChange::View;
    return { change, highlight, first };
}

// --- The model ----------------------------------------------------------------------

int32_t TFieldListModel::RowOfField(int32_t fieldId) const
{
    if (fieldId == 0)
        return -1;
    const int32_t rows = RowCount();
    for (int32_t row = 0; row < rows; ++row) {
        if (RowFieldId(row) == fieldId)
            return row;
    }
    return -1;
}

int32_t& TFieldListModel::RememberedField(TDoc& doc) const
{
    return doc.Panels.*m_rememberedField;
}

int32_t& TFieldListModel::StoredFirstRow(TDoc& doc) const
{
    return doc.Panels.*m_storedFirstRow;
}

bool TFieldListModel::RowsShowList(const TDoc& doc) const
{
    const size_t count = ListedCount(doc);
    if (m_document != &doc || m_showsPlaceholder || count != static_cast<size_t>(RowCount()))
        return false;
    for (size_t i = 0; i < count; ++i) {
        if (!RowShowsListed(doc, i))
            return false;
    }
    return true;
}

TListRefreshPlan TFieldListModel::Refresh(TDoc& doc, const TListView& shown)
{
    if (doc.SelectionPreviewState != 0)
        return { TListChange::None, shown.HighlightRow, shown.FirstVisibleRow };
    BringListUpToDate(doc);
    // An empty list shows the placeholder. Later refreshes of the same empty document answer None,
    // so the panel leaves it alone, but a forced rebuild still answers Placeholder.
    if (ListedCount(doc) == 0) {
        const bool already = m_showsPlaceholder && m_document == &doc && !m_rebuild;
        ClearRows();
        m_document = &doc;
        m_showsPlaceholder = true;
        m_rebuild = false;
        return { already ? TListChange::None : TListChange::Placeholder, -1, 0 };
    }

    const bool changed = m_rebuild || !RowsShowList(doc);
    if (changed) {
        TakeListed(doc);
        m_document = &doc;
        m_showsPlaceholder = false;
        m_rebuild = false;
    }
    int32_t& remembered = RememberedField(doc);
    // The remembered field counts only while the document still has it and the rows list it;
    // otherwise the row is -1 and the plan falls back to the caret.
    const int32_t rememberedRow = doc.FieldById(remembered) ? RowOfField(remembered) : -1;
    // Called only when no remembered row was found; a caret outside every listed field gives row
    // 0.
    const auto caretRow = [this, &doc] { return std::max(0, RowOfField(FieldAtCaret(doc))); };
    const TListRefreshPlan plan =
        PlanListView(changed, RowCount(), rememberedRow, caretRow, StoredFirstRow(doc), shown);
    // The highlighted row's field becomes the remembered one, so the next refresh finds the same
    // item even when its row number has moved.
    if (plan.HighlightRow >= 0 && plan.HighlightRow < RowCount())
        remembered = RowFieldId(plan.HighlightRow);
    return plan;
}

// --- Type-ahead -------------------------------------------------------------------------

bool BeginsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix)
{
    if (prefix.empty())
        return true;
    if (text.size() < prefix.size())
        return false;
    return SameTextLocale(text.substr(0, prefix.size()), prefix);
}

bool TTypeAhead::IsTypeAheadCharacter(std::u16string_view character)
{
    constexpr char16_t Delete = 0x7F;
    // Only the first code unit is tested: control characters, the blank and Delete are refused,
    // and a surrogate pair passes by its leading unit.
    return !character.empty() && character.front() > u' ' && character.front() != Delete;
}

int32_t TTypeAhead::Type(std::u16string_view character, int32_t rowCount, const TTextOfRow& textOf,
                         int32_t highlightRow)
{
    if (!IsTypeAheadCharacter(character))
        return -1;
    m_prefix += character;
    int32_t row = FirstRowBeginningWithPrefix(rowCount, textOf);
    // No row begins with the longer prefix, so the search starts again from this character alone:
    // if no row begins with "abx", rows beginning with "x" are tried.
    if (row < 0) {
        m_prefix.assign(character);
        row = FirstRowBeginningWithPrefix(rowCount, textOf);
    }
    if (row < 0)
        return -1;
    // A highlight that already matches stays put. With rows "Apple" and "Apricot", Apricot
    // highlighted and the prefix "ap", the answer is -1 rather than Apple.
    const bool highlightMatches = highlightRow >= 0 && highlightRow < rowCount &&
                                  BeginsWithIgnoringCase(textOf(highlightRow), m_prefix);
    return highlightMatches ? -1 : row;
}

int32_t TTypeAhead::FirstRowBeginningWithPrefix(int32_t rowCount, const TTextOfRow& textOf) const
{
    for (int32_t row = 0; row < rowCount; ++row) {
        if (BeginsWithIgnoringCase(textOf(row), m_prefix))
            return row;
    }
    return -1;
}

int32_t RowKeptAfterDeletion(const std::vector<bool>& selected, int32_t highlightRow)
{
    const auto count = static_cast<int32_t>(selected.size());
    if (count == 0)
        return -1;
    const int32_t from = std::clamp(highlightRow, 0, count - 1);
    // Example: selected {no, yes, yes, no} with the highlight on row 1 keeps row 3; selected {no,
    // yes, yes} with the highlight on row 2 finds nothing below and keeps row 0.
    for (int32_t row = from; row < count; ++row) {
        if (!selected[static_cast<size_t>(row)])
            return row;
    }
    for (int32_t row = from - 1; row >= 0; --row) {
        if (!selected[static_cast<size_t>(row)])
            return row;
    }
    return -1;
}

namespace {

bool BeginsLine(const TPar& par, int32_t offset)
{
    return std::any_of(par.Lines.begin(), par.Lines.end(),
                       [offset](const TLine* line) { return line->FirstPosition == offset; });
}

} // namespace

bool HoverPreviewRange(TDoc& doc, TField& field, TTextRange& range)
{
    range = doc.GetFieldRange(&field);
    if (ComparePositions(range.Start, range.End) < 0) {
        const TPar& first = *doc.Par(range.Start.Paragraph);
        // The start steps back one character unless it opens the paragraph or one of its lines, or
        // the paragraph has no lines to check against.
        if (range.Start.Offset > 0 && !first.Lines.empty() &&
            !BeginsLine(first, range.Start.Offset))
            --range.Start.Offset;
        // The paragraph mark stays out.
        if (range.End.Offset < doc.Par(range.End.Paragraph)->Length() - 1)
            ++range.End.Offset;
    }
    // While a preview runs, the document's caret belongs to the preview, so the caret saved before
    // it is the one compared.
    const TTextPosition& caret = doc.SelectionPreviewState != 0 ? doc.PreviewSavedCaret : doc.Caret;
    return ComparePositions(caret, range.Start) != 0;
}
