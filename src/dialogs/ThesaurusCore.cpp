/*
 * Keeps the thesaurus window's choice as two indices, each -1 or inside its list, plus the
 * replacement text. Selecting a meaning resets the synonym and picks a default one. Selecting a
 * synonym rewrites the replacement, and typed text overrides it until the next selection.
 */
#include "dialogs/ThesaurusCore.h"

#include "language/MythesThesaurus.h"
#include "platform/Locale.h"

#include <algorithm>

namespace {

// Lets Synonyms return a reference while no meaning is selected.
const std::vector<std::u16string> NoThesaurusSynonyms;

bool IsReplacementBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\u00A0';
}

} // namespace

TThesaurusChoice::TThesaurusChoice(std::u16string word, std::vector<TThesaurusMeaning> meanings)
    : m_word(std::move(word)), m_meanings(std::move(meanings)), m_replacement(m_word)
{
    // m_word is declared before m_replacement, so it is already set when copied. With no meanings
    // the replacement stays the word itself.
    SelectMeaning(0);
}

const std::vector<std::u16string>& TThesaurusChoice::Synonyms() const
{
    return m_meaning < 0 ? NoThesaurusSynonyms : m_meanings[static_cast<size_t>(m_meaning)].Synonyms;
}

void TThesaurusChoice::SelectMeaning(int32_t index)
{
    m_synonym = -1;
    if (index < 0 || static_cast<size_t>(index) >= m_meanings.size()) {
        m_meaning = -1;
        return;
    }
    m_meaning = index;
    const std::vector<std::u16string>& synonyms = Synonyms();
    // The looked-up word itself often heads its meaning; offer the next one.
    const std::u16string word = ToLowerLocale(m_word, 0);
    // Both sides are lowercased and the synonym's note is stripped. For the word "Happy" with the
    // synonyms "happy" and "glad", index 1 is selected; if every synonym equals the word, index 0
    // is taken.
    const auto other = std::ranges::find_if(synonyms, [&word](const std::u16string& synonym) {
        return ToLowerLocale(WithoutThesaurusNote(synonym), 0) != word;
    });
    if (other != synonyms.end())
        SelectSynonym(static_cast<int32_t>(other - synonyms.begin()));
    else if (!synonyms.empty())
        SelectSynonym(0);
}

void TThesaurusChoice::SelectSynonym(int32_t index)
{
    const std::vector<std::u16string>& synonyms = Synonyms();
    if (index < 0 || static_cast<size_t>(index) >= synonyms.size()) {
        // An index outside the list clears the synonym but keeps the replacement.
        m_synonym = -1;
        return;
    }
    m_synonym = index;
    m_replacement = WithoutThesaurusNote(synonyms[static_cast<size_t>(index)]);
}

void TThesaurusChoice::SetReplacement(std::u16string text)
{
    if (text.size() > TThesaurusProvider::MaxResultLength)
        text.resize(TThesaurusProvider::MaxResultLength);
    m_replacement = std::move(text);
}

bool TThesaurusChoice::CanReplace() const
{
    // all_of is true for an empty string, so empty text cannot be put in either.
    return !std::ranges::all_of(m_replacement, IsReplacementBlank);
}

std::u16string TThesaurusChoice::HeadingText() const
{
    // An ampersand of the word is no mnemonic.
    std::u16string word;
    for (const char16_t c : m_word) {
        // Doubling makes it literal: "R&D" becomes "R&&D".
        if (c == u'&')
            word += u'&';
        word += c;
    }
    if (m_meanings.empty())
        return u"No meanings were found for \u201C" + word + u"\u201D.";
    return u"&Meanings of \u201C" + word + u"\u201D:";
}
