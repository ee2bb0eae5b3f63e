#include "mainwindow/MainForm.h"

#include "commands/CommandManager.h"
#include "commands/EmergencyShutDown.h"
#include "commands/FileCommands.h"
#include "controls/MenuItem.h"
#include "documents/CommandTarget.h"
#include "documents/DocDispatcher.h"
#include "documents/DocProject.h"
#include "docwindow/ClipNameQuery.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocView.h"
#include "docwindow/RulerWidget.h"
#include "docwindow/WindowCommands.h"
#include "foundation/CommandLine.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/ScopeGuard.h"
#include "io/Encryption.h"
#include "mainwindow/StatusBarWidget.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/LayoutManager.h"
#include "platform/TickCount.h"
#include "support/ParagraphBuilder.h"
#include "support/TempDir.h"
#include "support/TestPictures.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

std::vector<std::string> g_messages;
int32_t g_answer = mrNo;
// Runs while a message is shown, as events delivered meanwhile would.
std::function<void()> g_whileShown;

int32_t RecordMessage(TMsgDlgType /*type*/, const std::string& text, TMsgDlgButtons /*buttons*/)
{
    g_messages.push_back(text);
    if (g_whileShown)
        g_whileShown();
    return g_answer;
}

int64_t g_now = 0;

// Shows each top-level menu as a click would and answers whether the command's item is
// enabled.
bool IsEnabledInMenus(const QList<QAction*>& menus, int32_t tag)
{
    for (QAction* top : menus) {
        QMenu* menu = top->menu();
        if (!menu)
            continue;
        menu->popup(QPoint(0, 0));
        for (QAction* action : menu->actions()) {
            auto* item = qobject_cast<TMenuItem*>(action);
            if (item && item->Tag() == tag) {
                const bool enabled = item->isEnabled();
                menu->hide();
                return enabled;
            }
        }
        menu->hide();
    }
    ADD_FAILURE() << "no item for command " << tag;
    return false;
}

// The first paragraph's characters, without the tags of its content stream (the
// template's formats, the paragraph mark).
std::string TextOf(TDoc& doc)
{
    const std::string stream = StreamText(*doc.Par(0));
    std::string text;
    bool inTag = false;
    for (const char c : stream) {
        if (c == '<' || c == '>')
            inTag = c == '<';
        else if (!inTag)
            text += c;
    }
    return text;
}

// A main window whose bar refresh fails once, as a bar's refresh might.
class FailingMainForm : public TMainForm
{
public:
    int Refreshes { 0 };
    bool Fail { false };

protected:
    void UpdateFrameBars() override
    {
        ++Refreshes;
        if (Fail) {
            Fail = false;
            throw std::runtime_error("bar refresh failed");
        }
        TMainForm::UpdateFrameBars();
    }
};

class MainFormTest : public testing::Test
{
protected:
    MainFormTest()
    {
        SetCommandManager(&manager);
        g_messages.clear();
        g_answer = mrNo;
        SetMessagePresenter(RecordMessage);
        form.LoadMenus();
        manager.SetExecutor(TCommandRange::Window, &windows);
        form.resize(900, 650);
        form.show();
        form.activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&form);
    }
    ~MainFormTest() override
    {
        // The windows go before their documents.
        for (QMdiSubWindow* window : form.DocumentArea().subWindowList())
            delete window;
        GetDocDispatcher().Documents.clear();
        SetActiveDoc(nullptr);
        manager.SetExecutor(TCommandRange::Window, nullptr);
        SetMessagePresenter(nullptr);
        SetCommandManager(nullptr);
        g_whileShown = nullptr;
    }

    static TDocForm* FormOf(QMdiSubWindow* window)
    {
        return window ? qobject_cast<TDocForm*>(window->widget()) : nullptr;
    }

    std::vector<QMdiSubWindow*> Windows() const
    {
        const QList<QMdiSubWindow*> list =
            form.DocumentArea().subWindowList(QMdiArea::CreationOrder);
        return { list.begin(), list.end() };
    }

    // A new document in a window of the main window, as File New makes it.
    static TDoc& NewDocumentWindow()
    {
        EXPECT_TRUE(GetDocDispatcher().NewDocument({}, fmtRtf, false));
        return *GetDocDispatcher().Documents.back();
    }

    TCommandManager manager;
    FailingMainForm form;
    TWindowCommands windows { form.DocumentArea() };
};

} // namespace

