/*
 * Tests the window list dialog, both built directly and through ChooseDocumentWindow. The fixture
 * opens windowless documents through the shared global dispatcher and sets their file names, and
 * closes them all afterwards. Choose starts the modal list and uses a zero-delay timer to select a
 * row and then press a button or double-click. A 2-second guard timer rejects the form if it is
 * still open, so a failed answer cannot hang the test.
 */
#include "dialogs/DocumentListDialog.h"

#include "controls/DlgButtons.h"
#include "documents/DocDispatcher.h"
#include "foundation/Options.h"
#include "model/Doc.h"

#include <QApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Open documents without windows, named as the test says.
class DocumentListDialogTest : public testing::Test
{
protected:
    // Options are reset to their defaults so no earlier test's settings affect the dialog.
    DocumentListDialogTest() { GetOptions() = TOptions(); }
    ~DocumentListDialogTest() override
    {
        // The dispatcher is global and outlives the fixture, so its documents and its opened count
        // are cleared for the next test.
        dispatcher.CloseAll();
        dispatcher.OpenedCount = 0;
        SetActiveDoc(nullptr);
    }

    TDoc& Open(const std::string& path)
    {
        EXPECT_TRUE(dispatcher.NewDocument("", 0, false));
        // The newly created document is the last one in Documents.
        TDoc& doc = *dispatcher.Documents.back();
        doc.FileName = path;
        return doc;
    }

    // Runs the window list and answers it with the button of the kind, after selecting
    // the row (or double-clicking it).
    TDoc* Choose(const TDoc* leftOut, uint8_t button, int row = -1, bool doubleClick = false)
    {
        // Should the answer not close it, the dialog is cancelled rather than left hanging.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            if (auto* form = qobject_cast<TDocListForm*>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "the window list stayed open";
                form->reject();
            }
        });
        guard.start(2000);
        // The zero-delay timer fires only once the modal loop is running, so activeModalWidget is
        // the form; row, button and doubleClick are captured by value.
        QTimer::singleShot(0, [=] {
            auto* form = qobject_cast<TDocListForm*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            if (row >= 0)
                form->WndLstBx()->setCurrentRow(row);
            if (doubleClick) {
                QListWidget* list = form->WndLstBx();
                const QPoint point = list->visualItemRect(list->item(row)).center();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, point);
            } else {
                form->DlgButtons().RowButtons()[button]->click();
            }
        });
        // The left-out document is omitted from the list, and the help topic is 0.
        return ChooseDocumentWindow("View Side by Side With ...", leftOut, 0);
    }

    TDocDispatcher& dispatcher { GetDocDispatcher() };
};

QStringList Items(const TDocListForm& form)
{
    QStringList items;
    for (int row = 0; row < form.WndLstBx()->count(); ++row)
        items << form.WndLstBx()->item(row)->text();
    return items;
}

TEST_F(DocumentListDialogTest, ListsTheOtherDocumentsWithTheActiveOneSelected)
{
    TDoc& letter = Open("/home/user/Letter.rtf");
    TDoc& report = Open("/home/user/Report.rtf");
    TDoc& notes = Open("/home/user/Notes.rtf");
    SetActiveDoc(&notes);

    // Report is left out, so Letter and Notes are listed, and the active Notes is selected.
    TDocListForm form("Activate Window", &report, 35000);
    EXPECT_EQ(form.windowTitle(), "Activate Window");
    EXPECT_EQ(form.HelpTopic(), 35000);
    EXPECT_EQ(Items(form), (QStringList { "Letter.rtf", "Notes.rtf" }));
    EXPECT_EQ(form.ListedDocs(), (std::vector<TDoc*> { &letter, &notes }));
    EXPECT_EQ(form.SelectedDoc(), &notes);

    // With the active document left out, the first item is selected.
    TDocListForm without("View Side by Side With ...", &notes, 0);
    EXPECT_EQ(without.SelectedDoc(), &letter);
    form.show();
    QApplication::processEvents();
    form.grab().save("/tmp/pelorind-window-list.png");
}

TEST_F(DocumentListDialogTest, GivesTheChosenDocumentAndNothingOnCancel)
{
    Open("/home/user/Letter.rtf");
    TDoc& report = Open("/home/user/Report.rtf");
    TDoc& notes = Open("/home/user/Notes.rtf");
    SetActiveDoc(&notes);
    // With nothing left out, all three documents are listed, so row 1 is Report; Cancel returns
    // null even with a row selected.
    EXPECT_EQ(Choose(nullptr, bkCancel, 1), nullptr);
    EXPECT_EQ(Choose(nullptr, bkOk, 1), &report);
    // A double click on row 0 confirms without OK and returns the first opened document.
    EXPECT_EQ(Choose(nullptr, bkOk, 0, true), dispatcher.Documents.front().get());
    // With only the left-out document open the list is empty, and OK gives nothing.
    dispatcher.CloseDoc(report, true);
    dispatcher.CloseDoc(*dispatcher.Documents.front(), true);
    EXPECT_EQ(Choose(&notes, bkOk), nullptr);
}

TEST_F(DocumentListDialogTest, ALongCaptionWidensTheListUpToFourFifthsOfTheScreen)
{
    // A file name of 2000 characters widens the list to its cap, 4/5 of the available screen width
    // (1920 gives 1536); the caption is shortened with "..." but keeps its ".rtf" ending.
    Open("/home/user/" + std::string(2000, 'x') + ".rtf");
    TDocListForm form("Activate Window", nullptr, 35000);
    const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
    EXPECT_EQ(form.WndLstBx()->minimumWidth(), screenWidth * 4 / 5);
    const QString item = form.WndLstBx()->item(0)->text();
    EXPECT_TRUE(item.contains("...")) << item.toStdString();
    EXPECT_TRUE(item.endsWith(".rtf"));
}

} // namespace
