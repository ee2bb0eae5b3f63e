/*
 * Draws a sample line for each underline style and builds menu items that show these samples.
 * AppendUnderlineItems sizes every item from the menu's font and scaled constants. It gives each
 * child of the tree a paint callback that fills the background for the highlighted or checked
 * state and then calls DrawUnderlineSample on the inset area. DrawUnderlineSample chooses wave,
 * double, solid or dashed drawing by style, taking dash patterns from UnderlinePattern.
 */
#include "commandbars/UnderlineMenu.h"

#include "commandbars/PictureMenuItem.h"
#include "foundation/MenuNode.h"
#include "foundation/UiScale.h"
#include "layout/Underlines.h"

#include <algorithm>
#include <cmath>

#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace {

// The sample line's length and the room around it, unscaled pixels.
constexpr int32_t SampleWidth = 100;
// Left on each side of the sample, so the item is the sample's width plus twice this.
constexpr int32_t SampleMargin = 4;
// The item is the text height plus this.
constexpr int32_t ExtraItemHeight = 3;
// The ascent the dash patterns are measured for: a text line of the menu's font.
constexpr int32_t SampleAscent = 12;
// The wave repeats every 6 pixels and swings 1.5 pixels above and below its middle line.
constexpr qreal WavePeriod = 6.0;
constexpr qreal WaveAmplitude = 1.5;

// Thick styles are drawn with bars and pens 2 pixels high, all others with 1.
bool IsThickStyle(int32_t style)
{
    switch (style) {
    case ukThick:
    case ukThickDotted:
    case ukThickDash:
    case ukThickDashDot:
    case ukThickDashDotDot:
    case ukHeavyWave:
    case ukThickLongDash:
        return true;
    default:
        return false;
    }
}

bool IsWaveStyle(int32_t style)
{
    return style == ukWave || style == ukHeavyWave || style == ukDoubleWave;
}

// Adds one line segment per pixel column from left to right inclusive, each offset from y by a
// sine of the column's distance from left. For example, 1 pixel in it lies about 1.3 above or
// below y, and at 3 it is back on y.
void DrawWave(QPainter& painter, int32_t left, int32_t right, qreal y, qreal pen,
              const QColor& color)
{
    QPainterPath path;
    path.moveTo(left, y);
    for (int32_t x = left; x <= right; ++x)
        path.lineTo(x, y + WaveAmplitude * std::sin((x - left) * 2 * M_PI / WavePeriod));
    painter.strokePath(path, QPen(color, pen));
}

} // namespace

void DrawUnderlineSample(QPainter& painter, const QRect& area, int32_t style, const QColor& color)
{
    const int32_t left = area.left();
    const int32_t right = area.right();
    const qreal pen = IsThickStyle(style) ? 2 : 1;
    // Bars and waves are placed around the area's vertical centre.
    const int32_t y = area.center().y();
    if (style == ukNone)
        return;
    if (IsWaveStyle(style)) {
        DrawWave(painter, left, right, y, pen, color);
        if (style == ukDoubleWave)
            DrawWave(painter, left, right, y + 2 * WaveAmplitude + 1, pen, color);
        return;
    }
    const auto bar = [&](int32_t from, int32_t to, int32_t top) {
        // Each bar is as high as the pen: 1 or 2 pixels.
        painter.fillRect(QRectF(from, top, to - from, pen), color);
    };
    if (style == ukDouble) {
        // Two bars with one empty pixel row between them, at y - 1 and y + 1.
        bar(left, right, y - 1);
        bar(left, right, y + 1);
        return;
    }
    // The pattern is measured for a fixed ascent, so the sample's dashes keep the same spacing
    // whatever the item's height.
    const TUnderlinePattern pattern = UnderlinePattern(style, SampleAscent);
    if (pattern.Period <= 0) {
        // Single, words and thick lines are solid.
        bar(left, right, y);
        return;
    }
    // Pieces holds offset and length pairs within one period. Each period repeats them from its
    // start, and every piece is cut at right. For example, period 8 with one piece (0, 4) draws
    // left to left + 4, then left + 8 to left + 12, and so on.
    for (int32_t start = left; start < right; start += pattern.Period)
        for (int32_t piece = 0; piece < pattern.PieceCount; ++piece) {
            const int32_t from = start + pattern.Pieces[2 * piece];
            bar(from, std::min(right, from + pattern.Pieces[2 * piece + 1]), y);
        }
}

void AppendUnderlineItems(QMenu& menu, const TMenuNode& root)
{
    // Every item has the same size: the scaled sample width and margins across, and the menu
    // font's height plus a little down.
    const int32_t margin = ScaleToUiFont(SampleMargin);
    const QSize size(ScaleToUiFont(SampleWidth) + 2 * margin,
                     menu.fontMetrics().height() + ScaleToUiFont(ExtraItemHeight));
    // The palette is captured by value, so each callback paints with the colours it had when the
    // menu was built.
    const QPalette colours = menu.palette();
    for (const TMenuNode& node : root.Children) {
        // The node's Tag is the underline style it shows.
        const int32_t style = node.Tag;
        const bool checked = node.Checked;
        AddPictureMenuItem(
            menu, node, size,
            [style, checked, colours, margin](QPainter& painter, const QRect& area,
                                              bool highlighted) {
                // The checked style is framed over a dotted fill, unless highlighted.
                if (highlighted) {
                    painter.fillRect(area, colours.highlight());
                } else if (checked) {
                    painter.fillRect(area, QBrush(colours.mid().color(), Qt::Dense4Pattern));
                    painter.setPen(colours.text().color());
                    // The frame is drawn one pixel in from the right and bottom so that it falls
                    // inside the area.
                    painter.drawRect(area.adjusted(0, 0, -1, -1));
                }
                const QColor color =
                    highlighted ? colours.highlightedText().color() : colours.text().color();
                // Only the horizontal margins are taken off; the sample stays vertically centred
                // in the full item.
                DrawUnderlineSample(painter, area.adjusted(margin, 0, -margin, 0), style, color);
            });
    }
}