TEST_F(MainFormTest, ShowsTheProgramsMenusAndTypesIntoANewDocument)
{
    EXPECT_EQ(GetMainForm(), &form);
    EXPECT_EQ(form.windowTitle(), "Pelorind Word Processor");
    const QList<QAction*> menus = form.menuBar()->actions();
    ASSERT_GE(menus.size(), 7);
    EXPECT_EQ(menus.front()->text(), "&File");
    EXPECT_EQ(menus.back()->text(), "&Help");

    TDoc& doc = NewDocumentWindow();
    QTest::qWait(20);
    EXPECT_EQ(GetActiveDoc(), &doc);
    ASSERT_EQ(GetDocDispatcher().Documents.size(), 1u);
    TDocForm* docForm = FormOf(form.DocumentArea().activeSubWindow());
    ASSERT_NE(docForm, nullptr);
    docForm->View()->setFocus();
    QTest::keyClicks(docForm->View(), QStringLiteral("Hello"));
    EXPECT_EQ(TextOf(doc), "Hello");

    // The menus follow the commands' states: the Window commands have their executor,
    // the Help commands none here.
    form.UpdateUI();
    EXPECT_TRUE(IsEnabledInMenus(menus, 90020));
    EXPECT_FALSE(IsEnabledInMenus(menus, 100000));

    const QImage shot = form.grab().toImage();
    shot.save(QStringLiteral("/tmp/pelorind-main-window.png"));
    EXPECT_FALSE(shot.isNull());
}

TEST_F(MainFormTest, OpensFilesAndReportsOnesItCannotRead)
{
    TempDir folder;
    const std::string good = (folder.Path() / "letter.txt").string();
    std::ofstream(good) << "Dear reader";
    EXPECT_TRUE(GetDocDispatcher().OpenFile(good));
    ASSERT_EQ(GetDocDispatcher().Documents.size(), 1u);
    EXPECT_EQ(TextOf(*GetDocDispatcher().Documents[0]), "Dear reader");

    const std::string missing = (folder.Path() / "gone.rtf").string();
    EXPECT_FALSE(GetDocDispatcher().OpenFile(missing));
    EXPECT_EQ(GetDocDispatcher().Documents.size(), 1u);
    ASSERT_FALSE(g_messages.empty());
    EXPECT_EQ(g_messages.back(), "Cannot open file \"" + missing + "\".");

    // Closing its window closes the document.
    form.DocumentArea().activeSubWindow()->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(GetDocDispatcher().Documents.empty());
    EXPECT_EQ(GetActiveDoc(), nullptr);
}

// Closing the program asks each document about its unsaved changes; a Cancel keeps the
// program and every document open.
TEST_F(MainFormTest, CloseAsksTheDocumentsAndStopsAtCancel)
{
    TDoc& doc = NewDocumentWindow();
    TDocForm* docForm = FormOf(form.DocumentArea().activeSubWindow());
    docForm->View()->setFocus();
    QTest::keyClicks(docForm->View(), QStringLiteral("Draft"));
    ASSERT_TRUE(doc.NeedsSaving());

    g_answer = mrCancel;
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(GetDocDispatcher().Documents.size(), 1u);
    EXPECT_EQ(g_messages.size(), 1u);

    g_answer = mrNo;
    EXPECT_TRUE(form.close());
    // Closed windows go at the next turn of the event loop, and their documents with them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(GetDocDispatcher().Documents.empty());
}

// The caption names the open project; a project that cannot be written keeps the program
// open, so that its list of documents is not lost.
TEST_F(MainFormTest, TheCaptionNamesTheProjectThatMustBeWrittenBeforeClosing)
{
    TempDir folder;
    auto project = std::make_unique<TDocProject>();
    project->FileName = folder.File("missing/Plan.vzdj");
    TDocProject& current = *project;
    SetCurrentDocProject(std::move(project));
    const TScopeGuard noProject([] { SetCurrentDocProject(nullptr); });
    form.UpdateCaption();
    EXPECT_EQ(form.windowTitle(), "Pelorind Word Processor - [Project \"Plan\"]");

    g_answer = mrCancel;
    EXPECT_FALSE(form.close());
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "Error writing file \"" + current.FileName + "\".");

    current.FileName = folder.File("Plan.vzdj");
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(std::filesystem::exists(current.FileName));
}

TEST_F(MainFormTest, TheTypingPopUpHidesWhenTheSelectionMovesOrACommandRuns)
{
    // Counts the hides of the clip-name pop-up, the one the main window hides for typing.
    class TCountingPopup : public TClipNamePopupServices
    {
    public:
        void Hide() override { ++Hides; }
        int Hides { 0 };
    } popup;
    SetClipNamePopup(&popup);
    const TScopeGuard uninstall([] { SetClipNamePopup(nullptr); });
    TDoc& doc = NewDocumentWindow();
    popup.Hides = 0;

    doc.SetSelection(0, 0, 0, 0, 0);
    EXPECT_EQ(popup.Hides, 1);
    // Even a command that turns out disabled (no executor runs Help here) hides it first.
    manager.ExecuteCommand(100000);
    EXPECT_EQ(popup.Hides, 2);
}

