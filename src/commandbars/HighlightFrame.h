#pragma once

#include <cstdint>

class QPainter;
class TCommandBarBand;
class TDocBar;
class QRect;
class QWidget;

// The red frame of an element that Quick Personalization talks about: nested one-pixel
// frames just inside the rectangle, as many as the interface scale gives.
void DrawHighlightFrame(QPainter& painter, const QRect& rect);

// The element shows the frame while its blink bit is set, on an overlay above its
// children, which cover most of it.
void InstallPersonalizeHighlight(QWidget& element, uint8_t bit);
// The band and the Document Bar.
void InstallPersonalizeHighlights(TCommandBarBand& band, TDocBar& docBar);
// Paints the element again after its blink bit changed.
void InvalidateHighlighted(QWidget& element);
