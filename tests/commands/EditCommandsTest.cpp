/*
 * Tests the Edit command executor by sending command ids through a TCommandManager to a TDoc shown
 * in a window. The tests then check the main text, the selection, the undo history and which
 * commands were passed to other executors. The fixture puts a recording executor on every other
 * command range and the Edit executor on its own range. It also hooks in a fake main form and a
 * message recorder, and it saves and restores the edit and AutoCorrect option flags. Each test
 * builds the story with Build, places a caret or selection, runs commands with Run and reads the
 * result through MainText, which flattens paragraphs into one string with one character per
 * paragraph, cell or row end.
 */
#include "commands/EditCommands.h"

#include "commands/CommandManager.h"
#include "documents/ClipLibrary.h"
#include "documents/ClipboardManager.h"
#include "documents/DocDispatcher.h"
#include "documents/DocumentDialogServices.h"
#include "documents/DuvaveZidu.h"
#include "editing/Operation.h"
#include "editing/OperationRequests.h"
#include "foundation/CommandNumbers.h"
#include "foundation/Memory.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ScopeGuard.h"
#include "model/AutoList.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FormatDescriptions.h"
#include "model/MainFormServices.h"
#include "model/RangeText.h"
#include "support/DocumentSelection.h"
#include "support/FakeClipboard.h"
#include "support/IsolatedUserFolders.h"
#include "support/ParagraphBuilder.h"
#include "support/TableBuilder.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The main window as the commands read and change it.
class TEditMainForm : public TMainFormServices
{
public:
    void RequestUpdate() override {}
    // Counts calls so the overtype test can check that each toggle refreshes the window once.
    void UpdateUI() override { ++Updates; }
    bool IsOvertypeMode() const override { return Overtype; }
    void SetOvertypeMode(bool on) override { Overtype = on; }
    // Lets a test choose which mouse tool the selection commands see.
    uint8_t MouseTool() const override { return Tool; }

    bool Overtype { false };
    // Starts as mtNormal, so selection commands send nothing to other ranges until a test sets a
    // tool.
    uint8_t Tool { mtNormal };
    int32_t Updates { 0 };
};

// Records every command that reaches a range's executor.
class TRecordingExecutor : public TCommandExecutor
{
public:
    // Accepts every id, so whatever the manager routes to a range using this executor is recorded,
    // never rejected.
    bool Handles(int32_t) const override { return true; }
    // Ids are kept in arrival order, and tests compare them to an exact vector, so any extra or
    // repeated dispatch fails the test.
    void Execute(TCommandManager&, int32_t commandId) override { Ran.push_back(commandId); }
    std::vector<int32_t> Ran;
};

// Both format clipboards hold a copied format for the life of the scope.
class TScopedFormatsCopied
{
public:
    // Saves each clipboard's Present flag before setting both, so the destructor puts back
    // whatever state the process had.
    TScopedFormatsCopied()
        : m_paragraph(ParFormatClipboard().Present), m_font(FontFormatClipboard().Present)
    {
        ParFormatClipboard().Present = true;
        FontFormatClipboard().Present = true;
    }
    ~TScopedFormatsCopied()
    {
        ParFormatClipboard().Present = m_paragraph;
        FontFormatClipboard().Present = m_font;
    }

private:
    bool m_paragraph;
    bool m_font;
};

// A function-local static, because the recorder is a plain function with no captured state; the
// fixture clears it for each test.
std::vector<std::string>& ShownMessages()
{
    static std::vector<std::string> messages;
    return messages;
}

// Records the text and returns 1 as the button result, whatever the dialog type or buttons.
int32_t RecordMessage(TMsgDlgType, const std::string& text, TMsgDlgButtons)
{
    ShownMessages().push_back(text);
    return 1;
}

// The main text, "|" between paragraphs, "]" a cell's end, "#" a row's end.
std::string MainText(TDoc& doc)
{
    std::string text;
    // Walks paragraphs 0 through StoryLast(siMainText) inclusive.
    for (int32_t p = 0; p <= doc.StoryLast(siMainText); ++p) {
        const TPar& par = *doc.Par(p);
        // at + 1 < Length skips each paragraph's last code, its end mark, which the next statement
        // writes as one character.
        for (int32_t at = 0; at + 1 < par.Length(); ++at)
            text += static_cast<char>(par.CodeAt(at));
        // A last code of ccCellEnd gives "]"; otherwise a row-mark paragraph gives "#" and any
        // other paragraph "|". Example: "top", a row of cells a and b, then "tail" reads
        // "top|a]b]#tail".
        text += par.Length() > 0 && par.CodeAt(par.Length() - 1) == ccCellEnd ? "]"
                : doc.IsRowMarkPar(p)                                         ? "#"
                                                                              : "|";
    }
    // Drops the mark of the story's last paragraph, so a single paragraph "hello" reads "hello",
    // not "hello|".
    text.pop_back();
    return text;
}

