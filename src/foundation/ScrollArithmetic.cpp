#include "foundation/ScrollArithmetic.h"

#include <algorithm>

namespace {

// Steps and positions are summed in 64 bits so that a large change near the ends of
// the 32-bit range cannot wrap round.
int32_t ClampToRange(const TScrollRange& range, int64_t position)
{
    const int64_t low = range.Min;
    const int64_t high = std::max(range.Min, range.Max);
    return static_cast<int32_t>(std::clamp(position, low, high));
}

} // namespace

int32_t ThumbMaximum(const TScrollRange& range)
{
    const int64_t page = std::max<int64_t>(range.PageSize, 1);
    return ClampToRange(range, int64_t { range.Max } - page + 1);
}

int32_t ScrollRequestPosition(const TScrollRange& range, int32_t position, TScrollRequest request,
                              int32_t trackPosition)
{
    int64_t next = position;
    switch (request) {
    case TScrollRequest::LineUp:
        next -= range.SmallChange;
        break;
    case TScrollRequest::LineDown:
        next += range.SmallChange;
        break;
    case TScrollRequest::PageUp:
        next -= range.LargeChange;
        break;
    case TScrollRequest::PageDown:
        next += range.LargeChange;
        break;
    case TScrollRequest::ThumbPosition:
    case TScrollRequest::ThumbTrack:
        next = trackPosition;
        break;
    case TScrollRequest::Top:
        next = range.Min;
        break;
    case TScrollRequest::Bottom:
        next = range.Max;
        break;
    case TScrollRequest::EndScroll:
        break;
    }
    return ClampToRange(range, next);
}

int32_t WheelScrollPosition(const TScrollRange& range, int32_t position, int32_t notches,
                            int32_t lines)
{
    if (notches == 0 || lines < 1)
        return position;
    const int64_t stop = ThumbMaximum(range);
    const int64_t step = range.SmallChange;
    // Bounded so that the product stays far inside 64 bits whatever the settings say.
    const int64_t count = std::min<int64_t>(std::abs(int64_t { notches }) * lines, 1 << 24);
    if (notches < 0)
        return ClampToRange(range, std::min(position + count * step, stop));
    // Each step upward takes the smaller of the new position and the stop, so only the
    // first step can land on the stop from a position beyond it.
    const int64_t first = std::min(int64_t { position } - step, stop);
    return ClampToRange(range, first - (count - 1) * step);
}
