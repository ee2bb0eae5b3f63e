/*
 * Turns the document's current selection, or its locked fragments when any exist, into one text
 * row per range for the Selection page, and maps row indexes back to ranges and fields.
 * BuildSelectionRows and TSelectionPageModel::Refresh both bring the field list up to date, pick
 * the source with SourceOf, and read each range's head text through SelectionRowText. Refresh also
 * keeps the document serial, the change counter and a copy of the ranges, so it can skip reading
 * again. Row indexes from the widgets are checked against the document as it is at call time.
 */
#include "panels/SelectionPage.h"

#include "foundation/CommandNumbers.h"
#include "foundation/CommandState.h"
#include "foundation/MessageDialog.h"
#include "foundation/TextHelpers.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/PushedFlags.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Passed to GetRangeHeadTextW so that breaks, tabs and objects come out as blanks or by their
// display names.
constexpr int32_t RowTextFlags = TDoc::stBlanks | TDoc::stDisplayNames;
constexpr std::u16string_view Ellipsis = u"...";

bool IsHighSurrogate(char16_t unit)
{
    // UTF-16 high surrogates lie in 0xD800 to 0xDBFF; such a unit only forms a character together
    // with the low surrogate that follows it.
    return unit >= 0xD800 && unit <= 0xDBFF;
}

// Without a high surrogate at its end, whose other half was cut off.
void DropSplitSurrogate(std::u16string& text)
{
    // Empty text is left as it is; only one unit is removed, since one cut can split at most one
    // pair.
    if (!text.empty() && IsHighSurrogate(text.back()))
        text.pop_back();
}

TSelectionSource SourceOf(const TDoc& doc)
{
    // Locked fragments take priority: while any field is locked, the selection is ignored even if
    // there is one.
    if (!doc.LockedFields.empty())
        return TSelectionSource::Locked;
    return doc.HasSelection() ? TSelectionSource::Selection : TSelectionSource::None;
}

// The ranges the rows stand for; nullptr when there are none. The field list is up to date.
const TCompoundFragment* RangesOf(const TDoc& doc, TSelectionSource source)
{
    switch (source) {
    case TSelectionSource::Locked:
        return &doc.LockedRanges;
    case TSelectionSource::Selection:
        return doc.Selection.get();
    case TSelectionSource::None:
        break;
    }
    // None, and any value outside the enumeration, gives no ranges.
    return nullptr;
}

std::vector<int32_t> LockedIdsOf(const TDoc& doc, TSelectionSource source)
{
    std::vector<int32_t> ids;
    // Only locked rows carry ids; for the other sources the vector stays empty, so comparing
    // TSelectionRows is not affected by it.
    if (source != TSelectionSource::Locked)
        return ids;
    ids.reserve(doc.LockedFields.size());
    // Ids follow LockedFields order; LockedFragmentsOfRows maps a row index to the id at that same
    // index.
    for (const TField* field : doc.LockedFields)
        ids.push_back(field->Id);
    return ids;
}

TSelectionRows ReadRows(TDoc& doc, TSelectionSource source, const TCompoundFragment* ranges)
{
    TSelectionRows rows;
    rows.Source = source;
    rows.LockedIds = LockedIdsOf(doc, source);
    // Without ranges the rows have a source and no texts.
    if (!ranges)
        return rows;
    rows.Texts.reserve(static_cast<size_t>(ranges->Count()));
    // One text per range, in the fragment's order, so row i stands for Item(i).
    for (int32_t i = 0; i < ranges->Count(); ++i)
        rows.Texts.push_back(SelectionRowText(doc, ranges->Item(i)));
    return rows;
}

} // namespace

