/*
 * Exercises the control board docked in the main window, using Google Test with QtTest for input
 * and waits. The fixture registers a command manager, toolbar manager, view commands and a
 * recording file-command executor through global setters, fixes the board's view options, shows
 * the form and opens a small RTF document. Its destructor undoes these steps and restores the
 * saved view options and toolbar metrics. Tests drive the board through commands, mouse and key
 * events or direct calls, then call Refresh so the form's UpdateUI lays it out before checking
 * geometry, the current page, panels made on demand and what the services report. A separate wheel
 * test needs no form: it uses a board subclass whose Bookmarks page hands wheel events to a
 * counting child.
 */
#include "panels/ControlBoard.h"

#include "commandbars/CommandBar.h"
#include "commandbars/CommandBarButton.h"
#include "commandbars/HighlightFrame.h"
#include "commandbars/ToolbarImageStrip.h"
#include "commandbars/ToolbarManager.h"
#include "commandbars/ToolbarMetrics.h"
#include "commands/CommandExecutors.h"
#include "commands/CommandManager.h"
#include "commands/PersonalizeHighlight.h"
#include "commands/ViewCommands.h"
#include "documents/ClipLibFolder.h"
#include "documents/ClipLibrary.h"
#include "documents/DocDispatcher.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocView.h"
#include "docwindow/DocWindows.h"
#include "foundation/Options.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/MainFormFloating.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"
#include "model/Field.h"
#include "panels/BoardPage.h"
#include "panels/BoardServices.h"
#include "panels/BookmarkPanel.h"
#include "panels/ClipLibPanel.h"
#include "panels/DocMap.h"
#include "panels/ListManager.h"
#include "panels/SectionPanel.h"
#include "support/IsolatedUserFolders.h"
#include "support/TempDir.h"
#include "support/TestPictures.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Group under which SaveShot stores its pictures.
constexpr const char* PictureGroup = "control-board";

// Headings, body text and a bookmark: the kind of document the board is for.
constexpr const char* NavigationRtf =
    R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}})"
    R"({\stylesheet{\s0 Normal;}{\s1\outlinelevel0\b\fs32 heading 1;}{\s2\outlinelevel1\b\fs26 heading 2;}})"
    R"({\pard\s1\outlinelevel0\b\fs32 Chapter One\par})"
    R"({\pard\s0 The first chapter tells where it all began.\par})"
    R"({\pard\s2\outlinelevel1\b\fs26 A Section\par})"
    R"({\pard\s0 Some {\*\bkmkstart start}body{\*\bkmkend start} text under the section.\par})"
    R"({\pard\s1\outlinelevel0\b\fs32 Chapter Two\par})"
    R"({\pard\s0 And where it went from there.\par}})";

// The mouse tools as far as the board uses them: which ran.
class TRecordingFileCommands : public TCommandExecutor
{
public:
    // Claims only the command that switches to the normal mouse tool, so when the board leaves
    // another tool the request lands here and can be checked.
    bool Handles(int32_t commandId) const override
    {
        return commandId == cmFirstMouseMode + mtNormal;
    }
    void Execute(TCommandManager& /*manager*/, int32_t commandId) override
    {
        // Keeps every id in run order; the format-picker test compares the whole vector and clears
        // it between steps.
        Ran.push_back(commandId);
    }
    std::vector<int32_t> Ran;
};

