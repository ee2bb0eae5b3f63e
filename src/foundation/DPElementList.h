#pragma once

#include "foundation/DPElement.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TDataPlugin;

// The elements of one byte range of a data-plugin file, in file order. The data of an
// element can be read as a nested list over (DataStart, DataEnd) of the same plug-in.
class TDPElementList
{
public:
    // Reads the element sequence of [start, end). Throws EAbort when an element does not
    // fit the range or its own length, or the file ends inside one.
    TDPElementList(int64_t start, int64_t end, TDataPlugin& plugin);

    // The first element whose name equals the given one byte for byte; null when none.
    const TDPElement* Find(std::string_view name) const;
    // The data of the element found by Find, or the default when there is none.
    std::string ReadString(std::string_view name, std::string_view defaultValue) const;

    const std::vector<TDPElement>& Entries() const { return m_entries; }

private:
    std::vector<TDPElement> m_entries;
    TDataPlugin* m_plugin { nullptr };
};
