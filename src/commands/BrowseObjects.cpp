/*
 * Moves to the next or previous object of the kind chosen in the options. BrowseToObject marks the
 * command manager as browsing for the length of the call and dispatches by kind: find steps the
 * Find panel, repetitions and overlong sentences step the Overused Words window or search, and
 * every other kind goes through BrowseInDocument. There, pages scroll the Print Layout view. Other
 * kinds get a target from FindTarget: paragraph scans for headings, sections and tables, a note
 * list inside the note stories, or a tag scan in the caret's story. GoToBrowseTarget moves the
 * caret to the target or selects it; when there is no target, the caret is only brought into view.
 */
#include "commands/CommandManager.h"
#include "commands/InsertCommandSteps.h"
#include "commands/PanelServices.h"
#include "foundation/CommandNumbers.h"
#include "foundation/InputState.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "language/LanguageDialogServices.h"
#include "language/Repetitions.h"
#include "layout/Box.h"
#include "layout/BoxQueries.h"
#include "layout/Line.h"
#include "layout/Page.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "model/Section.h"
#include "model/Style.h"
#include "model/StyleList.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Overused Words pages and buttons.
enum : int32_t
{
    // The page values select the tab and the direction values the button passed to
    // ShowOverusedWords.
    owRepetitions = 1,
    owOverlongSentences = 2,
    owPrevious = -1,
    owNext = 1,
};

// How far above the window's top edge a page browsed to starts, pixels.
constexpr int32_t PageTopGap = 10;

// Where a browse move goes: a position, or a range selected from its start.
struct TBrowseTarget
{
    // With no End, only the caret moves; with End, the range from Start to End is selected.
    TTextPosition Start;
    std::optional<TTextPosition> End;
};

// What one move found: a target, or nothing further in that direction.
using TBrowseResult = std::optional<TBrowseTarget>;

// True only when the selection is one range equal to start..end. A target that is already selected
// counts as nothing found.
bool IsWholeSelection(const TDoc& doc, const TTextPosition& start, const TTextPosition& end)
{
    return doc.HasSelection() && doc.Selection->Count() == 1 &&
           RangesEqual(doc.Selection->Item(0), TTextRange { start, end });
}

// The scan starts behind a selection going forwards and before it going backwards, so
// that the object just selected is passed over.
TTextPosition ScanOrigin(const TDoc& doc, bool next)
{
    // With no selection, the scan starts at the caret.
    if (!doc.HasSelection())
        return doc.Caret;
    const TCompoundFragment& selection = *doc.Selection;
    // Forwards it starts at the end of the last range, backwards at the start of the first.
    return next ? selection.Item(selection.Count() - 1).End : selection.Item(0).Start;
}

bool IsHeadingParagraph(const TDoc& doc, int32_t paragraph)
{
    // Without a style list nothing is a heading; otherwise the paragraph's Style attribute is
    // looked up.
    const TStyle* style =
        doc.Styles ? doc.Styles->Find(doc.Par(paragraph)->Format[TParAttr::Style]) : nullptr;
    return style && IsHeadingStyleType(*style);
}

// --- Objects in the content streams -------------------------------------------------------

// The field a start tag opens, nullptr for any other tag.
TField* FieldOfTag(const TDoc& doc, const TParTag& tag)
{
    // Any tag that is not a field start gives nullptr.
    return tag.Kind == tkFieldStart ? doc.FieldById(tag.Value) : nullptr;
}

// Whether the tag stands for an object of the kind.
bool BrowseObjectMatches(TDoc& doc, uint8_t kind, const TParTag& tag)
{
    // Graphics are matched by tag kind alone, with no field behind them.
    if (kind == boGraphic)
        return tag.Kind == tkPicture || tag.Kind == tkOleObject;
    TField* field = FieldOfTag(doc, tag);
    if (!field)
        return false;
    switch (kind) {
    case boField:
    case boHyperlink: {
        // Only plain fields count here, and index entries and symbols are left out. Fields whose
        // range is empty are skipped. A hyperlink field then matches only boHyperlink, and any
        // other field matches only boField.
        if (field->Kind != fkField || field->TypeCode == ftIndexEntry ||
            field->TypeCode == ftSymbol)
            return false;
        const TTextRange range = doc.GetFieldRange(field);
        if (IsEmptyRange(range))
            return false;
        return (field->TypeCode == ftHyperlink) == (kind == boHyperlink);
    }
    case boBookmark:
        return field->Kind == fkBookmark;
    case boFootnote:
    case boEndnote:
        // Note references are split by whether their container is an endnote; a reference with no
        // container matches neither kind.
        return field->Kind == fkNoteReference && field->NoteContainer &&
               (field->NoteContainer->Endnote != 0) == (kind == boEndnote);
    default:
        return false;
    }
}

