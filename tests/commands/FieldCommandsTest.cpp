/*
 * Exercises the field, hyperlink, note, bookmark, index and lock commands of the Edit executor
 * against one document shown in a window. Each test builds paragraphs, inserts fields through
 * document requests, places the caret or a selection, runs a command id through the command
 * manager, and then checks the text, the field list, the selection, the undo history or what the
 * fake dialogs recorded. The fixture constructor swaps the global main form, message presenter,
 * field and document dialogs and string prompt for fakes, and the destructor resets them. The fake
 * message and prompt state lives in function-local statics that each test resets. The fixture also
 * saves and restores the internal option flags and the remembered index instruction, which the
 * commands may change.
 */
#include "commands/FieldCommands.h"

#include "commands/CommandManager.h"
#include "commands/EditCommands.h"
#include "commands/FieldDialogServices.h"
#include "commands/PanelServices.h"
#include "documents/DocDispatcher.h"
#include "documents/DocumentDialogServices.h"
#include "editing/Operation.h"
#include "editing/OperationRequests.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/StringPrompt.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FieldResults.h"
#include "model/MainFormServices.h"
#include "model/Notes.h"
#include "model/Par.h"
#include "model/UndoNames.h"
#include "support/DocumentSelection.h"
#include "support/ParagraphBuilder.h"
#include "support/TableBuilder.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Main form stub: overtype is always off, the mouse tool is always the normal one, and update
// requests are ignored.
class TFieldMainForm : public TMainFormServices
{
public:
    void RequestUpdate() override {}
    bool IsOvertypeMode() const override { return false; }
    void SetOvertypeMode(bool) override {}
    uint8_t MouseTool() const override { return mtNormal; }
};

// Claims every id and does nothing. It is installed for the non-Edit ranges, so a command routed
// outside Edit is swallowed instead of failing.
class TNoExecutor : public TCommandExecutor
{
public:
    bool Handles(int32_t) const override { return true; }
    void Execute(TCommandManager&, int32_t) override {}
};

// Shown records each message text in the order presented; Answers is a script that is consumed
// from the front.
struct TMessages
{
    std::vector<std::string> Shown;
    std::deque<int32_t> Answers;
};

// A function-local static, so the plain-function presenter callback can reach it; tests reset it
// with Messages() = {}.
TMessages& Messages()
{
    static TMessages messages;
    return messages;
}

// Records the text, then pops the next scripted answer. Once the script is empty it returns mrOk,
// so an unscripted message counts as acknowledged.
int32_t AnswerMessage(TMsgDlgType, const std::string& text, TMsgDlgButtons)
{
    Messages().Shown.push_back(text);
    if (Messages().Answers.empty())
        return mrOk;
    const int32_t answer = Messages().Answers.front();
    Messages().Answers.pop_front();
    return answer;
}

// The dialogs the commands open, answering as a test sets them up.
class TFakeFieldDialogs : public TFieldDialogServices
{
public:
    bool HasEditFieldDialog() const override { return true; }
    // Records the field type once per call, not once per instruction. ModifyProperties uses this
    // to check that a single dialog opened, for the date kind, even though two date fields change.
    bool EditFieldDialog(TDoc&, int32_t& fieldType,
                         std::vector<std::u16string>& instructions) override
    {
        FieldTypes.push_back(fieldType);
        // The dialog answers with what follows the keyword.
        for (std::u16string& instruction : instructions)
            instruction = FieldSwitch;
        return true;
    }
    bool HasIndexFieldDialog() const override { return true; }
    // Records the instruction it was offered, then appends IndexSwitches. For example, "INDEX"
    // with " \h" becomes "INDEX \h", which the index test later expects to be remembered in the
    // options.
    bool EditIndexField(std::u16string& instruction, bool) override
    {
        IndexInstructions.push_back(instruction);
        instruction += IndexSwitches;
        return true;
    }
    bool HasIndexEntryDialog() const override { return true; }
    // Records the proposed instruction and returns EntryAnswer, which defaults to
    // IndexEntryCancelled, so no entry is inserted and only the proposal is checked.
    int32_t EditIndexEntry(std::u16string& instruction) override
    {
        EntryInstructions.push_back(instruction);
        return EntryAnswer;
    }
    std::vector<int32_t> FieldTypes;
    std::u16string FieldSwitch;
    std::vector<std::u16string> IndexInstructions;
    std::u16string IndexSwitches;
    std::vector<std::u16string> EntryInstructions;
    int32_t EntryAnswer { IndexEntryCancelled };
};

