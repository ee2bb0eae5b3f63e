/*
 * Tests the machinery that wraps each editing request: undo names, the numeric entry that runs an
 * operation by code with pointer arguments, name overrides, hidden documents, and rollback after a
 * failure. Changes are driven through the typing operation: the recording main form runs the
 * test's action when the typing format is queried inside that operation, and EditParagraph records
 * a sub-operation the way editing methods do. The tests then inspect History, the open-operation
 * state, the flags and the sensitive-operation depth to see what each operation left behind.
 */
#include "OperationTestSupport.h"
#include "editing/Operation.h"
#include "editing/OperationRequests.h"
#include "foundation/Memory.h"
#include "model/Doc.h"
#include "model/UndoNames.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace {

class OperationsTest : public testing::Test
{
protected:
    // Runs the typing operation with nothing to type; what happens inside it is the
    // test's action.
    void Type(TDoc& target, const std::function<void()>& inside)
    {
        // The action is set only for this call and cleared afterwards, so later operations that
        // query the typing format run nothing.
        mainForm.InsideTyping = inside;
        const TMemory text;
        // The text is empty, so only the action changes the document.
        target.Perform(TInsertAtCaretRequest { .Text = text, .Flags = 0 });
        mainForm.InsideTyping = nullptr;
    }

    TRecordingMainForm mainForm;
    // Members are built in order, so the recording form is installed before the document is
    // constructed and stays installed until after the document is destroyed.
    TDoc doc { TDocVisibility::WithWindow };
};

TEST_F(OperationsTest, UndoNamesAreTheProgramsTexts)
{
    EXPECT_STREQ(UndoName(unOperation), "operation");
    EXPECT_STREQ(UndoName(unTextInput), "text input");
    EXPECT_STREQ(UndoName(unDragAndDrop), "Drag & Drop");
    EXPECT_STREQ(UndoName(unHorizontalLine), "horizontal line");
    // Both out-of-range codes, UndoNameCount and -1, fall back to the generic name.
    EXPECT_STREQ(UndoName(UndoNameCount), "operation");
    EXPECT_STREQ(UndoName(-1), "operation");
}

TEST_F(OperationsTest, ATypingStepIsRecordedUnderItsName)
{
    Type(doc, [&] { EditParagraph(doc, 0, "x"); });
    // The action added a sub-operation, so a step is recorded and History holds exactly one.
    ASSERT_TRUE(doc.Flag(dfStepRecorded));
    ASSERT_EQ(doc.History.size(), 1u);
    EXPECT_EQ(doc.LastStep()->UndoName, unTextInput);
    EXPECT_TRUE(doc.Modified);

    doc.Undo(true);
    EXPECT_EQ(ParagraphText(doc, 0), "");
    // EditParagraph put the caret at offset 1; undo returns it to 0 along with the text.
    EXPECT_EQ(doc.Caret.Offset, 0);
    doc.Redo();
    EXPECT_EQ(ParagraphText(doc, 0), "x");
}

TEST_F(OperationsTest, CodesPastTheTableRecordNothing)
{
    // OperationCodeCount is the first code past the table; 200 and 255 test codes further out.
    for (uint8_t code : { uint8_t(OperationCodeCount), uint8_t(200), uint8_t(255) }) {
        SCOPED_TRACE(code);
        doc.PerformOperation(code, {});
        EXPECT_FALSE(doc.Flag(dfStepRecorded));
        EXPECT_TRUE(doc.History.empty());
        EXPECT_EQ(doc.OpenOperation, nullptr);
    }
}

// The command system and stored macros name an operation by its code and hand each
// argument as a pointer; the code's record is decoded from them.
TEST_F(OperationsTest, TheNumericEntryRunsTheCodesOperation)
{
    mainForm.InsideTyping = [&] { EditParagraph(doc, 0, "x"); };
    TMemory text;
    uint16_t flags = 0;
    // The arguments follow the order of the insert request's fields: the text, then the flags
    // word.
    void* arguments[] = { &text, &flags };
    doc.PerformOperation(static_cast<uint8_t>(TOperationCode::InsertAtCaret), arguments);
    mainForm.InsideTyping = nullptr;
    EXPECT_EQ(ParagraphText(doc, 0), "x");
    ASSERT_EQ(doc.History.size(), 1u);
    EXPECT_EQ(doc.LastStep()->UndoName, unTextInput);
}

