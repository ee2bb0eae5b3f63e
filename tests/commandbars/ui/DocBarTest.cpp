/*
 * Drives the document bar of a shown main window with Google Test and Qt Test. Each test opens
 * documents through the dispatcher and calls Refresh, so the window's UI update rebuilds and lays
 * out the bar. It then clicks, drags or hovers over the bar's buttons, or sends them drag-and-drop
 * and context-menu events. Results are read back from the buttons, the dispatcher's document list,
 * the file commands recorded by TRecordingFileCommands and the texts caught by RecordMessage. The
 * fixture installs its managers and options in its constructor, and its destructor deletes the
 * document windows and resets those globals.
 */
#include "commandbars/DocBar.h"

#include "commandbars/CommandBar.h"
#include "commandbars/CommandBarBand.h"
#include "commandbars/ToolbarImageStrip.h"
#include "commandbars/ToolbarManager.h"
#include "commandbars/ToolbarMetrics.h"
#include "commandbars/ToolbarSettings.h"
#include "commands/CommandExecutors.h"
#include "commands/CommandManager.h"
#include "documents/DocDispatcher.h"
#include "foundation/CommandNumbers.h"
#include "foundation/MenuResources.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/StatusBarWidget.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "support/TestPictures.h"

#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextDocument>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Texts of every message shown through RecordMessage. The fixture clears it on setup, so each test
// sees only its own messages.
std::vector<std::string> g_messages;

// Installed as the message presenter: it records the text and returns mrOk at once, so no dialog
// waits for the user.
int32_t RecordMessage(TMsgDlgType /*type*/, const std::string& text, TMsgDlgButtons /*buttons*/)
{
    g_messages.push_back(text);
    return mrOk;
}

// The file commands as far as the bar uses them: which ran, and on which document.
class TRecordingFileCommands : public TCommandExecutor
{
public:
    // Claims only cmCloseActiveDocument, so a close started from the bar reaches this executor.
    bool Handles(int32_t commandId) const override { return commandId == cmCloseActiveDocument; }
    void Execute(TCommandManager& /*manager*/, int32_t commandId) override
    {
        // Pairs the command with the document active when it runs. Tests use this to check that
        // the bar activated the right document before closing.
        Ran.push_back({ commandId, GetActiveDoc() });
    }
    // Each executed command with the document active at that time, in call order.
    std::vector<std::pair<int32_t, TDoc*>> Ran;
};

