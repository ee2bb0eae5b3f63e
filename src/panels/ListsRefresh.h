#pragma once

#include "panels/BoardListCore.h"

#include <cstdint>
#include <memory>
#include <vector>

class TAutoList;
class TDoc;

// The refresh of the Lists page of the Control Board, apart from its widgets: which of
// the document's lists the page shows, how each is used, and whether the page must show
// them again.

// The page's filter ("LstMan_ShowLists"): one kind of list as TAutoList::Kind answers
// it (0 bulleted, 1 numbered, 2 multilevel), or every kind.
inline constexpr int32_t ListFilterAll = 3;
bool ListPassesFilter(const TAutoList& list, int32_t filter);

// Bits of a list's usage.
enum : uint8_t
{
    luDirect = 1,       // a paragraph carries the list itself
    luThroughStyle = 2, // a paragraph has it through its paragraph style
};

// A list the page shows and how the document uses it.
struct TListUse
{
    int32_t ListId { 0 };
    uint8_t Usage { 0 };
    // The first style through which a paragraph uses the list; -1 for none.
    int32_t FirstStyle { -1 };
};

// The document's lists that pass the filter: those of its paragraphs (all stories) in
// the order of first use, then those that only styles carry, in style order.
std::vector<TListUse> CollectListUses(const TDoc& doc, int32_t filter);

// The first visible row that brings the row into view in a list box of columns columns
// of rowsPerColumn rows each: a whole column is shown first, so the row is a multiple of
// rowsPerColumn. A list lower than one row still holds one row per column.
int32_t FirstRowShowingInColumns(int32_t row, int32_t firstVisibleRow, int32_t rowsPerColumn,
                                 int32_t columns);

// What the page's list box shows now.
struct TListsView
{
    int32_t HighlightRow { -1 };
    int32_t FirstVisibleRow { 0 };
    int32_t RowsPerColumn { 1 };
    int32_t Columns { 1 };
    // The list box holds items (a placeholder counts).
    bool HasItems { false };
};

// Where the list box goes. Items: one item per shown list, or the placeholder
// "<No list in document>" when there is none (Placeholder); the page is then laid out
// again for its size.
using TListsRefreshPlan = TListRefreshPlan;

// A list the page shows, with its own copy of the definition to compare with.
struct TShownList
{
    TListUse Use;
    const TAutoList* Object { nullptr };
    std::unique_ptr<TAutoList> Copy;
};

class TListsPageModel
{
public:
    // Compares the document's lists with those shown and plans the list box; clears the
    // lists-changed flag. Plans nothing while a selection preview runs. The document's
    // first visible row follows the caret's list when no list is remembered.
    TListsRefreshPlan Refresh(TDoc& doc, int32_t filter, bool& listsChanged,
                              const TListsView& shown);

    const std::vector<TShownList>& Lists() const { return m_lists; }
    int32_t RowOfList(int32_t listId) const;
    // The next refresh fills the list box again, whatever it finds.
    void ForceRebuild() { m_rebuild = true; }

private:
    bool ShowsUses(const TDoc& doc, const std::vector<TListUse>& uses) const;
    void TakeUses(const TDoc& doc, const std::vector<TListUse>& uses);

    std::vector<TShownList> m_lists;
    bool m_rebuild { true };
};
