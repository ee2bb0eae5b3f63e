/*
 * Tests the document's undo history. It covers how steps recorded through BeginOperation,
 * EndOperation, FinishOperation and PushOperation are grouped when undone and redone, and how the
 * save, safe-copy and backup markers move when the history is cleared. It also checks that serial
 * stamps name steps, when progress is shown, and that a linked drag-and-drop pair across two
 * documents undoes as one. The fixture saves the program-wide edit flags so a test can toggle
 * group undo, and its helpers record a step or walk the whole history, measuring how far
 * UndoPosition moves on each undo or redo.
 */
#include "OperationTestSupport.h"
#include "editing/Operation.h"
#include "foundation/Options.h"
#include "model/Doc.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class UndoHistoryTest : public testing::Test
{
protected:
    // The edit options are program-wide, so the flags are saved here and put back in the
    // destructor, whatever SetGroupUndo changed in between.
    UndoHistoryTest() { m_savedEditFlags = GetOptions().Edit.Flags; }
    ~UndoHistoryTest() override { GetOptions().Edit.Flags = m_savedEditFlags; }

    void SetGroupUndo(bool on)
    {
        uint16_t& flags = GetOptions().Edit.Flags;
        // Only the group-undo bit changes; the cast keeps the complement within 16 bits so the
        // other edit flags survive the mask.
        flags = on ? (flags | TEditOptions::efGroupUndo)
                   : (flags & static_cast<uint16_t>(~TEditOptions::efGroupUndo));
    }

    // Records a step that sets paragraph 0's text, the way components outside the
    // dispatcher record theirs.
    TOperation& Record(TDoc& target, const std::string& text, int32_t subOperations = 1)
    {
        // The reference is taken before the unique_ptr is moved into the history; tests set flags
        // on the step through it after PushOperation has taken ownership.
        auto step = std::make_unique<TOperation>(target, unTextInput);
        TOperation& recorded = *step;
        target.BeginOperation(step.get());
        // Each pass edits paragraph 0 once inside the open operation, so subOperations sets how
        // many sub-operations the step holds; LargeStepsShowProgress uses 49 and 50.
        for (int32_t i = 0; i < subOperations; ++i)
            EditParagraph(target, 0, text);
        target.EndOperation();
        target.FinishOperation();
        target.PushOperation(std::move(step));
        return recorded;
    }

    // Undoes until nothing is left, returning how many steps each undo took.
    std::vector<int32_t> UndoRuns()
    {
        std::vector<int32_t> runs;
        while (doc.CanUndo()) {
            // One Undo may take back several grouped steps, so a run is the drop in UndoPosition;
            // three grouped typed letters take it from 2 to -1, a run of 3.
            const int32_t before = doc.UndoPosition;
            doc.Undo(true);
            runs.push_back(before - doc.UndoPosition);
        }
        return runs;
    }
    std::vector<int32_t> RedoRuns()
    {
        std::vector<int32_t> runs;
        while (doc.CanRedo()) {
            const int32_t before = doc.UndoPosition;
            doc.Redo();
            // Redo runs are the rise in UndoPosition and mirror the undo runs in reverse order.
            runs.push_back(doc.UndoPosition - before);
        }
        return runs;
    }

    // The recording main form keeps the last activated document and the progress text and maximum
    // for the checks below.
    TRecordingMainForm mainForm;
    TDoc doc { TDocVisibility::WithWindow };

private:
    uint16_t m_savedEditFlags { 0 };
};

