#pragma once

#include <cstdint>
#include <span>

// Which picture of the toolbar image strip belongs to which command. The list of
// pictures is the program's resource "TOOLBARIMAGECOMMANDS": one ascending command
// identifier per picture, entry 0 the placeholder that buttons without a picture show,
// the glyphs of panels and dialogs last.

// Glyph n, a picture that belongs to no command, is listed as FirstGlyphImageId + n.
inline constexpr uint32_t FirstGlyphImageId = 1000000000;
inline constexpr int32_t GlyphImageCount = 33;
// Pictures of the band and of drop-down parts that are not commands.
inline constexpr int32_t cmScrollLeft = 151120;
inline constexpr int32_t cmScrollRight = 151121;
inline constexpr int32_t cmScrollUp = 151122;
inline constexpr int32_t cmScrollDown = 151123;
inline constexpr int32_t cmDropDownArrow = 151130;

// The identifiers of the pictures, in strip order.
std::span<const uint32_t> ToolbarImageIds();
// The strip index of a command's picture (commands may borrow another's); -1 for none.
int32_t ToolbarImageIndexOfCommand(int32_t commandId);
// The strip index of glyph n by a plain search; -1 for none.
int32_t GlyphImageIndex(int32_t glyph);
// The commands whose buttons carry a drop-down part, in their fixed order.
std::span<const int32_t> DropDownCommandIds();
bool HasDropDownPart(int32_t commandId);
