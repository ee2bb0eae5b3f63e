/*
 * Maps document format codes to their short names and back through one table, in which a name's
 * position is its code.
 */
#include "foundation/FormatNames.h"

#include "foundation/LongArrays.h"

#include <algorithm>
#include <array>

namespace {
constexpr std::array<std::string_view, 7> ShortNames = { "RTF", "DOC", "DOCX", "ODT",
                                                         "COD", "WRI", "TXT" };
} // namespace

int32_t FormatIndexOfName(std::string_view upperCaseName)
{
    for (size_t i = 0; i < ShortNames.size(); ++i) {
        if (ShortNames[i] == upperCaseName)
            return static_cast<int32_t>(i);
    }
    return NotSet;
}

std::string_view FormatShortName(int32_t format)
{
    // Negative codes, NotSet among them, give "RTF", and codes above 6 give "TXT".
    if (format < 0)
        return ShortNames[0];
    return ShortNames[std::min<size_t>(static_cast<size_t>(format), ShortNames.size() - 1)];
}
