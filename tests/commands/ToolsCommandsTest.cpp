/*
 * Tests the Tools command executor, which RunToolsCommand drives against a fixture document
 * holding "one two three" and "four", with the File and Font executors registered on a
 * TCommandManager. Fake main form, spell checker, thesaurus, language dialogs and preferences
 * dialogs are plugged in through the global Set...Services and Set...Provider setters. Every
 * message goes to RecordMessage, which collects the text in g_messages and replies with the
 * scripted g_answer. Options, view settings, clipboards and program paths are process-wide, so the
 * fixture saves them on construction and restores them, unplugging every fake, on destruction;
 * without this one test's changes would leak into the next.
 */
#include "commands/ToolsCommands.h"

#include "commands/CommandManager.h"
#include "commands/FileCommands.h"
#include "commands/FontCommands.h"
#include "commands/PreferencesDialogServices.h"
#include "commands/RoduzIdodCommands.h"
#include "commands/ViewCommands.h"
#include "documents/DocDispatcher.h"
#include "editing/EditingTestSupport.h"
#include "foundation/CodePages.h"
#include "foundation/CommandNumbers.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/ProgramPaths.h"
#include "language/LanguageDialogServices.h"
#include "language/SpellcheckManager.h"
#include "language/Thesaurus.h"
#include "model/FormatDescriptions.h"
#include "model/HyphenationOptions.h"
#include "model/MainFormServices.h"
#include "model/UndoNames.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

// Language id passed to AddToRoduzIdodList in the capitalisation cases.
constexpr int32_t English = 1033;

// Every message text shown during a test, in order; the fixture constructor empties it.
std::vector<std::string> g_messages;
// Reply the presenter gives to every question; the fixture resets it to mrNo, and a test sets
// mrYes to accept.
int32_t g_answer = mrNo;

// Installed as the message presenter, so no real dialog opens. The dialog type and buttons are
// ignored and every call gets the same scripted answer.
int32_t RecordMessage(TMsgDlgType, const std::string& text, TMsgDlgButtons)
{
    g_messages.push_back(text);
    return g_answer;
}

// A main window that keeps the mouse tool and the next-misspelling request.
class TToolMainForm : public TRecordingMainForm
{
public:
    // Tool starts at mtNormal, and tests set it directly to simulate the format brush or
    // highlighter being on.
    uint8_t MouseTool() const override { return Tool; }
    void SetMouseTool(uint8_t tool) override { Tool = tool; }
    bool IsNextMisspellingRequested() const override { return NextMisspelling; }
    // The flag is never cleared, so a second request sees one still pending.
    void RequestNextMisspelling() override { NextMisspelling = true; }
    // Counts closes so a test can tell whether a repeated request closed the menu again.
    void CloseActivePopupMenu() override { ++PopupsClosed; }
    uint8_t Tool { mtNormal };
    bool NextMisspelling { false };
    int32_t PopupsClosed { 0 };
};

// A spell checker with a Roduz Idod list, knowing some words and suggesting for the rest.
class TFakeSpellchecker : public TRoduzIdodSpellchecker, public TSpellcheckerServices
{
public:
    // The list is returned by reference, so AddToRoduzIdodList edits List in place and tests read
    // the result from it.
    std::vector<TStringListEntry>& RoduzIdodList() override { return List; }
    void MarkRoduzIdodListChanged() override { Changed = true; }
    // Match against Known is exact and case-sensitive. Suggestions are copied only on a miss, so a
    // known word leaves the caller's suggestions untouched.
    bool CheckWord(const std::u16string& word, std::vector<std::u16string>& suggestions) override
    {
        for (const std::u16string& known : Known)
            if (known == word)
                return true;
        suggestions = Suggestions;
        return false;
    }
    // Present set to false makes the lookup return null, which drives the path where there is no
    // spellchecker.
    TRoduzIdodSpellchecker* FindSpellchecker(int32_t) override { return Present ? this : nullptr; }

    std::vector<TStringListEntry> List;
    std::vector<std::u16string> Known;
    std::vector<std::u16string> Suggestions;
    bool Changed { false };
    bool Present { true };
};

