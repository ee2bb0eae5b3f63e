/*
 * Tests how the core handles a left-button release and a right-button press. Each test lays out
 * text, then sets Core().Flags by hand to the state an earlier press would have left. It then
 * calls WMLButtonUp or WMRButtonDown and checks the selection, the caret, the undo history, the
 * commands run and the flags left behind. The table-driven tests reset the flags and the caret for
 * each case and label each one with SCOPED_TRACE.
 */
#include "MouseButtonFixture.h"
#include "model/EditingHelpers.h"
#include "model/Field.h"
#include "support/ParagraphBuilder.h"

#include <string>
#include <vector>

namespace {

class DocFormButtonUpTest : public MouseButtonTest
{
protected:
    DocFormButtonUpTest()
    {
        // Smart spacing would add or take spaces around dropped words.
        SetEditOption(TEditOptions::efWiseCutAndPaste, false);
    }

    // Reads paragraph's text from offset 0 up to Length() - 1, so the paragraph's last position is
    // not included.
    std::string Text(int32_t paragraph)
    {
        const TPar& par = *doc.Par(paragraph);
        const std::u16string text = doc.GetRangeFullTextW(
            { { paragraph, 0, 0, 0 }, { paragraph, par.Length() - 1, 0, 0 } }, 0);
        // Each UTF-16 unit is narrowed to one char, so the result is only meaningful for ASCII
        // text like the tests use.
        return std::string(text.begin(), text.end());
    }
    // The caret at the offset of paragraph 0 with the selection kept, as a click on the
    // selection leaves it.
    void CaretInSelection(int32_t offset)
    {
        TTextPosition at { 0, offset, 0, 0 };
        // MoveCaretTo keeps the selected ranges, unlike SetCursorPos with scRemoveSelection.
        Core().MoveCaretTo(at);
    }
};

TEST_F(DocFormButtonUpTest, AClickOnTheSelectionThatNeverMovedRemovesIt)
{
    AddText("one two three");
    Lay();
    Select(0, 4, 7);
    CaretInSelection(5);
    // dwPendingDrag with dwPlainClick and no dwDropCaretShown is the state of a press on the
    // selection that never moved far enough to drag.
    Core().Flags = dwPendingDrag | dwPlainClick;
    const size_t steps = doc.History.size();
    Core().WMLButtonUp(Mouse(PointAt(0, 5)));
    EXPECT_EQ(Ranges(), "none");
    EXPECT_EQ(Caret(), "0:5");
    // Removing the selection must not add an undo step.
    EXPECT_EQ(doc.History.size(), steps);
    EXPECT_FALSE(Core().Flag(dwPlainClick));
}

TEST_F(DocFormButtonUpTest, ADraggedSelectionMovesToTheDropCaretAsOneStep)
{
    AddText("one two three");
    Lay();
    Select(0, 4, 8);
    CaretInSelection(13);
    // dwDropCaretShown turns the release into a drop at the caret, here offset 13, the end of the
    // text.
    Core().Flags = dwPendingDrag | dwDropCaretShown;
    const size_t steps = doc.History.size();
    Core().WMLButtonUp(Mouse(PointAt(0, 13)));
    // "two " (4 .. 8) is taken out, leaving "one three", and is put back at the end, giving "one
    // threetwo ".
    EXPECT_EQ(Text(0), "one threetwo ");
    // The move and the insertion must form exactly one undo step, so one Undo restores the text.
    EXPECT_EQ(doc.History.size(), steps + 1);
    doc.Undo(true);
    EXPECT_EQ(Text(0), "one two three");
}

TEST_F(DocFormButtonUpTest, AHyperlinkIsFollowedFromAnUnmovedPointerWithTheRightKeys)
{
    SetPageSize(600, 300);
    // "go here now" with a link around "here" (3 .. 7) to the bookmark of paragraph 1.
    TField* link = NewField(doc, fkField, ftHyperlink, u"HYPERLINK \\l \"target\"");
    TField* bookmark = NewField(doc, fkBookmark, 0, u"target");
    doc.SetFlag(dfFieldListDirty, true);
    TParagraphBuilder(Add())
        .Text("go ")
        .Tag(tkFieldStart, link->Id)
        .Text("here")
        .Tag(tkFieldEnd, link->Id)
        .Text(" now")
        .End();
    TParagraphBuilder(Add())
        .Text("the ")
        .Tag(tkFieldStart, bookmark->Id)
        .Text("place")
        .Tag(tkFieldEnd, bookmark->Id)
        .End();
    Lay();
    // A point one character inside the field's start, so the press lies on "here".
    const TPixelPoint down = PointAt(0, doc.GetFieldRange(link).Start.Offset + 1, 2);
    struct TCase
    {
        const char* What;
        bool CtrlClickOption;
        uint8_t Keys;
        int32_t Moved;
        bool Pending;
        bool Followed;
    };
    // Followed when Ctrl matches the option: Ctrl with the option on, or no Ctrl with it off. A
    // pointer moved 3 pixels, or no pending link press, never follows.
    const TCase cases[] = {
        { "Ctrl held, option on", true, skCtrl, 0, true, true },
        { "no Ctrl, option on", true, 0, 0, true, false },
        { "no Ctrl, option off", false, 0, 0, true, true },
        { "the pointer moved", false, skCtrl, 3, true, false },
        { "the press was not on the link", false, skCtrl, 0, false, false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        doc.SetCursorPos(0, 0, 0, TDoc::scRemoveSelection);
        SetEditOption(TEditOptions::efCtrlClickFollowsLinks, c.CtrlClickOption);
        Core().Flags = c.Pending ? uint32_t { dwLinkClickPending } : 0u;
        // The release compares its point with LinkPoint to tell whether the pointer moved.
        Core().Click.LinkPoint = down;
        Core().WMLButtonUp(Mouse({ down.X + c.Moved, down.Y }, c.Keys));
        // Following the link to the bookmark moves the caret into paragraph 1.
        EXPECT_EQ(doc.Caret.Paragraph, c.Followed ? 1 : 0);
        // The pending flag is cleared whether or not the link was followed.
        EXPECT_FALSE(Core().Flag(dwLinkClickPending));
    }
}

TEST_F(DocFormButtonUpTest, ColouringToolsApplyToTheSelectionASelectingGestureMade)
{
    AddText("one two three");
    Lay();
    struct TCase
    {
        const char* What;
        uint8_t Tool;
        uint32_t Gesture;
        // Ran records the command ids run; NamesAtRun records the undo name override in force when
        // each one ran.
        std::vector<int32_t> Ran;
        std::vector<int32_t> Names;
        const char* Left;
    };
    const int32_t none = NoUndoNameOverride;
    // The format brush runs with no name override and keeps the selection, while the highlighter
    // and font colour set a name and remove the selection. The normal tool, or a release with no
    // selecting gesture, runs nothing.
    const TCase cases[] = {
        { "format brush", mtFormatBrush, dwSelecting, { 15550 }, { none }, "0:4-0:7" },
        { "highlighter", mtHighlight, dwSelecting, { 12500 }, { 11 }, "none" },
        { "font colour, block", mtFontColor, dwBlockSelecting, { 12520 }, { 12 }, "none" },
        { "normal tool", mtNormal, dwSelecting, {}, {}, "0:4-0:7" },
        { "no selecting gesture", mtHighlight, 0, {}, {}, "0:4-0:7" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        commands.Ran.clear();
        commands.NamesAtRun.clear();
        mainForm.Tool = c.Tool;
        Select(0, 4, 7);
        Core().Flags = c.Gesture;
        Core().WMLButtonUp(Mouse(PointAt(0, 7)));
        EXPECT_EQ(commands.Ran, c.Ran);
        EXPECT_EQ(commands.NamesAtRun, c.Names);
        EXPECT_EQ(Ranges(), c.Left);
        // Each tool that set an override must have reset it by the time the release returns.
        EXPECT_EQ(doc.UndoNameOverride, NoUndoNameOverride) << "no name left for later";
    }
}

TEST_F(DocFormButtonUpTest, TheRightButtonsToolsAndFallbacks)
{
    AddText("one two three");
    Lay();
    struct TCase
    {
        const char* What;
        uint8_t Tool;
        bool Preview;
        bool Menu;
        std::vector<int32_t> Ran;
        bool Pans;
    };
    // Menu is WMRButtonDown's result. The easy hand runs command 700 and lets the menu show,
    // except in print preview, where it pans and shows no menu.
    const TCase cases[] = {
        { "normal tool", mtNormal, false, true, {}, false },
        { "highlighter stays", mtHighlight, false, true, {}, false },
        { "format brush stays", mtFormatBrush, false, true, {}, false },
        { "easy hand gives way", mtEasyHand, false, true, { 700 }, false },
        { "easy hand pans the preview", mtEasyHand, true, false, {}, true },
        { "format picker ends", mtFormatPicker, false, false, { 700 }, false },
        { "magnifier zooms out", mtMagnifier, false, false, {}, false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        commands.Ran.clear();
        mainForm.Tool = c.Tool;
        doc.PrintPreview = c.Preview ? 1 : 0;
        Core().Flags = 0;
        EXPECT_EQ(Core().WMRButtonDown(Mouse(PointAt(0, 5))), c.Menu);
        EXPECT_EQ(commands.Ran, c.Ran);
        EXPECT_EQ(Core().Flag(dwHandPanning), c.Pans);
        // The handler sets dfUserPlacedCaret only for its own duration and clears it before
        // returning.
        EXPECT_FALSE(doc.Flag(dfUserPlacedCaret)) << "held only while the handler runs";
    }
    // PrintPreview is reset so later tests start outside preview.
    doc.PrintPreview = 0;
}

} // namespace
