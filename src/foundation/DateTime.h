#pragma once

#include <cstdint>
#include <string>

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

// The parts must name a real date and time (not checked).
TDateTime EncodeDateTime(const TDateTimeParts& parts);
TDateTimeParts DecodeDateTime(TDateTime value);

// The current local date and time, to the millisecond.
TDateTime Now();

// Seconds since 1970-01-01 UTC as a local date and time.
TDateTime UnixTimeToLocalDateTime(int64_t seconds);

// Whole seconds since the start of year 1 (plus one day), for comparing times to the second.
int64_t DateTimeToSeconds(TDateTime value);

// "2010-05-06T07:08:09Z": the value written as it is, without conversion to universal time.
std::string FormatISODateTime(TDateTime value);
