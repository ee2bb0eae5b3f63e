/*
 * Checks TSpellcheckFormCore, the spellcheck dialog's logic, against a real TSpellcheckManager.
 * The fixture writes a spellchecker description and its empty user dictionaries into a temporary
 * folder, then loads the spellchecker from it. Each form takes a request, usually the "teh"
 * request from TehRequest. Click returns whether the form stays open or closes, and Result maps
 * the close to the caller's answer. Finish stores the chosen dictionary. Dictionary additions,
 * change-all entries and AutoCorrect entries land in the spellchecker's lexicons, where CheckWord
 * can read them back. Because one test changes the global AutoCorrect flags, the fixture restores
 * them.
 */
#include "dialogs/SpellcheckFormCore.h"

#include "foundation/InputState.h"
#include "foundation/Options.h"
#include "language/AutocorrectManager.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "language/SpellcheckerDescription.h"
#include "platform/Files.h"
#include "support/RecordedMessages.h"
#include "support/TempDir.h"
#include "support/TestSpellcheckers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Language id 1033, which the caption shows as English (United States).
constexpr int32_t EnglishUS = 1033;

class SpellcheckFormCoreTest : public ::testing::Test
{
protected:
    // Saves the global AutoCorrect flags, and the destructor puts them back, because one test
    // switches the spellchecker-additions flag.
    SpellcheckFormCoreTest() : m_savedAutocorrect(GetOptions().Autocorrect.Flags) {}
    ~SpellcheckFormCoreTest() override { GetOptions().Autocorrect.Flags = m_savedAutocorrect; }

    // An initialised English spellchecker with the given user dictionaries.
    TSpellchecker& Make(const std::vector<std::string>& dictionaries)
    {
        TSpellcheckerDescription description;
        description.Language = EnglishUS;
        for (const std::string& name : dictionaries) {
            // Each dictionary file must exist, empty, before the description lists it.
            WriteFileAtomically(Dir.File(name), "");
            description.EditableLexicons.push_back(Dir.File(name));
        }
        WriteSpellcheckerDescription(Dir.File("english.ozc"), description);
        // Unloads first, so a second Make in the same test replaces the earlier spellchecker.
        Manager.UnloadSpellcheckers();
        Manager.AddSpellchecker(Dir.File("english.ozc"), EnglishUS);
        Spellchecker = Manager.FindSpellchecker(EnglishUS, true);
        EXPECT_NE(Spellchecker, nullptr);
        return *Spellchecker;
    }
    // A request for "teh" on the current spellchecker, with "the" as its selected suggestion.
    TSpellcheckDialogRequest Teh() const { return TehRequest(Spellchecker, EnglishUS); }

    TempDir Dir;
    TSpellcheckManager Manager;
    TSpellchecker* Spellchecker { nullptr };
    TRecordedMessages Messages;

private:
    uint16_t m_savedAutocorrect;
};

TEST_F(SpellcheckFormCoreTest, ShowsTheWordItsSuggestionsAndTheHints)
{
    Make({ "Mine.tlx", "Work.tlx" });
    // Current dictionary 5 lies past the two dictionaries, so the form shows the last one, index
    // 1. Names drop their file extension.
    Spellchecker->CurrentUserDictionary = 5;
    const TSpellcheckFormCore form(Manager, Teh());
    EXPECT_EQ(form.Caption, "Spellcheck - English (United States)");
    EXPECT_EQ(form.WordLabel, "&Missing from the dictionary:");
    EXPECT_TRUE(form.ListEnabled);
    EXPECT_EQ(form.Selected, 1);
    EXPECT_EQ(form.Replacement, u"the");
    EXPECT_TRUE(form.IgnoreEnabled);
    EXPECT_EQ(form.Dictionaries, (std::vector<std::string> { "Mine", "Work" }));
    // The current dictionary, kept within the list.
    EXPECT_EQ(form.Dictionary, 1);
    const TSpellcheckFormCore::THints hints = form.Hints();
    EXPECT_EQ(hints.Change, "Replace current document occurrence of \"teh\" with \"the\"");
    EXPECT_EQ(hints.ChangeAll, "Replace all document occurrences of \"teh\" with \"the\"");
    EXPECT_EQ(hints.Ignore, "Ignore current document occurrence of \"teh\"");
    EXPECT_EQ(hints.IgnoreAll, "Ignore all document occurrences of \"teh\"");
    EXPECT_EQ(hints.AddWord, "Add document word \"teh\" to current user dictionary");
    // The hint's line breaks are "\r" characters.
    EXPECT_EQ(hints.AddReplacement, "Suggested replacement \"the\"\ris added to the current user "
                                    "dictionary\rand substitutes for the document word");

    // A doubled word offers its single word; without a dictionary the additions have no hint.
    Make({});
    TSpellcheckDialogRequest doubled = Teh();
    doubled.Word = u"the the";
    doubled.Doubled = true;
    const TSpellcheckFormCore pair(Manager, doubled);
    EXPECT_EQ(pair.WordLabel, "&Doubled words:");
    EXPECT_EQ(pair.ListItems, std::vector<std::u16string> { u"the" });
    EXPECT_EQ(pair.Selected, 0);
    EXPECT_FALSE(pair.DictionariesEnabled());
    EXPECT_TRUE(pair.Hints().AddWord.empty());
    EXPECT_TRUE(pair.Hints().AddReplacement.empty());
}

