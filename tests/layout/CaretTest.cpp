/*
 * Tests of the caret: its size and shape from the font, where it stands against line breaks and
 * baselines, what the focused window is told, and how each scroll mode keeps room around it, plus
 * key moves by selection mode and range visibility. The fixture points the document at a focused
 * fake window that records the caret size and position it is given, so each test can compare those
 * with the document's own caret fields. Every test lays out (paginate, then arrange pages) before
 * placing the caret. The destructor points the document back at the fixture's own window and
 * clears the keyboard flags one test sets.
 */
#include "layout/Caret.h"

#include "ViewFixture.h"
#include "foundation/MulDiv.h"
#include "layout/CaretKeys.h"
#include "layout/LineGeometry.h"
#include "model/CaretBitmap.h"
#include "model/CaretGeometry.h"
#include "model/PushedFlags.h"

#include <string>
#include <vector>

namespace {

// A window that has the focus and records what the document tells it of the caret.
class TFocusedDocForm : public TFakeDocForm
{
public:
    using TFakeDocForm::TFakeDocForm;

    // Always focused, so the tests see the caret calls that a focused window gets; Created and
    // Placed keep only the last size and position.
    bool HasFocus() const override { return true; }
    void CreateCaret(int32_t width, int32_t height) override { Created = { width, height }; }
    void SetCaretPos(TPixelPoint point) override { Placed = point; }
    // Returned to the document as the window's border padding; the scroll-mode test sets it to 3
    // and expects it in the plain modes' margin.
    int32_t BorderPadding() const override { return Padding; }

    // Width in X and height in Y, as passed to CreateCaret.
    TPixelPoint Created;
    TPixelPoint Placed;
    int32_t Padding { 0 };
};

class CaretTest : public ViewTest
{
protected:
    // The document holds a pointer to focused, so the destructor body must point it back at form
    // before the member focused is destroyed.
    CaretTest() { doc.DocForm = &focused; }
    ~CaretTest() override
    {
        doc.DocForm = &form;
        // The gradual-scrolling test sets kfGradualScroll in the shared options; clearing it here
        // keeps later tests on plain scrolling.
        GetOptions().Keyboard.Flags = 0;
    }

    // Paragraphs "line 0", "line 1" ... of one line each.
    void AddParagraphs(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            AddText("line " + std::to_string(i));
    }
    // Caret placement reads lines and page positions, so every test calls this before its first
    // SetCursorPos.
    void Lay()
    {
        PaginateAll();
        doc.ArrangePages();
    }
    int32_t ViewHeight() const { return doc.ViewRect.Height(); }
    // The bottom of the caret rectangle relative to the window's top.
    int32_t CaretBottomInView() const { return doc.GetCaretRect().Bottom - doc.ScrollOrigin.Y; }

    // 1000 by 600 pixels, the window size the scroll expectations are measured against.
    TFocusedDocForm focused { doc, 1000, 600 };
};

TEST_F(CaretTest, CaretWidthFollowsTheFontHeight)
{
    struct TCase
    {
        int32_t HalfPoints;
        bool Tall;
    };
    // At 96 pixels per inch 24 half-points is 12 points, which is 16 pixels, the first height
    // taken as tall; 18 half-points is 9 points, 12 pixels, still a 1-pixel bar.
    const TCase cases[] = { { 16, false }, { 18, false }, { 24, true }, { 40, true } };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.HalfPoints);
        // Each case starts from a fresh document so an earlier font size cannot affect the caret
        // measured.
        RestartDocument();
        TParagraphBuilder(Add()).Attr(TCharAttr::Size, c.HalfPoints).Text("Text").End();
        Lay();
        doc.SetCursorPos(0, 2, 0, 0);
        EXPECT_EQ(doc.CaretHeight >= 16, c.Tall) << "height " << doc.CaretHeight;
        EXPECT_EQ(doc.CaretWidth, c.Tall ? 2 : 1);
        EXPECT_EQ(doc.CaretXOffset, 1);
        // The window must have been asked for a caret of exactly the measured width and height.
        EXPECT_EQ(focused.Created, (TPixelPoint { doc.CaretWidth, doc.CaretHeight }));
    }
}

