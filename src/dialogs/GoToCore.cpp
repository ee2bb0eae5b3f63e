/*
 * Works out where the caret is and where to jump for each Go To kind (page, section, paragraph,
 * line, bookmark, footnote, endnote, table). FindGoToPlace gives the caret's zero-based index of
 * that kind and the count. ParseGoToText turns the typed text into an absolute or relative step.
 * GoToTargetIndex combines the two into a target index, and GoToTargetPosition maps that index to
 * a text position; GoToObject chains them and moves the caret. Bookmarks get no place or position
 * here; only their names are supplied. Several steps first paginate the whole document or refresh
 * its field list, so they change layout state and can be slow on long documents.
 */
#include "dialogs/GoToCore.h"

#include "foundation/Options.h"
#include "layout/Box.h"
#include "layout/BoxQueries.h"
#include "layout/Line.h"
#include "layout/Page.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "model/Section.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

// A kind's list entry and its prompt; "&" marks the accelerator letter.
struct TKindText
{
    std::string_view Item;
    std::string_view Prompt;
};

// Indexed by the numeric TGoToKind value in GoToKindItem and GoToKindPrompt, so the entries must
// stay in the enum's order.
constexpr std::array<TKindText, GoToKindCount> KindTexts { {
    { "Page", "&Enter page number:" },
    { "Section", "&Enter section number:" },
    { "Paragraph", "&Enter paragraph number:" },
    { "Line", "&Enter line number:" },
    { "Bookmark", "&Choose bookmark:" },
    { "Footnote", "&Enter footnote number:" },
    { "Endnote", "&Enter endnote number:" },
    { "Table", "&Enter table number:" },
} };

// Only in this view mode does GoToKindsForView offer Page.
constexpr uint8_t PageLayoutView = 0;

// Lines of these areas are the body's: main text and notes, not headers and footers.
constexpr TAreaKinds BodyAreas =
    AreaKindBit(siMainText) | AreaKindBit(siFootnotes) | AreaKindBit(siEndnotes);

// A step larger than any document's object count: the arithmetic below stays far from
// the ends of 64 bits, and the result is clamped anyway.
constexpr int64_t LargestStep = int64_t { 1 } << 40;

// The body paragraphs are all those before the headers and footers story, so this is the last body
// index; it is -1 when that story starts at 0.
int32_t LastBodyParagraph(const TDoc& doc)
{
    return doc.StoryFirst(siHeadersFooters) - 1;
}

// The caret with its page and line found, on the document paginated to its end.
TTextPosition LocatedCaret(TDoc& doc)
{
    // Full pagination comes first so that LocatePosition can fill in the page and line for any
    // caret position.
    doc.PaginateAll();
    TTextPosition caret = doc.Caret;
    doc.LocatePosition(caret);
    return caret;
}

TTextPosition LineStart(const TLine& line)
{
    TTextPosition position;
    position.Paragraph = line.Paragraph->ParagraphIndex;
    position.Offset = line.FirstPosition;
    // A line not placed in a box on a page reports page 0.
    position.Page = line.Box && line.Box->Page ? line.Box->Page->PageIndex : 0;
    position.Line = line.IndexInParagraph;
    return position;
}

TTextPosition ParagraphStart(int32_t paragraph)
{
    TTextPosition position;
    position.Paragraph = paragraph;
    return position;
}

bool IsCountedParagraph(const TDoc& doc, int32_t paragraph)
{
    // An empty paragraph holds its paragraph mark only.
    return doc.Par(paragraph)->Length() > 1;
}

const TPage& PageAt(const TDoc& doc, int32_t page)
{
    return *doc.Pages[static_cast<size_t>(page)];
}

const TLine* FirstBodyLine(const TDoc& doc, int32_t page)
{
    return FirstLineInBoxTree(&PageAt(doc, page), BodyAreas);
}

// --- Counting per kind -------------------------------------------------------------

TGoToPlace PagePlace(TDoc& doc)
{
    const TTextPosition caret = LocatedCaret(doc);
    return { caret.Page, doc.PageCount() };
}

