#pragma once

#include "commandbars/ToolbarMetrics.h"
#include "platform/Region.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The floating palettes: what each kind holds, how large its window is and where it is
// pinned. Kept free of widgets so that the arithmetic can be checked on its own.

// In a kind's entries: the next command starts a new row.
inline constexpr uint32_t FloatingRowBreak = 0x80000000;
// In a kind's entries: the list ends.
inline constexpr uint32_t FloatingListEnd = 0;
inline constexpr size_t FloatingKindMaxEntries = 15;

// The "Select object" palette of the browse-object button; the only kind there is.
inline constexpr int32_t fkSelectObject = 0;

struct TFloatingToolbarKind
{
    std::string_view Caption;
    // Commands in rows, FloatingRowBreak between rows, FloatingListEnd at the end.
    uint32_t Entries[FloatingKindMaxEntries] {};
};

// The kind's table entry; an unknown kind is the "Select object" palette.
const TFloatingToolbarKind& FloatingToolbarKind(int32_t kind);

// The kind's commands as a command bar takes them: the row breaks are left out, since
// the palette's width makes the bar wrap where they stood.
std::vector<int32_t> FloatingToolbarCommands(int32_t kind);

struct TFloatingToolbarSize
{
    int32_t Width { 0 };
    int32_t Height { 0 };

    friend bool operator==(const TFloatingToolbarSize&, const TFloatingToolbarSize&) = default;
};

// The client size that holds the entries' rows with the bar's metrics: as wide as the
// widest row (the first row counts the gap and 2 border pixels, later rows one gap, each
// button its size and a gap) and high enough for every row.
TFloatingToolbarSize FloatingToolbarClientSize(std::span<const uint32_t> entries,
                                               const TToolbarMetrics& metrics);

// Where the palette's outer top-left corner goes: left of the browse-object button (its
// screen rectangle), level with its top, but never reaching below the work area's bottom
// (5 pixels kept free).
TPixelPoint FloatingToolbarPinPoint(const TPixelRect& button, int32_t outerWidth,
                                    int32_t outerHeight, int32_t workAreaBottom,
                                    int32_t paddedBorder);
