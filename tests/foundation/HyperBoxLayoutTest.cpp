/*
 * Tests the hyper box layout, which reads a markup string of plain and control bytes into wrapped
 * lines, link records, link looks and hit tests. FixedWidthLayout gives every test fixed metrics,
 * so expected widths can be counted by hand. BuildLines wraps the markup at a width and BuildLinks
 * collects the links. LayoutText does both, decides whether a scroll bar is needed and clamps the
 * top line. LinkAt, LinkAtPoint and LookAt only read the results of these builds, so they must run
 * after them on the same markup. HyperBoxPlainText and HyperBoxNumber are checked on their own.
 */
#include "foundation/HyperBoxLayout.h"

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Lines that have not set a back colour are expected to report this value as theirs.
constexpr int32_t Background = 0xEEEEEE;

// Every character 10 pixels wide (11 in bold), the space 5.
THyperBoxLayout FixedWidthLayout()
{
    THyperBoxLayout layout;
    layout.BackgroundColor = Background;
    layout.LineHeight = 10;
    // Width depends only on the byte and the bold state. For example "aa " is 10 + 10 + 5 = 25
    // pixels.
    layout.Metrics.CharWidth = [](uint8_t ch, bool bold) { return ch == ' ' ? 5 : bold ? 11 : 10; };
    layout.Metrics.ExpandBoxWidth = 13;
    layout.Metrics.CheckBoxWidth = 16;
    // With PictureWidth 16, the picture case fits exactly in 26 pixels: 16 for the picture and 10
    // for the a. That only holds if the digits between the picture markers add no width.
    layout.Metrics.PictureWidth = 16;
    return layout;
}

// Cuts each line's byte span back out of the markup, so wrap results compare as strings. On the
// way it checks that each line holds one width per byte.
std::vector<std::string> LineTexts(const THyperBoxLayout& layout, const std::string& markup)
{
    std::vector<std::string> texts;
    for (const THyperBoxLine& line : layout.Lines) {
        EXPECT_EQ(line.CharWidths.size(), static_cast<size_t>(line.ByteCount));
        texts.push_back(
            markup.substr(static_cast<size_t>(line.StartPos), static_cast<size_t>(line.ByteCount)));
    }
    return texts;
}

TEST(HyperBoxLayout, WrapsLines)
{
    const struct
    {
        const char* What;
        std::string Markup;
        int32_t Width;
        std::vector<std::string> Lines;
    } cases[] = {
        { "after the last space that fits, keeping it", "aaa bbb ccc", 75, { "aaa bbb ", "ccc" } },
        { "a word longer than the width before the byte that does not fit",
          "abcdefgh",
          35,
          { "abc", "def", "gh" } },
        { "a byte wider than the line stands alone", "ab", 5, { "a", "b" } },
        { "a no-break space is no wrap point",
          "aa\xA0"
          "bb cc",
          55,
          { "aa\xA0"
            "bb ",
            "cc" } },
        { "a line break ends the line", "ab\rcd", 100, { "ab\r", "cd" } },
        { "a rule mid-line is a line of its own",
          "ab\x10"
          "cd",
          100,
          { "ab", "\x10", "cd" } },
        { "a rule at the start",
          "\x10"
          "ab",
          100,
          { "\x10", "ab" } },
        { "an empty text has one empty line", "", 100, { "" } },
        { "bold is wider",
          "\x0b"
          "aaa",
          30,
          { "\x0b"
            "aa",
            "a" } },
        // Indents and centring hold from the line after the toggle on.
        { "indent 1 narrows the lines after it",
          "\x13"
          "a\raaaa",
          45,
          { "\x13"
            "a\r",
            "aaa", "a" } },
        { "both indents count", "\x13\x14\raa", 45, { "\x13\x14\r", "a", "a" } },
        { "link headers and hints have no width",
          "\x01\x02"
          "5:6\x03\x04"
          "a long hint\x04"
          "ab\x01",
          20,
          { "\x01\x02"
            "5:6\x03\x04"
            "a long hint\x04"
            "ab\x01" } },
        { "pictures take their digits",
          "\x11"
          "3\x11"
          "a",
          26,
          { "\x11"
            "3\x11"
            "a" } },
        { "an unclosed colour run ends with the text",
          "ab\x0c"
          "12",
          100,
          { "ab\x0c"
            "12" } },
        { "an unclosed link header ends with the text",
          "a\x01\x02"
          "12",
          100,
          { "a\x01\x02"
            "12" } },
    };
    // Each case starts from a fresh layout, so nothing carries over from the one before. Worked
    // numbers: at width 75, "aaa bbb " is 70 and one more c makes 80, so the break comes after the
    // space. At 35, three bytes are 30 and a fourth would make 40, so each line takes three. Bold
    // letters are 11 each, so at width 30 two fit (22) and a third would make 33.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        THyperBoxLayout layout = FixedWidthLayout();
        layout.BuildLines(c.Markup, c.Width);
        EXPECT_EQ(LineTexts(layout, c.Markup), c.Lines);
    }
}