TGoToPlace SectionPlace(TDoc& doc)
{
    // Section bounds are refreshed first so that both section lookups reflect the current text.
    doc.UpdateSectionBounds();
    const int32_t lastMain = doc.StoryLast(siMainText);
    // The maximum is the last main-text section's Number plus one, which treats section numbers as
    // zero-based.
    return { doc.SectionOfParagraph(doc.Caret.Paragraph)->Number,
             int64_t { doc.SectionOfParagraph(lastMain)->Number } + 1 };
}

// Counts non-empty paragraphs before the given one, stopping at the end of the body. For example,
// with paragraphs "A", an empty one and "B", the count before index 2 is 1. A caret in a header
// gets the whole body's count.
int64_t CountedParagraphsBefore(const TDoc& doc, int32_t paragraph)
{
    int64_t count = 0;
    const int32_t end = std::min(paragraph, LastBodyParagraph(doc) + 1);
    for (int32_t p = 0; p < end; ++p)
        count += IsCountedParagraph(doc, p) ? 1 : 0;
    return count;
}

// The maximum counts the last body paragraph as one even when it is empty, because it is counted
// separately from those before it.
TGoToPlace ParagraphPlace(TDoc& doc)
{
    return { CountedParagraphsBefore(doc, doc.Caret.Paragraph),
             CountedParagraphsBefore(doc, LastBodyParagraph(doc)) + 1 };
}

int64_t CountBodyLines(const TDoc& doc)
{
    int64_t count = 0;
    for (int32_t page = 0; page < doc.PageCount(); ++page)
        count += CountBoxLines(&PageAt(doc, page), BodyAreas);
    return count;
}

// Current is the number of body lines on earlier pages plus the caret line's position on its own
// page. If the caret's page is out of range, Current is 0. If the caret line is not found on its
// page, Current is only the earlier pages' total.
TGoToPlace LinePlace(TDoc& doc)
{
    const TTextPosition caret = LocatedCaret(doc);
    TGoToPlace place { 0, CountBodyLines(doc) };
    if (caret.Page < 0 || caret.Page >= doc.PageCount())
        return place;
    for (int32_t page = 0; page < caret.Page; ++page)
        place.Current += CountBoxLines(&PageAt(doc, page), BodyAreas);
    int64_t index = 0;
    for (const TLine* line : CollectBoxLines(&PageAt(doc, caret.Page), BodyAreas)) {
        if (line->Paragraph && line->Paragraph->ParagraphIndex == caret.Paragraph &&
            line->IndexInParagraph == caret.Line) {
            place.Current += index;
            break;
        }
        ++index;
    }
    return place;
}

std::vector<TField*> Notes(TDoc& doc, TGoToKind kind)
{
    doc.UpdateFieldList();
    std::vector<TField*> notes;
    doc.CollectStoryFields(notes, kind == TGoToKind::Footnote ? siFootnotes : siEndnotes);
    return notes;
}

// Current stays -1 when the caret is in no note. Both range ends are inclusive, and when several
// ranges contain the caret, the last one in the list wins.
TGoToPlace NotePlace(TDoc& doc, TGoToKind kind)
{
    const std::vector<TField*> notes = Notes(doc, kind);
    TGoToPlace place { -1, static_cast<int64_t>(notes.size()) };
    for (size_t i = 0; i < notes.size(); ++i) {
        const TTextRange& range = notes[i]->Range;
        if (ComparePositions(range.Start, doc.Caret) <= 0 &&
            ComparePositions(doc.Caret, range.End) <= 0)
            place.Current = static_cast<int64_t>(i);
    }
    return place;
}

// The first paragraph of each table of the body, in order.
std::vector<int32_t> TableStarts(TDoc& doc)
{
    std::vector<int32_t> starts;
    const int32_t last = LastBodyParagraph(doc);
    for (int32_t p = 0; p <= last;) {
        TTextRange table;
        if (!doc.Par(p)->IsTableParagraph() || !doc.GetTableRange(p, table)) {
            ++p;
            continue;
        }
        starts.push_back(table.Start.Paragraph);
        p = std::max(p, table.End.Paragraph) + 1;
    }
    return starts;
}