class TFakeOpenDialog : public TDocumentDialogServices
{
public:
    // Notes whether multiple selection was on when the dialog was shown, then returns Chosen; an
    // empty Chosen stands for a cancelled dialog.
    std::vector<std::string> ShowOpenDialog(int32_t&, bool&) override
    {
        ShownWithMultiSelect = MultiSelect;
        return Chosen;
    }
    bool OpenDialogMultiSelect() const override { return MultiSelect; }
    void SetOpenDialogMultiSelect(bool on) override { MultiSelect = on; }

    std::vector<std::string> Chosen;
    // Starts true; the AutoMark tests expect the command to switch it off for the dialog and turn
    // it back on afterwards on every path.
    bool MultiSelect { true };
    bool ShownWithMultiSelect { true };
};

// Narrows each UTF-16 unit to a char by truncation, which is exact only for ASCII; every string
// these tests compare is ASCII.
std::string Utf8(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

// The prompt answers with this text.
std::string& PromptAnswer()
{
    static std::string answer;
    return answer;
}

// Holds the length limit most recently passed to the prompt, so a test can check the limit the
// command asked for.
int32_t& PromptMaxLength()
{
    static int32_t maxLength = 0;
    return maxLength;
}

// Stands in for the string prompt: it stores the length limit, hands back PromptAnswer() as the
// typed text, and always accepts; the title and validator are ignored.
bool AnswerPrompt(std::string& text, const std::string&, const TStringValidator&, int32_t maxLength)
{
    PromptMaxLength() = maxLength;
    text = PromptAnswer();
    return true;
}

// A document shown in a window, the target of the field commands run through a command
// manager that has the Edit executor.
class FieldCommandsTest : public testing::Test
{
protected:
    // The options are copied in the member initialisers, before any command runs, so the
    // destructor can put them back whatever a test changed.
    FieldCommandsTest()
        : m_savedInternal(GetOptions().Internal.Flags),
          m_savedIndexInstruction(GetOptions().Internal.IndexInstruction)
    {
        // The loop starts at 1, so range 0 is not assigned by it. Each later range gets the no-op
        // executor, and then the Edit range is set to the executor under test.
        for (int range = 1; range < CommandRangeCount; ++range)
            manager.SetExecutor(static_cast<TCommandRange>(range), &others);
        manager.SetExecutor(TCommandRange::Edit, &executor);
        SetMainForm(&mainForm);
        SetMessagePresenter(AnswerMessage);
        Messages() = {};
        SetFieldDialogServices(&dialogs);
        SetDocumentDialogServices(&openDialog);
        SetStringPromptRunner(AnswerPrompt);
        // Gives the initial paragraph the default format and closes it with the builder's End
        // before the document is made active.
        doc.Par(0)->Format = DefaultParFormat();
        TParagraphBuilder(*doc.Par(0)).End();
        SetActiveDoc(&doc);
    }
    // Services are cleared roughly in reverse order of installation, starting with the active
    // document, so no global is left pointing at this fixture's members after they are destroyed.
    ~FieldCommandsTest() override
    {
        SetActiveDoc(nullptr);
        SetStringPromptRunner(nullptr);
        SetDocumentDialogServices(nullptr);
        SetFieldDialogServices(nullptr);
        SetMessagePresenter(nullptr);
        SetMainForm(nullptr);
        GetOptions().Internal.Flags = m_savedInternal;
        GetOptions().Internal.IndexInstruction = m_savedIndexInstruction;
    }

    // Fills the main story from the strings, one paragraph each, through the support helper.
    void Build(std::initializer_list<std::string> paragraphs)
    {
        BuildMainParagraphs(doc, paragraphs);
    }

    void Caret(int32_t paragraph, int32_t offset) { PlaceCaret(doc, paragraph, offset); }

    void Select(int32_t p1, int32_t o1, int32_t p2, int32_t o2) { SelectText(doc, p1, o1, p2, o2); }

    void Run(int32_t commandId) { manager.ExecuteCommand(commandId); }

    // Flattens the main story: each paragraph's codes except its last (the paragraph end) are cast
    // to char, and paragraphs are joined with "|". For example, "ab" and "c" give "ab|c". Field
    // marks show up as their own characters, such as "\x11" in the footnote test. pop_back assumes
    // at least one paragraph.
    std::string Text()
    {
        std::string text;
        for (int32_t p = 0; p <= doc.StoryLast(siMainText); ++p) {
            const TPar& par = *doc.Par(p);
            for (int32_t at = 0; at + 1 < par.Length(); ++at)
                text += static_cast<char>(par.CodeAt(at));
            text += "|";
        }
        text.pop_back();
        return text;
    }

    // The fields of a type in document order.
    std::vector<TField*> Fields(int32_t typeCode)
    {
        // The field list is refreshed first, so it reflects the most recent edit before it is
        // filtered.
        doc.UpdateFieldList();
        std::vector<TField*> fields;
        for (TField* field : doc.FieldList)
            if (field->Kind == fkField && field->TypeCode == typeCode)
                fields.push_back(field);
        return fields;
    }

    // The selected span becomes the link's text because the display text is empty. The last
    // hyperlink in document order is returned, which is the new one only when the tests add links
    // left to right.
    TField* AddLink(int32_t paragraph, int32_t from, int32_t to, const std::u16string& instruction)
    {
        Select(paragraph, from, paragraph, to);
        doc.Perform(TInsertHyperlinkRequest { .Instruction = instruction, .DisplayText = u"" });
        return Fields(ftHyperlink).back();
    }

    // Inserts at the caret and returns the last field of the type in document order, or null if
    // there is none; AddField callers that add several fields work from right to left.
    TField* AddField(int32_t paragraph, int32_t offset, uint8_t typeCode,
                     const std::u16string& instruction)
    {
        Caret(paragraph, offset);
        doc.Perform(TInsertFieldOfTypeRequest { .TypeCode = typeCode, .Instruction = instruction });
        std::vector<TField*> fields = Fields(typeCode);
        return fields.empty() ? nullptr : fields.back();
    }

    // A footnote at the offset of paragraph 0; returns its text container.
    TField* AddFootnote(int32_t offset)
    {
        Caret(0, offset);
        TInsertNote_Options options;
        options.Kind = 1;
        doc.Perform(TInsertNoteRequest { .Options = options });
        // After the insert, the selection should be in the footnotes story. Otherwise null comes
        // back, which the tests stop on with ASSERT_NE.
        return doc.GetSelectionStory() == siFootnotes ? NoteAtCaret() : nullptr;
    }

    // Scans the footnotes story for the note whose range contains the caret, with both ends
    // counted as inside; returns null when none does.
    TField* NoteAtCaret()
    {
        std::vector<TField*> notes;
        doc.CollectStoryFields(notes, siFootnotes);
        for (TField* note : notes) {
            const TTextRange range = doc.GetFieldRange(note);
            if (ComparePositions(range.Start, doc.Caret) <= 0 &&
                ComparePositions(doc.Caret, range.End) <= 0)
                return note;
        }
        return nullptr;
    }

    // The reference mark lives in the main text, so this is where the caret lands when a command
    // goes to a footnote's reference.
    TTextPosition ReferenceStart(TField* note)
    {
        return doc.GetFieldRange(note->ReferenceMark).Start;
    }

    // Compares only paragraph and offset; any other members of the positions are ignored.
    static bool SamePlace(const TTextPosition& a, const TTextPosition& b)
    {
        return a.Paragraph == b.Paragraph && a.Offset == b.Offset;
    }

    TFieldMainForm mainForm;
    TNoExecutor others;
    TEditCommands executor;
    TCommandManager manager;
    TFakeFieldDialogs dialogs;
    TFakeOpenDialog openDialog;
    TDoc doc { TDocVisibility::WithWindow };

private:
    // Option values that the commands under test can change, restored by the destructor.
    uint32_t m_savedInternal;
    std::u16string m_savedIndexInstruction;
};

TEST_F(FieldCommandsTest, CommandsWaitingForADialogOrPageAreNotHandled)
{
    // Without field dialog services, every command that needs one of those dialogs or pages must
    // report that it is not handled.
    SetFieldDialogServices(nullptr);
    // The hyperlink, table-of-contents, field, note, index dialogs and the Control Board
    // pages are absent: their commands stay disabled.
    for (int32_t id : { 4530, 4532, 4533, 4536, 4538, 4540, 4541, 4600, 4601, 4930, 5050, 5074,
                        5295, 5300, 5301, 5305, 5310, 5320, 5330 })
        EXPECT_FALSE(executor.Handles(id)) << id;
    // These need none.
    for (int32_t id :
         { 4510, 4511, 4531, 4534, 4535, 4537, 4545, 4546, 4547, 4548, 4550, 4555, 4560,
           4561, 4565, 4620, 4630, 4640, 4645, 4650, 4655, 4900, 4910, 4915, 4920, 4925,
           5000, 5051, 5052, 5057, 5058, 5059, 5062, 5063, 5064, 5065, 5066, 5067, 5068,
           5069, 5070, 5075, 5076, 5080, 5081, 5085, 5086, 5303, 5315, 5316, 5331, 5332,
           5333, 5334, 5335, 5350, 5351, 5352, 5353, 5354, 5355 })
        EXPECT_TRUE(executor.Handles(id)) << id;
    // With the fake dialogs back, only these four ids are checked again; the fake provides the
    // field, index and index entry dialogs.
    SetFieldDialogServices(&dialogs);
    for (int32_t id : { 5295, 5300, 5301, 5330 })
        EXPECT_TRUE(executor.Handles(id)) << id;
}

// Three links cover "one" (0 to 3), "two" (4 to 7) and "three" (8 to 13). The selection from 1 to
// 10 touches each link only in part, yet each whole link becomes one item, in document order.
TEST_F(FieldCommandsTest, SelectHyperlinkSelectsEveryLinkAsOneMultipleSelection)
{
    Build({ "one two three four" });
    AddLink(0, 0, 3, u"HYPERLINK \"http://a.example\"");
    AddLink(0, 4, 7, u"HYPERLINK \"http://b.example\"");
    AddLink(0, 8, 13, u"HYPERLINK \"http://c.example\"");
    const std::vector<TField*> links = Fields(ftHyperlink);
    ASSERT_EQ(links.size(), 3u);
    Select(0, 1, 0, 10);

    Run(4550);

    ASSERT_EQ(doc.Selection->Count(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        const TTextRange link = doc.GetFieldRange(links[static_cast<size_t>(i)]);
        EXPECT_TRUE(SamePlace(doc.Selection->Item(i).Start, link.Start)) << i;
        EXPECT_TRUE(SamePlace(doc.Selection->Item(i).End, link.End)) << i;
    }
    EXPECT_TRUE(doc.PositionInSelection(doc.Caret));
}

// The bookmark covers "target" at offsets 9 to 15. Both links point to it and cover "aa" (0 to 2)
// and "bb" (3 to 5).
TEST_F(FieldCommandsTest, OpenHyperlinkAsksOnceForSeveralLinksAndNotForOne)
{
    Build({ "aa bb cc target" });
    Select(0, 9, 0, 15);
    doc.Perform(TInsertBookmarkRequest { .Name = u"target" });
    AddLink(0, 0, 2, u"HYPERLINK \\l \"target\"");
    AddLink(0, 3, 5, u"HYPERLINK \\l \"target\"");

    struct TCase
    {
        int32_t SelectTo;
        std::deque<int32_t> Answers;
        size_t Questions;
        bool Followed;
    };
    // A selection from 1 to 4 spans both links, so one question is asked and its answer decides
    // whether the link is followed. A selection from 1 to 1 is a caret in the first link: no
    // question, and the link is followed.
    const TCase cases[] = {
        { 4, { mrNo }, 1, false },
        { 4, { mrYes }, 1, true },
        { 1, {}, 0, true },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.SelectTo);
        Messages() = {};
        Messages().Answers = c.Answers;
        Select(0, 1, 0, c.SelectTo);

        Run(4545);

        EXPECT_EQ(Messages().Shown.size(), c.Questions);
        // A followed link to the bookmark goes there.
        EXPECT_EQ(doc.Caret.Offset >= 9, c.Followed);
    }
}

// The link covers "site" (8 to 12), and the caret at 9 is inside it. Deleting removes the link's
// text as well, which leaves the two blanks that stood around it.
TEST_F(FieldCommandsTest, DeleteHyperlinkRemovesLinkAndTextAndOneUndoRestoresBoth)
{
    Build({ "see the site now" });
    AddLink(0, 8, 12, u"HYPERLINK \"http://example.org\"");
    Caret(0, 9);

    Run(4565);

    EXPECT_EQ(Text(), "see the  now");
    EXPECT_TRUE(Fields(ftHyperlink).empty());
    // A single undo must bring back both the text and the field at its old offsets, so the
    // deletion has to be one undo step.
    doc.Undo(true);
    EXPECT_EQ(Text(), "see the site now");
    ASSERT_EQ(Fields(ftHyperlink).size(), 1u);
    const TTextRange link = doc.GetFieldRange(Fields(ftHyperlink).front());
    EXPECT_EQ(link.Start.Offset, 8);
    EXPECT_EQ(link.End.Offset, 12);
}

// The table of contents goes in at offset 6, the blank between the two words. The caret at 7 lies
// past its start, and the text including the field's result is captured to compare after undo.
TEST_F(FieldCommandsTest, DeleteTableOfContentsRemovesItsTextAndOneUndoRestoresIt)
{
    Build({ "before after" });
    ASSERT_NE(AddField(0, 6, ftToc, u"\\o \"1-3\""), nullptr);
    const std::string withToc = Text();
    Caret(0, 7);

    Run(4655);

    EXPECT_EQ(Text(), "before after");
    EXPECT_TRUE(Fields(ftToc).empty());
    doc.Undo(true);
    EXPECT_EQ(Text(), withToc);
    EXPECT_EQ(Fields(ftToc).size(), 1u);
}

// Each iteration rebuilds the paragraph and clears pagination. Only the page-number field leaves
// the document paginated after the command runs; the date field does not.
TEST_F(FieldCommandsTest, UpdatingPageDependentFieldsPaginatesFirst)
{
    for (const auto& [type, paginates] :
         { std::pair { uint8_t { ftPage }, true }, std::pair { uint8_t { ftDate }, false } }) {
        SCOPED_TRACE(type);
        Build({ "page " });
        ASSERT_NE(AddField(0, 5, type, u""), nullptr);
        Caret(0, 5);
        doc.ResetPagination();
        ASSERT_FALSE(doc.Flag(dfPaginated));

        Run(4900);

        EXPECT_EQ(doc.Flag(dfPaginated), paginates);
    }
}

TEST_F(FieldCommandsTest, ModifyPropertiesChangesEveryFieldOfTheKindAsOneInsertFieldStep)
{
    Build({ "a b c" });
    // From the end back, so that each result leaves the earlier offsets in place.
    AddField(0, 5, ftTime, u"");
    AddField(0, 3, ftDate, u"");
    AddField(0, 1, ftDate, u"");
    const std::vector<TField*> dates = Fields(ftDate);
    ASSERT_EQ(dates.size(), 2u);
    const std::u16string before = dates.front()->Instruction;
    // Length() - 1 leaves out the paragraph end, so the selection covers the whole visible text
    // with all three fields.
    Select(0, 0, 0, doc.Par(0)->Length() - 1);
    dialogs.FieldSwitch = u"\\@ \"yyyy\"";

    Run(4930);

    // The first field's kind decides which fields take part.
    EXPECT_EQ(dialogs.FieldTypes, (std::vector<int32_t> { ftDate }));
    for (TField* date : dates)
        EXPECT_EQ(date->Instruction, before + u" " + dialogs.FieldSwitch);
    EXPECT_EQ(Fields(ftTime).front()->Instruction.find(u"yyyy"), std::u16string::npos);
    ASSERT_NE(doc.LastStep(), nullptr);
    EXPECT_EQ(doc.LastStep()->UndoName, unInsertField);

    // One undo restores both date fields, which shows that all the changes were recorded in a
    // single step.
    doc.Undo(true);
    for (TField* date : dates)
        EXPECT_EQ(date->Instruction, before);
}

TEST_F(FieldCommandsTest, DeleteFootnoteRemovesTheReferenceWithItsNote)
{
    Build({ "one two" });
    // The first footnote adds a reference character at offset 3, so the text runs "one", the mark,
    // then " two". Offset 8 then lies at the end of the paragraph, where the second footnote goes.
    TField* gone = AddFootnote(3);
    TField* kept = AddFootnote(8);
    ASSERT_NE(gone, nullptr);
    ASSERT_NE(kept, nullptr);
    Select(0, 0, 0, 5);

    Run(5063);

    // The selection from 0 to 5 covers the first reference. Deleting removes that mark and its
    // note, which leaves "one two" followed by the second reference mark and only the kept note.
    EXPECT_EQ(Text(), "one two\x11");
    std::vector<TField*> notes;
    doc.CollectStoryFields(notes, siFootnotes);
    EXPECT_EQ(notes, std::vector<TField*> { kept });
}

TEST_F(FieldCommandsTest, GoToFootnoteFromTheReferenceAndBack)
{
    Build({ "one two three" });
    TField* first = AddFootnote(3);
    TField* second = AddFootnote(8);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    // Right after the second reference mark: that footnote's text.
    const TTextPosition afterSecond = doc.GetFieldRange(second->ReferenceMark).End;
    // Running the same command twice goes from just after the reference to the start of the note's
    // text, and then back to the reference start with no selection left.
    Caret(afterSecond.Paragraph, afterSecond.Offset);
    Run(5065);
    EXPECT_TRUE(SamePlace(doc.Caret, doc.GetFieldRange(second).Start));

    // From inside that note back to its reference.
    Run(5065);
    EXPECT_TRUE(SamePlace(doc.Caret, ReferenceStart(second)));
    EXPECT_FALSE(doc.HasSelection());
}

TEST_F(FieldCommandsTest, NextFootnoteMovesFromReferenceToReferenceAndStaysOnTheLast)
{
    Build({ "one two three four" });
    std::vector<TField*> notes;
    // Each offset counts the references inserted before it. For example, 8 is "two" moved right by
    // the first mark.
    for (int32_t offset : { 3, 8, 14 })
        notes.push_back(AddFootnote(offset));
    ASSERT_EQ(notes.size(), 3u);
    Caret(0, 0);

    // Next moves to each reference in order and stays on the third when there is none after it.
    // Previous then goes back to the second.
    for (TField* note : { notes[0], notes[1], notes[2], notes[2] }) {
        Run(5068);
        EXPECT_TRUE(SamePlace(doc.Caret, ReferenceStart(note)));
    }
    Run(5067);
    EXPECT_TRUE(SamePlace(doc.Caret, ReferenceStart(notes[1])));
}

TEST_F(FieldCommandsTest, InsertFootnoteInsideAFootnoteOnlyMovesTheCaretAfterItsReference)
{
    Build({ "one two" });
    TField* note = AddFootnote(3);
    ASSERT_NE(note, nullptr);
    const int32_t notesBefore = doc.StoryCounts[siFootnotes];
    // AddFootnote leaves the caret in the footnote's text. Running the insert command there must
    // add no note and no undo step, and only move the caret just past the note's reference mark.
    const int32_t stamp = doc.GetUndoStamp();

    Run(5051);

    EXPECT_EQ(doc.StoryCounts[siFootnotes], notesBefore);
    EXPECT_EQ(doc.GetUndoStamp(), stamp);
    EXPECT_TRUE(SamePlace(doc.Caret, doc.GetFieldRange(note->ReferenceMark).End));
}

TEST_F(FieldCommandsTest, NewBookmarkTurnsBlanksIntoUnderscores)
{
    Build({ "some text here" });
    Select(0, 0, 0, 4);
    PromptAnswer() = "my first mark";

    Run(4531);

    // The bookmark name is asked for with a limit of 40 characters, and each blank in the answer
    // becomes an underscore.
    EXPECT_EQ(PromptMaxLength(), 40);
    doc.UpdateFieldList();
    ASSERT_EQ(doc.BookmarkNames.size(), 1u);
    EXPECT_EQ(doc.BookmarkNames.front().Name, "my_first_mark");
}

TEST_F(FieldCommandsTest, IndexQuestionDecidesBetweenModifyingAndANewIndex)
{
    struct TCase
    {
        int32_t Answer;
        std::vector<std::u16string> Edited;
        int32_t Indexes;
    };
    // Every case asks exactly one question. The dialog then sees either the remembered instruction
    // (No), the existing field's instruction (Yes) or nothing at all (Cancel).
    const TCase cases[] = {
        // No: the remembered instruction for a new index, at the caret.
        { mrNo, { u"INDEX" }, 2 },
        // Yes: the existing index's own instruction.
        { mrYes, { u"INDEX \\c \"2\"" }, 1 },
        { mrCancel, {}, 1 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Answer);
        Build({ "index here", "text" });
        // Offset 10 is the end of "index here", so the caret put later in paragraph 1 is outside
        // the existing index.
        TField* existing = AddField(0, 10, ftIndex, u"\\c \"2\"");
        ASSERT_NE(existing, nullptr);
        // The instruction is set directly so the Yes case can compare the exact text handed to the
        // dialog.
        existing->Instruction = u"INDEX \\c \"2\"";
        Caret(1, 2);
        GetOptions().Internal.IndexInstruction = u"INDEX";
        dialogs.IndexInstructions.clear();
        dialogs.IndexSwitches = u" \\h";
        Messages() = {};
        Messages().Answers = { c.Answer };

        Run(5295);

        ASSERT_EQ(Messages().Shown.size(), 1u);
        EXPECT_EQ(dialogs.IndexInstructions, c.Edited);
        const std::vector<TField*> indexes = Fields(ftIndex);
        ASSERT_EQ(static_cast<int32_t>(indexes.size()), c.Indexes);
        if (c.Answer == mrNo) {
            // The new index stands where the caret was put back, not in the old one.
            const TTextRange range = doc.GetFieldRange(indexes.back());
            EXPECT_EQ(range.Start.Paragraph, 1);
            EXPECT_EQ(range.Start.Offset, 2);
            // The fake appended " \h", and the command stored the result as the instruction to
            // remember; after Yes or Cancel the remembered one stays as it was.
            EXPECT_EQ(Utf8(GetOptions().Internal.IndexInstruction), "INDEX \\h");
        } else {
            EXPECT_EQ(Utf8(GetOptions().Internal.IndexInstruction), "INDEX");
        }
    }
}

TEST_F(FieldCommandsTest, NewIndexEntryProposesTheTrimmedEscapedText)
{
    struct TCase
    {
        int32_t P1, O1, P2, O2;
        const char* Instruction;
    };
    // In " say \"hi\" ", offsets 0 to 10 cover the whole text, blanks included. In "a\b  word",
    // offset 6 falls inside "word". The second case spans two paragraphs.
    const TCase cases[] = {
        { 0, 0, 0, 10, "XE \"say \\\"hi\\\"\"" }, // blanks trimmed, quotes escaped
        { 0, 2, 1, 1, "XE \"\"" },                // a selection over paragraphs proposes nothing
        { 1, 6, 1, 6, "XE \"word\"" },            // the word at the caret
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Instruction);
        Build({ " say \"hi\" ", "a\\b  word" });
        // An empty range is set as a caret rather than a selection, so the word-at-caret path is
        // taken.
        if (c.P1 == c.P2 && c.O1 == c.O2)
            Caret(c.P1, c.O1);
        else
            Select(c.P1, c.O1, c.P2, c.O2);
        dialogs.EntryInstructions.clear();

        Run(5300);

        ASSERT_EQ(dialogs.EntryInstructions.size(), 1u);
        EXPECT_EQ(Utf8(dialogs.EntryInstructions.front()), c.Instruction);
    }
}

