/*
 * Places the lines of paragraphs into one text box, and flows note fragments into note areas.
 * PlaceParagraphLines walks the range paragraph by paragraph. It honours page break before, brings
 * spacing, width and note numbers up to date through PrepareParagraph, finds the lines that cover
 * the range by binary search and hands them to PlaceLines. PlaceLines fits each line against the
 * box height and places footnote reference lines together with their notes. It gathers break bits
 * and uses page checkpoints to take lines back for widow control and keep-together. Line search
 * steps are counted in the document's layout state.
 */
#include "foundation/MulDiv.h"
#include "layout/Box.h"
#include "layout/BoxQueries.h"
#include "layout/DeviceScaling.h"
#include "layout/Flow.h"
#include "layout/LayoutState.h"
#include "layout/Line.h"
#include "layout/LineBuilder.h"
#include "layout/LineQueries.h"
#include "layout/NoteNumbers.h"
#include "layout/Page.h"
#include "layout/ParagraphLayout.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/Par.h"

#include <algorithm>

namespace {

// AutoSpacing is the stored value for automatic spacing; ExplicitSpacing turns it into
// AutoSpacingTwips.
constexpr int32_t AutoSpacing = -20;
constexpr int32_t AutoSpacingTwips = 280;
// The top inset given to an empty footnote area before its first note is placed.
constexpr int32_t NoteSeparatorRoom = 270;
// Paragraph spacing read from a document is kept to a sane range: 22 inches.
constexpr int32_t MaxSpacing = 31680;

// A paragraph ends a cell when its last code is a cell end or a row end; an empty paragraph never
// does.
bool EndsCell(const TPar& par)
{
    const int32_t n = par.Length();
    return n > 0 && (par.CodeAt(n - 1) == ccCellEnd || par.CodeAt(n - 1) == ccRowEnd);
}

// Only a shared nonzero list matches, so two paragraphs outside any list are not the same list.
bool SameList(const TPar& a, const TPar& b)
{
    return a.Format[TParAttr::List] != 0 && a.Format[TParAttr::List] == b.Format[TParAttr::List];
}

bool SameStyle(const TPar& a, const TPar& b)
{
    return a.Format[TParAttr::Style] == b.Format[TParAttr::Style];
}

// Example: AutoSpacing gives AutoSpacingTwips, 40000 is clamped to MaxSpacing, and any other
// negative value becomes 0.
int32_t ExplicitSpacing(int32_t v)
{
    return v == AutoSpacing ? AutoSpacingTwips : std::clamp(v, 0, MaxSpacing);
}

// The context of one PlaceParagraphLines call; AtTop turns false once a line has been placed.
struct TPlacement
{
    TDoc& Doc;
    TBox* Box;
    TPage* Page;
    bool PrintLayout;
    bool AtTop;
};

// Whether p opens its story or, in a table, its cell.
bool OpensStoryOrCell(const TDoc& doc, int32_t p)
{
    if (p == doc.StoryFirst(doc.StoryOfParagraph(p)))
        return true;
    const TPar& par = *doc.Par(p);
    // Inside a table, a paragraph opens a cell when the paragraph before it ends a cell or is not
    // a table paragraph.
    return par.IsTableParagraph() &&
           (EndsCell(*doc.Par(p - 1)) || !doc.Par(p - 1)->IsTableParagraph());
}

// Whether p closes its story or, in a table, its cell.
bool ClosesStoryOrCell(const TDoc& doc, int32_t p)
{
    if (p == doc.StoryLast(doc.StoryOfParagraph(p)))
        return true;
    return doc.Par(p)->IsTableParagraph() && EndsCell(*doc.Par(p));
}

// Computes the space before paragraph p at this place, in twips. A text paragraph that follows
// table lines gets its explicit spacing. Otherwise contextual spacing between paragraphs of one
// style gives 0, and automatic spacing gives 0 in an empty box or inside a list. What remains is
// reduced by the space after already applied above, and it may be dropped at the top of a
// main-text page.
int32_t SpaceBefore(const TPlacement& at, int32_t p)
{
    const TDoc& doc = at.Doc;
    const TPar& par = *doc.Par(p);
    const int32_t v = par.Format[TParAttr::SpaceBefore];
    if (v == 0)
        return 0;
    if (!par.IsTableParagraph()) {
        const TLine* last = LastLineInBoxTree(at.Box->Parent, 0);
        if (last && last->Paragraph && last->Paragraph->IsTableParagraph())
            return ExplicitSpacing(v);
    }
    const bool opens = OpensStoryOrCell(doc, p);
    const TPar* previous = opens ? nullptr : doc.Par(p - 1);
    int32_t sb = 0;
    if (previous && par.Format[TParAttr::ContextualSpacing] != 0 && SameStyle(par, *previous))
        sb = 0;
    else if (v == AutoSpacing)
        sb = at.Box->Lines.empty() || (previous && SameList(par, *previous)) ? 0 : AutoSpacingTwips;
    else
        sb = std::clamp(v, 0, MaxSpacing);

    // Outside print layout the previous paragraph's space after is subtracted, so the larger of
    // the two sets the gap. Example: 240 before with 120 after gives 120, a gap of 240 in all.
    if (!at.PrintLayout) {
        if (previous)
            sb = std::max(0, sb - previous->SpaceAfterApplied);
        return sb;
    }
    // In print layout the overlap is taken from the paragraph of the box's last line instead.
    if (!at.Box->Lines.empty()) {
        const TPar* lastPar = at.Box->Lines.back()->Paragraph;
        return std::max(0, sb - (lastPar ? lastPar->SpaceAfterApplied : 0));
    }
    // At the top of a main-text page the space before is suppressed unless the paragraph before
    // ended in a page break; a paragraph with page break before keeps it.
    if (at.AtTop && at.Box->AreaKind == siMainText && !par.IsTableParagraph() && p > 0 &&
        par.Format[TParAttr::PageBreakBefore] == 0) {
        const TPar& before = *doc.Par(p - 1);
        const bool afterBreak =
            !before.Lines.empty() && LineEndsWithPageBreak(*before.Lines.back());
        if (!afterBreak)
            sb = 0;
    }
    return sb;
}

// Mirrors SpaceBefore toward the next paragraph of the same story: explicit spacing before a
// table, 0 for contextual spacing or for automatic spacing at a story or cell close, else the
// clamped value.
int32_t SpaceAfter(const TDoc& doc, int32_t p)
{
    const TPar& par = *doc.Par(p);
    const int32_t v = par.Format[TParAttr::SpaceAfter];
    if (v == 0)
        return 0;
    const int32_t story = doc.StoryOfParagraph(p);
    const bool storyEnd = p == doc.StoryLast(story);
    const TPar* next = storyEnd ? nullptr : doc.Par(p + 1);
    if (!par.IsTableParagraph() && next && next->IsTableParagraph())
        return ExplicitSpacing(v);
    const bool closes = ClosesStoryOrCell(doc, p);
    if (next && !closes && par.Format[TParAttr::ContextualSpacing] != 0 && SameStyle(par, *next))
        return 0;
    if (v == AutoSpacing)
        return closes || (next && SameList(par, *next)) ? 0 : AutoSpacingTwips;
    return std::clamp(v, 0, MaxSpacing);
}

int32_t LineWidthFor(const TDoc& doc, const TPar& par, int32_t width)
{
    // A negative right indent is ignored in draft view, and the remaining twips are converted to
    // layout pixels.
    int32_t rightIndent = CheckedTwips(par.Format[TParAttr::RightIndent]);
    if (doc.IsDraftView() && rightIndent < 0)
        rightIndent = 0;
    const int32_t available = CheckedTwips(CheckedTwips(width) - rightIndent);
    return doc.TwipsToLayoutPixels(ToLayoutUnitsH(available, &doc));
}

// Where the lines of a paragraph placed in one box stand: their width in layout units,
// and whether they were laid out for this place just now.
struct TLineWidth
{
    int32_t Width { 0 };
    bool Fresh { false };
};

int32_t FirstLineToPlace(const TPar& par, int32_t offset);

// Brings the paragraph's spacing up to date for this place. Lines laid out for another
// width are laid out again as they are placed (PlaceLines), so that a paragraph of many
// pages is not scanned to its end on every page.
TLineWidth PrepareParagraph(const TPlacement& at, int32_t p, int32_t offset, int32_t width)
{
    TPar& par = *at.Doc.Par(p);
    const int32_t lw = LineWidthFor(at.Doc, par, width);
    // A paragraph is laid out again when it was never laid out or has no lines.
    bool reformat = !(par.Flags & TPar::pfLaidOut) || par.Lines.empty();
    // Spacing depends on where the paragraph begins, so it is worked out only when placement
    // starts at offset 0. A change forces a reformat with the new values.
    if (offset == 0) {
        const int32_t sb = SpaceBefore(at, p);
        const int32_t sa = SpaceAfter(at.Doc, p);
        if (sb != par.SpaceBeforeApplied || sa != par.SpaceAfterApplied) {
            par.SpaceBeforeApplied = sb;
            par.SpaceAfterApplied = sa;
            reformat = true;
        }
    }
    if (reformat)
        ReformatParagraph(par, TRelayout::Yes, width);
    // Automatic note numbers follow the running numbers of the page; a changed number
    // text changes the widths of the lines from here on.
    const int32_t first = std::min(FirstLineToPlace(par, offset),
                                   std::max(0, static_cast<int32_t>(par.Lines.size()) - 1));
    // Note areas only sync their number marks. Elsewhere numbers are updated only when the
    // document has notes and the paragraph is not known to hold no references.
    const bool inNotes = at.Box->AreaKind == siFootnotes || at.Box->AreaKind == siEndnotes;
    const bool noReferences =
        (par.Flags & TPar::pfNormalized) && !(par.Flags & TPar::pfHasNoteReference);
    const bool numbersChanged =
        inNotes ? SyncNoteNumberMarks(at.Doc, p)
                : DocHasNotes(at.Doc) && !noReferences &&
                      UpdateNoteNumbers(at.Doc, p, first, at.Page->NextFootnoteNumber,
                                        at.Page->NextEndnoteNumber);
    if (numbersChanged)
        LayoutParagraphFrom(par, first, lw);
    // Fresh tells PlaceLines that the lines already match this width.
    return { lw, reformat || numbersChanged };
}

// The lines stand in text order, so the line holding a position is found by halving.
uint64_t& LineVisits(const TPar& par)
{
    // One counter is shared by every paragraph of the document.
    return par.Owner->LayoutState().PlacementSteps;
}

// Binary search for the first line whose end lies past offset. Example: with lines over 0..9 and
// 10..19, offset 10 gives 1 and offset 20 gives the line count.
int32_t FirstLineToPlace(const TPar& par, int32_t offset)
{
    uint64_t& visits = LineVisits(par);
    const auto found = std::partition_point(par.Lines.begin(), par.Lines.end(),
                                            [offset, &visits](const TLine* line) {
                                                ++visits;
                                                return line->FirstPosition + line->Count <= offset;
                                            });
    return static_cast<int32_t>(found - par.Lines.begin());
}

int32_t LastLineToPlace(const TPar& par, const TTextRange& range, int32_t p)
{
    const auto count = static_cast<int32_t>(par.Lines.size());
    if (range.End.Paragraph > p)
        return count - 1;
    const int32_t end = range.End.Offset;
    uint64_t& visits = LineVisits(par);
    const auto found = std::partition_point(par.Lines.begin(), par.Lines.end(),
                                            [end, &visits](const TLine* line) {
                                                ++visits;
                                                return line->FirstPosition + line->Count < end;
                                            });
    return std::min(static_cast<int32_t>(found - par.Lines.begin()), count - 1);
}

// Drops every checkpoint above the given one, then restores the page to it; the checkpoint itself
// stays until it is dropped.
void RestoreToCheckpoint(TPage* page, TPageCheckpoint* checkpoint)
{
    while (!page->Checkpoints.empty() && page->Checkpoints.back().get() != checkpoint)
        DropLastCheckpoint(page);
    RestoreLastCheckpoint(page);
}

TPageCheckpoint* PushCheckpoint(TPage* page)
{
    PushPageCheckpoint(page);
    return page->Checkpoints.back().get();
}

// Clearing the pointer makes a second Drop do nothing.
void Drop(TPage* page, TPageCheckpoint*& checkpoint)
{
    if (checkpoint)
        DropCheckpoint(page, checkpoint);
    checkpoint = nullptr;
}

// FitLine accepts any line in a cell flagged as row end or merged continuation.
bool InUnlimitedCell(const TBox* box)
{
    const TBox* cell = box->Parent;
    return cell && cell->Has(bfCell) && cell->Has(bfRowEnd | bfMergedContinuation);
}

// Fits the line below the box's used height; returns the new used height or -1.
int64_t FitLine(const TPlacement& at, const TLine& line, bool lastOfParagraph)
{
    TBox* box = at.Box;
    const TDoc& doc = at.Doc;
    // The height is the used height plus the line's layout pixels turned into twips; a negative
    // line height counts as 0.
    const int64_t g =
        static_cast<int64_t>(doc.LayoutPixelsToTwips(std::max(0, line.Height))) + box->UsedHeight;
    const int64_t inner = box->Height() - box->Insets.Top - box->Insets.Bottom;
    if (g <= inner)
        return g;
    const bool balancing = doc.Flag(dfBalancingColumns);
    const bool loneBreak = LineIsLoneBreak(line);
    // A line at the page top, or a lone break, is forced to fit unless columns are being balanced,
    // so such a line is placed even when it is taller than the room.
    const TForceFit force = (at.AtTop || loneBreak) && !balancing ? TForceFit::Yes : TForceFit::No;
    int32_t granted = 0;
    // FitHeight asks the parent to grow the box by the shortfall.
    if (FitHeight(box->Parent, box, ClampToInt32(g - inner), force, granted))
        return g;
    // Headers and footers, open-ended cells and lone breaks outside balancing take the line even
    // when the box cannot grow.
    if (box->AreaKind == siHeadersFooters || InUnlimitedCell(box) || (!balancing && loneBreak))
        return g;
    const TPar& par = *line.Paragraph;
    const int32_t spaceAfter = par.SpaceAfterApplied;
    // Applies only to a paragraph's last line at the bottom of a print-layout main-text page.
    if (lastOfParagraph && at.PrintLayout && box->AreaKind == siMainText && spaceAfter > 0 &&
        !par.IsTableParagraph() && !balancing && BoxIsAtPageBottom(box)) {
        // The space after may hang below the text area.
        const int64_t bare = g - doc.LayoutPixelsToTwips(doc.TwipsToLayoutPixels(spaceAfter));
        const int64_t innerNow = box->Height() - box->Insets.Top - box->Insets.Bottom;
        if (bare <= innerNow ||
            FitHeight(box->Parent, box, ClampToInt32(bare - innerNow), TForceFit::No, granted))
            return g;
    }
    return -1;
}

// Places the notes of the page's footnote fragment after a reference line; returns
// whether any of them fitted.
bool PlaceLineFootnotes(const TPlacement& at)
{
    TBox* area = AreaBoxOf(at.Box, siFootnotes);
    if (!area)
        return true; // no column to hold notes: a header, footer or draft box
    // An empty area first takes NoteSeparatorRoom at its top; if the area cannot grow by that
    // much, no note is placed.
    if (BoxIsEmpty(area) && area->Insets.Top < NoteSeparatorRoom) {
        int32_t granted = 0;
        if (!FitHeight(area->Parent, area, NoteSeparatorRoom, TForceFit::No, granted))
            return false;
        area->Insets.Top = NoteSeparatorRoom;
    }
    // Succeeds when a note was placed, even in part.
    return (FlowNoteFragment(area, *at.Page->FootnoteFragment) & frNothingPlaced) == 0;
}

struct TLineResult
{
    bool Placed { false };
    bool Stop { false };
};

// Places a line with a footnote reference together with its notes.
TLineResult PlaceReferenceLine(TPlacement& at, TLine& line, int64_t used)
{
    TPage* page = at.Page;
    // lineMark takes back the line with its notes; topMark, pushed only at the page top, takes
    // back just the notes.
    TPageCheckpoint* lineMark = PushCheckpoint(page);
    AppendLineToBox(at.Box, &line);
    line.Top = static_cast<int32_t>(at.Box->UsedHeight);
    at.Box->UsedHeight = ClampToInt32(used);
    // The line's note ranges are added to the page's footnote fragment before the notes are
    // flowed.
    CollectLineNoteRanges(&line, TNoteKind::Footnotes, *page->FootnoteFragment);
    TPageCheckpoint* topMark = at.AtTop ? PushCheckpoint(page) : nullptr;
    TLineResult result { true, false };
    if (!PlaceLineFootnotes(at)) {
        // At the page top the line stays and its notes go on on the next page;
        // elsewhere the line moves to the next page with them.
        RestoreToCheckpoint(page, topMark ? topMark : lineMark);
        result = { topMark != nullptr, true };
    } else if (line.FootnoteReference) {
        // Numbering goes on after this reference once its notes fit.
        page->NextFootnoteNumber = line.FootnoteReference->NoteNumber + 1;
    }
    // topMark is dropped before lineMark, the reverse of the order they were pushed in.
    Drop(page, topMark);
    Drop(page, lineMark);
    return result;
}

uint8_t BreakBitsOfLine(const TPlacement& at, const TLine& line)
{
    // Reads the line's last code. Section breaks count in every view; column breaks and page
    // breaks, including those forced by fitted objects, count only in print layout.
    if (line.Count <= 0)
        return 0;
    const uint8_t code = LineCode(line, line.Count - 1);
    uint8_t bits = 0;
    if (code == ccSectionBreak)
        bits |= frSectionBreak;
    if (at.PrintLayout) {
        if (code == ccColumnBreak)
            bits |= frColumnBreak;
        if (code == ccPageBreak || LineForcesPageBreak(&line, at.Box))
            bits |= frPageBreak;
    }
    return bits;
}

struct TParagraphMarks
{
    // Checkpoints taken before the first line, for widow control or keep-together, and before the
    // second-to-last line, for widow control.
    TPageCheckpoint* FirstLine { nullptr };
    TPageCheckpoint* Widow { nullptr };
};

// Places the lines first..last of paragraph p. Returns the break bits; placed and
// stopped report what happened.
uint8_t PlaceLines(TPlacement& at, TTextRange& range, int32_t p, TLineWidth width, int32_t first,
                   int32_t last, int32_t& placed, bool& stopped)
{
    TPar& par = *at.Doc.Par(p);
    TPage* page = at.Page;
    auto lineCount = static_cast<int32_t>(par.Lines.size());
    const bool widow = par.Format[TParAttr::WidowControl] != 0;
    const bool together = par.Format[TParAttr::KeepTogether] != 0;
    // Keep rules apply only to areas up to endnotes and to paragraphs of more than one line.
    bool keepRules = at.Box->AreaKind <= siEndnotes && lineCount > 1;
    TParagraphMarks marks;
    uint8_t bits = 0;
    bool roomRanOut = false;
    int32_t lastPlaced = -1;
    for (int32_t i = first; i <= last && !stopped; ++i) {
        ++LineVisits(par);
        // Once a relayout has run, every later line matches the width, so this check stops at the
        // first relayout.
        if (!width.Fresh) {
            // A line laid out for another width, or one holding an object fitted to the
            // page, is laid out again here with all that follow it.
            const TLine& old = *par.Lines[static_cast<size_t>(i)];
            if (old.AvailableWidth != width.Width || (old.Flags & lfFittedObject)) {
                LayoutParagraphFrom(par, i, width.Width);
                width.Fresh = true;
                lineCount = static_cast<int32_t>(par.Lines.size());
                keepRules = at.Box->AreaKind <= siEndnotes && lineCount > 1;
                // Relayout can change the line count and the offsets, so last is worked out again
                // and i moves to the line that now holds the range start.
                last = LastLineToPlace(par, range, p);
                if (range.Start.Paragraph == p)
                    i = std::max(i, FirstLineToPlace(par, range.Start.Offset));
                if (i > last)
                    break;
            }
        }
        TLine& line = *par.Lines[static_cast<size_t>(i)];
        // A fitted object that forces a break ends the box before its line, unless the box has no
        // lines yet.
        if (at.PrintLayout && !at.Box->Lines.empty() && LineForcesPageBreak(&line, at.Box)) {
            bits |= frPageBreak;
            stopped = true;
            break;
        }
        // The first-line mark is set only away from the page top, where moving the paragraph can
        // help.
        if (keepRules && i == 0 && !at.AtTop && (widow || together))
            marks.FirstLine = PushCheckpoint(page);
        if (keepRules && widow && !together && i > 1 && i != first && i == lineCount - 2 &&
            last == lineCount - 1)
            marks.Widow = PushCheckpoint(page);

        const int64_t used = FitLine(at, line, i == lineCount - 1);
        // FitLine returns -1 when the box is full.
        if (used < 0) {
            roomRanOut = true;
            stopped = true;
            break;
        }
        const bool withNotes =
            at.PrintLayout && line.FootnoteReference && at.Box->AreaKind == siMainText;
        if (withNotes) {
            const TLineResult result = PlaceReferenceLine(at, line, used);
            if (!result.Placed) {
                roomRanOut = true;
                stopped = true;
                break;
            }
            // A reference line that stays while its notes overflow still ends placement.
            stopped = result.Stop;
        } else {
            AppendLineToBox(at.Box, &line);
            line.Top = at.Box->UsedHeight;
            at.Box->UsedHeight = ClampToInt32(used);
            if (line.FootnoteReference && !at.PrintLayout)
                page->NextFootnoteNumber = line.FootnoteReference->NoteNumber + 1;
        }
        if (line.EndnoteReference)
            page->NextEndnoteNumber = line.EndnoteReference->NoteNumber + 1;
        at.AtTop = false;
        lastPlaced = i;
        ++placed;
        // The range start follows each placed line; at the paragraph's end it moves to offset 0 of
        // the next paragraph.
        range.Start.Paragraph = p;
        range.Start.Offset = line.FirstPosition + line.Count;
        if (range.Start.Offset >= par.Length()) {
            range.Start.Paragraph = p + 1;
            range.Start.Offset = 0;
        }
        bits |= BreakBitsOfLine(at, line);
        if (bits & FlowBreakBits)
            stopped = true;
        // Footnotes still pending in the fragment stop further lines in this box.
        if (withNotes && !IsEmptyRange(page->FootnoteFragment->Item(0)))
            stopped = true;
    }

    // Lines are taken back only when room ran out, not at a break.
    if (roomRanOut && !(bits & FlowBreakBits)) {
        if (marks.Widow && lastPlaced < lineCount - 1) {
            // The second-to-last line goes along with the last.
            RestoreToCheckpoint(page, marks.Widow);
            const TLine& moved = *par.Lines[static_cast<size_t>(lineCount - 2)];
            range.Start.Paragraph = p;
            range.Start.Offset = moved.FirstPosition;
            placed = std::max(0, placed - 1);
        } else if (marks.FirstLine &&
                   (lastPlaced <= 0 || (together && lastPlaced < lineCount - 1))) {
            RestoreToCheckpoint(page, marks.FirstLine);
            range.Start.Paragraph = p;
            range.Start.Offset = 0;
            placed = 0;
        }
    }
    // Marks are released either way; a restored mark is dropped as well.
    Drop(page, marks.Widow);
    Drop(page, marks.FirstLine);
    return bits;
}

} // namespace