// A thesaurus that answers every word with one synonym.
class TFakeThesaurus : public TThesaurusProvider
{
public:
    // Records the word, the language, and whether IsThesaurusRunning reports true during the call,
    // so a test can check the flag was set only while the lookup ran. It always returns true; the
    // result and found flag come from the fields.
    bool ShowModalWordWeb(const std::u16string& word, int32_t language, std::u16string& result,
                          bool& found) override
    {
        Asked = word;
        AskedLanguage = language;
        Running = IsThesaurusRunning();
        result = Result;
        found = Found;
        return true;
    }
    std::u16string Result;
    bool Found { true };
    std::u16string Asked;
    int32_t AskedLanguage { 0 };
    bool Running { false };
};

class TFakeLanguageDialogs : public TLanguageDialogServices
{
public:
    bool HasHyphenationOptions() const override { return true; }
    // Writes EditedZone into the options whatever the result. A cancelled run can then only keep
    // the original zone if the command throws the edited copy away.
    int32_t ShowHyphenationOptions(THyphenationOptions& options, int32_t) override
    {
        options.Zone = EditedZone;
        return Result;
    }
    // Defaults to cancelling the dialog.
    int32_t Result { hrCancel };
    int32_t EditedZone { 720 };
};

class TFakePreferences : public TPreferencesDialogServices
{
public:
    bool HasFileAssociationsDialog() const override { return true; }
    // Counts each showing and reports that nothing was changed.
    bool ShowFileAssociationsDialog() override
    {
        ++AssociationsShown;
        return false;
    }
    bool HasOptionsDialog() const override { return true; }
    // Records each page requested so a test can check which page each command opens.
    void ShowOptionsDialog(int32_t page) override { Pages.push_back(page); }
    int32_t AssociationsShown { 0 };
    std::vector<int32_t> Pages;
};

// The File and Font executors on a shown, active document with "one two three" and "four".
class ToolsCommandsTest : public EditingTest
{
protected:
    // The paragraphs are built before the document becomes active. Both format clipboards are
    // global and emptied here, because a brush format left by an earlier test would change what
    // the commands do.
    ToolsCommandsTest()
    {
        Paragraphs({ "one two three", "four" });
        SetActiveDoc(&doc);
        manager.SetExecutor(TCommandRange::File, &files);
        manager.SetExecutor(TCommandRange::Font, &fonts);
        FontFormatClipboard() = {};
        ParFormatClipboard().PickedRows.clear();
        SetMessagePresenter(RecordMessage);
        g_messages.clear();
        g_answer = mrNo;
    }
    // Undoes every global the tests touch, including the mouse mode, which the format brush writes
    // into the holder.
    ~ToolsCommandsTest() override
    {
        SetMessagePresenter(nullptr);
        SetActiveDoc(nullptr);
        SetSpellcheckerServices(nullptr);
        SetLanguageDialogServices(nullptr);
        SetPreferencesDialogServices(nullptr);
        SetThesaurusProvider(nullptr);
        FontFormatClipboard() = {};
        GetOptions() = m_savedOptions;
        GetOptionsHolder().NormalView = m_savedNormalView;
        GetOptionsHolder().CurrentMouseMode = 0;
        SetProgramPaths(m_savedPaths);
    }

    // Dispatches straight to the Tools executor with the fixture document, bypassing enabling
    // checks.
    void Run(int32_t id) { RunToolsCommand(manager, &doc, id); }

    // Returns the attribute value shared by the whole range, as GetCommonCharFormat reports it.
    int32_t Common(int32_t paragraph, int32_t from, int32_t to, TCharAttr attr)
    {
        TCharFormat format;
        doc.GetCommonCharFormat(Range(paragraph, from, paragraph, to), format);
        return format[attr];
    }

    // Ends one position short of Length(), so paragraph 0 reads back as "one two three".
    std::u16string Text(int32_t paragraph)
    {
        return doc.GetRangeHeadTextW(
            Range(paragraph, 0, paragraph, doc.Par(paragraph)->Length() - 1), 0);
    }

