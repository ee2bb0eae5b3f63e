/*
 * Checks how TDocFormCore handles keys in a laid-out document: caret moves and Shift selection,
 * cell steps and row insertion in tables, Backspace on list items, list keys falling through to
 * their hot keys, the Caps Lock warning, the line-end bell, Esc ending mouse modes, and the
 * key-to-sound table. KeyInputTest captures the global edit flags when it is built and puts them
 * back when it is destroyed, so a test may switch efTabChangesListLevel freely. The command
 * manager and message presenter are global hooks that one test swaps out and a scope guard resets.
 */
#include "KeyFixture.h"
#include "commands/CommandManager.h"
#include "docwindow/TypedKeys.h"
#include "foundation/InputState.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "layout/Line.h"
#include "model/AutoList.h"
#include "model/CompoundFragment.h"
#include "model/Par.h"
#include "model/StyleManager.h"
#include "model/TableRow.h"
#include "support/TableBuilder.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class KeyInputTest : public KeyTest
{
protected:
    // GetOptions() is shared by every test, so the flags captured in m_savedEdit are written back
    // here.
    ~KeyInputTest() override { GetOptions().Edit.Flags = m_savedEdit; }

    // before, a1, b1, row end, a2, b2, row end, after.
    void LayTable()
    {
        // With "before" as paragraph 0, the cells and row ends take indices 1 to 6 and "after" is
        // 7; for example, a2 is paragraph 4 and the second row end is 6.
        AddTableBetweenParagraphs();
        Lay();
    }
    // Only the efTabChangesListLevel bit changes; the other edit flags keep their values.
    void SetTabChangesListLevel(bool on)
    {
        uint16_t& flags = GetOptions().Edit.Flags;
        flags = on ? flags | TEditOptions::efTabChangesListLevel
                   : flags & ~TEditOptions::efTabChangesListLevel;
    }

private:
    // The member initializer runs when the fixture is built, before the test body, so it holds the
    // flags as they were before any test changed them.
    uint16_t m_savedEdit { GetOptions().Edit.Flags };
};

TEST_F(KeyInputTest, MovementKeysMoveTheCaretAndShiftExtends)
{
    AddText("a line of some length");
    AddText("short");
    AddText("another line of text");
    Lay();
    Place(0, 15);
    // The caret's pixel X before Down, which later moves are measured against.
    const int32_t column = doc.CaretPos.X;
    EXPECT_TRUE(Press(vkDown));
    // The short line has 5 characters, so a column past its end lands on 1:5.
    EXPECT_EQ(CaretText(), "1:5") << "the short line's end";
    EXPECT_TRUE(Press(vkDown));
    EXPECT_EQ(doc.Caret.Paragraph, 2);
    // The second Down goes back near the remembered column, allowing 8 pixels, because that column
    // outlives a pass through a shorter line.
    EXPECT_NEAR(doc.CaretPos.X, column, 8) << "back at the column where Down began";
    EXPECT_TRUE(Press(vkLeft));
    EXPECT_TRUE(Press(vkUp));
    EXPECT_LT(doc.CaretPos.X, column) << "Left forgot the column";

    // Two Shift+Right presses from offset 2 select 2 to 4; a plain Left then collapses the
    // selection onto its start and does not step left from the caret.
    Place(0, 2);
    EXPECT_TRUE(Press(vkRight, skShift));
    EXPECT_TRUE(Press(vkRight, skShift));
    EXPECT_EQ(SelectionText(), "0:2-0:4");
    EXPECT_FALSE(core.Flag(dwShiftExtends)) << "set only while the key moves";
    EXPECT_TRUE(Press(vkLeft));
    EXPECT_EQ(SelectionText(), "none");
    EXPECT_EQ(CaretText(), "0:2") << "the selection's start";
}

