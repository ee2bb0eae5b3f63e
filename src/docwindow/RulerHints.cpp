/*
 * Builds the feedback a ruler gives from its ModeInfo and State and draws it through Host().
 * During a drag, ShowDragHint formats the value for the current mode, erases the previous guide
 * lines, places the hint below or beside the ruler, and inverts the main guide plus two gap guides
 * for a column gap. EraseGuideLines inverts the same positions again to remove them, so
 * GuideShown, GuideX and the Secondary fields must stay in step with what is on screen. HintText
 * maps a hit-test result to a tooltip and a reshow delay. TrackAddTabPreview keeps AddTabPreview
 * and AddTabPreviewPos in step with the pointer, and one process-wide tab selector value is cycled
 * by a click.
 */
#include "docwindow/Ruler.h"

#include "documents/DocDispatcher.h"
#include "docwindow/DocFormCore.h"
#include "docwindow/RulerTabs.h"
#include "foundation/CodePages.h"
#include "foundation/Units.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "services/SoundManager.h"

#include <cstdlib>
#include <string>
#include <string_view>

// What a ruler tells the user besides its picture: the value hint and guide lines of a
// drag, the tooltips of its markers, the preview of a tab stop a click would add, and
// the tab selector shared by all rulers.

namespace {

// Event sound id passed to PlayEventSound each time the rulers are repainted after the tab
// selector cycles.
constexpr int32_t TabSelectorSound = 11000;
// The value hint stands this far below the horizontal ruler or right of the vertical one.
constexpr int32_t DragHintDistance = 20;
// Gap guides closer than this to the main guide are left out.
constexpr int32_t MinSecondaryGuidePixels = 3;
// When the tooltip is asked for again: the add-tab tooltip follows the pointer faster.
constexpr int32_t HintReshowMs = 500;
constexpr int32_t AddTabHintReshowMs = 250;

// Formats twips with the shared measurement formatter and widens the UTF-8 result for the UI
// strings.
std::u16string Measurement(int32_t twips)
{
    return Utf8ToWide(FormatMeasurement(twips));
}

// The text with its one "%s" replaced by the value.
std::u16string WithValue(std::u16string_view text, int32_t twips)
{
    std::u16string result(text);
    // When no placeholder is found, the text is returned as given and the value is dropped.
    const size_t at = result.find(u"%s");
    if (at != std::u16string::npos)
        result.replace(at, 2, Measurement(twips));
    return result;
}

} // namespace

// --- The value hint and the guide lines ------------------------------------------------

std::u16string TRuler::DragHintText() const
{
    const TRulerModeInfo& info = ModeInfo;
    // Margin, tab and column-edge drags show one measurement; a column-gap drag shows the new
    // widths of the columns on both sides, separated by spaces; any other mode gives an empty
    // string.
    switch (info.Mode) {
    case rmMargin:
        return Measurement(info.MarginCurrent);
    case rmIndent:
        // Only first-line and right indents have their own value here; every other indent kind
        // shows the dragged left indent.
        switch (info.IndentKind) {
        case ikFirstLine:
            return Measurement(info.IndentDragged[TParAttr::FirstIndent]);
        case ikRight:
            return Measurement(info.IndentDragged[TParAttr::RightIndent]);
        default:
            return Measurement(info.IndentDragged[TParAttr::LeftIndent]);
        }
    case rmTabStop:
        return Measurement(info.TabCurrent);
    case rmColumnEdge:
        return Measurement(info.NewSpacing);
    case rmColumnGap:
        return Measurement(info.NewWidth) + u"     " + Measurement(info.NewNextWidth);
    default:
        return {};
    }
}

void TRuler::ShowDragHint(int32_t coordinate)
{
    const std::u16string text = DragHintText();
    // Repeated moves to the same spot with an unchanged value neither erase nor redraw anything.
    if (ModeInfo.GuideShown && ModeInfo.GuideX == coordinate && text == ModeInfo.LastHintText)
        return;
    // The erase inverts the same positions that were inverted before, so the old lines must go
    // before new ones are drawn, or the previous guide would stay on screen.
    EraseGuideLines();
    const TPixelPoint origin = Host().ScreenOrigin();
    // A column-gap hint is centred on the coordinate and gets no one-pixel shift; other hints
    // start one pixel past it.
    const bool centred = ModeInfo.Mode == rmColumnGap;
    TPixelPoint at;
    // The vertical ruler puts the hint to its right at the pointer's height; the horizontal one
    // puts it below at the pointer's x.
    if (Vertical)
        at = { origin.X + Host().Width() + DragHintDistance, origin.Y + coordinate + 1 };
    else
        at = { origin.X + coordinate + (centred ? 0 : 1),
               origin.Y + Host().Height() + DragHintDistance };
    Host().ShowDragHint(text, at, centred);
    ModeInfo.HintShown = true;

    Host().InvertGuideLine(coordinate, false);
    ModeInfo.GuideShown = true;
    ModeInfo.GuideX = coordinate;
    // Reset first so that a non-gap drag leaves no stale gap guides for EraseGuideLines to invert.
    ModeInfo.Secondary1 = ModeInfo.Secondary2 = RulerNoValue;
    if (ModeInfo.Mode == rmColumnGap) {
        // Gap guides stand half the column spacing on each side of the main guide. For example, a
        // spacing of 720 twips halves to 360; if that converts to 24 pixels, the guides go at
        // coordinate-24 and coordinate+24. A half of 3 pixels or less is skipped.
        const int32_t half = RulerPixels(ModeInfo.ColumnSpacing / 2);
        if (half > MinSecondaryGuidePixels) {
            ModeInfo.Secondary1 = coordinate - half;
            ModeInfo.Secondary2 = coordinate + half;
            Host().InvertGuideLine(ModeInfo.Secondary1, true);
            Host().InvertGuideLine(ModeInfo.Secondary2, true);
        }
    }
    // Kept for the unchanged-hint test at the top of the next call.
    ModeInfo.LastHintText = text;
}

