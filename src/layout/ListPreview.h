#pragma once

#include "foundation/LongArrays.h"
#include "platform/Region.h"

#include <cstdint>

class TAutoList;
class TDeviceContext;
class TDoc;
struct TGenerateListPreviewOptions;

// The miniature of a list format that every list picture of the program shows: per level
// its bullet, picture or number at the level's indents, then grey bars for the text lines.

// What a preview found out about the room it had.
struct TListPreviewMetrics
{
    // The preview does not show everything: levels cut off, or too narrow.
    bool Truncated { false };
    // The size that would show every label, style name and bar start, and every level.
    int32_t NeededWidth { 0 };
    int32_t NeededHeight { 0 };
    // Where the first shown level sits within the full preview.
    int32_t ScrollOffset { 0 };
    // The list-box item these metrics belong to.
    int32_t ItemIndex { 0 };
};

// The list to draw: a list, no list ("(No list)") or several lists ("(None)").
struct TPreviewedList
{
    const TAutoList* List { nullptr };
    bool Mixed { false };
};

// Bits of the preview's flags.
enum : int32_t
{
    lpfDefaultMark = 1, // the "D" of the kind's default list
    lpfBulletBox = 2,   // only one level's label, centred, no bars
};

// The level count that shows as many levels as fit, and the current level of none.
inline constexpr int32_t ListPreviewAllLevels = NotSet;
inline constexpr int32_t ListPreviewNoLevel = NotSet;

// Draws the list into the rectangle of the canvas (in one step, from a bitmap of the
// rectangle's size) on the background (0x00BBGGRR). The document gives the units and the
// sample formats; metrics, when given, are filled.
void DrawListPreview(TPreviewedList list, int32_t currentLevel, TDoc& doc, TDeviceContext& dc,
                     const TPixelRect& rect, int32_t levelCount, int32_t flags,
                     const TGenerateListPreviewOptions& options, TListPreviewMetrics* metrics,
                     int32_t background);
