/*
 * Builds, drops, saves and restores the lines of paragraphs. ReformatParagraph releases every line
 * and, when asked to relayout and the paragraph has an owner document, normalises the stream. It
 * then passes the text width less the right indent, converted to layout pixels, to
 * LayoutParagraphFrom. That function keeps the lines before n and rebuilds the rest by feeding a
 * shrinking window over the paragraph stream to BuildLine until the window is empty. Lines come
 * from NewLine and go back through ReleaseLine, always last first. SaveParagraphLayout moves
 * lines, stream, codes and flags into a TSavedParagraphLayout, and RestoreParagraphLayout puts
 * them back after releasing whatever lines stood there.
 */
#include "layout/ParagraphLayout.h"

#include "layout/DeviceScaling.h"
#include "layout/LayoutState.h"
#include "layout/Line.h"
#include "layout/LineBuilder.h"
#include "layout/LineLayout.h"
#include "layout/LinePool.h"
#include "layout/MeasuringState.h"
#include "model/CharFormatCache.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "model/TabManager.h"

#include <algorithm>

namespace {

// Releases lines n .. last, the last first, and cuts the list to n.
void ReleaseLinesFrom(TPar& paragraph, size_t n)
{
    // Popping from the back releases the lines last first; an n equal to or above the size
    // releases nothing.
    while (paragraph.Lines.size() > n) {
        ReleaseLine(paragraph.Lines.back());
        paragraph.Lines.pop_back();
    }
}

} // namespace

void ReleaseParagraphLines(TPar& paragraph)
{
    ReleaseLinesFrom(paragraph, 0);
}

void PrepareMeasuringFormat(TCharFormat& format, const TDoc& doc)
{
    // Size is converted from half points to vertical layout units of this document; a kerning
    // threshold of zero or less becomes 0 and is not converted.
    format[TCharAttr::Size] = ToLayoutUnitsV(CheckedHalfPoints(format[TCharAttr::Size]), &doc);
    const int32_t threshold = format[TCharAttr::KerningThreshold];
    format[TCharAttr::KerningThreshold] =
        threshold > 0 ? ToLayoutUnitsV(CheckedHalfPoints(threshold), &doc) : 0;
}

void ReformatParagraph(TPar& paragraph, TRelayout relayout, int32_t width)
{
    ReleaseLinesFrom(paragraph, 0);
    TDoc* doc = paragraph.Owner;
    // Here the lines are only dropped and both flags cleared, so the paragraph is marked as not
    // laid out and not normalised.
    if (relayout == TRelayout::No || !doc) {
        paragraph.Flags &= ~(TPar::pfLaidOut | TPar::pfNormalized);
        return;
    }
    NormalizeParagraphStream(paragraph);
    int32_t rightIndent = CheckedTwips(paragraph.Format[TParAttr::RightIndent]);
    // In view modes 1 and 2 a negative right indent cannot widen the text: width 9000 with right
    // indent -500 gives 9500 in other modes but 9000 here.
    const bool draft = doc->ViewMode == 1 || doc->ViewMode == 2;
    if (draft && rightIndent < 0)
        rightIndent = 0;
    const int32_t available = CheckedTwips(CheckedTwips(width) - rightIndent);
    LayoutParagraphFrom(paragraph, 0, doc->TwipsToLayoutPixels(ToLayoutUnitsH(available, doc)));
    paragraph.Flags |= TPar::pfLaidOut;
}

