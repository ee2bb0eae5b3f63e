#include "foundation/DisplayText.h"

#include "foundation/CodePages.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/Options.h"
#include "foundation/TextHelpers.h"
#include "platform/DeviceContext.h"
#include "platform/Fonts.h"
#include "platform/Locale.h"

#include <cstdio>
#include <vector>

int32_t GetWideCharWidth(const TDeviceContext& dc, char32_t c)
{
    const TPlatformFont* font = dc.Font();
    return font ? font->GetCharWidthW(c) : 0;
}

std::string EscapeAmpersands(std::string_view caption)
{
    if (caption == "-")
        return "- ";
    std::string escaped;
    escaped.reserve(caption.size());
    for (const char c : caption) {
        escaped += c;
        if (c == '&')
            escaped += '&';
    }
    return escaped;
}

namespace {

constexpr char32_t PathSeparator = U'/';

std::u32string ToCodePoints(std::string_view utf8)
{
    const std::u16string wide = Utf8ToWide(utf8);
    std::u32string points;
    points.reserve(wide.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        const char16_t unit = wide[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
            wide[i + 1] < 0xE000) {
            points +=
                static_cast<char32_t>(0x10000 + ((unit - 0xD800) << 10) + (wide[i + 1] - 0xDC00));
            ++i;
        } else {
            points += unit;
        }
    }
    return points;
}

std::string ToUtf8(std::u32string_view points)
{
    std::u16string wide;
    wide.reserve(points.size());
    for (const char32_t point : points) {
        if (point >= 0x10000) {
            wide += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
            wide += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
        } else {
            wide += static_cast<char16_t>(point);
        }
    }
    return WideToUtf8(wide);
}

std::u32string JoinPath(const std::vector<std::u32string>& parts)
{
    std::u32string joined;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            joined += PathSeparator;
        joined += parts[i];
    }
    return joined;
}

std::string DecimalSeparatorText(char16_t separator)
{
    return WideToUtf8(std::u16string_view(&separator, 1));
}

} // namespace

std::string FitPathToWidth(std::string_view path, const TTextMeasurer& measure, int32_t width,
                           bool fullPaths)
{
    std::string_view shown = path;
    const size_t lastSeparator = path.rfind('/');
    // A folder's path ends in its separator; it shows whole, as its name alone says little.
    if (!fullPaths && lastSeparator != std::string_view::npos && lastSeparator + 1 < path.size())
        shown = path.substr(lastSeparator + 1);
    if (measure(shown) <= width)
        return std::string(shown);

    const std::u32string text = ToCodePoints(shown);
    std::u32string root;
    std::u32string rest = text;
    if (const size_t first = text.find(PathSeparator); first != std::u32string::npos) {
        size_t end = first;
        while (end < text.size() && text[end] == PathSeparator)
            ++end;
        root = text.substr(0, end);
        rest = text.substr(end);
    }
    std::vector<std::u32string> parts;
    for (size_t start = 0;;) {
        const size_t end = rest.find(PathSeparator, start);
        parts.push_back(rest.substr(start, end - start));
        if (end == std::u32string::npos)
            break;
        start = end + 1;
    }

    const std::u32string ellipsis = U"...";
    const std::string rootText = ToUtf8(root);
    auto tooWide = [&](int32_t extra) {
        const int64_t total =
            int64_t { measure(rootText) } + measure(ToUtf8(JoinPath(parts))) + extra;
        return total > width;
    };

    // Folders go first, from the second on, so that the first folder still says where the
    // file lives; the file name goes last of all.
    const int32_t ellipsisFolderWidth = measure(ToUtf8(ellipsis + PathSeparator));
    ptrdiff_t removedAt = -1;
    while (parts.size() >= 2 && tooWide(removedAt >= 0 ? ellipsisFolderWidth : 0)) {
        removedAt = parts.size() >= 3 ? 1 : 0;
        parts.erase(parts.begin() + removedAt);
    }
    if (removedAt >= 0)
        parts.insert(parts.begin() + removedAt, ellipsis);

    // Short names are kept whole: with only a few characters left they would not be
    // recognised.
    std::u32string& name = parts.back();
    const int32_t ellipsisWidth = measure(ToUtf8(ellipsis));
    bool shortened = false;
    while (name.size() >= 11 && tooWide(shortened ? ellipsisWidth : 0)) {
        name.erase(name.size() / 2 - 1, 1);
        shortened = true;
    }
    if (shortened)
        name.insert(name.size() / 2 + name.size() % 2 - 1, ellipsis);

    return rootText + ToUtf8(JoinPath(parts));
}

std::string FitPathToWidth(std::string_view path, const TTextMeasurer& measure, int32_t width)
{
    const bool fullPaths = (GetOptions().General.Flags & TGeneralOptions::gfFullPaths) != 0;
    return FitPathToWidth(path, measure, width, fullPaths);
}

std::string FormatFileSize(int64_t bytes, char16_t decimalSeparator)
{
    constexpr int64_t Megabyte = 1'048'576;
    if (bytes < 65'535)
        return GroupThousands(bytes) + " bytes";
    if (bytes < 16'777'215) {
        if (bytes % Megabyte == 0)
            return GroupThousands(bytes / Megabyte) + " MB";
        return GroupThousands((bytes + 512) / 1024) + " KB";
    }
    // Hundredths of a megabyte, rounded half up, without a detour through floating point.
    const int64_t hundredths =
        bytes / Megabyte * 100 + (bytes % Megabyte * 100 + Megabyte / 2) / Megabyte;
    std::string text = GroupThousands(hundredths / 100) + DecimalSeparatorText(decimalSeparator);
    const int64_t fraction = hundredths % 100;
    text += static_cast<char>('0' + fraction / 10);
    text += static_cast<char>('0' + fraction % 10);
    return text + " MB";
}

std::string FormatFileSize(int64_t bytes)
{
    return FormatFileSize(bytes, GetUserDecimalSeparator());
}

std::string FormatSizeOfFile(const std::string& fileName)
{
    return FormatFileSize(GetFileSizeByName(fileName));
}

std::string FormatFolderSize(const std::string& folder)
{
    return FormatFileSize(GetFolderSizeOnDisk(folder));
}

std::string LocalizeDecimalSeparator(std::string_view text, char16_t decimalSeparator)
{
    const std::string separator = DecimalSeparatorText(decimalSeparator);
    std::string localized;
    localized.reserve(text.size());
    for (const char c : text) {
        if (c == ',' || c == '.')
            localized += separator;
        else
            localized += c;
    }
    return localized;
}

std::string FormatGeneralNumber(double value, char16_t decimalSeparator)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return LocalizeDecimalSeparator(buffer, decimalSeparator);
}

std::string LocalizeDecimalSeparator(std::string_view text)
{
    return LocalizeDecimalSeparator(text, GetUserDecimalSeparator());
}
