#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The arithmetic of the live preview beside a dropped toolbar combo: the text it shows
// and where the window goes.

// Room the preview keeps around its text, pixels (half on each side).
inline constexpr int32_t PreviewPadding = 20;
// The font preview's size in half points: the document's size when it is at least 17
// points, else 16 points; the size preview stops at 72 points.
inline constexpr int32_t MinFontPreviewSize = 34;
inline constexpr int32_t SmallFontPreviewSize = 32;
inline constexpr int32_t MaxSizePreviewSize = 144;

int32_t FontPreviewSize(int32_t currentSize);
int32_t SizePreviewSize(int32_t entrySize);

// "name (key)" when a hot key is assigned, else the name.
std::string WithHotKey(std::string_view text, std::string_view hotKey);

// The text shortened one character at a time, with "..." added, until its width is at
// most maxWidth; the width function measures a UTF-8 text. The dots alone when nothing
// fits.
std::string FitPreviewText(std::string_view text, int32_t maxWidth,
                           const std::function<int32_t(std::string_view)>& width);

// The left edge of a preview window first placed at left: beyond the screen's right
// edge with the combo on the screen's right half, it ends at the combo's left edge; left
// of the combo's left edge, it ends there at the latest.
int32_t PreviewLeft(int32_t left, int32_t width, int32_t comboLeft, int32_t comboWidth,
                    int32_t screenLeft, int32_t screenWidth);