// The command bars and dialogs find the main window's parts only while it exists: a dialog
// opened after it went has no owner rather than a dangling one.
TEST(MainWindowPartsTest, OfferedWhileTheMainWindowExists)
{
    ASSERT_EQ(GetMainWindowParts(), nullptr);
    {
        TMainForm form;
        ASSERT_EQ(GetMainWindowParts(), &form);
        EXPECT_EQ(MainWindowOwner(), &form);
        EXPECT_EQ(&GetMainWindowParts()->ToolbarBand(), &form.ToolbarBand());
        EXPECT_EQ(&GetMainWindowParts()->DocumentBar(), &form.DocumentBar());
    }
    EXPECT_EQ(GetMainWindowParts(), nullptr);
    EXPECT_EQ(MainWindowOwner(), nullptr);
}

TEST_F(MainFormTest, WindowCannotShrinkBelowItsMinimum)
{
    form.resize(100, 100);
    EXPECT_GE(form.width(), TMainForm::MinimumSize);
    EXPECT_GE(form.height(), TMainForm::MinimumSize);
}

TEST_F(MainFormTest, StatusBarStandsBelowTheDocumentAreaAndTakesItsHeight)
{
    TDoc& doc = NewDocumentWindow();
    QTest::qWait(20);
    ASSERT_EQ(GetActiveDoc(), &doc);
    // The panels are chosen when the options load; the page and section one is always there.
    const int32_t savedPanels = GetOptions().View.StatusBarPanels;
    GetOptions().View.StatusBarPanels = 1 << spPosition;
    // Measured with no Control Board beside the documents.
    GetOptions().View.ControlBoard = 0;
    form.UpdateUI();
    QTest::qWait(20);
    TStatusBar& bar = form.StatusBar();
    ASSERT_TRUE(bar.isVisible());
    const int areaHeight = form.GetDocumentArea().height();
    EXPECT_EQ(bar.geometry().top(), form.DocumentArea().geometry().bottom() + 1);
    EXPECT_EQ(bar.width(), form.DocumentArea().width());
    EXPECT_FALSE(bar.PanelText(spPosition).empty()) << "the active document's page is shown";
    // Hiding it gives its height back to the documents. The normal view keeps the switch
    // as the View command does, and the refresh takes it from there.
    TViewOptionRecord& normalView = GetOptionsHolder().NormalView;
    normalView.StatusBar = GetOptions().View.StatusBar = 0;
    form.UpdateUI();
    QTest::qWait(20);
    EXPECT_FALSE(bar.isVisible());
    EXPECT_EQ(form.GetDocumentArea().height(), areaHeight + bar.height());
    normalView.StatusBar = GetOptions().View.StatusBar = 1;
    GetOptions().View.StatusBarPanels = savedPanels;
    GetOptions().View.ControlBoard = 1;
}

// A refresh that fails leaves nothing behind: the next one runs, and commands work on
// the active document again.
TEST_F(MainFormTest, FailedRefreshLeavesNoMarkOrPushedTarget)
{
    TDoc& doc = NewDocumentWindow();
    TDoc other;
    PushCommandTargetDocument(&other);
    PopCommandTargetDocument();
    form.Fail = true;
    const int before = form.Refreshes;
    EXPECT_THROW(form.UpdateUI(), std::runtime_error);
    EXPECT_FALSE(form.IsUpdateRunning());
    EXPECT_EQ(GetCommandTargetDocument(), &doc);
    form.UpdateUI();
    EXPECT_EQ(form.Refreshes, before + 2);

    // A requested refresh that could not run while suspended runs at the next request.
    form.UpdateSuspended = true;
    form.RequestUpdate();
    QCoreApplication::processEvents();
    EXPECT_EQ(form.Refreshes, before + 2);
    EXPECT_TRUE(form.IsUpdateRequested());
    form.UpdateSuspended = false;
    form.RequestUpdate();
    QCoreApplication::processEvents();
    EXPECT_EQ(form.Refreshes, before + 3);
    EXPECT_FALSE(form.IsUpdateRequested());
}

