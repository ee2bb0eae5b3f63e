/*
 * Tests a box that lays out a markup of control bytes into lines with clickable links, scrolls
 * long texts and asks for link hints. The test object shows six lines of a short report and
 * records each link click and each change of the hot link. PointOfLink finds a point on a link
 * from the laid-out lines, so tests click where the layout really put the text. Link 200 reacts
 * only to a double click and is never asked for a hint; links 100 and 300 react to a single click.
 */
#include "controls/HyperBox.h"
#include "controls/ScrollBar95.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Two active links, an inactive one and a link with a hint, on separate lines.
const std::string Report = "\x0b"
                           "Paragraph\x0b\r"
                           "Style: \x01\x02"
                           "100\x03"
                           "Body Text\x01\r"
                           "Font: \x05\x02"
                           "200\x03"
                           "Arial\x05\r"
                           "Size: \x01\x02"
                           "300:12\x03\x04"
                           "Change the size\x04"
                           "12 pt\x01";

class HyperBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Box.resize(300, 10);
        Box.SetVisibleLines(6);
        Box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Box));
        Box.MarkupText = Report;
        // LayoutText takes Top by reference. It pulls Top back to the last full page, and the
        // scroll bar later writes its position into it.
        Box.LayoutText(Top);
        Box.OnLinkClick = [this](const THyperBoxHLink& link, QPoint) {
            Clicks.push_back(link.LinkId);
        };
        Box.OnHotLinkChange = [this] { ++HotChanges; };
    }

    // The middle of the first visible byte of a link's text.
    QPoint PointOfLink(int32_t linkId) const
    {
        // Walks each line byte by byte from its left edge, adding the CharWidths, and stops at the
        // first byte of the link that has a width. A zero-width byte has no pixel to point at.
        const THyperBoxLayout& layout = Box.Layout();
        for (const THyperBoxLine& line : layout.Lines) {
            int32_t x = layout.LineLeft(line);
            for (int32_t k = 0; k < line.ByteCount; ++k) {
                const int32_t width = line.CharWidths[static_cast<size_t>(k)];
                const THyperBoxHLink* link = layout.LinkAt(line.StartPos + k);
                if (width > 0 && link && link->LinkId == linkId) {
                    // The line's index in the vector, minus the top line, gives its visible row.
                    // The point falls inside the box only for lines in view.
                    const auto row =
                        static_cast<int32_t>(&line - layout.Lines.data()) - Box.TopLine();
                    // y is the top margin plus the row times LineHeight, plus half a line to land
                    // mid-line.
                    return { x + width / 2,
                             hbm::TopMargin + row * Box.LineHeight() + Box.LineHeight() / 2 };
                }
                x += width;
            }
        }
        // The test fails but goes on with the point (0, 0).
        ADD_FAILURE() << "no link " << linkId;
        return {};
    }

    int32_t Top { 0 };
    THyperBox Box;
    std::vector<int32_t> Clicks;
    int HotChanges { 0 };
};

TEST_F(HyperBoxTest, ClickingALinkReportsItsCommand)
{
    const QPoint style = PointOfLink(100);
    QTest::mouseMove(&Box, style);
    ASSERT_NE(Box.HotLink(), nullptr);
    EXPECT_EQ(Box.HotLink()->LinkId, 100);
    // Moving onto the link makes it hot and calls OnHotLinkChange exactly once.
    EXPECT_EQ(HotChanges, 1);
    QTest::mouseClick(&Box, Qt::LeftButton, {}, style);
    EXPECT_EQ(Clicks, std::vector<int32_t> { 100 });
    // A completed click leaves no link pressed.
    EXPECT_EQ(Box.PressedLink(), nullptr);

    // Pressed on one link and released on another: no click.
    QTest::mousePress(&Box, Qt::LeftButton, {}, style);
    EXPECT_EQ(Box.PressedLink()->LinkId, 100);
    const QPoint size = PointOfLink(300);
    QTest::mouseMove(&Box, size);
    EXPECT_EQ(Box.HotLink()->LinkId, 300);
    // With the button held, the hot link follows the mouse but the press stays on 100. Releasing
    // over 300 therefore clicks nothing.
    EXPECT_EQ(Box.PressedLink()->LinkId, 100);
    QTest::mouseRelease(&Box, Qt::LeftButton, {}, size);
    EXPECT_EQ(Clicks.size(), 1u);

    // A window coming up over the box cancels a press.
    QTest::mousePress(&Box, Qt::LeftButton, {}, style);
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&Box, &deactivate);
    // Deactivation drops the press, so the later release finds no pressed link.
    EXPECT_EQ(Box.PressedLink(), nullptr);
    QTest::mouseRelease(&Box, Qt::LeftButton, {}, style);
    EXPECT_EQ(Clicks.size(), 1u);

    // Leaving the box clears the hot link.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&Box, &leave);
    EXPECT_EQ(Box.HotLink(), nullptr);
}