TEST_F(CaretTest, ItalicCaretIsASlantedBar)
{
    TParagraphBuilder(Add())
        .Attr(TCharAttr::Italic, 1)
        .Attr(TCharAttr::Size, 40)
        .Text("Text")
        .End();
    Lay();
    doc.SetCursorPos(0, 2, 0, 0);
    ASSERT_TRUE(doc.CaretFontItalic);
    const int32_t h = doc.CaretHeight;
    // One strip per four rows, rounded up: a height of 26 gives 7 strips and a width of 8, each
    // strip one pixel right of the one below and two pixels wide.
    const int32_t strips = (h + 3) / 4;
    EXPECT_EQ(doc.CaretWidth, strips + 1);
    EXPECT_GT(doc.CaretXOffset, 1);

    const TCaretBitmap& bitmap = GetCaretBitmap();
    ASSERT_EQ(bitmap.Width(), doc.CaretWidth);
    ASSERT_EQ(bitmap.Height(), h);
    // Strip i is 2 pixels wide from x = i, rows h - 4i - 4 .. h - 4i - 1.
    EXPECT_TRUE(bitmap.IsWhite(0, h - 1));
    EXPECT_TRUE(bitmap.IsWhite(1, h - 4));
    // Pixel 2 on the bottom row lies right of strip 0, which covers x 0 and 1 only, and strip 1
    // starts four rows higher.
    EXPECT_FALSE(bitmap.IsWhite(2, h - 1));
    EXPECT_TRUE(bitmap.IsWhite(strips - 1, h - 4 * strips + 3)); // the top strip's last row
    EXPECT_FALSE(bitmap.IsWhite(strips - 1, h - 1));

    // The view shows the bar by inverting what is under its white pixels; a second
    // inversion takes it away.
    TServiceBitmap screen;
    screen.Allocate(1000, 600);
    // The screen starts all white, so after one inversion every black pixel is one the bar turned,
    // and the count can be compared with the bar's white pixels.
    screen.FillRect(screen.Bounds(), 0x00FFFFFF);
    const auto darkPixels = [&] {
        int32_t count = 0;
        for (int32_t y = 0; y < 600; ++y)
            for (int32_t x = 0; x < 1000; ++x)
                count += screen.Pixel(x, y) == 0 ? 1 : 0;
        return count;
    };
    int32_t white = 0;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < bitmap.Width(); ++x)
            white += bitmap.IsWhite(x, y) ? 1 : 0;
    {
        TDeviceContext dc(screen);
        InvertCaret(doc, dc);
        dc.Flush();
    }
    // Equal counts need the whole bar inside the 1000 by 600 screen, with each white bar pixel
    // inverting exactly one screen pixel.
    EXPECT_EQ(darkPixels(), white);
    // Window coordinates are document pixels minus the scroll origin plus the view rectangle's
    // corner; the bar's bottom-left pixel belongs to strip 0, so it must be dark.
    const int32_t left = doc.CaretPos.X - doc.ScrollOrigin.X + doc.ViewRect.Left;
    const int32_t top = doc.CaretPos.Y - doc.ScrollOrigin.Y + doc.ViewRect.Top;
    EXPECT_EQ(screen.Pixel(left, top + h - 1), 0u);
    {
        TDeviceContext dc(screen);
        InvertCaret(doc, dc);
        dc.Flush();
    }
    EXPECT_EQ(darkPixels(), 0);
}

