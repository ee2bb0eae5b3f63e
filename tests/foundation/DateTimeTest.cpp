/*
 * Tests TDateTime, a count of days from 30 December 1899 whose fraction is the time of day. Values
 * are encoded from and decoded back to parts, turned into seconds since year one, written and read
 * as ISO 8601 text between local and universal time, and reduced to day keys. The TimeZone guard
 * sets TZ for one scope so that the conversions run in fixed zones.
 */
#include "foundation/DateTime.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

bool SameParts(const TDateTimeParts& a, const TDateTimeParts& b)
{
    // Decoding must give back each field exactly, milliseconds included.
    return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day && a.Hour == b.Hour &&
           a.Minute == b.Minute && a.Second == b.Second && a.Millisecond == b.Millisecond;
}

TEST(DateTime, EncodesDaysSince1899WithTheTimeAsFraction)
{
    // 1 January 1900 at noon is 2 days plus 0.5. Before day 0 the fraction still counts forward
    // through the day, away from zero, so 29 December 1899 at 06:00 is -1.25 rather than -0.75.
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
    // Day 0 is 693594 days after the start of year one, so its second count is that number times
    // 86400.
    EXPECT_EQ(DateTimeToSeconds(0.0), int64_t { 693594 } * 86400);
    const TDateTime morning = EncodeDateTime({ 2010, 5, 6, 7, 8, 9, 900 });
    const TDateTime day = EncodeDateTime({ 2010, 5, 6, 0, 0, 0, 0 });
    // 07:08:09.900 minus midnight is 25689 seconds; the 900 milliseconds are dropped.
    EXPECT_EQ(DateTimeToSeconds(morning) - DateTimeToSeconds(day), 7 * 3600 + 8 * 60 + 9);
    EXPECT_EQ(DateTimeToSeconds(EncodeDateTime({ 2010, 5, 7, 0, 0, 0, 0 })) -
                  DateTimeToSeconds(day),
              86400);
}

