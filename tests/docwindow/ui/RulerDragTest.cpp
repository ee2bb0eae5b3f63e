/*
 * Drives the horizontal and vertical rulers of a document view with real mouse, key and focus
 * events: dragging the first-line indent marker and undoing it, ending a drag without a change,
 * the double-click that opens the Tabs dialog, and each ruler's context menu. The fixture saves
 * and overrides the view and measurement options, builds a one-paragraph document, installs a
 * command manager with the edit commands and a recording Tabs dialog, and makes the document the
 * active one; the destructor undoes this in reverse. Open must run before a test touches a ruler.
 * ShownHints and WindowWithHint find the value hint's own windows and draw them into a grab of the
 * view.
 */
#include "commands/CommandManager.h"
#include "commands/EditCommands.h"
#include "commands/FormattingDialogServices.h"
#include "documents/DocDispatcher.h"
#include "docwindow/DocView.h"
#include "docwindow/HintWindow.h"
#include "docwindow/RulerWidget.h"
#include "foundation/Options.h"
#include "foundation/Units.h"
#include "model/Doc.h"
#include "support/ParagraphBuilder.h"
#include "support/TestPictures.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QMenu>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The Tabs dialog as far as the ruler reaches it: which stop it was opened for.
class TRecordingTabsDialog : public TFormattingDialogServices
{
public:
    // The ruler only offers the Tabs dialog when the services say there is one; ShowTabsDialog
    // records the preset it was opened for, leaves the record untouched and returns false.
    bool HasTabsDialog() const override { return true; }
    bool ShowTabsDialog(int32_t positionPreset, TTabsDialogRecord& /*record*/) override
    {
        Presets.push_back(positionPreset);
        return false;
    }
    std::vector<int32_t> Presets;
};

// A letter-size document of two paragraphs in its window, rulers on, with the edit
// commands (undo) and the Tabs dialog's entry in place.
class RulerDragWindowTest : public testing::Test
{
protected:
    RulerDragWindowTest()
    {
        // Saved before being overridden, so the destructor can put the user's view and unit
        // options back.
        m_savedView = GetOptions().View;
        m_savedUnit = GetOptions().General.Measurements;
        GetOptions().View.Ruler = 1;
        GetOptions().View.VerticalRuler = 1;
        // With inches as the unit, the hint's text is whatever FormatMeasurement gives for 1440
        // twips.
        GetOptions().General.Measurements = muInches;
        doc.BaseResolution = 96;
        SetDefaultPageParams(doc.Sections.back()->PageParams);
        doc.Par(0)->Format = DefaultParFormat();
        TParagraphBuilder(*doc.Par(0))
            .Text("The first line of this paragraph moves in when the marker above it is "
                  "dragged to the right; the lines after it stay where they are.")
            .End();
        doc.ResetPagination();
        doc.PaginateAll();
        // Ctrl+Z reaches undo through the edit commands registered here with the command manager.
        manager.SetExecutor(TCommandRange::Edit, &edit);
        SetCommandManager(&manager);
        // The recording dialog is a member, so it outlives its registration; the destructor
        // unregisters it.
        SetFormattingDialogServices(&tabsDialog);
        view = std::make_unique<TDocView>(doc);
        view->resize(900, 500);
        doc.SetFlag(dfWindowFeedback, true);
        SetActiveDoc(&doc);
    }
    ~RulerDragWindowTest() override
    {
        // Teardown runs in reverse: the document stops being active and the view goes before the
        // services it uses are unregistered and the options restored.
        SetActiveDoc(nullptr);
        view.reset();
        SetFormattingDialogServices(nullptr);
        SetCommandManager(nullptr);
        GetOptions().View = m_savedView;
        GetOptions().General.Measurements = m_savedUnit;
    }

