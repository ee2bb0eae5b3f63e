#pragma once

#include <cstdint>

// The counts the status bar shows and a writing target follows: characters with and
// without spaces, and words.
struct TTextCounts
{
    int32_t CharsWithoutSpaces { 0 };
    int32_t CharsWithSpaces { 0 };
    int32_t Words { 0 };

    TTextCounts& operator+=(const TTextCounts& other)
    {
        CharsWithoutSpaces += other.CharsWithoutSpaces;
        CharsWithSpaces += other.CharsWithSpaces;
        Words += other.Words;
        return *this;
    }
    bool operator==(const TTextCounts&) const = default;
};
