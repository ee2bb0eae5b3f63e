#pragma once

class QPainter;
class TCommandBarBand;
class TDocBar;
class QRect;
class QWidget;

// The red frame of an element that Quick Personalization talks about: nested one-pixel
// frames just inside the rectangle, as many as the interface scale gives.
void DrawHighlightFrame(QPainter& painter, const QRect& rect);

// The band and the Document Bar show the frame while their blink bit is set, on an overlay
// above their bars and buttons, which cover most of them.
void InstallPersonalizeHighlights(TCommandBarBand& band, TDocBar& docBar);
// Paints the element again after its blink bit changed.
void InvalidateHighlighted(QWidget& element);
