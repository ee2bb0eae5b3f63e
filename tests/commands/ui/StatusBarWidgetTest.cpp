/*
 * Tests the status bar widget through a recording TStatusBarActions: clicks and right-clicks on
 * panels are checked against the runs it records, hints against the strings it builds, and drawing
 * against grabbed pixels. The fixture shows a 1600-pixel bar as the active window, gives it a
 * clock read from the fixture's `now`, and applies SampleInfo. Tests edit the fixture's `info` and
 * call ApplyInfo again to change what the bar shows, and move `now` to time double clicks. A plain
 * command is recorded with value -1, a value command with its parameter's value.
 */
#include "controls/MenuItem.h"
#include "documents/DocDispatcher.h"
#include "foundation/UiScale.h"
#include "mainwindow/StatusBarWidget.h"
#include "model/Doc.h"
#include "model/VarCommandParam.h"
#include "support/TestPictures.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// What the bar ran: a plain command, or a value command with its value.
struct TRun
{
    int32_t Command { 0 };
    // Stays -1 for a plain command, which is how ExecuteCommand records it.
    int32_t Value { -1 };
    // The defaulted equality lets EXPECT_EQ compare whole vectors of runs; the stream operator
    // below prints them as "command(value)" on failure.
    bool operator==(const TRun&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TRun& run)
{
    return out << run.Command << "(" << run.Value << ")";
}

// Only command 180, the one the Modified panel's click runs, can be disabled here, and only by
// clearing SaveEnabled. Hints are "hint of N"; a reason is "why N" for commands in Greyed and
// empty for all others, which is why the hint tests expect no reason after ungreyed commands.
class TRecordingActions : public TStatusBarActions
{
public:
    bool IsCommandEnabled(int32_t commandId) override { return commandId != 180 || SaveEnabled; }
    void ExecuteCommand(int32_t commandId) override { Runs.push_back({ commandId, -1 }); }
    void ExecuteVarCommand(int32_t commandId, const TVarCommand_Param& param) override
    {
        Runs.push_back({ commandId, param.Value });
    }
    std::string CommandHint(int32_t commandId) override
    {
        return "hint of " + std::to_string(commandId);
    }
    std::string DisabledHint(int32_t commandId) override
    {
        return Greyed.contains(commandId) ? "why " + std::to_string(commandId) : std::string();
    }
    void ShowWritingTargetDialog() override { ++TargetDialogs; }
    void SpellStatusClick() override { ++SpellClicks; }

    std::vector<TRun> Runs;
    std::set<int32_t> Greyed;
    bool SaveEnabled { true };
    int32_t TargetDialogs { 0 };
    int32_t SpellClicks { 0 };
};

// The 135 chars/min the first test expects equals 9000 × 60000 / 4000000, that is 9000 characters
// typed over WritingTime read as milliseconds. Zoom 100 is the start the zoom tests step from, and
// SectionCount 2 gives the "Sec 1/2" text.
TStatusInfo SampleInfo()
{
    TStatusInfo info;
    info.Page = 3;
    info.PageCount = 12;
    info.SectionCount = 2;
    info.VerticalPosition = "12.5cm";
    info.Line = 7;
    info.Column = 31;
    info.Modified = true;
    info.Encrypted = true;
    info.SafeCopyCreated = true;
    info.LanguageName = "English (United Kingdom)";
    info.SpellState = 2;
    info.CharsWithoutSpaces = 10345;
    info.CharsWithSpaces = 12480;
    info.Words = 1234;
    info.FileSize = 48213;
    info.WritingTime = 4000000;
    info.CharsTyped = 9000;
    info.TargetAmount = 500;
    info.TargetProgress = 180;
    info.Zoom = 100;
    return info;
}

class StatusBarWidgetTest : public testing::Test
{
protected:
    StatusBarWidgetTest()
    {
        bar.SetActions(&actions);
        // The bar asks this clock for the time, so tests make clicks quick or slow by adding to
        // `now` instead of waiting.
        bar.SetClock([this] { return now; });
        bar.resize(1600, bar.sizeHint().height());
        bar.show();
        QApplication::setActiveWindow(&bar);
        // The bar takes no clicks while the application is inactive.
        static_cast<void>(QTest::qWaitForWindowActive(&bar));
        Apply(SampleInfo());
    }