TEST_F(HyperBoxTest, InactiveLinksTakeOnlyADoubleClick)
{
    const QPoint font = PointOfLink(200);
    QTest::mouseClick(&Box, Qt::LeftButton, {}, font);
    EXPECT_TRUE(Clicks.empty());
    QTest::mouseDClick(&Box, Qt::LeftButton, {}, font);
    EXPECT_EQ(Clicks, std::vector<int32_t> { 200 });
}

TEST_F(HyperBoxTest, AClickMayLayOutANewText)
{
    // The handler replaces the text during the click. Afterwards the box must hold no pressed or
    // hot link from the old layout.
    Box.OnLinkClick = [this](const THyperBoxHLink& link, QPoint) {
        Clicks.push_back(link.LinkId);
        Box.MarkupText = "Nothing here";
        Box.LayoutText(Top);
    };
    QTest::mouseClick(&Box, Qt::LeftButton, {}, PointOfLink(300));
    EXPECT_EQ(Clicks, std::vector<int32_t> { 300 });
    EXPECT_EQ(Box.PressedLink(), nullptr);
    EXPECT_EQ(Box.HotLink(), nullptr);
    EXPECT_TRUE(Box.Layout().Links.empty());
}

TEST_F(HyperBoxTest, HintsComeOnlyForActiveLinks)
{
    std::vector<std::pair<int32_t, int32_t>> asked;
    // Called with the link's id and parameter, and may fill in hint.
    Box.OnLinkHint = [&](std::string& hint, int32_t id, int32_t param) {
        asked.emplace_back(id, param);
        if (id == 300)
            hint = "Change the size";
    };
    for (const int32_t id : { 100, 200, 300 }) {
        const QPoint point = PointOfLink(id);
        QHelpEvent help(QEvent::ToolTip, point, Box.mapToGlobal(point));
        QApplication::sendEvent(&Box, &help);
    }
    // Link 200 is never asked, and 300 comes with its parameter 12.
    const std::vector<std::pair<int32_t, int32_t>> expected { { 100, 0 }, { 300, 12 } };
    EXPECT_EQ(asked, expected);
}

TEST_F(HyperBoxTest, LongTextsScroll)
{
    std::string markup;
    // Twenty text lines and the link line make 21 lines. With 6 visible the largest top is 21 - 6
    // = 15, so Top = 100 is pulled back to 15.
    for (int i = 0; i < 20; ++i)
        markup += "Line " + std::to_string(i) + "\r";
    markup += "\x01\x02"
              "7\x03"
              "last\x01";
    Box.MarkupText = markup;
    Top = 100;
    Box.LayoutText(Top);
    EXPECT_EQ(Top, 21 - 6);
    ASSERT_TRUE(Box.BoxScrollBar()->isVisible());
    EXPECT_EQ(Box.BoxScrollBar()->Position(), Top);
    EXPECT_EQ(Box.BoxScrollBar()->PageSize(), 6);
    // Moving the scroll bar writes its position into Top and into the box's top line.
    Box.BoxScrollBar()->SetPosition(2);
    EXPECT_EQ(Top, 2);
    EXPECT_EQ(Box.TopLine(), 2);
    // The link on the last line is out of sight now.
    EXPECT_EQ(Box.LinkAtPoint(20, hbm::TopMargin + 5 * Box.LineHeight() + 2), nullptr);

    Box.MarkupText = "short";
    // A text that fits resets Top to 0 and hides the scroll bar.
    Box.LayoutText(Top);
    EXPECT_EQ(Top, 0);
    EXPECT_FALSE(Box.BoxScrollBar()->isVisible());
}

TEST_F(HyperBoxTest, LooksLikeAReport)
{
    // Twelve lines leave room for the whole sample.
    Box.SetVisibleLines(12);
    // Toggles of indents and centring take effect on the lines after them.
    Box.MarkupText =
        std::string("\x0b"
                    "Reveal formatting\x0b\x15\r") +
        "Centred heading\x15\r\x10" +
        "Font: \x01\x02"
        "1\x03"
        "Arial\x01"
        ", 10 pt \x12"
        "255\x12"
        " red\x13\r" +
        "\x0c"
        "32768\x0c"
        "Green text\x0c\x0c and \x0e"
        "grey\x0e"
        "\x13\x0f"
        "14745599\x0f"
        "\r" +
        "\x06"
        " Paragraph \x07 Section \x08 off \x09 on\x0f\x0f\r" +
        "\x11"
        "3\x11"
        " Picture \x05\x02"
        "9\x03"
        "inactive\x05"
        " \x01\x02"
        "2\x03"
        "active\x01\r" +
        "A long line that wraps at a space because it does not fit the width of the box";
    Box.LayoutText(Top);
    // Hovering link 1 makes it hot before the picture is taken.
    QTest::mouseMove(&Box, PointOfLink(1));
    const QImage image = Box.grab().toImage();
    EXPECT_FALSE(image.isNull());
    // The picture goes to a temporary file; only that it is not empty is checked.
    image.save(QStringLiteral("/tmp/pelorind-hyperbox.png"));
}

} // namespace
