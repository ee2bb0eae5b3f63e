/*
 * Checks a bookmark name against the names the program keeps for itself and warns the user on a
 * match.
 */
#include "commands/ReservedBookmarkNames.h"

#include "foundation/CodePages.h"
#include "foundation/MessageDialog.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// The bookmark that carries the pictures of picture bullets.
constexpr std::array<std::string_view, 1> ReservedNames { "_PictureBullets" };

bool SameAsciiIgnoringCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) {
        // Only A to Z are folded, so bytes outside ASCII must match exactly.
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

bool IsReservedBookmarkName(const std::string& name)
{
    const bool reserved =
        std::any_of(ReservedNames.begin(), ReservedNames.end(), [&](std::string_view reservedName) {
            return SameAsciiIgnoringCase(name, reservedName);
        });
    if (reserved)
        ShowWarning(
            FormatMessageText("\"%s\" is a reserved bookmark name. Please choose another name.",
                              { WideToUtf8(AnsiToWide(name, GetDefaultCodePage())) }));
    return reserved;
}