    TToolMainForm form;
    TFileCommands files;
    TFontCommands fonts;
    TCommandManager manager;

private:
    // Members are initialised before the constructor body runs, so these copies hold the state
    // from before the test changed anything.
    const TOptions m_savedOptions { GetOptions() };
    const TViewOptionRecord m_savedNormalView { GetOptionsHolder().NormalView };
    const TProgramPaths m_savedPaths { GetProgramPaths() };
};

// Command 702 picks the selection's character format into the brush and makes the brush the mouse
// tool. Picking edits nothing, so no undo step appears; running it again switches the tool back to
// normal.
TEST_F(ToolsCommandsTest, FormatBrushPicksTheFormatAndASecondPressSwitchesItOff)
{
    Select(0, 0, 0, 3);
    Run(702);
    EXPECT_EQ(form.Tool, mtFormatBrush);
    EXPECT_EQ(GetOptionsHolder().NormalView.MouseMode, mtFormatBrush);
    EXPECT_TRUE(FontFormatClipboard().Present);
    EXPECT_EQ(FontFormatClipboard().Format, doc.CurrentCharFormat);
    EXPECT_FALSE(doc.CanUndo());

    Run(702);
    EXPECT_EQ(form.Tool, mtNormal);
    EXPECT_EQ(GetOptionsHolder().NormalView.MouseMode, mtNormal);
}

// Offset 13 is the end of "one two three". A selection that stops inside a paragraph carries no
// paragraph format, while one reaching the paragraph's end or crossing into the next paragraph
// does.
TEST_F(ToolsCommandsTest, FormatBrushCarriesParagraphsOnlyWhenTheSelectionReachesTheirEnds)
{
    const struct
    {
        int32_t StartParagraph, StartOffset, EndParagraph, EndOffset;
        bool CarriesParagraph;
    } cases[] = {
        { 0, 0, 0, 3, false }, // inside one paragraph
        { 0, 4, 0, 13, true }, // up to the paragraph's end
        { 0, 8, 1, 2, true },  // across a paragraph boundary
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.EndOffset);
        // Reset to mtNormal each round, since 702 with the brush already on would switch it off
        // instead of picking.
        form.Tool = mtNormal;
        Select(c.StartParagraph, c.StartOffset, c.EndParagraph, c.EndOffset);
        Run(702);
        EXPECT_EQ(!IsParaFormatUnset(ParFormatClipboard().Format), c.CarriesParagraph);
    }
}

// Cells selected in a table are picked row by row, keeping only the selected cells with their
// right edges.
TEST_F(ToolsCommandsTest, FormatBrushPicksTheSelectedCellsRowByRow)
{
    Paragraphs({ "before" });
    TTableBuilder table(doc);
    table.Row({ { "a" }, { "b" }, { "c" } });
    // The second row is built with 2000 as its cell width, while the first row keeps the builder's
    // default widths.
    table.Row({ { "d" }, { "e" }, { "f" } }, 2000);
    table.Text("after");
    Settle();
    // From the second cell of the first row to the second cell of the second.
    Select(2, 0, 6, 2);
    ASSERT_TRUE(doc.IsWholeCellsSelection(*doc.Selection));

    Run(702);
    const std::vector<TTableRow>& rows = ParFormatClipboard().PickedRows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].CellCount, 2);
    EXPECT_EQ(rows[0].Cells[0].Right, 2 * 1440); // the row's second cell comes first
    EXPECT_EQ(rows[0].Cells[1].Right, 3 * 1440);
    EXPECT_EQ(rows[1].CellCount, 2);
    EXPECT_EQ(rows[1].Cells[0].Right, 2000);
    EXPECT_EQ(rows[1].Cells[1].Right, 4000);
}

