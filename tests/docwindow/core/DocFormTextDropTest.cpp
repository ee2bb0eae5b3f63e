/*
 * Tests how the document window's core commits a text drag: dropping inside the dragged selection,
 * moving or copying text, refusals around footnotes, and a click that drops one range out of a
 * multi-range selection. The fixture turns off smart cut-and-paste while each test runs and puts
 * the saved flags back afterwards. Each case calls DragTo to set the selection, caret and drag
 * flags that CommitTextDrag then reads. Each case checks the result through Text, the undo history
 * size and the messages shown to the user.
 */
#include "DocFormCoreFixture.h"
#include "editing/OperationRequests.h"
#include "foundation/Options.h"
#include "model/CompoundFragment.h"
#include "model/Par.h"
#include "support/ParagraphBuilder.h"

#include <string>

namespace {

class DocFormTextDropTest : public DocFormCoreTest
{
protected:
    // Saves the whole edit flag word before clearing one bit, so the destructor can restore it
    // exactly and later tests see the options unchanged.
    DocFormTextDropTest() : m_editFlags(GetOptions().Edit.Flags)
    {
        // Smart spacing would add or take spaces around the dropped words.
        GetOptions().Edit.Flags &= static_cast<uint16_t>(~TEditOptions::efWiseCutAndPaste);
    }
    ~DocFormTextDropTest() override { GetOptions().Edit.Flags = m_editFlags; }

    // Reads the paragraph up to, but not including, its final mark (Length() - 1). Each UTF-16
    // unit is narrowed to one char, which is exact only for the ASCII text these tests use.
    std::string Text(int32_t paragraph)
    {
        const TPar& par = *doc.Par(paragraph);
        const std::u16string text = doc.GetRangeFullTextW(
            { { paragraph, 0, 0, 0 }, { paragraph, par.Length() - 1, 0, 0 } }, 0);
        return std::string(text.begin(), text.end());
    }
    // Selects the range and drags it to the drop position: the drop caret shows there.
    void DragTo(TTextRange range, TTextPosition drop, bool copies)
    {
        doc.SetSelection(range.Start.Paragraph, range.Start.Offset, range.End.Paragraph,
                         range.End.Offset, 0);
        // The caret is placed after the selection is set, so the selection is still in place when
        // the commit runs.
        Core().MoveCaretTo(drop);
        Core().SetFlag(dwDragCopies, copies);
        Core().SetFlag(dwDropCaretShown, true);
    }

private:
    uint16_t m_editFlags;
};

TEST_F(DocFormTextDropTest, ADropInsideItsOwnSelectionOnlyRemovesTheSelection)
{
    AddText("one two three");
    PaginateAll();
    struct TCase
    {
        const char* Name;
        int32_t Drop;
        bool Copies;
    };
    // "two" is 4..7: a move may end at either end, a copy only strictly inside.
    const TCase cases[] = {
        { "move at the start", 4, false },
        { "move inside", 5, false },
        { "move at the end", 7, false },
        { "copy inside", 5, true },
    };
    for (const TCase& c : cases) {
        DragTo({ { 0, 4, 0, 0 }, { 0, 7, 0, 0 } }, { 0, c.Drop, 0, 0 }, c.Copies);
        // A drop that only removes the selection must add no undo step, so the history size is
        // compared before and after.
        const size_t steps = doc.History.size();
        Core().CommitTextDrag(nullptr);
        EXPECT_FALSE(doc.HasSelection()) << c.Name;
        EXPECT_EQ(doc.History.size(), steps) << c.Name;
        EXPECT_EQ(Text(0), "one two three") << c.Name;
    }
}

TEST_F(DocFormTextDropTest, TextMovesOrIsCopiedToTheDropCaret)
{
    AddText("one two three");
    PaginateAll();
    // A copy dropped right at the selection's end copies.
    DragTo({ { 0, 4, 0, 0 }, { 0, 8, 0, 0 } }, { 0, 8, 0, 0 }, true);
    Core().CommitTextDrag(nullptr);
    EXPECT_EQ(Text(0), "one two two three");
    doc.Undo(true);
    EXPECT_EQ(Text(0), "one two three");

    // Moving "one " (0 to 4) to the paragraph's end at 13 leaves "two three" and then appends "one
    // ".
    DragTo({ { 0, 0, 0, 0 }, { 0, 4, 0, 0 } }, { 0, 13, 0, 0 }, false);
    Core().CommitTextDrag(nullptr);
    EXPECT_EQ(Text(0), "two threeone ");
}

TEST_F(DocFormTextDropTest, NotesRefuseBreaksAndTheirLastMark)
{
    // "ab" takes offsets 0 and 1, the break 2, and "cd" 3 and 4, so the caret at 5 puts the note
    // after "cd".
    TParagraphBuilder(Add()).Text("ab").Special(ccPageBreak).Text("cd").End();
    PaginateAll();
    Core().MoveCaretTo({ 0, 5, 0, 0 });
    TInsertNote_Options options;
    options.Kind = 1;
    doc.Perform(TInsertNoteRequest { .Options = options });
    const int32_t noteParagraph = doc.StoryFirst(siFootnotes);
    ASSERT_GT(noteParagraph, 0);
    const std::string noteText = Text(noteParagraph);
    const size_t steps = doc.History.size();

    // The page break cannot go into the note.
    DragTo({ { 0, 0, 0, 0 }, { 0, 4, 0, 0 } }, { noteParagraph, 1, 0, 0 }, true);
    Core().CommitTextDrag(nullptr);
    EXPECT_EQ(doc.History.size(), steps);
    EXPECT_EQ(Text(noteParagraph), noteText);
    // Messages accumulates over the whole test: one refusal here, none for the allowed copy, and a
    // second for the end-mark case.
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages.back(), "This operation is not possible on footnotes/endnotes.");

