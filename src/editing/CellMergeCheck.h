#pragma once

#include <cstdint>

// What TDoc::CheckMergeCells finds out about the selected cells. The reasons are the
// command system's reason codes for the Merge Cells command.
struct TCellMergeCheck
{
    enum : uint8_t
    {
        mcOnlyRowMarks = 8,
        mcNotMultipleCells = 49,
        mcCannotMerge = 50,
    };

    bool CanMerge { false };
    // The block's outer edges (twips) and its first and last row within the table.
    int32_t Left { 0 };
    int32_t Right { 0 };
    int32_t FirstRow { 0 };
    int32_t LastRow { 0 };
    // Why the cells cannot be merged; meaningless when they can.
    uint8_t Reason { mcNotMultipleCells };
};
