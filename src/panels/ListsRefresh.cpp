/*
 * Decides which of the document's lists the Lists page shows and whether its list box must be
 * filled again. CollectListUses walks every paragraph, then every style, and records for each list
 * id that passes the filter whether it is used directly, through a paragraph style, or only
 * carried by a style. TListsPageModel::Refresh compares those uses with what it took at the last
 * fill (ShowsUses), takes them again when they differ (TakeUses), and plans the list box as Items,
 * View, Placeholder or None, together with the highlight row and first visible row. Along the way
 * it reads the document's remembered list and may move its stored first visible row. While a
 * selection preview runs it plans nothing.
 */
#include "panels/ListsRefresh.h"

#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "panels/PanelRules.h"

#include <algorithm>

namespace {

// The list of a list id, when it passes the filter.
const TAutoList* FilteredList(const TDoc& doc, int32_t id, int32_t filter)
{
    // Ids 0 and NotSet mean that the paragraph or style carries no list, so they never reach the
    // filter.
    if (id == 0 || id == NotSet)
        return nullptr;
    const TAutoList* list = doc.ListById(id);
    return list && ListPassesFilter(*list, filter) ? list : nullptr;
}

// Finds the use of the id, or appends a fresh one (no usage bits, FirstStyle -1) so that uses stay
// in the order their ids were first met; the reference returned holds only until the next append,
// since emplace_back may reallocate the vector.
TListUse& UseOf(std::vector<TListUse>& uses, int32_t id)
{
    const auto found = std::find_if(uses.begin(), uses.end(),
                                    [id](const TListUse& use) { return use.ListId == id; });
    return found != uses.end() ? *found : uses.emplace_back(TListUse { id, 0, -1 });
}

} // namespace

bool ListPassesFilter(const TAutoList& list, int32_t filter)
{
    // ListFilterAll admits every kind; any other filter value must equal the list's Kind()
    // exactly.
    return filter == ListFilterAll || list.Kind() == filter;
}

std::vector<TListUse> CollectListUses(const TDoc& doc, int32_t filter)
{
    std::vector<TListUse> uses;
    const TStyleList* styles = doc.Styles.get();
    // Paragraphs are walked first, so lists used in the text come in order of first use, ahead of
    // those that only styles carry.
    for (int32_t p = 0; p < doc.ParCount(); ++p) {
        const TParFormat& format = doc.Par(p)->Format;
        const int32_t id = format[TParAttr::List];
        if (!FilteredList(doc, id, filter))
            continue;
        TListUse& use = UseOf(uses, id);
        const int32_t styleIndex = format[TParAttr::Style];
        // A paragraph counts as using its list through the style only when its style itself has a
        // list; otherwise the use is direct. Example: list 5 on a paragraph of style 2 (which has
        // a list) gives luThroughStyle and FirstStyle 2, and a later paragraph with list 5 under a
        // style without a list adds luDirect, giving Usage 3.
        const TStyle* style = styles ? styles->Find(styleIndex) : nullptr;
        if (style && style->HasList()) {
            use.Usage |= luThroughStyle;
            if (use.FirstStyle < 0)
                use.FirstStyle = styleIndex;
        } else {
            use.Usage |= luDirect;
        }
    }
    // A style's list that no paragraph uses gets an entry with Usage 0 here, after all paragraph
    // lists and in style order; lists already met are left as they are.
    for (int32_t s = 0; styles && s < styles->Count(); ++s) {
        const int32_t id = (*styles)[s].ParDiffs[TParAttr::List];
        if ((*styles)[s].HasList() && FilteredList(doc, id, filter))
            UseOf(uses, id);
    }
    return uses;
}

int32_t FirstRowShowingInColumns(int32_t row, int32_t firstVisibleRow, int32_t rowsPerColumn,
                                 int32_t columns)
{
    // Both counts are raised to at least 1, so a list box lower than one row still scrolls by
    // whole columns of one row.
    rowsPerColumn = std::max(rowsPerColumn, 1);
    columns = std::max(columns, 1);
    // When the row already lies among the rowsPerColumn * columns rows in view, the view does not
    // move.
    const int32_t first = FirstRowShowing(row, firstVisibleRow, rowsPerColumn * columns);
    if (first == firstVisibleRow)
        return first;
    // The row's column comes in as the first or the last one shown.
    const int32_t column = row / rowsPerColumn;
    const int32_t firstColumn = row < firstVisibleRow ? column : std::max(column - columns + 1, 0);
    return firstColumn * rowsPerColumn;
}

