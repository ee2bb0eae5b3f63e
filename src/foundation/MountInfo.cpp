/*
 * Finds mount points in a mount table text. ForEachMountPoint splits the text into lines, skips
 * the first four blank-separated fields of each, and hands every unescaped mount point that starts
 * with '/' to a visitor. MountPointOfPath keeps the longest one that PathIsUnder accepts for the
 * path, and HasMountPoint compares each one exactly.
 */
#include "foundation/MountInfo.h"

#include <cstddef>
#include <functional>

namespace {

// The table escapes blanks, tabs, new lines and backslashes in paths as \ooo.
std::string Unescape(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    const auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a backslash followed by three octal digits is decoded, so a lone or short escape
        // near the end stays as it is; "\040" gives 0*64 + 4*8 + 0 = 32, a blank.
        if (text[i] == '\\' && i + 3 < text.size() && isOctal(text[i + 1]) &&
            isOctal(text[i + 2]) && isOctal(text[i + 3])) {
            result += static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 +
                                        (text[i + 3] - '0'));
            i += 3;
            continue;
        }
        result += text[i];
    }
    return result;
}

// Calls visit with the mount point (field 5) of every well-formed line.
void ForEachMountPoint(std::string_view mountInfo,
                       const std::function<void(const std::string&)>& visit)
{
    while (!mountInfo.empty()) {
        const size_t end = mountInfo.find('\n');
        std::string_view line = mountInfo.substr(0, end);
        mountInfo = end == std::string_view::npos ? std::string_view {} : mountInfo.substr(end + 1);
        // Fields: id, parent id, major:minor, root, mount point, ...
        for (int field = 0; field < 4 && !line.empty(); ++field) {
            const size_t blank = line.find(' ');
            line = blank == std::string_view::npos ? std::string_view {} : line.substr(blank + 1);
        }
        const std::string_view point = line.substr(0, line.find(' '));
        if (!point.empty() && point.front() == '/')
            visit(Unescape(point));
    }
}

bool PathIsUnder(std::string_view path, std::string_view mountPoint)
{
    // A boundary is required after the prefix: /mnt/a holds /mnt/a and /mnt/a/b but not /mnt/ab.
    if (mountPoint == "/")
        return true;
    return path.substr(0, mountPoint.size()) == mountPoint &&
           (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

} // namespace

std::string MountPointOfPath(std::string_view mountInfo, std::string_view path)
{
    std::string best = "/";
    ForEachMountPoint(mountInfo, [&](const std::string& point) {
        // Only a strictly longer point replaces the current one, so among equal points the first
        // one listed wins; when none applies the result stays "/".
        if (point.size() > best.size() && PathIsUnder(path, point))
            best = point;
    });
    return best;
}

bool HasMountPoint(std::string_view mountInfo, std::string_view mountPoint)
{
    bool found = false;
    ForEachMountPoint(mountInfo, [&](const std::string& point) { found |= point == mountPoint; });
    return found;
}