struct TFoundTag
{
    TParTag Tag;
    int32_t Offset { 0 };
};

// The first matching tag of the paragraph at or after the offset (next), or the last one
// before it (previous).
std::optional<TFoundTag> ScanParagraphForBrowseObject(TDoc& doc, uint8_t kind, int32_t paragraph,
                                                      int32_t offset, bool next)
{
    // Going forwards, the first matching tag at or after the offset ends the loop. Going
    // backwards, every match before the offset overwrites found, so the last one before the offset
    // is kept.
    std::optional<TFoundTag> found;
    for (const TStreamItem& item : TStreamItems(*doc.Par(paragraph))) {
        if (!item.IsTag())
            continue;
        if (next ? item.Position < offset : item.Position >= offset)
            continue;
        if (!BrowseObjectMatches(doc, kind, item.Tag))
            continue;
        found = TFoundTag { item.Tag, item.Position };
        if (next)
            break;
    }
    return found;
}

// What browsing to the field of the tag means; nothing further when it is selected already.
TBrowseResult TargetOfTag(TDoc& doc, uint8_t kind, const TFoundTag& found)
{
    TField* field = FieldOfTag(doc, found.Tag);
    const TTextRange range = doc.GetFieldRange(field);
    // A bookmark moves only the caret to its start. A bookmark that already starts at the caret
    // counts as nothing found.
    if (kind == boBookmark) {
        if (ComparePositions(range.Start, doc.Caret) == 0)
            return std::nullopt;
        return TBrowseTarget { range.Start, std::nullopt };
    }
    // Other kinds select the field's whole range.
    if (IsWholeSelection(doc, range.Start, range.End))
        return std::nullopt;
    return TBrowseTarget { range.Start, range.End };
}

TBrowseResult BrowseInStreams(TDoc& doc, uint8_t kind, bool next)
{
    const TTextPosition origin = ScanOrigin(doc, next);
    const int32_t story = doc.StoryOfParagraph(origin.Paragraph);
    const int32_t first = doc.StoryFirst(story);
    const int32_t last = doc.StoryLast(story);
    // Walks paragraphs from the origin in the given direction and stops at the edge of the
    // origin's story. In the origin's paragraph the scan starts at the origin's offset; elsewhere
    // it starts at the paragraph's start going forwards or its end going backwards.
    for (int32_t p = origin.Paragraph; p >= first && p <= last; p += next ? 1 : -1) {
        int32_t offset = next ? 0 : doc.Par(p)->Length();
        if (p == origin.Paragraph)
            offset = origin.Offset;
        // A bookmark is a place rather than a range: one that starts at the caret is
        // where the last move went, and going on starts behind it.
        if (p == origin.Paragraph && next && kind == boBookmark)
            ++offset;
        const std::optional<TFoundTag> found =
            ScanParagraphForBrowseObject(doc, kind, p, offset, next);
        if (!found)
            continue;
        // A graphic takes one position, so its target selects that single position.
        if (kind == boGraphic) {
            const TTextPosition start { p, found->Offset };
            const TTextPosition end { p, found->Offset + 1 };
            if (IsWholeSelection(doc, start, end))
                return std::nullopt;
            return TBrowseTarget { start, end };
        }
        // The first paragraph holding a match decides: if its target is already selected, the
        // search ends with nothing rather than looking further.
        return TargetOfTag(doc, kind, *found);
    }
    return std::nullopt;
}

// --- Paragraph-based kinds ----------------------------------------------------------------