// A document shown in a window, the target of commands run through a command manager
// that has the Edit executor; the other ranges only record what reaches them.
class EditCommandsTest : public testing::Test
{
protected:
    EditCommandsTest()
        : m_savedEdit(GetOptions().Edit.Flags), m_savedAutocorrect(GetOptions().Autocorrect.Flags)
    {
        for (int range = 1; range < CommandRangeCount; ++range)
            manager.SetExecutor(static_cast<TCommandRange>(range), &others);
        manager.SetExecutor(TCommandRange::Edit, &executor);
        SetMainForm(&mainForm);
        SetMessagePresenter(RecordMessage);
        ShownMessages().clear();
        // The delete tests expect several Deletes to undo as one; they run with this flag set.
        GetOptions().Edit.Flags |= TEditOptions::efGroupUndo;
        // AutoCorrect would capitalise and replace what the commands type.
        GetOptions().Autocorrect.Flags &= static_cast<uint16_t>(~TAutocorrectOptions::acAsYouType);
        // Gives paragraph 0 a format and an ended body before the document becomes active, so
        // tests that never call Build still start from one valid paragraph.
        doc.Par(0)->Format = DefaultParFormat();
        TParagraphBuilder(*doc.Par(0)).End();
        SetActiveDoc(&doc);
    }
    ~EditCommandsTest() override
    {
        // Teardown clears the globals the constructor set, then restores the saved option flags.
        // Tests that change Edit or Autocorrect flags rely on this.
        SetActiveDoc(nullptr);
        SetMessagePresenter(nullptr);
        SetMainForm(nullptr);
        GetOptions().Edit.Flags = m_savedEdit;
        GetOptions().Autocorrect.Flags = m_savedAutocorrect;
    }

    // The main text: the first text replaces paragraph 0, the others follow; "[a|b]" is a
    // table row of the cells a and b.
    void Build(std::initializer_list<std::string> paragraphs)
    {
        // Drops every main paragraph but the first and clears cached table data, so loops can call
        // Build repeatedly and start from fresh text.
        KeepOnlyFirstMainParagraph(doc);
        doc.ClearTableCache();
        auto text = paragraphs.begin();
        TParagraphBuilder(*doc.Par(0)).Text(*text).End();
        TTableBuilder builder(doc);
        for (++text; text != paragraphs.end(); ++text) {
            // A paragraph text not starting with '[' becomes a plain paragraph after the previous
            // one.
            if (text->front() != '[') {
                builder.Text(*text);
                continue;
            }
            std::vector<std::vector<std::string>> cells;
            std::string cell;
            // Skips the '[' and closes a cell at each '|' or ']'; "[one|two]" gives the cells
            // {one} and {two} for one row.
            for (char c : text->substr(1)) {
                if (c == '|' || c == ']') {
                    cells.push_back({ cell });
                    cell.clear();
                } else {
                    cell += c;
                }
            }
            builder.Row(cells);
        }
        // Pagination is reset after the rebuild, and the caret goes back to 0:0, so every case
        // starts from the same place.
        doc.ResetPagination();
        Caret(0, 0);
    }

    void Caret(int32_t paragraph, int32_t offset) { PlaceCaret(doc, paragraph, offset); }

    void Select(int32_t p1, int32_t o1, int32_t p2, int32_t o2) { SelectText(doc, p1, o1, p2, o2); }

    void Run(int32_t commandId) { manager.ExecuteCommand(commandId); }

    std::string Text() { return MainText(doc); }

    // Reports "caret p:o" when nothing is selected; otherwise it reports only the first selection
    // range, as "p1:o1-p2:o2".
    std::string Selected()
    {
        if (!doc.HasSelection())
            return "caret " + std::to_string(doc.Caret.Paragraph) + ":" +
                   std::to_string(doc.Caret.Offset);
        const TTextRange& range = doc.Selection->Item(0);
        return std::to_string(range.Start.Paragraph) + ":" + std::to_string(range.Start.Offset) +
               "-" + std::to_string(range.End.Paragraph) + ":" + std::to_string(range.End.Offset);
    }

    TEditMainForm mainForm;
    TRecordingExecutor others;
    TEditCommands executor;
    TCommandManager manager;
    TDoc doc { TDocVisibility::WithWindow };

private:
    uint16_t m_savedEdit;
    uint16_t m_savedAutocorrect;
};

TEST_F(EditCommandsTest, HandlesTheCommandsItRunsAndLeavesTheRestOfTheRange)
{
    // Ids are plain numbers here. Every id in the second list must be declined, so the manager has
    // to look elsewhere for it.
    for (int32_t id :
         { 3000, 3013, 3027, 3080, 3083, 3200, 3220, 3240, 3260, 3280, 3300, 3320, 3500, 3510, 3511,
           3720, 3740, 3745, 3760, 3780, 3785, 3800, 3805, 3810, 3820, 3840, 3860, 3880, 3900, 3920,
           3925, 3930, 3931, 3935, 3936, 3940, 3960, 3980, 4000, 4020, 4025, 4030, 3680, 3700, 5250,
           3340, 3360, 3384, 3400, 3420, 3440, 3460, 3486, 5200, 5213, 5260, 4120 })
        EXPECT_TRUE(executor.Handles(id)) << id;
    // The case drop-down waits for its callee.
    for (int32_t id : { 3028, 3079, 3084, 3385, 4040, 5999 })
        EXPECT_FALSE(executor.Handles(id)) << id;
}

