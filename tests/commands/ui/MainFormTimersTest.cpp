/*
 * Tests the main window's timer and idle work against a shown TMainForm: each test opens documents
 * through the document dispatcher, pumps a blocking event loop with WaitFor, and checks
 * pagination, the idle-pass counter, which timers run, the status bar, drops, queued messages and
 * clipboard notices. The fixture resets the process flags, installs its own command manager and a
 * message presenter that answers No, and its destructor undoes all of this. Most tests call
 * StartupNotices or PostStartupNotices before expecting background work, since timers and idle
 * work stay silent until the start-up notices ran.
 */
#include "mainwindow/MainFormTimers.h"

#include "commands/CommandManager.h"
#include "commands/EditCommands.h"
#include "commands/StatusBarModel.h"
#include "documents/DocDispatcher.h"
#include "editing/OperationRequests.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ProcessFlags.h"
#include "foundation/ScopeGuard.h"
#include "foundation/UserInput.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/StatusBarWidget.h"
#include "model/Doc.h"
#include "model/Formats.h"
#include "support/TempDir.h"

#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDropEvent>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Runs a real event loop (one that blocks, as the program's does, so that the idle pump
// sees it about to block) until the condition holds or the time is up.
template <typename F>
bool WaitFor(F condition, int milliseconds)
{
    QEventLoop loop;
    QTimer check;
    // The check timer tests the condition every 20 ms and leaves the loop early once it holds.
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    check.start(20);
    // This single shot caps the wait; with a condition that never holds, WaitFor is simply a pause
    // that keeps events flowing, which the tests use for that purpose.
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    // Evaluated again after the loop, so a condition that became true right at the deadline still
    // counts.
    return condition();
}

// A function-local static lets the presenter lambda in the message test reach it without captures;
// it outlives each test, so that test clears it first.
std::vector<std::string>& ShownMessages()
{
    static std::vector<std::string> shown;
    return shown;
}

// Default presenter for the fixture: any dialog raised during a test is answered with mrNo instead
// of waiting for a user.
int32_t AnswerNo(TMsgDlgType, const std::string&, TMsgDlgButtons)
{
    return mrNo;
}

class MainFormTimersTest : public testing::Test
{
protected:
    MainFormTimersTest()
    {
        // Fresh flags so state such as ProgramDriveRemoved from an earlier test does not leak into
        // this one.
        GetProcessFlags() = TProcessFlags {};
        SetCommandManager(&manager);
        SetMessagePresenter(AnswerNo);
        form.resize(900, 650);
        form.show();
        // Waits until the window is on screen so that grabs and synthetic mouse events reach it;
        // the result is ignored.
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(&form);
    }
    ~MainFormTimersTest() override
    {
        // Undoes the setup: subwindows are deleted before the document list is cleared and the
        // globals are reset.
        for (QMdiSubWindow* window : form.DocumentArea().subWindowList())
            delete window;
        GetDocDispatcher().Documents.clear();
        SetActiveDoc(nullptr);
        SetMessagePresenter(nullptr);
        SetCommandManager(nullptr);
        GetProcessFlags() = TProcessFlags {};
    }

    // A plain-text document of many lines, opened in a window of the main window.
    TDoc& OpenLongDocument()
    {
        const std::string path = folder.File("long.txt");
        {
            std::ofstream out(path);
            // 2500 lines give enough text for more than 30 pages, which the first test expects.
            for (int i = 0; i < 2500; ++i)
                out << "Line " << i << " of a long document\n";
        }
        // The inner scope above closes the stream, so the file is complete on disk before it is
        // opened.
        EXPECT_TRUE(GetDocDispatcher().OpenFile(path));
        // The opened document is the one appended last.
        return *GetDocDispatcher().Documents.back();
    }

    TempDir folder;
    TCommandManager manager;
    TMainForm form;
};

} // namespace

