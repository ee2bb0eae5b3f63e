/*
 * Drives WMMouseMove with synthetic moves over laid-out text and checks their effects. Those are
 * when a press stops being a plain click, when a remembered double-click is forgotten, and where a
 * dragged selection shows its drop caret. They also cover what happens when the pointer leaves the
 * window during a text drag, and which cursor name each state returns. The fixture turns on
 * whole-word selection and drag-and-drop and makes its document active, undoing the latter on
 * teardown. PressOnSelection rebuilds the state a button-down on the selected "two" leaves.
 * MoveFromDown turns a pixel offset from that press back into a client point.
 */
#include "MouseMoveFixture.h"
#include "commands/CommandIds.h"
#include "commands/CommandManager.h"
#include "commands/EditCommands.h"
#include "documents/DocDispatcher.h"
#include "editing/Operation.h"
#include "model/UndoNames.h"

#include <functional>
#include <string>

namespace {

class DocFormMouseMoveTest : public MouseMoveTest
{
protected:
    DocFormMouseMoveTest()
    {
        SetEditOption(TEditOptions::efSelWholeWords, true);
        SetEditOption(TEditOptions::efDragAndDrop, true);
        SetActiveDoc(&doc);
    }
    // Cleared so that the active document does not point at this fixture's document once it is
    // destroyed.
    ~DocFormMouseMoveTest() override { SetActiveDoc(nullptr); }

    // "one two three": one 0-3, two 4-7, three 8-13.
    void LayWords()
    {
        AddText("one two three");
        AddText("second paragraph");
        Lay();
    }
    // What a button-down on the selected "two" leaves: a drag that may start.
    void PressOnSelection(uint32_t flags = dwPendingDrag | dwPlainClick)
    {
        // Selects 0:4-0:7, "two" in the LayWords text, and puts the press's caret inside it at
        // offset 5.
        doc.SetSelection(0, 4, 0, 7, 0);
        pressed->MoveCaretTo({ 0, 5, 0, 0 });
        pressed->Flags = flags;
        const TPixelPoint down = PointAt(0, 5);
        // The press point is kept in screen coordinates, so ScreenOffset is added here and taken
        // off again in MoveFromDown.
        pressed->Click.DownScreenPoint = { down.X + ScreenOffset.X, down.Y + ScreenOffset.Y };
    }
    // A move by the pixels from the button-down point.
    TMouseInput MoveFromDown(int32_t dx, int32_t dy)
    {
        // For a press at screen point (x, y), MoveFromDown(2, 0) moves to client point (x -
        // ScreenOffset.X + 2, y - ScreenOffset.Y).
        return Move({ pressed->Click.DownScreenPoint.X - ScreenOffset.X + dx,
                      pressed->Click.DownScreenPoint.Y - ScreenOffset.Y + dy });
    }

