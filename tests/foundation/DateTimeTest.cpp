#include "foundation/DateTime.h"

#include <gtest/gtest.h>

namespace {

bool SameParts(const TDateTimeParts& a, const TDateTimeParts& b)
{
    return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day && a.Hour == b.Hour &&
           a.Minute == b.Minute && a.Second == b.Second && a.Millisecond == b.Millisecond;
}

TEST(DateTime, EncodesDaysSince1899WithTheTimeAsFraction)
{
    const struct
    {
        TDateTimeParts Parts;
        TDateTime Value;
    } cases[] = {
        { { 1899, 12, 30, 0, 0, 0, 0 }, 0.0 },
        { { 1900, 1, 1, 12, 0, 0, 0 }, 2.5 },
        { { 2010, 5, 6, 0, 0, 0, 0 }, 40304.0 },
        { { 2010, 5, 6, 18, 0, 0, 0 }, 40304.75 },
        { { 1899, 12, 29, 6, 0, 0, 0 }, -1.25 },
        { { 2000, 2, 29, 23, 59, 59, 999 }, 36585.0 + 86399.999 / 86400 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value);
        EXPECT_DOUBLE_EQ(EncodeDateTime(c.Parts), c.Value);
        EXPECT_TRUE(SameParts(DecodeDateTime(c.Value), c.Parts));
    }
}

TEST(DateTime, SecondsCountFromYearOneAndDropMilliseconds)
{
    EXPECT_EQ(DateTimeToSeconds(0.0), int64_t { 693594 } * 86400);
    const TDateTime morning = EncodeDateTime({ 2010, 5, 6, 7, 8, 9, 900 });
    const TDateTime day = EncodeDateTime({ 2010, 5, 6, 0, 0, 0, 0 });
    EXPECT_EQ(DateTimeToSeconds(morning) - DateTimeToSeconds(day), 7 * 3600 + 8 * 60 + 9);
    EXPECT_EQ(DateTimeToSeconds(EncodeDateTime({ 2010, 5, 7, 0, 0, 0, 0 })) -
                  DateTimeToSeconds(day),
              86400);
}

TEST(DateTime, FormatsISOTextWithoutConversion)
{
    EXPECT_EQ(FormatISODateTime(EncodeDateTime({ 2010, 5, 6, 7, 8, 9, 0 })),
              "2010-05-06T07:08:09Z");
}

} // namespace