// When the brush is on, the highlight (704) and colour (705) commands take that attribute back to
// NotSet in the copied format. The brush stays on and the document is not edited.
TEST_F(ToolsCommandsTest, ColourToolsWhileTheBrushIsOnTakeTheColourOutOfTheBrush)
{
    const struct
    {
        int32_t Command;
        TCharAttr Attr;
    } cases[] = { { 704, TCharAttr::Highlight }, { 705, TCharAttr::Color } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Command);
        form.Tool = mtFormatBrush;
        FontFormatClipboard().Present = true;
        FontFormatClipboard().Format[c.Attr] = 0x00FF00;
        Select(0, 0, 0, 3);
        Run(c.Command);
        EXPECT_EQ(form.Tool, mtFormatBrush);
        EXPECT_EQ(FontFormatClipboard().Format[c.Attr], NotSet);
        EXPECT_FALSE(doc.CanUndo());
    }
}

// With a selection, 704 applies Internal.HighlightColor at once as one undo step named
// unHighlight. A bare caret instead makes the highlighter the mouse tool and leaves paragraph 1 at
// ColorAuto.
TEST_F(ToolsCommandsTest, HighlightAppliesToASelectionAtOnceElseBecomesTheTool)
{
    GetOptions().Internal.HighlightColor = 0xFFFF00;
    Select(0, 4, 0, 7);
    Run(704);
    EXPECT_EQ(Common(0, 4, 7, TCharAttr::Highlight), 0xFFFF00);
    EXPECT_EQ(form.Tool, mtNormal);
    ASSERT_TRUE(doc.CanUndo());
    EXPECT_EQ(doc.LastStep()->UndoName, unHighlight);
    EXPECT_EQ(doc.UndoNameOverride, NoUndoNameOverride);

    PlaceCaret(1, 1);
    Run(704);
    EXPECT_EQ(form.Tool, mtHighlight);
    EXPECT_EQ(Common(1, 0, 4, TCharAttr::Highlight), ColorAuto);
}

// Number counts repeated adds. For example, with "garden" stored at 0, adding "Garden" keeps
// "garden" and raises the count to 1, while a new entry starts at 0.
TEST_F(ToolsCommandsTest, AddToRoduzIdodFollowsTheCapitalisationOfWhatIsStored)
{
    const struct
    {
        std::u16string Stored; // empty: the list is empty
        std::u16string Added;
        std::vector<std::u16string> Known;
        std::vector<std::u16string> Suggestions;
        std::u16string Expected;
        int32_t Count;
    } cases[] = {
        // The capitalised form of a stored lower-case entry keeps the entry.
        { u"garden", u"Garden", {}, {}, u"garden", 1 },
        // All capitals of a stored capitalised entry keep the entry.
        { u"Paris", u"PARIS", {}, {}, u"Paris", 1 },
        // The lower-case form of a stored capitalised entry replaces it.
        { u"Paris", u"paris", {}, {}, u"paris", 1 },
        // New texts: lower case as typed; a known word lower-cased; an unknown one in the
        // capitalisation its first suggestion proposes, else as typed.
        { u"", u"flower bed", {}, {}, u"flower bed", 0 },
        { u"", u"Garden", { u"garden" }, {}, u"garden", 0 },
        { u"", u"LONDON", {}, { u"London", u"Lending" }, u"London", 0 },
        { u"", u"QuarkXPress", {}, { u"quarks" }, u"QuarkXPress", 0 },
        { u"", u"Zzyzx", {}, {}, u"Zzyzx", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.Added));
        // A fresh checker per case keeps entries from one case out of the next.
        TFakeSpellchecker checker;
        if (!c.Stored.empty())
            checker.List.push_back({ c.Stored, 0 });
        checker.Known = c.Known;
        checker.Suggestions = c.Suggestions;
        AddToRoduzIdodList(checker, c.Added, English);
        ASSERT_EQ(checker.List.size(), 1u);
        EXPECT_EQ(WideToUtf8(checker.List[0].Text), WideToUtf8(c.Expected));
        EXPECT_EQ(checker.List[0].Number, c.Count);
    }
}

