#pragma once

#include "model/ZoomAnchor.h"

#include <cstdint>
#include <optional>
#include <string>

// The parameter of a value command: a text (font name, style name, file path, address)
// and a number (size in half points, colour 0x00BBGGRR with 0xFF000000 for automatic or
// none, outline level...). Commands that need more read the fields below.
struct TVarCommand_Param
{
    std::string Text;
    int32_t Value { 0 };

    // Zoom (206100): Value is the percentage; a mode other than 0 (1 page width, 2 text
    // width, 3 whole page, 4 two pages) takes its place.
    uint8_t ZoomMode { 0 };
    // Zoom step (206200): Value is the step; in or out, and the point that stays where it
    // is in the view (without one, the part of the document the view shows).
    bool ZoomIn { true };
    std::optional<TZoomAnchor> ZoomAnchor;
    // Add to favourites (200600): Text is the file; the subfolder of the favourites folder
    // the shortcut goes to (empty: the favourites folder itself).
    std::string FavoritesSubfolder;
    // Convert (204000): the two arguments of the conversion, as the drop-down item's Tag
    // carries them (Tag shr 8 and Tag and 0xFF).
    int32_t ConvertKind { 0 };
    int32_t ConvertOption { 0 };
};
