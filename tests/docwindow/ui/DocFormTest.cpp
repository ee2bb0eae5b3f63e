/*
 * Tests the document window inside a multi-document area: where new windows are placed and how
 * they cascade, where scroll bars and the navigation panel stand against what the window's logic
 * computes, how the caret is drawn with and without focus and while scrolling, how text rewraps on
 * resize, the scroll-thumb hint, the question on closing a modified document, shortcut handling,
 * and the navigation glyphs. The fixture builds a main window with a line edit above the area and
 * owns every document, and Open fills a new document and creates its form. Message questions go
 * through SetMessagePresenter to Answer, which records them and returns g_answer.
 */
#include "docwindow/DocForm.h"

#include "docwindow/DocView.h"
#include "docwindow/HintWindow.h"
#include "foundation/MessageDialog.h"
#include "model/Colors.h"
#include "model/Doc.h"
#include "platform/PixelRectQt.h"
#include "support/ParagraphBuilder.h"
#include "support/ScopedPagePalette.h"

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Known colours for the page and the space between pages, installed by the fixture's palette so
// grabbed images don't depend on user settings.
constexpr int32_t Paper = 0x00FFFFFF; // 0x00BBGGRR
constexpr int32_t Interpage = 0x00806040;

// A document of a few letter-sized pages of text.
void FillDocument(TDoc& doc, int pages)
{
    doc.BaseResolution = 96;
    TPageParams& params = doc.Sections.back()->PageParams;
    params[TPageParams::ppWidth] = 4500; // 300 x 400 pixels
    params[TPageParams::ppHeight] = 6000;
    TParagraphBuilder builder(*doc.Par(0));
    for (int i = 0; i < pages; ++i) {
        builder.Text("page text");
        // pages - 1 breaks separate the texts, with none after the last.
        if (i + 1 < pages)
            builder.Special(ccPageBreak);
    }
    builder.End();
    doc.Par(0)->Format = DefaultParFormat();
    // Flags are set before the pagination reset so that PaginateAll lays out the new text from
    // scratch.
    doc.SetFlag(dfSectionBoundsDirty, true);
    doc.SetFlag(dfWindowFeedback, true);
    doc.ResetPagination();
    doc.PaginateAll();
}

// Document windows in the document area of a plain main window, which also holds a line
// edit that can take the focus away from them.
class DocFormTest : public testing::Test
{
protected:
    DocFormTest()
    {
        auto* central = new QWidget(&main);
        auto* layout = new QVBoxLayout(central);
        layout->setContentsMargins(0, 0, 0, 0);
        other = new QLineEdit(central);
        area = new QMdiArea(central);
        layout->addWidget(other);
        layout->addWidget(area, 1);
        main.setCentralWidget(central);
        main.resize(820, 640);
        main.show();
        // Making the main window active and waiting for it to be exposed lets focus tests work and
        // grabs show painted content.
        QApplication::setActiveWindow(&main);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
    }
    ~DocFormTest() override
    {
        // The windows go before their documents.
        delete area;
        // Members are destroyed in reverse order of declaration, so documents would go before main
        // and its area; deleting the area here removes the views first.
        area = nullptr;
        // Resetting the presenter keeps later tests from reaching Answer.
        SetMessagePresenter(nullptr);
    }

    TDocForm* Open(int pages = 3)
    {
        // Each document lives in documents for the whole test; processEvents lets the new window
        // lay itself out before the test reads its geometry.
        documents.push_back(std::make_unique<TDoc>(TDocVisibility::WithWindow));
        FillDocument(*documents.back(), pages);
        TDocForm* form = TDocForm::Create(*documents.back(), *area);
        QApplication::processEvents();
        return form;
    }

    // Declared first, so it is set up before any window and destroyed after all of them.
    TScopedPagePalette palette { { psPageBackground, Paper }, { psInterpageSpace, Interpage } };
    QMainWindow main;
    QLineEdit* other { nullptr };
    QMdiArea* area { nullptr };
    std::vector<std::unique_ptr<TDoc>> documents;
};

