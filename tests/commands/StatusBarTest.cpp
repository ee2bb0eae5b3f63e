/*
 * Tests the status bar's logic: panel texts and hints built from a TStatusInfo, writing speed
 * arithmetic, which panels hide on a narrow bar, progress cells, the zoom slider geometry, the
 * nested status-text stack, and gathering a TStatusInfo from a document. Most checks start from
 * SampleInfo and change a few fields per case, so each expected text differs from the sample only
 * in those fields. The last tests touch the global spellcheck options, the document dispatcher and
 * the active document, and restore them with scope guards.
 */
#include "commands/StatusBarActions.h"
#include "commands/StatusBarModel.h"
#include "commands/StatusTextStack.h"
#include "commands/ZoomSlider.h"
#include "documents/DocDispatcher.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "model/Doc.h"

#include <array>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

// One row of the text table: the panel asked for, a captureless lambda that changes the sample
// info (so it fits a plain function pointer), and the text the panel must show.
struct TTextCase
{
    const char* Name;
    int32_t Panel;
    void (*Set)(TStatusInfo&);
    const char* Expected;
};

// Baseline info for the texts. The counts are large enough to show digit groups split by spaces,
// as in 1 234 567.
TStatusInfo SampleInfo()
{
    TStatusInfo info;
    info.Page = 2;
    info.PageCount = 7;
    info.Section = 1;
    info.SectionCount = 3;
    info.VerticalPosition = "4.5cm";
    info.Line = 12;
    info.Column = 5;
    info.CharsWithoutSpaces = 1234;
    info.CharsWithSpaces = 1234567;
    info.Words = 999;
    info.Zoom = 150;
    return info;
}

} // namespace

TEST(StatusBarTexts, PanelTextsFollowTheDocument)
{
    // Worked rows: 3723999 ms is 1 h 2 min 3.999 s, shown as 01:02:03 with the leftover
    // milliseconds dropped. Speed stays empty below 15000 ms, and at 15000 ms, 50 characters make
    // 50 × 60000 / 15000 = 200 chars/min. A negative target progress shows as 0, and panels that
    // are buttons have no text.
    const std::array<TTextCase, 22> cases { {
        { "page and section", spPosition, [](TStatusInfo&) {}, "Page 2/7   Sec 1/3" },
        { "page count open past 1000", spPosition,
          [](TStatusInfo& i) { i.PageCount = 1000; i.PageCountOpen = true; },
          "Page 2/1000+    Sec 1/3" },
        { "sections only in draft", spPosition, [](TStatusInfo& i) { i.ViewMode = 1; },
          "Sec 1/3" },
        { "line in print layout", spLine, [](TStatusInfo&) {}, "At 4.5cm  Line 12  Col 5" },
        { "line in wrapped draft", spLine, [](TStatusInfo& i) { i.ViewMode = 2; },
          "Line 12   Col 5" },
        { "unmodified", spModified, [](TStatusInfo&) {}, "" },
        { "modified", spModified, [](TStatusInfo& i) { i.Modified = true; }, "Modified" },
        { "insert", spInsertMode, [](TStatusInfo&) {}, "Ins" },
        { "overwrite", spInsertMode, [](TStatusInfo& i) { i.Overwrite = true; }, "Ovr" },
        { "chars without spaces", spCharsNoSpaces, [](TStatusInfo&) {}, "Chars: 1 234" },
        { "chars with spaces", spCharsWithSpaces, [](TStatusInfo&) {}, "Chars: 1 234 567" },
        { "words", spWords, [](TStatusInfo&) {}, "Words: 999" },
        { "no file", spFileSize, [](TStatusInfo&) {}, "" },
        { "file size", spFileSize, [](TStatusInfo& i) { i.FileSize = 20480; }, "20 480 bytes" },
        { "writing time", spWritingTime, [](TStatusInfo& i) { i.WritingTime = 3723999; },
          "01:02:03" },
        { "speed too early", spWritingSpeed,
          [](TStatusInfo& i) { i.CharsTyped = 50; i.WritingTime = 14999; }, "" },
        { "speed", spWritingSpeed,
          [](TStatusInfo& i) { i.CharsTyped = 50; i.WritingTime = 15000; }, "200 chars/min" },
        { "no target", spWritingTarget, [](TStatusInfo&) {}, "" },
        { "target below zero shows 0", spWritingTarget,
          [](TStatusInfo& i) { i.TargetAmount = 500; i.TargetProgress = -20; },
          "   0 of 500 words   " },
        { "reached target shows the amount", spWritingTarget,
          [](TStatusInfo& i) {
              // Reached wins over progress: 800 of 800 is shown rather than INT32_MAX, and "chars"
              // because TargetInWords is off.
              i.TargetAmount = 800;
              i.TargetReached = true;
              i.TargetProgress = INT32_MAX;
              i.TargetInWords = false;
          },
          "   800 of 800 chars   " },
        { "zoom", spZoom, [](TStatusInfo&) {}, "150%" },
        { "buttons have no text", spPrintLayout, [](TStatusInfo&) {}, "" },
    } };
    // Each row starts from a fresh sample, so one row's changes never leak into the next. The name
    // labels a failure.
    for (const TTextCase& c : cases) {
        TStatusInfo info = SampleInfo();
        c.Set(info);
        EXPECT_EQ(StatusPanelText(c.Panel, info), c.Expected) << c.Name;
    }
}