// The main window with the board's services and a document with headings open; the board
// at its defaults: at the left, as narrow as it goes, the Headings page current.
class ControlBoardTest : public testing::Test
{
protected:
    // The managers are registered and the toolbar fixed at normal button size without compact
    // spacing before the images load, so ControlBoardBarWidth in the tests works from the same
    // size and gap the bars were laid out with.
    ControlBoardTest()
    {
        SetCommandManager(&manager);
        SetToolbarManager(&toolbars);
        manager.SetExecutor(TCommandRange::View, &viewCommands);
        manager.SetExecutor(TCommandRange::File, &fileCommands);
        TToolbarSettings& settings = toolbars.CurrentSettings();
        settings.CompactSpacing = false;
        settings.ButtonSize = bsNormal;
        LoadToolbarImages(0, bsNormal);
        TViewOptions& view = GetOptions().View;
        // A HiddenControlBoardPages of 0 leaves every page button shown. A ControlBoardWidth of 0
        // adds no width: the widening test reads 40 after a 40-pixel drag and 0 again after
        // narrowing back.
        view.ControlBoard = 1;
        view.ControlBoardAlign = 3;
        view.ControlBoardWidth = 0;
        view.ControlBoardPage = 0;
        view.HiddenControlBoardPages = 0;
        view.DocBarAlign = 2;
        form.LoadMenus();
        form.resize(1000, 700);
        form.show();
        form.activateWindow();
        // The result is not checked; the wait only gives the window time to become active before
        // later focus checks.
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&form);
        // The RTF goes into the temporary folder and is opened through the dispatcher; Refresh
        // then lets the form lay out the board for that document.
        const std::string path = folder.File("Navigation.rtf");
        std::ofstream(path) << NavigationRtf;
        EXPECT_TRUE(GetDocDispatcher().OpenDocument(path, 7, 0));
        Refresh();
    }
    ~ControlBoardTest() override
    {
        // Sub-windows are deleted before the dispatcher's list and the active document are
        // cleared, the same sequence the hide test uses to leave the form without a document.
        for (QMdiSubWindow* window : form.DocumentArea().subWindowList())
            delete window;
        GetDocDispatcher().Documents.clear();
        SetActiveDoc(nullptr);
        GetOptions().View = savedView;
        // Executors are unregistered and the global managers reset to null while the members they
        // point to still exist.
        manager.SetExecutor(TCommandRange::View, nullptr);
        manager.SetExecutor(TCommandRange::File, nullptr);
        SetToolbarManager(nullptr);
        SetCommandManager(nullptr);
        // The pictures loaded for the bars set metrics that later suites do not expect.
        SetToolbarMetrics(savedMetrics);
    }

    // Processing events for 20 ms on each side of UpdateUI lets queued show and layout events
    // settle before and after the form updates the board. Tests call it after each command whose
    // effect they check.
    void Refresh()
    {
        QTest::qWait(20);
        form.UpdateUI();
        QTest::qWait(20);
    }

    // Looked up on each call rather than stored. The hide test shows FindControlBoard returns the
    // same object after the board is hidden and shown again.
    TControlBoard& Board() const
    {
        TControlBoard* board = form.FindControlBoard();
        EXPECT_NE(board, nullptr);
        return *board;
    }

    // Tests index this vector by page constant only while every page is shown; hiding pages
    // shrinks it, as the hidden-page test shows.
    std::vector<TCommandBarButton*> PageButtons() const
    {
        std::vector<TCommandBarButton*> buttons;
        for (QWidget* control : Board().PageBar().Controls())
            buttons.push_back(qobject_cast<TCommandBarButton*>(control));
        return buttons;
    }

    // The page buttons by row (their top), each row's left and right margins in the bar.
    std::map<int, std::pair<int, int>> RowMargins() const
    {
        // Keyed by button top, so buttons on one row share an entry, and each side keeps the
        // smallest margin seen. Example: in a 200-wide bar, buttons at x 10 and 150, each 40 wide,
        // give a left margin of 10 and a right margin of 200 - 189 - 1 = 10.
        std::map<int, std::pair<int, int>> rows;
        const int barWidth = Board().PageBar().width();
        for (const TCommandBarButton* button : PageButtons()) {
            // try_emplace seeds a new row with this button's margins; the min steps that follow
            // then run for every button, the first included, without changing it.
            auto [row, added] = rows.try_emplace(button->y(), button->x(),
                                                 barWidth - button->geometry().right() - 1);
            row->second.first = std::min(row->second.first, button->x());
            row->second.second =
                std::min(row->second.second, barWidth - button->geometry().right() - 1);
        }
        return rows;
    }

    // The active document's view, which has the keyboard when the document has.
    QWidget* DocumentView() const
    {
        // Dereferences the active document, so call it only while one is open; it returns null
        // when that document has no window in the MDI area.
        TDocForm* window = DocumentWindowOf(form.DocumentArea(), *GetActiveDoc());
        return window ? window->View() : nullptr;
    }

    void SaveShot(const char* name)
    {
        // Pending paints are processed first so the grab shows the current layout.
        QApplication::processEvents();
        SaveTestPicture(form.grab().toImage(), PictureGroup, QString("%1.png").arg(name));
    }

    // Members initialise in declaration order. The saved options and metrics are taken before
    // anything changes them, and the form is made after the managers and executors.
    const TViewOptions savedView = GetOptions().View;
    const TToolbarMetrics savedMetrics = ToolbarMetrics();
    TempDir folder;
    TCommandManager manager;
    TToolbarManager toolbars;
    TViewCommands viewCommands;
    TRecordingFileCommands fileCommands;
    TMainForm form;
    // Built from a null first argument and the form; tests ask it which panels exist and what they
    // show.
    TBoardServices services { nullptr, &form };
};