    void Open()
    {
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // The first events of the shown window read the view settings back: the rulers go
        // on here.
        GetOptions().View.Ruler = 1;
        GetOptions().View.VerticalRuler = 1;
        // Controls, view rectangle and pages are arranged in this order so ruler positions match
        // the client area as shown.
        view->ArrangeControls(view->ClientRect());
        view->SetViewRect(view->ClientRect());
        doc.ArrangePages();
        // The caret goes to the start of paragraph 0 with no selection, so the rulers show that
        // paragraph's format.
        doc.SetCursorPos(0, 0, 0, TDoc::scRemoveSelection);
        view->RefreshRulers();
        QApplication::processEvents();
    }
    // The value hints shown: windows of their own.
    static std::vector<THintWindow*> ShownHints()
    {
        std::vector<THintWindow*> hints;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // Hints are top-level windows of their own, found by type among all top-level widgets
            // and kept only when visible.
            auto* hint = dynamic_cast<THintWindow*>(widget);
            if (hint && hint->isVisible())
                hints.push_back(hint);
        }
        return hints;
    }
    // The window as the user sees it, with the value hint drawn in.
    QImage WindowWithHint() const
    {
        QImage picture = view->grab().toImage();
        QPainter painter(&picture);
        for (THintWindow* hint : ShownHints())
            painter.drawPixmap(view->mapFromGlobal(hint->pos()), hint->grab());
        return picture;
    }

    TDoc doc { TDocVisibility::WithWindow };
    TCommandManager manager;
    TEditCommands edit;
    TRecordingTabsDialog tabsDialog;
    std::unique_ptr<TDocView> view;

private:
    TViewOptions m_savedView;
    uint8_t m_savedUnit { 0 };
};

TEST_F(RulerDragWindowTest, DraggingTheFirstLineMarkerIndentsAndCtrlZRestores)
{
    Open();
    TRulerWidget& ruler = *view->HorRuler();
    // MarkerOrigin is the ruler x of the markers' zero position, and 2 pixels below
    // FirstLineMarkerTop the press lands on the first-line marker.
    const int x0 = ruler.Ruler().MarkerOrigin();
    const int y = RulerMetrics().FirstLineMarkerTop + 2;
    // 1440 twips make one inch, converted to view pixels at the document's current scale.
    const int inch = doc.TwipsToPixelsHorz(1440);
    QTest::mousePress(&ruler, Qt::LeftButton, {}, QPoint(x0, y));
    // The drag moves in two steps, half an inch and then a full inch.
    QTest::mouseMove(&ruler, QPoint(x0 + inch / 2, y));
    QTest::mouseMove(&ruler, QPoint(x0 + inch, y));
    QApplication::processEvents();
    ASSERT_TRUE(ruler.isVisible());
    ASSERT_TRUE(ruler.Ruler().IsDragging());

    // The dotted guide crosses the page below the marker; the hint tells the value.
    ASSERT_EQ(view->RulerGuides().size(), 1u);
    EXPECT_TRUE(view->RulerGuides().front().Vertical);
    // The guide's x is one pixel left of the pointer's ruler x, mapped into view coordinates.
    EXPECT_EQ(view->RulerGuides().front().At, ruler.mapTo(view.get(), QPoint(x0 + inch - 1, 0)).x());
    const std::vector<THintWindow*> hints = ShownHints();
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints.front()->Text(), QString::fromStdString(FormatMeasurement(1440)));
    // Below the ruler, starting just right of the marker.
    const QPoint hintAt = view->mapFromGlobal(hints.front()->pos());
    EXPECT_EQ(hintAt.x(), ruler.mapTo(view.get(), QPoint(x0 + inch, 0)).x());
    // The hint starts at the pointer's x and stands 20 pixels below the ruler's bottom edge.
    EXPECT_EQ(hintAt.y(), ruler.height() + 20);
    view->repaint();
    SaveTestPicture(WindowWithHint(), "ruler-drag", "first-line-drag.png");

    QTest::mouseRelease(&ruler, Qt::LeftButton, {}, QPoint(x0 + inch, y));
    QApplication::processEvents();
    // Only the release commits the indent, 1440 twips, after which the drag state, the guide and
    // the hint are all gone.
    EXPECT_EQ(doc.Par(0)->Format[TParAttr::FirstIndent], 1440);
    EXPECT_FALSE(ruler.Ruler().IsDragging());
    EXPECT_TRUE(view->RulerGuides().empty());
    EXPECT_TRUE(ShownHints().empty());
    SaveTestPicture(*view, "ruler-drag", "first-line-dropped.png");

    view->setFocus();
    // The view takes focus so the Ctrl+Z shortcut goes through the edit commands' undo, putting
    // the indent back to 0.
    QTest::keyClick(view.get(), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(doc.Par(0)->Format[TParAttr::FirstIndent], 0);
}

TEST_F(RulerDragWindowTest, ADoubleClickOnTheTextAreaOpensTheTabsDialog)
{
    Open();
    TRulerWidget& ruler = *view->HorRuler();
    const TRuler& core = ruler.Ruler();
    // 200 pixels right of the marker origin and 3 pixels into the ruler's text area.
    const QPoint point(core.MarkerOrigin() + 200, core.TextArea.Top + 3);
    QTest::mouseDClick(&ruler, Qt::LeftButton, {}, point);
    QApplication::processEvents();
    // Exactly one Tabs dialog opened, with RulerNoValue as its preset.
    EXPECT_EQ(tabsDialog.Presets, (std::vector<int32_t> { RulerNoValue }));
}