TEST_F(SpellcheckFormCoreTest, WithoutSuggestionsTheListIsGreyAndAddingAReplacementAsksForOne)
{
    Make({ "Mine.tlx" });
    TSpellcheckDialogRequest request = Teh();
    request.Word = u"qzxv";
    request.Replacement.clear();
    request.Suggestions.clear();
    TSpellcheckFormCore form(Manager, request);
    // Without suggestions, a greyed placeholder row fills the list and nothing is selected.
    EXPECT_EQ(form.ListItems, std::vector<std::u16string> { u"(no suggestions)" });
    EXPECT_FALSE(form.ListEnabled);
    EXPECT_EQ(form.Selected, -1);
    EXPECT_TRUE(form.Replacement.empty());
    // Neither the keys nor a click take the grey item.
    EXPECT_FALSE(form.SteerList(vk::Down, 4));
    form.ChooseSuggestion(0);
    EXPECT_TRUE(form.Replacement.empty());

    // An empty replacement is refused with a message and asks for focus on the field. Nothing is
    // added to the dictionary.
    EXPECT_EQ(form.Click(TSpellcheckFormCore::btAddReplacement), TSpellcheckFormCore::ocStay);
    EXPECT_EQ(TRecordedMessages::Texts(),
              std::vector<std::string> { "Please specify the word you want added to the "
                                         "dictionary." });
    EXPECT_TRUE(form.FocusReplacement);
    EXPECT_EQ(Spellchecker->EditableLexicons[0].Lexicon->Words.Count(), 0);

    // A typed replacement goes into the dictionary and replaces the word.
    form.SetReplacement(u"quiz");
    EXPECT_EQ(form.Click(TSpellcheckFormCore::btAddReplacement), TSpellcheckFormCore::ocCloseOk);
    EXPECT_EQ(form.Result(false), sdReplace);
    EXPECT_EQ(Spellchecker->EditableLexicons[0].Lexicon->Words.Text(), "quiz");
}