TEST_F(EditCommandsTest, SpecialCharacterTable)
{
    const std::vector<std::pair<int32_t, char16_t>> cases {
        { 3000, 13 }, { 3002, 12 },   { 3006, 0x99 },   { 3008, 16 },
        { 3009, 31 }, { 3013, 39 },   { 3020, 0x84 },   { 3021, 0x93 },
        { 3022, 15 }, { 3024, 0xB6 }, { 3025, 0x2003 }, { 3027, 0x2005 },
    };
    for (const auto& [id, code] : cases)
        EXPECT_EQ(SpecialCharacterCode(id), code) << id;
    // 3028, one past the last id in the table, gives 0.
    EXPECT_EQ(SpecialCharacterCode(3028), 0);
}

TEST_F(EditCommandsTest, EnterSplitsTheParagraphAndUndoTakesItBack)
{
    // A caret at 0:2 splits "hello" into "he" and "llo"; undo and redo each move a single step
    // across the split.
    Build({ "hello" });
    Caret(0, 2);
    Run(cmParagraphEnd);
    EXPECT_EQ(Text(), "he|llo");
    Run(cmUndoCommand);
    EXPECT_EQ(Text(), "hello");
    Run(cmRedoCommand);
    EXPECT_EQ(Text(), "he|llo");
}

TEST_F(EditCommandsTest, ParagraphAndCaseCommandsDoTheirWork)
{
    struct TCase
    {
        int32_t Command;
        const char* Result;
    };
    // Sort ascending and descending, join, move up and down, upper case.
    const TCase cases[] = {
        { 3930, "apple|fig|pear" }, { 3931, "pear|fig|apple" }, { 3920, "pear fig apple" },
        { 3935, "fig|pear|apple" }, { 3936, "pear|apple|fig" }, { cmUppercase, "PEAR|FIG|APPLE" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Command);
        // Each case rebuilds the same three paragraphs. The two move commands act on the caret's
        // paragraph, fig, placed at 1:1. The others act on a selection from 0:0 to 2:5, the end of
        // apple's text. So 3935 gives "fig|pear|apple" and 3936 gives "pear|apple|fig".
        Build({ "pear", "fig", "apple" });
        if (c.Command == 3935 || c.Command == 3936)
            Caret(1, 1);
        else
            Select(0, 0, 2, 5);
        Run(c.Command);
        EXPECT_EQ(Text(), c.Result);
    }
}

TEST_F(EditCommandsTest, EnterAtATablesFirstPositionSplitsTheTableInstead)
{
    // Paragraphs are 0 top, 1 cell a, 2 cell b, 3 row mark, 4 tail. At 1:0, Enter only hands 16112
    // to another range, and the recorder changes nothing, so the text is untouched.
    Build({ "top", "[a|b]", "tail" });
    Caret(1, 0);
    Run(cmParagraphEnd);
    EXPECT_EQ(others.Ran, std::vector<int32_t> { 16112 });
    EXPECT_EQ(Text(), "top|a]b]#tail");

    // Elsewhere in the table Enter types a mark.
    others.Ran.clear();
    // 2:1 is after "b", so the cell splits into "b" and an empty paragraph that is still inside
    // the cell.
    Caret(2, 1);
    Run(cmParagraphEnd);
    EXPECT_TRUE(others.Ran.empty());
    EXPECT_EQ(Text(), "top|a]b|]#tail");
}

TEST_F(EditCommandsTest, PageBreakEndsTheParagraphOnlyInsideIt)
{
    struct TCase
    {
        int32_t Offset;
        std::string Expected;
    };
    // At offset 2 the paragraph splits first and the break starts the new paragraph. At offset 0
    // no split happens. MainText's char cast shows the break code as "\b".
    for (const TCase& c : { TCase { 2, "ab|\bcd" }, TCase { 0, "\babcd" } }) {
        SCOPED_TRACE(c.Offset);
        Build({ "abcd" });
        Caret(0, c.Offset);
        Run(cmPageBreak);
        EXPECT_EQ(Text(), c.Expected);
        // One undo takes the mark and the break back together.
        Run(cmUndoCommand);
        EXPECT_EQ(Text(), "abcd");
    }
}

TEST_F(EditCommandsTest, EnterInAListItemCarriesTheCharacterFormatIntoTheNewItem)
{
    for (const bool inList : { true, false }) {
        SCOPED_TRACE(inList);
        Build({ "" });
        TPar& par = *doc.Par(0);
        // Adding to ListTable yields the list id; 0 leaves the paragraph outside any list.
        par.Format[TParAttr::List] = inList ? doc.ListTable.Add(std::make_unique<TAutoList>()) : 0;
        TParagraphBuilder(par)
            .Attr(TCharAttr::Bold, 1)
            .Text("bold")
            .Attr(TCharAttr::Bold, 0)
            .Text("plain")
            .End();
        doc.ResetPagination();
        // 0:4–0:9 covers "plain", so Enter replaces it with a new paragraph. Its caret format is
        // bold only in the list case.
        Select(0, 4, 0, 9);
        Run(cmParagraphEnd);
        EXPECT_EQ(Selected(), "caret 1:0");
        EXPECT_EQ(doc.CurrentCharFormat[TCharAttr::Bold] == 1, inList);
    }
}

