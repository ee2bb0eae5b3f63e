#include "layout/Line.h"

#include <algorithm>
#include <cstring>

namespace {

// The first build asks for room for 80 positions, enough for most lines.
constexpr int32_t FirstBoundaries = 80;
constexpr int32_t BoundariesStep = 8;

} // namespace

void TLine::GrowBoundaries(int32_t n)
{
    // Half as much again as there is, so that a very long line (a paragraph of blanks
    // hangs into the margin on one line) grows in few steps.
    int64_t entries = std::max<int64_t>(
        { n, FirstBoundaries, int64_t { BoundariesCapacity } + BoundariesCapacity / 2 });
    entries = (entries + BoundariesStep - 1) / BoundariesStep * BoundariesStep;
    // Left uninitialised, as line layout writes every entry it reads.
    auto grown = std::make_unique_for_overwrite<int32_t[]>(static_cast<size_t>(entries));
    if (Boundaries)
        std::memcpy(grown.get(), Boundaries.get(),
                    static_cast<size_t>(BoundariesCapacity) * sizeof(int32_t));
    Boundaries = std::move(grown);
    BoundariesCapacity = static_cast<int32_t>(entries);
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
    ZoomWidths.reset();
    ZoomWidthsCapacity = 0;
    if (boundaries == FreeBoundaries::Yes) {
        Boundaries.reset();
        BoundariesCapacity = 0;
    }
}
