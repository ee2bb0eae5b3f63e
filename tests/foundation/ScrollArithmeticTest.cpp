#include "foundation/ScrollArithmetic.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace {

TEST(ScrollArithmetic, EveryRequestFromAPosition)
{
    const TScrollRange range {
        .Min = 0, .Max = 100, .SmallChange = 3, .LargeChange = 20, .PageSize = 18
    };
    const struct
    {
        int32_t From;
        TScrollRequest Request;
        int32_t Track;
        int32_t To;
    } cases[] = {
        { 50, TScrollRequest::LineUp, 0, 47 },
        { 50, TScrollRequest::LineDown, 0, 53 },
        { 50, TScrollRequest::PageUp, 0, 30 },
        { 50, TScrollRequest::PageDown, 0, 70 },
        { 1, TScrollRequest::LineUp, 0, 0 }, // clamped at Min
        { 10, TScrollRequest::PageUp, 0, 0 },
        { 99, TScrollRequest::LineDown, 0, 100 },  // clamped at Max, not at the thumb's end
        { 100, TScrollRequest::LineDown, 0, 100 }, // at the bottom nothing moves
        { 90, TScrollRequest::PageDown, 0, 100 },
        { 50, TScrollRequest::ThumbTrack, 77, 77 },
        { 50, TScrollRequest::ThumbPosition, 83, 83 },
        { 50, TScrollRequest::ThumbPosition, 500, 100 },
        { 50, TScrollRequest::Top, 0, 0 },
        { 50, TScrollRequest::Bottom, 0, 100 }, // Max itself, past the thumb's end
        { 50, TScrollRequest::EndScroll, 0, 50 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScrollRequestPosition(range, c.From, c.Request, c.Track), c.To)
            << c.From << " request " << static_cast<int>(c.Request);
}

TEST(ScrollArithmetic, PositionsUseAllThirtyTwoBitsWithoutWrapping)
{
    constexpr int32_t big = std::numeric_limits<int32_t>::max();
    const TScrollRange wide {
        .Min = 0, .Max = big, .SmallChange = 1000, .LargeChange = big, .PageSize = 18
    };
    EXPECT_EQ(ScrollRequestPosition(wide, 0, TScrollRequest::ThumbTrack, 70000), 70000);
    EXPECT_EQ(ScrollRequestPosition(wide, big - 10, TScrollRequest::PageDown), big);
    EXPECT_EQ(ScrollRequestPosition(wide, 10, TScrollRequest::PageUp), 0);
    const TScrollRange negative { .Min = std::numeric_limits<int32_t>::min(),
                                  .Max = 0,
                                  .SmallChange = big,
                                  .LargeChange = 1,
                                  .PageSize = 1 };
    EXPECT_EQ(ScrollRequestPosition(negative, -5, TScrollRequest::LineUp),
              std::numeric_limits<int32_t>::min());
}

TEST(ScrollArithmetic, TheThumbStopsWhereTheLastPageIsInView)
{
    const struct
    {
        int32_t Min, Max, Page, Thumb;
    } cases[] = {
        { 0, 100, 18, 83 },   { 0, 100, 1, 100 },
        { 0, 100, 0, 100 }, // no page: the thumb goes to Max
        { 0, 10, 50, 0 },   // a page longer than the range
        { 20, 100, 200, 20 }, { 0, 100, -7, 100 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ThumbMaximum({ .Min = c.Min, .Max = c.Max, .PageSize = c.Page }), c.Thumb)
            << c.Min << ".." << c.Max << " page " << c.Page;
}

TEST(ScrollArithmetic, TheWheelStopsAtTheLastPage)
{
    const TScrollRange range {
        .Min = 0, .Max = 100, .SmallChange = 2, .LargeChange = 20, .PageSize = 18
    };
    const struct
    {
        int32_t From, Notches, Lines, To;
    } cases[] = {
        { 50, -1, 3, 56 },  // downward: three lines of 2
        { 50, 1, 3, 44 },   // upward
        { 80, -1, 3, 83 },  // stops at Max - PageSize + 1
        { 100, -1, 3, 83 }, // from the bottom downward goes back to the last page
        { 100, 1, 3, 79 },  // upward from the bottom: first step lands on 83
        { 2, 2, 3, 0 },     // clamped at Min
        { 50, -1, 0, 50 },  // a page-wise wheel scrolls nothing
        { 50, 0, 3, 50 },   { 50, -2000000000, 3, 83 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(WheelScrollPosition(range, c.From, c.Notches, c.Lines), c.To)
            << c.From << " notches " << c.Notches << " lines " << c.Lines;
}

} // namespace