    // The info is stored in the fixture member and its address passed, so tests can edit single
    // fields of `info` and reapply; the default mask applies every panel.
    void Apply(const TStatusInfo& newInfo, uint32_t panels = StatusPanelMask)
    {
        info = newInfo;
        bar.ApplyInfo(&info, panels);
    }
    QPoint Centre(int32_t panel) const { return bar.PanelRect(panel).center(); }
    void Click(const QPoint& point)
    {
        // The pointer moves over the point before the click, so the bar sees it there first, as it
        // would with a real user.
        QTest::mouseMove(&bar, point);
        QTest::mouseClick(&bar, Qt::LeftButton, {}, point);
    }
    QPoint ZoomIn() const
    {
        // The zoom slider's buttons come as Left/Right/Top/Bottom rectangles, not QRect, so the
        // centre is found by integer halving.
        const auto r = bar.ZoomSlider().ZoomInButton();
        return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    QImage Grab(const char* name)
    {
        // Besides the whole bar, the left and right ends (at most 520 pixels each) are saved
        // enlarged three times.
        QImage image = bar.grab().toImage();
        image.save(QString("/tmp/c/") + name + ".png");
        // Enlarged ends, to judge the drawing by eye.
        const int w = std::min(image.width(), 520);
        image.copy(image.width() - w, 0, w, image.height())
            .scaled(3 * w, 3 * image.height())
            .save(QString("/tmp/c/") + name + "-right.png");
        image.copy(0, 0, w, image.height())
            .scaled(3 * w, 3 * image.height())
            .save(QString("/tmp/c/") + name + "-left.png");
        return image;
    }
    // How many pixels in the rectangle have exactly the colour.
    static int CountColour(const QImage& image, const QRect& r, QRgb colour)
    {
        int count = 0;
        // Bounds are inclusive, and the masks drop alpha so only the RGB values are compared.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
        return count;
    }

    TRecordingActions actions;
    TStatusBar bar;
    TStatusInfo info;
    int64_t now { 1000 };
};

} // namespace

TEST_F(StatusBarWidgetTest, ShowsPanelTextsAndGrowsButNeverShrinksWidths)
{
    EXPECT_EQ(bar.PanelText(spPosition), "Page 3/12   Sec 1/2");
    EXPECT_EQ(bar.PanelText(spWords), "Words: 1 234");
    EXPECT_EQ(bar.PanelText(spWritingSpeed), "135 chars/min");
    // The panel was widened for "English (United Kingdom)"; the shorter "Greek" must leave that
    // width as it is.
    const int32_t wide = bar.PanelWidth(spLanguage);
    EXPECT_GT(wide, ScaleToUiFont(StatusPanelMinWidth(spLanguage)));
    info.LanguageName = "Greek";
    bar.ApplyInfo(&info, StatusPanelMask);
    EXPECT_EQ(bar.PanelWidth(spLanguage), wide);
    // A change of view mode lets the position panels fit their new texts.
    const int32_t printWidth = bar.PanelWidth(spPosition);
    // View mode 1 drops the page part, and only such a change may narrow the panel.
    info.ViewMode = 1;
    bar.ApplyInfo(&info, StatusPanelMask);
    EXPECT_EQ(bar.PanelText(spPosition), "Sec 1/2");
    EXPECT_LT(bar.PanelWidth(spPosition), printWidth);
    // Without a document the texts go.
    bar.ApplyInfo(nullptr, StatusPanelMask);
    EXPECT_EQ(bar.PanelText(spWords), "");
    EXPECT_EQ(bar.HitTest(Centre(spZoom)), spNone);
}

TEST_F(StatusBarWidgetTest, ClicksRunThePanelsCommands)
{
    // Each pair is a panel and the one run its click must record; three count panels share command
    // 600, and the line panel runs value command 203600 with value 3.
    const std::vector<std::pair<int32_t, TRun>> cases {
        { spLine, { 203600, 3 } },       { spModified, { 180, -1 } },
        { spInsertMode, { 3720, -1 } },  { spLanguage, { 12440, -1 } },
        { spCharsNoSpaces, { 600, -1 } }, { spWords, { 600, -1 } },
        { spFileSize, { 600, -1 } },     { spDraftView, { 8100, -1 } },
        { spWrapView, { 8102, -1 } },    { spPrintLayout, { 8101, -1 } },
        { spZoom, { 6200, -1 } },
    };
    for (const auto& [panel, run] : cases) {
        // Cleared per case, so each click must add exactly one run.
        actions.Runs.clear();
        Click(Centre(panel));
        EXPECT_EQ(actions.Runs, std::vector<TRun> { run }) << "panel " << panel;
    }
    // Panels without an action do nothing.
    actions.Runs.clear();
    Click(Centre(spWritingTime));
    Click(Centre(spIcons));
    EXPECT_TRUE(actions.Runs.empty());
}

TEST_F(StatusBarWidgetTest, TheSpellingIndicatorTakesClicksOutsidePrintPreview)
{
    // One click counts; in print preview and with no document the same click adds nothing, and
    // nothing else runs.
    Click(Centre(spSpelling));
    EXPECT_EQ(actions.SpellClicks, 1);
    info.PrintPreview = true;
    bar.ApplyInfo(&info, StatusPanelMask);
    Click(Centre(spSpelling));
    EXPECT_EQ(actions.SpellClicks, 1);
    // Without a document the bar takes no clicks at all.
    info.PrintPreview = false;
    bar.ApplyInfo(nullptr, StatusPanelMask);
    Click(Centre(spSpelling));
    EXPECT_EQ(actions.SpellClicks, 1);
    EXPECT_TRUE(actions.Runs.empty());
}

TEST_F(StatusBarWidgetTest, TheSpellingIndicatorMovesOnlyWhileTheCheckRuns)
{
    // A checking indicator is given state 5, an idle one state 2; only the spelling panel's
    // rectangle is grabbed, so the comparison sees that panel alone.
    const auto indicator = [this](bool checking, int32_t phase) {
        info.SpellState = checking ? 5 : 2;
        info.SpellChecking = checking;
        info.SpellAnimationPhase = phase;
        bar.ApplyInfo(&info, StatusPanelMask);
        return bar.grab(bar.PanelRect(spSpelling)).toImage();
    };
    EXPECT_NE(indicator(true, 0), indicator(true, 3));
    EXPECT_EQ(indicator(false, 0), indicator(false, 3));
}

TEST_F(StatusBarWidgetTest, PositionPanelGoesToPageOrSection)
{
    // The rectangle is taken once; the last click reads the left edge again because view mode 2
    // moves the panel. Traced runs: left half goes to 0, right half to 1, right half with one
    // section to 0, left half in view mode 2 to 1.
    const QRect r = bar.PanelRect(spPosition);
    Click(QPoint(r.left() + 2, r.center().y()));
    Click(QPoint(r.right() - 2, r.center().y()));
    info.SectionCount = 1;
    bar.ApplyInfo(&info, StatusPanelMask);
    Click(QPoint(r.right() - 2, r.center().y()));
    info.ViewMode = 2;
    bar.ApplyInfo(&info, StatusPanelMask);
    Click(QPoint(bar.PanelRect(spPosition).left() + 2, r.center().y()));
    EXPECT_EQ(actions.Runs,
              (std::vector<TRun> { { 203600, 0 }, { 203600, 1 }, { 203600, 0 }, { 203600, 1 } }));
}

TEST_F(StatusBarWidgetTest, ModifiedPanelDoesNothingWhileSaveIsDisabled)
{
    // Command 180 now reports disabled, so the Modified panel's click must not run it.
    actions.SaveEnabled = false;
    Click(Centre(spModified));
    EXPECT_TRUE(actions.Runs.empty());
}

TEST_F(StatusBarWidgetTest, ZoomButtonsAndTrack)
{
    // From zoom 100 the button runs 206100 with 110. No ApplyInfo comes before the next click, so
    // the bar keeps the 110 itself and zoom out steps back to 100.
    Click(ZoomIn());
    EXPECT_EQ(actions.Runs, (std::vector<TRun> { { 206100, 110 } }));
    const auto out = bar.ZoomSlider().ZoomOutButton();
    Click(QPoint(out.Left + 2, (out.Top + out.Bottom) / 2));
    EXPECT_EQ(actions.Runs.back(), (TRun { 206100, 100 }));

    // A click on the track left of the middle sets a multiple of 5.
    const TZoomSlider slider = bar.ZoomSlider();
    const int32_t y = (slider.Track().Top + slider.Track().Bottom) / 2;
    // A point halfway between the track's left end and its middle.
    const int32_t x = slider.Track().Left + (slider.Middle() - slider.Track().Left) / 2;
    actions.Runs.clear();
    Click(QPoint(x, y));
    ASSERT_EQ(actions.Runs.size(), 1u);
    // The run's value must match ZoomAt at that x, be a multiple of 5, and at once become the zoom
    // panel's text.
    EXPECT_EQ(actions.Runs[0].Value, slider.ZoomAt(x));
    EXPECT_EQ(actions.Runs[0].Value % 5, 0);
    EXPECT_EQ(bar.PanelText(spZoom), std::to_string(actions.Runs[0].Value) + "%");
}

TEST_F(StatusBarWidgetTest, HeldZoomInRepeatsAfter350msThenEvery50ms)
{
    // From 470 the press alone runs nothing. Ticks are fed by hand: +349 runs nothing, +350 gives
    // 480, +399 is under 50 ms after and runs nothing, +400 gives 490, +450 gives 500, and +500
    // adds nothing.
    info.Zoom = 470;
    bar.ApplyInfo(&info, StatusPanelMask);
    const QPoint plus = ZoomIn();
    QTest::mouseMove(&bar, plus);
    QTest::mousePress(&bar, Qt::LeftButton, {}, plus);
    bar.ZoomRepeatTick(now + 349);
    EXPECT_TRUE(actions.Runs.empty());
    bar.ZoomRepeatTick(now + 350);
    bar.ZoomRepeatTick(now + 399);
    bar.ZoomRepeatTick(now + 400);
    bar.ZoomRepeatTick(now + 450);
    bar.ZoomRepeatTick(now + 500); // already at 500: nothing more to run
    // The release after repeating steps no further.
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, plus);
    EXPECT_EQ(actions.Runs,
              (std::vector<TRun> { { 206100, 480 }, { 206100, 490 }, { 206100, 500 } }));
    // Without a held button the repeat does nothing.
    bar.ZoomRepeatTick(now + 2000);
    EXPECT_EQ(actions.Runs.size(), 3u);
}

