#pragma once

#include <cstdint>

// One piece of a paragraph's content stream as the normaliser cuts it: a text run, a
// tag, or the unreadable rest of a cut-off tag.
struct TNormalizerItem
{
    int32_t Offset { 0 };
    int32_t Size { 0 };
    bool Tag { false };
    bool Deleted { false };
};