TBrowseResult BrowseHeading(TDoc& doc, bool next)
{
    const int32_t caret = doc.Caret.Paragraph;
    const int32_t story = doc.StoryOfParagraph(caret);
    const int32_t first = doc.StoryFirst(story);
    const int32_t last = doc.StoryLast(story);
    // Starts one paragraph past the caret, so a heading that holds the caret is skipped.
    for (int32_t p = caret + (next ? 1 : -1); p >= first && p <= last; p += next ? 1 : -1) {
        if (IsHeadingParagraph(doc, p))
            return TBrowseTarget { TTextPosition { p, 0 }, std::nullopt };
    }
    return std::nullopt;
}

TBrowseResult BrowseSection(TDoc& doc, bool next)
{
    // Section bounds are brought up to date before the sorted list and each section's first
    // paragraph are read.
    doc.UpdateSectionBounds();
    const TSection* own = doc.SectionOfParagraph(doc.Caret.Paragraph);
    const std::vector<TSection*>& sections = doc.SortedSections;
    const auto at = std::ranges::find(sections, own);
    const TBrowseTarget ownParagraph { TTextPosition { doc.Caret.Paragraph, 0 }, std::nullopt };
    // When the caret's section is not in the sorted list, the target is the start of the caret's
    // paragraph.
    if (at == sections.end())
        return ownParagraph;
    // Backwards goes to the first paragraph of the section before. In the first section it goes to
    // the start of the caret's paragraph.
    if (!next)
        return at == sections.begin()
                   ? ownParagraph
                   : TBrowseTarget { TTextPosition { (*(at - 1))->FirstParagraph, 0 },
                                     std::nullopt };
    // Forwards stays in the caret's paragraph when its section reaches the end of the main text or
    // is the last section.
    if (own->LastParagraph >= doc.StoryLast(siMainText) || at + 1 == sections.end())
        return ownParagraph;
    return TBrowseTarget { TTextPosition { (*(at + 1))->FirstParagraph, 0 }, std::nullopt };
}

TBrowseResult BrowseTable(TDoc& doc, bool next)
{
    const int32_t caret = doc.Caret.Paragraph;
    const int32_t story = doc.StoryOfParagraph(caret);
    TTextRange table;
    const bool inTable = doc.GetTableRange(caret, table);
    if (next) {
        // The scan starts past the end of the table that holds the caret, so that table is
        // skipped; the first table paragraph after it is the target.
        const int32_t from = (inTable ? table.End.Paragraph : caret) + 1;
        for (int32_t p = from; p <= doc.StoryLast(story); ++p) {
            if (doc.Par(p)->IsTableParagraph())
                return TBrowseTarget { TTextPosition { p, 0 }, std::nullopt };
        }
        return std::nullopt;
    }
    // Backwards, the first table paragraph found gives its table's range. The move then lands at
    // that table's first paragraph rather than its last row.
    const int32_t from = (inTable ? table.Start.Paragraph : caret) - 1;
    for (int32_t p = from; p >= doc.StoryFirst(story); --p) {
        TTextRange earlier;
        if (doc.Par(p)->IsTableParagraph() && doc.GetTableRange(p, earlier))
            return TBrowseTarget { TTextPosition { earlier.Start.Paragraph, 0 }, std::nullopt };
    }
    return std::nullopt;
}

// Lets BrowseInDocument return at once when there is no table to browse to.
bool DocumentHasTables(const TDoc& doc)
{
    for (const TPar* par : doc.Paragraphs) {
        if (par->IsTableParagraph())
            return true;
    }
    return false;
}

// From a note in the note story to the note before or after it.
TBrowseResult BrowseNoteStory(TDoc& doc, bool endnotes, bool next)
{
    // Note texts of the requested kind, in field-list order.
    std::vector<TField*> notes;
    for (TField* field : doc.FieldList) {
        if (field->Kind == fkNoteText && (field->Endnote != 0) == endnotes)
            notes.push_back(field);
    }
    const int32_t caret = doc.Caret.Paragraph;
    const auto holds = [&doc, caret](TField* note) {
        const TTextRange range = doc.GetFieldRange(note);
        return range.Start.Paragraph <= caret && caret <= range.End.Paragraph;
    };
    // The caret's note is the first one whose paragraph span holds the caret's paragraph. When the
    // caret is in no note, there is nothing to browse to.
    const auto own = std::ranges::find_if(notes, holds);
    if (own == notes.end())
        return std::nullopt;
    if (next ? own + 1 == notes.end() : own == notes.begin())
        return std::nullopt;
    TField* target = *(next ? own + 1 : own - 1);
    // The target is the start of the neighbouring note's range.
    return TBrowseTarget { doc.GetFieldRange(target).Start, std::nullopt };
}