void TRuler::HideDragHint()
{
    // Hides only the value hint; the guide lines stay until EraseGuideLines runs. The flag makes
    // repeated calls do nothing.
    if (!ModeInfo.HintShown)
        return;
    Host().HideDragHint();
    ModeInfo.HintShown = false;
}

void TRuler::EraseGuideLines()
{
    if (!ModeInfo.GuideShown)
        return;
    Host().InvertGuideLine(ModeInfo.GuideX, false);
    // Each gap guide is inverted back only if one was drawn, then cleared so that a second erase
    // cannot invert it again.
    for (int32_t* secondary : { &ModeInfo.Secondary1, &ModeInfo.Secondary2 }) {
        if (*secondary != RulerNoValue)
            Host().InvertGuideLine(*secondary, true);
        *secondary = RulerNoValue;
    }
    ModeInfo.GuideShown = false;
}

// --- Tooltips --------------------------------------------------------------------------

std::u16string TRuler::HintText(TPixelPoint point, int32_t& reshowMs) const
{
    // Zeroed first so that every early return pairs empty text with no reshow.
    reshowMs = 0;
    // No tooltips while a drag is in progress or the window holds the mouse capture.
    if (IsDragging() || Host().HasMouseCapture())
        return {};
    const TRulerHit hit = HitTest(point);
    const TPageParams& page = State.PageParams;
    const bool mirrored = page.Flag(TPageParams::pfMirrorMargins);
    const bool oddPage = (State.Caret.Page & 1) != 0;
    // With mirrored margins the left one is the outside margin on an even page.
    const std::u16string_view leftName = !mirrored ? u"left" : oddPage ? u"outside" : u"inside";
    const std::u16string_view rightName = !mirrored ? u"right" : oddPage ? u"inside" : u"outside";
    // Decides which page value the top and bottom margin tooltips show, or whether they show one
    // at all.
    const uint8_t headerFooter = EditedHeaderFooterKind();
    const TParFormat& left = LeftIndentFormat();
    // LeftIndentFormat and RightIndentFormat fall back to the first paragraph's format when the
    // common format has no single value. A different address therefore means the shown value is
    // the first paragraph's, and a note is appended.
    const bool leftMixed = &left != &State.ParFormat;
    const bool rightMixed = &RightIndentFormat() != &State.ParFormat;
    std::u16string text;
    switch (hit.Code) {
    case rhTabSelector:
        text = u"Tab selector switch";
        break;
    case rhLeftMarginArea:
        text = WithValue(u"Page " + std::u16string(leftName) + u" margin (%s)",
                         page[TPageParams::ppLeftMargin]);
        break;
    case rhLeftMarginBorder:
        text = u"Change page " + std::u16string(leftName) + u" margin";
        break;
    case rhTextArea:
        // Shown only while TrackAddTabPreview holds a preview position and the ruler shows more
        // than row marks.
        if (AddTabPreview && !State.RowMarksOnly)
            text = WithValue(u"Add new tab position: %s", AddTabPreviewPos);
        break;
    case rhRightMarginBorder:
        text = u"Change page " + std::u16string(rightName) + u" margin";
        break;
    case rhRightMarginArea:
        text = WithValue(u"Page " + std::u16string(rightName) + u" margin (%s)",
                         page[TPageParams::ppRightMargin]);
        break;
    case rhFirstLineIndent: {
        // A negative first indent reads as an outdent of its magnitude, e.g. -360 twips is shown
        // as a first line outdent of 360 twips.
        const int32_t first = left[TParAttr::FirstIndent];
        text = WithValue(first < 0 ? u"First line outdent (%s)" : u"First line indent (%s)",
                         std::abs(first));
        if (leftMixed)
            text += u" (selected paragraphs have not the same value of first line "
                    u"indent/outdent each)";
        break;
    }
    case rhLeftIndent:
    case rhLeftAndFirstIndent:
        text = WithValue(u"Left indent (%s)", left[TParAttr::LeftIndent]);
        if (leftMixed)
            text += u" (selected paragraphs have not the same value of left indent each)";
        break;
    case rhRightIndent:
        text = WithValue(u"Right indent (%s)", RightIndentFormat()[TParAttr::RightIndent]);
        if (rightMixed)
            text += u" (selected paragraphs have not the same value of right indent each)";
        break;
    case rhTabStop: {
        const std::vector<TRulerTabStop> stops =
            RulerTabStops(State.ParFormat[TParAttr::TabTable]);
        // The hit index is checked against the bounds of a freshly built stop list before use.
        if (hit.Tab >= 0 && static_cast<size_t>(hit.Tab) < stops.size())
            text = WithValue(u"Tab position (%s)", stops[static_cast<size_t>(hit.Tab)].Position);
        break;
    }
    case rhTopMarginArea:
        // While a footer is edited the top area gives no tooltip; while a header is edited it
        // shows the header distance instead of the top margin.
        if (headerFooter != 2)
            text = WithValue(u"Top margin (%s)",
                             page[headerFooter == 1 ? TPageParams::ppHeaderDistance
                                                    : TPageParams::ppTopMargin]);
        break;
    case rhTopMarginBorder:
        text = u"Change top margin";
        break;
    case rhBottomMarginArea:
        // Mirror of the top case: no tooltip while a header is edited, and the footer distance
        // while a footer is edited.
        if (headerFooter != 1)
            text = WithValue(u"Bottom margin (%s)",
                             page[headerFooter == 2 ? TPageParams::ppFooterDistance
                                                    : TPageParams::ppBottomMargin]);
        break;
    case rhBottomMarginBorder:
        text = u"Change bottom margin";
        break;
    case rhColumnGap:
        text = WithValue(u"Column spacing: %s",
                         ColumnGeometry(hit.Column).Spacing);
        break;
    case rhColumnRightEdge:
    case rhNextColumnLeftEdge:
        text = u"Change column spacing";
        break;
    case rhColumnGapGrip:
        text = u"Resize columns";
        break;
    default:
        break;
    }
    // Only a non-empty tooltip asks to be shown again; over the text area the shorter delay lets
    // the add-tab position keep up with the pointer.
    if (!text.empty())
        reshowMs = hit.Code == rhTextArea ? AddTabHintReshowMs : HintReshowMs;
    return text;
}

