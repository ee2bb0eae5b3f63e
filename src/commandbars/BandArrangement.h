#pragma once

#include <array>
#include <cstdint>

// Where the band puts its thirty bars: side by side (or stacked in a vertical band),
// sharing their border pixels, scrolled with two buttons when they do not fit, with the
// Help bar taking the rest of a horizontal band. Free of widgets.

inline constexpr int32_t BandBarCount = 30;
inline constexpr int32_t HelpBarIndex = 28;
inline constexpr int32_t DocumentBarIndex = 29;

struct TBandArrangeInput
{
    uint32_t VisibleBars { 0 };                   // bits 0 to 29
    std::array<int32_t, BandBarCount> Lengths {}; // along the band
    int32_t BandLength { 0 };  // width of a horizontal band, height of a vertical one
    int32_t BandBreadth { 0 }; // the other side
    bool Vertical { false };
    bool RightAligned { false }; // a vertical band at the right edge
    int32_t Inset { 0 };         // kept free at both ends
    int32_t ScrollFirst { 0 };
    int32_t ScrollButtonSize { 0 }; // square
};

struct TBandSlot
{
    bool Shown { false };
    int32_t Position { 0 }; // along the band
    int32_t Length { 0 };
    bool GripOnLeft { false };
};

struct TScrollButtonPlace
{
    int32_t Left { 0 };
    int32_t Top { 0 };
    bool Enabled { false };
};

struct TBandArrangement
{
    std::array<TBandSlot, BandBarCount> Bars {};
    bool Scrolling { false };
    int32_t ScrollFirst { 0 };
    // Back (left or up) and forward (right or down); placed only while scrolling.
    std::array<TScrollButtonPlace, 2> ScrollButtons {};
    // How far the Help bar grows (and its controls move right) in a horizontal band.
    int32_t HelpExtra { 0 };
};

TBandArrangement ArrangeBand(const TBandArrangeInput& input);

// The scroll position after a click of a scroll button: back steps one bar, forward
// steps to the next visible bar.
int32_t ScrollBandPosition(uint32_t visibleBars, int32_t scrollFirst, bool forward);