// The main window with three new documents named Charlie, Alpha and Bravo (in that
// order), the Document Bar at the bottom.
class DocBarTest : public testing::Test
{
protected:
    // Installs the managers before the window reads them. Fixes the toolbar settings and view
    // options that the tests' pixel counts rely on: one bottom row, a 170-pixel side width, hiding
    // for a single document, and no extensions or sorting. Then it shows the window and waits for
    // it to become active.
    DocBarTest()
    {
        SetCommandManager(&manager);
        SetToolbarManager(&toolbars);
        manager.SetExecutor(TCommandRange::File, &files);
        g_messages.clear();
        SetMessagePresenter(RecordMessage);
        TToolbarSettings& settings = toolbars.CurrentSettings();
        settings.CompactSpacing = false;
        settings.ButtonSize = bsNormal;
        settings.CommandRows = 2;
        // Loads the toolbar images for bsNormal, the same size set as ButtonSize above.
        LoadToolbarImages(0, bsNormal);
        TViewOptions& view = GetOptions().View;
        view.DocBar = 1;
        view.DocBarAlign = daBottom;
        view.DocBarRows = 1;
        view.DocBarWidth = 170;
        // The bars' places are measured with no Control Board beside them.
        view.ControlBoard = 0;
        // Turns hiding for one document on and extensions and sorting off. The cast keeps the
        // complemented mask within uint16_t.
        view.Flags |= TViewOptions::vfDocBarHideForOneDoc;
        view.Flags &=
            static_cast<uint16_t>(~(TViewOptions::vfDocBarFileExts | TViewOptions::vfDocBarSorted));
        // Loads the main menu, which WindowListCaptions searches by tag.
        form.LoadMenus();
        form.resize(900, 600);
        form.show();
        form.activateWindow();
        // The wait's result is unused; the tests go on even if the window never became active.
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&form);
    }
    ~DocBarTest() override
    {
        // Deletes every document subwindow before the dispatcher's documents are dropped and the
        // active document is cleared.
        for (QMdiSubWindow* window : form.DocumentArea().subWindowList())
            delete window;
        GetDocDispatcher().Documents.clear();
        SetActiveDoc(nullptr);
        // Restores the option sets copied when the fixture was built, undoing whatever the test
        // changed.
        GetOptions().View = savedView;
        GetOptions().Edit = savedEdit;
        SetMessagePresenter(nullptr);
        manager.SetExecutor(TCommandRange::File, nullptr);
        SetToolbarManager(nullptr);
        SetCommandManager(nullptr);
    }

    // Creates an RTF document and names it under /tmp/docbar-test, so its caption is the given
    // name. It takes Documents.back() as the new document, which relies on the dispatcher
    // appending.
    TDoc& NewDocument(const std::string& name)
    {
        EXPECT_TRUE(GetDocDispatcher().NewDocument({}, fmtRtf, false));
        TDoc& doc = *GetDocDispatcher().Documents.back();
        doc.FileName = "/tmp/docbar-test/" + name + ".rtf";
        return doc;
    }

    // The creation order is deliberately not alphabetical, so a test can tell the dispatcher's
    // order from a sorted one.
    void OpenThree()
    {
        NewDocument("Charlie");
        NewDocument("Alpha");
        NewDocument("Bravo");
        Refresh();
    }

    // Waits before UpdateUI so queued events are handled, and after it so the bar's rebuild and
    // layout have taken effect.
    void Refresh()
    {
        QTest::qWait(20);
        form.UpdateUI();
        QTest::qWait(20);
    }

    TDocBar& Bar() const { return form.DocumentBar(); }

    std::vector<std::string> Captions() const
    {
        std::vector<std::string> captions;
        for (const TDocBarButton* button : Bar().Buttons())
            captions.push_back(button->FullCaption);
        return captions;
    }

    // Document names in dispatcher order, with folder and extension removed:
    // "/tmp/docbar-test/Alpha.rtf" gives "Alpha", comparable to Captions.
    static std::vector<std::string> DispatcherNames()
    {
        std::vector<std::string> names;
        for (const auto& doc : GetDocDispatcher().Documents)
            names.push_back(std::filesystem::path(doc->FileName).stem().string());
        return names;
    }

    // at throws on a bad index, so a missing button fails the test instead of reading past the
    // list.
    TDocBarButton& Button(size_t index) const { return *Bar().Buttons().at(index); }

    // The captions of the main menu's list of open windows, as its refresh made them.
    std::vector<std::string> WindowListCaptions()
    {
        // Reads the three window entries that follow this tag, matching OpenThree's three
        // documents. An entry that is not found is skipped, so fewer windows give a shorter list.
        constexpr int32_t firstWindow = 90105;
        std::vector<std::string> captions;
        for (int32_t tag = firstWindow; tag < firstWindow + 3; ++tag) {
            if (const TMenuNode* item = FindMenuItemByTag(form.MainMenu().Root(), tag))
                captions.push_back(item->Caption);
        }
        return captions;
    }

    // Presses the button in its middle and drags it to a point of the bar (or beyond).
    void Drag(TDocBarButton& button, QPoint inBar, bool release = true)
    {
        // Presses in the button's middle and makes a 6-pixel first move before going to the
        // target. The target is given in bar coordinates and mapped into the button's, because
        // QTest sends every event to the button.
        const QPoint start(button.width() / 2, button.height() / 2);
        QTest::mousePress(&button, Qt::LeftButton, {}, start);
        QTest::mouseMove(&button, start + QPoint(6, 0));
        const QPoint target = button.mapFrom(&Bar(), inBar);
        QTest::mouseMove(&button, target);
        // Without a release the drag stays open, which the Escape and rebuild test relies on.
        if (release)
            QTest::mouseRelease(&button, Qt::LeftButton, {}, target);
        QTest::qWait(20);
    }

    void SaveShot(const char* name)
    {
        SaveTestPicture(form, "docbar", QString("%1.png").arg(name));
    }

    // Declared first, so this copy is taken before any other member or the test changes the
    // options.
    const TViewOptions savedView = GetOptions().View;
    const TEditOptions savedEdit = GetOptions().Edit;
    TCommandManager manager;
    TToolbarManager toolbars;
    TRecordingFileCommands files;
    // Declared last, so it is built after the managers it uses and destroyed before them.
    TMainForm form;
};

} // namespace

