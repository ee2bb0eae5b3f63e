/*
 * Builds a document window with a horizontal and a vertical ruler whose areas are set by hand
 * instead of by the rulers' own layout. Pixel positions in tests can then be derived from twips at
 * 15 twips a pixel. TDragRulerHost is each ruler's widget side: it records invalidations, mouse
 * capture, the cursor, drag hints and guide lines so tests can read them back. Helpers send press,
 * move and release events, set tab stops in the paragraph format and read them back. After a
 * format change, LayOut must run again, because each ruler's state holds copies of the paragraph
 * and page formats.
 */
#pragma once

#include "MouseButtonFixture.h"
#include "docwindow/Ruler.h"
#include "docwindow/RulerTabs.h"
#include "foundation/CodePages.h"
#include "foundation/Options.h"
#include "foundation/Units.h"

#include <algorithm>
#include <string>
#include <vector>

// The ruler's widget side: what it was asked to show, capture and invert.
class TDragRulerHost : public TRulerHost
{
public:
    // One call to ShowDragHint; every call is kept in Hints, in order.
    struct THint
    {
        std::u16string Text;
        TPixelPoint At;
        bool Centred { false };
    };

    // The size the ruler reads through Width and Height.
    TDragRulerHost(int32_t width, int32_t height) : W(width), H(height) {}

    int32_t Width() const override { return W; }
    int32_t Height() const override { return H; }
    void Present(const TServiceBitmap&) override {}
    void Invalidate() override { ++Invalidates; }
    void CaptureMouse() override { Captured = true; }
    void ReleaseMouse() override { Captured = false; }
    bool HasMouseCapture() const override { return Captured; }
    void SetCursor(TRulerCursor cursor) override { Cursor = cursor; }
    // A fixed screen origin, so screen points derived from client points are predictable.
    TPixelPoint ScreenOrigin() const override { return { 1000, 2000 }; }
    void ShowDragHint(const std::u16string& text, TPixelPoint at, bool centred) override
    {
        Hints.push_back({ text, at, centred });
        HintVisible = true;
    }
    void HideDragHint() override { HintVisible = false; }
    // Inverting a line twice takes it away, as on the screen.
    void InvertGuideLine(int32_t coordinate, bool thin) override
    {
        // Toggles the guide line: a guide already shown at the same coordinate and thickness is
        // removed, otherwise it is added.
        const TGuide guide { coordinate, thin };
        const auto shown = std::find(Guides.begin(), Guides.end(), guide);
        if (shown != Guides.end())
            Guides.erase(shown);
        else
            Guides.push_back(guide);
    }

    // Equality covers both fields, so a thin and a thick line at the same coordinate count as
    // different guides.
    struct TGuide
    {
        int32_t At;
        bool Thin;
        bool operator==(const TGuide&) const = default;
    };
    int32_t W;
    int32_t H;
    int Invalidates { 0 };
    bool Captured { false };
    TRulerCursor Cursor { TRulerCursor::Arrow };
    std::vector<THint> Hints;
    bool HintVisible { false };
    std::vector<TGuide> Guides;
};

// A document in its window with a horizontal and a vertical ruler laid out by hand, as
// the rulers' layout would place them at 100 % (15 twips a pixel): a letter page
// (816 x 1056 pixels) with one-inch margins, its band starting 100 pixels in on the
// horizontal ruler and 50 pixels down on the vertical one. Lengths read in inches.
class RulerDragTest : public MouseButtonTest
{
protected:
    // The page's left edge on the horizontal ruler; 816 pixels is 12240 twips / 15.
    static constexpr int32_t BandLeft = 100;
    static constexpr int32_t BandTop = 50;
    static constexpr int32_t TextLeft = 196;  // BandLeft + 96
    static constexpr int32_t TextRight = 820; // BandLeft + 816 - 96
    // BandTop + 96: the 1440-twip top margin is 96 pixels.
    static constexpr int32_t TextTop = 146;
    // BandTop + 1056 - 96, where 1056 is 15840 twips / 15.
    static constexpr int32_t TextBottom = 1010;

    // The hosts are declared before the rulers, so they exist when the rulers take references to
    // them; the options are saved before the body changes them.
    RulerDragTest()
        : hostH(1000, 24), hostV(24, 600), horizontal(Core(), hostH, false),
          vertical(Core(), hostV, true),
          m_savedUnit(GetOptions().General.Measurements), m_savedView(GetOptions().View)
    {
        // Lengths are read in inches, so hint texts built with Inches match what the ruler
        // formats.
        GetOptions().General.Measurements = muInches;
        // White space between pages is shown, keeping the whole page band in view.
        GetOptions().View.Flags &= static_cast<uint16_t>(~TViewOptions::vfHideWhiteSpace);
        TPageParams& page = Params();
        page[TPageParams::ppWidth] = 12240;
        page[TPageParams::ppHeight] = 15840;
        for (auto margin : { TPageParams::ppLeftMargin, TPageParams::ppRightMargin,
                             TPageParams::ppTopMargin, TPageParams::ppBottomMargin })
            page[margin] = 1440;
        page[TPageParams::ppHeaderDistance] = 720;
        page[TPageParams::ppFooterDistance] = 720;
        // The text width is the page width less both margins: 9360 twips, 624 pixels, from 196 to
        // 820.
        page[TPageParams::ppTextWidth] = 12240 - 2 * 1440;
        AddText("one paragraph");
        Lay();
        // The rulers read the laid-out paragraph's format and the page, so this runs after Lay.
        LayOut(horizontal);
        LayOut(vertical);
    }
    ~RulerDragTest() override
    {
        GetOptions().General.Measurements = m_savedUnit;
        GetOptions().View = m_savedView;
    }