TEST_F(KeyInputTest, TabMovesBetweenCellsAndEnterOnARowEndIsTaken)
{
    LayTable();
    // Shift+Tab: the previous cell's text selected, across rows; nothing in the first.
    struct TCase
    {
        int32_t From;
        const char* Selection;
        const char* Caret;
    };
    // From b2 at paragraph 4+1, Shift+Tab selects a2's two characters as "4:0-4:2"; from a2 it
    // crosses row end 3 and reaches b1 at paragraph 2.
    const TCase cases[] = {
        { 5, "4:0-4:2", "4:0" }, // b2 to a2
        { 4, "2:0-2:2", "2:0" }, // a2 to b1, over the row end
        { 1, "none", "1:1" },    // a1: the table's first cell
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.From);
        Place(c.From, 1);
        EXPECT_TRUE(Press(vk::Tab, skShift));
        EXPECT_EQ(SelectionText(), c.Selection);
        EXPECT_EQ(CaretText(), c.Caret);
    }
    // Tab and Enter on a row end are the table's: nothing else happens to them. Enter
    // adds a row like the caret's below it, not a paragraph mark.
    Place(1, 1);
    EXPECT_TRUE(Press(vk::Tab));
    Place(3, 0);
    // Enter on the first row end, paragraph 3, inserts a row below it; its two cells and row end
    // add 3 paragraphs, so a2 moves from 4 to 7.
    const int32_t paragraphs = doc.ParCount();
    EXPECT_TRUE(Press(vk::Return));
    EXPECT_EQ(doc.ParCount(), paragraphs + 3) << "two cells and a row end";
    std::vector<TTableRow*> rows;
    doc.GetTableRowsOf(1, rows);
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_EQ(doc.Par(4)->Length(), 1) << "the new row's first cell, empty";
    EXPECT_EQ(doc.Par(7)->Length(), 3) << "a2 below it";
    EXPECT_EQ(doc.TableInsertion.Kind, 0);
    // Ctrl+Tab in a table is not a cell step.
    Place(1, 1);
    // Whether Press used the key is not checked; the test only requires that the caret stays in
    // cell a1.
    Press(vk::Tab, skCtrl);
    EXPECT_EQ(CaretText(), "1:1");
}

TEST_F(KeyInputTest, BackspaceAtAListItemsStartRemovesItsLabel)
{
    GetStyleManager().EnsureNormalStyle(*doc.Styles);
    AddText("before");
    AddText("item");
    Lay();
    auto list = std::make_unique<TAutoList>();
    const int32_t listId = doc.ListTable.Add(std::move(list));
    // The list id is written straight into the paragraph's format, which makes paragraph 1 a list
    // item without running a command.
    doc.Par(1)->Format[TParAttr::List] = listId;

    Place(1, 0);
    EXPECT_TRUE(Press(vk::Back));
    EXPECT_EQ(doc.Par(1)->Format[TParAttr::List], 0);
    // A count of 2 shows that Backspace only took the label off and did not merge "item" into
    // "before".
    EXPECT_EQ(doc.ParCount(), 2) << "not joined to the paragraph before";
}

// Records the commands run instead of running them.
class TRecordingCommands : public TCommandManager
{
public:
    // Hot keys dispatched through the command manager are logged in Ran and have no effect on the
    // document.
    void ExecuteCommand(int32_t commandId) override { Ran.push_back(commandId); }
    std::vector<int32_t> Ran;
};

int g_messages = 0;

// Stands in for the message dialog: it counts each message and answers mrOk, so no dialog waits
// for a user.
int32_t CountMessage(TMsgDlgType, const std::string&, TMsgDlgButtons)
{
    ++g_messages;
    return mrOk;
}

TEST_F(KeyInputTest, ListLevelKeysUseTheKeyOnlyWhenACommandRan)
{
    AddText("before");
    AddText("plain paragraph");
    Lay();
    TRecordingCommands commands;
    SetCommandManager(&commands);
    SetMessagePresenter(CountMessage);
    // Resets both globals even when an ASSERT leaves the test early.
    TScopeGuard restore([] {
        SetCommandManager(nullptr);
        SetMessagePresenter(nullptr);
    });
    // The list commands are disabled outside lists: Backspace and Tab at a plain
    // paragraph's start go on to their hot keys (which run, or report why they cannot).
    for (const bool option : { false, true }) {
        for (const int32_t key : { vk::Back, vk::Tab }) {
            SCOPED_TRACE(std::to_string(option) + " " + std::to_string(key));
            SetTabChangesListLevel(option);
            commands.Ran.clear();
            g_messages = 0;
            Place(1, 0);
            Press(key);
            // Either a hot key's command ran or a message said why it could not; both show that
            // the key reached the hot keys.
            EXPECT_TRUE(!commands.Ran.empty() || g_messages > 0) << "the hot key had the key";
            for (const int32_t ran : commands.Ran) {
                EXPECT_NE(ran, 9340);
                EXPECT_NE(ran, 9341);
            }
        }
    }
}