TEST_F(StatusBarWidgetTest, SecondClickOnTheThumbOpensTheZoomDialog)
{
    // The thumb sits at the current zoom of 100. Two clicks 100 ms apart run 6200, the command the
    // zoom panel's click also runs; clicks 10 seconds apart run nothing.
    const TZoomSlider slider = bar.ZoomSlider();
    const QPoint thumb(slider.ThumbCentre(100), (slider.Track().Top + slider.Track().Bottom) / 2);
    Click(thumb);
    EXPECT_TRUE(actions.Runs.empty());
    now += 100;
    Click(thumb);
    EXPECT_EQ(actions.Runs, (std::vector<TRun> { { 6200, -1 } }));
    // A slow second click does not count.
    actions.Runs.clear();
    now += 10000;
    Click(thumb);
    now += 10000;
    Click(thumb);
    EXPECT_TRUE(actions.Runs.empty());
}

TEST_F(StatusBarWidgetTest, ReachedTargetIsClearedBeforeTheDialog)
{
    bar.resize(3000, bar.height());
    const QImage image = bar.grab().toImage();
    const QRect target = bar.PanelRect(spWritingTarget);
    image.copy(target.adjusted(-200, 0, 20, 0)).scaled(3 * (target.width() + 220), 3 * image.height())
        .save("/tmp/c/statusbar-target.png");
    Click(Centre(spWritingTarget));
    EXPECT_EQ(actions.TargetDialogs, 1);
    // A document whose target is reached is made active, so the click must set its Amount to 0
    // before the dialog is shown the second time.
    TDoc doc;
    doc.WritingTarget.Amount = 300;
    doc.WritingTarget.Progress = TWritingTarget::Reached;
    SetActiveDoc(&doc);
    info.TargetReached = true;
    bar.ApplyInfo(&info, StatusPanelMask);
    Click(Centre(spWritingTarget));
    // Made inactive before the checks, so the local document is never left active after the test.
    SetActiveDoc(nullptr);
    EXPECT_EQ(doc.WritingTarget.Amount, 0);
    EXPECT_EQ(actions.TargetDialogs, 2);
}