TEST_F(RulerDragWindowTest, ARightClickEndsTheDragWithoutAChange)
{
    Open();
    TRulerWidget& ruler = *view->HorRuler();
    const int x0 = ruler.Ruler().MarkerOrigin();
    const int y = RulerMetrics().FirstLineMarkerTop + 2;
    QTest::mousePress(&ruler, Qt::LeftButton, {}, QPoint(x0, y));
    QTest::mouseMove(&ruler, QPoint(x0 + 60, y));
    ASSERT_TRUE(ruler.Ruler().IsDragging());
    // The right button is pressed on the ruler core directly; it ends the drag at once, and the
    // left release that follows commits nothing.
    ruler.Ruler().RightButtonDown();
    EXPECT_FALSE(ruler.Ruler().IsDragging());
    EXPECT_TRUE(view->RulerGuides().empty());
    QTest::mouseRelease(&ruler, Qt::LeftButton, {}, QPoint(x0 + 60, y));
    EXPECT_EQ(doc.Par(0)->Format[TParAttr::FirstIndent], 0);
}

// The window losing the keyboard, or another window becoming the active one, ends a
// drag as if it never happened: the release that may follow elsewhere commits nothing.
TEST_F(RulerDragWindowTest, LosingTheFocusOrTheActiveWindowEndsTheDragWithoutAChange)
{
    Open();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    view->setFocus();
    // A second window whose activation takes the active window away from the view in the window
    // case.
    QWidget other;
    other.resize(200, 100);
    struct TCase
    {
        const char* Name;
        std::function<void()> TakeAway;
    };
    // The focus case sends a focus-out straight to the view; the window case shows and activates
    // the other window. An ASSERT inside a lambda only leaves the lambda, not the test.
    const TCase cases[] = {
        { "focus",
          [&] {
              QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
              QApplication::sendEvent(view.get(), &out);
          } },
        { "window",
          [&] {
              other.show();
              other.activateWindow();
              ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
          } },
    };
    TRulerWidget& ruler = *view->HorRuler();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const int x0 = ruler.Ruler().MarkerOrigin();
        const int y = RulerMetrics().FirstLineMarkerTop + 2;
        QTest::mousePress(&ruler, Qt::LeftButton, {}, QPoint(x0, y));
        QTest::mouseMove(&ruler, QPoint(x0 + 60, y));
        ASSERT_TRUE(ruler.Ruler().IsDragging());
        c.TakeAway();
        QApplication::processEvents();
        EXPECT_FALSE(ruler.Ruler().IsDragging());
        EXPECT_TRUE(view->RulerGuides().empty());
        EXPECT_TRUE(ShownHints().empty());
        // The ruler's own copy of the format is back at 0, so its marker is drawn where it was
        // before the drag.
        EXPECT_EQ(ruler.Ruler().State.ParFormat[TParAttr::FirstIndent], 0);
        QTest::mouseRelease(&ruler, Qt::LeftButton, {}, QPoint(x0 + 60, y));
        EXPECT_EQ(doc.Par(0)->Format[TParAttr::FirstIndent], 0);
    }
}

TEST_F(RulerDragWindowTest, EachRulerHasItsOwnMenu)
{
    Open();
    struct TCase
    {
        TRulerWidget* Ruler;
        QStringList Items;
    };
    // The horizontal ruler offers paragraph, tabs and column entries; the vertical ruler only page
    // settings and hiding. Empty strings stand for separators.
    for (const TCase& c : { TCase { view->HorRuler(),
                                    { "&Paragraph...", "&Tabs...", "&Columns...", "",
                                      "Pa&ge Settings...", "", "&Hide Ruler" } },
                            TCase { view->VerRuler(), { "Pa&ge Settings...", "", "&Hide Ruler" } } }) {
        const QPoint at(30, 12);
        // A context-menu event is sent to the ruler directly; the menu it opens is found as the
        // active popup widget.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, c.Ruler->mapToGlobal(at));
        QCoreApplication::sendEvent(c.Ruler, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QStringList items;
        for (const QAction* action : menu->actions())
            items << action->text().section(QLatin1Char('\t'), 0, 0);
        EXPECT_EQ(items, c.Items);
        // The menu is closed and events processed so the next case finds its own menu as the
        // active popup.
        menu->close();
        QApplication::processEvents();
    }
}

} // namespace
