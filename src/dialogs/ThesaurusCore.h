#pragma once

#include "language/Thesaurus.h"

#include <cstdint>
#include <string>
#include <vector>

// The thesaurus window's choice, apart from its widgets: the meanings of the looked-up
// word, the synonyms of the selected meaning and the replacement the user picks or types.
class TThesaurusChoice
{
public:
    // The first meaning starts selected.
    TThesaurusChoice(std::u16string word, std::vector<TThesaurusMeaning> meanings);

    const std::u16string& Word() const { return m_word; }
    const std::vector<TThesaurusMeaning>& Meanings() const { return m_meanings; }
    // -1 while none is selected.
    int32_t SelectedMeaning() const { return m_meaning; }
    int32_t SelectedSynonym() const { return m_synonym; }
    // The synonyms of the selected meaning; none while no meaning is selected.
    const std::vector<std::u16string>& Synonyms() const;

    // Selecting a meaning offers its first word other than the looked-up one; an index
    // outside the list selects none and leaves the replacement.
    void SelectMeaning(int32_t index);
    // Selecting a synonym offers it without its note ("glad (related term)" offers "glad").
    void SelectSynonym(int32_t index);

    const std::u16string& Replacement() const { return m_replacement; }
    // Typed text; longer text than a provider may hand back is cut.
    void SetReplacement(std::u16string text);
    // Whether there is a replacement to put in: some text other than blanks.
    bool CanReplace() const;

    // The label above the meanings, with its mnemonic: the word, or that the thesaurus
    // lacks it.
    std::u16string HeadingText() const;

private:
    std::u16string m_word;
    std::vector<TThesaurusMeaning> m_meanings;
    int32_t m_meaning { -1 };
    int32_t m_synonym { -1 };
    std::u16string m_replacement;
};