TEST_F(CaretTest, CaretAfterABreakThatDoesNotStartALineGoesBeforeIt)
{
    TParagraphBuilder(Add()).Text("ab").Special(ccLineBreak).Text("cd").End();
    AddText("");
    Lay();
    struct TCase
    {
        int32_t Paragraph;
        int32_t Offset;
        int32_t Flags;
        int32_t Expected;
    };
    // Offsets in paragraph 0 are a 0, b 1, break 2, c 3, d 4, mark 5, after the mark 6; only a
    // position after the mark is pulled back to 5, and 99 is first clamped to 6 and then pulled
    // back the same way.
    const TCase cases[] = {
        { 0, 3, 0, 3 },                      // after the line break: the next line's start
        { 0, 6, 0, 5 },                      // after the paragraph mark
        { 0, 6, TDoc::scKeepAfterBreak, 6 }, // unless asked to stay
        { 1, 1, 0, 0 },                      // an empty paragraph
        { 0, 99, 0, 5 },                     // clamped first
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Paragraph) + ":" + std::to_string(c.Offset));
        doc.SetCursorPos(c.Paragraph, c.Offset, 0, c.Flags);
        EXPECT_EQ(doc.Caret.Paragraph, c.Paragraph);
        EXPECT_EQ(doc.Caret.Offset, c.Expected);
    }
    doc.SetCursorPos(0, 3, 0, 0);
    // Offset 3 follows the line break, so it belongs to the second line, index 1.
    EXPECT_EQ(doc.Caret.Line, 1);
}

TEST_F(CaretTest, CaretStandsOnTheBaselineOfItsText)
{
    TParagraphBuilder(Add())
        .Text("ab")
        .Attr(TCharAttr::VertPosition, 1)
        .Text("cd")
        .Attr(TCharAttr::VertPosition, 2)
        .Text("ef")
        .Attr(TCharAttr::VertPosition, 0)
        .Attr(TCharAttr::VertOffset, 3)
        .Text("gh")
        .End();
    Lay();
    struct TPlaced
    {
        int32_t Top;
        int32_t Bottom;
        int32_t Height;
    };
    // Places the caret inside a run and records the top, bottom and height of the bar there.
    const auto placeAt = [&](int32_t offset) {
        doc.SetCursorPos(0, offset, 0, 0);
        return TPlaced { doc.CaretPos.Y, doc.CaretPos.Y + doc.CaretHeight, doc.CaretHeight };
    };
    const TPlaced normal = placeAt(1);
    const TPlaced raised = placeAt(3);
    const TPlaced lowered = placeAt(5);
    const TPlaced offset = placeAt(7);

    // Raised text's caret is shorter but reaches as high as the full-size text.
    EXPECT_LT(raised.Height, normal.Height);
    EXPECT_NEAR(raised.Top, normal.Top, 1);
    // Lowered text's caret reaches as low as the full-size text.
    EXPECT_LT(lowered.Height, normal.Height);
    EXPECT_NEAR(lowered.Bottom, normal.Bottom, 1);
    // Three points up are four pixels at 96 pixels per inch.
    EXPECT_EQ(offset.Top, normal.Top - 4);

    // Left of the character's edge by the caret's x offset.
    TLine& line = *doc.Par(0)->Lines.front();
    doc.SetCursorPos(0, 1, 0, 0);
    EXPECT_EQ(doc.CaretPos.X, LineViewX(line, 1) - doc.CaretXOffset);
}

TEST_F(CaretTest, FocusedWindowGetsTheCaretInItsClientCoordinates)
{
    AddParagraphs(80);
    Lay();
    doc.ScrollOrigin = { 0, 0 };
    // With 80 one-line paragraphs, paragraph 60 lies below a 600-pixel window, so placing the
    // caret there must scroll.
    doc.SetCursorPos(60, 2, 0, 0);
    ASSERT_GT(doc.ScrollOrigin.Y, 0);
    EXPECT_EQ(focused.Placed,
              (TPixelPoint { doc.CaretPos.X - doc.ScrollOrigin.X + doc.ViewRect.Left,
                             doc.CaretPos.Y - doc.ScrollOrigin.Y + doc.ViewRect.Top }));
    EXPECT_TRUE(doc.IsCaretVisible());
}