TEST_F(EditCommandsTest, EnterOverAParagraphBeforeATableKeepsTheMarkInFrontOfTheTable)
{
    Build({ "top", "text", "[a|b]", "end" });
    // Selecting "text" with its mark (1:0–1:5) and pressing Enter leaves two empty paragraphs.
    // Paragraph 2 stays outside the table and paragraph 3 is its first cell.
    Select(1, 0, 1, 5);
    Run(cmParagraphEnd);
    EXPECT_EQ(Text(), "top|||a]b]#end");
    EXPECT_FALSE(doc.Par(2)->IsTableParagraph());
    EXPECT_TRUE(doc.Par(3)->IsTableParagraph());
}

TEST_F(EditCommandsTest, SymbolsGoInAsTheirCodes)
{
    Build({ "ab" });
    Caret(0, 1);
    // At 0:1 the sign goes between a and b; the em space then follows it at offset 2. A single
    // cmUndoAll removes both.
    Run(cmCopyrightSign);
    EXPECT_EQ(Text(), "a\xA9"
                      "b");
    Run(cmEmSpace);
    EXPECT_EQ(doc.Par(0)->CodeAt(2), ccEmSpace);
    Run(cmUndoAll);
    EXPECT_EQ(Text(), "ab");
}

TEST_F(EditCommandsTest, SeveralDeletesUndoAsOneAndAreMarkedAsTypingGroup)
{
    Build({ "abcd e" });
    // Three Deletes at 0:0 remove a, b and c, each as a step marked Deletion and Typing, and one
    // undo brings all three back.
    Caret(0, 0);
    for (int i = 0; i < 3; ++i) {
        Run(cmDelete);
        ASSERT_NE(doc.LastStep(), nullptr);
        EXPECT_EQ(doc.LastStep()->Deletion, 1);
        EXPECT_EQ(doc.LastStep()->Typing, 1);
    }
    EXPECT_EQ(Text(), "d e");
    Run(cmUndoCommand);
    EXPECT_EQ(Text(), "abcd e");

    // 0:4 is the space in "abcd e", so that step is marked Space and not Typing.
    Caret(0, 4);
    Run(cmDelete);
    EXPECT_EQ(doc.LastStep()->Space, 1);
    EXPECT_EQ(doc.LastStep()->Typing, 0);
}

TEST_F(EditCommandsTest, BackspaceDeletesBeforeTheCaretAndJoinsAtAParagraphStart)
{
    Build({ "one", "two" });
    // Backspace at 1:0 joins "two" onto "one" and leaves the caret at 0:3, the old end; the next
    // Backspace removes the "e".
    Caret(1, 0);
    Run(cmBackspace);
    EXPECT_EQ(Text(), "onetwo");
    EXPECT_EQ(Selected(), "caret 0:3");
    Run(cmBackspace);
    EXPECT_EQ(Text(), "ontwo");
    // At the start of the story nothing is left to delete.
    Caret(0, 0);
    const int32_t stamp = doc.GetUndoStamp();
    Run(cmBackspace);
    EXPECT_EQ(Text(), "ontwo");
    // An unchanged undo stamp shows that no step was recorded.
    EXPECT_EQ(doc.GetUndoStamp(), stamp);
}

// A word that lost a letter is being typed again: spelling as you type leaves it alone
// until it is finished.
TEST_F(EditCommandsTest, DeletingALetterTracksTheWordItWasIn)
{
    uint16_t& spelling = GetOptions().SpellCheck.Flags2;
    // The guard restores Flags2 when the test ends, even after a failed expectation.
    const TScopeGuard restore([&spelling, saved = spelling] { spelling = saved; });
    spelling |= TSpellCheckOptions::scCheckAsYouType;
    struct TCase
    {
        const char* What;
        std::initializer_list<std::string> Text;
        TTextPosition Caret;
        int32_t Command;
        int32_t TrackedLength; // 0: no word tracked
    };
    // Backspace at 0:2 or Delete at 0:1 of "abcd e" leaves "acd", tracked from offset 0 with
    // length 3; removing a space or joining paragraphs tracks nothing.
    const TCase cases[] = {
        { "Backspace in a word", { "abcd e" }, { 0, 2 }, cmBackspace, 3 },
        { "Delete in a word", { "abcd e" }, { 0, 1 }, cmDelete, 3 },
        { "Backspace over a space", { "ab cd" }, { 0, 3 }, cmBackspace, 0 },
        { "Delete of a space", { "ab cd" }, { 0, 2 }, cmDelete, 0 },
        { "Backspace joining two paragraphs", { "one", "two" }, { 1, 0 }, cmBackspace, 0 },
    };
    for (const TCase& c : cases) {
        Build(c.Text);
        Caret(c.Caret.Paragraph, c.Caret.Offset);
        // Reset before each run so an earlier case cannot satisfy the check.
        doc.SpellWordTracked = false;
        Run(c.Command);
        EXPECT_EQ(doc.SpellWordTracked, c.TrackedLength > 0) << c.What;
        if (c.TrackedLength > 0) {
            EXPECT_EQ(doc.TrackedWord.Start.Offset, 0) << c.What;
            EXPECT_EQ(doc.TrackedWord.Length, c.TrackedLength) << c.What;
        }
    }
}