TEST_F(SpellcheckFormCoreTest, KeysInTheReplacementFieldMoveThroughTheSuggestions)
{
    Make({});
    // SteerList is called with a page of 3, and the request's suggestions reach index 4. Page down
    // from 0 therefore lands on 3, and from 3 it stops at 4.
    const struct
    {
        const char* What;
        int32_t Start; // -1: the replacement is none of the suggestions
        int32_t Key;
        int32_t Selected;
    } cases[] = {
        { "down", 1, vk::Down, 2 },
        { "up", 1, vk::Up, 0 },
        { "up at the top stays", 0, vk::Up, 0 },
        { "down at the bottom stays", 4, vk::Down, 4 },
        { "page down by the page", 0, vk::Next, 3 },
        { "page down stops at the end", 3, vk::Next, 4 },
        { "page up stops at the top", 2, vk::Prior, 0 },
        { "home", 3, vk::Home, 0 },
        { "end", 1, vk::End, 4 },
        { "down from no selection takes the first", -1, vk::Down, 0 },
        { "up from no selection takes the first", -1, vk::Up, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TSpellcheckDialogRequest request = Teh();
        request.Replacement = c.Start < 0 ? u"thee" : request.Suggestions[c.Start];
        TSpellcheckFormCore form(Manager, request);
        ASSERT_EQ(form.Selected, c.Start);
        EXPECT_TRUE(form.SteerList(c.Key, 3));
        EXPECT_EQ(form.Selected, c.Selected);
        EXPECT_EQ(form.Replacement, request.Suggestions[c.Selected]);
    }
    // A key the list does not handle returns false and keeps the selection.
    TSpellcheckFormCore form(Manager, Teh());
    EXPECT_FALSE(form.SteerList(vk::Left, 3));
    EXPECT_EQ(form.Selected, 1);
}

TEST_F(SpellcheckFormCoreTest, ChangeAllReplacesLaterOccurrencesAndMayTeachAutoCorrect)
{
    Make({});
    // Each pass uses a different misspelling, so the first pass cannot have taught AutoCorrect the
    // second word.
    for (const bool teach : { false, true }) {
        SCOPED_TRACE(teach);
        uint16_t& flags = GetOptions().Autocorrect.Flags;
        flags = teach ? flags | TAutocorrectOptions::acSpellCheckerAdditions
                      : flags & ~TAutocorrectOptions::acSpellCheckerAdditions;
        // A misspelling AutoCorrect does not know yet.
        const std::u16string word = teach ? u"tehq" : u"tehqq";
        ASSERT_TRUE(TAutocorrectManager::ReplacementOf(EnglishUS, word).empty());
        TSpellcheckDialogRequest request = Teh();
        request.Word = word;
        TSpellcheckFormCore form(Manager, request);
        EXPECT_EQ(form.Click(TSpellcheckFormCore::btChangeAll), TSpellcheckFormCore::ocCloseOk);
        EXPECT_EQ(form.Result(false), sdReplace);
        std::vector<std::string> replacement;
        // Change all stores the word with its replacement, so checking it again reports
        // crChangeAll and "the". AutoCorrect learns it only when the flag is on.
        EXPECT_EQ(Spellchecker->CheckWord(Spellchecker->ToAnsi(word), &replacement, EnglishUS),
                  TSpellchecker::crChangeAll);
        EXPECT_EQ(replacement, std::vector<std::string> { "the" });
        EXPECT_EQ(TAutocorrectManager::ReplacementOf(EnglishUS, word), teach ? u"the" : u"");
    }
    // A word changed all again takes the newer replacement.
    TSpellcheckDialogRequest again = Teh();
    again.Word = u"tehq";
    TSpellcheckFormCore form(Manager, again);
    form.SetReplacement(u"ten");
    form.Click(TSpellcheckFormCore::btChangeAll);
    std::vector<std::string> replacement;
    Spellchecker->CheckWord("tehq", &replacement, EnglishUS);
    EXPECT_EQ(replacement, std::vector<std::string> { "ten" });
}

TEST_F(SpellcheckFormCoreTest, TheOneWordCheckOffersTheWholeDocumentForChangeAll)
{
    Make({});
    // A one-word check disables Ignore, and the Ignore click keeps the form open. Change all asks
    // to check the whole document. Yes closes with cancel and sets smRestartRequest; No stays.
    // Either way, nothing is stored for change all.
    TSpellcheckDialogRequest request = Teh();
    request.OneWord = true;
    for (const int32_t answer : { mrNo, mrYes }) {
        SCOPED_TRACE(answer);
        Manager.Flags = 0;
        TRecordedMessages::Clear();
        TRecordedMessages::Answer() = answer;
        TSpellcheckFormCore form(Manager, request);
        EXPECT_FALSE(form.IgnoreEnabled);
        EXPECT_EQ(form.Click(TSpellcheckFormCore::btIgnore), TSpellcheckFormCore::ocStay);
        EXPECT_EQ(form.Click(TSpellcheckFormCore::btChangeAll),
                  answer == mrYes ? TSpellcheckFormCore::ocCloseCancel
                                  : TSpellcheckFormCore::ocStay);
        EXPECT_EQ(TRecordedMessages::Texts(),
                  std::vector<std::string> { "This function requires spellchecking of the entire "
                                             "document.\r\rDo you want Pelorind to start "
                                             "spellchecking the whole document?" });
        EXPECT_EQ((Manager.Flags & TSpellcheckManager::smRestartRequest) != 0, answer == mrYes);
        // Nothing is changed all.
        EXPECT_EQ(Spellchecker->ChangeAllLexicon->Words.Count(), 0);
    }
}

TEST_F(SpellcheckFormCoreTest, AddingTheWordWithoutADictionaryOffersToMakeOne)
{
    // With no user dictionary, adding the word asks to make one. Refusing adds nothing and keeps
    // the form open.
    Make({});
    TRecordedMessages::Answer() = mrNo;
    TSpellcheckFormCore refused(Manager, Teh());
    EXPECT_EQ(refused.Click(TSpellcheckFormCore::btAddWord), TSpellcheckFormCore::ocStay);
    EXPECT_TRUE(Spellchecker->EditableLexicons.empty());

    // Accepting creates "My Dictionary 1", stores the word in it and closes with sdLeave, and the
    // word then checks as correct.
    TRecordedMessages::Answer() = mrYes;
    TSpellcheckFormCore form(Manager, Teh());
    EXPECT_EQ(form.Click(TSpellcheckFormCore::btAddWord), TSpellcheckFormCore::ocCloseOk);
    EXPECT_EQ(form.Result(false), sdLeave);
    EXPECT_EQ(form.Dictionaries, std::vector<std::string> { "My Dictionary 1" });
    EXPECT_EQ(form.Dictionary, 0);
    EXPECT_EQ(Spellchecker->EditableLexicons[0].Lexicon->Words.Text(), "teh");
    EXPECT_EQ(Spellchecker->CheckWord("teh", nullptr, EnglishUS), TSpellchecker::crCorrect);
}

TEST_F(SpellcheckFormCoreTest, TheButtonsAnswerAndTheChosenDictionaryBecomesCurrent)
{
    Make({ "Mine.tlx", "Work.tlx" });
    const struct
    {
        int32_t Button;
        TSpellcheckFormCore::TOutcome Outcome;
        int32_t Result;
    } cases[] = {
        { TSpellcheckFormCore::btChange, TSpellcheckFormCore::ocCloseOk, sdReplace },
        { TSpellcheckFormCore::btIgnore, TSpellcheckFormCore::ocCloseOk, sdLeave },
        { TSpellcheckFormCore::btIgnoreAll, TSpellcheckFormCore::ocCloseOk, sdLeave },
        { TSpellcheckFormCore::btCancel, TSpellcheckFormCore::ocCloseCancel, sdCancel },
        { TSpellcheckFormCore::btEditDictionary, TSpellcheckFormCore::ocStay, sdLeave },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Button);
        TSpellcheckFormCore form(Manager, Teh());
        EXPECT_EQ(form.Click(c.Button), c.Outcome);
        // Result is told whether the form closed by cancel; only btCancel maps to sdCancel.
        EXPECT_EQ(form.Result(c.Outcome == TSpellcheckFormCore::ocCloseCancel), c.Result);
    }
    // After these buttons, "teh" checks as correct while the first dictionary stays empty.
    EXPECT_EQ(Spellchecker->CheckWord("teh", nullptr, EnglishUS), TSpellchecker::crCorrect);
    EXPECT_EQ(Spellchecker->EditableLexicons[0].Lexicon->Words.Count(), 0);
    // The editor is asked for the chosen dictionary with the word.
    EXPECT_EQ(Manager.EditedDictionary, 0);
    EXPECT_EQ(Manager.EditorInitialWord, u"teh");

    TSpellcheckFormCore form(Manager, Teh());
    // The word goes into the chosen dictionary, index 1. Only Finish makes that choice the
    // spellchecker's current dictionary.
    form.Dictionary = 1;
    EXPECT_EQ(form.Click(TSpellcheckFormCore::btAddWord), TSpellcheckFormCore::ocCloseOk);
    EXPECT_EQ(Spellchecker->EditableLexicons[1].Lexicon->Words.Text(), "teh");
    form.Finish();
    EXPECT_EQ(Spellchecker->CurrentUserDictionary, 1);
}

} // namespace