TEST(StatusBarTexts, HintsSayWhatAClickDoes)
{
    TStatusInfo info = SampleInfo();
    EXPECT_EQ(StatusPanelHint(spModified, info), "Modified/Unmodified");
    info.Modified = true;
    // Once the document is modified, the hint adds what a click does, after a blank line written
    // as two carriage returns.
    EXPECT_EQ(StatusPanelHint(spModified, info), "Modified/Unmodified.\r\rClick to save changes.");
    EXPECT_EQ(StatusPanelHint(spWords, info),
              "Number of words in document.\r\rClick to open the Document Statistics dialog.");
    info.HasSelection = true;
    // With a selection, the character count hint speaks of the selection rather than the document.
    EXPECT_EQ(StatusPanelHint(spCharsWithSpaces, info),
              "Number of characters (with spaces) in selection.\r\rClick to open the Document "
              "Statistics dialog.");
    EXPECT_EQ(StatusPanelHint(spPosition, info),
              "Caret position in document.\r\rClick to go to another document location.");
    info.HasBookmarks = true;
    // Having bookmarks adds the right-click line to the position hints.
    EXPECT_EQ(StatusPanelHint(spLine, info),
              "Caret position in document.\r\rClick to go to another document location.\r\r"
              "Right-click to go to a bookmarked location.");
    // Before any typing the speed hint asks for more text. After 10 characters over 60000 ms the
    // speed is known, and the hint offers options instead.
    EXPECT_EQ(StatusPanelHint(spWritingSpeed, info),
              "Writing speed.\r\rType more text to make this information available");
    info.CharsTyped = 10;
    info.WritingTime = 60000;
    EXPECT_EQ(StatusPanelHint(spWritingSpeed, info), "Writing speed.\r\rRight-click for options.");
    info.TargetAmount = 100;
    info.TargetProgress = -1;
    // A negative progress toward a target brings the explanation that more text was removed than
    // added.
    EXPECT_NE(StatusPanelHint(spWritingTarget, info).find("you removed more text than added"),
              std::string::npos);
    info.SpellState = 4;
    EXPECT_EQ(StatusPanelHint(spSpelling, info),
              "Automatic spellchecking complete. Potential misspellings detected.\r\rClick to move "
              "on to the next item.\r\rRight-click for options.");
    info.PrintPreview = true;
    // In print preview the spelling panel gives no hint at all.
    EXPECT_EQ(StatusPanelHint(spSpelling, info), "");
}

TEST(StatusBarTexts, WritingSpeedDoesNotOverflowOnLongSessions)
{
    // 40 000 characters × 60 000 is beyond 32 bits; the speed must stay right.
    EXPECT_EQ(WritingSpeed(40000, 20 * 60000), 2000);
    // 3 000 000 characters over 600 minutes is 5000 per minute.
    EXPECT_EQ(WritingSpeed(3'000'000, 600 * 60000), 5000);
    // No characters, or less than 15000 ms, gives -1, which the text table shows as an empty
    // panel.
    EXPECT_EQ(WritingSpeed(0, 60000), -1);
    EXPECT_EQ(WritingSpeed(10, 14999), -1);
    EXPECT_EQ(WritingSpeed(7, 15000), 28); // truncated, not rounded
    // Even an INT64_MAX count must give a positive speed.
    EXPECT_GT(WritingSpeed(INT64_MAX, 15000), 0);
    // Hours are not wrapped at 24, and a negative time shows as zero.
    EXPECT_EQ(FormatWritingTime(100LL * 3600 * 1000), "100:00:00");
    EXPECT_EQ(FormatWritingTime(-5), "00:00:00");
}