// --- Pages --------------------------------------------------------------------------------

int32_t PageStep(const TDoc& doc, int32_t page, bool next)
{
    // Stays within the pages that exist: with 5 pages, next from page 4 gives 4 and previous from
    // page 0 gives 0.
    return std::clamp(page + (next ? 1 : -1), 0, doc.PageCount() - 1);
}

// Pages are browsed in the Print Layout view only; the view scrolls to the page and the
// caret goes to its first line of text.
void BrowsePage(TDoc& doc, bool next)
{
    // Draft view has no pages to browse.
    if (doc.IsDraftView())
        return;
    // Pagination runs first, so that the page count and the caret's page are up to date.
    doc.PaginateAll();
    if (doc.PageCount() == 0)
        return;
    TTextPosition caret = doc.Caret;
    // Fills in the caret's page.
    doc.LocatePosition(caret);
    int32_t page = PageStep(doc, caret.Page, next);
    // An empty page is stepped over once more.
    if (BoxIsEmpty(doc.Pages[static_cast<size_t>(page)]))
        page = PageStep(doc, page, next);
    {
        // The flags hold only until the end of the block, so scrolling and moving the caret paint
        // nothing until the one Repaint after it.
        const TPushedFlags noPaint(doc, { dfScrollWithoutPaint });
        // Scrolls so that the page's top lies PageTopGap pixels below the window's top edge.
        doc.SetScrollY(doc.GetPageRect(page).Top - PageTopGap);
        const TAreaKinds kinds = static_cast<TAreaKinds>(
            AreaKindBit(siMainText) | AreaKindBit(siFootnotes) | AreaKindBit(siEndnotes));
        const TLine* line = FirstLineInBoxTree(doc.Pages[static_cast<size_t>(page)], kinds);
        // The caret moves only when no header or footer is being edited and the page has a line of
        // main text, footnotes or endnotes.
        if (!doc.EditedHeaderFooter && line && line->Paragraph) {
            const TPushedFlags noCaretScroll(doc, { dfNoCaretScroll });
            TTextPosition target { line->Paragraph->ParagraphIndex, line->FirstPosition };
            target.Line = line->IndexInParagraph;
            target.Page = page;
            // With Shift held, the selection is extended to the page's first line instead of the
            // caret moving.
            const bool extend = (GetAsyncShiftState() & ssShift) != 0;
            doc.MoveCursorByKey(target, extend ? TDoc::mkExtend : TDoc::mkMove, 0);
        }
    }
    doc.Repaint();
}

// --- Moving ---------------------------------------------------------------------------------

void GoToBrowseTarget(TDoc& doc, const TBrowseTarget& target, bool next)
{
    {
        const TPushedFlags quiet(doc, { dfScrollWithoutPaint, dfNoPiecewiseSelectionRepaint });
        // Any earlier selection is removed before the new one is set, so only the target stays
        // selected.
        doc.SetCursorPos(target.Start.Paragraph, target.Start.Offset, 0, TDoc::scRemoveSelection);
        if (target.End)
            doc.SetSelection(target.Start.Paragraph, target.Start.Offset, target.End->Paragraph,
                             target.End->Offset, 0);
        doc.UpdateCurrentFormat();
        // Going forwards leaves room below the caret, going backwards room above it.
        doc.ScrollCaretIntoView(next ? TDoc::svRoomBelow : TDoc::svRoomAbove);
        if (target.End)
            doc.ScrollSelectionIntoView();
    }
    doc.Repaint();
}

// Nothing further that way: the caret stays and is only brought into view.
void ShowCaretAfterFailedMove(TDoc& doc, uint8_t kind)
{
    // A caret already in view is left alone.
    if (doc.IsCaretVisible())
        return;
    {
        const TPushedFlags quiet(doc, { dfScrollWithoutPaint, dfNoPiecewiseSelectionRepaint });
        // For bookmarks the selection is also cleared.
        if (kind == boBookmark)
            doc.ClearSelection(0);
        doc.ScrollCaretIntoView(TDoc::svNearTop);
        doc.ScrollCaretIntoView(TDoc::svRoomAbove);
    }
    doc.Repaint();
}

