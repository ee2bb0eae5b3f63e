#pragma once

#include "model/CompoundFragment.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TAutoList;
class TDoc;
class TField;

// The rules of the Lists page of the Control Board, apart from its widgets: where its
// controls go, what an entry says, which text a list covers, and selecting that text.

// --- Layout --------------------------------------------------------------------------------

// Where the list box goes and how it shows its entries, at the interface's scale.
struct TListsPageLayout
{
    // Entries one above the other in a column.
    int32_t Rows { 1 };
    int32_t ItemHeight { 1 };
    int32_t ListTop { 0 };
    int32_t ListHeight { 0 };
    // Columns side by side, scrolled sideways; 0: a single column scrolled up and down.
    int32_t Columns { 0 };
    int32_t ColumnWidth { 0 };
};

// The list box below the filter box (whose bottom is filterBottom) in a page of the
// height: as many rows of entries as the height gives each about 150 pixels, and columns
// of at least 140 pixels when the list's client width holds two. Columns leave room for
// the horizontal scroll bar. listFrame is the frame of both edges together; the list is
// exactly as high as its rows. An entry is at least one pixel high, whatever the page's
// size.
TListsPageLayout LayOutListsPage(int32_t height, int32_t filterBottom, int32_t clientWidth,
                                 int32_t scrollBarHeight, int32_t listFrame);

// --- Entries ---------------------------------------------------------------------------------

// "List %d" for the entry of the row.
std::string ListEntryTitle(int32_t row);
// The kind of list as the page names it ("simple bulleted", "simple numbered",
// "outline"), TAutoList::Kind's numbering.
const char* ListKindName(int32_t kind);
// The document's styles that carry the list, by display name, each with its level (0 for
// a single-level list): the sample styles of the list's preview.
std::vector<std::pair<std::string, int32_t>> ListSampleStyles(const TDoc& doc,
                                                              const TAutoList& list);

// --- The list's text -----------------------------------------------------------------------

// The ranges of the list's paragraphs in the text the user works on: the header or footer
// being edited, else the main text with the notes. Each paragraph is whole, but one that
// ends a table cell leaves the cell's mark out when another paragraph of the cell is not
// in the list. False, and a caret-only set, when none of these paragraphs is in the list.
bool CollectListRanges(TDoc& doc, int32_t listId, TCompoundFragment& ranges);

// The list's ranges while the document stays as it is: pointing at the entries again
// and again asks for them on every mouse move.
class TListRangeCache
{
public:
    // The ranges of the list (CollectListRanges) as a selection normalises them; nullptr
    // when it has none in reach.
    const TCompoundFragment* Find(TDoc& doc, int32_t listId);
    void Clear() { m_entries.clear(); }

private:
    // What the ranges were collected from.
    struct TStamp
    {
        int32_t Document { 0 };
        int32_t ChangeCounter { 0 };
        int32_t UndoStamp { 0 };
        int32_t ParCount { 0 };
        const TField* EditedHeaderFooter { nullptr };

        bool operator==(const TStamp&) const = default;
    };
    struct TEntry
    {
        int32_t ListId { 0 };
        bool Found { false };
        TPooledFragment Ranges { NewFragment() };
    };

    TStamp m_stamp;
    std::vector<TEntry> m_entries;
};

// Whether pointing at a list's entry shows its ranges as the selection preview: they are
// more than a caret and, unless a preview already runs, not the selection itself.
// Otherwise a running preview ends.
bool PreviewsListRanges(TDoc& doc, const TCompoundFragment& ranges);

// The message when a list's paragraphs cannot be selected.
inline constexpr const char* NoListParagraphsMessage =
    "Sorry but this list actually includes no paragraphs, or such paragraphs are part of "
    "currently unavailable portions of this document.";

// The list's paragraphs become the selection, the last part of it scrolled into the
// middle of the window, and the document window takes the focus; without paragraphs in
// reach the user is told so. False then.
bool SelectListInDocument(TDoc& doc, int32_t listId);

// --- The page for the commands ---------------------------------------------------------------

// The Lists page as the list commands reach it while it exists; the page installs itself
// (SetServiceTable). The neutral table has no list.
class TListsPageCommands
{
public:
    virtual ~TListsPageCommands() = default;

    // The id of the highlighted list, -1 for none.
    virtual int32_t SelectedList() const { return -1; }
    // Selects the paragraphs of the highlighted list, or says that it has none.
    virtual void SelectListInDocument() {}
    // The page highlights no list and the document remembers none.
    virtual void ForgetListSelection(TDoc& /*doc*/) {}
};
