#include "commands/TableCommands.h"

#include "commands/CommandManager.h"
#include "documents/DocDispatcher.h"
#include "editing/EditingTestSupport.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// The table executor registered with a real command manager, on a shown document with
// a table of two rows of three cells after "before":
//   1 a | 2 b | 3 c | 4 row end
//   5 d | 6 e | 7 f | 8 row end
//   9 "after"
class TableCommandsTest : public EditingTest
{
protected:
    TableCommandsTest() : m_suppressed(SetMessagesSuppressed(true))
    {
        BuildTable();
        SetActiveDoc(&doc);
        manager.SetExecutor(TCommandRange::Objects, &executor);
    }
    ~TableCommandsTest() override
    {
        GetOptions().Internal = m_savedInternal;
        SetActiveDoc(nullptr);
        SetMessagesSuppressed(m_suppressed);
    }

    void BuildTable()
    {
        Paragraphs({ "before" });
        TTableBuilder build(doc);
        build.Row({ { "a" }, { "b" }, { "c" } });
        build.Row({ { "d" }, { "e" }, { "f" } });
        build.Text("after");
        doc.ClearTableCache();
    }

    void DeleteCellsLeft(bool left)
    {
        uint32_t& flags = GetOptions().Internal.Flags;
        flags = left ? flags | TInternalOptions::ifDeleteCellsLeft
                     : flags & ~static_cast<uint32_t>(TInternalOptions::ifDeleteCellsLeft);
    }

    TRecordingMainForm form;
    TTableCommands executor;
    TCommandManager manager;

private:
    const TInternalOptions m_savedInternal { GetOptions().Internal };
    bool m_suppressed { false };
};

TEST_F(TableCommandsTest, DeleteCellsTakesWhatTheSelectionAndTheLastAnswerSay)
{
    struct TCase
    {
        int32_t From;
        int32_t To; // the last selected paragraph; From for a caret
        bool Left;
        const char* Text;
    };
    const TCase cases[] = {
        { 2, 2, false, "before|a]e]c]#d]]f]#after" }, // a cell, shifting up
        { 2, 2, true, "before|a]c]#d]e]f]#after" },   // a cell, shifting left
        { 1, 3, false, "before|d]e]f]#after" },       // a row
    };
    for (const TCase& c : cases) {
        BuildTable();
        DeleteCellsLeft(c.Left);
        if (c.From == c.To)
            PlaceCaret(c.From, 0);
        else
            Select(c.From, 0, c.To, 2);
        ASSERT_TRUE(manager.IsCommandEnabled(16150)) << c.Text;
        manager.ExecuteCommand(16150);
        EXPECT_EQ(Text(), c.Text);
    }
}

TEST_F(TableCommandsTest, MergesSplitsCellsAndSplitsTheTable)
{
    Select(1, 0, 2, 2);
    ASSERT_TRUE(manager.IsCommandEnabled(16110));
    manager.ExecuteCommand(16110);
    EXPECT_EQ(Text(), "before|a|b]c]#d]e]f]#after");

    GetOptions().Internal.SplitCellsColumns = 2;
    GetOptions().Internal.SplitCellsRows = 1;
    PlaceCaret(1, 0);
    ASSERT_TRUE(manager.IsCommandEnabled(16111));
    manager.ExecuteCommand(16111);
    EXPECT_EQ(Text(), "before|a]b]c]#d]e]f]#after");

    PlaceCaret(5, 0);
    ASSERT_TRUE(manager.IsCommandEnabled(16112));
    manager.ExecuteCommand(16112);
    EXPECT_EQ(Text(), "before|a]b]c]#|d]e]f]#after");
}

TEST_F(TableCommandsTest, InsertsRowsColumnsAndCellsAndTurnsTheTableToText)
{
    struct TCase
    {
        int32_t Command;
        const char* Text;
    };
    const TCase cases[] = {
        { 15910, "before|]]]#a]b]c]#d]e]f]#after" }, { 15911, "before|a]b]c]#]]]#d]e]f]#after" },
        { 15920, "before|]a]b]c]#]d]e]f]#after" },   { 15921, "before|a]]b]c]#d]]e]f]#after" },
        { 15930, "before|]a]b]c]#d]e]f]#after" },    { 16160, "before|a|b|c|d|e|f|after" },
    };
    for (const TCase& c : cases) {
        BuildTable();
        GetOptions().Internal.TableToTextSeparator = 2;
        PlaceCaret(1, 0);
        ASSERT_TRUE(manager.IsCommandEnabled(c.Command)) << c.Command;
        manager.ExecuteCommand(c.Command);
        EXPECT_EQ(Text(), c.Text) << c.Command;
        EXPECT_TRUE(TableFaults(doc).empty()) << c.Command;
    }
}

} // namespace
