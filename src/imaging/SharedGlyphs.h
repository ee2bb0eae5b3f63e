#pragma once

#include <cstdint>

class TBitmap;

// The small pictures that lists, buttons and the status bar share: 36 glyphs side by
// side in the PNG resource "SHAREDGLYPHS" (631 x 16 pixels). Glyphs 0 to 24 are 16
// pixels wide, 25 to 35 are 21; olive pixels (RGB 128, 128, 0) are a glyph's background.
constexpr int32_t SharedGlyphCount = 36;

// Loads the strip into the shared image, once; DrawSharedGlyph loads it on first use when
// start-up has not. ReleaseSharedGlyphs frees it (start-up and shut-down call them).
void LoadSharedGlyphs();
void ReleaseSharedGlyphs();

// Makes the bitmap a 24-bit picture of the glyph on the colour (0x00BBGGRR): w x 16
// pixels at 96 pixels per inch, stretched to (w x ppi / 96) x (16 x ppi / 96) at any
// other resolution. An index outside 0..35 leaves the bitmap as it is. The first form
// takes the screen's resolution.
void DrawSharedGlyph(int32_t index, TBitmap& bitmap, uint32_t color);
void DrawSharedGlyph(int32_t index, TBitmap& bitmap, uint32_t color, int32_t pixelsPerInch);
