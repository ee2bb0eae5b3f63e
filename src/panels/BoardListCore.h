#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TDoc;
class TField;
struct TPanelViewState;
struct TTextRange;

// The rules the Control Board's list pages (Bookmarks, Index) share: how a refresh moves
// the highlight and the first visible row, type-ahead, and the row kept after a deletion.

// What a list page shows now, as its refresh reads it from the list box.
struct TListView
{
    int32_t HighlightRow { -1 }; // -1: none
    int32_t FirstVisibleRow { 0 };
    // Whole rows the list's height holds.
    int32_t VisibleRows { 1 };
};

// What a list page's refresh found.
enum class TListChange : uint8_t
{
    None,        // the list shows the document as it is: nothing to touch
    View,        // the same items; the highlight or the first visible row moves
    Items,       // other items: the list is filled again
    Placeholder, // the document has none: the list shows its placeholder, disabled
};

struct TListRefreshPlan
{
    TListChange Change { TListChange::None };
    int32_t HighlightRow { -1 };
    int32_t FirstVisibleRow { 0 };
};

// Where a refresh puts the highlight and the first visible row once the items compared.
// rememberedRow is the row of the document's remembered item (-1 when it is not listed);
// without it the highlight goes to caretRow(), and the document's stored first row
// (storedFirstRow, negative = complement, asking to bring the highlight into view) is
// asked to scroll. The stored row comes back valid: in view of the highlight when it was
// negative, and within the list.
TListRefreshPlan PlanListView(bool itemsChanged, int32_t rowCount, int32_t rememberedRow,
                              const std::function<int32_t()>& caretRow, int32_t& storedFirstRow,
                              const TListView& shown);

// The rows of a list page that lists fields of a document, and the refresh that keeps
// them following the document. A page says what its document's list is and where the
// document remembers the page's view. A benchmark drives a model without a widget: the
// first Refresh fills the rows; with its plan fed back as the shown view, the next
// Refresh finds nothing changed.
class TFieldListModel
{
public:
    // The members of the document's panel view state that keep the page's remembered
    // item (a field id, 0 for none) and its first visible row.
    using TViewMember = int32_t TPanelViewState::*;
    TFieldListModel(TViewMember rememberedField, TViewMember storedFirstRow)
        : m_rememberedField(rememberedField), m_storedFirstRow(storedFirstRow)
    {}
    virtual ~TFieldListModel() = default;

    // Brings the document's list up to date, compares it with the rows and plans what the
    // list must change; the rows follow the document. The document remembers the
    // highlighted item and the first visible row. Plans nothing while a selection
    // preview runs, so that a preview never changes what the page shows.
    TListRefreshPlan Refresh(TDoc& doc, const TListView& shown);

    virtual int32_t RowCount() const = 0;
    // The field a row lists.
    virtual int32_t RowFieldId(int32_t row) const = 0;
    // A row's text as type-ahead matches it.
    virtual std::u16string_view RowText(int32_t row) const = 0;
    // A row as the list draws it, on one line.
    virtual std::u16string RowLine(int32_t row) const { return std::u16string(RowText(row)); }
    // The row of a field; -1 when it is not listed.
    int32_t RowOfField(int32_t fieldId) const;
    // The next refresh fills the rows again, whatever it finds.
    void ForceRebuild() { m_rebuild = true; }
    // The document the rows came from; compare it, never dereference it.
    const TDoc* Document() const { return m_document; }

    // Where the document keeps the page's remembered item and first visible row.
    int32_t& RememberedField(TDoc& doc) const;
    int32_t& StoredFirstRow(TDoc& doc) const;

protected:
    virtual void BringListUpToDate(TDoc& doc) = 0;
    virtual size_t ListedCount(const TDoc& doc) const = 0;
    // Whether the row shows the document's item of the same index as it is.
    virtual bool RowShowsListed(const TDoc& doc, size_t index) const = 0;
    virtual void TakeListed(const TDoc& doc) = 0;
    virtual void ClearRows() = 0;
    // The field of the item at the caret; 0 for none.
    virtual int32_t FieldAtCaret(const TDoc& doc) const = 0;

private:
    bool RowsShowList(const TDoc& doc) const;

    const TViewMember m_rememberedField;
    const TViewMember m_storedFirstRow;
    const TDoc* m_document { nullptr };
    bool m_rebuild { true };
    bool m_showsPlaceholder { false };
};

// A field list model whose rows are records with a FieldId.
template <class TRow>
class TRowListModel : public TFieldListModel
{
public:
    using TFieldListModel::TFieldListModel;

    const std::vector<TRow>& Rows() const { return m_rows; }
    int32_t RowCount() const override { return static_cast<int32_t>(m_rows.size()); }
    int32_t RowFieldId(int32_t row) const override { return Row(row).FieldId; }

protected:
    const TRow& Row(int32_t row) const { return m_rows[static_cast<size_t>(row)]; }
    void ClearRows() override { m_rows.clear(); }

    std::vector<TRow> m_rows;
};

// Whether the text begins with the prefix, case ignored.
bool BeginsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix);

// Type-ahead: typed characters select the first row that begins with them.
class TTypeAhead
{
public:
    using TTextOfRow = std::function<std::u16string_view(int32_t row)>;

    // Adds a typed character (one character, a surrogate pair included) to the prefix.
    // When no row begins with the longer prefix, the prefix starts again with the
    // character alone. Answers the row to highlight: the first one that begins with the
    // prefix, or -1 when none does or when the highlighted row begins with it already.
    int32_t Type(std::u16string_view character, int32_t rowCount, const TTextOfRow& textOf,
                 int32_t highlightRow);
    // Navigation keys, the mouse and losing the focus end the search.
    void Clear() { m_prefix.clear(); }
    const std::u16string& Prefix() const { return m_prefix; }

    // Only characters above the blank start or continue a search.
    static bool IsTypeAheadCharacter(std::u16string_view character);

private:
    int32_t FirstRowBeginningWithPrefix(int32_t rowCount, const TTextOfRow& textOf) const;

    std::u16string m_prefix;
};

// The row to highlight once the selected rows are gone: the first unselected row from the
// highlighted one downwards, else the nearest unselected one above it; -1 when every row
// is selected. Rows are numbered as before the deletion.
int32_t RowKeptAfterDeletion(const std::vector<bool>& selected, int32_t highlightRow);

// What hovering over a field's row previews: the field's range, a non-empty one widened by
// a character at each end within its lines and paragraph. False when the caret (while a
// preview runs, the caret it saved) stands at that range's start already.
bool HoverPreviewRange(TDoc& doc, TField& field, TTextRange& range);
