/*
 * Tests TRichViewer by grabbing its painted image and by reading how its text splits into message
 * lines. The paint test fills the header band through the OnPaintHeader callback and looks for the
 * text colours in the row below it. The wrap test resizes the viewer and compares line counts with
 * HeightForWidth.
 */
#include "controls/RichViewer.h"

#include <cstdlib>

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Text is smoothed: a pixel near the colour counts.
bool HasPixelNear(const QImage& image, const QRect& area, QRgb color)
{
    // Scans every pixel of the area, both edges included. A pixel matches when each channel
    // differs from the wanted colour by at most 89, so antialiased glyph edges still count.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (std::abs(qRed(pixel) - qRed(color)) < 90 &&
                std::abs(qGreen(pixel) - qGreen(color)) < 90 &&
                std::abs(qBlue(pixel) - qBlue(color)) < 90)
                return true;
        }
    }
    return false;
}

TEST(RichViewer, PaintsHeaderBackgroundAndColouredText)
{
    TRichViewer viewer;
    viewer.resize(200, 80);
    viewer.SetTextMargin(4);
    viewer.SetBackColor(Qt::white);
    viewer.SetTextColor(Qt::black);
    viewer.SetHeaderHeight(10);
    viewer.SetOnPaintHeader(
        [](QPainter& painter, const QRect& band) { painter.fillRect(band, Qt::green); });
    viewer.SetText("");
    EXPECT_TRUE(viewer.MessageLines().empty());
    QImage image = viewer.grab().toImage();
    EXPECT_EQ(image.pixel(100, 2), qRgb(255, 255, 255)) << "the gap above the header";
    EXPECT_EQ(image.pixel(100, 8), qRgb(0, 255, 0)) << "the header band";
    EXPECT_EQ(image.pixel(100, 60), qRgb(255, 255, 255)) << "below the header";

    // The marked-up text must fit on one message line and paint both red and black pixels in it.
    viewer.SetText("^Rred^d black^");
    ASSERT_EQ(viewer.MessageLines().size(), 1u);
    image = viewer.grab().toImage();
    // The text row starts at y 14, which is the text margin of 4 plus the header height of 10, and
    // is one LineHeight tall.
    const QRect textRow(0, 14, 200, viewer.LineHeight());
    EXPECT_TRUE(HasPixelNear(image, textRow, qRgb(255, 0, 0)));
    EXPECT_TRUE(HasPixelNear(image, textRow, qRgb(0, 0, 0)));
    // A band of 10 pixels below the first row must hold nothing dark, so no second line was
    // painted.
    EXPECT_FALSE(HasPixelNear(image, QRect(0, 14 + viewer.LineHeight(), 200, 10), qRgb(0, 0, 0)))
        << "one row only";
}

TEST(RichViewer, RewrapsWhenItsWidthChanges)
{
    TRichViewer viewer;
    viewer.resize(600, 100);
    viewer.SetText("Please click on the relevant ^bbutton^d above and we will record it.");
    ASSERT_EQ(viewer.MessageLines().size(), 1u);
    viewer.resize(120, 100);
    const size_t narrow = viewer.MessageLines().size();
    EXPECT_GT(narrow, 2u);
    // The wanted height for a width is the wrapped line count times LineHeight. With more than two
    // lines at width 120, this is at least three line heights.
    EXPECT_EQ(viewer.HeightForWidth(120), static_cast<int32_t>(narrow) * viewer.LineHeight());
    viewer.resize(600, 100);
    EXPECT_EQ(viewer.MessageLines().size(), 1u);
}

} // namespace