// The shown lists match only when the ids come in the same order with the same usage and first
// style, each id still resolves to the same object, and that object still equals the copy kept at
// the last fill; the copy catches a definition edited in place, the pointer one that was replaced.
bool TListsPageModel::ShowsUses(const TDoc& doc, const std::vector<TListUse>& uses) const
{
    if (uses.size() != m_lists.size())
        return false;
    for (size_t i = 0; i < uses.size(); ++i) {
        const TShownList& shown = m_lists[i];
        const TAutoList* list = doc.ListById(uses[i].ListId);
        if (shown.Object != list || shown.Use.ListId != uses[i].ListId ||
            shown.Use.Usage != uses[i].Usage || shown.Use.FirstStyle != uses[i].FirstStyle ||
            !AutoListsEqual(*shown.Copy, *list, 0))
            return false;
    }
    return true;
}

// Each shown list keeps its own copy of the definition, so a later ShowsUses can tell whether the
// document's list changed since this fill.
void TListsPageModel::TakeUses(const TDoc& doc, const std::vector<TListUse>& uses)
{
    m_lists.clear();
    for (const TListUse& use : uses) {
        const TAutoList* list = doc.ListById(use.ListId);
        auto copy = std::make_unique<TAutoList>();
        copy->Assign(*list);
        m_lists.push_back({ use, list, std::move(copy) });
    }
}

TListsRefreshPlan TListsPageModel::Refresh(TDoc& doc, int32_t filter, bool& listsChanged,
                                           const TListsView& shown)
{
    // During a selection preview the page keeps whatever it shows, so the plan just repeats the
    // current highlight and first visible row.
    if (doc.SelectionPreviewState != 0)
        return { TListChange::None, shown.HighlightRow, shown.FirstVisibleRow };
    const std::vector<TListUse> uses = CollectListUses(doc, filter);
    // m_rebuild starts true and an empty list box forces a fill as well, so the first refresh
    // always takes the uses.
    const bool changed = m_rebuild || !shown.HasItems || !ShowsUses(doc, uses);

    if (changed)
        TakeUses(doc, uses);

    TPanelViewState& state = doc.Panels;
    // The list the document remembers decides the highlight; when it is not among the shown lists,
    // the caret paragraph's list is highlighted instead and the stored first visible row (treated
    // as 0 when negative) moves so that its row is in view. The row may stay -1 when neither list
    // is shown.
    int32_t row = RowOfList(state.CurrentList);
    if (row < 0) {
        row = RowOfList(doc.CurrentParFormat[TParAttr::List]);
        if (row >= 0)
            state.ListFirstRow = FirstRowShowingInColumns(row, std::max(state.ListFirstRow, 0),
                                                          shown.RowsPerColumn, shown.Columns);
    }
    // The caller's flag is consumed here whatever the outcome, so a change it reported leads to
    // exactly one Items plan.
    const bool rebuild = changed || listsChanged;
    listsChanged = false;
    // Nothing was rebuilt and neither the highlight nor the scroll position moved, so the list box
    // is left alone.
    if (!rebuild && row == shown.HighlightRow && state.ListFirstRow == shown.FirstVisibleRow)
        return { TListChange::None, row, state.ListFirstRow };
    // The forced rebuild ends only once a plan that changes the list box is returned.
    m_rebuild = false;
    TListChange change = rebuild ? TListChange::Items : TListChange::View;
    // With no lists to show, the plan becomes Placeholder even when only the view would have
    // changed.
    if (m_lists.empty())
        change = TListChange::Placeholder;
    return { change, row, state.ListFirstRow };
}

// A list's row is its index in m_lists; -1 for no list, NotSet, or a list not shown.
int32_t TListsPageModel::RowOfList(int32_t listId) const
{
    if (listId == 0 || listId == NotSet)
        return -1;
    const auto found =
        std::find_if(m_lists.begin(), m_lists.end(),
                     [listId](const TShownList& list) { return list.Use.ListId == listId; });
    return found == m_lists.end() ? -1 : static_cast<int32_t>(found - m_lists.begin());
}