TEST_F(DocFormTest, WindowsCascadeFromTheTopLeftAndStartAgainNearTheEdge)
{
    main.resize(520, 420);
    QApplication::processEvents();
    const QSize room = area->viewport()->size();

    TDocForm* first = Open();
    QMdiSubWindow* window = first->SubWindow();
    ASSERT_NE(window, nullptr);
    // The first window fills the viewport less 6 pixels at top-left and 12 at right and bottom,
    // with a 100x100 minimum.
    EXPECT_EQ(window->geometry().topLeft(), QPoint(6, 6));
    EXPECT_EQ(window->geometry().bottomRight() + QPoint(1, 1),
              QPoint(room.width() - 12, room.height() - 12));
    EXPECT_EQ(window->minimumSize(), QSize(100, 100));

    // One frame width plus one title bar, so each window's title shows just below the previous
    // one's.
    const int step = window->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth) +
                     window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    ASSERT_GT(step, 0);
    // Each later window steps down and right until the next step would come within twice
    // the minimum size of the area's right or bottom edge.
    QPoint expected(0, 0);
    bool restarted = false;
    // With step 30 in a viewport 400 high, the seventh window would start at y 210, and 210 + 200
    // >= 400 sends it back to the top-left; the loop ends after that first restart, at most 11
    // windows on.
    for (int i = 1; i < 12 && !restarted; ++i) {
        expected += QPoint(step, step);
        if (expected.x() + 200 >= room.width() || expected.y() + 200 >= room.height()) {
            expected = QPoint(0, 0);
            restarted = true;
        }
        TDocForm* form = Open();
        EXPECT_EQ(form->SubWindow()->geometry().topLeft(), expected + QPoint(6, 6)) << i;
    }
    // At 520x420 the viewport is small enough that a restart must come within 11 windows.
    EXPECT_TRUE(restarted);
}

TEST_F(DocFormTest, ControlsStandWhereTheWindowsLogicPutsThem)
{
    TDocForm* form = Open(5);
    TDocView* view = form->View();
    form->SubWindow()->resize(600, 480);
    QApplication::processEvents();

    const TPixelRect client = view->ClientRect();
    // The style's scroll bar extent goes into the metrics so the computed bounds can match the
    // real bars pixel for pixel.
    const TDocFormMetrics metrics { 24, view->style()->pixelMetric(QStyle::PM_ScrollBarExtent) };
    TDocFormControls controls = view->FormCore()->VisibleControls();
    controls.Ruler = controls.VerRuler = false;
    const TDocFormBounds bounds = view->FormCore()->ControlBounds(client, controls, metrics);
    EXPECT_EQ(view->VerScrollBar()->isVisible(), controls.VerScrollBar);
    EXPECT_EQ(view->HorScrollBar()->isVisible(), controls.HorScrollBar);
    // ASSERT, because the checks below read the vertical bar's geometry; five pages need it.
    ASSERT_TRUE(view->VerScrollBar()->isVisible());
    EXPECT_EQ(view->VerScrollBar()->geometry(), ToQRect(bounds.VerScrollBar));
    // The vertical bar runs along the right edge, the horizontal one along the bottom.
    EXPECT_EQ(view->VerScrollBar()->geometry().right(), view->width() - 1);
    if (controls.HorScrollBar) {
        EXPECT_EQ(view->HorScrollBar()->geometry(), ToQRect(bounds.HorScrollBar));
        EXPECT_EQ(view->HorScrollBar()->geometry().bottom(), view->height() - 1);
    }
    if (view->NavPanel()->isVisible()) {
        // The navigation panel fills the bottom-right corner under the vertical bar, its
        // three square buttons stacked from its top.
        const QRect panel = view->NavPanel()->geometry();
        EXPECT_EQ(panel, ToQRect(bounds.NavPanel));
        EXPECT_EQ(panel.bottomRight(), QPoint(view->width() - 1, view->height() - 1));
        // The bar ends directly above the panel, with no gap.
        EXPECT_EQ(view->VerScrollBar()->geometry().bottom() + 1, panel.top());
        // Buttons are squares as wide as the panel: with a 17-pixel panel the third spans y 34 to
        // 50.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(view->NavButton(i)->geometry(),
                      QRect(0, i * panel.width(), panel.width(), panel.width()));
    }
    // The document's view rectangle, passed through a QRect and back, must equal what the logic
    // computes.
    EXPECT_EQ(FromQRect(ToQRect(documents.back()->ViewRect)),
              view->FormCore()->CalcViewRect(client, controls, metrics));
    // None of the controls takes the focus, so clicking them leaves it with the view.
    for (QWidget* control : { static_cast<QWidget*>(view->VerScrollBar()),
                              static_cast<QWidget*>(view->HorScrollBar()),
                              static_cast<QWidget*>(view->NavButton(1)) })
        EXPECT_EQ(control->focusPolicy(), Qt::NoFocus);
}

