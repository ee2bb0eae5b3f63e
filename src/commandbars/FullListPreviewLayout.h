#pragma once

#include "platform/Region.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

// The arithmetic of the "Full preview" button that list controls offer over items too
// small to judge, and of the full preview it opens, kept free of widgets.

// What a list control's hit test reports for the item under the cursor. Points are in
// the list control's own pixels; the preview shows the item at ItemPoint, raised by
// PlacementOffset (the part of the item drawn above its row).
struct TListPreviewItem
{
    TPixelPoint ButtonPoint; // where the button's top-left corner goes
    TPixelPoint ItemPoint;
    int32_t PlacementOffset { 0 };
    int32_t ItemWidth { 0 };
    int32_t ItemHeight { 0 };
    int32_t Value { 0 }; // the item's value, handed to the host's drawing

    friend bool operator==(const TListPreviewItem&, const TListPreviewItem&) = default;
};

struct TPreviewButtonMetrics
{
    int32_t GlyphWidth { 0 };
    int32_t GlyphHeight { 0 };
    int32_t ButtonSide { 0 }; // the button is square

    friend bool operator==(const TPreviewButtonMetrics&, const TPreviewButtonMetrics&) = default;
};

// The glyph (20 by 19) and the button (26) scaled to the screen resolution; the button's
// side is even or odd like the glyph's width, so that the glyph sits exactly centred.
TPreviewButtonMetrics FullPreviewButtonMetrics(int32_t pixelsPerInch);

// The frame drawn around the button and around the preview.
inline constexpr int32_t FullListPreviewFrame = 1;

// The full preview's window at the item (screen pixels): one pixel of frame around it.
TPixelRect FullPreviewRect(const TPixelPoint& itemScreenPoint, const TListPreviewItem& item);

// Moves the rectangle into the work area: back left when its right edge passes the area
// (never beyond the area's left edge), to the area's left edge when it starts left of
// it; the same vertically. The size stays.
TPixelRect KeepInsideWorkArea(const TPixelRect& rect, const TPixelRect& workArea);

// What the idle work does with the button.
enum class TPreviewButtonStep : uint8_t
{
    Keep, // the cursor rests on the button itself: it stays as it is
    Show, // show it for the host's item
    Hide, // no host has an item with a preview under the cursor
};

struct TPreviewButtonDecision
{
    TPreviewButtonStep Step { TPreviewButtonStep::Hide };
    size_t Host { 0 };
    TListPreviewItem Item;
};

// Asks a host about the cursor: the item under it when the host's list control is the
// window under the cursor and the item has a full preview.
using TListPreviewProbe = std::function<std::optional<TListPreviewItem>()>;

// The hosts are asked last registered first; the first that finds an item wins.
TPreviewButtonDecision DecideListPreviewButton(bool cursorOnButton,
                                               std::span<const TListPreviewProbe> hosts);