TEST_F(DocBarTest, ThreeDocumentsShowThreeButtonsInTheDispatchersOrder)
{
    OpenThree();
    ASSERT_TRUE(Bar().isVisible());
    EXPECT_EQ(Captions(), (std::vector<std::string> { "Charlie", "Alpha", "Bravo" }));
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(Button(i).isVisible());
        // The tooltip carries the document's full path, not only the caption.
        EXPECT_EQ(Button(i).toolTip().toStdString(), GetDocDispatcher().Documents[i]->FileName);
        EXPECT_FALSE(Button(i).Icon.isNull()) << "every button has an icon";
    }
    // The last document made is the active one, shown pressed; a click activates another.
    EXPECT_EQ(Bar().ActiveIndex(), 2);
    // State 1 is the pressed look and 0 the released one, as the checks after the click show.
    EXPECT_EQ(Button(2).State, 1);
    // The point (20, 10) lies inside the first button, Charlie's.
    QTest::mouseClick(&Button(0), Qt::LeftButton, {}, QPoint(20, 10));
    Refresh();
    EXPECT_EQ(GetActiveDoc(), GetDocDispatcher().Documents[0].get());
    EXPECT_EQ(Bar().ActiveIndex(), 0);
    EXPECT_EQ(Button(0).State, 1);
    EXPECT_EQ(Button(2).State, 0);
    SaveShot("bottom");
}

TEST_F(DocBarTest, ALoneDocumentHidesTheBarUntilASecondOpens)
{
    NewDocument("One");
    Refresh();
    EXPECT_FALSE(Bar().isVisible());
    // Height of the document area while the bar is hidden, used to prove that the shown bar takes
    // exactly its own height from it.
    const int areaAlone = form.GetDocumentArea().height();
    NewDocument("Two");
    Refresh();
    EXPECT_TRUE(Bar().isVisible());
    EXPECT_EQ(Captions(), (std::vector<std::string> { "One", "Two" }));
    // The bar takes its row from the documents: 26 pixels and the margins.
    EXPECT_EQ(Bar().height(), 26 + 5);
    EXPECT_EQ(form.GetDocumentArea().height(), areaAlone - Bar().height());

    // With hiding turned off, a single remaining document keeps the bar shown.
    GetOptions().View.Flags &= static_cast<uint16_t>(~TViewOptions::vfDocBarHideForOneDoc);
    // Closes "Two" through the dispatcher directly, not through the bar's command.
    GetDocDispatcher().CloseDoc(*GetDocDispatcher().Documents.back(), true);
    Refresh();
    EXPECT_TRUE(Bar().isVisible());
    EXPECT_EQ(Captions(), (std::vector<std::string> { "One" }));
}

TEST_F(DocBarTest, DraggingAButtonReordersTheDispatchersList)
{
    OpenThree();
    // Bravo before Charlie: the left half of the first button.
    Drag(Button(2), Button(0).geometry().center() - QPoint(10, 0));
    EXPECT_EQ(DispatcherNames(), (std::vector<std::string> { "Bravo", "Charlie", "Alpha" }));
    EXPECT_EQ(Captions(), (std::vector<std::string> { "Bravo", "Charlie", "Alpha" }));
    // The main menu's window list follows at the next refresh.
    form.UpdateDocumentCaptions();
    Refresh();
    // The menu entries carry an access-key number and the extension, in the new order.
    EXPECT_EQ(WindowListCaptions(), (std::vector<std::string> { "&1 Bravo.rtf", "&2 Charlie.rtf",
                                                                "&3 Alpha.rtf" }));
    // The cursor set during the drag is gone after the drop.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Its own place and the place right after it change nothing.
    Drag(Button(1), Button(1).geometry().center() - QPoint(10, 0));
    Drag(Button(1), Button(2).geometry().center() - QPoint(10, 0));
    EXPECT_EQ(DispatcherNames(), (std::vector<std::string> { "Bravo", "Charlie", "Alpha" }));

    // After the last button.
    Drag(Button(0), QPoint(Bar().width() - 40, Bar().height() / 2));
    EXPECT_EQ(DispatcherNames(), (std::vector<std::string> { "Charlie", "Alpha", "Bravo" }));
    // Moving buttons within the bar never ran the close command.
    EXPECT_TRUE(files.Ran.empty());
}

