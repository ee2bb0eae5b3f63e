/*
 * Tests TThesaurusChoice, which holds a looked-up word and its meanings, each with its synonyms,
 * and tracks the selected meaning, the selected synonym and the replacement text. Selecting a
 * meaning picks its first synonym that differs from the word regardless of case and of any
 * bracketed note, and copies it into the replacement without the note. Selecting an index with
 * nothing there clears the selection but leaves the replacement as it was. The tests also check
 * that a typed replacement needs a non-blank character, the cap on its length, and the heading
 * text.
 */
#include "dialogs/ThesaurusCore.h"

#include <gtest/gtest.h>

namespace {

// Meanings 1 and 2 list the word itself in several forms, and meaning 3 has no synonyms.
std::vector<TThesaurusMeaning> HappyMeanings()
{
    return {
        { u"(adj) blessed", { u"blessed (similar term)", u"glad (related term)" } },
        { u"(adj) happy", { u"happy", u"Happy (related term)", u"felicitous" } },
        { u"(adj) happy", { u"happy (similar term)" } },
        { u"(adj) empty", {} },
    };
}

TEST(ThesaurusChoiceTest, AMeaningOffersItsFirstWordOtherThanTheLookedUpOne)
{
    TThesaurusChoice choice(u"Happy", HappyMeanings());
    // The first meaning starts selected with its first synonym, without the note.
    EXPECT_EQ(choice.SelectedMeaning(), 0);
    EXPECT_EQ(choice.SelectedSynonym(), 0);
    EXPECT_EQ(choice.Replacement(), u"blessed");

    const struct
    {
        int32_t Meaning;
        int32_t ExpectedMeaning;
        int32_t ExpectedSynonym;
        std::u16string Replacement;
    } cases[] = {
        { 1, 1, 2, u"felicitous" }, // "happy" and "Happy (...)" are the word itself
        { 2, 2, 0, u"happy" },      // nothing else to offer
        { 3, 3, -1, u"happy" },     // no synonyms: the replacement stays
        { 7, -1, -1, u"happy" },    // outside the list: none selected
        { -1, -1, -1, u"happy" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Meaning);
        choice.SelectMeaning(c.Meaning);
        EXPECT_EQ(choice.SelectedMeaning(), c.ExpectedMeaning);
        EXPECT_EQ(choice.SelectedSynonym(), c.ExpectedSynonym);
        EXPECT_EQ(choice.Replacement(), c.Replacement);
    }
    EXPECT_TRUE(choice.Synonyms().empty());
    choice.SelectSynonym(0); // no meaning: no synonym
    EXPECT_EQ(choice.SelectedSynonym(), -1);

    choice.SelectMeaning(0);
    choice.SelectSynonym(1);
    EXPECT_EQ(choice.Replacement(), u"glad");
    // Index 2 lies past meaning 0's two synonyms, so the selection clears but the replacement
    // stays "glad".
    choice.SelectSynonym(2);
    EXPECT_EQ(choice.SelectedSynonym(), -1);
    EXPECT_EQ(choice.Replacement(), u"glad");
}

TEST(ThesaurusChoiceTest, ATypedReplacementMustHoldMoreThanBlanks)
{
    TThesaurusChoice choice(u"zzz", {});
    // Nothing found: the word itself stands in the replacement.
    EXPECT_EQ(choice.SelectedMeaning(), -1);
    EXPECT_EQ(choice.Replacement(), u"zzz");
    const struct
    {
        std::u16string Text;
        bool CanReplace;
    } cases[] = {
        { u"sleep", true },  { u" sleep ", true }, { u"", false },
        { u"   ", false },   { u"\u00A0\t", false },
    };
    // The no-break space and the tab count as blanks, like spaces.
    for (const auto& c : cases) {
        choice.SetReplacement(c.Text);
        EXPECT_EQ(choice.CanReplace(), c.CanReplace);
    }
    // Longer text is cut to MaxResultLength.
    choice.SetReplacement(std::u16string(300, u'x'));
    EXPECT_EQ(choice.Replacement().size(), TThesaurusProvider::MaxResultLength);
}

TEST(ThesaurusChoiceTest, TheHeadingNamesTheWordWithoutMakingItAMnemonic)
{
    // The word is set in curly quotes with any & doubled, so it shows as itself rather than as a
    // mnemonic; the single & before "Meanings" is the heading's own mnemonic.
    EXPECT_EQ(TThesaurusChoice(u"happy", HappyMeanings()).HeadingText(),
              u"&Meanings of \u201Chappy\u201D:");
    EXPECT_EQ(TThesaurusChoice(u"R&D", {}).HeadingText(),
              u"No meanings were found for \u201CR&&D\u201D.");
}

} // namespace
