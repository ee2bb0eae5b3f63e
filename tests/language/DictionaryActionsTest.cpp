/*
 * Tests the dictionary actions: the word-case question asked before a word is added, adding words
 * to a user dictionary or to a newly made one, offering a first dictionary, ignoring words, and
 * editing a dictionary's word list. A scripted dialog object stands in for the user. It registers
 * itself as the language dialog services for its lifetime, answers with preset values and records
 * what each dialog was shown. The fixture writes user dictionaries and a spellchecker description
 * into a temporary folder and loads that description through the manager, so each test starts from
 * known word lists.
 */
#include "language/DictionaryActions.h"

#include "foundation/CodePages.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "language/SpellcheckerDescription.h"
#include "platform/Files.h"
#include "support/RecordedMessages.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int32_t EnglishUS = 1033;
constexpr int32_t German = 1031;

// Answers the word-case question and the dictionary editor as a test scripts them, and
// keeps what they were shown.
class ScriptedLanguageDialogs : public TLanguageDialogServices
{
public:
    // Registration happens on construction and is cleared on destruction; copying is deleted
    // because a copy's destructor would also clear the registration while the original still
    // expects to answer.
    ScriptedLanguageDialogs() { SetLanguageDialogServices(this); }
    ~ScriptedLanguageDialogs() override { SetLanguageDialogServices(nullptr); }
    ScriptedLanguageDialogs(const ScriptedLanguageDialogs&) = delete;
    ScriptedLanguageDialogs& operator=(const ScriptedLanguageDialogs&) = delete;

    bool HasWordCaseQuestion() const override { return true; }
    // Every question is recorded as it arrives; with no answer set it returns false, which the
    // actions treat as a cancel, otherwise the answer is written into Choice.
    bool AskWordCase(TWordCaseQuestion& question) override
    {
        Asked.push_back(question);
        if (!CaseAnswer)
            return false;
        question.Choice = *CaseAnswer;
        return true;
    }
    bool HasDictionaryEditor() const override { return true; }
    // The edit is recorded before Words is replaced, so Edited keeps the list the editor was
    // opened with.
    bool EditDictionaryWords(TDictionaryWordsEdit& edit) override
    {
        Edited.push_back(edit);
        if (!EditedWords)
            return false;
        edit.Words = *EditedWords;
        return true;
    }

    // None: the user cancels.
    std::optional<int32_t> CaseAnswer;
    // Unset likewise cancels the editor; when set, it replaces the whole word list.
    std::optional<std::vector<std::u16string>> EditedWords;
    // What each dialog was shown, in call order; tests clear them when they need a fresh count.
    std::vector<TWordCaseQuestion> Asked;
    std::vector<TDictionaryWordsEdit> Edited;
};

// Capitalized capitalises each part after a hyphen, and after an apostrophe only in some
// languages. An all-capital word such as NASA proposes wcUpper with "Nasa" as its capitalised
// form, while a word with a mixed-case part or no capital is not asked about.
TEST(WordCaseQuestion, AsksOnlyForWordsWithCapitalsAndNoMixedCasePart)
{
    const struct
    {
        const char* Word;
        int32_t Language;
        bool Asks;
        const char16_t* Capitalized;
        int32_t Proposed;
    } cases[] = {
        { "NASA", EnglishUS, true, u"Nasa", TWordCaseQuestion::wcUpper },
        { "Jean-luc", EnglishUS, true, u"Jean-Luc", TWordCaseQuestion::wcCapitalized },
        { "O'brien", EnglishUS, true, u"O'Brien", TWordCaseQuestion::wcCapitalized },
        // Only English, French and Italian capitalise after an apostrophe.
        { "D'accord", German, true, u"D'accord", TWordCaseQuestion::wcCapitalized },
        { "\xC4rger", German, true, u"\u00C4rger", TWordCaseQuestion::wcCapitalized },
        { "McDonald", EnglishUS, false, u"", 0 },
        { "iPhone", EnglishUS, false, u"", 0 },
        { "teh", EnglishUS, false, u"", 0 },
        { "A", EnglishUS, false, u"", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Word);
        // An empty optional means no question. The ASSERT ends the case on a mismatch before the
        // value is dereferenced.
        const std::optional<TWordCaseQuestion> question = WordCaseQuestion(c.Word, c.Language);
        ASSERT_EQ(question.has_value(), c.Asks);
        if (!question)
            continue;
        EXPECT_EQ(question->Capitalized, c.Capitalized);
        EXPECT_EQ(question->Choice, c.Proposed);
    }
    const std::optional<TWordCaseQuestion> nasa = WordCaseQuestion("NASA", EnglishUS);
    ASSERT_TRUE(nasa);
    EXPECT_EQ(nasa->Lower, u"nasa");
    EXPECT_EQ(nasa->Upper, u"NASA");
}

