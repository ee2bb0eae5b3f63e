/*
 * Gives an upper-case format name's place in a fixed list, RTF as 0 through TXT as 6; matching is
 * exact, so "rtf" or any unknown name gives NotSet.
 */
#include "documents/FormatNames.h"

#include "model/Formats.h"

#include <array>

int32_t FormatIndexOfName(std::string_view upperCaseName)
{
    static constexpr std::array<std::string_view, 7> names = { "RTF", "DOC", "DOCX", "ODT",
                                                               "COD", "WRI", "TXT" };
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == upperCaseName)
            return static_cast<int32_t>(i);
    }
    return NotSet;
}