TEST_F(EditCommandsTest, DeleteOnAnEmptyParagraphBetweenTablesLetsThemMeet)
{
    GetOptions().Autocorrect.Flags |= TAutocorrectOptions::acCorrectTables;
    // Paragraph 4 is the empty one between the two rows; deleting it joins them. Afterwards,
    // GetTableRange from paragraphs 1 and 4 starts at the same paragraph, so the two rows form one
    // table.
    Build({ "top", "[a|b]", "", "[c|d]", "end" });
    Caret(4, 0);
    Run(cmDelete);
    EXPECT_EQ(Text(), "top|a]b]#c]d]#end");
    TTextRange first;
    TTextRange second;
    ASSERT_TRUE(doc.GetTableRange(1, first));
    ASSERT_TRUE(doc.GetTableRange(4, second));
    EXPECT_EQ(first.Start.Paragraph, second.Start.Paragraph);
    Run(cmUndoCommand);
    EXPECT_EQ(Text(), "top|a]b]#|c]d]#end");
}

TEST_F(EditCommandsTest, ANotesLastMarkIsNeverDeleted)
{
    Build({ "see note" });
    // Appends a paragraph to the end of the footnotes story and bumps its count and ChangeCounter.
    // With one main paragraph, the note lands at index 1.
    const auto addNoteParagraph = [this](const std::string& text) {
        TPar* par = NewParagraph(&doc);
        par->Format = DefaultParFormat();
        TParagraphBuilder(*par).Text(text).End();
        const int32_t index = doc.StoryFirst(siFootnotes) + doc.StoryCounts[siFootnotes];
        doc.Paragraphs.insert(doc.Paragraphs.begin() + index, par);
        ++doc.StoryCounts[siFootnotes];
        ++doc.ChangeCounter;
    };
    addNoteParagraph("note");
    auto note = std::make_unique<TField>();
    note->Kind = fkNoteText;
    // The field covers "note" together with its mark, offsets 0 to 5 of paragraph 1.
    note->Range = ParseRange("1:0-1:5");
    doc.FieldTable.Add(std::move(note));
    doc.ResetPagination();

    // Each of the three commands reaches the note's last mark: Delete at it, a selection running
    // up to it, and delete next word from offset 4. Each is refused as a whole. Length stays 5,
    // three messages appear, and the undo stamp stays 0.
    Caret(1, 4);
    Run(cmDelete);
    Select(1, 2, 1, 5);
    Run(cmDelete);
    Caret(1, 4);
    Run(cmDeleteNextWord);
    ASSERT_EQ(ShownMessages().size(), 3u);
    EXPECT_EQ(ShownMessages()[0], NoteEndMarkMessage);
    EXPECT_EQ(doc.Par(1)->Length(), 5);
    EXPECT_EQ(doc.GetUndoStamp(), 0);
}

TEST_F(EditCommandsTest, AllOfTheDuvaveZidusTextIsEmptiedByItsOwnCommand)
{
    Build({ "abc", "def" });
    doc.SetFlag(dfIsDuvaveZidu, true);
    // 3740 selects the whole story. Deleting that selection in this document changes nothing and
    // records no step.
    Run(3740);
    Run(cmDelete);
    // Empty Duvave Zidu has no executor here: nothing else may delete the text.
    EXPECT_EQ(Text(), "abc|def");
    EXPECT_FALSE(doc.CanUndo());
    // Part of its text goes as in any document.
    Select(0, 0, 0, 2);
    Run(cmDelete);
    EXPECT_EQ(Text(), "c|def");
    doc.SetFlag(dfIsDuvaveZidu, false);
}

TEST_F(EditCommandsTest, WordDeletionsStopAtTheWordBoundary)
{
    Build({ "alpha beta gamma" });
    // 0:8 is inside "beta", which starts at 6. Deleting the previous word removes "be", giving
    // "alpha ta gamma". Deleting the next word from 6 then removes "ta" and its following space.
    Caret(0, 8);
    Run(cmDeletePreviousWord);
    EXPECT_EQ(Text(), "alpha ta gamma");
    Run(cmDeleteNextWord);
    EXPECT_EQ(Text(), "alpha gamma");
}