TEST_F(DocFormTest, TheCaretShowsWhileTheWindowHasTheFocus)
{
    TDocForm* form = Open();
    TDocView* view = form->View();
    // Freezing the blink keeps the caret steadily drawn across grabs.
    view->FreezeCaretBlink(true);
    other->setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(view->hasFocus());
    // The view without a caret, the reference for the inversion check.
    const QImage before = view->grab().toImage();

    view->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(view->hasFocus());
    const QRect caret = view->CaretRect();
    ASSERT_FALSE(caret.isEmpty());
    // The caret lies inside the image, so the pixel reads below stay in range.
    ASSERT_TRUE(QRect(QPoint(0, 0), before.size()).contains(caret));
    EXPECT_TRUE(view->IsCaretDrawn());
    const QImage shown = view->grab().toImage();
    // Every pixel of the caret is the inverse of the view under it; the rest is untouched.
    for (int y = caret.top(); y <= caret.bottom(); ++y) {
        for (int x = caret.left(); x <= caret.right(); ++x)
            ASSERT_EQ(shown.pixel(x, y) & 0xFFFFFF, ~before.pixel(x, y) & 0xFFFFFF) << x << "," << y;
    }
    // Three pixels right of the caret lies outside it and must be unchanged.
    EXPECT_EQ(shown.pixel(caret.right() + 3, caret.center().y()),
              before.pixel(caret.right() + 3, caret.center().y()));

    other->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(view->IsCaretDrawn());
    EXPECT_TRUE(view->CaretRect().isEmpty());
    // Losing the focus must restore the view exactly, with no caret pixels left behind.
    EXPECT_EQ(view->grab().toImage(), before);
}

// A tool window that moves the caret (Go To) keeps it drawn while it has the focus.
TEST_F(DocFormTest, TheCaretCanShowWithoutTheFocus)
{
    TDocForm* form = Open();
    TDocView* view = form->View();
    view->FreezeCaretBlink(true);
    view->setFocus();
    QApplication::processEvents();
    const QRect caret = view->CaretRect();
    ASSERT_FALSE(caret.isEmpty());
    const QImage focused = view->grab().toImage();
    other->setFocus();
    QApplication::processEvents();
    const QImage unfocused = view->grab().toImage();
    // The two images differ, so the comparisons below can tell which caret state is shown.
    ASSERT_NE(unfocused, focused);

    view->ShowCaretWithoutFocus(true);
    // IsCaretDrawn stays false: the caret shown without focus is tracked apart from the focused
    // one, yet it looks the same.
    EXPECT_FALSE(view->IsCaretDrawn());
    EXPECT_EQ(view->grab().toImage(), focused);
    view->ShowCaretWithoutFocus(false);
    EXPECT_EQ(view->grab().toImage(), unfocused);

    // The window's own caret takes over when it gets the focus back.
    view->ShowCaretWithoutFocus(true);
    view->setFocus();
    QApplication::processEvents();
    // The image equals the focused one, so the caret is not inverted twice when both would apply.
    EXPECT_EQ(view->grab().toImage(), focused);
}

