#pragma once

#include <cstdint>

// The counts of the document statistics, in the order the statistics report lists them.
struct TDocStatistics
{
    int32_t Pages { 0 };
    int32_t Words { 0 };
    int32_t Sentences { 0 };
    int32_t CharsWithoutSpaces { 0 };
    int32_t CharsWithSpaces { 0 };
    int32_t Paragraphs { 0 };
    int32_t Lines { 0 };
    int32_t Footnotes { 0 };
    int32_t Endnotes { 0 };
    int32_t Pictures { 0 };
    int32_t Tables { 0 };
    int32_t FileSize { 0 }; // bytes, as the document knows it
    int32_t FormatCode { 0 };
};

// What a count takes in. The statistics fields need no sentences, paragraphs, lines or
// tables; a quick word count does without pagination, pages and notes as well.
enum class TStatisticsMode : uint8_t
{
    Full,
    Fields,
    Quick,
};

enum class TStatisticsProgress : uint8_t
{
    Hidden,
    Shown,
};
