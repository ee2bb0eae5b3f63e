#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Dates and times as the program stores and compares them: days since 1899-12-30 with the
// time of day as the fraction, in local time. Before that day the value is negative and the
// fraction still counts forwards from midnight (-1.25 is 1899-12-29 06:00).
using TDateTime = double;

struct TDateTimeParts
{
    int32_t Year { 1899 };
    int32_t Month { 12 };
    int32_t Day { 30 };
    int32_t Hour { 0 };
    int32_t Minute { 0 };
    int32_t Second { 0 };
    int32_t Millisecond { 0 };
};

// Whether the parts name a real date (year 1 or later) and time of day.
bool IsRealDateTime(const TDateTimeParts& parts);
// The parts must name a real date and time (not checked).
TDateTime EncodeDateTime(const TDateTimeParts& parts);
TDateTimeParts DecodeDateTime(TDateTime value);

// The current local date and time, to the millisecond.
TDateTime Now();

// Seconds since 1970-01-01 UTC as a local date and time.
TDateTime UnixTimeToLocalDateTime(int64_t seconds);

// Whole seconds since the start of year 1 (plus one day), for comparing times to the second.
int64_t DateTimeToSeconds(TDateTime value);

// "2010-05-06T07:08:09Z": the local date and time written in universal time, as the "Z"
// says; fractions of a second are dropped.
std::string FormatISODateTime(TDateTime value);

// Reads an ISO date and time: "2010-05-06T07:08:09Z", "20100506T070809" or
// "2010-05-06T07:08:09.123Z". Colons and dashes are ignored and fractions of a second
// dropped; a final "Z" marks universal time, which becomes local time, and without it the
// time is taken as local. False for a text without "T", without exactly 8 date digits and
// 6 time digits, or naming no real date and time.
bool ParseISODateTime(std::string_view text, TDateTime& value);

// year x 365 + month x 31 + day of the date: a key for comparing dates and measuring
// intervals roughly in days, as stored in the settings. It is not monotonic across a new
// year (31 December is 6 above the next 1 January), so a difference of two keys may be
// negative: callers clamp it at 0.
int32_t DateToDayKey(TDateTime date);