TEST_F(DocFormTest, TheCaretMovesWithTheTextWhenTheViewScrolls)
{
    TDocForm* form = Open(5);
    TDocView* view = form->View();
    TDoc& doc = *documents.back();
    view->FreezeCaretBlink(true);
    view->setFocus();
    doc.SetScrollPos({ 0, 0 });
    QApplication::processEvents();
    ASSERT_TRUE(view->IsCaretDrawn());
    const QRect start = view->CaretRect();
    const QImage shown = view->grab().toImage();

    // A small step moves the pixels, a large one paints the view again: either way the
    // caret stays on its character and leaves nothing behind.
    const int farthest = doc.DocHeight - doc.ViewRect.Height();
    // Makes the far scroll longer than a whole view, so it can't be done by moving pixels.
    ASSERT_GT(farthest, doc.ViewRect.Height());
    for (const int y : { 30, farthest }) {
        doc.SetScrollPos({ doc.ScrollOrigin.X, y });
        QApplication::processEvents();
        // Forcing a paint makes any caret left at the old place show up.
        view->grab();
        // Scrolling by y moves the caret up y pixels: at y 30 a caret with top 50 stands at 20.
        EXPECT_EQ(view->CaretRect(), start.translated(0, -y)) << y;
    }
    doc.SetScrollPos({ doc.ScrollOrigin.X, 0 });
    QApplication::processEvents();
    EXPECT_EQ(view->CaretRect(), start);
    // Back at the start the whole image must match, so neither scroll left a stray caret copy.
    EXPECT_EQ(view->grab().toImage(), shown);
}

TEST_F(DocFormTest, ResizingAWindowInTheWrappedDraftViewWrapsTheTextAgain)
{
    TDocForm* form = Open(1);
    TDoc& doc = *documents.back();
    TParagraphBuilder builder(*doc.Par(0));
    for (int i = 0; i < 40; ++i)
        builder.Text("words that wrap ");
    builder.End();
    doc.Par(0)->Format = DefaultParFormat();
    doc.ViewMode = 2;
    form->SubWindow()->resize(700, 400);
    QApplication::processEvents();
    const size_t wideLines = doc.Par(0)->Lines.size();
    // More than one line at 700 pixels, so a narrower window has to give more.
    ASSERT_GT(wideLines, 1u);

    form->SubWindow()->resize(350, 400);
    QApplication::processEvents();
    EXPECT_GT(doc.Par(0)->Lines.size(), wideLines);
}

TEST_F(DocFormTest, TheThumbHintStandsAtTheViewsTopRightAndKeepsItsWidth)
{
    TDocForm* form = Open(5);
    TDocView* view = form->View();
    const TDoc& doc = *documents.back();

    // The text mixes carriage returns, markup and an ampersand.
    view->ShowThumbHint(u"Page 3\r<b>Chapter</b> & Heading with a longer title");
    THintWindow* hint = view->HintWindow();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_FALSE(hint->focusPolicy() & Qt::TabFocus);
    const QPoint viewTopRight = view->mapToGlobal(QPoint(doc.ViewRect.Right, doc.ViewRect.Top));
    // QRect's right is inclusive, so right() + 1 is the hint's outer edge, which must meet the
    // view rectangle's top-right in global coordinates.
    EXPECT_EQ(hint->geometry().right() + 1, viewTopRight.x());
    EXPECT_EQ(hint->geometry().top(), viewTopRight.y());
    // Kept to check that the hint does not shrink during the same drag.
    const int wide = hint->width();
    // The window's logic measures its lines in the hint's font.
    EXPECT_EQ(view->HintTextWidth(u"Chapter One"),
              QFontMetrics(hint->font()).horizontalAdvance(QStringLiteral("Chapter One")));

    // A shorter text later in the same drag keeps the hint as wide as it was.
    view->ShowThumbHint(u"Page 4");
    EXPECT_EQ(view->HintWindow(), hint);
    EXPECT_EQ(hint->width(), wide);
    EXPECT_EQ(hint->geometry().right() + 1, viewTopRight.x());
    // An empty text hides it; the end of the drag removes it.
    view->ShowThumbHint(u"");
    EXPECT_FALSE(hint->isVisible());
    view->HideThumbHint();
    // Ending the drag deletes the hint, so the view holds no hint window afterwards.
    EXPECT_EQ(view->HintWindow(), nullptr);

    // A new drag starts narrow again.
    view->ShowThumbHint(u"Page 4");
    // The lines end with carriage returns, which Qt would draw as spaces.
    view->ShowThumbHint(u"Page 4\rChapter\r       Section");
    // Carriage returns become line feeds; leading spaces stay.
    EXPECT_EQ(view->HintWindow()->Text(), QStringLiteral("Page 4\nChapter\n       Section"));
    // A new drag is measured afresh and comes out narrower than the long title.
    EXPECT_LT(view->HintWindow()->width(), wide);
    view->HideThumbHint();
}

