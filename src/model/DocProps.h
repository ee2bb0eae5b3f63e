/*
 * Plain data for the properties dialog: six UTF-16 text fields, three timestamps that start at
 * zero, and the file size.
 */
#pragma once

#include "foundation/DateTime.h"

#include <cstdint>
#include <string>

// The document properties the properties dialog edits.
struct TDocProps
{
    std::u16string Title;
    std::u16string Subject;
    std::u16string Author;
    std::u16string LastSavedBy;
    std::u16string Keywords;
    std::u16string Comments;
    TDateTime CreationTime { 0 };
    TDateTime SaveTime { 0 };
    TDateTime PrintTime { 0 };
    int32_t FileSize { 0 };
};