// Each character of keys is one step: a letter is typed ('t' flag), ' ' a typed
// space, 'x' a letter deleted by Backspace, '_' a space deleted, 'j' an untagged
// step joined to the one before, '.' an untagged step.
TEST_F(UndoHistoryTest, GroupsTypingSpacesDeletionsAndJoinedSteps)
{
    struct TCase
    {
        const char* Keys;
        bool GroupUndo;
        std::vector<int32_t> Undos;
        std::vector<int32_t> Redos;
    };
    // Runs are listed from the end of the history. For "a b" grouped, the first undo takes 'b'
    // with the space before it, then 'a' alone. For "abcxxx" the deletions form their own group
    // apart from the typing. In "..j." the joined step comes back together with the step before
    // it. For "abj" the undo runs are 2 then 1 and the redo runs 1 then 2.
    const TCase cases[] = {
        { "ab ", true, { 3 }, { 3 } },
        { "a b", true, { 2, 1 }, { 2, 1 } },
        { "ab ", false, { 1, 1, 1 }, { 1, 1, 1 } },
        { "abc def", true, { 4, 3 }, { 4, 3 } },
        { "abcxxx", true, { 3, 3 }, { 3, 3 } },
        { "ab_x", true, { 2, 2 }, { 2, 2 } },
        { "..j.", false, { 1, 2, 1 }, { 1, 2, 1 } },
        { "abj", false, { 2, 1 }, { 1, 2 } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Keys) + (c.GroupUndo ? " grouped" : " single"));
        SetGroupUndo(c.GroupUndo);
        doc.FreeHistory();
        std::string text;
        int32_t offset = 0;
        for (const char* key = c.Keys; *key; ++key) {
            const bool deletion = *key == 'x' || *key == '_';
            offset += deletion ? -1 : 1;
            // The text length follows offset, clamped at zero, so every step changes paragraph 0;
            // for "abcxxx" the lengths run 1, 2, 3, 2, 1, 0.
            text = std::string(static_cast<size_t>(std::max(offset, 0)), 'a');
            TOperation& step = Record(doc, text);
            // The flags are set after the step is pushed, and the expected runs depend on them, so
            // grouping is read from the steps when Undo and Redo run.
            step.Typing = *key != ' ' && *key != '_' && *key != '.' && *key != 'j';
            step.Space = *key == ' ' || *key == '_';
            step.Deletion = deletion;
            step.Join = *key == 'j';
        }
        EXPECT_EQ(UndoRuns(), c.Undos);
        EXPECT_EQ(RedoRuns(), c.Redos);
    }
}

TEST_F(UndoHistoryTest, UndoThenRedoRestoresTheSameStreams)
{
    TParagraphBuilder(*doc.Par(0)).Text("start").End();
    const std::string original = StreamText(*doc.Par(0));
    Record(doc, "one");
    Record(doc, "one two");
    const std::string edited = StreamText(*doc.Par(0));

    doc.UndoAll();
    EXPECT_EQ(StreamText(*doc.Par(0)), original);
    // UndoPosition is the index of the last applied step: -1 before the first of the two steps, 1
    // after both.
    EXPECT_EQ(doc.UndoPosition, -1);
    doc.RedoAll();
    EXPECT_EQ(StreamText(*doc.Par(0)), edited);
    EXPECT_EQ(doc.UndoPosition, 1);
    EXPECT_EQ(doc.Caret.Offset, 7); // the caret after the last step
}

TEST_F(UndoHistoryTest, ModifiedFollowsTheSaveMarker)
{
    Record(doc, "a");
    Record(doc, "ab");
    // Modified is then false exactly while UndoPosition equals SaveMarker, here 1.
    doc.SaveMarker = doc.UndoPosition; // as saving does
    doc.SetModified(false);

    doc.Undo(true);
    EXPECT_TRUE(doc.Modified);
    doc.Redo();
    EXPECT_FALSE(doc.Modified);

    // Past the save point and a new step: the saved state can no longer come back.
    doc.Undo(true);
    Record(doc, "ax");
    // Recording after an undo drops the redo tail that held step 1, so the marker that pointed at
    // it is gone and no position reaches the saved state again.
    EXPECT_EQ(doc.SaveMarker, TDoc::NoMarker);
    doc.Undo(true);
    EXPECT_TRUE(doc.Modified);
    doc.Redo();
    EXPECT_TRUE(doc.Modified);
}

TEST_F(UndoHistoryTest, EmptyStepNeverEntersTheHistory)
{
    doc.SetModified(false);
    auto step = std::make_unique<TOperation>(doc, unTextInput);
    doc.BeginOperation(step.get());
    doc.EndOperation();
    doc.PushOperation(std::move(step));
    // A step with no sub-operations is discarded by PushOperation; the history, Modified and the
    // undo stamp all stay as they were.
    EXPECT_TRUE(doc.History.empty());
    EXPECT_FALSE(doc.Modified);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_EQ(doc.GetUndoStamp(), 0);
}

TEST_F(UndoHistoryTest, SubOperationsWithoutARecordingOperationAreDropped)
{
    // A null operation lets edits through but records nothing, and the same holds when no
    // operation is open.
    doc.BeginOperation(nullptr);
    EditParagraph(doc, 0, "kept");
    doc.EndOperation();
    EditParagraph(doc, 0, "also kept"); // no operation open at all
    EXPECT_EQ(ParagraphText(doc, 0), "also kept");
    EXPECT_TRUE(doc.History.empty());
}