// The limit is counted after trimming. Paragraph 0 is two blanks and 63 letters, 65 characters in
// all; it is accepted as 63 letters. Paragraph 1 holds 64 letters and is refused with a message.
TEST_F(ToolsCommandsTest, AddToRoduzIdodRefusesTextsOf64CharactersAndMore)
{
    TFakeSpellchecker checker;
    SetSpellcheckerServices(&checker);
    const std::string longest(63, 'a');
    Paragraphs({ "  " + longest, longest + "b" });

    Select(0, 0, 0, 65);
    Run(864);
    EXPECT_TRUE(g_messages.empty());
    ASSERT_EQ(checker.List.size(), 1u);
    EXPECT_EQ(WideToUtf8(checker.List[0].Text), longest); // the leading blanks are dropped
    EXPECT_TRUE(checker.Changed);

    checker.List.clear();
    Select(1, 0, 1, 64);
    Run(864);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "The string that you want to add to Roduz Idod is overlong. The "
                             "maximum allowed is 63 characters.");
    EXPECT_TRUE(checker.List.empty());
}

// When FindSpellchecker finds nothing, 864 shows one message and leaves the list and its changed
// flag alone.
TEST_F(ToolsCommandsTest, RoduzIdodWithoutASpellcheckerOnlyTellsSo)
{
    TFakeSpellchecker checker;
    checker.Present = false;
    SetSpellcheckerServices(&checker);
    Select(0, 0, 0, 3);
    Run(864);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_NE(g_messages[0].find("because you do not have a spellchecker"), std::string::npos);
    EXPECT_TRUE(checker.List.empty());
    EXPECT_FALSE(checker.Changed);
}

// A word-list editor whose user changes the live options and then answers.
class TFakeStringListEditor : public TPreferencesDialogServices
{
public:
    // Claims an editor exists so command 863 opens it rather than reporting it unavailable.
    bool HasStringListEditor() const override { return true; }
    // Acts as a user would: it adds an entry and changes three live settings before answering with
    // Accept.
    bool EditStringList(TStringListEdit& edit) override
    {
        Caption = edit.Caption;
        edit.List->push_back({ u"typed", 0 });
        GetOptions().Edit.Flags ^= TEditOptions::efWordCompletion;
        GetOptions().Edit.SuggestionAddedLength = 7;
        SpellcheckManager().CollectsTypedWords = !SpellcheckManager().CollectsTypedWords;
        return Accept;
    }
    bool Accept { false };
    std::string Caption;
};

// Cancelling the editor restores the edit flags, the suggestion length and word collecting as they
// were before it opened. Accepting keeps the user's changes, clears efWordCompletionAutoOff and
// marks the list changed.
TEST_F(ToolsCommandsTest, CancelledRoduzIdodEditorPutsTheOptionsBack)
{
    TFakeSpellchecker checker;
    SetSpellcheckerServices(&checker);
    TFakeStringListEditor editor;
    SetPreferencesDialogServices(&editor);
    TEditOptions& edit = GetOptions().Edit;
    edit.Flags |= TEditOptions::efWordCompletionAutoOff;
    const TEditOptions before = edit;
    const bool collecting = SpellcheckManager().CollectsTypedWords;

    Run(863);
    EXPECT_EQ(editor.Caption.rfind("Roduz Idod - ", 0), 0u);
    EXPECT_EQ(edit.Flags, before.Flags);
    EXPECT_EQ(edit.SuggestionAddedLength, before.SuggestionAddedLength);
    EXPECT_EQ(SpellcheckManager().CollectsTypedWords, collecting);
    EXPECT_FALSE(checker.Changed);

    editor.Accept = true;
    Run(863);
    EXPECT_EQ(edit.SuggestionAddedLength, 7);
    EXPECT_FALSE(edit.Has(TEditOptions::efWordCompletionAutoOff));
    EXPECT_TRUE(checker.Changed);
    // SpellcheckManager is global and the fixture does not restore it, so the test puts the flag
    // back itself.
    SpellcheckManager().CollectsTypedWords = collecting;
}