    // The window logic the press goes to.
    TDocFormCore* pressed { &Core() };
};

TEST_F(DocFormMouseMoveTest, AClickStaysPlainWithinOnePixel)
{
    LayWords();
    struct TCase
    {
        int32_t Dx;
        int32_t Dy;
        bool StaysPlain;
    };
    // Up to one pixel on each axis keeps the click plain; two pixels on either axis, as in (2, 0)
    // or (0, -2), ends it.
    const TCase cases[] = {
        { 1, 1, true }, { -1, 0, true }, { 2, 0, false }, { 0, -2, false }, { 2, 2, false },
    };
    for (const TCase& c : cases) {
        // Without drags, so that only the click's state can change.
        SetEditOption(TEditOptions::efDragAndDrop, false);
        // PressOnSelection overwrites the flags, so each case starts from a fresh press whatever
        // the previous move did.
        PressOnSelection(dwPlainClick);
        Core().WMMouseMove(MoveFromDown(c.Dx, c.Dy));
        EXPECT_EQ(Core().Flag(dwPlainClick), c.StaysPlain) << c.Dx << "," << c.Dy;
    }
}

TEST_F(DocFormMouseMoveTest, ThreeMovesForgetTheDoubleClick)
{
    LayWords();
    // Only whether the optional holds a value is checked: it must survive each of the first moves
    // and be empty after exactly TripleClickMoves of them.
    Core().Click.LastDoubleClick = 1000;
    Core().Click.MovesBeforeForget = TripleClickMoves;
    for (int32_t move = 1; move <= TripleClickMoves; ++move) {
        EXPECT_TRUE(Core().Click.LastDoubleClick.has_value()) << "before move " << move;
        // Offsets 1, 2, 3 and so on, so that each move lands on a new position.
        Core().WMMouseMove(Move(PointAt(0, move)));
    }
    EXPECT_FALSE(Core().Click.LastDoubleClick.has_value());
}

TEST_F(DocFormMouseMoveTest, DraggedTextPutsTheDropCaretAndKeepsTheSelection)
{
    LayWords();
    PressOnSelection();
    // Within a pixel of the press nothing is dragged yet.
    Core().WMMouseMove(MoveFromDown(1, 0));
    // A one-pixel move leaves both the drop caret and the drag feedback off.
    EXPECT_FALSE(Core().Flag(dwDropCaretShown));
    EXPECT_FALSE(Core().Flag(dwDragFeedback));

    struct TCase
    {
        const char* Name;
        bool WholeWords;
        int32_t Pointer;
        const char* Caret;
    };
    // Whole selected words drop at the nearer end of the word under the pointer.
    const TCase cases[] = {
        { "near the start of three", true, 9, "0:8" },
        { "near the end of three", true, 12, "0:13" },
        { "on the next paragraph", true, 1, "1:0" },
        { "anywhere without whole words", false, 9, "0:9" },
    };
    // Example: pointer 9 lies in "three" (8-13), one from its start and four from its end, so the
    // caret goes to 0:8; pointer 12 is nearer 13. Without whole words the caret stays at 9.
    for (const TCase& c : cases) {
        SetEditOption(TEditOptions::efSelWholeWords, c.WholeWords);
        PressOnSelection();
        // Only the case with pointer 1 is on the second paragraph; the others point into paragraph
        // 0.
        const int32_t paragraph = c.Pointer == 1 ? 1 : 0;
        Core().WMMouseMove(Move(PointAt(paragraph, c.Pointer)));
        EXPECT_TRUE(Core().Flag(dwDropCaretShown)) << c.Name;
        EXPECT_TRUE(Core().Flag(dwDragFeedback)) << c.Name;
        EXPECT_EQ(CaretText(), c.Caret) << c.Name;
        // The selection stays on "two" while the drop caret moves.
        EXPECT_EQ(Ranges(), "0:4-0:7") << c.Name;
    }
}

// A host whose drag out of the window ends as the test says.
class TDragOutHost : public TFakeFormHost
{
public:
    // Counts the call and runs DuringDrag inside it, so a test can read the core's flags while the
    // drag is under way. It then returns the outcome the test chose.
    TTextDragOutcome DragTextOut() override
    {
        ++DragsOut;
        if (DuringDrag)
            DuringDrag();
        return Outcome;
    }
    // Counted so the test can check that the drag-out move captures the mouse once.
    void CaptureMouse() override { ++Captures; }

    TTextDragOutcome Outcome { TTextDragOutcome::Cancelled };
    std::function<void()> DuringDrag;
    int DragsOut { 0 };
    int Captures { 0 };
};

class DocFormTextDragOutTest : public DocFormMouseMoveTest
{
protected:
    // The drag window's core becomes the document's form and the one presses go to.
    // PressOnSelection works through pressed, not Core(), which is why pressed is repointed here.
    DocFormTextDragOutTest() : dragWindow(doc, dragHost)
    {
        doc.DocForm = &dragWindow;
        pressed = &dragWindow.Core;
        commands.SetExecutor(TCommandRange::Edit, &editCommands);
        // Edit commands are registered so that commands the drag runs have an executor.
        SetCommandManager(&commands);
    }
    ~DocFormTextDragOutTest() override
    {
        SetCommandManager(nullptr);
        // Puts the fixture's own window back as the document's form.
        doc.DocForm = &window;
    }

    // Hides the base Core(), so this fixture's tests act on the drag window.
    TDocFormCore& Core() { return dragWindow.Core; }
    std::string Text(int32_t paragraph)
    {
        const TPar& par = *doc.Par(paragraph);
        // Takes the paragraph up to Length() - 1, leaving out its last character. Each char16_t is
        // then narrowed to a char, which keeps ASCII text as it is.
        const std::u16string text = doc.GetRangeFullTextW(
            { { paragraph, 0, 0, 0 }, { paragraph, par.Length() - 1, 0, 0 } }, 0);
        return std::string(text.begin(), text.end());
    }