TEST_F(MainFormTimersTest, BackgroundPaginationStartsWithTheStartupNotices)
{
    TDoc& doc = OpenLongDocument();
    ASSERT_EQ(GetActiveDoc(), &doc);
    // Marks the last input as one second old, so background pagination is not held back as it is
    // while the user types.
    NoteUserInput(TickCount() - 1000);

    // Until the start-up notices ran, timers and idle work stay silent.
    WaitFor([] { return false; }, 400);
    EXPECT_FALSE(doc.Flag(dfPaginated));
    // No idle pass may have run during the 400 ms pause before the notices.
    EXPECT_EQ(form.Timers().IdleRuns(), 0);

    // Posted rather than run directly; the event loop that WaitFor pumps then carries them out.
    form.Timers().PostStartupNotices();
    EXPECT_TRUE(WaitFor([&] { return doc.Flag(dfPaginated); }, 20000));
    EXPECT_GT(doc.PageCount(), 30);
    EXPECT_FALSE(GetProcessFlags().StartingUp);
    EXPECT_TRUE(WaitFor([&] { return form.Timers().IdleRuns() > 0; }, 5000));

    form.UpdateUI();
    const QImage shot = form.grab().toImage();
    // Keeps a picture of the window for inspection; the test only checks that saving worked and
    // the image is not empty.
    EXPECT_TRUE(shot.save(QStringLiteral("/tmp/pelorind-main-timers.png")));
    EXPECT_FALSE(shot.isNull());
}

TEST_F(MainFormTimersTest, WithNothingToDoTheIdlePassAndTheTimersRest)
{
    // No backups or safe copies falling due later either.
    const TOptions saved = GetOptions();
    const TScopeGuard restore([&saved] { GetOptions() = saved; });
    // Autosave and backups off, so no timer is kept running for work that falls due later.
    GetOptions().LoadSave.AutoSaveMinutes = 0;
    GetOptions().LoadSave.Flags &= ~TLoadSaveOptions::lsCreateBackups;
    TDoc& doc = OpenLongDocument();
    NoteUserInput(TickCount() - 1000);
    form.Timers().StartupNotices();
    ASSERT_TRUE(WaitFor([&] { return doc.Flag(dfPaginated); }, 20000));
    // The statistics' recount is not what this test is about: the layout timer that waits
    // for it is told that it no longer waits.
    doc.SetFlag(dfStatisticsPending, false);
    // Reschedules after the flag change so the timers see that nothing waits any more.
    form.Timers().ScheduleTimers();
    // Whatever the layout and the refresh left settles.
    WaitFor([] { return false; }, 300);

    using TTimer = TMainTimerWork::TTimer;
    // Collects the ids of those of the six timers that still run; an empty vector means all of
    // them rest.
    const auto running = [this] {
        std::vector<int32_t> ids;
        for (const TTimer timer : { TTimer::Layout, TTimer::Spelling, TTimer::Animation,
                                    TTimer::AutoScroll, TTimer::Subscriber, TTimer::Services }) {
            if (form.Timers().IsTimerRunning(timer))
                ids.push_back(TMainTimerWork::TimerId(timer));
        }
        return ids;
    };
    const int64_t passes = form.Timers().IdleRuns();
    WaitFor([] { return false; }, 500);
    // With nothing to do, 500 ms pass without a single idle pass.
    EXPECT_EQ(form.Timers().IdleRuns(), passes);
    EXPECT_EQ(running(), std::vector<int32_t> {});

    // Input brings one pass, and so does a request of the window.
    QTest::mouseMove(&form, QPoint(300, 300));
    EXPECT_TRUE(WaitFor([&] { return form.Timers().IdleRuns() > passes; }, 5000));
    WaitFor([] { return false; }, 200);
    const int64_t afterInput = form.Timers().IdleRuns();
    form.RequestActivation(&doc);
    EXPECT_TRUE(WaitFor([&] { return form.Timers().IdleRuns() > afterInput; }, 5000));
    WaitFor([] { return false; }, 200);
    // Allows at most two passes after the request, so idle work does not keep repeating on its
    // own.
    EXPECT_LE(form.Timers().IdleRuns(), afterInput + 2);

    // Typing wakes the layout, which sleeps again once the pages are laid out anew.
    doc.ClearPages();
    NoteUserInput();
    QTest::mouseMove(&form, QPoint(310, 300));
    EXPECT_TRUE(WaitFor([&] { return form.Timers().IsTimerRunning(TTimer::Layout); }, 5000));
    EXPECT_TRUE(WaitFor([&] { return doc.Flag(dfPaginated); }, 20000));
    // Repagination leaves the statistics pending again, which would keep the layout timer waiting.
    doc.SetFlag(dfStatisticsPending, false);
    EXPECT_TRUE(WaitFor([&] { return running().empty(); }, 5000));
}

