#pragma once

#include "foundation/DateTime.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The table files of the Quick Tables menu: what is listed, when the previews must be
// drawn again, and the arithmetic of a preview and of the menu's size.

// A table file as the cache remembers it: the time of day of its last change counts, so
// that the previews follow an edited file.
struct TQuickTableFile
{
    std::string Path;
    int32_t TimeOfDay { 0 }; // milliseconds since midnight

    bool operator==(const TQuickTableFile&) const = default;
};

// Preview pictures, unscaled pixels.
inline constexpr int32_t QuickTablePreviewWidth = 250;
inline constexpr int32_t QuickTablePreviewHeight = 100;
// The preview starts this many rows down the page; its lowest rows fade out.
inline constexpr int32_t QuickTablePreviewTop = 6;
inline constexpr int32_t QuickTableFadeRows = 40;
inline constexpr int32_t QuickTableItemWidth = 254;

// The milliseconds since midnight of a moment.
int32_t TimeOfDayMs(TDateTime moment);
// The "*.rtf", "*.doc" and "*.docx" files under the folder "Tables" of the clip library
// folder, subfolders included, sorted by path.
std::vector<TQuickTableFile> ListQuickTableFiles(const std::string& clipLibraryFolder);
// The menu caption of a file: its name without folder and extension.
std::string QuickTableCaption(std::string_view path);
// A colour channel of preview row `row` (0 the top) faded toward the background over the
// last rows.
int32_t FadePreviewChannel(int32_t channel, int32_t background, int32_t row);
// The preview of a table file: QuickTablePreviewWidth × QuickTablePreviewHeight pixels
// (0x00RRGGBB, rows top-down) of its first page on the background (0x00BBGGRR), the
// lowest rows faded into it; empty when the file cannot be rendered.
std::vector<uint32_t> RenderQuickTablePreview(const std::string& path, int32_t background);

// How many table items the menu keeps: all that the columns fitting across the screen
// hold, else fewer than those columns hold (the last place goes to "More...").
size_t QuickTableItemsShown(size_t itemCount, int32_t fittingColumns, int32_t rowsPerColumn);