// AskWordCase rewrites the word in place to the chosen form and returns whether to add it. For
// "Jean-luc", wcUpper gives "JEAN-LUC", and a cancel returns false with the word as typed.
TEST(WordCaseQuestion, TheChosenFormIsAddedAndCancelStopsTheAddition)
{
    ScriptedLanguageDialogs dialogs;
    const struct
    {
        std::optional<int32_t> Answer;
        bool Added;
        const char* Result;
    } cases[] = {
        { TWordCaseQuestion::wcLower, true, "jean-luc" },
        { TWordCaseQuestion::wcCapitalized, true, "Jean-Luc" },
        { TWordCaseQuestion::wcUpper, true, "JEAN-LUC" },
        { std::nullopt, false, "Jean-luc" },
    };
    for (const auto& c : cases) {
        dialogs.CaseAnswer = c.Answer;
        std::string word = "Jean-luc";
        EXPECT_EQ(AskWordCase(word, EnglishUS), c.Added);
        EXPECT_EQ(word, c.Result);
    }
    // A word of mixed case is not asked about.
    dialogs.Asked.clear();
    std::string word = "McDonald";
    // When nothing is asked, the word is added exactly as typed.
    EXPECT_TRUE(AskWordCase(word, EnglishUS));
    EXPECT_EQ(word, "McDonald");
    EXPECT_TRUE(dialogs.Asked.empty());
}

class DictionaryActionsTest : public ::testing::Test
{
protected:
    std::string Folder() const { return Dir.Path().string() + "/"; }
    // An initialised spellchecker of the language with the given user dictionaries.
    TSpellchecker& Make(int32_t language, const std::vector<std::string>& dictionaries)
    {
        TSpellcheckerDescription description;
        description.Language = language;
        for (const std::string& name : dictionaries) {
            WriteFileAtomically(Dir.File(name), "alpha\r\n");
            description.EditableLexicons.push_back(Dir.File(name));
        }
        WriteSpellcheckerDescription(Dir.File("test.ozc"), description);
        // Unloading first drops the spellchecker of any earlier Make call in the same test, so the
        // lookup finds the one just described.
        Manager.UnloadSpellcheckers();
        Manager.AddSpellchecker(Dir.File("test.ozc"), language);
        TSpellchecker* spellchecker = Manager.FindSpellchecker(language, true);
        EXPECT_NE(spellchecker, nullptr);
        return *spellchecker;
    }
    static std::string Words(const TSpellchecker& spellchecker, size_t index)
    {
        // The lexicon's words as stored text; several words come back separated by CR LF.
        return spellchecker.EditableLexicons.at(index).Lexicon->Words.Text();
    }

    // Dir is declared first, so it is built before the manager and removed after it; Dialogs is
    // declared last and unregisters first.
    TempDir Dir;
    TSpellcheckManager Manager;
    ScriptedLanguageDialogs Dialogs;
};