TEST(StatusBarLayout, NarrowBarHidesFromPanel13DownAndKeepsTheRightGroup)
{
    // Every panel is 50 wide, and every panel in the mask is shown.
    std::array<int32_t, StatusPanelCount> widths {};
    widths.fill(50);
    const uint32_t shown = StatusPanelMask;
    // 19 × 50 plus 15 separators.
    EXPECT_EQ(ComputeHiddenStatusPanels(widths, shown, 965), 0u);
    EXPECT_EQ(ComputeHiddenStatusPanels(widths, shown, 964), 1u << 13);
    // Hiding panel 13 frees 51, so 914 still fits with only 13 gone, while 913 needs panel 12 gone
    // as well.
    EXPECT_EQ(ComputeHiddenStatusPanels(widths, shown, 914), 1u << 13);
    EXPECT_EQ(ComputeHiddenStatusPanels(widths, shown, 913), (1u << 13) | (1u << 12));
    // Panels not shown are skipped: panel 12 off, so 13 then 11 go.
    const uint32_t without12 = shown & ~(1u << 12);
    // Hiding walks down from 13, skipping panels already off, so 11 goes after 13 here.
    EXPECT_EQ(ComputeHiddenStatusPanels(widths, without12, 815), (1u << 13) | (1u << 11));
    // However narrow, panels 14..18 stay.
    EXPECT_EQ(ComputeHiddenStatusPanels(widths, shown, 0), (1u << 14) - 1);
}

TEST(StatusBarLayout, ProgressCells)
{
    // Cells fill out of 20: a zero total or a negative value fills none, 50 of 100 fills 10, and
    // 500 of 100 stops at 20. INT32_MAX of INT32_MAX must still give 20.
    EXPECT_EQ(FilledProgressCells(5, 0), 0);
    EXPECT_EQ(FilledProgressCells(0, 100), 0);
    EXPECT_EQ(FilledProgressCells(50, 100), 10);
    EXPECT_EQ(FilledProgressCells(500, 100), 20);
    EXPECT_EQ(FilledProgressCells(-3, 100), 0);
    EXPECT_EQ(FilledProgressCells(INT32_MAX, INT32_MAX), 20);
    EXPECT_EQ(ProgressCellSize(23), 6);
    EXPECT_EQ(ProgressCellSize(22), 7);
}

TEST(StatusBarZoomSlider, TrackMapsToZoomSteps)
{
    // Panel 0..150 wide, 22 high; margin 6, unit 1, text 15: buttons of 17 at 6..23 and
    // 127..144; track 27..123, middle 75, half 48.
    const TZoomSlider slider({ 0, 0, 150, 22 }, 6, 1, 15);
    EXPECT_EQ(slider.Track().Left, 27);
    EXPECT_EQ(slider.Track().Right, 123);
    EXPECT_EQ(slider.Middle(), 75);
    // Positions within 2 of the middle snap to 100.
    EXPECT_EQ(slider.ZoomAt(75), 100);
    EXPECT_EQ(slider.ZoomAt(73), 100);
    EXPECT_EQ(slider.ZoomAt(77), 100);
    EXPECT_EQ(slider.ZoomAt(27), 10);
    EXPECT_EQ(slider.ZoomAt(50), 55); // 23 × 90 / 48 + 10 = 53 → 55
    // Left of the snap zone, zooms fall on steps of 5. Right of it they fall on steps of 10 and
    // never exceed 500.
    for (int32_t x = slider.Track().Left; x < slider.Middle() - 2; ++x)
        EXPECT_EQ(slider.ZoomAt(x) % 5, 0) << x;
    for (int32_t x = slider.Middle() + 3; x < slider.Track().Right; ++x) {
        EXPECT_EQ(slider.ZoomAt(x) % 10, 0) << x;
        EXPECT_LE(slider.ZoomAt(x), 500) << x;
    }
    // Positions outside the track clamp to 10 and 500.
    EXPECT_EQ(slider.ZoomAt(200), 500);
    EXPECT_EQ(slider.ZoomAt(-50), 10);
    // ThumbCentre maps 10, 100 and 500 back to the track's left end, middle and right end.
    EXPECT_EQ(slider.ThumbCentre(100), 75);
    EXPECT_EQ(slider.ThumbCentre(10), 27);
    EXPECT_EQ(slider.ThumbCentre(500), 123);
    // 10 lies on the zoom-out button (6..23) and 140 on zoom-in (127..144). At zoom 100, 75 is on
    // the thumb and 100 is on the bare track.
    EXPECT_EQ(slider.HitTest(10, 11, 100), TZoomSlider::zpZoomOut);
    EXPECT_EQ(slider.HitTest(140, 11, 100), TZoomSlider::zpZoomIn);
    EXPECT_EQ(slider.HitTest(75, 11, 100), TZoomSlider::zpThumb);
    EXPECT_EQ(slider.HitTest(100, 11, 100), TZoomSlider::zpTrack);
    // Stepping clamps at 500 going in and at 10 going out.
    EXPECT_EQ(TZoomSlider::StepZoom(495, true), 500);
    EXPECT_EQ(TZoomSlider::StepZoom(15, false), 10);
    // A panel too small for the buttons still answers sanely.
    const TZoomSlider tiny({ 0, 0, 10, 22 }, 6, 1, 15);
    EXPECT_EQ(tiny.ZoomAt(5), 100);
}