    TDragOutHost dragHost;
    TCoreDocForm dragWindow;
    TCommandManager commands;
    TEditCommands editCommands;
};

TEST_F(DocFormTextDragOutTest, LeavingTheWindowDragsTheTextOutAndAMoveDeletesTheSource)
{
    LayWords();
    struct TCase
    {
        TTextDragOutcome Outcome;
        const char* Text;
    };
    // A move deletes "two" but keeps the spaces on both sides, hence "one  three"; a copy or a
    // cancel leaves the source as it was.
    const TCase cases[] = {
        { TTextDragOutcome::Moved, "one  three" },
        { TTextDragOutcome::Copied, "one two three" },
        { TTextDragOutcome::Cancelled, "one two three" },
    };
    for (const TCase& c : cases) {
        SetEditOption(TEditOptions::efSelWholeWords, false);
        PressOnSelection();
        Core().WMMouseMove(Move(PointAt(0, 9)));
        ASSERT_TRUE(Core().Flag(dwDropCaretShown));
        // Counters and the callback are reset for each case.
        dragHost = {};
        dragHost.Outcome = c.Outcome;
        uint32_t flagsDuringDrag = 0;
        // Copies the core's flags at the moment the host's drag runs.
        dragHost.DuringDrag = [&] { flagsDuringDrag = Core().Flags; };
        // History length before the drag, to count the steps it adds.
        const size_t steps = doc.History.size();

        // Two pixels past the client area's edge (more than the drag area's margin).
        const TPixelRect client = dragWindow.ClientRect();
        Core().WMMouseMove(Move({ client.Left - 3, 40 }));
        EXPECT_EQ(dragHost.DragsOut, 1);
        EXPECT_EQ(dragHost.Captures, 1);
        // During the host's drag the source-drag flag is set and the drop caret and autoscroll
        // timer are off; afterwards the flag is cleared.
        EXPECT_TRUE(flagsDuringDrag & dwSourceDragRuns);
        EXPECT_FALSE(flagsDuringDrag & (dwDropCaretShown | dwAutoscrollTimer));
        EXPECT_FALSE(Core().Flag(dwSourceDragRuns));
        EXPECT_EQ(Text(0), c.Text);

        // Only a move adds an undo step; a copy or a cancel leaves the history length unchanged.
        if (c.Outcome != TTextDragOutcome::Moved) {
            EXPECT_EQ(doc.History.size(), steps);
            continue;
        }
        // One step, under the drag's name, that undo takes back.
        ASSERT_EQ(doc.History.size(), steps + 1);
        EXPECT_EQ(doc.History.back()->UndoName, unDragAndDrop);
        // The drag's undo name must not stay in force after its step is recorded.
        EXPECT_EQ(doc.UndoNameOverride, NoUndoNameOverride);
        // Undoing the one step brings "two" back.
        doc.Undo(true);
        EXPECT_EQ(Text(0), "one two three");
    }
}

TEST_F(DocFormMouseMoveTest, EachBranchShowsItsCursor)
{
    LayWords();
    struct TCase
    {
        const char* Name;
        std::function<void()> Set;
        std::string Cursor;
    };
    const TCase cases[] = {
        { "text", [] {}, "NormCar" },
        { "selecting", [&] { ClickToSelect({ 0, 1, 0, 0 }, suCharacters); }, "NormCar" },
        { "selecting lines keeps the cursor", [&] { ClickToSelect({ 0, 1, 0, 0 }, suLines); },
          "" },
        { "moving text", [&] { PressOnSelection(); }, "DragText" },
        { "copying text", [&] { PressOnSelection(dwPendingDrag | dwDragCopies); }, "DupText" },
        { "middle button at its origin",
          [&] {
              Core().StartMiddleAutoscroll(PointAt(0, 9));
              Core().Flags = dwMiddleAutoscroll;
          },
          "WhlScl11" },
        { "block selection", [&] { Core().Flags = dwBlockSelecting; }, "arrow" },
    };
    for (const TCase& c : cases) {
        // Flags and selection are cleared before each case, so only that case's setup decides the
        // cursor.
        Core().Flags = 0;
        doc.ClearSelection(0);
        c.Set();
        // Every case moves to the same point, offset 9 of paragraph 0, so only the state differs.
        EXPECT_EQ(std::string(Core().WMMouseMove(Move(PointAt(0, 9)))), c.Cursor) << c.Name;
    }
    // Off the page, with nothing held.
    Core().Flags = 0;
    EXPECT_EQ(std::string(Core().WMMouseMove(Move({ 2, 590 }))), "arrow");
}

} // namespace
