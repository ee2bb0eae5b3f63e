/*
 * Draws the red highlight frame, and hooks it into the paint handlers of the command-bar band and
 * the Document Bar.
 */
#include "commands/HighlightFrame.h"

#include "commandbars/CommandBarBand.h"
#include "commandbars/DocBar.h"
#include "commands/PersonalizeHighlight.h"

#include "foundation/UiScale.h"

#include <QPainter>
#include <QRect>

namespace {
// Pure red: the frame has to stand out against any toolbar colour.
const QColor HighlightFrameColor(255, 0, 0);
constexpr int32_t HighlightFrameWidth = 3;
}

void DrawHighlightFrame(QPainter& painter, const QRect& rect)
{
    painter.save();
    painter.setPen(HighlightFrameColor);
    painter.setBrush(Qt::NoBrush);
    // One frame more than the scaled width: a scale giving 3 draws four frames, at insets 0 to 3.
    const int frames = ScaleToUiFont(HighlightFrameWidth) + 1;
    for (int i = 0; i < frames; ++i)
    {
        // Right and bottom move in one pixel further because a one-pixel outline reaches a pixel
        // past the width and height. Drawing stops once a small rectangle leaves no room.
        const QRect frame = rect.adjusted(i, i, -i - 1, -i - 1);
        if (frame.width() < 0 || frame.height() < 0)
            break;
        painter.drawRect(frame);
    }
    painter.restore();
}

void InstallPersonalizeHighlights(TCommandBarBand& band, TDocBar& docBar)
{
    // Each handler reads its bit at paint time, so setting or clearing the bit and repainting
    // switches the frame on or off.
    band.OnPaintHighlight = [&band](QPainter& painter) {
        if (PersonalizeHighlight() & phToolbarBand)
            DrawHighlightFrame(painter, band.rect());
    };
    docBar.OnPaintHighlight = [&docBar](QPainter& painter) {
        if (PersonalizeHighlight() & phDocBar)
            DrawHighlightFrame(painter, docBar.rect());
    };
}