// A page whose wheel target is a control of its own, counting the wheels it gets.
class TWheelPage : public QWidget, public TBoardPage
{
public:
    // The target covers only the page's top-left 10x10 pixels, so the point 60,60 used by the
    // wheel test is not over it.
    explicit TWheelPage(QWidget* board) : QWidget(board), Target(new TWheelTarget(this))
    {
        Target->setGeometry(0, 0, 10, 10);
    }
    // Counts refreshes; the wheel test expects at least one once the page is shown.
    void RefreshPage() override { ++Refreshes; }
    QWidget* WheelTarget() override { return Target; }

    class TWheelTarget : public QWidget
    {
    public:
        using QWidget::QWidget;
        int Wheels { 0 };

    protected:
        // Accepting the event stops it from propagating on to the page or the board.
        void wheelEvent(QWheelEvent* event) override
        {
            ++Wheels;
            event->accept();
        }
    };
    TWheelTarget* Target;
    int Refreshes { 0 };
};

// A board whose Bookmarks page is a wheel page and whose other pages have no panel.
class TWheelBoard : public TControlBoard
{
protected:
    // Every other page gets null, so its container has no panel and no wheel target.
    QWidget* CreatePagePanel(int32_t page) override
    {
        return page == bpBookmarks ? new TWheelPage(this) : nullptr;
    }
};

// Builds one notch downward (angle delta -120, no pixel delta) at a point in widget coordinates,
// with the matching global position. sendEvent delivers it synchronously, so the counts can be
// checked straight afterwards.
void SendWheel(QWidget& widget, QPoint point)
{
    QWheelEvent wheel(point, widget.mapToGlobal(point), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &wheel);
}

} // namespace