TEST_F(DocBarTest, ADragEndedByEscapeOrARebuildLeavesNoCursorOrPicturesBehind)
{
    OpenThree();
    const std::vector<std::string> order = DispatcherNames();
    // Bravo's button is held over Charlie's without a release.
    Drag(Button(2), Button(0).geometry().center() - QPoint(10, 0), false);
    ASSERT_TRUE(Button(2).Dragging());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    // Escape cancels the drag: the cursor is restored and the order stays as it was.
    QTest::keyClick(&Button(2), Qt::Key_Escape);
    EXPECT_FALSE(Button(2).Dragging());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(DispatcherNames(), order);

    // The buttons are made again while one drags (a document opened meanwhile).
    Drag(Button(1), Button(0).geometry().center() - QPoint(10, 0), false);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    // Rebuilding replaces the buttons while one of them drags; the cursor override must still be
    // undone.
    Bar().Rebuild();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(DispatcherNames(), order);
}

TEST_F(DocBarTest, DroppedWellAwayTheDocumentIsActivatedAndClosed)
{
    OpenThree();
    TDoc* first = GetDocDispatcher().Documents[0].get();
    // Just outside the bar nothing happens.
    Drag(Button(0), QPoint(100, -5));
    EXPECT_TRUE(files.Ran.empty());
    EXPECT_EQ(DispatcherNames(), (std::vector<std::string> { "Charlie", "Alpha", "Bravo" }));
    // Far above it, over the documents, the document closes.
    Drag(Button(0), QPoint(100, -100));
    // The dragged document, Charlie, is recorded rather than Bravo, the active one, so the bar
    // activated it before running close.
    ASSERT_EQ(files.Ran.size(), 1u);
    EXPECT_EQ(files.Ran[0].first, cmCloseActiveDocument);
    EXPECT_EQ(files.Ran[0].second, first);
}