TEST_F(StatusBarWidgetTest, NarrowingHidesFrom13DownAndKeepsTheRightGroup)
{
    Grab("statusbar-wide");
    const int32_t fullWidth = bar.width();
    std::vector<uint32_t> masks;
    // Narrowed in 20-pixel steps down to 400; at each width the zoom panel must stay flush with
    // the right edge and the draft view button must keep a place.
    for (int32_t w = fullWidth; w >= 400; w -= 20) {
        bar.resize(w, bar.height());
        masks.push_back(bar.HiddenPanels());
        EXPECT_EQ(bar.PanelRect(spZoom).right(), w - 1) << w;
        EXPECT_FALSE(bar.PanelRect(spDraftView).isEmpty()) << w;
    }
    // Each narrower step hides a superset, and the first to go is 13, then 12.
    for (size_t i = 1; i < masks.size(); ++i)
        EXPECT_EQ(masks[i] & masks[i - 1], masks[i - 1]);
    // First is the first non-zero mask, second the next mask that differs from it; they must be
    // bit 13 alone, then bits 13 and 12.
    uint32_t first = 0;
    uint32_t second = 0;
    for (uint32_t mask : masks) {
        if (mask != 0 && first == 0)
            first = mask;
        else if (first != 0 && mask != first && second == 0)
            second = mask;
    }
    EXPECT_EQ(first, 1u << 13);
    EXPECT_EQ(second, (1u << 13) | (1u << 12));
    Grab("statusbar-narrow");
}