// By default the board sits at x 0, exactly the bar width computed from the current button size
// and gap. The document area starts where the board ends, and both are equally tall.
TEST_F(ControlBoardTest, ShowsAtTheLeftWithBalancedCentredRowsOfPageButtons)
{
    TControlBoard& board = Board();
    ASSERT_TRUE(board.isVisible());
    EXPECT_EQ(board.x(), 0);
    const int32_t barWidth = ControlBoardBarWidth(ToolbarButtonSize(), ToolbarButtonGap());
    EXPECT_EQ(board.width(), barWidth);
    EXPECT_EQ(form.DocumentArea().x(), board.width());
    EXPECT_EQ(board.height(), form.DocumentArea().height());
    EXPECT_EQ(board.TitleLabel().text(), QStringLiteral("Control Board"));

    // Ten pages in two rows of five, each row centred.
    ASSERT_EQ(PageButtons().size(), 10u);
    // A row counts as centred when its left and right margins differ by at most one pixel, which
    // allows for an odd leftover width.
    const std::map<int, std::pair<int, int>> rows = RowMargins();
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& [top, margins] : rows)
        EXPECT_LE(std::abs(margins.first - margins.second), 1) << "row at " << top;
    // The current page's button is down; every page can be shown.
    EXPECT_EQ(PageButtons()[bpHeadings]->State, 1);
    EXPECT_EQ(PageButtons()[bpBookmarks]->State, 0);
    // Each page must be enabled both as a bar button and as its command, which is
    // FirstPageButtonCommand offset by the page index.
    for (int32_t page = 0; page < BoardPageCount; ++page) {
        EXPECT_TRUE(PageButtons()[static_cast<size_t>(page)]->isEnabled()) << page;
        EXPECT_TRUE(manager.IsCommandEnabled(FirstPageButtonCommand + page)) << page;
    }
    EXPECT_EQ(PageButtons()[bpSelection]->toolTip(), QStringLiteral("Selection"));

    // The page toolbar holds the Headings commands, the parts stand where the layout puts
    // them, and nothing overlaps the page containers.
    EXPECT_EQ(board.PageToolbar().CommandList().size(), 7u);
    EXPECT_EQ(board.PageToolbar().CommandList().front(), 6582);
    // Top to bottom: page bar, then the page's container, then the page toolbar within the board's
    // height. The settings button stands left of the close button.
    const QRect container = board.Container(bpHeadings).geometry();
    EXPECT_TRUE(board.Container(bpHeadings).isVisible());
    EXPECT_GT(container.top(), board.PageBar().geometry().bottom());
    EXPECT_LT(container.bottom(), board.PageToolbar().y());
    EXPECT_LE(board.PageToolbar().geometry().bottom(), board.height());
    EXPECT_LE(board.CloseButton().geometry().right(), board.width());
    EXPECT_LT(board.SettingsButton().geometry().right(), board.CloseButton().x());
    SaveShot("left");
}

TEST_F(ControlBoardTest, PositionRightMovesItToTheRightEdge)
{
    // After cmBoardRight the sizing edge moves to the side facing the document: Left while the
    // board is at the right, Right once cmBoardLeft brings it back.
    manager.ExecuteCommand(cmBoardRight);
    Refresh();
    TControlBoard& board = Board();
    ASSERT_TRUE(board.isVisible());
    // QRect::right is x + width - 1, hence the minus one for the board's last column and the plus
    // one for the document area.
    EXPECT_EQ(board.geometry().right(), form.centralWidget()->width() - 1);
    EXPECT_EQ(form.DocumentArea().x(), 0);
    EXPECT_EQ(form.DocumentArea().geometry().right() + 1, board.x());
    EXPECT_EQ(board.SizingEdge().Side, TSizingEdge::TSide::Left);
    SaveShot("right");

    manager.ExecuteCommand(cmBoardLeft);
    Refresh();
    EXPECT_EQ(board.x(), 0);
    EXPECT_EQ(board.SizingEdge().Side, TSizingEdge::TSide::Right);
}

// The Lists page is made when first shown: the list commands find it, and its list offers
// the main window's full previews.
TEST_F(ControlBoardTest, TheListsPageAnswersTheListCommandsOnceShown)
{
    // The services report no Lists page until the board makes it. Making it adds exactly one list
    // preview host to the form's floating windows.
    EXPECT_FALSE(services.HasListsPage());
    const size_t hosts = form.FloatingWindows().ListPreviewHostCount();
    TControlBoard& board = Board();
    board.ShowPage(bpLists);
    Refresh();
    const TListManager* page = board.ListManager();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(services.HasListsPage());
    EXPECT_EQ(form.FloatingWindows().ListPreviewHostCount(), hosts + 1);
    EXPECT_EQ(board.PageToolbar().CommandList().front(), 9332);
    // The document has no list: the placeholder, and no list for the commands.
    EXPECT_FALSE(page->ShowsLists());
    // With no lists in the document, the list box holds a single placeholder entry and
    // SelectedList gives -1.
    EXPECT_EQ(page->ListBox()->count(), 1);
    EXPECT_EQ(services.SelectedList(), -1);
    SaveShot("lists");
}