    // Copies the current first paragraph's format and the page parameters into the ruler state, so
    // it must run again after either changes.
    void LayOut(TRuler& ruler)
    {
        TRulerState& state = ruler.State;
        state.ParFormat = doc.Par(0)->Format;
        state.FirstParFormat = doc.Par(0)->Format;
        state.PageParams = Params();
        state.Caret = doc.Caret;
        state.SectionFormat.ColumnCount = 1;
        // Single column, with -1 as the column index.
        state.ColumnIndex = -1;
        // Every marker rectangle starts as RulerNoValue, so no marker is hit unless a test places
        // one.
        ruler.MarkerRects.fill({ RulerNoValue, RulerNoValue, RulerNoValue, RulerNoValue });
        if (!ruler.Vertical) {
            ruler.PageBand = { BandLeft, 5, BandLeft + 816, 18 };
            // The margin areas stop 3 pixels short of the text edges (193 and 823), so points in
            // those gaps do not land in a margin area.
            ruler.LeftMarginArea = { BandLeft, 5, TextLeft - 3, 18 };
            ruler.TextArea = { TextLeft, 5, TextRight, 18 };
            // This area starts at TextRight + 3, leaving the same 3-pixel gap.
            ruler.RightMarginArea = { TextRight + 3, 5, BandLeft + 816, 18 };
            ruler.OverTextArea = { TextLeft, 0, TextRight, 24 };
            ruler.TabDragArea = { TextLeft, 0, BandLeft + 816, 24 };
        } else {
            ruler.PageBand = { 5, BandTop, 19, BandTop + 1056 };
            ruler.TextArea = { 5, TextTop, 19, TextBottom };
            // The top margin area is 50 to 143 and the bottom one 1013 to 1106, again 3 pixels
            // short of the text edges.
            ruler.MarkerRects[TRuler::TopMarginRect] = { 5, BandTop, 19, TextTop - 3 };
            ruler.MarkerRects[TRuler::BottomMarginRect] = { 5, TextBottom + 3, 19, BandTop + 1056 };
        }
    }

    // Lays the document out, puts the caret at its start and has both rulers read it, so
    // that their layout places the markers.
    void Show()
    {
        // The states are wiped and read again from the document, unlike LayOut, which copies them
        // in by hand.
        Lay();
        doc.SetCursorPos(0, 0, 0, TDoc::scRemoveSelection);
        // Both states are reset so that nothing from LayOut or from earlier test steps is kept.
        horizontal.State = vertical.State = TRulerState {};
        horizontal.UpdateFromDocument();
        vertical.UpdateFromDocument();
    }
    int32_t BandBottom() const { return horizontal.PageBand.Bottom; }

    // The left button counts as held unless the caller clears it, as Release does.
    static TMouseInput At(int32_t x, int32_t y, uint8_t keys = 0)
    {
        TMouseInput input;
        input.Point = { x, y };
        input.Keys = keys;
        input.LeftButton = true;
        return input;
    }
    // Presses at the first point, moves through the others and stays pressed.
    static void Drag(TRuler& ruler, TPixelPoint from, std::initializer_list<TPixelPoint> moves,
                     uint8_t keys = 0)
    {
        ruler.LeftButtonDown(At(from.X, from.Y, keys));
        for (const TPixelPoint& to : moves)
            ruler.MouseMove(At(to.X, to.Y, keys));
    }
    // The same point with the button cleared, sent as a release.
    static void Release(TRuler& ruler, TPixelPoint at)
    {
        TMouseInput input = At(at.X, at.Y);
        input.LeftButton = false;
        ruler.LeftButtonUp(input);
    }

    // Gives the paragraph a tab table of stops at the positions (left aligned).
    void SetTabs(std::initializer_list<int32_t> positions)
    {
        // The two zeros give a left-aligned stop.
        std::vector<TRulerTabStop> stops;
        for (const int32_t position : positions)
            stops.push_back({ position, 0, 0 });
        SetTabs(stops);
    }
    void SetTabs(const std::vector<TRulerTabStop>& stops)
    {
        doc.Par(0)->Format[TParAttr::TabTable] = ShareRulerTabStops(stops);
        // The horizontal ruler copies the new format into its state again.
        LayOut(horizontal);
    }
    std::vector<int32_t> TabPositions() const
    {
        std::vector<int32_t> positions;
        for (const TRulerTabStop& stop : RulerTabStops(doc.Par(0)->Format[TParAttr::TabTable]))
            positions.push_back(stop.Position);
        return positions;
    }
    // The length of the document's history, so a test can compare it before and after a drag.
    size_t Steps() const { return doc.History.size(); }
    // The measurement text for a length in twips, in the inches set up by the constructor.
    static std::u16string Inches(int32_t twips) { return Utf8ToWide(FormatMeasurement(twips)); }

    // hostH is 1000 x 24 and hostV is 24 x 600, matching the ruler areas set in LayOut.
    TDragRulerHost hostH;
    TDragRulerHost hostV;
    TRuler horizontal;
    TRuler vertical;

private:
    uint8_t m_savedUnit;
    TViewOptions m_savedView;
};