TEST_F(MainFormTimersTest, ASubscribedTickRunsTheSubscriberTimerOnlyWhileItIsSet)
{
    using TTimer = TMainTimerWork::TTimer;
    form.Timers().StartupNotices();
    EXPECT_FALSE(form.Timers().IsTimerRunning(TTimer::Subscriber));
    int ticks = 0;
    // Setting a subscriber starts its timer at once, without waiting for an event.
    form.SetTickSubscriber([&ticks] { ++ticks; });
    EXPECT_TRUE(form.Timers().IsTimerRunning(TTimer::Subscriber));
    EXPECT_TRUE(WaitFor([&] { return ticks >= 2; }, 10000));
    // An empty function counts as no subscriber and stops the timer.
    form.SetTickSubscriber({});
    EXPECT_FALSE(form.Timers().IsTimerRunning(TTimer::Subscriber));
    const int after = ticks;
    WaitFor([] { return false; }, 400);
    // No tick arrives in the 400 ms after unsubscribing.
    EXPECT_EQ(ticks, after);
}

TEST_F(MainFormTimersTest, TheStatusBarsPageCountFollowsTheLayoutAndWholeDocumentEdits)
{
    const TOptions saved = GetOptions();
    const TScopeGuard restore([&saved] { GetOptions() = saved; });
    GetOptions().View.StatusBar = 1;
    // Shows the status bar and sets the position panel's bit in the panel mask.
    GetOptions().View.StatusBarPanels |= 1u << spPosition;
    TDoc& doc = OpenLongDocument();
    NoteUserInput(TickCount() - 1000);
    form.Timers().StartupNotices();
    // The panel shows the page count after a slash and before a space, e.g. 42 pages give "/42 ".
    const auto shows = [this](int32_t pages) {
        return form.StatusBar().PanelText(spPosition).find("/" + std::to_string(pages) + " ") !=
               std::string::npos;
    };
    ASSERT_TRUE(WaitFor([&] { return doc.Flag(dfPaginated); }, 20000));
    const int32_t pages = doc.PageCount();
    EXPECT_TRUE(WaitFor([&] { return shows(pages); }, 5000))
        << form.StatusBar().PanelText(spPosition);

    // All of it in a larger size: more pages, which the status bar follows.
    doc.SelectStory();
    ASSERT_TRUE(doc.HasSelection());
    // Starting from an unset format, only the size changes; other attributes of the text stay as
    // they are.
    TCharFormat larger = UnsetCharFormat();
    larger[TCharAttr::Size] = 48;
    doc.Perform(TFormatFontRequest { .Fragment = doc.Selection.get(), .Format = larger });
    // Input made old again, so background pagination may resume after the edit.
    NoteUserInput(TickCount() - 1000);
    ASSERT_TRUE(WaitFor([&] { return doc.Flag(dfPaginated) && doc.PageCount() > pages; }, 20000));
    EXPECT_TRUE(WaitFor([&] { return shows(doc.PageCount()); }, 5000))
        << form.StatusBar().PanelText(spPosition) << " for " << doc.PageCount() << " pages";
}

TEST_F(MainFormTimersTest, TypingKeepsBackgroundPaginationWaiting)
{
    TDoc& doc = OpenLongDocument();
    form.Timers().StartupNotices();
    const int32_t pages = doc.PageCount();
    // Input noted every 100 ms for about 800 ms keeps pagination from ever starting, so the page
    // count stays as it was.
    for (int i = 0; i < 8; ++i) {
        NoteUserInput();
        WaitFor([] { return false; }, 100);
    }
    EXPECT_EQ(doc.PageCount(), pages);
    EXPECT_FALSE(doc.Flag(dfPaginated));
}

