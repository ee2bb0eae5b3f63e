#pragma once

#include "panels/BoardListCore.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TDoc;
class TField;

// The Index page without its widget: what the list shows, its refresh and the page's
// operations on the document.

inline constexpr const char* NoIndexEntryText = "<No index entries in document>";

// A row of the Index page.
struct TIndexRow
{
    std::u16string Instruction;
    // The entry text and, on a second line, its cross-reference, page range and
    // page-number format.
    std::u16string DisplayText;
    int32_t FieldId { 0 };
    // The entry's field, compared only, never dereferenced.
    const TField* Field { nullptr };
};

// What the page shows of an XE instruction: the entry text alone, or the entry text, a
// line break and, in parentheses, the cross-reference or page-range bookmark and whether
// page numbers are bold or italic.
std::u16string IndexEntryDisplayText(std::u16string_view instruction);
// The display text on one line, as a row draws it.
std::u16string IndexEntryRowText(std::u16string_view displayText);

// The entry at the caret, of the document's index-entry list as it stands: the last one
// at or before the caret in position order (of several at one position the latest in the
// list), else the first one after it (of several at one position the earliest in the
// list); nullptr without entries.
TField* IndexEntryAtCaret(const TDoc& doc);

// The list the page shows and its refresh.
class TIndexPageModel : public TRowListModel<TIndexRow>
{
public:
    TIndexPageModel();

    // The display text.
    std::u16string_view RowText(int32_t row) const override { return Row(row).DisplayText; }
    std::u16string RowLine(int32_t row) const override;

protected:
    void BringListUpToDate(TDoc& doc) override;
    size_t ListedCount(const TDoc& doc) const override;
    bool RowShowsListed(const TDoc& doc, size_t index) const override;
    void TakeListed(const TDoc& doc) override;
    int32_t FieldAtCaret(const TDoc& doc) const override;

private:
    // What changes whenever an entry may have come, gone, moved or taken another
    // instruction: instructions change only in recorded steps, and fields that come, go
    // or move raise the document's field generation.
    struct TEditState
    {
        int32_t FieldGeneration { 0 };
        int32_t UndoPosition { -1 };
        size_t Steps { 0 };
        int32_t LastStep { 0 };
        bool ByText { false };
        bool operator==(const TEditState&) const = default;
    };
    static TEditState EditStateOf(const TDoc& doc);

    // The document's edit state when the rows last followed it.
    TEditState m_followedState;
    // Nothing was edited since: the rows' instructions need no comparing, which would
    // read every entry's field (thousands of cache misses on a long index).
    bool m_noEditsSince { false };
};

// Gives the entry the instruction (one undo step); it stays the remembered entry and is
// brought into view.
void ChangeIndexEntry(TDoc& doc, TField& entry, const std::u16string& instruction);

// Removes the entries (field ids) as one undo step named "remove fields"; the kept one
// (0: none) becomes the remembered entry, brought into view.
void DeleteIndexEntries(TDoc& doc, const std::vector<int32_t>& fieldIds, int32_t keptFieldId);

// Takes a running hover preview as it stands, leaves a header or footer being edited, and
// puts the caret at the entry without a selection, scrolled to the middle of the view.
void GoToIndexEntry(TDoc& doc, TField& entry);
