#pragma once

#include "panels/BoardListCore.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TDoc;
class TField;

// The Bookmarks page without its widget: what the list shows, its refresh, the rename
// check and the page's operations on the document.

inline constexpr const char* NoBookmarkText = "<No bookmark in document>";
inline constexpr const char* RenameBookmarkCaption = "Rename bookmark";

// A row of the Bookmarks page.
struct TBookmarkRow
{
    // As the document keeps it: 8-bit text in the default code page.
    std::string Name;
    // What the row shows and type-ahead reads.
    std::u16string Text;
    int32_t FieldId { 0 };
};

// Whether the page lists the bookmarks by name (the sort commands' choice), else in the
// order of the document.
bool BookmarksListedByName();

// The bookmark at the caret: of the bookmarks in document order, the last one that starts
// at or before the caret, else the first one; nullptr without bookmarks. Reads the field
// list as it stands.
TField* BookmarkAtCaret(const TDoc& doc);

// The list the page shows and its refresh.
class TBookmarkPageModel : public TRowListModel<TBookmarkRow>
{
public:
    TBookmarkPageModel();

    // The refresh with the bookmarks listed by name or in document order.
    TListRefreshPlan Refresh(TDoc& doc, bool byName, const TListView& shown);
    using TFieldListModel::Refresh;
    void ListByName(bool byName) { m_byName = byName; }

    std::u16string_view RowText(int32_t row) const override { return Row(row).Text; }

protected:
    void BringListUpToDate(TDoc& doc) override;
    size_t ListedCount(const TDoc& doc) const override;
    bool RowShowsListed(const TDoc& doc, size_t index) const override;
    void TakeListed(const TDoc& doc) override;
    int32_t FieldAtCaret(const TDoc& doc) const override;

private:
    bool m_byName { true };
};

// --- Renaming -----------------------------------------------------------------------

// The 8-bit name (default code page) a typed bookmark name is kept as: word separators,
// spaces and characters the code page cannot hold become "_" (each a whole character).
std::string StoredBookmarkName(std::u16string_view typed);

// The rename prompt's check of a typed name (UTF-8, as prompts give it); a refused name
// has been explained to the user. Another row than the highlighted one must not carry
// the name.
bool CheckRenamedBookmarkName(std::string_view typed, const std::vector<TBookmarkRow>& rows,
                              int32_t highlightRow);

// The internal hyperlinks to the bookmark: HYPERLINK fields without a target address whose
// bookmark argument is the name, case ignored; in document order.
std::vector<TField*> HyperlinksToBookmark(TDoc& doc, const std::string& name);
// Points the links at the new name, their tooltips kept, as one undo step named "format
// hyperlinks".
void RetargetHyperlinks(TDoc& doc, const std::vector<TField*>& links, const std::string& newName);

// Renames the bookmark (an undo step of its own), which becomes the remembered one and is
// brought into view. When hyperlinks pointed at the old name, the user may have them
// follow; then the links to missing bookmarks are checked.
void RenameBookmark(TDoc& doc, TField& bookmark, const std::string& newName);

// --- The other operations -----------------------------------------------------------

// Deletes the bookmarks (field ids) so that one Undo brings them all back; the kept one
// (0: none) becomes the remembered bookmark, brought into view. Then the links to missing
// bookmarks are checked.
void DeleteBookmarks(TDoc& doc, const std::vector<int32_t>& fieldIds, int32_t keptFieldId);

// Turns the selection into a hyperlink to the bookmark: the links in it are removed
// (their text kept) and the new one put over it, one undo step named "format
// hyperlinks".
void LinkSelectionToBookmark(TDoc& doc, const std::string& name);

// Takes a running hover preview as it stands and moves the caret to the bookmark.
void GoToBookmarkOfPage(TDoc& doc, const std::string& name);
