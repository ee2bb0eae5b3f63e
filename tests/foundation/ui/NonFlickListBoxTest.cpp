/*
 * Checks that TNonFlickListBox paints the empty viewport below its items with the palette's base
 * colour, and after SetBackgroundColor with the given colour. For example, 0x00336699 shows as red
 * 0x99, green 0x66, blue 0x33.
 */
#include "controls/NonFlickListBox.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(NonFlickListBox, TheAreaBelowTheItemsHasTheChosenColour)
{
    TNonFlickListBox list;
    list.resize(120, 200);
    list.addItems({ QStringLiteral("One"), QStringLiteral("Two") });
    list.show();
    const QPoint belowItems = list.viewport()->rect().bottomLeft() + QPoint(4, -4);

    EXPECT_EQ(list.viewport()->grab().toImage().pixelColor(belowItems),
              list.palette().color(QPalette::Base));
    list.SetBackgroundColor(0x00336699); // 0x00BBGGRR
    EXPECT_EQ(list.viewport()->grab().toImage().pixelColor(belowItems), QColor(0x99, 0x66, 0x33));
}

} // namespace