// AutoMark reads its concordance from a document open in the dispatcher.
class IndexAutoMarkTest : public FieldCommandsTest
{
protected:
    // The folder does not exist, so the file cannot be read from disk; the concordance can only be
    // found as an open document with this file name.
    static constexpr const char* ConcordancePath = "/nonexistent-folder/concordance.rtf";

    // Removes the concordance from the dispatcher before the base destructor resets the services.
    ~IndexAutoMarkTest() override { CloseConcordance(); }

    // Builds a heading paragraph, then a table with one cell per string (in these tests a word and
    // its entry), then a closing paragraph, and passes ownership to the dispatcher's document
    // list.
    void OpenConcordance(const std::vector<std::vector<std::string>>& rows)
    {
        auto concordance = std::make_unique<TDoc>();
        concordance->FileName = ConcordancePath;
        concordance->Par(0)->Format = DefaultParFormat();
        TParagraphBuilder(*concordance->Par(0)).Text("Concordance").End();
        TTableBuilder builder(*concordance);
        for (const std::vector<std::string>& row : rows) {
            std::vector<std::vector<std::string>> cells;
            for (const std::string& cell : row)
                cells.push_back({ cell });
            builder.Row(cells);
        }
        builder.Text("after");
        GetDocDispatcher().Documents.push_back(std::move(concordance));
    }