TGoToPlace TablePlace(TDoc& doc)
{
    const std::vector<int32_t> starts = TableStarts(doc);
    // The last table that starts at or before the caret's paragraph; before the first
    // table the caret is at none, so that "&Next" goes to the first.
    const auto after = std::upper_bound(starts.begin(), starts.end(), doc.Caret.Paragraph);
    // Example: with starts {3, 10}, a caret in paragraph 10 gives upper_bound index 2, so Current
    // is 1; a caret in paragraph 2 gives -1.
    return { static_cast<int64_t>(after - starts.begin()) - 1,
             static_cast<int64_t>(starts.size()) };
}

// --- Target positions ---------------------------------------------------------------

std::optional<TTextPosition> PagePosition(TDoc& doc, int64_t target)
{
    doc.PaginateAll();
    const int32_t count = doc.PageCount();
    if (count == 0)
        return std::nullopt;
    const auto first = static_cast<int32_t>(std::clamp<int64_t>(target, 0, count - 1));
    for (int32_t page = first; page < count; ++page)
        if (const TLine* line = FirstBodyLine(doc, page))
            return LineStart(*line);
    // No page from the target on has body lines: the last one before it that has.
    for (int32_t page = first - 1; page >= 0; --page)
        if (const TLine* line = FirstBodyLine(doc, page))
            return LineStart(*line);
    return std::nullopt;
}

// Target n is reached after the n-th paragraph that ends in a section break, scanning main text up
// to but not including its last paragraph. With fewer breaks, the start of the last section found
// is returned, so the result is never empty.
std::optional<TTextPosition> SectionPosition(TDoc& doc, int64_t target)
{
    // Each section begins after the last paragraph of the one before it.
    const int32_t lastMain = doc.StoryLast(siMainText);
    int32_t first = 0;
    int64_t section = 0;
    for (int32_t p = 0; p < lastMain && section < target; ++p) {
        const TPar& par = *doc.Par(p);
        if (par.Length() > 0 && par.CodeAt(par.Length() - 1) == ccSectionBreak) {
            first = p + 1;
            ++section;
        }
    }
    return ParagraphStart(first);
}

// Returns the target-th non-empty body paragraph; past the end it returns the last body paragraph,
// even if that one is empty.
std::optional<TTextPosition> ParagraphPosition(TDoc& doc, int64_t target)
{
    const int32_t last = LastBodyParagraph(doc);
    if (last < 0)
        return std::nullopt;
    int64_t counted = 0;
    for (int32_t p = 0; p <= last; ++p) {
        if (!IsCountedParagraph(doc, p))
            continue;
        if (counted == target)
            return ParagraphStart(p);
        ++counted;
    }
    return ParagraphStart(last);
}

// Walks the pages, adding up their body line counts until the target falls inside one page. A
// negative target is raised to that page's first line, and a target past the end gives the last
// body line.
std::optional<TTextPosition> LinePosition(TDoc& doc, int64_t target)
{
    doc.PaginateAll();
    int64_t before = 0;
    const TLine* last = nullptr;
    for (int32_t page = 0; page < doc.PageCount(); ++page) {
        const TPage* box = &PageAt(doc, page);
        const int64_t count = CountBoxLines(box, BodyAreas);
        if (count == 0)
            continue;
        const std::vector<TLine*> lines = CollectBoxLines(box, BodyAreas);
        // Example: with pages of 40 and 35 lines and target 50, the first page is passed (before
        // becomes 40), and line index 10 of the second page is returned.
        if (target < before + count)
            return LineStart(*lines[static_cast<size_t>(std::max<int64_t>(target - before, 0))]);
        before += count;
        last = lines.back();
    }
    if (!last)
        return std::nullopt;
    return LineStart(*last);
}

// The index is clamped into the note list, so any target picks an existing note; the caret goes to
// the start of that note's field range.
std::optional<TTextPosition> NotePosition(TDoc& doc, TGoToKind kind, int64_t target)
{
    const std::vector<TField*> notes = Notes(doc, kind);
    if (notes.empty())
        return std::nullopt;
    const auto index =
        static_cast<size_t>(std::clamp<int64_t>(target, 0, static_cast<int64_t>(notes.size()) - 1));
    return notes[index]->Range.Start;
}

std::optional<TTextPosition> TablePosition(TDoc& doc, int64_t target)
{
    const std::vector<int32_t> starts = TableStarts(doc);
    if (starts.empty())
        return std::nullopt;
    const auto index = static_cast<size_t>(
        std::clamp<int64_t>(target, 0, static_cast<int64_t>(starts.size()) - 1));
    return ParagraphStart(starts[index]);
}