TEST_F(DocFormTest, DraggingTheThumbShowsTheHintUntilReleased)
{
    TDocForm* form = Open(6);
    TDocView* view = form->View();
    TDoc& doc = *documents.back();
    // Pages are arranged first, so GetPageRect gives a valid place for the slider.
    doc.ArrangePages();
    QScrollBar* bar = view->VerScrollBar();
    ASSERT_GT(bar->maximum(), 0);

    // Holding the slider down first makes the position change count as a drag; page index 2 shows
    // as Page 3.
    bar->setSliderDown(true);
    bar->setSliderPosition(doc.GetPageRect(2).Top);
    ASSERT_NE(view->HintWindow(), nullptr);
    EXPECT_TRUE(view->HintWindow()->isVisible());
    EXPECT_TRUE(view->HintWindow()->Text().startsWith(QStringLiteral("Page 3")))
        << view->HintWindow()->Text().toStdString();
    // Releasing the slider ends the drag and removes the hint.
    bar->setSliderDown(false);
    EXPECT_EQ(view->HintWindow(), nullptr);
}

// Shared between Answer and the tests; each test that uses them resets the count first.
int g_questions = 0;
std::string g_question;
int32_t g_answer = mrCancel;

// Answers each question without a dialog, counting it, keeping its text and returning the chosen
// button.
int32_t Answer(TMsgDlgType /*type*/, const std::string& text, TMsgDlgButtons /*buttons*/)
{
    ++g_questions;
    g_question = text;
    return g_answer;
}

TEST_F(DocFormTest, ClosingAskAboutUnsavedChangesAndCancelKeepsTheWindow)
{
    g_questions = 0;
    SetMessagePresenter(Answer);
    TDocForm* modified = Open();
    TDoc& doc = *documents.back();
    // The question shows only the file name, without its folder.
    doc.FileName = "/tmp/Letter.rtf";
    doc.SetModified(true);
    ASSERT_EQ(modified->View()->FormCore()->CloseQuestion(), TCloseQuestion::AskSave);

    QPointer<QMdiSubWindow> window = modified->SubWindow();
    g_answer = mrCancel;
    // close returns false when the question is cancelled, and the window stays.
    EXPECT_FALSE(window->close());
    QApplication::processEvents();
    EXPECT_EQ(g_questions, 1);
    EXPECT_EQ(g_question, "Document \"Letter.rtf\" has been modified. Save changes?");
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    // The document still points at the window's view.
    EXPECT_EQ(doc.DocForm, modified->View());

    g_answer = mrNo;
    EXPECT_TRUE(window->close());
    QTest::qWait(0);
    // The sub-window is deleted later, so posted deletions are dispatched before QPointer is
    // checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    // Once the window is gone, the document no longer points at a form.
    EXPECT_EQ(doc.DocForm, nullptr);
}

TEST_F(DocFormTest, AnUnchangedDocumentClosesWithoutAQuestion)
{
    g_questions = 0;
    SetMessagePresenter(Answer);
    TDocForm* form = Open();
    QPointer<QMdiSubWindow> window = form->SubWindow();
    EXPECT_TRUE(window->close());
    // Without dispatching the deferred deletion the window would still exist here.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(g_questions, 0);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(documents.back()->DocForm, nullptr);
}

TEST_F(DocFormTest, TheSubWindowKeepsNoShortcutsOfItsOwn)
{
    TDocForm* form = Open();
    // Every system menu action must be free of shortcuts, so keys reach the view and the program
    // rather than the sub-window's menu.
    for (QAction* action : form->SubWindow()->systemMenu()->actions())
        EXPECT_TRUE(action->shortcuts().isEmpty()) << action->text().toStdString();
}