TEST_F(MainFormTest, TileAndMinimizeAllArrangeTheDocumentWindows)
{
    NewDocumentWindow();
    NewDocumentWindow();
    QTest::qWait(20);
    // The second document brings the Document Bar: the room is measured once it stands.
    form.UpdateUI();
    QTest::qWait(20);
    manager.ExecuteCommand(90020); // tile horizontal: one above the other, full width
    const QRect room = form.DocumentArea().viewport()->rect();
    std::vector<QMdiSubWindow*> list = Windows();
    ASSERT_EQ(list.size(), 2u);
    for (QMdiSubWindow* window : list)
        EXPECT_EQ(window->width(), room.width());
    EXPECT_EQ(list[0]->height() + list[1]->height(), room.height());
    EXPECT_NE(list[0]->y(), list[1]->y());
    manager.ExecuteCommand(90040); // tile vertical: side by side, full height
    for (QMdiSubWindow* window : list)
        EXPECT_EQ(window->height(), room.height());
    EXPECT_NE(list[0]->x(), list[1]->x());

    // Minimize All, the user restores one by hand, a new window arrives: the undo
    // restores only the other one and leaves the new window alone. Each document window
    // answers from its own mark, which the undo command's rule reads.
    list[0]->showMaximized();
    EXPECT_FALSE(manager.IsCommandEnabled(90080));
    manager.ExecuteCommand(90060);
    EXPECT_TRUE(list[0]->isMinimized());
    EXPECT_TRUE(list[1]->isMinimized());
    EXPECT_FALSE(form.isMinimized());
    EXPECT_TRUE(FormOf(list[1])->View()->IsMinimized());
    EXPECT_TRUE(FormOf(list[1])->View()->IsMinimizedByMinimizeAll());
    EXPECT_TRUE(manager.IsCommandEnabled(90080));
    list[1]->showNormal();
    EXPECT_FALSE(FormOf(list[1])->View()->IsMinimizedByMinimizeAll());
    TDoc& third = NewDocumentWindow();
    QMdiSubWindow* thirdWindow = Windows().back();
    thirdWindow->showMinimized();
    EXPECT_FALSE(FormOf(thirdWindow)->View()->IsMinimizedByMinimizeAll());
    manager.ExecuteCommand(90080);
    EXPECT_TRUE(list[0]->isMaximized());
    EXPECT_FALSE(list[1]->isMinimized());
    EXPECT_TRUE(thirdWindow->isMinimized());
    EXPECT_FALSE(FormOf(list[0])->View()->IsMinimizedByMinimizeAll());
    EXPECT_FALSE(manager.IsCommandEnabled(90080));

    // "Activate document #3" brings back the third document's window.
    manager.ExecuteCommand(90107);
    EXPECT_EQ(&FormOf(form.DocumentArea().activeSubWindow())->Document(), &third);
    EXPECT_FALSE(thirdWindow->isMinimized());
}

TEST_F(MainFormTest, ErrorOutsideSensitiveWorkIsShownAndNothingCloses)
{
    NewDocumentWindow();
    form.AppException(std::runtime_error("bad value"));
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "Exception:\rbad value");
    EXPECT_EQ(GetDocDispatcher().Documents.size(), 1u);
}