TBrowseResult FindTarget(TDoc& doc, uint8_t kind, bool next)
{
    // The caret's story decides how notes are browsed: inside the footnote or endnote story
    // through its list of notes, elsewhere through their reference tags.
    const int32_t story = doc.StoryOfParagraph(doc.Caret.Paragraph);
    switch (kind) {
    case boHeading:
        return BrowseHeading(doc, next);
    case boSection:
        return BrowseSection(doc, next);
    case boTable:
        return BrowseTable(doc, next);
    case boFootnote:
        if (story == siFootnotes)
            return BrowseNoteStory(doc, false, next);
        return BrowseInStreams(doc, kind, next);
    case boEndnote:
        if (story == siEndnotes)
            return BrowseNoteStory(doc, true, next);
        return BrowseInStreams(doc, kind, next);
    default:
        return BrowseInStreams(doc, kind, next);
    }
}

void BrowseByFind(TCommandManager& manager, TDoc& doc, bool next)
{
    TPanelServices& panels = GetPanelServices();
    if (!panels.HasFindReplace())
        return;
    // The argument is true when going backwards. When the step succeeds, the search origin is
    // reset; otherwise the Find command runs instead.
    if (panels.BrowseFindOnce(!next))
        doc.ResetSearchOrigin();
    else
        manager.ExecuteCommand(cmFind);
}

void BrowseInDocument(TCommandManager& manager, TDoc& doc, uint8_t kind, bool next)
{
    // Header or footer editing is toggled first, so the browse works on the document body.
    if (doc.EditedHeaderFooter)
        manager.ExecuteCommand(cmToggleHeaderFooterEdit);
    // The field list is refreshed before tags are matched to their fields.
    doc.UpdateFieldList();
    if (kind == boPage) {
        BrowsePage(doc, next);
        return;
    }
    // When the document has no tables at all, the move does nothing, and the caret is not scrolled
    // into view either.
    if (kind == boTable && !DocumentHasTables(doc))
        return;
    const TBrowseResult target = FindTarget(doc, kind, next);
    if (target)
        GoToBrowseTarget(doc, *target, next);
    else
        ShowCaretAfterFailedMove(doc, kind);
}

// The Overused Words window steps itself when the program has one, so that its controls
// follow; without it the search runs on its own.
void BrowseOverusedWords(TDoc& doc, uint8_t kind, bool next)
{
    TLanguageDialogServices& dialogs = GetLanguageDialogServices();
    if (dialogs.HasOverusedWords()) {
        dialogs.ShowOverusedWords(kind == boRepetition ? owRepetitions : owOverlongSentences,
                                  next ? owNext : owPrevious);
        return;
    }
    const TSearchDirection direction = next ? TSearchDirection::Next : TSearchDirection::Previous;
    if (kind == boRepetition)
        StepToRepetition(doc, direction, TNotFoundMessage::Suppressed);
    else
        StepToOverlongSentence(doc, direction, TNotFoundMessage::Suppressed);
}

} // namespace

void BrowseToObject(TCommandManager& manager, TDoc& doc, bool next)
{
    // The browsing flag's earlier value is kept, so that a nested call leaves the outer call's
    // flag set.
    const bool wasBrowsing = (manager.Flags & TCommandManager::cfBrowsing) != 0;
    manager.Flags |= TCommandManager::cfBrowsing;
    // The guard clears the flag on every return path, but only when this call was the one that set
    // it.
    const TScopeGuard endBrowsing([&manager, wasBrowsing] {
        if (!wasBrowsing)
            manager.Flags &= ~TCommandManager::cfBrowsing;
    });
    // The browse object is read from the options on each call, so a change takes effect on the
    // next move.
    const uint8_t kind = GetOptions().Internal.NavigationObjectType;
    switch (kind) {
    case boFind:
        BrowseByFind(manager, doc, next);
        return;
    case boRepetition:
    case boOverlongSentence:
        BrowseOverusedWords(doc, kind, next);
        return;
    default:
        BrowseInDocument(manager, doc, kind, next);
        return;
    }
}