TEST_F(StatusBarWidgetTest, ProgressFillsCellsAndMessagesReplaceThePanels)
{
    // With a total of 0 no cell is filled, so the fill colour appears nowhere in the left 300
    // pixels.
    bar.BeginProgress(0, "Loading document \"a.rtf\" ...");
    const QRect left(0, 0, 300, bar.height());
    EXPECT_EQ(CountColour(Grab("statusbar-progress-empty"), left, qRgb(123, 104, 238)), 0);
    bar.BeginProgress(200, "Loading document \"a.rtf\" ...");
    bar.SetProgressPosition(100);
    const int half = CountColour(Grab("statusbar-progress"), left, qRgb(123, 104, 238));
    EXPECT_GT(half, 0);
    // 5000 is held at the total of 200, which fills exactly twice the cells that 100 did.
    bar.SetProgressPosition(5000);
    EXPECT_EQ(bar.ProgressPosition(), 200);
    const int full = CountColour(bar.grab().toImage(), left, qRgb(123, 104, 238));
    EXPECT_EQ(full, 2 * half);
    // No panel takes clicks while a message shows.
    EXPECT_EQ(bar.HitTest(Centre(spZoom)), spNone);
    // Ending the progress clears the message and lets panels take clicks again.
    bar.EndProgress(true);
    EXPECT_EQ(bar.MessageKind(), TStatusMessageKind::None);
    EXPECT_EQ(bar.HitTest(Centre(spZoom)), spZoom);
}