void LayoutParagraphFrom(TPar& paragraph, int32_t n, int32_t width)
{
    TDoc* doc = paragraph.Owner;
    if (!doc)
        return;
    TLayoutState& layout = doc->LayoutState();
    TMeasuringState& state = layout.Measuring;
    const auto lineCount = static_cast<int32_t>(paragraph.Lines.size());
    // n is held within the existing lines: with 3 lines, n = 7 becomes 2, and with no lines it
    // becomes 0.
    n = std::clamp(n, 0, std::max(0, lineCount - 1));

    TStreamWindow window { paragraph.Stream.Data(), paragraph.Stream.Size() };
    if (n == 0) {
        state.Format = DefaultCharFormat();
    } else {
        const TLine& from = *paragraph.Lines[static_cast<size_t>(n)];
        GetCachedCharFormat(*doc, state.Format, from.StartFormat);
        const int32_t offset = std::clamp(from.StreamOffset, 0, window.Length);
        window.Data += offset;
        window.Length -= offset;
    }
    GetTabManager().PrepareParagraphTabs(paragraph);
    // The format is converted to measuring units before SelectRunFont reads it.
    PrepareMeasuringFormat(state.Format, *doc);
    state.SymbolOverride = false;
    doc->SelectRunFont(state.Format, rfMeasuring);
    state.Reselect = false;

    // Lines from n on are released only now, because line n was needed above for its start format
    // and offset.
    ReleaseLinesFrom(paragraph, static_cast<size_t>(n));
    do {
        TLine* line = NewLine(paragraph);
        line->AvailableWidth = width;
        // The index is taken before push_back, so it equals the line's position in the list.
        line->IndexInParagraph = static_cast<int32_t>(paragraph.Lines.size());
        paragraph.Lines.push_back(line);
        const int32_t before = window.Length;
        BuildLine(*line, window, layout);
        if (window.Length == before && before > 0) {
            // Every line takes at least one item; should one not, the rest of the
            // stream goes onto it rather than into an endless loop.
            line->StreamLength += window.Length;
            window.Data += window.Length;
            window.Length = 0;
        }
    } while (window.Length > 0);

    // Lines are finished only once all are built, from the last back to n; lines before n are not
    // finished again.
    for (auto i = static_cast<int32_t>(paragraph.Lines.size()) - 1; i >= n; --i)
        FinishLine(*paragraph.Lines[static_cast<size_t>(i)]);
}

int32_t ParagraphLineCount(const TPar& paragraph)
{
    return static_cast<int32_t>(paragraph.Lines.size());
}

TSavedParagraphLayout::~TSavedParagraphLayout()
{
    for (auto line = Lines.rbegin(); line != Lines.rend(); ++line)
        ReleaseLine(*line);
}

void SaveParagraphLayout(TPar& paragraph, TSavedParagraphLayout& saved)
{
    // Lines from an earlier save that were never restored are released first, so saving twice
    // loses none.
    for (auto line = saved.Lines.rbegin(); line != saved.Lines.rend(); ++line)
        ReleaseLine(*line);
    saved.Lines = std::move(paragraph.Lines);
    // A moved-from vector is valid but not guaranteed empty, hence the explicit clear.
    paragraph.Lines.clear();
    saved.Stream.Assign(paragraph.Stream);
    saved.Codes.Assign(paragraph.Codes);
    saved.Flags = paragraph.Flags;
    paragraph.Flags &= ~TPar::pfLaidOut;
}

void RestoreParagraphLayout(TPar& paragraph, TSavedParagraphLayout& saved)
{
    // Lines built while the layout was set aside are released before the saved ones return;
    // emptying saved.Lines keeps the destructor from releasing lines the paragraph now owns.
    ReleaseLinesFrom(paragraph, 0);
    paragraph.Lines = std::move(saved.Lines);
    saved.Lines.clear();
    paragraph.Stream.Assign(saved.Stream);
    paragraph.Codes.Assign(saved.Codes);
    saved.Stream.Clear();
    saved.Codes.Clear();
    paragraph.Flags = saved.Flags;
}

// --- Document-wide -------------------------------------------------------------------

void TDoc::InvalidateAllLayouts()
{
    // Each paragraph, last to first, loses its lines and its laid-out and normalised flags.
    for (auto i = ParCount() - 1; i >= 0; --i)
        ReformatParagraph(*Par(i), TRelayout::No, 0);
}

void TDoc::FreeLineLayouts()
{
    for (auto i = ParCount() - 1; i >= 0; --i) {
        // A broken paragraph must not keep the others from being released.
        try {
            ReformatParagraph(*Par(i), TRelayout::No, 0);
        } catch (...) {
        }
    }
}

void TDoc::RenumberParagraphs(int32_t from)
{
    // Numbering never starts before the first paragraph of the footnote story; list labels carry
    // their own copy of the index, kept equal here.
    for (int32_t i = std::max(from, StoryFirst(siFootnotes)); i < ParCount(); ++i) {
        TPar* paragraph = Par(i);
        paragraph->ParagraphIndex = i;
        if (paragraph->ListLabel)
            paragraph->ListLabel->ParagraphIndex = i;
    }
}
