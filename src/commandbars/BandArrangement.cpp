#include "commandbars/BandArrangement.h"

#include <algorithm>

namespace {

bool IsVisible(uint32_t mask, int32_t bar)
{
    return bar >= 0 && bar < BandBarCount && (mask & (1u << bar)) != 0;
}

int32_t FirstVisible(uint32_t mask)
{
    for (int32_t j = 0; j < BandBarCount; ++j)
        if (IsVisible(mask, j))
            return j;
    return 0;
}

// The first bar to show so that the shown bars fill the room: from the wanted first bar,
// step back over earlier bars while they still fit completely.
int32_t FirstScrolledBar(const TBandArrangeInput& in, int32_t scrollFirst, int32_t avail,
                         int32_t& h)
{
    while (scrollFirst > 0 && !IsVisible(in.VisibleBars, scrollFirst))
        --scrollFirst;
    h = 1;
    for (int32_t j = scrollFirst; j < BandBarCount; ++j)
        if (IsVisible(in.VisibleBars, j))
            h += std::min(in.Lengths[j], avail) - 1;
    while (scrollFirst >= 1 && h < avail) {
        int32_t n = scrollFirst - 1;
        while (n >= 0 && !IsVisible(in.VisibleBars, n))
            --n;
        if (n < 0)
            break;
        const int32_t grown = h + std::min(in.Lengths[n], avail) - 1;
        // The first earlier bar that does not fit ends the search: nothing before it is
        // shown either, since the bars are shown in order.
        if (grown > avail)
            break;
        h = grown;
        scrollFirst = n;
    }
    return scrollFirst;
}

void PlaceScrollButtons(const TBandArrangeInput& in, TBandArrangement& out, int32_t firstVisible,
                        int32_t avail, int32_t h)
{
    const int32_t size = in.ScrollButtonSize;
    const int32_t centred = (in.BandBreadth - size) / 2;
    TScrollButtonPlace& back = out.ScrollButtons[0];
    TScrollButtonPlace& forward = out.ScrollButtons[1];
    if (in.Vertical) {
        back = { centred, in.Inset + 1, false };
        forward = { centred, in.BandLength - size - in.Inset - 1, false };
    } else {
        back = { in.Inset, centred, false };
        forward = { in.BandLength - size - in.Inset, centred, false };
    }
    back.Enabled = firstVisible < out.ScrollFirst;
    forward.Enabled = avail < h;
}

} // namespace

TBandArrangement ArrangeBand(const TBandArrangeInput& in)
{
    TBandArrangement out;
    int32_t total = 1;
    int32_t visibleCount = 0;
    for (int32_t j = 0; j < BandBarCount; ++j)
        if (IsVisible(in.VisibleBars, j)) {
            total += in.Lengths[j] - 1;
            ++visibleCount;
        }
    const int32_t firstVisible = FirstVisible(in.VisibleBars);
    int32_t avail = in.BandLength - 2 * in.Inset;
    out.Scrolling = visibleCount > 1 && avail < total;

    int32_t start = in.Inset;
    if (out.Scrolling) {
        start = in.Inset + in.ScrollButtonSize + (in.Vertical ? 1 : 0);
        // A band narrower than its two scroll buttons has no room for any bar.
        avail = std::max(0, avail - 2 * start);
        int32_t h = 0;
        out.ScrollFirst = FirstScrolledBar(in, std::max(in.ScrollFirst, firstVisible), avail, h);
        PlaceScrollButtons(in, out, firstVisible, avail, h);
    }

    // In a horizontal band that does not scroll the Help bar takes what the band has left
    // (with nothing left it keeps its length), and the bars after it move along.
    if (!in.Vertical && !out.Scrolling && IsVisible(in.VisibleBars, HelpBarIndex))
        out.HelpExtra = std::max(0, avail - total);

    int32_t pos = start;
    const int32_t end = start + avail;
    bool full = false;
    for (int32_t j = 0; j < BandBarCount; ++j) {
        TBandSlot& slot = out.Bars[j];
        slot.GripOnLeft = in.Vertical ? in.RightAligned
                                      : !out.Scrolling && j == DocumentBarIndex &&
                                            IsVisible(in.VisibleBars, HelpBarIndex);
        if (!IsVisible(in.VisibleBars, j) || j < out.ScrollFirst || full)
            continue;
        const int32_t len =
            std::min(in.Lengths[j], avail) + (j == HelpBarIndex ? out.HelpExtra : 0);
        if (len <= 0 || pos + len > end) {
            full = true; // this bar and every later one stay hidden
            continue;
        }
        slot = { true, pos, len, slot.GripOnLeft };
        pos += len - 1; // neighbouring bars share their border pixel
    }
    return out;
}

int32_t ScrollBandPosition(uint32_t visibleBars, int32_t scrollFirst, bool forward)
{
    if (!forward)
        return std::max(0, scrollFirst - 1);
    int32_t next = scrollFirst + 1;
    while (next < BandBarCount - 1 && !IsVisible(visibleBars, next))
        ++next;
    return std::min(next, BandBarCount - 1);
}