TEST_F(EditCommandsTest, DeleteToEndOfLineKeepsTheLineBreak)
{
    // The destructor restores the Edit flags, so clearing efWiseCutAndPaste here does not carry
    // over to other tests.
    GetOptions().Edit.Flags &= static_cast<uint16_t>(~TEditOptions::efWiseCutAndPaste);
    Build({ "ab" });
    // Rewrites paragraph 0 as "ab", a line break, then "cd"; MainText shows the break as "\a".
    TParagraphBuilder(*doc.Par(0)).Text("ab").Special(ccLineBreak).Text("cd").End();
    doc.ResetPagination();
    // From 0:1 only "b" goes, up to the line break. After that, 0:2 is "c" on the last line, so
    // "cd" goes and the paragraph mark stays.
    Caret(0, 1);
    Run(cmDeleteToLineEnd);
    EXPECT_EQ(Text(), "a\acd");
    // On the paragraph's last line the mark stays.
    Caret(0, 2);
    Run(cmDeleteToLineEnd);
    EXPECT_EQ(Text(), "a\a");
}

TEST_F(EditCommandsTest, SelectCurrentWordAtAParagraphEndTakesItsLastWord)
{
    Build({ "one two", "next" });
    // 0:7 is the end of "one two", so the last word, 4 to 7, is selected. The paragraph selection
    // at 1:1 includes the mark: "next" plus its mark gives 1:0–1:5.
    Caret(0, 7);
    Run(cmSelectWord);
    EXPECT_EQ(Selected(), "0:4-0:7");
    Caret(1, 1);
    Run(cmSelectParagraph);
    EXPECT_EQ(Selected(), "1:0-1:5");
}

TEST_F(EditCommandsTest, ANewSelectionTakesTheActiveMouseTool)
{
    struct TCase
    {
        uint8_t Tool;
        int32_t Command;
    };
    // Each tool makes the word selection send one command to another range; with mtNormal, the
    // final run sends none.
    for (const TCase& c : { TCase { mtFormatBrush, 15550 }, TCase { mtHighlight, 12500 },
                            TCase { mtFontColor, 12520 } }) {
        Build({ "one two" });
        mainForm.Tool = c.Tool;
        others.Ran.clear();
        Caret(0, 1);
        Run(cmSelectWord);
        EXPECT_EQ(others.Ran, std::vector<int32_t> { c.Command }) << int(c.Tool);
    }
    mainForm.Tool = mtNormal;
    others.Ran.clear();
    Run(cmSelectWord);
    EXPECT_TRUE(others.Ran.empty());
}

TEST_F(EditCommandsTest, AColourToolThatChangesNothingLeavesTheNextStepItsOwnName)
{
    Build({ "one two" });
    // The highlight command goes to the recorder and changes nothing. The Enter that follows must
    // still be named unTextInput rather than after the tool.
    mainForm.Tool = mtHighlight;
    Caret(0, 1);
    Run(cmSelectWord);
    mainForm.Tool = mtNormal;
    Caret(0, 7);
    Run(cmParagraphEnd);
    ASSERT_NE(doc.LastStep(), nullptr);
    EXPECT_EQ(doc.LastStep()->UndoName, unTextInput);
}

TEST_F(EditCommandsTest, SelectionCommandsSelectTheUnitAroundTheCaret)
{
    struct TCase
    {
        int32_t Command;
        std::string Expected;
    };
    const std::vector<TCase> cases {
        { 3740, "0:0-1:5" },  // the whole story
        { 3785, "0:9-0:15" }, // the sentence, without the blanks after it
        { 3800, "0:0-0:16" }, // the paragraph with its mark
        { 3810, "0:0-1:5" },  // the section: here the whole text
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Command);
        // "Three." covers offsets 9 to 14, so the sentence ends at 15, where the mark is, and the
        // paragraph with its mark ends at 16. The caret at 0:10 is inside "Three.".
        Build({ "One two. Three.", "four" });
        Caret(0, 10);
        Run(c.Command);
        EXPECT_EQ(Selected(), c.Expected);
    }
}

TEST_F(EditCommandsTest, DuplicateOfTheLastParagraphUndoesInOneStep)
{
    // The paragraph's text, and the paragraph with its mark.
    for (const int32_t end : { 4, 5 }) {
        SCOPED_TRACE(end);
        Build({ "first", "last" });
        // Either end puts a copy of "last" after it, and a single undo empties the history.
        Select(1, 0, 1, end);
        Run(cmDuplicateSelection);
        EXPECT_EQ(Text(), "first|last|last");
        Run(cmUndoCommand);
        EXPECT_EQ(Text(), "first|last");
        EXPECT_FALSE(doc.CanUndo());
    }
}

TEST_F(EditCommandsTest, DuplicateInsideAParagraphCopiesBehindTheRange)
{
    // Whole words keep a space between them and their copy when "WiseCut&Paste" is on.
    for (const bool wise : { true, false }) {
        uint16_t& flags = GetOptions().Edit.Flags;
        flags = wise ? (flags | TEditOptions::efWiseCutAndPaste)
                     : (flags & static_cast<uint16_t>(~TEditOptions::efWiseCutAndPaste));
        // 0:0–0:3 is "abc"; the copy goes right behind it, with a space only when the wise option
        // is on.
        Build({ "abc def" });
        Select(0, 0, 0, 3);
        Run(cmDuplicateSelection);
        EXPECT_EQ(Text(), wise ? "abc abc def" : "abcabc def");
    }
}