// Starts at the page before the caret's page, capped at the last page, and searches backwards for
// one with body lines. At page 0 there is nothing before, so the result is empty.
std::optional<TTextPosition> PreviousPagePosition(TDoc& doc, const TGoToPlace& place)
{
    doc.PaginateAll();
    const int64_t from = std::min<int64_t>(place.Current, doc.PageCount()) - 1;
    for (auto page = static_cast<int32_t>(from); page >= 0; --page)
        if (const TLine* line = FirstBodyLine(doc, page))
            return LineStart(*line);
    return std::nullopt;
}

} // namespace

std::string_view GoToKindItem(TGoToKind kind)
{
    return KindTexts[static_cast<size_t>(kind)].Item;
}

std::string_view GoToKindPrompt(TGoToKind kind)
{
    return KindTexts[static_cast<size_t>(kind)].Prompt;
}

// Lists the kinds in enum order; Page is left out unless the view is the page layout view.
std::vector<TGoToKind> GoToKindsForView(uint8_t viewMode)
{
    std::vector<TGoToKind> kinds;
    for (int32_t k = 0; k < GoToKindCount; ++k) {
        const auto kind = static_cast<TGoToKind>(k);
        if (kind != TGoToKind::Page || viewMode == PageLayoutView)
            kinds.push_back(kind);
    }
    return kinds;
}

TGoToPlace FindGoToPlace(TDoc& doc, TGoToKind kind)
{
    switch (kind) {
    case TGoToKind::Page:
        return PagePlace(doc);
    case TGoToKind::Section:
        return SectionPlace(doc);
    case TGoToKind::Paragraph:
        return ParagraphPlace(doc);
    case TGoToKind::Line:
        return LinePlace(doc);
    case TGoToKind::Footnote:
    case TGoToKind::Endnote:
        return NotePlace(doc, kind);
    case TGoToKind::Table:
        return TablePlace(doc);
    case TGoToKind::Bookmark:
        break;
    }
    // Bookmark, and any value outside the cases, gets a value-initialised place.
    return {};
}

// Surrounding spaces are trimmed; text made only of spaces gives a value-initialised step. A
// leading "-" or "+" selects Back or Forward. A bare sign or any non-digit makes the text invalid.
std::optional<TGoToStep> ParseGoToText(std::u16string_view text)
{
    const size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string_view::npos)
        return TGoToStep {};
    text = text.substr(first, text.find_last_not_of(u' ') - first + 1);
    TGoToStep step { TGoToStep::TMode::Absolute, 0 };
    if (text.front() == u'-' || text.front() == u'+') {
        step.Mode = text.front() == u'-' ? TGoToStep::TMode::Back : TGoToStep::TMode::Forward;
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    constexpr int64_t Largest = std::numeric_limits<int64_t>::max();
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int64_t digit = c - u'0';
        // The test checks whether multiplying by ten and adding the digit would pass the int64
        // maximum; if so, the number stays at the maximum instead of overflowing.
        step.Number = step.Number > (Largest - digit) / 10 ? Largest : step.Number * 10 + digit;
    }
    return step;
}

// Turns the one-based numbers the user types into zero-based indices. Example: with Current 5 (the
// sixth object), "-2" gives max(1, 4) - 1 = 3. With Maximum 8, "+4" gives min(8, 10) - 1 = 7. "3"
// gives 2, and "0" gives 0. Next is simply Current + 1, so from -1 it reaches index 0.
int64_t GoToTargetIndex(const TGoToStep& step, const TGoToPlace& place)
{
    const int64_t n = std::min(step.Number, LargestStep);
    const int64_t current = std::clamp<int64_t>(place.Current, -1, LargestStep);
    switch (step.Mode) {
    case TGoToStep::TMode::Next:
        return current + 1;
    case TGoToStep::TMode::Back:
        return std::max<int64_t>(1, current - n + 1) - 1;
    case TGoToStep::TMode::Forward:
        return std::max<int64_t>(std::min(place.Maximum, current + n + 1), 1) - 1;
    case TGoToStep::TMode::Absolute:
        break;
    }
    return std::max<int64_t>(n, 1) - 1;
}