TEST_F(ControlBoardTest, HidingTheCurrentPageShowsTheFirstPageStillShown)
{
    TControlBoard& board = Board();
    // Each page command toggles its page. This one hides Headings; once Index is hidden too,
    // Bookmarks is the first page still shown and eight buttons remain.
    manager.ExecuteCommand(cmFirstBoardPage + bpHeadings);
    board.ShowPage(bpIndex);
    ASSERT_EQ(board.CurrentPage(), bpIndex);
    manager.ExecuteCommand(cmFirstBoardPage + bpIndex);
    Refresh();
    EXPECT_EQ(board.CurrentPage(), bpBookmarks);
    EXPECT_TRUE(board.Container(bpBookmarks).isVisible());
    EXPECT_FALSE(board.Container(bpIndex).isVisible());
    // Eight buttons left: two rows of four.
    ASSERT_EQ(PageButtons().size(), 8u);
    EXPECT_EQ(RowMargins().size(), 2u);
    // A hidden page cannot be shown.
    board.ShowPage(bpIndex);
    EXPECT_EQ(board.CurrentPage(), bpBookmarks);
    // Shown again from the menu, it becomes the current page.
    manager.ExecuteCommand(cmFirstBoardPage + bpIndex);
    Refresh();
    EXPECT_EQ(board.CurrentPage(), bpIndex);
    EXPECT_EQ(PageButtons().size(), 9u);
}

// Pressing at width - 1 lands on the sizing edge. Dragging to start + 40 widens the board by 40,
// and the options store only that extra.
TEST_F(ControlBoardTest, WideningByItsEdgeKeepsTheExtraWidthUpToHalfTheScreen)
{
    TControlBoard& board = Board();
    const int start = board.width();
    const int middle = board.height() / 2;
    const QPoint edge(board.width() - 1, middle);
    QTest::mouseMove(&board, edge);
    EXPECT_EQ(board.cursor().shape(), Qt::SizeHorCursor);
    // The border follows the pointer.
    QTest::mousePress(&board, Qt::LeftButton, {}, edge);
    QTest::mouseMove(&board, QPoint(start + 40, middle));
    QTest::mouseRelease(&board, Qt::LeftButton, {}, QPoint(start + 40, middle));
    Refresh();
    EXPECT_EQ(board.width(), start + 40);
    EXPECT_EQ(GetOptions().View.ControlBoardWidth, 40);
    EXPECT_EQ(form.DocumentArea().x(), start + 40);
    // The rows follow the new width.
    EXPECT_EQ(board.PageBar().width(), board.width() - 2);

    // A 5000-pixel drag is clamped to half the width of the board's screen. A drag to x 3 is
    // clamped back to the starting width, which resets the stored extra to 0.
    const int halfScreen = board.screen()->geometry().width() / 2;
    const QPoint wider(board.width() - 1, board.height() / 2);
    QTest::mousePress(&board, Qt::LeftButton, {}, wider);
    QTest::mouseMove(&board, wider + QPoint(5000, 0));
    QTest::mouseRelease(&board, Qt::LeftButton, {}, wider + QPoint(5000, 0));
    Refresh();
    EXPECT_EQ(board.width(), halfScreen);
    // Never narrower than the page toolbar.
    const QPoint narrower(board.width() - 1, board.height() / 2);
    QTest::mousePress(&board, Qt::LeftButton, {}, narrower);
    QTest::mouseMove(&board, QPoint(3, narrower.y()));
    QTest::mouseRelease(&board, Qt::LeftButton, {}, QPoint(3, narrower.y()));
    Refresh();
    EXPECT_EQ(board.width(), start);
    EXPECT_EQ(GetOptions().View.ControlBoardWidth, 0);
}