TEST(HyperBoxLayout, LineWidthsAndCutBackState)
{
    THyperBoxLayout layout = FixedWidthLayout();
    // Bold is switched on after the last wrap point: the cut-back line leaves it off.
    const std::string markup = "aa \x0b"
                               "bbbbbb";
    // The first line is "aa ", three bytes and 25 pixels wide. The bold toggle lies past that wrap
    // point, so it belongs to the second line, and that line still starts with bold off.
    layout.BuildLines(markup, 45);
    ASSERT_GE(layout.Lines.size(), 2u);
    EXPECT_EQ(layout.Lines[0].ByteCount, 3);
    EXPECT_EQ(layout.Lines[0].LineWidth, 25);
    EXPECT_FALSE(layout.Lines[1].StartState.Bold);
    // Without a scroll bar, LayoutWidth is simply the width that was passed in.
    EXPECT_EQ(layout.LayoutWidth, 45);
}

TEST(HyperBoxLayout, ColourRunsSetTheStateOfLaterLines)
{
    THyperBoxLayout layout = FixedWidthLayout();
    const std::string markup = "\x0c"
                               "255\x0c"
                               "\x0f"
                               "123\x0f"
                               "a\r"
                               "\x0c\x0c"
                               "\x0f\x0f"
                               "b\r"
                               "\x0e"
                               "c\r"
                               "\x0e"
                               "d";
    layout.BuildLines(markup, 100);
    ASSERT_EQ(layout.Lines.size(), 4u);
    const struct
    {
        int32_t TextColor;
        int32_t BackColor;
    } expected[] = {
        { 0, Background },
        { 255, 123 },
        { 0, Background },
        { hbm::GreyColor, Background },
    };
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(layout.Lines[i].StartState.TextColor, expected[i].TextColor);
        EXPECT_EQ(layout.Lines[i].StartState.BackColor, expected[i].BackColor);
    }
}