TEST_F(DictionaryActionsTest, AWordForANewDictionaryGoesIntoTheNewOne)
{
    TSpellchecker& spellchecker = Make(EnglishUS, { "Custom.tlx" });
    Dialogs.CaseAnswer = TWordCaseQuestion::wcUpper;
    const int32_t generation = Manager.Generation;
    // A verdict given before the addition is not kept after it.
    ASSERT_EQ(spellchecker.CheckWord("NASA", nullptr, EnglishUS), TSpellchecker::crMisspelt);
    // -1 asks for a new dictionary. The scripted wcUpper answer turns "Nasa" into "NASA", which
    // goes into "My Dictionary 1.tlx" at index 1. That dictionary becomes the current one, and
    // Generation rises so that earlier verdicts are recomputed.
    EXPECT_TRUE(Manager.AddWordToDictionary(spellchecker, u"Nasa", -1));
    EXPECT_EQ(spellchecker.CheckWord("NASA", nullptr, EnglishUS), TSpellchecker::crCorrect);
    ASSERT_EQ(spellchecker.EditableLexicons.size(), 2u);
    EXPECT_EQ(spellchecker.EditableLexicons[1].FileName, Dir.File("My Dictionary 1.tlx"));
    EXPECT_EQ(Words(spellchecker, 1), "NASA");
    EXPECT_EQ(Words(spellchecker, 0), "alpha");
    EXPECT_EQ(spellchecker.CurrentUserDictionary, 1);
    EXPECT_GT(Manager.Generation, generation);
    // The same word again is not listed twice.
    EXPECT_TRUE(Manager.AddWordToDictionary(spellchecker, u"NASA", 1));
    EXPECT_EQ(Words(spellchecker, 1), "NASA");

    // A cancelled question adds nothing and makes no dictionary.
    Dialogs.CaseAnswer.reset();
    EXPECT_FALSE(Manager.AddWordToDictionary(spellchecker, u"Jean-luc", -1));
    EXPECT_EQ(spellchecker.EditableLexicons.size(), 2u);
    // Nor does a dictionary the spellchecker does not have.
    EXPECT_FALSE(Manager.AddWordToDictionary(spellchecker, u"zyx", 7));
}

TEST_F(DictionaryActionsTest, TheFirstDictionaryIsOfferedWithTheLowestFreeNumber)
{
    TSpellchecker& spellchecker = Make(EnglishUS, {});
    TRecordedMessages messages;
    // The recorded messages keep each message text and reply with the answer set here.
    TRecordedMessages::Answer() = mrNo;
    // With no editable dictionary, the user is asked. Answering no returns false and creates
    // nothing; answering yes creates "My Dictionary 1.tlx" on disk, number 1 being free in the
    // empty folder.
    EXPECT_FALSE(EnsureUserDictionary(Manager, spellchecker, EnglishUS));
    ASSERT_EQ(TRecordedMessages::Texts().size(), 1u);
    EXPECT_EQ(TRecordedMessages::Texts()[0],
              "No custom dictionary is currently available for this language (English (United "
              "States)). Would you like to create one?");
    EXPECT_TRUE(spellchecker.EditableLexicons.empty());

    TRecordedMessages::Answer() = mrYes;
    EXPECT_TRUE(EnsureUserDictionary(Manager, spellchecker, EnglishUS));
    ASSERT_EQ(spellchecker.EditableLexicons.size(), 1u);
    EXPECT_EQ(spellchecker.EditableLexicons[0].FileName, Dir.File("My Dictionary 1.tlx"));
    EXPECT_TRUE(ReadFileStamp(Dir.File("My Dictionary 1.tlx")).Exists);
    // With one, nothing is asked.
    TRecordedMessages::Clear();
    EXPECT_TRUE(EnsureUserDictionary(Manager, spellchecker, EnglishUS));
    EXPECT_TRUE(TRecordedMessages::Texts().empty());
}