// Turning checking-as-you-type off with word completion on asks first. No keeps both on. Each run
// of 825 here shows one message, giving three in total.
TEST_F(ToolsCommandsTest, RefusingToDisableCheckingAsYouTypeKeepsItOn)
{
    TOptions& options = GetOptions();
    options.SpellCheck.Flags2 |= TSpellCheckOptions::scCheckAsYouType;
    options.Edit.Flags |= TEditOptions::efWordCompletion;
    // Clears the automatic-off mark, so word completion counts as the user's own choice at the
    // start.
    options.Edit.Flags &= static_cast<uint16_t>(~TEditOptions::efWordCompletionAutoOff);

    g_answer = mrNo;
    Run(825);
    EXPECT_EQ(g_messages.size(), 1u);
    EXPECT_TRUE(options.SpellCheck.Flags2 & TSpellCheckOptions::scCheckAsYouType);
    EXPECT_TRUE(options.Edit.Has(TEditOptions::efWordCompletion));

    // Yes switches both off and remembers why Roduz Idod went off; switching checking on
    // again offers Roduz Idod back.
    g_answer = mrYes;
    Run(825);
    EXPECT_FALSE(options.SpellCheck.Flags2 & TSpellCheckOptions::scCheckAsYouType);
    EXPECT_FALSE(options.Edit.Has(TEditOptions::efWordCompletion));
    EXPECT_TRUE(options.Edit.Has(TEditOptions::efWordCompletionAutoOff));
    Run(825);
    EXPECT_EQ(g_messages.size(), 3u);
    EXPECT_TRUE(options.SpellCheck.Flags2 & TSpellCheckOptions::scCheckAsYouType);
    EXPECT_TRUE(options.Edit.Has(TEditOptions::efWordCompletion));
    EXPECT_FALSE(options.Edit.Has(TEditOptions::efWordCompletionAutoOff));
}

// 880 is not a Tools command until a thesaurus provider is set. The result is trimmed, cut at a
// zero character, and given the case of the replaced word unless it already contains capitals.
TEST_F(ToolsCommandsTest, ThesaurusResultTakesTheCaseOfTheWord)
{
    TFakeThesaurus thesaurus;
    EXPECT_FALSE(IsToolsCommand(880));
    SetThesaurusProvider(&thesaurus);
    EXPECT_TRUE(IsToolsCommand(880));
    const struct
    {
        std::string Word;
        std::u16string Result;
        std::string Expected;
    } cases[] = {
        { "HOUSE", u"home", "HOME" },
        { "House", u"home", "Home" },
        { "HAPPY", u"glad", "GLAD" },
        { "Happy", u"glad", "Glad" },
        { "happy", u"glad", "glad" },
        { "A", u"one", "One" }, // one capital starts a capitalised word
        { "HAPPY", u"in high spirits", "IN HIGH SPIRITS" },
        { "House", u"McMansion", "McMansion" }, // a result with capitals stays as it is
        { "house", u"  home \0rest"s, "home" }, // cut at the zero, trimmed
        { "don\x92t", u"do not'", "do not\xE2\x80\x99" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Expected);
        Paragraphs({ c.Word + " is here" });
        thesaurus.Result = c.Result;
        // The caret sits inside the first word, so that word is looked up and replaced.
        PlaceCaret(0, 1);
        Run(880);
        // Running is captured during the lookup; IsThesaurusRunning must be false again once the
        // command returns.
        EXPECT_TRUE(thesaurus.Running);
        EXPECT_FALSE(IsThesaurusRunning());
        EXPECT_EQ(WideToUtf8(Text(0)), c.Expected + " is here");
        ASSERT_TRUE(doc.CanUndo());
        EXPECT_EQ(doc.LastStep()->UndoName, unThesaurus);
    }
    EXPECT_EQ(WideToUtf8(thesaurus.Asked), "don't");
}