TEST_F(OperationsTest, TheNumericEntryRefusesAMissingRequiredArgument)
{
    for (const TOperationCode code :
         { TOperationCode::ChangePageSettings, TOperationCode::FormatFont,
           TOperationCode::FormatStyleList, TOperationCode::DeleteRange,
           TOperationCode::EditFieldCode, TOperationCode::ApplyList,
           TOperationCode::StepListNumberSize, TOperationCode::GenerateIndex,
           TOperationCode::PasteDuvaveZidu }) {
        SCOPED_TRACE(static_cast<int>(code));
        // Each code with an empty argument list must throw invalid_argument and leave no step, no
        // open operation and no running flag.
        EXPECT_THROW(doc.PerformOperation(static_cast<uint8_t>(code), {}), std::invalid_argument);
        EXPECT_TRUE(doc.History.empty());
        EXPECT_EQ(doc.OpenOperation, nullptr);
        EXPECT_FALSE(doc.Flag(dfOperationRunning));
    }
}

TEST_F(OperationsTest, NameOverrideNamesOneStepOnly)
{
    struct TCase
    {
        bool Records;
    };
    for (const TCase c : { TCase { true }, TCase { false } }) {
        SCOPED_TRACE(c.Records);
        // The override is set before every run and must be cleared whether or not a step was
        // recorded.
        doc.UndoNameOverride = unSpellcheck;
        Type(doc, [&] {
            if (c.Records)
                EditParagraph(doc, 0, "y");
        });
        EXPECT_EQ(doc.UndoNameOverride, NoUndoNameOverride);
        if (c.Records) {
            EXPECT_EQ(doc.LastStep()->UndoName, unSpellcheck);
        }
    }
    // An operation nested in the editing method does not take the caller's name.
    doc.FreeHistory();
    doc.UndoNameOverride = unDragAndDrop;
    Type(doc, [&] {
        EditParagraph(doc, 0, "outer");
        // The nested request runs while the outer operation is open; only one step results, named
        // by the override.
        doc.Perform(TOvertypeMultipleSelectionRequest {});
    });
    ASSERT_EQ(doc.History.size(), 1u);
    EXPECT_EQ(doc.LastStep()->UndoName, unDragAndDrop);
}

TEST_F(OperationsTest, HiddenDocumentsKeepNoHistory)
{
    // The hidden document takes the change but records no step.
    TDoc hidden(TDocVisibility::Hidden);
    Type(hidden, [&] { EditParagraph(hidden, 0, "changed"); });
    EXPECT_EQ(ParagraphText(hidden, 0), "changed");
    EXPECT_TRUE(hidden.History.empty());
    EXPECT_FALSE(hidden.Flag(dfStepRecorded));
}

// A failure inside an editing method, after it already changed the document, leaves
// the document as the operation found it.
TEST_F(OperationsTest, AFailingOperationTakesItsChangesBack)
{
    TParagraphBuilder(*doc.Par(0)).Text("before").End();
    Type(doc, [&] { EditParagraph(doc, 0, "kept"); });
    const std::string streamBefore = StreamText(*doc.Par(0));
    // Read after a successful step, so each failure can be compared with these depths.
    const int32_t flagDepth = doc.FlagDepth();
    const int32_t sensitiveDepth = SensitiveOperationDepth();

    struct TCase
    {
        const char* Name;
        std::function<void()> Run;
    };
    const TCase cases[] = {
        { "method throws",
          [&] {
              Type(doc, [&] {
                  EditParagraph(doc, 0, "first change");
                  doc.PushFlagOn(dfPaginationSuspended); // never popped
                  EditParagraph(doc, 0, "second change");
                  throw std::runtime_error("editing failed");
              });
          } },
        { "argument missing",
          [&] {
              mainForm.InsideTyping = [&] { EditParagraph(doc, 0, "changed"); };
              TMemory text;
              void* arguments[] = { &text }; // the flags word is missing
              doc.PerformOperation(static_cast<uint8_t>(TOperationCode::InsertAtCaret), arguments);
          } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each failure must reach the caller. Afterwards the paragraph, history, open operations,
        // flag depth, flags and sensitive depth must all match the values from before, so the
        // changes and the pushed flag were taken back.
        EXPECT_ANY_THROW(c.Run());
        mainForm.InsideTyping = nullptr;
        EXPECT_EQ(StreamText(*doc.Par(0)), streamBefore);
        EXPECT_EQ(doc.History.size(), 1u);
        EXPECT_EQ(doc.OpenOperation, nullptr);
        EXPECT_TRUE(doc.OpenOperations.empty());
        EXPECT_EQ(doc.FlagDepth(), flagDepth);
        EXPECT_FALSE(doc.Flag(dfOperationRunning));
        EXPECT_FALSE(doc.Flag(dfPaintDeferred));
        EXPECT_FALSE(doc.Flag(dfPaginationSuspended));
        EXPECT_EQ(SensitiveOperationDepth(), sensitiveDepth);
    }
    // The history still works on the step before the failure.
    doc.Undo(true);
    EXPECT_EQ(ParagraphText(doc, 0), "before");
}

} // namespace
