#include "language/HyphenateWord.h"

#include "language/HyphManager.h"
#include "language/HyphenationPatterns.h"
#include "platform/Locale.h"

#include <algorithm>

namespace {

constexpr int32_t EnglishLanguage = 9;

// The apostrophe, the grave accent that stands in for one, and the single quotation marks
// of code page 1252.
bool IsApostrophe(char c)
{
    const auto byte = static_cast<uint8_t>(c);
    return byte == 0x27 || byte == 0x60 || byte == 0x91 || byte == 0x92;
}

// The user's form of the word, when the word is among the user's words.
const std::string* FindUserForm(const TLangHyphData& data, const std::string& key)
{
    const auto found = std::lower_bound(data.UserKeys.begin(), data.UserKeys.end(), key,
                                        [](const std::string& userKey, const std::string& k) {
                                            return CompareHyphenationWords(userKey, k) < 0;
                                        });
    if (found == data.UserKeys.end() || CompareHyphenationWords(*found, key) != 0)
        return nullptr;
    const auto index = static_cast<size_t>(found - data.UserKeys.begin());
    return index < data.UserForms.size() ? &data.UserForms[index] : nullptr;
}

// A stored form or mask is kept to places inside the word, each named once: a user's form
// may carry a hyphen at either end or two in a row, and a mask from a damaged file bits
// past the word's end, where line layout would look for characters the word lacks.
void KeepPlacesInsideWord(std::vector<int32_t>& breaks, size_t wordLength)
{
    std::erase_if(
        breaks, [wordLength](int32_t k) { return k <= 0 || static_cast<size_t>(k) >= wordLength; });
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
}

void DropEnglishEnding(std::string& word)
{
    const size_t n = word.size();
    if (n >= 2 && IsApostrophe(word[n - 2]) && (word[n - 1] == 's' || word[n - 1] == 'S')) {
        word.resize(n - 2);
        return;
    }
    if (n == 0 || !IsApostrophe(word[n - 1]))
        return;
    if (n >= 2 && (word[n - 2] == 'n' || word[n - 2] == 'N'))
        word[n - 1] = 'g';
    else
        word.pop_back();
}

} // namespace

void HyphenateWord(const TLangHyphData& data, std::string_view word, std::vector<int32_t>& breaks)
{
    breaks.clear();
    const std::string key = HyphenationKey(word);
    if (const std::string* form = FindUserForm(data, key)) {
        breaks = HyphenStringToBreaks(*form);
        KeepPlacesInsideWord(breaks, word.size());
        return;
    }
    if (!data.HasData)
        return;
    if (const std::optional<uint32_t> mask = data.Exceptions.Find(key)) {
        breaks = MaskToBreaks(*mask);
        KeepPlacesInsideWord(breaks, word.size());
        return;
    }
    breaks = RuleBreaks(data.Language, data.Patterns, key);
}

std::optional<std::string> PrepareWordForHyphenation(int32_t language, std::string_view word)
{
    std::string prepared(word);
    if (PrimaryLanguage(language) == EnglishLanguage)
        DropEnglishEnding(prepared);
    if (prepared.empty() || prepared.size() > LongestHyphenatedWord)
        return std::nullopt;
    return prepared;
}