// Sets the time zone for one test and puts the old one back.
class TimeZone
{
public:
    // The old TZ is remembered only if it was set, so the destructor either restores it or removes
    // the variable; tzset makes the C library read the new value.
    explicit TimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // Without copies the old value is restored exactly once.
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;
    ~TimeZone()
    {
        if (m_old)
            ::setenv("TZ", m_old->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> m_old;
};

TEST(DateTime, FormatsISOTextInUniversalTime)
{
    const TDateTime may6 = EncodeDateTime({ 2010, 5, 6, 7, 8, 9, 500 });
    // The value is read as local time and written in UTC with a final Z, without milliseconds.
    // POSIX TZ offsets count westward, so "<+0530>-5:30" is five and a half hours ahead of UTC:
    // 07:08:09.500 there gives 01:38:09Z.
    const struct
    {
        const char* Zone;
        const char* Text;
    } cases[] = {
        { "UTC0", "2010-05-06T07:08:09Z" },
        { "CET-1CEST,M3.5.0,M10.5.0/3", "2010-05-06T05:08:09Z" }, // summer time, +2
        { "EST5EDT,M3.2.0,M11.1.0", "2010-05-06T11:08:09Z" },     // -4
        { "<+0530>-5:30", "2010-05-06T01:38:09Z" },
    };
    for (const auto& c : cases) {
        const TimeZone zone(c.Zone);
        EXPECT_EQ(FormatISODateTime(may6), c.Text) << c.Zone;
    }
    // The conversion may cross into the previous year: 03:00 on 1 January 2011 in UTC+9 is 18:00
    // on 31 December 2010.
    const TimeZone tokyo("JST-9");
    EXPECT_EQ(FormatISODateTime(EncodeDateTime({ 2011, 1, 1, 3, 0, 0, 0 })),
              "2010-12-31T18:00:00Z");
}

TEST(DateTime, ParsesTheISOForms)
{
    const TimeZone utc("UTC0");
    const TDateTime expected = EncodeDateTime({ 2010, 5, 6, 7, 8, 9, 0 });
    // Extended and basic forms are both accepted, with or without Z, and a fraction of a second is
    // dropped, so each gives the whole-second time.
    for (const char* text : { "2010-05-06T07:08:09Z", "20100506T070809", "2010-05-06T07:08:09.123Z",
                              "2010-05-06T07:08:09", "20100506T07:08:09.9" }) {
        TDateTime value = 0;
        EXPECT_TRUE(ParseISODateTime(text, value)) << text;
        EXPECT_DOUBLE_EQ(value, expected) << text;
    }
    // Every field needs its full digit count, a T must separate date and time, and seconds are
    // required. Month, day, hour, minute and second are checked against their ranges, 30 February
    // included, and year 0 or a leading sign is refused.
    for (const char* text : { "2010-05-06", "2010-5-6T7:8:9", "", "T", "2010-05-06T07:08",
                              "2010-05-06T07:08:09ZZ", "2010-05-06 07:08:09", "2010-0a-06T07:08:09",
                              "2010-13-06T07:08:09", "2010-02-30T07:08:09", "2010-05-06T24:00:00",
                              "2010-05-06T07:60:09", "2010-05-06T07:08:60", "0000-05-06T07:08:09",
                              "+010-05-06T07:08:09" }) {
        // A failed parse must leave the value as it was.
        TDateTime value = 1.5;
        EXPECT_FALSE(ParseISODateTime(text, value)) << text;
        EXPECT_EQ(value, 1.5) << text;
    }
}

TEST(DateTime, AFinalZIsUniversalTimeAndRoundTripsAcrossTimeZones)
{
    for (const char* zone : { "UTC0", "CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT,M3.2.0,M11.1.0",
                              "<-0930>9:30" }) {
        SCOPED_TRACE(zone);
        const TimeZone timeZone(zone);
        for (const TDateTimeParts& parts :
             { TDateTimeParts { 2010, 5, 6, 7, 8, 9, 0 }, TDateTimeParts { 2024, 1, 1, 0, 30, 0, 0 },
               TDateTimeParts { 1999, 12, 31, 23, 59, 59, 0 } }) {
            const TDateTime local = EncodeDateTime(parts);
            TDateTime back = 0;
            ASSERT_TRUE(ParseISODateTime(FormatISODateTime(local), back));
            EXPECT_DOUBLE_EQ(back, local);
        }
    }
    // With Z the text is converted from UTC to local time, so 07:08 UTC is 03:08 in New York
    // summer time; without Z it is taken as local as it stands.
    const TimeZone newYork("EST5EDT,M3.2.0,M11.1.0");
    TDateTime value = 0;
    ASSERT_TRUE(ParseISODateTime("2010-05-06T07:08:09Z", value));
    EXPECT_DOUBLE_EQ(value, EncodeDateTime({ 2010, 5, 6, 3, 8, 9, 0 }));
    ASSERT_TRUE(ParseISODateTime("2010-05-06T07:08:09", value));
    EXPECT_DOUBLE_EQ(value, EncodeDateTime({ 2010, 5, 6, 7, 8, 9, 0 }));
}

TEST(DateTime, DayKeysCountYearsMonthsAndDays)
{
    // Noon on each day, so the time of day plays no part in the key.
    const auto key = [](int32_t y, int32_t m, int32_t d) {
        return DateToDayKey(EncodeDateTime({ y, m, d, 13, 0, 0, 0 }));
    };
    // 2010 × 365 + 5 × 31 + 6 = 733650 + 155 + 6 = 733811. From 31 December 2010 (733650 + 372 +
    // 31) to 1 January 2011 (734015 + 31 + 1) the key drops by 6.
    EXPECT_EQ(key(2010, 5, 6), 2010 * 365 + 5 * 31 + 6);
    EXPECT_EQ(key(2010, 5, 7) - key(2010, 5, 6), 1);
    EXPECT_EQ(key(2010, 6, 1) - key(2010, 5, 31), 1);
    // Across a new year the key steps back: callers clamp such intervals.
    EXPECT_EQ(key(2011, 1, 1) - key(2010, 12, 31), -6);
}

} // namespace
