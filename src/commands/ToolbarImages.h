#pragma once

#include "foundation/CommandNumbers.h"

#include <cstdint>
#include <span>

// Which picture of the toolbar image strip belongs to which command. The list of
// pictures is the program's resource "TOOLBARIMAGECOMMANDS": one ascending command
// identifier per picture, entry 0 the placeholder that buttons without a picture show,
// the glyphs of panels and dialogs last.

// Glyph n, a picture that belongs to no command, is listed as FirstGlyphImageId + n.
inline constexpr uint32_t FirstGlyphImageId = 1000000000;
inline constexpr int32_t GlyphImageCount = 33;

// The identifiers of the pictures, in strip order, read from the resource at first use.
std::span<const uint32_t> ToolbarImageIds();
// The strip index of a command's picture (commands may borrow another's); -1 for none.
int32_t ToolbarImageIndexOfCommand(int32_t commandId);
// The strip index of glyph n by a plain search; -1 for none.
int32_t GlyphImageIndex(int32_t glyph);
// The same lookups in a given list of picture identifiers.
int32_t ToolbarImageIndexOfCommand(std::span<const uint32_t> imageIds, int32_t commandId);
int32_t GlyphImageIndex(std::span<const uint32_t> imageIds, int32_t glyph);
// The command whose picture a command shows: its own, or the one it borrows.
int32_t PictureCommandOf(int32_t commandId);
// The commands whose buttons carry a drop-down part, in their fixed order.
std::span<const int32_t> DropDownCommandIds();
bool HasDropDownPart(int32_t commandId);