TEST(StatusTextStack, NestedMessagesRestoreTheOutermost)
{
    // Only the Pop that closes the outermost Push returns true, and the saved kind and text are
    // those of the first Push.
    TStatusTextStack stack;
    stack.Push(TStatusMessageKind::Text, "Saving");
    stack.Push(TStatusMessageKind::Progress, "inner");
    EXPECT_FALSE(stack.Pop());
    EXPECT_TRUE(stack.Pop());
    EXPECT_EQ(stack.SavedKind(), TStatusMessageKind::Text);
    EXPECT_EQ(stack.SavedText(), "Saving");
}

TEST(StatusTextStack, UnmatchedPopNeverGoesBelowZero)
{
    TStatusTextStack stack;
    // Extra Pops return false and leave the depth at 0, so a later pair still matches.
    EXPECT_FALSE(stack.Pop());
    EXPECT_FALSE(stack.Pop());
    EXPECT_EQ(stack.Depth(), 0);
    // The next pair still saves and restores.
    stack.Push(TStatusMessageKind::None, "");
    EXPECT_EQ(stack.Depth(), 1);
    EXPECT_TRUE(stack.Pop());
}

TEST(StatusBarInfo, GathersFromTheDocument)
{
    TDoc doc;
    doc.InitNew();
    doc.Modified = 1;
    doc.FormatCode = 4;
    doc.VertZoom = 75;
    doc.EditingTime = 65000;
    doc.FileName = "/tmp/a.rtf";
    doc.FileSize = 4096;
    doc.WritingTarget.Amount = 300;
    doc.WritingTarget.Progress = 40;
    doc.WritingTarget.Kind = TWritingTarget::wtCharsWithSpaces;
    // Gathers with every panel in the mask.
    TStatusInfo info = GatherStatusInfo(doc, StatusPanelMask);
    EXPECT_TRUE(info.Modified);
    EXPECT_TRUE(info.Encrypted);
    EXPECT_EQ(info.Zoom, 75);
    EXPECT_EQ(info.WritingTime, 65000);
    EXPECT_EQ(info.FileSize, 4096);
    EXPECT_EQ(info.SectionCount, 1);
    // The target counts characters with spaces, shown as 40 of 300 chars.
    EXPECT_EQ(StatusPanelText(spWritingTarget, info), "   40 of 300 chars   ");
    EXPECT_EQ(StatusPanelText(spPosition, info), "Page 1/1   Sec 1/1");

    // While the file is being written its size is not known.
    doc.SetFlag(dfSaving, true);
    EXPECT_EQ(GatherStatusInfo(doc, StatusPanelMask).FileSize, -1);
    doc.SetFlag(dfSaving, false);
    // A reached target makes TargetReached true and shows the full amount, 300 of 300, as checked
    // at the end.
    doc.WritingTarget.Progress = TWritingTarget::Reached;
    info = GatherStatusInfo(doc, StatusPanelMask);
    EXPECT_TRUE(info.TargetReached);
    EXPECT_FALSE(info.SafeCopyCreated);
    EXPECT_FALSE(info.RestoredFromSafeCopy);
    // A restored document keeps its Safe Copy file: both icons show.
    doc.SafeCopyFileName = "/nonexistent/~Kyv1.qsc";
    doc.SetFlag(dfRestoredSafeCopy, true);
    info = GatherStatusInfo(doc, StatusPanelMask);
    doc.SafeCopyFileName.clear(); // no file to delete when the document goes
    EXPECT_TRUE(info.SafeCopyCreated);
    EXPECT_TRUE(info.RestoredFromSafeCopy);
    EXPECT_EQ(StatusPanelText(spWritingTarget, info), "   300 of 300 chars   ");
}

