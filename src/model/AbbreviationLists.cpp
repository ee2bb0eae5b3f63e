#include "model/AbbreviationLists.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int32_t PrimaryLanguageMask = 0x3FF;

std::map<int32_t, std::vector<std::u16string>>& Lists()
{
    static std::map<int32_t, std::vector<std::u16string>> lists;
    return lists;
}

} // namespace

bool IsListedAbbreviation(int32_t language, std::u16string_view word)
{
    const auto list = Lists().find(language & PrimaryLanguageMask);
    if (list == Lists().end())
        return false;
    return std::find(list->second.begin(), list->second.end(), word) != list->second.end();
}

void AddListedAbbreviation(int32_t language, std::u16string_view word)
{
    Lists()[language & PrimaryLanguageMask].emplace_back(word);
}

void ClearListedAbbreviations()
{
    Lists().clear();
}
