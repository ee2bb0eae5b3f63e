/*
 * Checks the MDI window factory that gives each document of the global dispatcher its own
 * subwindow in a QMdiArea. It covers the latest window becoming active, closing a subwindow
 * closing its document, and the dispatcher closing a modified document's window without asking.
 * Every message goes through Present, which records its text, so a test proves that no question
 * was asked by finding the list empty. The fixture resets the options, installs the presenter,
 * shows the area and hooks the factory into the dispatcher. The destructor closes everything,
 * flushes deferred deletions and unhooks the factory and active document, because the dispatcher
 * outlives each test.
 */
#include "docwindow/DocWindows.h"

#include "documents/DocDispatcher.h"
#include "docwindow/DocForm.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "model/Doc.h"
#include "support/TestData.h"

#include <string>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// Texts of all messages shown during the current test; the fixture clears it at the start.
std::vector<std::string> g_messages;

// Records the text and answers Cancel for any message, whatever its type or buttons.
int32_t Present(TMsgDlgType, const std::string& text, TMsgDlgButtons)
{
    g_messages.push_back(text);
    return mrCancel;
}

void DeleteClosedWindows()
{
    // Closed subwindows are deleted by deferred-delete events; delivering them now lets a QPointer
    // to the window go null before the test checks it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The dispatcher's documents in windows of a document area.
class DocWindowsTest : public testing::Test
{
protected:
    // The area is declared before the factory, so it already exists when the factory is given it.
    DocWindowsTest() : windows(area)
    {
        GetOptions() = TOptions();
        g_messages.clear();
        SetMessagePresenter(Present);
        area.resize(640, 420);
        area.show();
        dispatcher.WindowFactory = &windows;
    }
    ~DocWindowsTest() override
    {
        dispatcher.CloseAll();
        DeleteClosedWindows();
        dispatcher.WindowFactory = nullptr;
        // The dispatcher is shared between tests, so its count of opened documents is reset along
        // with the factory.
        dispatcher.OpenedCount = 0;
        SetActiveDoc(nullptr);
        SetMessagePresenter(nullptr);
    }

    QMdiArea area;
    TMdiDocWindows windows;
    TDocDispatcher& dispatcher { GetDocDispatcher() };
};

TEST_F(DocWindowsTest, EachDocumentGetsAWindowTheLatestActive)
{
    ASSERT_TRUE(dispatcher.OpenDocument(TestDataCopy("io/libreoffice-formatted.rtf"), 7, 0));
    ASSERT_TRUE(dispatcher.NewDocument("", 0, false));
    ASSERT_EQ(area.subWindowList().size(), 2);
    TDoc& opened = *dispatcher.Documents.back();
    ASSERT_NE(DocumentWindowOf(area, opened), nullptr);
    EXPECT_EQ(GetActiveDoc(), &opened);
    EXPECT_TRUE(windows.IsActiveWindow(opened));
    // The first window opened maximized, as the option says; the second follows it.
    EXPECT_TRUE(windows.IsMaximized(opened));
    // Lets pending layout and paint events run before the area is grabbed.
    QApplication::processEvents();
    area.grab().save("/tmp/pelorind-doc-windows.png");
}

TEST_F(DocWindowsTest, ClosingAWindowClosesItsDocument)
{
    ASSERT_TRUE(dispatcher.NewDocument("", 0, false));
    ASSERT_TRUE(dispatcher.NewDocument("", 0, false));
    TDoc& second = *dispatcher.Documents.back();
    QPointer<QMdiSubWindow> window = DocumentWindowOf(area, second)->SubWindow();

    // Close succeeds because the new document is unmodified, so nothing is asked.
    ASSERT_TRUE(window->close());
    DeleteClosedWindows();
    EXPECT_TRUE(window.isNull());
    ASSERT_EQ(dispatcher.Documents.size(), 1u);
    // The remaining document becomes active once the second one is gone.
    EXPECT_EQ(GetActiveDoc(), dispatcher.Documents.front().get());
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(DocWindowsTest, TheDispatcherClosesWindowsWithoutAsking)
{
    ASSERT_TRUE(dispatcher.NewDocument("", 0, false));
    TDoc& doc = *dispatcher.Documents.back();
    // Marked modified, yet the dispatcher's close must neither prompt nor keep it.
    doc.Modified = 1;
    QPointer<QMdiSubWindow> window = DocumentWindowOf(area, doc)->SubWindow();

    dispatcher.CloseDoc(doc, true);
    // The subwindow leaves the area at once, even though it is deleted only when deferred
    // deletions run.
    EXPECT_TRUE(area.subWindowList().isEmpty());
    DeleteClosedWindows();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(dispatcher.Documents.empty());
    EXPECT_EQ(GetActiveDoc(), nullptr);
    EXPECT_TRUE(g_messages.empty());
}

} // namespace