TEST_F(StatusBarWidgetTest, PushedTextComesBackAfterNestedMessages)
{
    // Only the outermost pop brings text back: after two pushes the first pop leaves "inner"
    // showing, and the second restores "Saving ...", saved by the first push. A third, unmatched
    // pop changes nothing and the depth stays 0.
    bar.SetStatusText(TStatusMessageKind::Text, "Saving ...");
    bar.PushStatusText();
    bar.SetStatusText(TStatusMessageKind::Text, "Undoing typing ...");
    bar.PushStatusText();
    bar.SetStatusText(TStatusMessageKind::Text, "inner");
    bar.PopStatusText();
    EXPECT_EQ(bar.MessageText(), "inner");
    bar.PopStatusText();
    EXPECT_EQ(bar.MessageText(), "Saving ...");
    bar.PopStatusText(); // unmatched: ignored
    EXPECT_EQ(bar.TextStack().Depth(), 0);
    bar.ClearStatusText();
    EXPECT_EQ(bar.MessageKind(), TStatusMessageKind::None);
}

TEST_F(StatusBarWidgetTest, HintsOfButtonsAndSlider)
{
    // View buttons take their hint from the actions; the zoom button and the track have their own
    // texts, the track naming the zoom at the pointer.
    EXPECT_EQ(bar.HintAt(Centre(spDraftView)), "hint of 8100");
    EXPECT_EQ(bar.HintAt(Centre(spPrintLayout)), "hint of 8101");
    EXPECT_EQ(bar.HintAt(ZoomIn()), "Zoom in");
    const TZoomSlider slider = bar.ZoomSlider();
    const int32_t y = (slider.Track().Top + slider.Track().Bottom) / 2;
    const int32_t x = slider.Track().Right - 3;
    EXPECT_EQ(bar.HintAt(QPoint(x, y)), "Zoom " + std::to_string(slider.ZoomAt(x)) + "%");
    const QRect icons = bar.PanelRect(spIcons);
    // The icons panel holds three cells of 15 scaled pixels, centred; the middle cell's flag is
    // unset in the sample, so it has no hint.
    const int32_t cell = ScaleToUiFont(15);
    const int32_t left = icons.left() + (icons.width() - 3 * cell) / 2;
    EXPECT_EQ(bar.HintAt(QPoint(left + cell / 2, icons.center().y())), "Safe Copy created");
    EXPECT_EQ(bar.HintAt(QPoint(left + cell + cell / 2, icons.center().y())), "");
    EXPECT_EQ(bar.HintAt(QPoint(left + 2 * cell + cell / 2, icons.center().y())), "Encrypted");
}

// A panel whose click runs a greyed command says why, after what the panel is.
TEST_F(StatusBarWidgetTest, PanelsWhoseClickIsGreyedSayWhy)
{
    // A reason follows a panel's own hint after "\r\r". The line panel's reason comes from 4500,
    // not from 203600, the command its click runs; the ungreyed draft view and the writing time
    // panel get none.
    actions.Greyed = { 4500, 6200, 8101 };
    EXPECT_EQ(bar.HintAt(Centre(spZoom)),
              "Zoom level.\r\rClick to open the Zoom dialog.\r\rwhy 6200");
    EXPECT_EQ(bar.HintAt(Centre(spPrintLayout)), "hint of 8101\r\rwhy 8101");
    EXPECT_EQ(bar.HintAt(Centre(spLine)).substr(0, 27), "Caret position in document.");
    EXPECT_TRUE(bar.HintAt(Centre(spLine)).ends_with("\r\rwhy 4500"));
    EXPECT_EQ(bar.HintAt(Centre(spDraftView)), "hint of 8100");
    EXPECT_EQ(bar.HintAt(Centre(spWritingTime)), "Writing time (Hours:Minutes:Seconds).\r\rRight-click for options.");
}