TEST_F(ControlBoardTest, PagesAreMadeWhenFirstShownAndKept)
{
    TControlBoard& board = Board();
    // Only the current page's panel exists at first; Bookmarks and Index stay null until they are
    // shown.
    EXPECT_NE(board.DocMap(), nullptr) << "the current page is made with the board";
    EXPECT_EQ(board.BookmarkPanel(), nullptr);
    EXPECT_EQ(board.IndexPanel(), nullptr);
    EXPECT_FALSE(services.HasBookmarkPanel());
    EXPECT_TRUE(services.IsDocMapShown());

    // A real click is used here, rather than ShowPage, so the test can check that focus returns to
    // the document.
    QTest::mouseClick(PageButtons()[bpBookmarks], Qt::LeftButton);
    ASSERT_EQ(board.CurrentPage(), bpBookmarks);
    TBookmarkPanel* bookmarks = board.BookmarkPanel();
    ASSERT_NE(bookmarks, nullptr);
    // Each panel is parented to its page's container and fills the container's rect.
    EXPECT_EQ(bookmarks->parentWidget(), &board.Container(bpBookmarks));
    EXPECT_TRUE(bookmarks->isVisible());
    EXPECT_EQ(bookmarks->geometry(), board.Container(bpBookmarks).rect());
    EXPECT_TRUE(services.HasBookmarkPanel());
    EXPECT_FALSE(services.IsDocMapShown()) << "the map is kept, but not shown";
    EXPECT_EQ(board.PageToolbar().CommandList().front(), 4537);
    // The click gave the keyboard back to the document.
    EXPECT_EQ(QApplication::focusWidget(), DocumentView());

    board.ShowPage(bpIndex);
    EXPECT_NE(board.IndexPanel(), nullptr);
    SaveShot("index-page");
    board.ShowPage(bpSelection);
    EXPECT_NE(board.SelPanel(), nullptr);
    SaveShot("selection-page");
    // The section commands show the Sections page through the board's services.
    GetSectionsPageServices().ShowSectionsPage();
    ASSERT_NE(board.SectionPanel(), nullptr);
    EXPECT_TRUE(GetSectionsPageServices().IsSectionsPageCurrent());
    // The board's services and the sections services agree on the highlighted section.
    EXPECT_EQ(services.HighlightedSection(), board.SectionPanel()->HighlightedSection());
    SaveShot("sections-page");
    board.ShowPage(bpBookmarks);
    // Showing Bookmarks again yields the same pointer: pages are kept, not made again.
    EXPECT_EQ(board.BookmarkPanel(), bookmarks);
    SaveShot("bookmarks-page");
}

TEST_F(ControlBoardTest, LeavingTheFormatPickerWithAnyPageButTheFormatPalette)
{
    TControlBoard& board = Board();
    // While the format picker is on, showing a page runs the normal-mouse-tool command once;
    // showing the Format Palette runs nothing.
    form.SetMouseTool(mtFormatPicker);
    board.ShowPage(bpBookmarks);
    EXPECT_EQ(fileCommands.Ran, (std::vector<int32_t> { cmFirstMouseMode + mtNormal }));
    fileCommands.Ran.clear();
    // Cleared before showing the palette, since ShowPage leaves the current page unchanged for a
    // hidden page.
    GetOptions().View.HiddenControlBoardPages = 0;
    board.ShowPage(bpFormatPalette);
    EXPECT_TRUE(fileCommands.Ran.empty());
    // Puts the tool back to normal before teardown.
    form.SetMouseTool(mtNormal);
}

TEST_F(ControlBoardTest, TheBoardGoesWithoutADocumentAndLetsGoOfTheMap)
{
    TControlBoard& board = Board();
    ASSERT_TRUE(board.isVisible());
    // cmControlBoard toggles the board; while it is hidden, the document area starts at x 0.
    manager.ExecuteCommand(cmControlBoard);
    Refresh();
    EXPECT_FALSE(board.isVisible());
    EXPECT_EQ(form.DocumentArea().x(), 0);
    manager.ExecuteCommand(cmControlBoard);
    Refresh();
    EXPECT_TRUE(board.isVisible());
    EXPECT_EQ(form.FindControlBoard(), &board) << "made once, then shown and hidden";

    // Every page hidden is not kept: the first comes back.
    GetOptions().View.HiddenControlBoardPages = TViewOptions::AllControlBoardPages & ~1u;
    manager.ExecuteCommand(cmFirstBoardPage + bpHeadings);
    Refresh();
    EXPECT_TRUE(board.isVisible());
    EXPECT_EQ(board.CurrentPage(), bpHeadings);
    GetOptions().View.HiddenControlBoardPages = 0;

    // Closing the only document hides the board although it is still switched on.
    for (QMdiSubWindow* window : form.DocumentArea().subWindowList())
        delete window;
    GetDocDispatcher().Documents.clear();
    SetActiveDoc(nullptr);
    Refresh();
    EXPECT_FALSE(board.isVisible());
}

