#pragma once

class QPainter;
class TCommandBarBand;
class TDocBar;
class QRect;

// The red frame of an element that Quick Personalization talks about: nested one-pixel
// frames just inside the rectangle, as many as the interface scale gives.
void DrawHighlightFrame(QPainter& painter, const QRect& rect);

// The band and the Document Bar draw the frame while their blink bit is set.
void InstallPersonalizeHighlights(TCommandBarBand& band, TDocBar& docBar);