// --- The add-tab preview ------------------------------------------------------------------

void TRuler::TrackAddTabPreview(const TMouseInput& input)
{
    // In these cases the preview is left exactly as it is, neither updated nor cleared.
    if (Document().IsWindowTracking() || !MouseInside || input.LeftButton || IsDragging())
        return;
    if (!Vertical && !State.RowMarksOnly && HitTest(input.Point).Code == rhTextArea) {
        // The pointer x becomes a snapped position within the column and must fall in (0, column
        // width]. For example, with a width of 9000 twips, a snapped 0 or 9010 clears the preview.
        const int32_t position = Snap(ColumnPosition(input.Point.X), RulerNoValue, 0);
        if (position > 0 && position <= ColumnWidthTwips()) {
            const std::vector<TRulerTabStop> stops =
                RulerTabStops(State.ParFormat[TParAttr::TabTable]);
            const bool taken = HasTabStopAt(stops, position);
            // Invalidates only when the position really changes, so moving within one snap step
            // repaints nothing.
            if (!taken && !(AddTabPreview && AddTabPreviewPos == position)) {
                AddTabPreview = true;
                AddTabPreviewPos = position;
                Host().Invalidate();
            } else if (AddTabPreview && taken && AddTabPreviewPos != position) {
                ClearAddTabPreview();
            }
            return;
        }
    }
    // Vertical ruler, row marks only, pointer off the text area or out of range: the preview is
    // dropped.
    ClearAddTabPreview();
}

void TRuler::ClearAddTabPreview()
{
    // Repaints only if a preview was actually shown.
    if (!AddTabPreview)
        return;
    AddTabPreview = false;
    Host().Invalidate();
}

void TRuler::MouseEnter()
{
    MouseInside = true;
}

void TRuler::MouseLeave()
{
    MouseInside = false;
    // Needed because TrackAddTabPreview ignores input once the pointer is outside, so it would
    // never clear the preview itself.
    ClearAddTabPreview();
}

// --- The tab selector -------------------------------------------------------------------

void TRuler::CycleTabSelector()
{
    // Steps through the alignments up to tsBar and wraps to the value 0, since (tsBar + 1) %
    // (tsBar + 1) is 0.
    TabSelector() = static_cast<TTabSelectorAlignment>((TabSelector() + 1) % (tsBar + 1));
    Host().Invalidate();
    // The selector value is shared, so the rulers of every open document repaint, not only this
    // one.
    RepaintAllRulers();
}

TTabSelectorAlignment& TabSelector()
{
    // One function-local static holds the alignment for the whole process, starting at tsLeft;
    // callers get a reference and may assign to it.
    static TTabSelectorAlignment alignment = tsLeft;
    return alignment;
}

void RepaintAllRulers()
{
    // Documents without a form are skipped; the sound plays once after all rulers are repainted.
    for (const TDocPtr& doc : GetDocDispatcher().Documents) {
        if (doc && doc->DocForm)
            doc->DocForm->RepaintRulers();
    }
    PlayEventSound(TabSelectorSound);
}