TEST(HyperBoxLayout, ScrollPositionIsClampedToTheText)
{
    const struct
    {
        const char* What;
        std::string Markup;
        int32_t VisibleLines;
        int32_t TopLine;
        bool NeedsBar;
        int32_t ClampedTop;
    } cases[] = {
        { "fits: no bar, back to the top", "a\rb", 3, 5, false, 0 },
        { "beyond the end: the last page", "a\rb\rc\rd\re", 2, 9, true, 3 },
        { "within", "a\rb\rc\rd\re", 2, 1, true, 1 },
        { "negative", "a\rb\rc", 1, -4, true, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        THyperBoxLayout layout = FixedWidthLayout();
        int32_t top = c.TopLine;
        // LayoutText returns whether a bar is needed and writes the clamped top back. With five
        // lines and two visible, the last page starts at 5 - 2 = 3, so 9 is pulled back to 3. When
        // everything fits, the top is 0 whatever was asked.
        EXPECT_EQ(layout.LayoutText(c.Markup, 100, 15, c.VisibleLines, top), c.NeedsBar);
        EXPECT_EQ(top, c.ClampedTop);
    }
    // With the bar the lines wrap beside it.
    THyperBoxLayout layout = FixedWidthLayout();
    int32_t top = 0;
    EXPECT_TRUE(layout.LayoutText("aaaaaaaaaa\rb\rc", 100, 15, 2, top));
    // The bar's 15 pixels come off the 100, leaving 85. The ten a's, 100 pixels wide, then wrap
    // after eight, giving four lines in all.
    EXPECT_EQ(layout.LayoutWidth, 85);
    EXPECT_EQ(layout.Lines.size(), 4u);
}

TEST(HyperBoxLayout, LinksFromTheMarkup)
{
    THyperBoxLayout layout = FixedWidthLayout();
    const std::string markup = "x\x01\x02"
                               "42:7\x03\x04"
                               "Opens it\x04"
                               "go\x01"
                               " \x05\x02"
                               "9\x03"
                               "off\x05"
                               " \x01\x02"
                               "99999999999\x03"
                               "big\x01";
    // A link opens and closes with the same byte. Between them comes a header with the id, an
    // optional colon and parameter, and an optional hint, and then the visible text. A different
    // opening byte makes the link inactive. With no parameter the link gets 0, and an eleven-digit
    // id saturates to INT32_MAX.
    layout.BuildLinks(markup);
    ASSERT_EQ(layout.Links.size(), 3u);
    const THyperBoxHLink& first = layout.Links[0];
    EXPECT_FALSE(first.Inactive);
    EXPECT_EQ(first.StartPos, 1);
    EXPECT_EQ(first.EndPos, static_cast<int32_t>(markup.find("go") + 2));
    EXPECT_EQ(first.LinkId, 42);
    EXPECT_EQ(first.LinkParam, 7);
    EXPECT_EQ(first.LinkHint, "Opens it");
    EXPECT_TRUE(layout.Links[1].Inactive);
    EXPECT_EQ(layout.Links[1].LinkId, 9);
    EXPECT_EQ(layout.Links[1].LinkParam, 0);
    EXPECT_EQ(layout.Links[1].LinkHint, "");
    EXPECT_EQ(layout.Links[2].LinkId, std::numeric_limits<int32_t>::max());

    // The span is half open: StartPos belongs to the link, EndPos does not. Position 0, the plain
    // x, belongs to no link.
    EXPECT_EQ(layout.LinkAt(0), nullptr);
    EXPECT_EQ(layout.LinkAt(first.StartPos), &first);
    EXPECT_EQ(layout.LinkAt(first.EndPos - 1), &first);
    EXPECT_EQ(layout.LinkAt(first.EndPos), nullptr);

    // A header cut off by the end of the text opens no link and reads nothing beyond it.
    for (const std::string cut : { "\x01", "\x01\x02",
                                   "\x01\x02"
                                   "12",
                                   "\x01\x02"
                                   "1\x03\x04"
                                   "h" }) {
        // The same layout is reused, so each BuildLinks must drop the links found by earlier
        // calls.
        layout.BuildLinks(cut);
        EXPECT_TRUE(layout.Links.empty());
    }
}

TEST(HyperBoxLayout, HitTestingFindsTheLinkUnderThePoint)
{
    THyperBoxLayout layout = FixedWidthLayout();
    // Line 0: "ab" then a link "cd"; line 1 centred link "ef"; line 2 both indents, link "g".
    // The toggles take effect on the line after them.
    const std::string markup = "ab\x01\x02"
                               "1\x03"
                               "cd\x01\x15\r"
                               "\x01\x02"
                               "2\x03"
                               "ef\x01\x15\x13\x14\r"
                               "\x01\x02"
                               "3\x03"
                               "g\x01";
    int32_t top = 0;
    // All three lines fit in three rows, so there is no bar and centring uses the full 100: (100 -
    // 20) / 2 = 40.
    layout.LayoutText(markup, 100, 15, 3, top);
    ASSERT_EQ(layout.Lines.size(), 3u);
    auto idAt = [&](int32_t x, int32_t y, int32_t topLine = 0, int32_t visible = 3) {
        const THyperBoxHLink* link = layout.LinkAtPoint(x, y, topLine, visible);
        return link ? link->LinkId : 0;
    };
    const struct
    {
        int32_t X, Y, Id;
    } cases[] = {
        { 8 + 5, 4, 0 },       // "a"
        { 8 + 20, 4, 1 },      // "c"
        { 8 + 39, 13, 1 },     // "d", last pixel of the row
        { 8 + 40, 4, 0 },      // past the end of the line
        { 8 + 5, 2, 0 },       // the top margin
        { 8 + 40 + 5, 14, 2 }, // centred: (100 - 20) / 2 = 40
        { 8 + 5, 14, 0 },      // left of the centred text
        { 8 + 34 + 5, 24, 3 }, // both indents
        { 8 + 12 + 5, 24, 0 }, // indent 1 alone is not enough
        { 8 + 20, 34, 0 },     // below the last line
    };
    for (const auto& c : cases)
        EXPECT_EQ(idAt(c.X, c.Y), c.Id) << c.X << "," << c.Y;
    // Scrolled by one line, the first row shows line 1; only visible lines are hit.
    EXPECT_EQ(idAt(8 + 45, 4, 1, 1), 2);
    EXPECT_EQ(idAt(8 + 39, 14, 1, 1), 0);
}

TEST(HyperBoxLayout, APressedLinkKeepsOthersFromLightingUp)
{
    THyperBoxLayout layout = FixedWidthLayout();
    const std::string markup = "z \x01\x02"
                               "1\x03"
                               "a\x01 \x01\x02"
                               "2\x03"
                               "b\x01 \x05\x02"
                               "3\x03"
                               "c\x05";
    layout.BuildLinks(markup);
    ASSERT_EQ(layout.Links.size(), 3u);
    const THyperBoxHLink* first = &layout.Links[0];
    const THyperBoxHLink* second = &layout.Links[1];
    const int32_t inFirst = first->StartPos + 1;
    const int32_t inSecond = second->StartPos + 1;
    const int32_t inInactive = layout.Links[2].StartPos + 1;
    constexpr int32_t Red = 0x0000FF;
    constexpr int32_t Blue = 0xFF0000;
    const struct
    {
        const char* What;
        int32_t Position;
        const THyperBoxHLink* Hot;
        const THyperBoxHLink* Pressed;
        int32_t Color;
        bool Underline;
    } cases[] = {
        { "idle link", inFirst, nullptr, nullptr, Blue, false },
        { "hot link", inFirst, first, nullptr, Red, true },
        { "pressed and hot", inFirst, first, first, Red, true },
        { "pressed, mouse gone", inFirst, nullptr, first, Red, false },
        { "hovered while another is pressed", inSecond, second, first, Blue, false },
        { "the pressed one meanwhile", inFirst, second, first, Red, false },
        { "inactive link is plain text", inInactive, &layout.Links[2], nullptr, 0x123456, false },
        { "outside links", 0, first, nullptr, 0x123456, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // A hot link is red and underlined. The pressed link stays red, but is underlined only
        // while the mouse is also over it. While another link is pressed, a hovered link stays
        // blue and plain. Inactive links and plain text get the colour passed in, without
        // underline.
        const THyperBoxLinkLook look = layout.LookAt(c.Position, 0x123456, c.Hot, c.Pressed);
        EXPECT_EQ(look.Color, c.Color);
        EXPECT_EQ(look.Underline, c.Underline);
    }
}

TEST(HyperBoxLayout, NamesFromDocumentsNeverBecomeMarkup)
{
    // A style name carrying link and colour bytes, put into a report as its builders do.
    const std::string name = "Evil\x01\x02"
                             "7\x03"
                             "x\x0c"
                             "255\x0c"
                             "\r";
    // Markup bytes, the line break included, are dropped, while high plain bytes such as é and the
    // no-break space stay. As a result the name adds no link, no line and no colour to the report.
    EXPECT_EQ(HyperBoxPlainText(name), "Evil7x255");
    EXPECT_EQ(HyperBoxPlainText("Caf\xE9 \xA0"
                                "ok"),
              "Caf\xE9 \xA0"
              "ok");

    THyperBoxLayout layout = FixedWidthLayout();
    const std::string markup = "Style: " + HyperBoxPlainText(name) +
                               " \x01\x02"
                               "5\x03"
                               "edit\x01";
    layout.BuildLinks(markup);
    ASSERT_EQ(layout.Links.size(), 1u);
    EXPECT_EQ(layout.Links[0].LinkId, 5);
    layout.BuildLines(markup, 1000);
    EXPECT_EQ(layout.Lines.size(), 1u);
    EXPECT_EQ(layout.Lines[0].StartState.TextColor, 0);
}

TEST(HyperBoxLayout, NumbersSaturate)
{
    // Leading decimal digits are read up to the first other byte. No digits give 0, and too many
    // saturate at INT32_MAX.
    EXPECT_EQ(HyperBoxNumber(""), 0);
    EXPECT_EQ(HyperBoxNumber("0123"), 123);
    EXPECT_EQ(HyperBoxNumber("12ab"), 12);
    EXPECT_EQ(HyperBoxNumber("99999999999999999999"), std::numeric_limits<int32_t>::max());
}

} // namespace
