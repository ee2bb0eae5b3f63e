/*
 * Tests that PlainToolTip escapes markup in its text and turns carriage returns into line breaks.
 * It must also wrap only when the width limit is smaller than the text's width in the tooltip
 * font.
 */
#include "controls/ToolTipText.h"

#include <QFontMetrics>
#include <QToolTip>
#include <gtest/gtest.h>

TEST(ToolTipTextTest, TextStaysTextAndWrapsOnlyPastItsWidth)
{
    const QString crafted = QStringLiteral("Style <a href=\"x\">name</a> & more");
    // Each "\r" must become "<br>". The anchor's angle brackets and quotes must be escaped, so the
    // tooltip shows the text as written rather than as a link.
    const QString hint = PlainToolTip(crafted + QStringLiteral("\r\rClick to edit"));
    EXPECT_FALSE(hint.contains(QStringLiteral("<a ")));
    EXPECT_TRUE(hint.contains(QStringLiteral("&lt;a href=&quot;x&quot;&gt;")));
    EXPECT_TRUE(hint.contains(QStringLiteral("<br><br>Click to edit")));
    EXPECT_TRUE(hint.contains(QStringLiteral("white-space:pre")));

    // A line wider than the limit wraps at the limit; one that fits stays on one line.
    const int textWidth = QFontMetrics(QToolTip::font()).horizontalAdvance(crafted);
    // At half the text width the hint wraps in a table of exactly that width. At one pixel more
    // than the text width it keeps white-space:pre.
    EXPECT_TRUE(PlainToolTip(crafted, textWidth / 2)
                    .contains(QStringLiteral("<table width=\"%1\">").arg(textWidth / 2)));
    EXPECT_TRUE(PlainToolTip(crafted, textWidth + 1).contains(QStringLiteral("white-space:pre")));
}