TEST_F(KeyInputTest, CapsLockWarnsWithTheNextTypedCharacter)
{
    AddText("text");
    Lay();
    Place(0, 4);
    // Caps Lock is not marked as used, yet it sets dwCapsLockPressed and plays one sound.
    EXPECT_FALSE(Press(vk::Capital)) << "the lock key itself goes on to the system";
    EXPECT_TRUE(core.Flag(dwCapsLockPressed));
    ASSERT_EQ(sounds.Played.size(), 1u);
    EXPECT_EQ(sounds.Played[0], 12420);

    sounds.Played.clear();
    EXPECT_TRUE(Type(U'A', 'A', skShift));
    ASSERT_FALSE(sounds.Played.empty());
    // The warning comes before any keystroke sound and clears the flag, so it is given only once.
    EXPECT_EQ(sounds.Played.front(), 12470);
    EXPECT_FALSE(core.Flag(dwCapsLockPressed));

    sounds.Played.clear();
    Type(U'b', 'B');
    // 'B' is one past 'A', so its keystroke event is 12100 + 1 = 12101.
    EXPECT_EQ(sounds.Played, std::vector<int32_t> { 12101 }) << "no warning the second time";
}

TEST_F(KeyInputTest, TypingNearALinesRightEndRingsItsBell)
{
    // A word of 300 characters with no break point wraps at the right edge, so the first line's
    // Count is below 300.
    AddText(std::string(300, 'x')); // one word too long for a line: cut at the right edge
    Lay();
    const TLine& first = *doc.Par(0)->Lines.front();
    struct TCase
    {
        int32_t Offset;
        bool Rings;
    };
    // first.Count - 1 is the last offset on the first line; offset 2 is far from the edge.
    const TCase cases[] = { { first.Count - 1, true }, { 2, false } };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Offset);
        Place(0, c.Offset);
        sounds.Played.clear();
        Type(U'y', 'Y');
        ASSERT_FALSE(sounds.Played.empty());
        EXPECT_EQ(sounds.Played.front() == 12500, c.Rings);
    }
}

// A window that counts how often its mouse modes were ended.
class TCancellingForm : public TFakeDocForm
{
public:
    using TFakeDocForm::TFakeDocForm;
    // Counts the calls, so the test can tell whether the core ended the mouse mode itself.
    void CancelMode() override { ++Cancels; }
    int Cancels { 0 };
};

TEST_F(KeyInputTest, EscEndsAMouseModeUnlessItsHotKeyDidAlready)
{
    AddText("text");
    Lay();
    TCancellingForm window(doc, 1000, 600);
    doc.DocForm = &window;
    // The window is a local, so DocForm is pointed back at the fixture's form before it is
    // destroyed.
    TScopeGuard restore([this] { doc.DocForm = &form; });

    // An active selecting mode, with dwEscCancelled set as if the Esc hot key had already
    // cancelled it.
    core.SetFlag(dwSelecting, true);
    core.SetFlag(dwEscCancelled, true);
    Press(27);
    EXPECT_EQ(window.Cancels, 0) << "the Esc hot key cancelled already";
    EXPECT_FALSE(core.Flag(dwEscCancelled));
    // The first press cleared dwEscCancelled, so this one ends the mode through CancelMode.
    Press(27);
    EXPECT_EQ(window.Cancels, 1);
}

TEST(KeystrokeSounds, EachKeyHasItsEvent)
{
    struct TCase
    {
        int32_t Key;
        int32_t Sound;
    };
    // Letters map to 12100 plus their distance from 'A' (for example 'Z' gives 12100 + 25 =
    // 12125), and codes 97 to 122 map the same way; digits map to 12200 plus their digit; keys
    // outside these ranges give 0.
    const TCase cases[] = {
        { 32, 12300 },  { '0', 12200 }, { '9', 12209 }, { 'A', 12100 },
        { 'Z', 12125 }, { 96, 12200 },  { 97, 12100 },  { 105, 12108 },
        { 122, 12125 }, { 13, 0 },      { 123, 0 },     { 186, 0 },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(KeystrokeSoundId(c.Key), c.Sound) << c.Key;
}

} // namespace