TEST_F(DocFormTest, CtrlTabReachesTheDocumentViewFirst)
{
    Open();
    TDocForm* second = Open();
    QApplication::processEvents();
    ASSERT_EQ(area->activeSubWindow(), second->SubWindow());
    second->View()->setFocus();
    // A filter after the program's own sees what reached the view.
    struct TRecorder : QObject
    {
        int Presses = 0;
        // Returns false for every event, so it only counts key presses and passes each one on.
        bool eventFilter(QObject* /*watched*/, QEvent* event) override
        {
            if (event->type() != QEvent::KeyPress)
                return false;
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
                ++Presses;
            return false;
        }
    } recorder;
    second->View()->installEventFilter(&recorder);
    // Both Ctrl+Shift+Backtab and Ctrl+Tab must arrive at the view as key presses, and the active
    // window must not change.
    QTest::keyClick(second->View(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(second->View(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(recorder.Presses, 2);
    EXPECT_EQ(area->activeSubWindow(), second->SubWindow());
    // Also after the area switched its active window.
    area->activatePreviousSubWindow();
    area->activateNextSubWindow();
    QApplication::processEvents();
    second->View()->setFocus();
    QTest::keyClick(second->View(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(recorder.Presses, 3);
    second->View()->removeEventFilter(&recorder);
}

TEST(DocViewNavGlyph, TrianglesAndCircleAreDrawnOnATransparentSquare)
{
    QPalette colours;
    colours.setColor(QPalette::ButtonText, Qt::black);
    colours.setColor(QPalette::Text, Qt::black);
    const int side = 12; // rows of max(4, 12 / 3) = 4, centred: from y = 2 to y = 9
    // A pixel counts as ink when its alpha is above 128.
    const auto ink = [](const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)) > 128; };

    const QImage up = TDocView::NavGlyph(4225, side, colours).toImage();
    // The glyph is a pixmap side pixels square.
    ASSERT_EQ(up.size(), QSize(side, side));
    struct TRow
    {
        int Y;
        int Left;
        int Right;
    };
    // Each triangle widens by one pixel on each side per row; the second stands below the
    // first.
    for (const TRow& row : { TRow { 2, 6, 6 }, TRow { 3, 5, 7 }, TRow { 5, 3, 9 },
                             TRow { 6, 6, 6 }, TRow { 9, 3, 9 } }) {
        // The first triangle covers rows 2 to 5 and the second rows 6 to 9; each listed row must
        // be inked at both ends and clear one pixel beyond them.
        EXPECT_TRUE(ink(up, row.Left, row.Y) && ink(up, row.Right, row.Y)) << row.Y;
        EXPECT_FALSE(ink(up, row.Left - 1, row.Y) || ink(up, row.Right + 1, row.Y)) << row.Y;
    }
    // Rows 1 and 10 lie outside the 8-row band and stay clear.
    EXPECT_FALSE(ink(up, 6, 1));
    EXPECT_FALSE(ink(up, 6, 10));

    const QImage down = TDocView::NavGlyph(4226, side, colours).toImage();
    // This one widens downward: rows 2 and 6 are full width, rows 5 and 9 single points.
    for (const TRow& row : { TRow { 2, 3, 9 }, TRow { 5, 6, 6 }, TRow { 6, 3, 9 }, TRow { 9, 6, 6 } }) {
        EXPECT_TRUE(ink(down, row.Left, row.Y) && ink(down, row.Right, row.Y)) << row.Y;
        EXPECT_FALSE(ink(down, row.Left - 1, row.Y) || ink(down, row.Right + 1, row.Y)) << row.Y;
    }

    // The circle: inset max(2, 12 / 4) = 3 pixels, hollow.
    const QImage circle = TDocView::NavGlyph(4227, side, colours).toImage();
    // Centre and outside stay clear; the ring at inset 3 may land one pixel off from rounding, so
    // either neighbour is accepted.
    EXPECT_FALSE(ink(circle, 6, 6));
    EXPECT_FALSE(ink(circle, 1, 6));
    EXPECT_TRUE(ink(circle, 3, 6) || ink(circle, 3, 5));
    EXPECT_TRUE(ink(circle, 6, 3) || ink(circle, 5, 3));
}

} // namespace