    // Removes every open document that has the concordance's file name; null entries are skipped.
    static void CloseConcordance()
    {
        std::erase_if(GetDocDispatcher().Documents,
                      [](const auto& open) { return open && open->FileName == ConcordancePath; });
    }

    // The instruction of each index entry in document order, narrowed for comparison.
    std::vector<std::string> EntryInstructions()
    {
        std::vector<std::string> instructions;
        for (TField* field : Fields(ftIndexEntry))
            instructions.push_back(Utf8(field->Instruction));
        return instructions;
    }
};

TEST_F(IndexAutoMarkTest, ARepeatedWordTakesItsFirstRowOnly)
{
    // The first "apple" row's " Fruit " is trimmed and wins over "Tree". The blank-word row and
    // the "kiwi" row with an empty entry produce nothing. The text's second "apple" adds no second
    // entry, so the count reported is 2.
    OpenConcordance({ { "apple", " Fruit " },
                      { "apple", "Tree" },
                      { "pear", "Pear" },
                      { " ", "Blank word" },
                      { "kiwi", "" } });
    Build({ "apple pear kiwi apple" });
    openDialog.Chosen = { ConcordancePath };

    Run(5303);

    EXPECT_EQ(EntryInstructions(), (std::vector<std::string> { "XE \"Fruit\"", "XE \"Pear\"" }));
    ASSERT_EQ(Messages().Shown.size(), 1u);
    EXPECT_EQ(Messages().Shown.front(), "New entries added: 2");
}

