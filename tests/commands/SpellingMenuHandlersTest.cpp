/*
 * Tests the command manager's handlers for spelling popup items: replacing the popup word with a
 * suggestion, adding an autocorrect rule, adding to or editing a dictionary, and setting a
 * language from the history list. The fixture builds one paragraph, "Teh cat sat", makes the
 * document active and installs TypeSpellcheckReplacement as the spellcheck typer. It also fills
 * the spellcheck manager's shared WordAtCaret with the misspelt first word, its span, a
 * FrenchCanada tag and two suggestions. The handlers act on that WordAtCaret, so tests change it
 * before a click. The destructor clears it and reloads the spellcheckers of the user's folder.
 */
#include "commands/CommandManager.h"
#include "documents/DocDispatcher.h"
#include "editing/Operation.h"
#include "editing/SpellcheckTyping.h"
#include "foundation/MenuNode.h"
#include "language/AutocorrectManager.h"
#include "language/DocumentSpellCheck.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "language/SpellcheckerDescription.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Formats.h"
#include "model/LangManager.h"
#include "platform/Files.h"
#include "support/ParagraphBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// The autocorrect test expects the rule under French even though the popup word is tagged
// FrenchCanada.
constexpr int32_t French = 0x040C;
constexpr int32_t FrenchCanada = 0x0C0C;

// Builds a menu item as the handlers receive it. In these tests the tag is a dictionary index, -1
// for a new dictionary, or a negated language id for a history item.
TMenuNode Item(std::string caption, int32_t tag)
{
    TMenuNode node;
    node.Caption = std::move(caption);
    node.Tag = tag;
    return node;
}

class SpellingMenuHandlersTest : public testing::Test
{
protected:
    SpellingMenuHandlersTest()
    {
        doc.Par(0)->Format = DefaultParFormat();
        TParagraphBuilder(*doc.Par(0)).Text("Teh cat sat").End();
        // Puts the caret at offset 8, away from the popup word at 0..3, so what gets replaced is
        // shown to come from the word's recorded span.
        doc.SetSelection(0, 8, 0, 8, 0);
        SetActiveDoc(&doc);
        // Sets the function through which a suggestion click types its replacement. The destructor
        // clears it.
        SetSpellcheckTyper(TypeSpellcheckReplacement);
        spelling.WordAtCaret = {};
        spelling.WordAtCaret.Word = u"Teh";
        spelling.WordAtCaret.Span.Start.Paragraph = 0;
        spelling.WordAtCaret.Span.Length = 3;
        spelling.WordAtCaret.Language = FrenchCanada;
        spelling.WordAtCaret.Suggestions = { u"The", u"Tea & cake" };
    }
    ~SpellingMenuHandlersTest() override
    {
        SetActiveDoc(nullptr);
        SetSpellcheckTyper(nullptr);
        spelling.WordAtCaret = {};
        // The spellcheckers of the user's folder come back.
        spelling.LoadSpellcheckers();
    }

    // Returns the first selection range, or an empty range when there is none, so the checks never
    // read past an empty selection.
    TTextRange SelectedRange() const
    {
        return doc.Selection->Count() > 0 ? doc.Selection->Item(0) : TTextRange {};
    }

    TSpellcheckManager& spelling { SpellcheckManager() };
    TCommandManager manager;
    TDoc doc { TDocVisibility::WithWindow };
};

TEST_F(SpellingMenuHandlersTest, SuggestionReplacesThePopupWord)
{
    // The item's caption doubles its "&"; the text put in is the suggestion's own.
    manager.SuggestionClick(Item("Tea && cake", 0));
    // The caption's "&&" reaches the text as a single "&". The replacement is one undo step named
    // unSpellcheck, and undoing it brings the original text back.
    EXPECT_EQ(PlainText(*doc.Par(0)), "Tea & cake cat sat");
    ASSERT_NE(doc.LastStep(), nullptr);
    EXPECT_EQ(doc.LastStep()->UndoName, unSpellcheck);
    doc.Undo(true);
    EXPECT_EQ(PlainText(*doc.Par(0)), "Teh cat sat");
}

TEST_F(SpellingMenuHandlersTest, WordNoLongerInTheDocumentIsLeftAlone)
{
    // Each span lies outside the text: paragraph 5 does not exist, 9 plus 3 runs past the 11
    // characters, and -1 is before the start. Each click must leave the selection collapsed.
    for (const auto& [paragraph, offset, length] :
         { std::tuple { 5, 0, 3 }, std::tuple { 0, 9, 3 }, std::tuple { 0, -1, 3 } }) {
        spelling.WordAtCaret.Span.Start.Paragraph = paragraph;
        spelling.WordAtCaret.Span.Start.Offset = offset;
        spelling.WordAtCaret.Span.Length = length;
        manager.SuggestionClick(Item("The", 0));
        EXPECT_EQ(SelectedRange().End.Offset, SelectedRange().Start.Offset);
    }
}

TEST_F(SpellingMenuHandlersTest, AutoCorrectSuggestionAddsTheRuleOfThePrimaryLanguage)
{
    manager.AutoCorrectSuggestionClick(Item("The", 0));
    // The rule is stored under French, not under the FrenchCanada tag of the word, and the text is
    // corrected as well.
    EXPECT_EQ(TAutocorrectManager::ReplacementOf(French, u"Teh"), u"The");
    // The word is corrected too.
    EXPECT_EQ(PlainText(*doc.Par(0)), "The cat sat");
    // An item that is no suggestion adds nothing.
    manager.AutoCorrectSuggestionClick(Item("Other", 0));
    // A caption that is not one of the word's suggestions leaves the earlier rule as it was.
    EXPECT_EQ(TAutocorrectManager::ReplacementOf(French, u"Teh"), u"The");
}