// The second word is 63 letters plus "b", 64 characters starting at offset 64. Offset 70 lies
// inside it, and 64 to 128 selects it exactly; neither is looked up, while the 63-letter word is.
TEST_F(ToolsCommandsTest, ThesaurusLooksUpWordsOfAtMost63CharactersInTheLanguageAtTheCaret)
{
    TFakeThesaurus thesaurus;
    SetThesaurusProvider(&thesaurus);
    thesaurus.Found = false;
    const std::string longest(63, 'a');
    const struct
    {
        const char* Name;
        int32_t StartOffset;
        int32_t EndOffset; // the caret alone when equal
        std::string Asked;
    } cases[] = {
        { "caret in a word of 63", 1, 1, longest },
        { "caret in a word of 64", 70, 70, "" },
        { "word of 63 selected", 0, 63, longest },
        { "word of 64 selected", 64, 128, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Paragraphs({ longest + " " + longest + "b" });
        if (c.StartOffset == c.EndOffset)
            PlaceCaret(0, c.StartOffset);
        else
            Select(0, c.StartOffset, 0, c.EndOffset);
        // Sets the language at the caret, which the lookup should pass to the provider.
        doc.CurrentCharFormat[TCharAttr::Language] = 0x407;
        thesaurus.Asked.clear();
        thesaurus.AskedLanguage = 0;
        Run(880);
        EXPECT_EQ(WideToUtf8(thesaurus.Asked), c.Asked);
        if (!c.Asked.empty()) {
            EXPECT_EQ(thesaurus.AskedLanguage, 0x407);
        }
    }
}

// Nothing is replaced when the provider finds nothing or the selection is only part of a word.
// Offsets 4 to 6 cover two of the three letters of "two".
TEST_F(ToolsCommandsTest, ThesaurusLeavesTheTextWhenNothingWasChosenOrTheSelectionIsNoWord)
{
    TFakeThesaurus thesaurus;
    SetThesaurusProvider(&thesaurus);
    thesaurus.Result = u"twain";

    thesaurus.Found = false;
    Select(0, 4, 0, 7);
    Run(880);
    EXPECT_FALSE(doc.CanUndo());

    // Half a word is not looked up.
    thesaurus.Found = true;
    thesaurus.Asked.clear();
    Select(0, 4, 0, 6);
    Run(880);
    EXPECT_TRUE(thesaurus.Asked.empty());
    EXPECT_FALSE(doc.CanUndo());

    Select(0, 4, 0, 7);
    Run(880);
    EXPECT_EQ(WideToUtf8(Text(0)), "one twain three");
}

// When the program runs from a removable drive, command 650 shows a message instead of the
// associations dialog. Otherwise it opens the dialog without any message.
TEST_F(ToolsCommandsTest, FileAssociationsOnARemovableDriveOnlyShowTheMessage)
{
    TFakePreferences preferences;
    SetPreferencesDialogServices(&preferences);
    TProgramPaths paths = GetProgramPaths();
    paths.Portable = true;
    SetProgramPaths(paths);
    Run(650);
    EXPECT_EQ(preferences.AssociationsShown, 0);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_NE(g_messages[0].find("is not possible when Pelorind is used on a removable drive"),
              std::string::npos);

    paths.Portable = false;
    SetProgramPaths(paths);
    Run(650);
    EXPECT_EQ(preferences.AssociationsShown, 1);
    EXPECT_EQ(g_messages.size(), 1u);
}

// Cancel keeps the original options and adds no undo step. A manual pass applies the edited zone
// and reports completion, and one undo reverts the zone. OK applies the zone as an undo step named
// unHyphenation.
TEST_F(ToolsCommandsTest, HyphenationAppliesTheEditedOptionsOnlyOnOk)
{
    TFakeLanguageDialogs dialogs;
    SetLanguageDialogServices(&dialogs);
    const THyphenationOptions original = GetHyphenationOptions(doc);
    ASSERT_NE(original.Zone, dialogs.EditedZone);

    dialogs.Result = TLanguageDialogServices::hrCancel;
    Run(870);
    EXPECT_EQ(GetHyphenationOptions(doc), original);
    EXPECT_FALSE(doc.CanUndo());

    // The manual pass applies the edited options as its first change.
    dialogs.Result = TLanguageDialogServices::hrManual;
    Run(870);
    EXPECT_EQ(GetHyphenationOptions(doc).Zone, dialogs.EditedZone);
    EXPECT_EQ(g_messages, (std::vector<std::string> { "Hyphenation is complete." }));
    doc.Undo(true);
    EXPECT_EQ(GetHyphenationOptions(doc), original);

    dialogs.Result = TLanguageDialogServices::hrOk;
    Run(870);
    EXPECT_EQ(GetHyphenationOptions(doc).Zone, dialogs.EditedZone);
    ASSERT_TRUE(doc.CanUndo());
    EXPECT_EQ(doc.LastStep()->UndoName, unHyphenation);

    // The toggle inverts only the automatic switch.
    const THyphenationOptions before = GetHyphenationOptions(doc);
    Run(875);
    THyphenationOptions expected = before;
    expected.Flags ^= THyphenationOptions::hoAutomatic;
    EXPECT_EQ(GetHyphenationOptions(doc), expected);
}

// Commands whose dialogs are absent are not Tools commands. Once a preferences provider is set,
// 640 opens the last shown options page and 831 opens page 5.
TEST_F(ToolsCommandsTest, CommandsWithoutTheirDialogsAreNotHandled)
{
    for (const int32_t id : { 620, 640, 641, 642, 644, 645, 646, 647, 650, 660, 819, 831, 850, 860,
                              863, 870, 880, 890, 1200 })
        EXPECT_FALSE(IsToolsCommand(id)) << id;
    for (const int32_t id : { 700, 702, 706, 800, 813, 825, 828, 845, 864, 875 })
        EXPECT_TRUE(IsToolsCommand(id)) << id;

    TFakePreferences preferences;
    SetPreferencesDialogServices(&preferences);
    Run(640);
    Run(831);
    EXPECT_EQ(preferences.Pages,
              (std::vector<int32_t> { TPreferencesDialogServices::LastShownOptionsPage, 5 }));
}

// The AutoCorrect pass asks about spaces and tabs: the special symbols show while it runs
// and stay as the user had them afterwards.
TEST_F(ToolsCommandsTest, AutocorrectShowsTheSpecialSymbolsWhileItRuns)
{
    // Records whether special symbols were on at the moment the pass ran.
    class TPassRecorder : public TLanguageDialogServices
    {
    public:
        bool HasRunAutocorrect() const override { return true; }
        void RunAutocorrect(TDoc&) override
        {
            SymbolsDuringPass.push_back(GetOptions().View.Has(TViewOptions::vfSpecialSymbols));
        }
        std::vector<bool> SymbolsDuringPass;
    } recorder;
    SetLanguageDialogServices(&recorder);
    // A View executor is registered alongside the File and Font ones for this test.
    TViewCommands views;
    manager.SetExecutor(TCommandRange::View, &views);
    for (const bool shown : { false, true }) {
        SCOPED_TRACE(shown ? "shown before" : "hidden before");
        // Sets or clears only the special-symbols bit, keeping the other view flags.
        GetOptions().View.Flags = static_cast<uint16_t>(
            shown ? GetOptions().View.Flags | TViewOptions::vfSpecialSymbols
                  : GetOptions().View.Flags & ~TViewOptions::vfSpecialSymbols);
        Run(cmAutocorrect);
        ASSERT_FALSE(recorder.SymbolsDuringPass.empty());
        EXPECT_TRUE(recorder.SymbolsDuringPass.back());
        EXPECT_EQ(GetOptions().View.Has(TViewOptions::vfSpecialSymbols), shown);
    }
}

// The first 845 requests the next misspelling and closes the popup menu. While that request is
// still pending, a second 845 does not close it again.
TEST_F(ToolsCommandsTest, NextMisspellingClosesThePopupMenuOnceUntilTheRequestRan)
{
    Run(845);
    EXPECT_TRUE(form.NextMisspelling);
    EXPECT_EQ(form.PopupsClosed, 1);
    Run(845);
    EXPECT_EQ(form.PopupsClosed, 1);
}

} // namespace
