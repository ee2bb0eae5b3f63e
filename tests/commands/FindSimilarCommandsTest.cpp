/*
 * Runs the three similar-formatting commands through a real TCommandManager on a two-paragraph
 * document. It checks the selection each command leaves and the one message it records. The
 * fixture builds the text, registers TTableCommands as executor for the Objects range and makes
 * the document active; its destructor unsets the document again. SelectedRanges renders the
 * selection as paragraph:offset pairs, so expectations read like the ranges passed to Select.
 */
#include "commands/CommandManager.h"
#include "commands/TableCommands.h"
#include "documents/DocDispatcher.h"
#include "editing/EditingTestSupport.h"
#include "support/RecordedMessages.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// "plain bold plain|bold" with the bold words bold, and "bold" of the second paragraph
// centred; the similar-formatting commands run through a real command manager.
class FindSimilarCommandsTest : public EditingTest
{
protected:
    FindSimilarCommandsTest()
    {
        TParagraphBuilder(*doc.Par(0))
            .Text("plain ")
            .Attr(TCharAttr::Bold, 1)
            .Text("bold")
            .Attr(TCharAttr::Bold, 0)
            .Text(" plain")
            .End();
        TTableBuilder(doc).Text("");
        TParagraphBuilder(*doc.Par(1)).Attr(TCharAttr::Bold, 1).Text("bold").End();
        // Only the second paragraph is centred, which sets its "bold" apart from the bold word of
        // the first paragraph in paragraph formatting.
        doc.Par(1)->Format[TParAttr::Alignment] = 1;
        Settle();
        SetActiveDoc(&doc);
        manager.SetExecutor(TCommandRange::Objects, &executor);
    }
    ~FindSimilarCommandsTest() override { SetActiveDoc(nullptr); }

    std::string SelectedRanges() const
    {
        std::string text;
        for (int32_t i = 0; i < doc.Selection->Count(); ++i) {
            const TTextRange& r = doc.Selection->Item(i);
            // Ranges are joined by single spaces, giving strings such as "0:6-0:10 1:0-1:5".
            text += (i > 0 ? " " : "") + std::to_string(r.Start.Paragraph) + ":" +
                    std::to_string(r.Start.Offset) + "-" + std::to_string(r.End.Paragraph) + ":" +
                    std::to_string(r.End.Offset);
        }
        return text;
    }

    TRecordedMessages messages;
    TRecordingMainForm form;
    TTableCommands executor;
    TCommandManager manager;
};

TEST_F(FindSimilarCommandsTest, EachCommandComparesItsOwnPartOfTheFormatting)
{
    struct TCase
    {
        int32_t Command;
        const char* Selected;
        const char* Message;
    };
    // The three commands give three different outcomes from the same start: two fragments, one
    // fragment covering the first paragraph, or none with the selection left as it was.
    const TCase cases[] = {
        { 17000, "0:6-0:10 1:0-1:5", "2 similarly formatted fragment(s) found." },
        { 17001, "0:0-0:17", "1 similarly formatted fragment(s) found." },
        { 17002, "0:6-0:10",
          "The document contains no fragments formatted similarly to the current selection." },
    };
    for (const TCase& c : cases) {
        // Every command starts from the same selection and an emptied message list, so only its
        // own output is compared.
        Select(0, 6, 0, 10); // "bold"
        TRecordedMessages::Clear();
        // ASSERT stops the loop at a disabled command, since executing it would make the later
        // expectations meaningless.
        ASSERT_TRUE(manager.IsCommandEnabled(c.Command)) << c.Command;
        manager.ExecuteCommand(c.Command);
        EXPECT_EQ(SelectedRanges(), c.Selected) << c.Command;
        EXPECT_EQ(TRecordedMessages::Texts(), std::vector<std::string> { c.Message }) << c.Command;
    }
}

} // namespace