TEST_F(CaretTest, ScrollModesKeepTheirRoomAroundTheCaret)
{
    AddParagraphs(120);
    Lay();
    // Padding 3 plus a further 4 pixels is the room the plain modes leave below the caret: 600 - 7
    // puts the caret's bottom at 593.
    focused.Padding = 3;
    const int32_t target = 70;
    struct TCase
    {
        int32_t Mode;
        const char* Where;
    };
    const TCase cases[] = {
        { TDoc::svPlain, "bottom + padding + 4" },
        { TDoc::svHorzMargin, "bottom + padding + 4" },
        { TDoc::svCentre, "centre" },
        { TDoc::svNearTop, "near top" },
        { TDoc::svTwoLines, "two caret heights" },
        { TDoc::svRoomBelow, "six caret heights" },
        { TDoc::svRoomAbove, "bottom" },
        { TDoc::svBottom, "bottom" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Where);
        doc.SetScrollPos({ 0, 0 });
        {
            // The pushed flag lasts only for this block, so the caret moves to paragraph 70
            // without scrolling and each mode starts from the top.
            TPushedFlags noScroll(doc, { dfNoCaretScroll });
            doc.SetCursorPos(target, 0, 0, 0);
        }
        ASSERT_EQ(doc.ScrollOrigin.Y, 0);
        doc.ScrollCaretIntoView(c.Mode);
        const int32_t bottom = CaretBottomInView();
        const int32_t h = doc.CaretHeight;
        switch (c.Mode) {
        case TDoc::svPlain:
        case TDoc::svHorzMargin:
            EXPECT_EQ(bottom + 3 + 4, ViewHeight());
            break;
        case TDoc::svCentre:
            // Centre mode puts the bottom plus the same 7 pixels at half the view: 300 - 7 gives a
            // bottom at 293.
            EXPECT_EQ(bottom + 3 + 4, ViewHeight() / 2);
            break;
        case TDoc::svNearTop:
            EXPECT_LT(bottom, 3 * LineHeightPixels(*doc.Par(target)->Lines.front()));
            EXPECT_GT(doc.GetCaretRect().Top, doc.ScrollOrigin.Y);
            break;
        case TDoc::svTwoLines:
            // Two caret heights stay free below the caret; the next mode keeps six.
            EXPECT_EQ(bottom + 2 * h, ViewHeight());
            break;
        case TDoc::svRoomBelow:
            EXPECT_EQ(bottom + 6 * h, ViewHeight());
            break;
        default:
            EXPECT_EQ(bottom, ViewHeight());
            break;
        }
    }
}

TEST_F(CaretTest, NumberOfAListParagraphIsScrolledIntoViewWithItsStart)
{
    // Two paragraphs at the same indent, the second with a list label before its text.
    for (int32_t i = 0; i < 2; ++i) {
        TPar& par = AddText(i == 0 ? "plain" : "numbered");
        par.Format[TParAttr::LeftIndent] = 5760;
        par.Format[TParAttr::FirstIndent] = i == 0 ? 0 : -720;
    }
    TPar* label = &AttachListLabel(*doc.Par(1), "10.");
    // At 300 % the document is wider than two windows, so reaching the caret needs a horizontal
    // scroll.
    doc.ZoomTo(300);
    Lay();
    ASSERT_GT(doc.DocWidth, doc.ViewRect.Width() * 2);

    // Starts scrolled fully right so placing the caret at the paragraph's start must scroll left;
    // returns the new horizontal origin.
    const auto scrollFromTheRight = [&](int32_t paragraph) {
        doc.SetScrollPos({ doc.DocWidth, 0 });
        doc.SetCursorPos(paragraph, 0, 0, 0);
        return doc.ScrollOrigin.X;
    };
    const int32_t plain = scrollFromTheRight(0);
    const int32_t listed = scrollFromTheRight(1);
    const TLine& labelLine = *label->Lines.front();
    // Line boundaries are in eighths of a pixel, so each is divided by 8 before zooming; the
    // difference is the label's width in pixels.
    const int32_t labelWidth =
        doc.ZoomScale(labelLine.LastBoundary() / 8 - labelLine.Boundary(0) / 8);
    ASSERT_GT(labelWidth, 20);
    // The view goes as far left as the label's start.
    EXPECT_LE(listed, doc.CaretPos.X - labelWidth + 4);
    EXPECT_LT(listed, plain);
}