// Each range is flowed into the area in turn. A fully placed range is deleted only while another
// follows, so the fragment keeps at least one range.
uint8_t FlowNoteFragment(TBox* area, TCompoundFragment& fragment)
{
    // Every round either ends or deletes a placed range, so the loop ends.
    for (;;) {
        const uint8_t r = FlowIntoBox(area, fragment.Item(0));
        if (r & frNothingPlaced)
            return frNothingPlaced;
        if (r & frPartial)
            return frPartial;
        if (fragment.Count() == 1)
            return frComplete;
        fragment.Delete(0);
    }
}

uint8_t PlaceParagraphLines(TBox* textBox, TTextRange& range)
{
    TDoc* doc = textBox->Document;
    if (!doc || !textBox->Page)
        return frNothingPlaced;
    // ViewMode 0 sets print layout, and AtTop is taken once for the whole call.
    TPlacement at { *doc, textBox, textBox->Page, doc->ViewMode == 0, BoxIsAtPageTop(textBox) };
    // The text width is measured for the range's last paragraph, clamped to a valid index.
    const int32_t width =
        TextWidthOfBox(textBox, std::clamp(range.End.Paragraph, 0, doc->ParCount() - 1));
    const TTextPosition initial = range.Start;
    uint8_t bits = 0;
    bool stopped = false;
    while (!stopped && (ComparePositions(range.Start, range.End) < 0 ||
                        EmptyFinalParagraphPending(*doc, range))) {
        const int32_t p = range.Start.Paragraph;
        if (p < 0 || p >= doc->ParCount())
            break;
        TPar& par = *doc->Par(p);
        // The paragraph's index is stored on it for helpers that get only the paragraph.
        par.ParagraphIndex = p;
        // Page break before ends the box when main text already stands on the page; a table
        // paragraph breaks only when this box already has lines.
        if (at.PrintLayout && textBox->AreaKind == siMainText && range.Start.Offset == 0 &&
            par.Format[TParAttr::PageBreakBefore] != 0 &&
            LastLineInBoxTree(at.Page, AreaKindBit(siMainText))) {
            if (!par.IsTableParagraph() || !textBox->Lines.empty()) {
                bits |= frPageBreak;
                break;
            }
        }
        const TLineWidth lineWidth = PrepareParagraph(at, p, range.Start.Offset, width);
        if (par.ListLabel)
            par.ListLabel->ParagraphIndex = p;
        if (par.Lines.empty())
            break;
        // The one line of an empty paragraph holds no position.
        const int32_t first = par.Length() == 0 ? 0 : FirstLineToPlace(par, range.Start.Offset);
        const int32_t last = LastLineToPlace(par, range, p);
        if (first > last)
            break;
        int32_t placed = 0;
        bits |= PlaceLines(at, range, p, lineWidth, first, last, placed, stopped);
        // A paragraph of which no line was placed ends the loop.
        if (placed == 0)
            break;
    }
    // Example: with a range from 3:0 to 5:0, if placement stops at 4:12, inside paragraph 4, the
    // result is frPartial.
    uint8_t flags = bits;
    if (ComparePositions(range.Start, initial) == 0)
        flags |= frNothingPlaced;
    else if (ComparePositions(range.Start, range.End) >= 0)
        flags |= frComplete;
    else
        flags |= frPartial;
    return flags;
}
