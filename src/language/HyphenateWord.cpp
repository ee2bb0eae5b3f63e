#include "language/HyphenateWord.h"

#include "language/HyphManager.h"
#include "language/HyphenationPatterns.h"

#include <algorithm>
#include <cctype>
#include <string>

void HyphenateWord(const TLangHyphData& data, std::string_view word, std::vector<int32_t>& breaks)
{
    breaks.clear();
    std::string lower(word);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto key = std::lower_bound(data.UserKeys.begin(), data.UserKeys.end(), lower);
    if (key != data.UserKeys.end() && *key == lower)
        breaks =
            HyphenStringToBreaks(data.UserForms[static_cast<size_t>(key - data.UserKeys.begin())]);
}
