/*
 * Parses the print dialog's page range text. Spaces are dropped and items are split on commas and
 * semicolons. PageNumber reads each item into a 0-based index pair that is checked against the
 * page count.
 */
#include "output/PageRanges.h"

#include <limits>
#include <string>

namespace {

// The number the text reads as: its leading digits, 0 without any, and the largest value
// when it has more digits than that holds (so that "99999999999" is no page of any document).
int32_t PageNumber(std::string_view text)
{
    constexpr int32_t Largest = std::numeric_limits<int32_t>::max();
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        // The value is checked after each digit, so the 64-bit sum stops before it could overflow.
        if (value > Largest)
            return Largest;
    }
    return static_cast<int32_t>(value);
}

std::string WithoutSpaces(std::string_view text)
{
    std::string result(text.substr(0, MaxPageRangeTextLength));
    std::erase(result, ' ');
    return result;
}

} // namespace

bool ParsePageRanges(std::string_view text, int32_t pageCount,
                     std::vector<std::pair<int32_t, int32_t>>& ranges)
{
    const std::string compact = WithoutSpaces(text);
    if (compact.empty())
        return true;
    size_t start = 0;
    // A separator at the end leaves an empty item that reads as 0 and fails, so "1," is rejected;
    // "2-4;6" with six pages gives (1,3) and (5,5).
    while (start <= compact.size()) {
        const size_t separator = compact.find_first_of(",;", start);
        const size_t end = separator == std::string::npos ? compact.size() : separator;
        const std::string_view item = std::string_view(compact).substr(start, end - start);
        const size_t dash = item.find('-');
        const int32_t first = PageNumber(item.substr(0, dash));
        // A missing half reads as 0, so "-3" and "5-" both fail the check below.
        const int32_t last =
            dash == std::string_view::npos ? first : PageNumber(item.substr(dash + 1));
        if (first < 1 || first > last || last > pageCount)
            return false;
        ranges.emplace_back(first - 1, last - 1);
        if (separator == std::string::npos)
            break;
        start = separator + 1;
    }
    return true;
}