TTextRange SelectionRowRange(const TDoc& doc, const TTextRange& range)
{
    TTextRange cut { range.Start, range.End };
    const int32_t paragraph = range.Start.Paragraph;
    // A start paragraph outside the document gives an empty range at the start, so no text is
    // read.
    if (paragraph < 0 || paragraph >= doc.ParCount()) {
        cut.End = cut.Start;
        return cut;
    }
    if (range.End.Paragraph != paragraph) {
        // Length() - 1 is the offset just before the paragraph mark; max keeps the end from
        // falling before the start. For example, a range from paragraph 3 offset 5 into paragraph
        // 4, with paragraph 3 of length 40, ends at (3, 39).
        const int32_t beforeMark = doc.Par(paragraph)->Length() - 1;
        cut.End = range.Start;
        cut.End.Offset = std::max(range.Start.Offset, beforeMark);
    }
    // Caps the row at SelectionRowMaxPositions from the start: start offset 5 with end 300 gives
    // end 105.
    cut.End.Offset = std::min(cut.End.Offset, range.Start.Offset + SelectionRowMaxPositions);
    return cut;
}

std::u16string SelectionRowText(TDoc& doc, const TTextRange& range)
{
    std::u16string text = doc.GetRangeHeadTextW(SelectionRowRange(doc, range), RowTextFlags);
    // A character beyond the first 100 positions may have begun in the last of them.
    DropSplitSurrogate(text);
    return text;
}

TSelectionRows BuildSelectionRows(TDoc& doc)
{
    // The locked fragments and their ranges come from the field list, so it is brought up to date
    // before SourceOf looks at them.
    doc.UpdateFieldList();
    const TSelectionSource source = SourceOf(doc);
    return ReadRows(doc, source, RangesOf(doc, source));
}

std::string SelectionPageCaption(const TSelectionRows& rows)
{
    // The count is the number of rows, not of positions.
    const std::string count = std::to_string(rows.Texts.size());
    switch (rows.Source) {
    case TSelectionSource::Locked:
        return FillPlaceholder("Locked fragments (%d):", "%d", count);
    case TSelectionSource::Selection:
        return FillPlaceholder("Selected fragments (%d):", "%d", count);
    case TSelectionSource::None:
        break;
    }
    // None and any unlisted value fall through to the empty caption.
    return "<No selected fragments>";
}

bool TSelectionPageModel::Refresh(TDoc& doc)
{
    // Neither m_rows nor the saved inputs are touched, so the first Refresh after the preview
    // compares against the state from before it.
    if (doc.SelectionPreviewState != 0)
        return false;
    doc.UpdateFieldList();
    const TSelectionSource source = SourceOf(doc);
    const TCompoundFragment* ranges = RangesOf(doc, source);
    // Reading the texts costs each range's first positions; the rest is cheap to compare.
    const bool sameInput = doc.SerialNumber == m_docSerial &&
                           doc.ChangeCounter == m_changeCounter && source == m_rows.Source &&
                           (ranges ? ranges->Equals(*m_ranges) : IsCaretOnly(*m_ranges)) &&
                           LockedIdsOf(doc, source) == m_rows.LockedIds;
    // Without ranges, the saved copy must hold only a caret for the input to count as unchanged.
    // The locked ids are compared as well, so the same ranges under different fields are still
    // read again.
    if (sameInput)
        return false;
    TSelectionRows rows = ReadRows(doc, source, ranges);
    // The saved inputs are updated even when the texts turn out equal, so the next Refresh can
    // skip reading.
    m_docSerial = doc.SerialNumber;
    m_changeCounter = doc.ChangeCounter;
    if (ranges)
        m_ranges->CopyRanges(*ranges);
    else
        m_ranges->Clear();
    // Different inputs can still give the same rows, for example when a range grows beyond its
    // first paragraph or beyond its 100 positions; nothing is reported then.
    if (rows == m_rows)
        return false;
    m_rows = std::move(rows);
    return true;
}

bool TSelectionPageModel::ReadFrom(const TDoc& doc) const
{
    // Only the serial is compared, so a document edited since the last Refresh still counts as
    // read from.
    return doc.SerialNumber == m_docSerial;
}

