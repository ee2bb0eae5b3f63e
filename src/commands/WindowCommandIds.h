#pragma once

#include <cstdint>

// The Window commands that their enabling rules and their executor both name.
inline constexpr int32_t cmCascade = 90000;
inline constexpr int32_t cmTileHorizontal = 90020;
inline constexpr int32_t cmTileVertical = 90040;
inline constexpr int32_t cmMinimizeAll = 90060;
inline constexpr int32_t cmRestoreMinimized = 90080;
// "Activate document #1" to "#9": the open document at position id - 90105.
inline constexpr int32_t cmFirstWindowByNumber = 90105;
inline constexpr int32_t cmLastWindowByNumber = 90113;
// The active window's state becomes id - 90160 (a TWindowState).
inline constexpr int32_t cmFirstWindowState = 90160;
inline constexpr int32_t cmLastWindowState = 90162;
inline constexpr int32_t cmSideBySide = 90400;
// The View Side by Side bar: scrolling together, left and right or one above the other,
// the pair arranged again, and its two windows swapped.
inline constexpr int32_t cmSideBySideSyncScroll = 90401;
inline constexpr int32_t cmSideBySideLeftRight = 90402;
inline constexpr int32_t cmSideBySideAboveBelow = 90403;
inline constexpr int32_t cmRestoreSideBySide = 90405;
inline constexpr int32_t cmSwapSideBySide = 90406;
inline constexpr int32_t cmCloseSideBySide = 90407;
// "Activate document": the window list.
inline constexpr int32_t cmActivateDocument = 90100;

// Window states as the window commands number them.
enum TWindowState : int32_t
{
    wsNormal = 0,
    wsMinimized = 1,
    wsMaximized = 2,
};
