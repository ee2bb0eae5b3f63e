/*
 * Holds the Lists page's logic that needs no widget: the layout arithmetic, entry titles and kind
 * names, the styles shown as samples in a list's preview, and the collection of a list's body
 * paragraphs as selection ranges. TListRangeCache keeps these ranges per list for hover previews
 * until the document's stamp changes. SelectListInDocument turns freshly collected ranges into the
 * document's real selection, scrolling to the last one.
 */
#include "panels/ListsPage.h"

#include "foundation/MessageDialog.h"
#include "foundation/UiScale.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/TextPosition.h"

#include <algorithm>

namespace {

// Sizes at the user-interface font's base size.
constexpr int32_t WantedItemHeight = 150;
constexpr int32_t MinColumnWidth = 140;
// The room the rows leave below the filter box: the gap above the list and the list's
// own frame, with a little to spare.
constexpr int32_t RowsRoom = 10;
// Taken from the height below the filter before it is divided among the rows for the entry height.
constexpr int32_t ItemRoom = 8;
constexpr int32_t ListGap = 4;

// Indexed by list kind; ListKindName clamps out-of-range kinds onto the first or last name.
const char* const KindNames[] = { "simple bulleted", "simple numbered", "outline" };

// Whether the paragraph ends a table cell that holds a paragraph outside the list.
bool CellMixesLists(TDoc& doc, int32_t paragraph, int32_t listId)
{
    TTextRange cell;
    // Only the last paragraph of a table cell counts; the paragraphs before it in the same cell
    // are then checked for a different list.
    if (!doc.Par(paragraph)->IsTableParagraph() || !doc.GetCellRange(paragraph, cell) ||
        cell.End.Paragraph != paragraph)
        return false;
    for (int32_t p = cell.Start.Paragraph; p < paragraph; ++p) {
        if (doc.Par(p)->Format[TParAttr::List] != listId)
            return true;
    }
    return false;
}

} // namespace

TListsPageLayout LayOutListsPage(int32_t height, int32_t filterBottom, int32_t clientWidth,
                                 int32_t scrollBarHeight, int32_t listFrame)
{
    TListsPageLayout layout;
    const int32_t below = height - filterBottom;
    // Example at scale 1: height 400 and filterBottom 30 give below 370, Rows (370-10)/150 = 2 and
    // ItemHeight (370-8)/2 = 181, and Rows is at least 1 however small the page is.
    layout.Rows = std::max(1, (below - ScaleToUiFont(RowsRoom)) / ScaleToUiFont(WantedItemHeight));
    layout.ItemHeight = std::max(1, (below - ScaleToUiFont(ItemRoom)) / layout.Rows);
    layout.ListTop = filterBottom + ScaleToUiFont(ListGap);
    const int32_t minColumn = ScaleToUiFont(MinColumnWidth);
    int32_t scrollBarRoom = 0;
    // Columns appear only when two minimum columns fit. Example: width 300 gives 2 columns of 150,
    // and a 17-pixel scroll bar makes ItemHeight (370-17-10)/2 = 171.
    if (clientWidth >= 2 * minColumn) {
        layout.Columns = clientWidth / minColumn;
        layout.ColumnWidth = clientWidth / layout.Columns;
        layout.ItemHeight =
            std::max(1, (below - scrollBarHeight - ScaleToUiFont(RowsRoom)) / layout.Rows);
        scrollBarRoom = scrollBarHeight;
    }
    // Exactly the rows, so that a column never holds one entry more or less.
    layout.ListHeight = layout.ItemHeight * layout.Rows + scrollBarRoom + listFrame;
    return layout;
}

std::string ListEntryTitle(int32_t row)
{
    // Titles count from 1, so row 0 is "List 1".
    return "List " + std::to_string(row + 1);
}

const char* ListKindName(int32_t kind)
{
    return KindNames[std::clamp(kind, 0, static_cast<int32_t>(std::size(KindNames)) - 1)];
}

std::vector<std::pair<std::string, int32_t>> ListSampleStyles(const TDoc& doc,
                                                              const TAutoList& list)
{
    std::vector<std::pair<std::string, int32_t>> samples;
    // A document without a style list gives no samples.
    for (int32_t s = 0; doc.Styles && s < doc.Styles->Count(); ++s) {
        const TStyle& style = (*doc.Styles)[s];
        if (!style.HasList() || style.ParDiffs[TParAttr::List] != list.Id)
            continue;
        // Single-level lists always sample level 0; otherwise the style's level is clamped to a
        // valid level.
        const int32_t level = list.SingleLevel ? 0
                                               : std::clamp(style.ParDiffs[TParAttr::ListLevel], 0,
                                                            ListLevelCount - 1);
        const std::string& name = style.DisplayName.empty() ? style.Name : style.DisplayName;
        samples.emplace_back(StyleNameToUtf8(name), level);
    }
    return samples;
}