// The hint of a greyed menu item or button takes the panels' place while the pointer rests
// on it, and never covers what the program itself shows.
TEST_F(StatusBarWidgetTest, CommandHintsStandInForThePanelsOnly)
{
    // An empty hint removes only a hint; a message the program set, before or during the hint,
    // stays.
    bar.ShowCommandHint("This command is not available yet.");
    EXPECT_EQ(bar.MessageKind(), TStatusMessageKind::Text);
    EXPECT_EQ(bar.MessageText(), "This command is not available yet.");
    bar.ShowCommandHint("");
    EXPECT_EQ(bar.MessageKind(), TStatusMessageKind::None);

    bar.SetStatusText(TStatusMessageKind::Text, "Saving ...");
    bar.ShowCommandHint("This command is not available yet.");
    bar.ShowCommandHint("");
    EXPECT_EQ(bar.MessageText(), "Saving ...");
    // A message that comes while a hint shows stays when the pointer moves on.
    bar.ClearStatusText();
    bar.ShowCommandHint("hint");
    bar.SetStatusText(TStatusMessageKind::Text, "Opening ...");
    bar.ShowCommandHint("");
    EXPECT_EQ(bar.MessageText(), "Opening ...");
}

TEST_F(StatusBarWidgetTest, RightClicksOpenThePanelsMenus)
{
    // Each panel with the tags its menu must show, in order; only TMenuItem actions are read.
    const std::vector<std::pair<int32_t, std::vector<int32_t>>> cases {
        { spWritingSpeed, { 1400, 1401 } },
        { spSpelling, { 825, 828, 0, 831 } },
        { spInsertMode, { 6140, 644 } },
    };
    for (const auto& [panel, tags] : cases) {
        const QPoint at = Centre(panel);
        // The event is sent straight to the bar; the menu it opens is fetched, checked and closed
        // before the next panel.
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, bar.mapToGlobal(at));
        QApplication::sendEvent(&bar, &click);
        QMenu* menu = bar.PopupMenu();
        ASSERT_NE(menu, nullptr) << panel;
        EXPECT_TRUE(menu->isVisible()) << panel;
        std::vector<int32_t> shown;
        for (QAction* action : menu->actions())
            if (auto* item = qobject_cast<TMenuItem*>(action))
                shown.push_back(item->Tag());
        EXPECT_EQ(shown, tags) << panel;
        SaveTestPicture(*menu, "status-bar-menus", QString("panel-%1.png").arg(panel));
        menu->close();
    }
}

TEST_F(StatusBarWidgetTest, HoveredAndActiveViewPanelsAreTinted)
{
    const QRect zoom = bar.PanelRect(spZoom);
    const QRect printLayout = bar.PanelRect(spPrintLayout);
    // The pointer starts away from the zoom panel, so the first grab shows it untinted.
    QTest::mouseMove(&bar, QPoint(10, 10)); // away from the zoom panel
    const QImage before = bar.grab().toImage();
    QTest::mouseMove(&bar, zoom.center());
    const QImage hovered = Grab("statusbar-hover");
    // Near the zoom panel's top right corner, hovering keeps blue and cuts red to 8/10 of its
    // plain value.
    const QPoint probe(zoom.right() - 2, zoom.top() + 2);
    const QRgb plain = before.pixel(probe);
    const QRgb tinted = hovered.pixel(probe);
    EXPECT_EQ(qBlue(tinted), qBlue(plain));
    EXPECT_EQ(qRed(tinted), qRed(plain) * 8 / 10);
    // The print layout button (the active view) is tinted too, by one tenth.
    const QPoint corner(printLayout.left() + 1, printLayout.top() + 2);
    // The active view's button is compared with the same plain pixel, green cut to 9/10.
    EXPECT_EQ(qGreen(hovered.pixel(corner)), qGreen(plain) * 9 / 10);
}
