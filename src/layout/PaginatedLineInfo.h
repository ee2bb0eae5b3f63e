#pragma once

#include <cstdint>

class TBox;

// Where a line sat on the pages, kept so that an identical line of a new layout can
// take its place without placing it again.
struct TPaginatedLineInfo
{
    TBox* Box { nullptr };
    int32_t IndexInBox { 0 };
    int32_t Top { 0 };    // twips
    uint8_t Flags { 0 };  // the line's flags
    int32_t Height { 0 }; // layout pixels
    int32_t Count { 0 };
};