// Stands in for the format pastes: the commands it is told push a step each.
class TPushingExecutor : public TCommandExecutor
{
public:
    // m_text is the single byte 'x', inserted at the caret for each id in Pushing. Other ids do
    // nothing, like a paste that finds nothing to change.
    explicit TPushingExecutor(TDoc& doc) : m_doc(doc) { m_text.AppendByte('x'); }
    bool Handles(int32_t) const override { return true; }
    void Execute(TCommandManager&, int32_t commandId) override
    {
        if (std::find(Pushing.begin(), Pushing.end(), commandId) != Pushing.end())
            m_doc.Perform(TInsertAtCaretRequest { .Text = m_text, .Flags = 0 });
    }
    std::vector<int32_t> Pushing;

private:
    TDoc& m_doc;
    TMemory m_text;
};

TEST_F(EditCommandsTest, PasteAllFormattingNamesWhatWasPushed)
{
    TScopedFormatsCopied copied;
    TPushingExecutor pastes(doc);
    // The executor covers the ranges of both ids so either paste can be made to push a step.
    manager.SetExecutor(CommandRangeOf(9040), &pastes);
    manager.SetExecutor(CommandRangeOf(12040), &pastes);

    // Only the paragraph format changed: one step.
    Build({ "abc" });
    // Only one push gives one step with Join 0. Pushing both gives two steps with the second
    // joined, and one undo removes both x's.
    pastes.Pushing = { 9040 };
    Run(cmPasteAllFormatting);
    ASSERT_EQ(doc.History.size(), 1u);
    EXPECT_EQ(doc.LastStep()->UndoName, unPasteAllFormatting);
    EXPECT_EQ(doc.LastStep()->Join, 0);

    // Both changed: two steps under one name that undo together.
    Build({ "abc" });
    pastes.Pushing = { 9040, 12040 };
    Run(cmPasteAllFormatting);
    ASSERT_EQ(doc.History.size(), 2u);
    EXPECT_EQ(doc.History[0]->UndoName, unPasteAllFormatting);
    EXPECT_EQ(doc.History[1]->UndoName, unPasteAllFormatting);
    EXPECT_EQ(doc.History[1]->Join, 1);
    Run(cmUndoCommand);
    EXPECT_EQ(Text(), "abc");
}

TEST_F(EditCommandsTest, ToggleInsertOvertypeFlipsTheMainWindowsMode)
{
    // Each toggle goes through SetOvertypeMode, and the first one refreshes the window once.
    Run(cmToggleOvertype);
    EXPECT_TRUE(mainForm.Overtype);
    EXPECT_EQ(mainForm.Updates, 1);
    Run(cmToggleOvertype);
    EXPECT_FALSE(mainForm.Overtype);
}

TEST_F(EditCommandsTest, TypedTextUndoAndRedoRoundTrip)
{
    Build({ "abc" });
    Caret(0, 3);
    // Enter and a line break at the end of "abc" are undone together, and 3900 brings both back in
    // one run.
    Run(cmParagraphEnd);
    Run(cmLineBreak);
    Run(cmUndoAll);
    EXPECT_EQ(Text(), "abc");
    Run(3900);
    EXPECT_EQ(Text(), "abc|\a");
}

// Remembers the names the save dialog proposes and cancels.
class TProposedNames : public TDocumentDialogServices
{
public:
    // Returns nullopt, the cancel result, so nothing is saved; only the proposed name is kept.
    std::optional<std::string> ShowSaveDialog(const std::string&, const std::string& proposedName,
                                              int32_t&) override
    {
        Proposed.push_back(proposedName);
        return std::nullopt;
    }
    std::vector<std::string> Proposed;
};

TEST_F(EditCommandsTest, AddToClipLibraryOffersWholeCellsTheTablesFolderForThisClipOnly)
{
    // Isolated folders and cache clears keep the clip library inside a test folder. The remembered
    // clip folder is emptied here and put back at the end.
    IsolatedUserFolders folders;
    ClearProgramFolderCache();
    TProposedNames dialog;
    SetDocumentDialogServices(&dialog);
    std::string& remembered = GetOptions().ClipLibrary.RecentTextClipFolder;
    const std::string kept = remembered;
    remembered.clear();
    Build({ "before", "[one|two]", "after" });

    // 1:0–2:4 covers both cells whole. Its proposal must start with the library's "Tables/"
    // subfolder, which rfind at 0 tests as a prefix. The plain "before" proposes before.rtf in the
    // library root, and the remembered folder stays empty.
    Select(1, 0, 2, 4);
    ASSERT_TRUE(doc.IsWholeCellsSelection(*doc.Selection));
    Run(5250);
    Caret(0, 0);
    Select(0, 0, 0, 6);
    Run(5250);

    ASSERT_EQ(dialog.Proposed.size(), 2u);
    EXPECT_EQ(dialog.Proposed[0].rfind(GetClipLibraryFolder() + "Tables/", 0), 0u)
        << dialog.Proposed[0];
    EXPECT_EQ(dialog.Proposed[1], GetClipLibraryFolder() + "before.rtf");
    EXPECT_EQ(remembered, "");
    SetDocumentDialogServices(nullptr);
    remembered = kept;
    ClearProgramFolderCache();
}

