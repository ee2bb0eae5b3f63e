#include "language/HyphenationPatterns.h"

#include <utility>

THyphenationPatterns::THyphenationPatterns(std::vector<std::string> lines)
    : m_lines(std::move(lines))
{}

std::vector<int32_t> RuleBreaks(int32_t /*language*/, const THyphenationPatterns& /*patterns*/,
                                std::string_view /*word*/)
{
    return {};
}

std::vector<int32_t> MaskToBreaks(uint32_t mask)
{
    std::vector<int32_t> breaks;
    for (int32_t k = 0; k < 32; ++k) {
        if ((mask >> k) & 1u)
            breaks.push_back(k);
    }
    return breaks;
}

std::vector<int32_t> HyphenStringToBreaks(std::string_view candidate)
{
    std::vector<int32_t> breaks;
    int32_t letters = 0;
    for (const char c : candidate) {
        if (c == '-')
            breaks.push_back(letters);
        else
            ++letters;
    }
    return breaks;
}