TEST_F(CaretTest, CaretAboveTheViewComesInAtTheTopWithTheLineAbove)
{
    AddParagraphs(120);
    Lay();
    doc.SetCursorPos(100, 0, 0, 0);
    ASSERT_GT(doc.ScrollOrigin.Y, 0);
    doc.SetCursorPos(30, 0, 0, 0);
    const TLine& line = *doc.Par(30)->Lines.front();
    const int32_t caretBottom = doc.CaretPos.Y + doc.CaretHeight;
    // The origin stands 1.1 line heights above the caret's bottom: a 20-pixel line puts it
    // MulDiv(20, 11, 10) = 22 pixels above.
    EXPECT_EQ(doc.ScrollOrigin.Y, caretBottom - MulDiv(LineHeightPixels(line), 11, 10));
}

TEST_F(CaretTest, NothingScrollsWhileTheCaretMustStayOrTheSpotlightCentres)
{
    AddParagraphs(120);
    Lay();
    {
        TPushedFlags noScroll(doc, { dfNoCaretScroll });
        doc.SetCursorPos(100, 0, 0, 0);
    }
    // With scrolling suppressed the caret at paragraph 100 stays below the window.
    EXPECT_EQ(doc.ScrollOrigin.Y, 0);
    EXPECT_FALSE(doc.IsCaretVisible());

    const uint16_t spotlight = GetOptions().View.Spotlight;
    GetOptions().View.Spotlight |= TViewOptions::soCentred;
    doc.SpotlightOn = 1;
    // A centring Spotlight holds the view still and only marks a scroll as pending.
    doc.ScrollCaretIntoView(TDoc::svPlain);
    EXPECT_EQ(doc.ScrollOrigin.Y, 0);
    EXPECT_TRUE(doc.Flag(dfSpotlightScrollPending));
    TPixelPoint origin;
    // Computed without applying, the origin for the caret under the centring Spotlight also equals
    // the unchanged one; the options are restored afterwards for later tests.
    doc.ComputeScrollForCaret(doc.GetCaretRect(), TDoc::svPlain, origin, false);
    EXPECT_EQ(origin, doc.ScrollOrigin);
    doc.SpotlightOn = 0;
    GetOptions().View.Spotlight = spotlight;
}

TEST_F(CaretTest, ScrollOriginStaysInsideTheExtent)
{
    AddParagraphs(60);
    Lay();
    TPixelPoint origin;
    // A caret rectangle above and left of the document clamps the origin to 0, 0; one below the
    // document clamps it to the last full window, DocHeight minus the view height.
    doc.ComputeScrollForCaret({ -50, -40, -30, -20 }, TDoc::svPlain, origin, false);
    EXPECT_EQ(origin, (TPixelPoint { 0, 0 }));
    doc.ComputeScrollForCaret({ 10, doc.DocHeight + 100, 20, doc.DocHeight + 120 }, TDoc::svPlain,
                              origin, false);
    EXPECT_EQ(origin.Y, doc.DocHeight - ViewHeight());
}

TEST_F(CaretTest, GradualScrollingBringsTheCaretAThirdIn)
{
    AddParagraphs(120);
    Lay();
    // Starts at the top with the caret at paragraph 20 unscrolled, then moves by Down to the
    // target and returns the resulting vertical origin.
    const auto scrollDownTo = [&](int32_t paragraph) {
        doc.SetScrollPos({ 0, 0 });
        {
            TPushedFlags noScroll(doc, { dfNoCaretScroll });
            doc.SetCursorPos(20, 0, 0, 0);
        }
        TTextPosition target;
        MakePosition(paragraph, 0, target);
        doc.MoveCursorByKey(target, TDoc::mkMove, vkDown);
        return doc.ScrollOrigin.Y;
    };
    const int32_t plain = scrollDownTo(70);
    GetOptions().Keyboard.Flags = TKeyboardOptions::kfGradualScroll;
    const int32_t gradual = scrollDownTo(70);
    EXPECT_GT(gradual, plain);
    // Gradual scrolling brings the caret further in than plain scrolling, by no more than a third
    // of the window, and the working flag is cleared once the move ends.
    EXPECT_LE(gradual - plain, ViewHeight() / 3);
    EXPECT_FALSE(doc.Flag(dfGradualScroll));
}