bool CollectListRanges(TDoc& doc, int32_t listId, TCompoundFragment& ranges)
{
    ranges.Clear();
    // Ids of 0 or below, or a document with no paragraphs, give no ranges and false.
    if (listId <= 0 || doc.ParCount() == 0)
        return false;
    const TTextRange reach = doc.GetBodyRange();
    int32_t count = 0;
    for (int32_t p = reach.Start.Paragraph; p <= reach.End.Paragraph; ++p) {
        if (doc.Par(p)->Format[TParAttr::List] != listId)
            continue;
        const int32_t length = doc.Par(p)->Length();
        // When such a cell also holds paragraphs outside the list, the range stops one character
        // short of the paragraph's end.
        const int32_t end = CellMixesLists(doc, p, listId) ? std::max(length - 1, 0) : length;
        ranges.SetCount(count + 1);
        MakeRange(p, 0, p, end, ranges.Item(count++));
    }
    return count > 0;
}

const TCompoundFragment* TListRangeCache::Find(TDoc& doc, int32_t listId)
{
    // Any change in document identity, change counter, undo stamp, paragraph count or the header
    // or footer being edited drops every cached entry.
    const TStamp stamp { doc.SerialNumber, doc.ChangeCounter, doc.GetUndoStamp(), doc.ParCount(),
                         doc.EditedHeaderFooter };
    if (stamp != m_stamp) {
        m_entries.clear();
        m_stamp = stamp;
    }
    auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                              [listId](const TEntry& e) { return e.ListId == listId; });
    if (entry == m_entries.end()) {
        // A miss is cached even when nothing is found, so that list returns nullptr without
        // collecting again until the stamp changes.
        entry = m_entries.insert(m_entries.end(), TEntry { .ListId = listId });
        entry->Found = CollectListRanges(doc, listId, *entry->Ranges);
        // Shown as the selection, as selecting the list would make it.
        if (entry->Found)
            doc.NormalizeSelection(*entry->Ranges);
    }
    return entry->Found ? entry->Ranges.get() : nullptr;
}

bool PreviewsListRanges(TDoc& doc, const TCompoundFragment& ranges)
{
    // A bare caret is never previewed. Otherwise there is a preview while one already runs, or
    // when the ranges differ from the current selection.
    if (IsCaretOnly(ranges))
        return false;
    return doc.SelectionPreviewState != 0 || !ranges.Equals(*doc.Selection);
}

bool SelectListInDocument(TDoc& doc, int32_t listId)
{
    // A preview running meanwhile would take the new selection back when it ends.
    if (doc.SelectionPreviewState != 0)
        doc.RestorePreviewedSelection();
    TPooledFragment ranges(NewFragment());
    if (!CollectListRanges(doc, listId, *ranges)) {
        // With no paragraphs of the list, the user is told so and the selection stays as it was.
        ShowInformation(NoListParagraphsMessage);
        return false;
    }
    doc.NormalizeSelection(*ranges);
    doc.RepaintRanges(*doc.Selection);
    // The old selection is repainted before it is replaced, and the current format is recomputed
    // from the new one.
    doc.Selection->CopyRanges(*ranges);
    doc.Selection->Block = false;
    doc.SetFlag(dfSelectionFieldsValid, false);
    doc.UpdateCurrentFormat();
    // The scroll targets the last range, which is the start of the list's last paragraph.
    const TTextPosition start = doc.Selection->Last().Start;
    {
        // One repaint for the selection and the scroll together.
        TPushedFlags quiet(doc, { dfScrollWithoutPaint });
        // The caret first goes to column 0 of that paragraph for the scroll; it is placed at the
        // range start only after the repaint.
        doc.SetCursorPos(start.Paragraph, 0, 0, 0);
        doc.ScrollCaretIntoView(TDoc::svCentre);
    }
    doc.Repaint();
    // The caret and the anchor wait at the start of that part; the selection stays.
    doc.SetCursorPos(start.Paragraph, start.Offset, 0, 0);
    MakePosition(start.Paragraph, start.Offset, doc.Anchor);
    if (doc.DocForm)
        doc.DocForm->FocusView();
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
    return true;
}
