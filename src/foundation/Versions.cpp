/*
 * Folds each dot-separated part of a version text into one weighted sum that saturates at
 * INT32_MAX.
 */
#include "foundation/Versions.h"

#include <algorithm>

namespace {

constexpr int64_t Weights[] = { 10'000'000, 100'000, 1'000 };

// The part's value, capped where any weight would saturate the sum anyway.
int64_t PartValue(std::string_view part)
{
    if (part.empty())
        return 0;
    int64_t value = 0;
    for (const char c : part) {
        if (c < '0' || c > '9')
            return 0;
        // Capping at every digit keeps value x 10, and the later product with a weight of
        // 10,000,000, well inside 64 bits.
        value = std::min<int64_t>(value * 10 + (c - '0'), INT32_MAX);
    }
    return value;
}

} // namespace

int32_t VersionTextToNumber(std::string_view text)
{
    int64_t number = 0;
    size_t index = 0;
    while (true) {
        const size_t dot = text.find('.');
        const int64_t weight = index < std::size(Weights) ? Weights[index] : 1;
        // The last part, the one without a dot, is added before the loop ends; in "1.x.3" the x
        // adds 0.
        number = std::min<int64_t>(number + PartValue(text.substr(0, dot)) * weight, INT32_MAX);
        if (dot == std::string_view::npos)
            break;
        text.remove_prefix(dot + 1);
        ++index;
    }
    return static_cast<int32_t>(number);
}