TEST_F(CaretTest, ExtendingDownIntoTheNextParagraphSelectsOnlyTheFirst)
{
    AddText("first paragraph");
    AddText("second");
    Lay();
    // Offset 15 is the end of "first paragraph"; the selection's end is Length(), which also takes
    // in the paragraph mark.
    doc.SetCursorPos(0, 15, 0, 0);
    TTextPosition target;
    MakePosition(1, 0, target);
    doc.MoveCursorByKey(target, TDoc::mkExtend, vkDown);
    ASSERT_TRUE(doc.HasSelection());
    const TTextRange& range = doc.Selection->Item(0);
    EXPECT_EQ(range.Start.Paragraph, 0);
    EXPECT_EQ(range.Start.Offset, 15);
    EXPECT_EQ(range.End.Paragraph, 0);
    EXPECT_EQ(range.End.Offset, doc.Par(0)->Length());
    EXPECT_EQ(doc.Caret.Paragraph, 1);
    EXPECT_EQ(doc.Caret.Offset, 0);

    // Back to the anchor: the selection vanishes and the caret is the anchor.
    MakePosition(0, 15, target);
    doc.MoveCursorByKey(target, TDoc::mkExtend, vkDown);
    EXPECT_FALSE(doc.HasSelection());
    EXPECT_EQ(doc.Caret.Offset, 15);
    // Collapsing onto the anchor leaves the caret not marked as placed by the user.
    EXPECT_FALSE(doc.Flag(dfUserPlacedCaret));
}

TEST_F(CaretTest, MovingEndsOrKeepsTheSelectionByMode)
{
    AddText("some text to select");
    Lay();
    doc.SetCursorPos(0, 0, 0, 0);
    doc.SetSelection(0, 0, 0, 4, 0);
    TTextPosition target;
    MakePosition(0, 9, target);
    // mkKeep moves the caret and keeps the selection; mkMove to the same spot ends it.
    doc.MoveCursorByKey(target, TDoc::mkKeep, vkRight);
    EXPECT_TRUE(doc.HasSelection());
    EXPECT_EQ(doc.Caret.Offset, 9);
    doc.MoveCursorByKey(target, TDoc::mkMove, vkRight);
    EXPECT_FALSE(doc.HasSelection());
}

TEST_F(CaretTest, RangeIsVisibleOnlyWhenMoreThanASliverShows)
{
    AddParagraphs(120);
    Lay();
    TTextRange range;
    MakeRange(2, 0, 2, 4, range);
    EXPECT_TRUE(doc.IsRangeVisible(range));
    MakeRange(100, 0, 100, 4, range);
    EXPECT_FALSE(doc.IsRangeVisible(range));

    // A line that shows only its top pixels at the window's bottom does not count.
    const TLine& line = *doc.Par(100)->Lines.front();
    const int32_t top = LineViewTop(line);
    // The origin shows only the line's top 2 pixels on the window's last rows, which is too little
    // to count; the next origin shows the whole line at the bottom.
    doc.SetScrollPos({ 0, top + 2 - ViewHeight() });
    EXPECT_FALSE(doc.IsRangeVisible(range));
    doc.SetScrollPos({ 0, top + LineHeightPixels(line) - ViewHeight() });
    EXPECT_TRUE(doc.IsRangeVisible(range));
}

TEST_F(CaretTest, SelectionIsScrolledIntoViewWithoutMovingTheCaret)
{
    AddParagraphs(120);
    Lay();
    doc.SetCursorPos(1, 0, 0, 0);
    doc.SetSelection(90, 0, 90, 4, 0);
    // The caret goes back to paragraph 1 while the selection stays at paragraph 90, so the scroll
    // must follow the selection and leave the caret's position equal.
    doc.SetCursorPos(1, 0, 0, 0);
    const TTextPosition caret = doc.Caret;
    doc.ScrollSelectionIntoView();
    EXPECT_TRUE(doc.IsRangeVisible(doc.Selection->Item(0)));
    EXPECT_EQ(ComparePositions(doc.Caret, caret), 0);
}

} // namespace
