#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A UTF-16 text of a list with the object its owner keeps with it (an id or a pointer
// value), as list boxes and combo boxes are filled and read.
struct TWideStringItem
{
    std::u16string Text;
    intptr_t Object { 0 };

    bool operator==(const TWideStringItem&) const = default;
};

using TWideStringList = std::vector<TWideStringItem>;