TEST_F(ControlBoardTest, TheDocumentOfABookmarkRemembersItByItsId)
{
    TDoc& doc = *GetActiveDoc();
    // The field list is built first so FindBookmark can find "start", the bookmark in the RTF.
    doc.UpdateFieldList();
    TField* bookmark = doc.FindBookmark(u"start");
    ASSERT_NE(bookmark, nullptr);
    // The document stores the field's Id, not the pointer. A field whose Id belongs to no open
    // document leaves CurrentIndexEntry at 0, and a null bookmark leaves the stored Id as it was.
    GetPanelServices().SetCurrentBookmark(bookmark);
    EXPECT_EQ(doc.Panels.CurrentBookmark, bookmark->Id);
    // A field of no open document changes nothing.
    TField stray;
    stray.Id = bookmark->Id + 1000;
    GetPanelServices().SetCurrentIndexEntry(&stray);
    EXPECT_EQ(doc.Panels.CurrentIndexEntry, 0);
    GetPanelServices().SetCurrentBookmark(nullptr);
    EXPECT_EQ(doc.Panels.CurrentBookmark, bookmark->Id);
}

TEST_F(ControlBoardTest, TheSettingsButtonOpensTheBoardsMenuUnderIt)
{
    TCommandBarButton& settings = Board().SettingsButton();
    EXPECT_EQ(settings.toolTip(), QStringLiteral("Control Board settings"));
    // The close button's Tag is the same command that toggles the board.
    EXPECT_EQ(Board().CloseButton().Tag, cmControlBoard);
    QTest::mouseClick(&settings, Qt::LeftButton);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QStringList captions;
    for (const QAction* action : menu->actions())
        captions << action->text();
    EXPECT_EQ(captions, (QStringList { "&Position", "Pa&nels", "Mouse Hover Pre&views" }));
    // The menu opens with its top at the settings button's bottom edge, in global coordinates.
    EXPECT_EQ(menu->y(), settings.mapToGlobal(QPoint(0, settings.height())).y());
    menu->close();
}

TEST_F(ControlBoardTest, QuickPersonalizationFramesTheBoard)
{
    TControlBoard& board = Board();
    // The frame is recognised as a visible direct child that ignores mouse events and covers the
    // whole board.
    const auto frameShown = [&board] {
        for (QWidget* child : board.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->testAttribute(Qt::WA_TransparentForMouseEvents) && child->isVisible())
                return child->geometry() == board.rect();
        return false;
    };
    EXPECT_FALSE(frameShown());
    // Setting phControlBoard and invalidating the board shows the frame; clearing the flag and
    // invalidating again removes it.
    PersonalizeHighlight() |= phControlBoard;
    InvalidateHighlighted(*form.ControlBoard());
    EXPECT_TRUE(frameShown());
    SaveShot("personalize-frame");
    PersonalizeHighlight() &= static_cast<uint8_t>(~phControlBoard);
    InvalidateHighlighted(board);
    EXPECT_FALSE(frameShown());
}

TEST_F(ControlBoardTest, AnUnusedDeleteGivesTheDocumentTheKeyboard)
{
    TControlBoard& board = Board();
    // A Delete release the board does not use moves focus to the document view.
    board.setFocus();
    QTest::keyRelease(&board, Qt::Key_Delete);
    EXPECT_EQ(QApplication::focusWidget(), DocumentView());
}