TEST_F(UndoHistoryTest, ClearingKeepsMarkersOnTheirSteps)
{
    for (const char* text : { "a", "ab", "abc", "abcd" })
        Record(doc, text);
    doc.Undo(true);
    // The four steps are indices 0 to 3; after two undos, steps 0 and 1 are applied.
    doc.Undo(true); // undo position 1, redo tail of two
    doc.SaveMarker = 3;
    doc.SafeCopyMarker = 0;
    doc.BackupMarker = 2;

    // ClearUndo drops the two applied steps and shifts each marker down by two: 3 becomes 1, 2
    // becomes 0, and 0 pointed at a dropped step, so it becomes NoMarker.
    doc.ClearUndo();
    EXPECT_EQ(doc.History.size(), 2u);
    EXPECT_EQ(doc.UndoPosition, -1);
    EXPECT_EQ(doc.SaveMarker, 1);
    EXPECT_EQ(doc.SafeCopyMarker, TDoc::NoMarker);
    EXPECT_EQ(doc.BackupMarker, 0);
    doc.Redo();
    EXPECT_EQ(ParagraphText(doc, 0), "abc");

    // ClearRedo drops the remaining unapplied step at index 1, taking the save marker with it; the
    // backup marker on step 0 stays.
    doc.ClearRedo();
    EXPECT_EQ(doc.History.size(), 1u);
    EXPECT_EQ(doc.SaveMarker, TDoc::NoMarker);
    EXPECT_EQ(doc.BackupMarker, 0);

    // A marker at the undo position marks the state the emptied history starts from.
    doc.SaveMarker = doc.UndoPosition;
    doc.SetModified(false);
    doc.ClearUndo();
    // Both markers sat on the dropped step 0 and now read -1, the position of the empty history.
    // Undoing back to -1 after a new step therefore leaves the document unmodified.
    EXPECT_EQ(doc.SaveMarker, -1);
    EXPECT_EQ(doc.BackupMarker, -1);
    Record(doc, "abcde");
    doc.Undo(true);
    EXPECT_FALSE(doc.Modified);
}

TEST_F(UndoHistoryTest, StampsNameTheLastAndTheNextStep)
{
    const TOperation& first = Record(doc, "a");
    const TOperation& second = Record(doc, "ab");
    EXPECT_GT(second.SerialNumber, first.SerialNumber);
    // The undo stamp is the serial number of the last applied step and the redo stamp that of the
    // next step to redo; 0 means there is none.
    EXPECT_EQ(doc.GetUndoStamp(), second.SerialNumber);
    EXPECT_EQ(doc.GetRedoStamp(), 0);
    doc.Undo(true);
    EXPECT_EQ(doc.GetRedoStamp(), second.SerialNumber);
}

TEST_F(UndoHistoryTest, LargeStepsShowProgress)
{
    struct TCase
    {
        int32_t SubOperations;
        bool Shown;
    };
    // 50 sub-operations is the smallest step that shows progress, and the maximum equals that
    // count.
    for (const TCase c : { TCase { 49, false }, TCase { 50, true } }) {
        SCOPED_TRACE(c.SubOperations);
        mainForm.ProgressText.clear();
        Record(doc, "x", c.SubOperations);
        doc.Undo(true);
        EXPECT_EQ(mainForm.ProgressText, c.Shown ? "Undoing text input ..." : "");
        doc.Redo();
        EXPECT_EQ(mainForm.ProgressText, c.Shown ? "Redoing text input ..." : "");
        if (c.Shown) {
            EXPECT_EQ(mainForm.ProgressMaximum, 50);
        }
    }
}

TEST_F(UndoHistoryTest, LinkedDragAndDropStepsUndoTogether)
{
    TDoc source(TDocVisibility::WithWindow);
    TParagraphBuilder(*source.Par(0)).Text("moved text").End();
    TOperation& removal = Record(source, "");
    TOperation& drop = Record(doc, "moved text");
    // Linking renames the drop step to drag and drop. Undoing either document then also takes back
    // the other's step and activates that other document.
    TOperation::LinkDragAndDrop(removal, drop);
    EXPECT_EQ(drop.UndoName, unDragAndDrop);

    doc.Undo(true);
    EXPECT_EQ(ParagraphText(doc, 0), "");
    EXPECT_EQ(ParagraphText(source, 0), "moved text");
    EXPECT_EQ(source.UndoPosition, -1);
    EXPECT_EQ(mainForm.Activated, &source);

    source.Redo();
    EXPECT_EQ(ParagraphText(source, 0), "");
    EXPECT_EQ(ParagraphText(doc, 0), "moved text");
    EXPECT_EQ(mainForm.Activated, &doc);

    // A freed step leaves no dangling link behind.
    doc.FreeHistory();
    // Freeing doc's history clears the link in the source step, which source's history still
    // holds. A later undo in source then changes source only.
    EXPECT_EQ(removal.Linked, nullptr);
    source.Undo(true);
    EXPECT_EQ(ParagraphText(source, 0), "moved text");
    EXPECT_EQ(ParagraphText(doc, 0), "moved text");
}

} // namespace