TEST(StatusBarInfo, TheSpellingIndicatorShowsTheDocumentsSpellState)
{
    TDoc doc;
    doc.InitNew();
    TSpellCheckOptions& options = GetOptions().SpellCheck;
    const uint16_t savedFlags = options.Flags2;
    // Flags2 is global, so the guard restores it whatever happens in the cases.
    const TScopeGuard restore([&] { options.Flags2 = savedFlags; });
    using TState = TDoc::TSpellState;
    struct TCase
    {
        TState State;
        bool AsYouType;
        int32_t Shown;
    };
    // With checking as you type on, the states give icons 1 to 5 in order. With it off, the cases
    // give icon 0.
    const TCase cases[] = {
        { TState::NotStarted, true, 1 },      { TState::Clean, true, 2 },
        { TState::UnsupportedSeen, true, 3 }, { TState::MisspellingsSeen, true, 4 },
        { TState::Checking, true, 5 },        { TState::Checking, false, 0 },
        { TState::MisspellingsSeen, false, 0 },
    };
    for (const TCase& c : cases) {
        doc.SpellState = c.State;
        options.Flags2 = static_cast<uint16_t>(
            c.AsYouType ? savedFlags | TSpellCheckOptions::scCheckAsYouType
                        : savedFlags & ~TSpellCheckOptions::scCheckAsYouType);
        const TStatusInfo info = GatherStatusInfo(doc, StatusPanelMask);
        EXPECT_EQ(SpellIconState(info), c.Shown) << static_cast<int>(c.State) << c.AsYouType;
        // A result of 0 from rfind at position 0 means the hint begins with the text of the icon's
        // state.
        EXPECT_EQ(StatusPanelHint(spSpelling, info).rfind(SpellStateText(c.Shown), 0), 0u)
            << StatusPanelHint(spSpelling, info);
    }
}

TEST(StatusBarActions, AClickOnTheSpellingIndicatorStartsTheActiveDocumentsCheck)
{
    TStatusBarActions actions;
    actions.SpellStatusClick(); // no document is open: nothing to act on
    // The document is owned by the dispatcher. The guard clears the active document and the list
    // even if an assertion ends the test early.
    TDoc& doc = *GetDocDispatcher().Documents.emplace_back(std::make_unique<TDoc>());
    const TScopeGuard closed([] {
        SetActiveDoc(nullptr);
        GetDocDispatcher().Documents.clear();
    });
    SetActiveDoc(&doc);
    ASSERT_EQ(doc.SpellState, TDoc::TSpellState::NotStarted);
    actions.SpellStatusClick();
    // A click moves a document whose check has not started to Checking.
    EXPECT_EQ(doc.SpellState, TDoc::TSpellState::Checking);
}

TEST(StatusBarInfo, BarIsWantedByOptionCustomizingAndFullScreen)
{
    TViewOptions view;
    view.StatusBar = 1;
    view.FullScreenInterface = 0;
    // With the option on, the bar shows only when both flags are clear. Setting fgStatusBar in
    // FullScreenInterface keeps it when the third flag is set, and StatusBar 0 hides it even with
    // both flags clear.
    EXPECT_TRUE(IsStatusBarWanted(view, false, false));
    EXPECT_FALSE(IsStatusBarWanted(view, true, false));
    EXPECT_FALSE(IsStatusBarWanted(view, false, true));
    view.FullScreenInterface = TViewOptions::fgStatusBar;
    EXPECT_TRUE(IsStatusBarWanted(view, false, true));
    view.StatusBar = 0;
    EXPECT_FALSE(IsStatusBarWanted(view, false, false));
}