TEST_F(ControlBoardTest, TheClipLibraryPageReadsTheLibraryAgainWhenItChanged)
{
    const IsolatedUserFolders user;
    // The library is freed at the start and at the end, so the page reads the folders built here
    // and nothing stays cached afterwards.
    FreeClipLibrary();
    const std::string library = GetClipLibraryFolder();
    // Paths are joined by plain concatenation, which relies on the library folder ending in a
    // separator, as the expected "Letters/" paths show.
    for (const char* folder : { "Letters", "Memos" })
        std::filesystem::create_directories(library + folder);
    for (const char* clip : { "Letters/Cover.rtf", "Letters/Thanks.rtf", "Memos/Leave.txt" })
        std::ofstream(library + clip) << "clip";
    GetOptions().ClipLibrary.RecentClip = library + "Letters/Thanks.rtf";

    // Made on first showing, the page reads the library and selects the clip used last.
    Board().ShowPage(bpClipLibrary);
    TClipLibPanel* clips = Board().ClipLibPanel();
    ASSERT_NE(clips, nullptr);
    ASSERT_NE(clips->SelectedFolder(), nullptr);
    EXPECT_EQ(clips->SelectedFolder()->Path, library + "Letters/");
    EXPECT_EQ(clips->SelectedClipFileName(), "Thanks.rtf");
    EXPECT_FALSE(form.PanelRefreshFlags()->ClipLibraryChanged);
    EXPECT_EQ(services.ShownClipFolder(), library + "Letters/");
    EXPECT_TRUE(services.ClipFolderHasClips());

    // A clip added behind its back shows once the library is marked changed, the one
    // used last still highlighted.
    std::ofstream(library + "Letters/Apology.rtf") << "clip";
    // Refresh alone leaves two clips although a third file exists; only after
    // MarkClipLibraryChanged does the next Refresh read the folder again.
    Refresh();
    EXPECT_EQ(clips->ClipList->count(), 2);
    MarkClipLibraryChanged();
    Refresh();
    EXPECT_EQ(clips->ClipList->count(), 3);
    EXPECT_EQ(clips->SelectedClipFileName(), "Thanks.rtf");

    // New folders build the tree again.
    std::filesystem::create_directories(library + "Notes");
    // ClipFoldersChanged asks for the folder tree to be rebuilt. The refresh clears it and keeps
    // Letters selected.
    form.PanelRefreshFlags()->ClipFoldersChanged = true;
    MarkClipLibraryChanged();
    Refresh();
    EXPECT_FALSE(form.PanelRefreshFlags()->ClipFoldersChanged);
    EXPECT_EQ(clips->FolderTree->findItems(QStringLiteral("Notes"),
                                           Qt::MatchExactly | Qt::MatchRecursive)
                  .size(),
              1);
    EXPECT_EQ(clips->SelectedFolder()->Path, library + "Letters/");

    // The commands show a folder through the services.
    services.ShowClipFolder(library + "Memos/");
    EXPECT_EQ(clips->SelectedFolder()->Path, library + "Memos/");
    SaveShot("clip-library-page");
    Board().ShowPage(bpHeadings);
    EXPECT_EQ(services.ShownClipFolder(), "");
    FreeClipLibrary();
}

TEST(ControlBoardWheelTest, AWheelOverAPageGoesToTheControlThePageNames)
{
    // Made on its own at 240x500, with no main form or fixture.
    TWheelBoard board;
    board.resize(240, 500);
    board.show();
    board.ShowPage(bpBookmarks);
    auto* page = dynamic_cast<TWheelPage*>(board.PagePanel(bpBookmarks));
    ASSERT_NE(page, nullptr);
    EXPECT_GE(page->Refreshes, 1);
    // What the page leaves reaches its container on the way up.
    SendWheel(board.Container(bpBookmarks), QPoint(60, 60));
    EXPECT_EQ(page->Target->Wheels, 1);
    // A page without a panel has nothing to hand the wheel to.
    board.ShowPage(bpHeadings);
    // Headings has no panel on this board, so the count stays at one.
    SendWheel(board.Container(bpHeadings), QPoint(60, 60));
    EXPECT_EQ(page->Target->Wheels, 1);
}