TEST_F(DocBarTest, TheCloseButtonShowsOnTheHoveredButtonAndClosesItsDocument)
{
    OpenThree();
    // Hovering over Alpha's button, which is not the active one.
    QTest::mouseMove(&Button(1), QPoint(20, 10));
    QTest::qWait(20);
    ASSERT_EQ(Bar().HoveredButton(), &Button(1));
    TCommandBarButton& close = Bar().CloseButton();
    ASSERT_TRUE(close.isVisible());
    // The close button sits 2 pixels in from the hovered button's right edge and top.
    EXPECT_EQ(close.geometry().right(), Button(1).geometry().right() - 2);
    EXPECT_EQ(close.y(), Button(1).y() + 2);
    SaveTestPicture(Bar(), "docbar", "hover-close.png");
    TDoc* alpha = GetDocDispatcher().Documents[1].get();
    // Clicking it closes Alpha although Bravo was active, and the close button is hidden
    // afterwards.
    QTest::mouseClick(&close, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(files.Ran.size(), 1u);
    EXPECT_EQ(files.Ran[0].second, alpha);
    EXPECT_FALSE(close.isVisible());
}

TEST_F(DocBarTest, WithSortingOnTheButtonsAndTheListAreInNameOrderAndDragsDoNotMove)
{
    OpenThree();
    GetOptions().View.Flags |= TViewOptions::vfDocBarSorted;
    form.RequestDocBarRebuild(true);
    Refresh();
    EXPECT_EQ(Captions(), (std::vector<std::string> { "Alpha", "Bravo", "Charlie" }));
    EXPECT_EQ(DispatcherNames(), (std::vector<std::string> { "Alpha", "Bravo", "Charlie" }));
    // A drag that reorders unsorted buttons leaves the sorted list unchanged.
    Drag(Button(2), Button(0).geometry().center() - QPoint(10, 0));
    EXPECT_EQ(DispatcherNames(), (std::vector<std::string> { "Alpha", "Bravo", "Charlie" }));
    // A new document takes its place by name.
    NewDocument("Able");
    form.RequestDocBarRebuild(false);
    Refresh();
    // "Able" sorts before "Alpha" because b comes before l.
    EXPECT_EQ(Captions(), (std::vector<std::string> { "Able", "Alpha", "Bravo", "Charlie" }));
}

TEST_F(DocBarTest, TheExtensionsSwitchShowsFileExtensions)
{
    OpenThree();
    GetOptions().View.Flags |= TViewOptions::vfDocBarFileExts;
    form.RequestDocBarRebuild(false);
    Refresh();
    EXPECT_EQ(Captions(), (std::vector<std::string> { "Charlie.rtf", "Alpha.rtf", "Bravo.rtf" }));
}

TEST_F(DocBarTest, LongNamesAreCutAndNamesLikeMarkupStayText)
{
    NewDocument("A rather long document name that does not fit");
    NewDocument("Short");
    NewDocument("<b>bold");
    Refresh();
    // ShownCaption is the drawn text and is cut to fit; FullCaption keeps the whole name.
    const QString caption = Button(0).ShownCaption;
    EXPECT_TRUE(caption.endsWith("...")) << caption.toStdString();
    EXPECT_EQ(Button(1).ShownCaption, "Short");
    // The hint shows the path itself, whatever the tooltip makes of markup.
    QTextDocument shown;
    shown.setHtml(Button(2).toolTip());
    EXPECT_EQ(shown.toPlainText().toStdString(), GetDocDispatcher().Documents[2]->FileName);
}

TEST_F(DocBarTest, TheBarStandsAtTheEdgeItsOptionNames)
{
    OpenThree();
    TViewOptions& view = GetOptions().View;
    // Band and area geometry taken while the bar is still at the bottom, before any alignment
    // change.
    const QRect band = form.ToolbarBand().geometry();
    const QRect area = form.DocumentArea().geometry();

    view.DocBarAlign = daTop;
    Refresh();
    EXPECT_EQ(Bar().parentWidget(), form.centralWidget());
    // At the top, the bar sits right below the toolbar band and the documents right below the bar.
    EXPECT_EQ(Bar().y(), band.bottom() + 1);
    EXPECT_EQ(form.DocumentArea().y(), Bar().geometry().bottom() + 1);
    EXPECT_EQ(Bar().width(), form.centralWidget()->width());

    view.DocBarAlign = daLeft;
    Refresh();
    EXPECT_EQ(Bar().x(), 0);
    // Side bars take DocBarWidth, which the fixture sets to 170.
    EXPECT_EQ(Bar().width(), 170);
    EXPECT_EQ(Bar().y(), band.bottom() + 1);
    EXPECT_EQ(form.DocumentArea().x(), 170);
    // On a side bar the buttons stack: the second one starts after a 2-pixel margin and one
    // 26-pixel row.
    EXPECT_EQ(Button(1).y(), 2 + 26);
    SaveShot("left");

    view.DocBarAlign = daRight;
    Refresh();
    EXPECT_EQ(Bar().geometry().right(), form.centralWidget()->width() - 1);
    // On the right, the document area loses the same 170 pixels.
    EXPECT_EQ(form.DocumentArea().width(), area.width() - 170);

    view.DocBarAlign = daBottom;
    Refresh();
    EXPECT_EQ(Bar().geometry().bottom() + 1, form.StatusBar().y());
    // 31 is one 26-pixel row plus 5 pixels of margin.
    EXPECT_EQ(Bar().height(), 31);

    view.DocBarAlign = daEmbedded;
    Refresh();
    // Embedded, the bar moves into the band's tbDocumentBar command bar, inset 3 pixels on each
    // side.
    TCommandBar* host = form.ToolbarBand().Bars[tbDocumentBar];
    ASSERT_EQ(Bar().parentWidget(), host);
    EXPECT_TRUE(Bar().isVisible());
    EXPECT_TRUE(host->isVisible());
    EXPECT_EQ(Bar().geometry(), host->rect().adjusted(3, 3, -3, -3));
    EXPECT_EQ(Captions(), (std::vector<std::string> { "Charlie", "Alpha", "Bravo" }));
    // The documents take the whole height between the band and the status bar.
    EXPECT_EQ(form.DocumentArea().geometry().bottom() + 1, form.StatusBar().y());
    SaveShot("embedded");

    // And back to the bottom: out of the band again.
    view.DocBarAlign = daBottom;
    Refresh();
    EXPECT_EQ(Bar().parentWidget(), form.centralWidget());
    EXPECT_EQ(Bar().geometry().bottom() + 1, form.StatusBar().y());
}

TEST_F(DocBarTest, ATopBarWithToolbarsAtTheLeftSpansTheWindow)
{
    OpenThree();
    // With ToolbarAlign 1 and a toolbar rebuild, the top bar goes to the window's top-left, above
    // the band instead of below it.
    GetOptions().View.ToolbarAlign = 1;
    GetOptions().View.DocBarAlign = daTop;
    form.RequestToolbarRebuild();
    Refresh();
    const QRect band = form.ToolbarBand().geometry();
    EXPECT_EQ(Bar().geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(Bar().width(), form.centralWidget()->width());
    EXPECT_EQ(band.top(), Bar().geometry().bottom() + 1);
}

TEST_F(DocBarTest, ManyDocumentsScrollAPageLessOne)
{
    // Hiding off and twenty documents make more buttons than fit, so the scroll buttons appear.
    GetOptions().View.Flags &= static_cast<uint16_t>(~TViewOptions::vfDocBarHideForOneDoc);
    for (int i = 0; i < 20; ++i)
        NewDocument("Document " + std::to_string(i));
    Refresh();
    TDocBar& bar = Bar();
    ASSERT_TRUE(bar.ScrollButton(0).isVisible());
    // The test needs a page of more than one button and fewer than all twenty.
    const int32_t page = bar.Layout().Page;
    ASSERT_GT(page, 1);
    ASSERT_LT(page, 20);
    // The active (last) document was scrolled into view when it opened.
    EXPECT_TRUE(Button(19).isVisible());
    // At the end of the list, scroll button 1 is disabled and button 0, which pages back, is
    // enabled.
    EXPECT_FALSE(bar.ScrollButton(1).isEnabled());
    EXPECT_TRUE(bar.ScrollButton(0).isEnabled());
    const int32_t first = bar.FirstVisible();
    QTest::mouseClick(&bar.ScrollButton(0), Qt::LeftButton, {}, QPoint(5, 5));
    // Pages back by one page less one. With first 14 and page 5 the new first is 10; std::max
    // holds it at 0 near the start.
    EXPECT_EQ(bar.FirstVisible(), std::max(0, first - (page - 1)));
    // The first button of the page left stays in view.
    EXPECT_TRUE(Button(static_cast<size_t>(first)).isVisible());
}

TEST_F(DocBarTest, DraggingTheInnerEdgeSetsTheRows)
{
    OpenThree();
    TDocBar& bar = Bar();
    // y 0 is the inner (top) edge of a bottom bar. Dragging it 30 pixels up adds a row.
    const QPoint edge(200, 0);
    QTest::mousePress(&bar, Qt::LeftButton, {}, edge);
    QTest::mouseMove(&bar, edge - QPoint(0, 30));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, edge - QPoint(0, 30));
    QTest::qWait(20);
    EXPECT_EQ(GetOptions().View.DocBarRows, 2);
    // Two 26-pixel rows plus 5 pixels of margin give 57.
    EXPECT_EQ(bar.height(), 2 * 26 + 5);
    EXPECT_EQ(bar.geometry().bottom() + 1, form.StatusBar().y());
    // Three buttons on two rows of a wide bar: the lower row holds them.
    EXPECT_EQ(Button(0).y(), 26 + 3);
}

namespace {

// Sends one drag event of the given type, with copy and move allowed and the left button held. Any
// type other than enter or move is sent as a drop. sendEvent is synchronous, so the bar has
// handled each event before the caller's next line.
void SendDrag(QWidget& target, const QPoint& at, QMimeData& data, QEvent::Type type)
{
    if (type == QEvent::DragEnter) {
        QDragEnterEvent event(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&target, &event);
    } else if (type == QEvent::DragMove) {
        QDragMoveEvent event(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&target, &event);
    } else {
        QDropEvent event(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&target, &event);
    }
}

} // namespace

TEST_F(DocBarTest, RestingOverAnotherDocumentsButtonDuringAnOutsideDragActivatesIt)
{
    OpenThree();
    GetOptions().Edit.Flags |= TEditOptions::efDragAndDrop;
    TDocBar& bar = Bar();
    QMimeData text;
    text.setText("words");
    const QPoint overActive = Button(2).geometry().center();
    SendDrag(bar, overActive, text, QEvent::DragEnter);
    SendDrag(bar, overActive, text, QEvent::DragMove);
    EXPECT_FALSE(bar.ActivationTimer().isActive()) << "the active document needs no timer";
    const QPoint overFirst = Button(0).geometry().center();
    SendDrag(bar, overFirst, text, QEvent::DragMove);
    EXPECT_TRUE(bar.ActivationTimer().isActive());
    // After 1.2 seconds the waiting activation has fired: the first document is active and the
    // timer has stopped.
    QTest::qWait(1200);
    EXPECT_EQ(GetActiveDoc(), GetDocDispatcher().Documents[0].get());
    EXPECT_FALSE(bar.ActivationTimer().isActive());
}

TEST_F(DocBarTest, DroppingTextExplainsWhileDroppingFilesSaysNothing)
{
    OpenThree();
    GetOptions().Edit.Flags |= TEditOptions::efDragAndDrop;
    TDocBar& bar = Bar();
    const QPoint over = Button(0).geometry().center();
    QMimeData files;
    files.setUrls({ QUrl::fromLocalFile("/tmp/docbar-test/file.txt") });
    SendDrag(bar, over, files, QEvent::DragEnter);
    SendDrag(bar, over, files, QEvent::DragMove);
    // Files dropped on a button bring no message and leave no timer running.
    SendDrag(bar, over, files, QEvent::Drop);
    QTest::qWait(20);
    EXPECT_TRUE(g_messages.empty());
    EXPECT_FALSE(bar.ActivationTimer().isActive());

    QMimeData text;
    text.setText("words");
    SendDrag(bar, over, text, QEvent::DragEnter);
    SendDrag(bar, over, text, QEvent::DragMove);
    SendDrag(bar, over, text, QEvent::Drop);
    QTest::qWait(20);
    ASSERT_EQ(g_messages.size(), 1u);
    // rfind from position 0 checks that the message starts with this sentence.
    EXPECT_EQ(g_messages[0].rfind("Sorry, but you cannot drop an item onto a document button.", 0),
              0u);
    // Nothing was inserted or opened.
    EXPECT_EQ(GetDocDispatcher().Documents.size(), 3u);
}

namespace {

// Records the View commands the bar runs.
class TRecordingViewCommands : public TCommandExecutor
{
public:
    // Claims only the bar's BarCommand, so the test can see whether a double-click ran it.
    bool Handles(int32_t commandId) const override { return commandId == TDocBar::BarCommand; }
    void Execute(TCommandManager& /*manager*/, int32_t commandId) override
    {
        Ran.push_back(commandId);
    }
    std::vector<int32_t> Ran;
};

} // namespace

TEST_F(DocBarTest, ADoubleClickOnTheInnerEdgeSwitchesTheBarOff)
{
    TRecordingViewCommands view;
    // Registered here and removed at the end, because the executor lives on the test's stack.
    manager.SetExecutor(TCommandRange::View, &view);
    OpenThree();
    // Mid-height is inside the bar but not on its edge.
    QTest::mouseDClick(&Bar(), Qt::LeftButton, {}, QPoint(200, Bar().height() / 2));
    EXPECT_TRUE(view.Ran.empty()) << "only the edge runs the command";
    // y 0 is the inner edge of a bottom bar.
    QTest::mouseDClick(&Bar(), Qt::LeftButton, {}, QPoint(200, 0));
    EXPECT_EQ(view.Ran, (std::vector<int32_t> { TDocBar::BarCommand }));
    manager.SetExecutor(TCommandRange::View, nullptr);
}

TEST_F(DocBarTest, ASideBarIsSizedByItsInnerEdgeWithinItsLimits)
{
    OpenThree();
    GetOptions().View.DocBarAlign = daLeft;
    Refresh();
    TDocBar& bar = Bar();
    ASSERT_EQ(bar.width(), 170);
    // The last column of a left bar is its inner edge.
    const QPoint edge(bar.width() - 1, 100);
    QTest::mousePress(&bar, Qt::LeftButton, {}, edge);
    QTest::mouseMove(&bar, QPoint(230, 100));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(230, 100));
    QTest::qWait(20);
    // Dragging the edge to x 230 widens the bar to 230, stores that in DocBarWidth and moves the
    // documents right.
    EXPECT_EQ(bar.width(), 230);
    EXPECT_EQ(GetOptions().View.DocBarWidth, 230);
    EXPECT_EQ(form.DocumentArea().x(), 230);
    // Never narrower than 60 pixels.
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(bar.width() - 1, 100));
    // x 5 would leave 5 pixels; the width stops at 60 instead.
    QTest::mouseMove(&bar, QPoint(5, 100));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(5, 100));
    EXPECT_EQ(bar.width(), 60);
}