TEST_F(MainFormTimersTest, RemovalOfTheProgramsFilesystemClosesTheWindowOnce)
{
    OpenLongDocument();
    form.Timers().StartupNotices();
    // One notice sets both flags, hides the form and closes every document window.
    form.Timers().ProgramDriveRemoved();
    EXPECT_TRUE(GetProcessFlags().ProgramDriveLeaving);
    EXPECT_TRUE(GetProcessFlags().ProgramDriveRemoved);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.DocumentArea().subWindowList().isEmpty());
    // A second notice changes nothing.
    form.show();
    // The form was shown again by hand; a repeated notice leaves it visible, so the closing
    // happens only once.
    form.Timers().ProgramDriveRemoved();
    EXPECT_TRUE(form.isVisible());
}

TEST_F(MainFormTimersTest, FilesFromAnotherInstanceAreRefusedBehindAModalDialogOrWhenFull)
{
    EXPECT_TRUE(form.Timers().CanTakeDocuments());

    // A shown modal dialog makes the timers refuse documents handed over; hiding it restores
    // acceptance.
    QDialog dialog(&form);
    dialog.setModal(true);
    dialog.show();
    EXPECT_FALSE(form.Timers().CanTakeDocuments());
    dialog.hide();
    EXPECT_TRUE(form.Timers().CanTakeDocuments());

    auto& documents = GetDocDispatcher().Documents;
    // Fills with empty documents until one below the limit, which is still accepted; with a limit
    // of 3, two documents accept and a third refuses.
    while (documents.size() + 1 < TMainTimers::MaxHandedOverDocuments)
        documents.push_back(std::make_unique<TDoc>());
    EXPECT_TRUE(form.Timers().CanTakeDocuments());
    documents.push_back(std::make_unique<TDoc>());
    EXPECT_FALSE(form.Timers().CanTakeDocuments());
}

TEST_F(MainFormTimersTest, FilesDroppedOnTheFrameOpenWhenDragAndDropIsOn)
{
    const std::string path = folder.File("dropped.txt");
    std::ofstream(path) << "dropped";
    QMimeData data;
    // One local file and one web address; only the local path is expected back.
    data.setUrls({ QUrl::fromLocalFile(QString::fromStdString(path)),
                   QUrl(QStringLiteral("https://example.org/page")) });

    const uint16_t saved = GetOptions().Edit.Flags;
    // With drag and drop off, DroppedFiles returns nothing even for a local file.
    GetOptions().Edit.Flags &= static_cast<uint16_t>(~TEditOptions::efDragAndDrop);
    EXPECT_TRUE(TMainTimers::DroppedFiles(&data).empty());
    GetOptions().Edit.Flags |= TEditOptions::efDragAndDrop;
    EXPECT_EQ(TMainTimers::DroppedFiles(&data), std::vector<std::string> { path });

    // The frame must accept the enter event before the drop is delivered to it.
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
    // Restored before the assertions, so a failing ASSERT cannot leave drag and drop switched on.
    GetOptions().Edit.Flags = saved;
    ASSERT_EQ(GetDocDispatcher().Documents.size(), 1u);
    EXPECT_EQ(GetDocDispatcher().Documents[0]->FileName, path);
}

TEST_F(MainFormTimersTest, IdleTimeShowsQueuedMessagesAndActivatesARequestedOpenDocument)
{
    TDoc& first = OpenLongDocument();
    // The new document becomes active, so the request below has a document to switch away from.
    ASSERT_TRUE(GetDocDispatcher().NewDocument("", 0, false));
    TDoc& second = *GetDocDispatcher().Documents.back();
    ASSERT_EQ(GetActiveDoc(), &second);
    form.Timers().StartupNotices();

    ShownMessages().clear();
    // Records each text shown and answers Ok so no dialog blocks.
    SetMessagePresenter([](TMsgDlgType, const std::string& text, TMsgDlgButtons) {
        ShownMessages().push_back(text);
        return mrOk;
    });
    QueueMessage("first notice", mtInformation, mbOK, NotOptional);
    QueueMessage("second notice", mtInformation, mbOK, NotOptional);
    form.RequestActivation(&first);
    // Input triggers the idle pass that shows the queued messages in order and handles the
    // activation request.
    NoteUserInput();
    EXPECT_TRUE(WaitFor([] { return ShownMessages().size() == 2; }, 5000));
    EXPECT_EQ(ShownMessages(), (std::vector<std::string> { "first notice", "second notice" }));
    EXPECT_TRUE(WaitFor([&] { return GetActiveDoc() == &first; }, 5000));

    // A request for a document that closed meanwhile is dropped.
    form.RequestActivation(&second);
    // The second document is closed after the request was made, so the pending request points at a
    // document that is gone.
    GetDocDispatcher().CloseDoc(second, true);
    NoteUserInput();
    WaitFor([] { return false; }, 200);
    EXPECT_EQ(GetActiveDoc(), &first);
}