// An error inside a sensitive operation offers to save the document under another name
// and closes it; a save that fails is reported once and the document stays open. An
// encrypted document's copy is encrypted with its password, never written in the clear.
TEST_F(MainFormTest, EmergencySaveKeepsTheDocumentWhenItCannotBeWritten)
{
    TempDir folder;
    struct Case
    {
        std::string FileName;
        int32_t Format;
        std::string Password; // plain; empty: none
        bool Writable;
        std::string Failure; // the one message after the question; empty: none
    };
    // Each case's error comes long after the last: none counts as the trouble coming back.
    SetTickCountSource([] { return g_now; });
    TScopeGuard clock([] { SetTickCountSource(nullptr); });
    const std::string missing = (folder.Path() / "no such folder" / "notes.txt").string();
    const std::string sealed = (folder.Path() / "sealed.cod").string();
    const std::string unsealed = (folder.Path() / "unsealed.cod").string();
    const std::vector<Case> cases = {
        { (folder.Path() / "notes.txt").string(), fmtPlainText, "", true, "" },
        { missing, fmtPlainText, "", false,
          "Cannot create file \"" + EmergencyFileName(missing) + "\"." },
        { sealed, fmtEncrypted, "long enough", true, "" },
        { unsealed, fmtEncrypted, "", false,
          "Error writing file \"" + EmergencyFileName(unsealed) +
              "\".\rThe document has no password to be encrypted with." },
    };
    for (const Case& c : cases) {
        g_messages.clear();
        g_answer = mrYes;
        TDoc& doc = NewDocumentWindow();
        doc.FileName = c.FileName;
        doc.FormatCode = static_cast<uint8_t>(c.Format);
        if (!c.Password.empty())
            doc.Password = GetEncryptionManager().EncryptString(c.Password);
        TDocForm* docForm = FormOf(form.DocumentArea().activeSubWindow());
        docForm->View()->setFocus();
        QTest::keyClicks(docForm->View(), QStringLiteral("Work"));
        ASSERT_TRUE(doc.NeedsSaving());
        BeginSensitiveOperation(&doc);
        g_now += 10 * TErrorRepeats::RepeatWindow;
        form.AppException(std::runtime_error("broken"));
        EXPECT_EQ(SensitiveOperationDepth(), 0) << c.FileName;
        const std::string saved = EmergencyFileName(c.FileName);
        ASSERT_GE(g_messages.size(), 2u) << c.FileName;
        EXPECT_EQ(g_messages[0], "Exception with message\r\"broken\"\rraised while executing "
                                 "sensitive operation. Document \"" +
                                     c.FileName + "\" will be closed.");
        EXPECT_EQ(std::filesystem::exists(saved), c.Writable) << saved;
        const bool open = GetDocDispatcher().IndexOf(&doc) >= 0;
        EXPECT_EQ(open, !c.Writable) << c.FileName;
        if (c.Failure.empty()) {
            EXPECT_EQ(g_messages.size(), 2u) << c.FileName;
        } else {
            ASSERT_EQ(g_messages.size(), 3u) << c.FileName;
            EXPECT_EQ(g_messages[2].rfind(c.Failure, 0), 0u) << g_messages[2];
        }
        if (c.Format == fmtEncrypted && c.Writable) {
            std::ifstream in(saved, std::ios::binary);
            const std::string written((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
            EXPECT_EQ(written.rfind(EncryptedSignature, 0), 0u);
            EXPECT_EQ(written.find("Work"), std::string::npos);
        }
        if (open)
            GetDocDispatcher().CloseDoc(doc, true);
        for (QMdiSubWindow* window : form.DocumentArea().subWindowList())
            delete window;
    }
    EXPECT_EQ(EmergencyFileName("/a/b/notes.txt"), "/a/b/notes_Emergency saving.txt");
}

// Alt with a key whose letter the keyboard layout writes in another script opens the menu of
// the key's Latin letter, as Alt+F opens File with a Latin layout: by the key's position, or,
// where the window system tells none, through the active layout.
TEST_F(MainFormTest, AltWithACyrillicOrGreekLetterOpensTheMenuOfItsKey)
{
    NewDocumentWindow();
    QTest::qWait(20);
    TDocForm* docForm = FormOf(form.DocumentArea().activeSubWindow());
    ASSERT_NE(docForm, nullptr);
    docForm->View()->setFocus();
    TLayoutManager& layouts = GetLayoutManager();
    const TScopeGuard restore([&layouts] { layouts.Refresh(); });
    QMenuBar& bar = *form.menuBar();
    const QList<QAction*> menus = bar.actions();

    const struct
    {
        const char* Name;
        const char* Layout;
        char16_t Letter;
        quint32 ScanCode; // XKB key code; 0 when the window system tells none
        int Menu;
    } cases[] = {
        { "Cyrillic a on the F key", "ru", u'\u0430', 41, 0 },
        { "Cyrillic u on the E key, no position told", "ru", u'\u0443', 0, 1 },
        { "Greek omega on the V key", "gr", u'\u03C9', 55, 4 },
        { "Greek tau on the T key, no position told", "gr", u'\u03C4', 0, 5 },
    };
    for (const auto& c : cases) {
        layouts.Refresh({ { { c.Layout, "" } }, 0 });
        const QChar letter(c.Letter);
        QKeyEvent press(QEvent::KeyPress, letter.toUpper().unicode(), Qt::AltModifier,
                        c.ScanCode, 0, 0, QString(letter));
        QApplication::sendEvent(docForm->View(), &press);
        QMenu* opened = menus.value(c.Menu)->menu();
        EXPECT_EQ(bar.activeAction(), menus.value(c.Menu)) << c.Name;
        EXPECT_TRUE(opened && opened->isVisible()) << c.Name;
        if (opened)
            opened->close();
        bar.setActiveAction(nullptr);
    }
    // A letter no menu has opens nothing, and types nothing.
    const std::string before = TextOf(*GetActiveDoc());
    QKeyEvent press(QEvent::KeyPress, QChar(u'\u042F').unicode(), Qt::AltModifier, 52, 0, 0,
                    QString(QChar(u'\u044F'))); // Cyrillic ya, on the Z key
    QApplication::sendEvent(docForm->View(), &press);
    EXPECT_EQ(bar.activeAction(), nullptr);
    EXPECT_EQ(TextOf(*GetActiveDoc()), before);
}

// While the pointer rests on a greyed menu item, the status bar says why it is greyed.
TEST_F(MainFormTest, AGreyedMenuItemSaysWhyInTheStatusBar)
{
    NewDocumentWindow();
    QTest::qWait(20);
    QMenu* edit = nullptr; // the Tools menu
    for (QAction* action : form.menuBar()->actions()) {
        if (action->text() == "&Tools")
            edit = action->menu();
    }
    ASSERT_NE(edit, nullptr);
    edit->popup(QPoint(0, 0));
    TMenuItem* find = nullptr; // Overused Words: its window is not built
    TMenuItem* selectAll = nullptr;
    for (QAction* action : edit->actions()) {
        auto* item = qobject_cast<TMenuItem*>(action);
        if (item && item->Tag() == 890)
            find = item;
        if (item && item->Tag() == 600)
            selectAll = item;
    }
    ASSERT_TRUE(find && selectAll);
    EXPECT_FALSE(find->isEnabled());
    const auto hover = [edit](QAction* action) {
        const QPoint at = edit->actionGeometry(action).center();
        QMouseEvent move(QEvent::MouseMove, at, edit->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &move);
    };
    hover(find);
    EXPECT_EQ(form.StatusBar().MessageText(), "This command is not available yet.");
    SaveTestPicture(form, "greyed-commands", "main-window-with-hint.png");
    SaveTestPicture(*edit, "greyed-commands", "tools-menu.png");
    hover(selectAll);
    EXPECT_EQ(form.StatusBar().MessageKind(), TStatusMessageKind::None);
    hover(find);
    edit->close();
    EXPECT_EQ(form.StatusBar().MessageKind(), TStatusMessageKind::None);
}

// The preview has bars and a tool of its own (no rulers, the magnifier); Esc leaves it at
// once, and the document comes back with its rulers and the normal tool.
TEST_F(MainFormTest, PrintPreviewShowsItsOwnBarsAndEscGivesTheDocumentsBack)
{
    constexpr int32_t PrintPreview = 290;
    constexpr uint8_t Magnifier = 3;
    TFileCommands files;
    manager.SetExecutor(TCommandRange::File, &files);
    TOptionsHolder& holder = GetOptionsHolder();
    const TViewOptionRecord normal = holder.NormalView;
    const TViewOptionRecord preview = holder.PreviewView;
    const TScopeGuard restore([&] {
        holder.NormalView = normal;
        holder.PreviewView = preview;
        holder.SetViewOptions(normal);
        manager.SetExecutor(TCommandRange::File, nullptr);
    });
    holder.NormalView = { 1, 1, 3, 1, 0 };
    holder.PreviewView = { 0, 0, 2, 1, Magnifier };
    holder.SetViewOptions(holder.NormalView);
    TDoc& doc = NewDocumentWindow();
    QTest::qWait(20);
    TDocView* view = FormOf(form.DocumentArea().activeSubWindow())->View();
    form.UpdateUI();
    ASSERT_TRUE(view->HorRuler()->isVisible());
    ASSERT_TRUE(view->VerRuler()->isVisible());

    manager.ExecuteCommand(PrintPreview);
    form.UpdateUI();
    ASSERT_EQ(doc.PrintPreview, 1);
    EXPECT_FALSE(view->HorRuler()->isVisible());
    EXPECT_FALSE(view->VerRuler()->isVisible());
    EXPECT_EQ(form.MouseTool(), Magnifier);

    view->setFocus();
    QTest::keyClick(view, Qt::Key_Escape);
    form.UpdateUI();
    EXPECT_EQ(doc.PrintPreview, 0);
    EXPECT_TRUE(view->HorRuler()->isVisible());
    EXPECT_TRUE(view->VerRuler()->isVisible());
    EXPECT_EQ(form.MouseTool(), 0);
    EXPECT_EQ(holder.NormalView.Ruler, 1);
}

// Document windows share the maximized state: closing the maximized one, by its command or
// by its window, leaves the next one maximized.
TEST_F(MainFormTest, ClosingAMaximizedDocumentLeavesTheNextOneMaximized)
{
    constexpr int32_t Close = 140;
    TFileCommands files;
    manager.SetExecutor(TCommandRange::File, &files);
    const TScopeGuard noFiles([&] { manager.SetExecutor(TCommandRange::File, nullptr); });
    for (int i = 0; i < 3; ++i)
        NewDocumentWindow();
    QTest::qWait(20);
    QMdiSubWindow* active = form.DocumentArea().activeSubWindow();
    ASSERT_NE(active, nullptr);
    active->showMaximized();
    QTest::qWait(20);

    // By the Close command, then by the window's own close.
    for (const bool byCommand : { true, false }) {
        SCOPED_TRACE(byCommand ? "command" : "window");
        const size_t open = GetDocDispatcher().Documents.size();
        if (byCommand)
            manager.ExecuteCommand(Close);
        else
            form.DocumentArea().activeSubWindow()->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(20);
        ASSERT_EQ(GetDocDispatcher().Documents.size(), open - 1);
        active = form.DocumentArea().activeSubWindow();
        ASSERT_NE(active, nullptr);
        EXPECT_TRUE(active->isMaximized());
    }
}

// The window opens where the settings keep it, in its state, and every later move, resize
// and change of state goes back into the settings, which schedules their save.
TEST_F(MainFormTest, PlacementComesFromTheSettingsAndGoesBackToThem)
{
    TOptionsHolder& holder = GetOptionsHolder();
    TSavedWindowState::TMainWindow& placement = holder.Windows.MainWindow;
    const TSavedWindowState::TMainWindow kept = placement;
    int scheduled = 0;
    holder.SetSaveScheduler([&](int32_t) { ++scheduled; });
    TScopeGuard restore([&] {
        holder.SetSaveScheduler({});
        placement = kept;
    });
    const QRect normal(40, 50, 700, 500);

    for (const int32_t state : { 0, 2 }) {
        SCOPED_TRACE(state);
        form.showNormal();
        placement = { state, normal.x(), normal.y(), normal.width(), normal.height() };
        form.ApplySavedPlacement();
        QTest::qWait(20);
        EXPECT_EQ(form.isMaximized(), state == 2);
        EXPECT_EQ(form.normalGeometry(), normal);
        if (state == 0) {
            EXPECT_EQ(form.geometry(), normal);
        }
    }

    // Maximized, then normal again: the state follows, the normal rectangle stays.
    EXPECT_EQ(placement.State, 2);
    EXPECT_EQ(QRect(placement.Left, placement.Top, placement.Width, placement.Height), normal);
    form.showNormal();
    QTest::qWait(20);
    EXPECT_EQ(placement.State, 0);
    EXPECT_TRUE(holder.IsSavePending());
    // The save the moves asked for ran; the next move asks again.
    holder.SetSaveScheduler([&](int32_t) { ++scheduled; });
    scheduled = 0;
    form.setGeometry(60, 70, 640, 480);
    QTest::qWait(20);
    EXPECT_EQ(QRect(placement.Left, placement.Top, placement.Width, placement.Height),
              QRect(60, 70, 640, 480));
    EXPECT_EQ(scheduled, 1);
}

// An error that reaches the application first puts the work on disk: a Safe Copy of each
// changed document and the settings. Then it is reported, once: an error met while the
// report is shown is not reported again.
TEST_F(MainFormTest, AnErrorSavesTheWorkFirstAndIsReportedOnce)
{
    TempDir folder;
    const std::string iniFile = folder.File("settings.ini");
    SetCommandLineArguments({ "-ssi", "-sfn", iniFile });
    TOptionsHolder& holder = GetOptionsHolder();
    const int32_t docsToKeep = GetOptions().General.DocsToKeep;
    TScopeGuard restore([&] {
        GetOptions().General.DocsToKeep = docsToKeep;
        SetCommandLineArguments({});
    });
    holder.Load();
    GetOptions().General.DocsToKeep = 6;

    TDoc& doc = NewDocumentWindow();
    TDocForm* docForm = FormOf(form.DocumentArea().activeSubWindow());
    docForm->View()->setFocus();
    QTest::keyClicks(docForm->View(), QStringLiteral("Unsaved work"));
    ASSERT_TRUE(doc.NeedsSaving());
    ASSERT_TRUE(doc.SafeCopyFileName.empty());

    int nested = 0;
    g_whileShown = [&] {
        if (nested++ == 0)
            form.AppException(std::runtime_error("paint failed again"));
    };
    form.AppException(std::runtime_error("paint failed"));
    EXPECT_EQ(g_messages, std::vector<std::string> { "Exception:\rpaint failed" });
    ASSERT_FALSE(doc.SafeCopyFileName.empty());
    EXPECT_TRUE(std::filesystem::exists(doc.SafeCopyFileName));
    std::ifstream in(iniFile);
    const std::string settings((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(settings.find("DocsToKeep=6"), std::string::npos);
    EXPECT_EQ(GetDocDispatcher().Documents.size(), 1u);
    EXPECT_FALSE(form.InEmergency());
}

// When the session ends (or a signal ends the program) the work goes into Safe Copies and the
// window closes without a question nobody would answer; the copies outlive the documents, for
// the next start to offer.
TEST_F(MainFormTest, AtTheEndOfTheSessionTheWindowClosesUnaskedAndTheCopiesStay)
{
    TDoc& doc = NewDocumentWindow();
    TDocForm* docForm = FormOf(form.DocumentArea().activeSubWindow());
    docForm->View()->setFocus();
    QTest::keyClicks(docForm->View(), QStringLiteral("Unsaved work"));
    ASSERT_TRUE(doc.NeedsSaving());
    g_answer = mrCancel; // a question would keep the window open

    KeepWorkForNextStart();
    TScopeGuard resume([] { ResumeAfterEndCancelled(); });
    const std::string copy = doc.SafeCopyFileName;
    ASSERT_FALSE(copy.empty());
    // Typed after the copy was written: the closing writes it again.
    QTest::keyClicks(docForm->View(), QStringLiteral(" and more"));
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(g_messages.empty());
    for (QMdiSubWindow* window : form.DocumentArea().subWindowList())
        delete window;
    GetDocDispatcher().Documents.clear();
    ASSERT_TRUE(std::filesystem::exists(copy));
    std::ifstream in(copy);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(written.find("Unsaved work and more"), std::string::npos);
    std::filesystem::remove(copy);
}

// An error that keeps coming back soon after its report closed (a window that fails every
// time it paints) ends the program after the third report, its work kept in the Safe
// Copies, instead of reporting it for ever; errors further apart are reported each time.
TEST_F(MainFormTest, AnErrorThatKeepsComingBackEndsTheProgram)
{
    SetTickCountSource([] { return g_now; });
    TScopeGuard clock([] { SetTickCountSource(nullptr); });
    struct Case
    {
        int64_t gap; // milliseconds between the end of one report and the next error
        int endings;
    };
    const Case cases[] = { { 1000, 1 }, { TErrorRepeats::RepeatWindow + 1, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        g_messages.clear();
        int endings = 0;
        form.EndProgramInEmergency = [&] { ++endings; };
        for (int i = 0; i < TErrorRepeats::Limit; ++i) {
            g_now += c.gap;
            form.AppException(std::runtime_error("cannot paint"));
        }
        EXPECT_EQ(endings, c.endings);
        ASSERT_EQ(g_messages.size(), static_cast<size_t>(TErrorRepeats::Limit));
        EXPECT_EQ(g_messages.back().find("The error keeps coming back") != std::string::npos,
                  c.endings == 1)
            << g_messages.back();
    }
}

// File > Recent Documents lists the documents opened, newest first, each enabled; one
// clicked there opens again.
TEST_F(MainFormTest, FileMenuListsTheRecentDocuments)
{
    TempDir folder;
    TDocDispatcher& dispatcher = GetDocDispatcher();
    const std::vector<std::string> kept = dispatcher.RecentDocs.Paths;
    TScopeGuard restore([&] { dispatcher.RecentDocs.Paths = kept; });
    dispatcher.RecentDocs.Paths.clear();
    const std::string first = folder.File("first.txt");
    const std::string second = folder.File("second.txt");
    for (const std::string& name : { first, second }) {
        std::ofstream(name) << "Text";
        ASSERT_TRUE(dispatcher.OpenFile(name));
    }
    form.DocumentArea().activeSubWindow()->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(dispatcher.Documents.size(), 1u);

    QMenu* file = form.menuBar()->actions().front()->menu();
    ASSERT_NE(file, nullptr);
    file->popup(QPoint(0, 0));
    QMenu* recent = nullptr;
    for (QAction* action : file->actions()) {
        if (action->text().startsWith(QStringLiteral("Recent &Documents")))
            recent = action->menu();
    }
    ASSERT_NE(recent, nullptr);
    recent->popup(QPoint(0, 0));
    std::vector<std::string> entries;
    QAction* secondEntry = nullptr;
    for (QAction* action : recent->actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        entries.push_back(action->text().toStdString());
        if (action->text().endsWith(QStringLiteral(".txt"))) {
            EXPECT_TRUE(action->isEnabled()) << entries.back();
        }
        if (action->text().endsWith(QStringLiteral("second.txt")))
            secondEntry = action;
    }
    ASSERT_GE(entries.size(), 4u);
    EXPECT_NE(entries[0].find("second.txt"), std::string::npos) << entries[0];
    EXPECT_NE(entries[1].find("first.txt"), std::string::npos) << entries[1];
    EXPECT_EQ(entries[2], "Remove Obsolete");
    ASSERT_NE(secondEntry, nullptr);
    secondEntry->trigger();
    recent->hide();
    file->hide();
    EXPECT_EQ(dispatcher.Documents.size(), 2u);
}
