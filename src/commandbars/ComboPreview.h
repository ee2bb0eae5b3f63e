#pragma once

#include <cstdint>

class QPainter;
class TComboBoxHint;

// Paints the live preview of the highlighted item of a dropped style, font or font-size
// combo: the font at the document's size, the size in the current font, the style's
// name. The window grows to the text and stays clear of the combo.
void DrawComboItem(TComboBoxHint& preview, QPainter& painter, int32_t itemIndex);