TEST_F(SpellingMenuHandlersTest, DictionaryItemsAddTheWordOrTheDoubledText)
{
    // Builds a spellchecker in a temporary folder: one editable lexicon holding "alpha", described
    // for FrenchCanada and loaded in place of the user's. WordAtCaret is then pointed at it.
    const TempDir folder;
    WriteFileAtomically(folder.File("Custom.tlx"), "alpha\r\n");
    TSpellcheckerDescription description;
    description.Language = FrenchCanada;
    description.EditableLexicons = { folder.File("Custom.tlx") };
    WriteSpellcheckerDescription(folder.File("French.ozc"), description);
    spelling.LoadSpellcheckers(folder.Path().string() + "/");
    TSpellchecker* french = spelling.FindSpellchecker(FrenchCanada, true);
    ASSERT_NE(french, nullptr);
    spelling.WordAtCaret.Spellchecker = french;
    const int32_t generation = spelling.Generation;

    // Tag 0 names the first editable lexicon, Custom, which gets the word after "alpha". Tag -1
    // creates a new dictionary file in the folder, and because the word is marked doubled, that
    // dictionary receives the doubled text instead of the word.
    manager.AddWordToDictionaryClick(Item("Custom", 0));
    spelling.WordAtCaret.Doubled = true;
    spelling.WordAtCaret.DoubledText = u"Teh Teh";
    manager.AddWordToDictionaryClick(Item("New...", -1));
    ASSERT_EQ(french->EditableLexicons.size(), 2u);
    EXPECT_EQ(french->EditableLexicons[0].Lexicon->Words.Text(), "alpha\r\nTeh");
    EXPECT_EQ(french->EditableLexicons[1].FileName, folder.File("My Dictionary 1.tlx"));
    EXPECT_EQ(french->EditableLexicons[1].Lexicon->Words.Text(), "Teh Teh");
    // Words checked before may read differently now.
    EXPECT_GT(spelling.Generation, generation);
    // A dictionary the spellchecker does not have takes nothing.
    manager.AddWordToDictionaryClick(Item("Other", 5));
    EXPECT_EQ(french->EditableLexicons.size(), 2u);

    // Editing the dictionary at tag 0 records index 0 and takes the popup word as the editor's
    // starting word.
    manager.EditDictionaryClick(Item("Custom", 0));
    EXPECT_EQ(spelling.EditedDictionary, 0);
    EXPECT_EQ(spelling.EditorInitialWord, u"Teh");

    // The dictionaries and the description reach their files when the spellchecker goes.
    spelling.UnloadSpellcheckers();
    // Reading the description back after unloading shows both lexicon paths, and the new lexicon's
    // file holds its text.
    const auto written =
        ReadSpellcheckerDescription(folder.File("French.ozc"), folder.Path().string() + "/");
    ASSERT_TRUE(written);
    const std::vector<std::string> dictionaries { folder.File("Custom.tlx"),
                                                  folder.File("My Dictionary 1.tlx") };
    EXPECT_EQ(written->EditableLexicons, dictionaries);
    EXPECT_EQ(ReadWholeFile(folder.File("My Dictionary 1.tlx")), "Teh Teh");
}

TEST_F(SpellingMenuHandlersTest, LanguageHistoryChangesTheSelectionsLanguageAsOneStep)
{
    doc.SetSelection(0, 4, 0, 7, 0); // "cat"
    GetLangManager().ClearHistory();
    GetLangManager().AddToHistory(0x0409);

    // The item's tag is the negated language. With the Toolbar owner, only the selected "cat"
    // changes, in one undo step, and French moves to the front of the history.
    manager.LanguageHistoryClick(Item("French", -French),
                                 TCommandManager::TLanguageMenuOwner::Toolbar);

    TCharFormat format;
    doc.GetCharFormatInPar(0, 5, format);
    EXPECT_EQ(format[TCharAttr::Language], French);
    doc.GetCharFormatInPar(0, 2, format);
    EXPECT_NE(format[TCharAttr::Language], French);
    ASSERT_NE(doc.LastStep(), nullptr);
    EXPECT_EQ(doc.LastStep()->UndoName, unChangeLanguage);
    EXPECT_FALSE(doc.Flag(dfWordFormatting));
    EXPECT_EQ(GetLangManager().History().front(), French);
}

TEST_F(SpellingMenuHandlersTest, LanguageFromAWordsPopupTakesTheWordTheCaretTouches)
{
    doc.ClearSelection(0);
    doc.Caret.Offset = 7; // at the end of "cat"

    // With no selection and the WordPopup owner, the language goes to the whole word the caret
    // touches, here "cat". The word "sat" keeps its own language.
    manager.LanguageHistoryClick(Item("French", -French),
                                 TCommandManager::TLanguageMenuOwner::WordPopup);

    TCharFormat format;
    for (const int32_t offset : { 4, 5, 6 }) {
        // The offsets 4, 5 and 6 are read one position later, at 5, 6 and 7, all within "cat".
        doc.GetCharFormatInPar(0, offset + 1, format);
        EXPECT_EQ(format[TCharAttr::Language], French) << offset;
    }
    doc.GetCharFormatInPar(0, 9, format);
    EXPECT_NE(format[TCharAttr::Language], French);
    EXPECT_FALSE(doc.Flag(dfWordFormatting));
}

} // namespace