std::optional<TTextPosition> GoToTargetPosition(TDoc& doc, TGoToKind kind, int64_t target)
{
    switch (kind) {
    case TGoToKind::Page:
        return PagePosition(doc, target);
    case TGoToKind::Section:
        return SectionPosition(doc, target);
    case TGoToKind::Paragraph:
        return ParagraphPosition(doc, target);
    case TGoToKind::Line:
        return LinePosition(doc, target);
    case TGoToKind::Footnote:
    case TGoToKind::Endnote:
        return NotePosition(doc, kind, target);
    case TGoToKind::Table:
        return TablePosition(doc, target);
    case TGoToKind::Bookmark:
        break;
    }
    return std::nullopt;
}

std::optional<TTextPosition> GoToPreviousPosition(TDoc& doc, TGoToKind kind,
                                                  const TGoToPlace& place)
{
    // Pages use their own backward search so that pages without body lines are skipped. The other
    // kinds step to Current - 1, or to nothing when the caret is at the first object or at none.
    if (kind == TGoToKind::Page)
        return PreviousPagePosition(doc, place);
    if (place.Current < 1)
        return std::nullopt;
    return GoToTargetPosition(doc, kind, place.Current - 1);
}

// The inner block keeps dfNoCaretScroll in force only while the cursor moves. The one scroll that
// follows then centres the caret.
void MoveCaretForGoTo(TDoc& doc, const TTextPosition& position)
{
    {
        TPushedFlags noScroll(doc, { dfNoCaretScroll });
        doc.SetCursorPos(position.Paragraph, position.Offset, position.Line,
                         TDoc::scRemoveSelection);
    }
    doc.ScrollCaretIntoView(TDoc::svCentre);
}

// With the number box empty, Go acts as Next and is enabled until the last index, and Previous is
// enabled from index 1 on. With a number typed, Previous is disabled, and Go turns into a disabled
// Next only for footnotes, endnotes or tables when there are none.
TGoToControls GoToControlsFor(TGoToKind kind, const TGoToPlace& place, bool numberEmpty)
{
    TGoToControls controls;
    controls.PreviousEnabled = place.Current >= 1 && numberEmpty;
    if (numberEmpty) {
        controls.GoIsNext = true;
        controls.GoEnabled = place.Current < place.Maximum - 1;
        return controls;
    }
    const bool countsObjects =
        kind == TGoToKind::Footnote || kind == TGoToKind::Endnote || kind == TGoToKind::Table;
    const bool none = countsObjects && place.Maximum == 0;
    controls.GoIsNext = none;
    controls.GoEnabled = !none;
    return controls;
}

std::vector<std::string> GoToBookmarkNames(TDoc& doc)
{
    doc.UpdateFieldList();
    // An internal option chooses document order instead of the sorted name list.
    const bool byPosition =
        (GetOptions().Internal.Flags & TInternalOptions::ifBookmarksByPosition) != 0;
    const std::vector<TBookmarkName>& source =
        byPosition ? doc.BookmarkNames : doc.SortedBookmarkNames;
    std::vector<std::string> names;
    names.reserve(source.size());
    for (const TBookmarkName& bookmark : source)
        names.push_back(bookmark.Name);
    return names;
}

// Returns Invalid for text that cannot be parsed, Nothing when the kind has no target (always for
// bookmarks), and Moved after the caret has moved.
TGoToOutcome GoToObject(TDoc& doc, TGoToKind kind, std::u16string_view numberText)
{
    const std::optional<TGoToStep> step = ParseGoToText(numberText);
    if (!step)
        return TGoToOutcome::Invalid;
    const TGoToPlace place = FindGoToPlace(doc, kind);
    const std::optional<TTextPosition> target =
        GoToTargetPosition(doc, kind, GoToTargetIndex(*step, place));
    if (!target)
        return TGoToOutcome::Nothing;
    MoveCaretForGoTo(doc, *target);
    return TGoToOutcome::Moved;
}

TGoToOutcome GoToPreviousObject(TDoc& doc, TGoToKind kind)
{
    const std::optional<TTextPosition> target =
        GoToPreviousPosition(doc, kind, FindGoToPlace(doc, kind));
    if (!target)
        return TGoToOutcome::Nothing;
    MoveCaretForGoTo(doc, *target);
    return TGoToOutcome::Moved;
}