TEST_F(DocBarTest, EmbeddedTheDocumentsThatDoNotFitGoToTheOverflowWindow)
{
    GetOptions().View.DocBarAlign = daEmbedded;
    for (int i = 0; i < 6; ++i)
        NewDocument("Document " + std::to_string(i));
    Refresh();
    TDocBar& bar = Bar();
    ASSERT_TRUE(bar.isVisible());
    // Two rows of two columns in the band's bar.
    const int32_t columns = std::max(1, bar.width() / 120);
    const size_t inBand = static_cast<size_t>(2 * columns);
    ASSERT_LT(inBand, 6u);
    EXPECT_EQ(bar.Buttons().size(), inBand);
    ASSERT_NE(bar.LinkedBar(), nullptr);
    TDocBar& overflow = *bar.LinkedBar();
    EXPECT_TRUE(overflow.IsOverflow());
    EXPECT_EQ(overflow.Buttons().size(), 6u - inBand);
    // While the overflow buttons fit, the overflow window has no More button.
    EXPECT_EQ(overflow.MoreButton(), nullptr);
    // The window opens when the cursor comes over the bar.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), bar.mapToGlobal(QPointF(10, 10)));
    QApplication::sendEvent(&bar, &enter);
    EXPECT_TRUE(overflow.isVisible());
    SaveTestPicture(*overflow.window(), "docbar", "overflow.png");
    // FindButton searches the linked bar too: the sixth document's button is the overflow window's
    // last.
    EXPECT_EQ(bar.FindButton(GetDocDispatcher().Documents[5].get()), overflow.Buttons().back());

    // So many that the window too overflows: "More..." opens the document list.
    for (int i = 6; i < 40; ++i)
        NewDocument("Document " + std::to_string(i));
    Refresh();
    ASSERT_NE(overflow.MoreButton(), nullptr);
    EXPECT_EQ(overflow.MoreButton()->Tag, 90100);
    EXPECT_LT(bar.Buttons().size() + overflow.Buttons().size(), 40u);
    EXPECT_EQ(overflow.MoreButton()->y(),
              overflow.Buttons().back()->geometry().bottom() + 1 + 4); // the next row
    // The rows and "More..." with their gaps, less the last gap's two pixels.
    EXPECT_EQ(overflow.height(),
              overflow.MoreButton()->geometry().bottom() + 1 + ToolbarButtonGap() - 2);
}

TEST_F(DocBarTest, TheButtonsAndTheBarShowTheDocumentBarMenu)
{
    OpenThree();
    // A mouse context-menu event on the middle button opens a popup. Its first two actions are the
    // bar's hide and position entries.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                            Button(1).mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(&Button(1), &event);
    QTest::qWait(20);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QStringList captions;
    for (const QAction* action : menu->actions())
        captions << action->text();
    EXPECT_TRUE(captions.join("|").startsWith("&Hide Document Bar|Document Bar &Position"))
        << captions.join("|").toStdString();
    // Closing the popup keeps it from outliving the test.
    menu->close();
}
