#pragma once

#include <string>
#include <string_view>

// A list level text spelled with digits for its placeholders: "0.1" is placeholder 0, ".",
// placeholder 1.
inline std::u16string LevelTextTemplate(std::string_view text)
{
    std::u16string result;
    for (const char c : text)
        result.push_back(c >= '0' && c <= '8' ? static_cast<char16_t>(c - '0')
                                              : static_cast<char16_t>(c));
    return result;
}
