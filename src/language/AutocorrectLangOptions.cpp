#include "language/AutocorrectManager.h"

#include <map>
#include <utility>

namespace {

TAutocorrectLangOptions MakeDefaultOptions()
{
    TAutocorrectLangOptions options;
    for (uint8_t c : { '(', '[', '{', '\x84', '\x91', '\x93', '\xAB' })
        options.LeftSet[c] = 1;
    for (uint8_t c : { ')', ']', '}', '.', ',', ';', ':', '!', '?', '\x92', '\x94', '\xBB' })
        options.RightSet[c] = 1;
    return options;
}

} // namespace

const TAutocorrectLangOptions& TAutocorrectManager::GetLangOptions(int32_t /*language*/)
{
    static const TAutocorrectLangOptions options = MakeDefaultOptions();
    return options;
}

namespace {

// Replace pairs per primary language.
std::map<std::pair<int32_t, std::u16string>, std::u16string>& ReplacePairs()
{
    static std::map<std::pair<int32_t, std::u16string>, std::u16string> pairs;
    return pairs;
}

int32_t PrimaryLanguage(int32_t language)
{
    return language & 0x3FF;
}

} // namespace

void TAutocorrectManager::SetReplacePair(int32_t language, const std::u16string& word,
                                         const std::u16string& replacement)
{
    ReplacePairs()[{ PrimaryLanguage(language), word }] = replacement;
}

std::u16string TAutocorrectManager::ReplacementOf(int32_t language, const std::u16string& word)
{
    const auto& pairs = ReplacePairs();
    const auto found = pairs.find({ PrimaryLanguage(language), word });
    return found == pairs.end() ? std::u16string() : found->second;
}

bool IsLeftSeparatorChar(const TAutocorrectLangOptions& options, uint8_t character)
{
    if (character == 132)
        return true;
    if (character == 147)
        return options.QuoteStyle != 2;
    return character == (options.QuoteStyle == 3 ? 187 : 171);
}