    // Without the break the text may go there.
    DragTo({ { 0, 0, 0, 0 }, { 0, 2, 0, 0 } }, { noteParagraph, 1, 0, 0 }, true);
    Core().CommitTextDrag(nullptr);
    EXPECT_EQ(Messages.size(), 1u);
    EXPECT_NE(Text(noteParagraph).find("ab"), std::string::npos);
    doc.Undo(true);
    EXPECT_EQ(Text(noteParagraph), noteText);

    // The note's last mark stays in its note.
    DragTo(
        { { noteParagraph, 0, 0, 0 }, { noteParagraph, doc.Par(noteParagraph)->Length(), 0, 0 } },
        { 0, 0, 0, 0 }, false);
    ASSERT_TRUE(doc.SelectionHasNoteEndMark());
    const std::string mainText = Text(0);
    Core().CommitTextDrag(nullptr);
    EXPECT_EQ(Text(0), mainText);
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Messages.back(), "This operation is not possible when the selection includes the "
                               "last paragraph mark of a footnote/endnote.");
}

TEST_F(DocFormTextDropTest, AClickOnTheSelectionTakesTheClickedRangeOut)
{
    AddText("one two three");
    PaginateAll();
    // Two ranges are built directly: "one" (0 to 3) and "three" (8 to 13). The click at offset 9
    // falls inside the second, which is removed and leaves only the first.
    TCompoundFragment& selection = *doc.Selection;
    selection.SetCount(2);
    MakeRange(0, 0, 0, 3, selection.Item(0));
    MakeRange(0, 8, 0, 13, selection.Item(1));
    doc.Caret = { 0, 13, 0, 0 };
    const TTextPosition clicked { 0, 9, 0, 0 };
    Core().CommitTextDrag(&clicked);
    ASSERT_EQ(doc.Selection->Count(), 1);
    EXPECT_EQ(doc.Selection->Item(0).End.Offset, 3);

    // The last range goes as a single selection does.
    doc.Caret = { 0, 10, 0, 0 };
    const TTextPosition first { 0, 1, 0, 0 };
    // With one range left, a click inside it clears the selection entirely instead of leaving an
    // empty fragment.
    Core().CommitTextDrag(&first);
    EXPECT_FALSE(doc.HasSelection());
}

} // namespace