std::vector<TField*> LockedFragmentsOfRows(TDoc& doc, const TSelectionRows& rows,
                                           const std::vector<int32_t>& chosen)
{
    std::vector<TField*> fragments;
    if (rows.Source != TSelectionSource::Locked)
        return fragments;
    std::unordered_set<int32_t> chosenIds;
    for (int32_t row : chosen) {
        // Indexes outside the rows are dropped, and duplicates collapse into the set.
        if (row >= 0 && static_cast<size_t>(row) < rows.LockedIds.size())
            chosenIds.insert(rows.LockedIds[static_cast<size_t>(row)]);
    }
    // Fields are looked up in the list brought up to date, so a fragment unlocked since the rows
    // were read is not returned. The result follows document order, not the order of chosen.
    doc.UpdateFieldList();
    // The document keeps its locked fragments in document order.
    for (TField* field : doc.LockedFields) {
        if (chosenIds.contains(field->Id))
            fragments.push_back(field);
    }
    return fragments;
}

bool SelectionRowPreviewRange(TDoc& doc, int32_t row, TTextRange& range)
{
    doc.UpdateFieldList();
    // This is the same priority as SourceOf, except that a running preview uses the selection
    // saved before it, since Selection then holds the previewed range.
    const TCompoundFragment& source = !doc.LockedFields.empty()      ? doc.LockedRanges
                                      : doc.SelectionPreviewState != 0 ? *doc.PreviewSavedSelection
                                                                       : *doc.Selection;
    if (row < 0 || row >= source.Count())
        return false;
    range = source.Item(row);
    return true;
}

void GoToSelectionRow(TDoc& doc, int32_t row)
{
    // Gives back the user's caret and selection, repaints and refreshes the main window.
    doc.RestorePreviewedSelection();
    // After the restore, Selection holds the user's ranges again, which are the ones the rows were
    // read from.
    doc.UpdateFieldList();
    const bool locked = !doc.LockedFields.empty();
    // cmHeaderFooter runs only for locked rows, and only while a header or footer is being edited.
    if (locked && doc.EditedHeaderFooter)
        ExecuteCommand(cmHeaderFooter);
    // The source is chosen after those steps, and the row is checked against it.
    const TCompoundFragment& source = locked ? doc.LockedRanges : *doc.Selection;
    if (row < 0 || row >= source.Count())
        return;
    const TTextPosition start = source.Item(row).Start;
    {
        // The flags hold only while the cursor moves, so the move neither paints nor scrolls on
        // its own; the single centring scroll below follows once they are popped.
        TPushedFlags inPlace(doc, { dfScrollWithoutPaint, dfNoCaretScroll });
        doc.SetCursorPos(start.Paragraph, start.Offset, INT32_MAX,
                         locked ? TDoc::scRemoveSelection : 0);
    }
    doc.ScrollCaretIntoView(TDoc::svCentre);
}

std::u16string FitSelectionRowText(std::u16string_view text, int32_t room,
                                   const TRowTextWidth& width)
{
    // Empty or blank-only text gives an empty string; text that already fits is returned without
    // an ellipsis.
    std::u16string stripped = TrimBlanks(text);
    if (stripped.empty() || width(stripped) <= room)
        return stripped;
    const auto fits = [&](size_t length) {
        return width(stripped.substr(0, length) + std::u16string(Ellipsis)) <= room;
    };
    // The longest beginning that fits before "...": widths grow with the length, so a
    // binary search finds what removing one character at a time would.
    size_t low = 0;
    // high starts at size - 1 because the full length is already known not to fit. low 0 is taken
    // as fitting, so when even "..." alone is too wide the result is just "...".
    size_t high = stripped.size() - 1;
    while (low < high) {
        // Rounding the middle up lets low advance when high is low + 1, so the loop ends. Take 10
        // units of which 6 fit: middle 5 fits (low 5), middle 7 fails (high 6), middle 6 fits (low
        // 6), and the loop stops.
        const size_t middle = (low + high + 1) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle - 1;
    }
    std::u16string kept = stripped.substr(0, low);
    // The cut may split a surrogate pair, so the lone half is dropped; blanks left at the new end
    // are trimmed before the ellipsis.
    DropSplitSurrogate(kept);
    return TrimBlanks(kept) + std::u16string(Ellipsis);
}