TEST_F(DictionaryActionsTest, IgnoredWordsStayIgnoredAfterAReload)
{
    TSpellchecker& spellchecker = Make(EnglishUS, { "Custom.tlx" });
    ASSERT_EQ(spellchecker.CheckWord("teh", nullptr, EnglishUS), TSpellchecker::crMisspelt);
    Manager.IgnoreAll(spellchecker, u"teh");
    // The second IgnoreAll of the same word adds no second entry. The ignore list survives
    // ReloadAll.
    Manager.IgnoreAll(spellchecker, u"teh");
    EXPECT_EQ(spellchecker.IgnoreAllLexicon->Words.Count(), 1);
    EXPECT_EQ(spellchecker.CheckWord("teh", nullptr, EnglishUS), TSpellchecker::crCorrect);
    Manager.ReloadAll();
    EXPECT_EQ(spellchecker.CheckWord("teh", nullptr, EnglishUS), TSpellchecker::crCorrect);
}

TEST_F(DictionaryActionsTest, EditingADictionaryReplacesItsWords)
{
    TSpellchecker& spellchecker = Make(German, { "Eigene.tlx" });
    // Cancelled: nothing changes.
    EXPECT_FALSE(Manager.EditDictionary(spellchecker, 0, u"Stra\u00DFe"));
    ASSERT_EQ(Dialogs.Edited.size(), 1u);
    EXPECT_EQ(Dialogs.Edited[0].Caption, "Dictionary \"Eigene.tlx\"");
    EXPECT_EQ(Dialogs.Edited[0].Label, "&Words:");
    EXPECT_EQ(Dialogs.Edited[0].InitialWord, u"Stra\u00DFe");
    EXPECT_EQ(Dialogs.Edited[0].Words, std::vector<std::u16string> { u"alpha" });
    EXPECT_EQ(Words(spellchecker, 0), "alpha");

    Dialogs.EditedWords =
        std::vector<std::u16string> { u"Stra\u00DFe", u"ein Satz mit f\u00FCnf Leerzeichen hier" };
    const int32_t generation = Manager.Generation;
    ASSERT_EQ(spellchecker.CheckWord("Stra\xDF" "e", nullptr, German), TSpellchecker::crMisspelt);
    // The new list replaces the old one entirely: "alpha" is gone and the lexicon is marked
    // Changed.
    EXPECT_TRUE(Manager.EditDictionary(spellchecker, 0, u""));
    EXPECT_EQ(spellchecker.CheckWord("Stra\xDF" "e", nullptr, German), TSpellchecker::crCorrect);
    // Kept in the language's code page, and the long phrase can be found as one.
    EXPECT_EQ(Words(spellchecker, 0), "ein Satz mit f\xFCnf Leerzeichen hier\r\nStra\xDF"
                                      "e");
    EXPECT_TRUE(spellchecker.EditableLexicons[0].Lexicon->Changed);
    EXPECT_EQ(spellchecker.MaxPhraseSpaces, 5);
    EXPECT_GT(Manager.Generation, generation);

    // -1 edits a new dictionary.
    Dialogs.EditedWords = std::vector<std::u16string> { u"neu" };
    // -1 first makes a new dictionary at index 1, and the editor's caption names that new file.
    EXPECT_TRUE(Manager.EditDictionary(spellchecker, -1, u""));
    ASSERT_EQ(spellchecker.EditableLexicons.size(), 2u);
    EXPECT_EQ(Dialogs.Edited.back().Caption, "Dictionary \"My Dictionary 1.tlx\"");
    EXPECT_EQ(Words(spellchecker, 1), "neu");
}

TEST_F(DictionaryActionsTest, WithoutTheEditorNoDictionaryIsMade)
{
    TSpellchecker& spellchecker = Make(EnglishUS, {});
    // Without registered dialog services, EditDictionary returns false before any dictionary file
    // is made. Re-registering afterwards keeps Dialogs answering for the rest of the fixture's
    // life.
    SetLanguageDialogServices(nullptr);
    EXPECT_FALSE(Manager.EditDictionary(spellchecker, -1, u"teh"));
    EXPECT_TRUE(spellchecker.EditableLexicons.empty());
    SetLanguageDialogServices(&Dialogs);
}

} // namespace