TEST_F(IndexAutoMarkTest, TheOpenDialogGetsItsMultipleSelectionBackOnEveryPath)
{
    struct TCase
    {
        const char* Name;
        std::vector<std::string> Chosen;
        bool Open;     // the concordance is an open document
        bool HasTable; // with a two-column table
        const char* Message;
    };
    // In "cancelled" no file is chosen. In "failed open" a file is chosen, but no document with
    // that name is open and the file does not exist. In "no table" the document is open but has no
    // two-column table. In "marked" the table's word does not occur in the text, so no entries are
    // added.
    const TCase cases[] = {
        { "cancelled", {}, false, false, nullptr },
        { "failed open", { ConcordancePath }, false, false, nullptr },
        { "no table",
          { ConcordancePath },
          true,
          false,
          "The \"/nonexistent-folder/concordance.rtf\" document doesn't contain a two-column "
          "table." },
        { "marked", { ConcordancePath }, true, true, "New entries added: 0" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Build({ "nothing to mark" });
        CloseConcordance();
        if (c.Open)
            OpenConcordance(c.HasTable ? std::vector<std::vector<std::string>> { { "a", "b" } }
                                       : std::vector<std::vector<std::string>> {});
        openDialog.Chosen = c.Chosen;
        // Reset to true on each pass, so the dialog must actually be shown without multiple
        // selection for the check to pass.
        openDialog.ShownWithMultiSelect = true;
        Messages() = {};

        Run(5303);

        EXPECT_FALSE(openDialog.ShownWithMultiSelect);
        EXPECT_TRUE(openDialog.MultiSelect);
        if (c.Message) {
            ASSERT_FALSE(Messages().Shown.empty());
            EXPECT_EQ(Messages().Shown.back(), c.Message);
        }
        // No path may insert an index entry; "marked" finds nothing, and the others stop before
        // marking.
        EXPECT_TRUE(Fields(ftIndexEntry).empty());
    }
}

TEST_F(FieldCommandsTest, LockSelectionWithFragmentsPresentUnlocksAllOfThem)
{
    Build({ "alpha beta gamma" });
    // Each of the first two commands adds one locked fragment: one over "alpha", one over "gamma".
    Select(0, 0, 0, 5);
    Run(5350);
    doc.UpdateFieldList();
    ASSERT_EQ(doc.LockedFields.size(), 1u);
    Select(0, 11, 0, 16);
    Run(5351);
    doc.UpdateFieldList();
    ASSERT_EQ(doc.LockedFields.size(), 2u);

    // A new selection elsewhere is not locked: every fragment is unlocked instead.
    Select(0, 6, 0, 10);
    Run(5350);

    doc.UpdateFieldList();
    EXPECT_TRUE(doc.LockedFields.empty());
}

} // namespace
