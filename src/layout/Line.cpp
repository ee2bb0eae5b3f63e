#include "layout/Line.h"

#include <algorithm>
#include <cstring>

namespace {

// The first build asks for room for 80 positions, enough for most lines.
constexpr int32_t FirstBoundariesBytes = 320;
constexpr int32_t BoundariesStep = 32;

} // namespace

TLine::~TLine()
{
    FreeBuffers(FreeBoundaries::Yes);
}

void TLine::GrowBoundaries(int32_t n)
{
    const int64_t needed = static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(int32_t));
    // Half as much again as there is, so that a very long line (a paragraph of blanks
    // hangs into the margin on one line) grows in few steps.
    int64_t bytes = std::max<int64_t>(
        { needed, FirstBoundariesBytes, BoundariesCapacity + BoundariesCapacity / 2 });
    bytes = (bytes + BoundariesStep - 1) / BoundariesStep * BoundariesStep;
    auto* grown = new int32_t[static_cast<size_t>(bytes) / sizeof(int32_t)];
    if (Boundaries) {
        std::memcpy(grown, Boundaries, static_cast<size_t>(BoundariesCapacity));
        delete[] Boundaries;
    }
    Boundaries = grown;
    BoundariesCapacity = static_cast<int32_t>(bytes);
}

void TLine::SetTabLook(int32_t i, uint8_t look)
{
    if (i < 0)
        return;
    if (static_cast<size_t>(i) >= m_tabLooks.size())
        m_tabLooks.resize(static_cast<size_t>(i) + 1);
    m_tabLooks[static_cast<size_t>(i)] = look;
}

void TLine::FreeBuffers(FreeBoundaries boundaries)
{
    delete[] ZoomWidths;
    ZoomWidths = nullptr;
    ZoomWidthsCapacity = 0;
    if (boundaries == FreeBoundaries::Yes) {
        delete[] Boundaries;
        Boundaries = nullptr;
        BoundariesCapacity = 0;
    }
}