TEST_F(MainFormTimersTest, AClipboardChangeMarksThePasteStateStaleAndIsCollectedWhenIdle)
{
    form.Timers().StartupNotices();
    // Cleared first, so a set flag can only come from this clipboard change.
    manager.Flags &= ~static_cast<uint32_t>(TCommandManager::cfClipboardChanged);
    // Read at the notice itself: the next refresh of the paste commands clears the flag.
    bool noted = false;
    // The check runs inside the change notice itself, before any idle pass can take the change.
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &form, [&] {
        noted = form.Timers().Work().Clipboard.ChangePending() &&
                (manager.Flags & TCommandManager::cfClipboardChanged) != 0;
    });
    QGuiApplication::clipboard()->setText(QStringLiteral("copied"));
    EXPECT_TRUE(WaitFor([&] { return noted; }, 5000));
    // The idle time after the pause takes the change, whatever it finds on the clipboard.
    EXPECT_TRUE(WaitFor([&] { return !form.Timers().Work().Clipboard.ChangePending(); }, 5000));
}

namespace {

// Another program's clip that counts how often its text is taken from it.
class TCountingMimeData : public QMimeData
{
public:
    // Mutable because retrieveData is const.
    mutable int TextReads { 0 };

protected:
    QVariant retrieveData(const QString& type, QMetaType preferred) const override
    {
        // startsWith also counts plain-text types that carry a charset suffix.
        if (type.startsWith(QStringLiteral("text/plain")))
            ++TextReads;
        return QMimeData::retrieveData(type, preferred);
    }
};

} // namespace

TEST_F(MainFormTimersTest, AClipboardChangeReadsOnlyTheFormatsOfferedAndAPasteReadsTheText)
{
    form.Timers().StartupNotices();
    TEditCommands edits;
    // The edit executor handles command 3360, which the code marks as Paste; the guard removes it
    // when the test ends.
    manager.SetExecutor(TCommandRange::Edit, &edits);
    const TScopeGuard noEdits([this] { manager.SetExecutor(TCommandRange::Edit, nullptr); });
    ASSERT_TRUE(GetDocDispatcher().NewDocument("", 0, false));
    manager.Flags &= ~static_cast<uint32_t>(TCommandManager::cfClipboardChanged);
    // A megabyte of text in lines of 64 characters.
    constexpr int lines = 16384;
    QString text;
    for (int i = 0; i < lines; ++i)
        text += QString(63, QLatin1Char('x')) + QLatin1Char('\n');
    auto* clip = new TCountingMimeData;
    clip->setText(text);
    // The clipboard takes the data over.
    QGuiApplication::clipboard()->setMimeData(clip);
    // The change is noted and the idle time after the pause has passed; the paste
    // commands are enabled from the formats offered.
    ASSERT_TRUE(WaitFor([&] { return !form.Timers().Work().Clipboard.ChangePending(); }, 5000));
    // The paste command is enabled from the formats offered alone: the text has not been read
    // once.
    EXPECT_TRUE(manager.IsCommandEnabled(3360));
    EXPECT_EQ(clip->TextReads, 0);

    manager.ExecuteCommand(3360); // Paste
    // Only the paste itself reads the text.
    EXPECT_GT(clip->TextReads, 0);
    // The main story's count reaches at least the number of lines pasted.
    EXPECT_GE(GetActiveDoc()->StoryCounts[siMainText], lines);
}