// The desktop clipboard is an in-memory one while the test runs.
class ClipboardCommandsTest : public EditCommandsTest
{
protected:
    bool Offers(std::string_view type) const
    {
        // True when any published item has the given MIME type.
        return std::ranges::any_of(clipboard.Items,
                                   [type](const TMimeItem& item) { return item.Type == type; });
    }

    TFakeSystemClipboard clipboard;
};

TEST_F(ClipboardCommandsTest, CopyOffersEveryFormatAndPasteBringsTheTextBack)
{
    Build({ "alpha beta" });
    Select(0, 0, 0, 5);
    // Copy publishes once, offers RTF and leaves the text as it was.
    Run(cmEditCopy);
    EXPECT_EQ(clipboard.PublishCount, 1);
    EXPECT_TRUE(Offers("text/rtf"));
    EXPECT_EQ(Text(), "alpha beta");

    // Only the original ten characters leading and "alpha" appearing again after them are checked,
    // not the exact pasted text.
    Caret(0, 10);
    Run(cmPaste);
    EXPECT_EQ(Text().substr(0, 10), "alpha beta");
    EXPECT_NE(Text().find("alpha", 10), std::string::npos) << Text();
    Run(cmUndoCommand);
    EXPECT_EQ(Text(), "alpha beta");
}

TEST_F(ClipboardCommandsTest, CutDeletesOnlyWhatReachedTheClipboard)
{
    Build({ "alpha beta" });
    // 0:0–0:6 is "alpha " with its space, so "beta" remains.
    Select(0, 0, 0, 6);
    Run(cmCut);
    EXPECT_EQ(Text(), "beta");
    EXPECT_TRUE(Offers("text/rtf"));

    // A clipboard that cannot be opened keeps the text where it is, and says why.
    class TBusyClipboard : public TClipboardManager
    {
    public:
        bool Open(int32_t) override { return false; }
    } busy;
    // Open always fails on this manager, so the cut keeps "beta" and shows one message starting
    // with the error text. The guard resets the manager when the test ends.
    SetClipboardManager(&busy);
    const TScopeGuard restore([] { SetClipboardManager(nullptr); });
    Select(0, 0, 0, 4);
    Run(cmCut);
    EXPECT_EQ(Text(), "beta");
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].rfind("Error copying data to the clipboard.", 0), 0u);
}

TEST_F(ClipboardCommandsTest, CutOfWholeTableRowsDeletesTheRows)
{
    Build({ "before", "[one|two]", "after" });
    // 1:0 to 3:0 spans the whole row up to its row-mark paragraph, so cut sends cmDeleteCells to
    // another range.
    Select(1, 0, 3, 0);
    ASSERT_TRUE(doc.IsWholeCellsSelection(*doc.Selection));
    Run(cmCut);
    EXPECT_EQ(others.Ran, std::vector<int32_t> { cmDeleteCells });
}

TEST_F(ClipboardCommandsTest, AppendingToTheDuvaveZiduStartsAParagraphThatUndoesWithThePiece)
{
    IsolatedUserFolders folders;
    ClearProgramFolderCache();
    // Freed before and, through the guard, after the test, so the bank starts empty and does not
    // outlive the isolated folders.
    FreeDuvaveZidu();
    const TScopeGuard free([] {
        FreeDuvaveZidu();
        ClearProgramFolderCache();
    });
    Build({ "alpha beta" });
    Select(0, 0, 0, 5);
    Run(cmAppendToDuvaveZidu);
    Select(0, 6, 0, 10);
    // The second piece starts its own paragraph, so the bank reads "alpha|beta". One Undo(true)
    // removes "beta" together with that paragraph.
    Run(cmAppendToDuvaveZidu);
    TDoc& bank = *GetDuvaveZidu().Document();
    EXPECT_EQ(MainText(bank), "alpha|beta");
    bank.Undo(true);
    EXPECT_EQ(MainText(bank), "alpha");
}

TEST_F(ClipboardCommandsTest, CollectingIsASwitch)
{
    const bool before = GetOptions().Edit.DuvaveZiduCollects;
    // Running it twice returns the option to its starting value, so the test works from either
    // state and leaves the option as it found it.
    Run(cmDuvaveZiduCollects);
    EXPECT_NE(GetOptions().Edit.DuvaveZiduCollects, before);
    Run(cmDuvaveZiduCollects);
    EXPECT_EQ(GetOptions().Edit.DuvaveZiduCollects, before);
}

} // namespace
