/*
 * Drives a real document view under Qt with key and mouse clicks to check the clip-name pop-up.
 * Typing a star and a name lists matching clips from the fixture's library under the caret, two
 * stars list folders, and three list the current folder. The arrows move the highlight, Enter
 * inserts a clip or opens a folder, Esc removes the typed name, and a click hides the list.
 * ClipNamePopupTest builds a one-paragraph document "Note: " with the caret at its end, shows it
 * in a window and installs the pop-up on that window. ClipNamePageTest adds the Clip Library panel
 * and its page services, so the folder the page shows decides what three stars offer.
 */
#include "docwindow/ClipNamePopup.h"

#include "commandbars/CommandBarButton.h"
#include "docwindow/ClipNameLibrary.h"
#include "docwindow/DocView.h"
#include "documents/DocDispatcher.h"
#include "foundation/Options.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "panels/ClipLibPanel.h"
#include "support/ClipPageServices.h"
#include "support/ParagraphBuilder.h"
#include "support/RecordedMessages.h"
#include "support/TestPictures.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A document window over the fixture's clip library, with clip names offered as the user
// types.
class ClipNamePopupTest : public testing::Test
{
protected:
    ClipNamePopupTest()
    {
        // Grouping is on: the Enter test expects the typed name and the inserted clip to go back
        // in one undo.
        GetOptions().Edit.Flags |= TEditOptions::efGroupUndo;
        doc.BaseResolution = 96;
        TParagraphBuilder builder(*doc.Par(0));
        builder.Text("Note: ");
        builder.End();
        // The format is reset after building, and pagination is forced so that the view has
        // laid-out lines and a caret for the pop-up to be placed under.
        doc.Par(0)->Format = DefaultParFormat();
        doc.SetFlag(dfSectionBoundsDirty, true);
        doc.ResetPagination();
        doc.PaginateAll();

        auto* layout = new QVBoxLayout(&window);
        view = new TDocView(doc);
        layout->addWidget(view);
        view->setFocusPolicy(Qt::StrongFocus);
        window.resize(640, 420);
        window.show();
        window.activateWindow();
        // Waits for activation so that key clicks reach the view; the result is not checked here.
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&window);
        view->setFocus();
        view->FreezeCaretBlink(true);
        // Offset 6 is the end of "Note: ", so typed names follow it; after "*let" the caret is at
        // 10.
        doc.SetCursorPos(0, 6, 0, 0);
        // Installed last, once the window and its view exist; the destructor uninstalls it before
        // clearing the active document.
        InstallClipNamePopup(&window);
    }
    ~ClipNamePopupTest() override
    {
        UninstallClipNamePopup();
        SetActiveDoc(nullptr);
    }

    std::string Text() const { return ParagraphText(*doc.Par(0)); }

    bool PopupShown() const
    {
        const TReplaceClipFileNameForm* form = ClipNamePopupForm();
        // The form may not exist yet, so null counts as not shown.
        return form && form->isVisible();
    }

    std::vector<std::string> ListTexts() const
    {
        std::vector<std::string> texts;
        const QListWidget* list = ClipNamePopupForm()->List();
        for (int i = 0; i < list->count(); ++i)
            texts.push_back(list->item(i)->text().toStdString());
        return texts;
    }

    // The document window with the pop-up drawn where it stands on the screen.
    void SavePicture(const QString& name)
    {
        // Pictures are saved only when the environment variable is set; otherwise nothing is
        // drawn.
        if (qEnvironmentVariableIsEmpty(TestPicturesVariable))
            return;
        TReplaceClipFileNameForm& form = *ClipNamePopupForm();
        SaveTestPicture(WindowWithPopup(window, form), "clip-names", name);
        SaveTestPicture(form, "clip-names", "alone-" + name);
    }

    TClipNameLibrary library;
    TRecordedMessages messages;
    TDoc doc { TDocVisibility::WithWindow };
    QWidget window;
    TDocView* view { nullptr };
};

TEST_F(ClipNamePopupTest, TypingAStarAndANameListsTheMatchingClipsUnderTheCaret)
{
    QTest::keyClicks(view, QStringLiteral("*le"));
    // "*le" has only two letters after the star; the next "t" makes three and brings up the list.
    EXPECT_FALSE(PopupShown()) << "two letters are too few";
    QTest::keyClicks(view, QStringLiteral("t"));
    ASSERT_TRUE(PopupShown());
    TReplaceClipFileNameForm& form = *ClipNamePopupForm();
    EXPECT_EQ(ListTexts(), (std::vector<std::string> { "Letter to bank", "Letterhead", "Letter of thanks" }));
    EXPECT_EQ(form.MainLabel()->text(), QStringLiteral("Press Enter to insert highlighted clip:"));
    EXPECT_TRUE(form.PreviewButton()->isVisible());
    EXPECT_EQ(form.PreviewButton()->toolTip(), QStringLiteral("Preview"));
    // The preview button sits to the right of the label, not over it.
    EXPECT_GE(form.PreviewButton()->x(), form.MainLabel()->geometry().right());
    EXPECT_EQ(form.List()->currentRow(), 0);
    // Under the caret, and the typing stays in the document.
    const QRect caret = view->CaretRect();
    // One pixel below the caret's bottom edge, compared in global coordinates because the form's y
    // is measured on the screen.
    EXPECT_EQ(form.y(), view->mapToGlobal(caret.bottomLeft()).y() + 1);
    EXPECT_EQ(QApplication::focusWidget(), view);
    // Shown without activation, which is how the view keeps the focus.
    EXPECT_TRUE(form.testAttribute(Qt::WA_ShowWithoutActivating));
    SavePicture("text-list.png");

    // The arrows move the highlight, not the caret.
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(form.List()->currentRow(), 2);
    QTest::keyClick(view, Qt::Key_Down);
    // Three items, so two Downs from row 0 reach row 2 and a third wraps to row 0.
    EXPECT_EQ(form.List()->currentRow(), 0) << "Down wraps to the first";
    // 10 = 6 + the four characters of "*let": the arrows left the caret where it was.
    EXPECT_EQ(doc.Caret.Offset, 10);

    // A name that matches nothing hides the list.
    QTest::keyClicks(view, QStringLiteral("z"));
    EXPECT_FALSE(PopupShown());
}

TEST_F(ClipNamePopupTest, EnterReplacesTheTypedNameWithTheClipInOneUndoStep)
{
    QTest::keyClicks(view, QStringLiteral("*let"));
    ASSERT_TRUE(PopupShown());
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_FALSE(PopupShown());
    // The star and the name are both gone, and no paragraph was added.
    EXPECT_EQ(Text(), "Note: ACME Ltd, 1 High Street");
    EXPECT_EQ(doc.ParCount(), 1);

    doc.Undo(true);
    EXPECT_EQ(Text(), "Note: ");
}

TEST_F(ClipNamePopupTest, EscRemovesTheTypedNameAndAClickHidesTheList)
{
    QTest::keyClicks(view, QStringLiteral("*letter"));
    ASSERT_TRUE(PopupShown());
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(Text(), "Note: ");

    QTest::keyClicks(view, QStringLiteral("*letter"));
    ASSERT_TRUE(PopupShown());
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(Text(), "Note: *letter") << "a click leaves the typed text";
}

TEST_F(ClipNamePopupTest, AHiddenListKeepsOnlyTheHighlightedPath)
{
    QTest::keyClicks(view, QStringLiteral("*let"));
    ASSERT_TRUE(PopupShown());
    QTest::keyClick(view, Qt::Key_Down);
    TReplaceClipFileNameForm& form = *ClipNamePopupForm();
    ASSERT_EQ(form.List()->currentRow(), 1);
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(200, 200));
    ASSERT_FALSE(PopupShown());
    // Neither the entries' folders nor the document are held while hidden.
    EXPECT_EQ(form.List()->count(), 0);
    EXPECT_EQ(form.ShownList(), nullptr);

    // The caret goes back to 10, the end of "Note: *let", so one more "t" makes "*lett" and the
    // list reappears.
    doc.SetCursorPos(0, 10, 0, 0);
    QTest::keyClicks(view, QStringLiteral("t"));
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(form.List()->currentRow(), 1) << "the same clip stays highlighted";
    EXPECT_EQ(ListTexts()[1], "Letterhead");
}

// The Clip Library page, shown beside the document, over the same library.
class ClipNamePageTest : public ClipNamePopupTest
{
protected:
    ClipNamePageTest()
    {
        LoadClipLibraryForNames();
        panel.resize(220, 560);
        panel.FillFolderTree();
        panel.Active = true;
        panel.show();
        // The destructor removes these services before the panel and services members are
        // destroyed.
        SetPanelServices(&services);
    }
    ~ClipNamePageTest() override { SetPanelServices(nullptr); }

    void ShowPageFolder(const std::string& relative)
    {
        services.ShowClipFolder(TClipNameLibrary::Folder() + relative);
    }
    static void AddClip(const std::string& relative)
    {
        // A temporary stream: the file is written and closed within this statement.
        std::ofstream(TClipNameLibrary::Folder() + relative) << "clip";
    }
    // Esc removes the typed name and hides the list before the new name is typed, so the list is
    // built afresh.
    void Retype(const QString& typed)
    {
        QTest::keyClick(view, Qt::Key_Escape);
        QTest::keyClicks(view, typed);
    }

    TClipLibPanel panel { nullptr };
    TClipPageServices services { panel };
};

TEST_F(ClipNamePageTest, ThreeStarsListTheFolderThePageShowsWithoutRereadingIt)
{
    ShowPageFolder("Memos/");
    EXPECT_EQ(services.ShownClipFolder(), TClipNameLibrary::Folder() + "Memos/");
    // The page's folder counts, whichever clip was used last.
    GetOptions().ClipLibrary.RecentClip = TClipNameLibrary::Folder() + "Letters/Cover note.txt";
    // The page keeps the library read: what it shows is what is offered.
    AddClip("Memos/Lunch.txt");
    QTest::keyClicks(view, QStringLiteral("***"));
    ASSERT_TRUE(PopupShown());
    // Lunch is missing: the list comes from the page's earlier reading.
    EXPECT_EQ(ListTexts(), std::vector<std::string> { "Leave" });

    // Without the page the recent clip's folder counts, read once as the list first shows.
    panel.hide();
    // The hidden page shows no folder, so the recent clip's folder, Letters, is used.
    EXPECT_EQ(services.ShownClipFolder(), "");
    Retype(QStringLiteral("***l"));
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(ListTexts(), std::vector<std::string> { "Letter of thanks" });
    AddClip("Letters/Lease.txt");
    QTest::keyClicks(view, QStringLiteral("e"));
    EXPECT_EQ(ListTexts(), std::vector<std::string> { "Letter of thanks" })
        << "not read again for each key";
    Retype(QStringLiteral("***le"));
    // After Esc and retyping, the folder is read again and the new Lease clip appears.
    EXPECT_EQ(ListTexts(), (std::vector<std::string> { "Lease", "Letter of thanks" }));
}

TEST_F(ClipNamePopupTest, FoldersOpenWithEnterAndAnEmptyOneSaysSo)
{
    // An empty folder under the library, matched later by "**empty".
    std::filesystem::create_directories(TClipNameLibrary::Folder() + "Empty");
    QTest::keyClicks(view, QStringLiteral("**let"));
    ASSERT_TRUE(PopupShown());
    TReplaceClipFileNameForm& form = *ClipNamePopupForm();
    EXPECT_EQ(ListTexts(), std::vector<std::string> { "Letters" });
    EXPECT_EQ(form.MainLabel()->text(), QStringLiteral("Press Enter to open highlighted folder:"));
    EXPECT_FALSE(form.PreviewButton()->isVisible());
    SavePicture("folder-list.png");

    // A double click is Enter: the folder opens in the list.
    form.LstBxDblClick();
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(ListTexts(), (std::vector<std::string> { "Cover note", "Letter of thanks" }));
    EXPECT_TRUE(form.PreviewButton()->isVisible());
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(Text(), "Note: ");

    QTest::keyClicks(view, QStringLiteral("**empty"));
    ASSERT_TRUE(PopupShown());
    // Enter on an empty folder hides the list and shows a message instead of opening it.
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(messages.Texts(), std::vector<std::string> { "Sorry but this folder is empty." });
}

TEST_F(ClipNamePopupTest, ThreeStarsListTheCurrentFoldersPicturesWithThumbnails)
{
    // The recent clip is a picture, so three stars list its Images folder in picture mode.
    GetOptions().ClipLibrary.RecentClip = TClipNameLibrary::Folder() + "Images/Leaf.png";
    QTest::keyClicks(view, QStringLiteral("***"));
    ASSERT_TRUE(PopupShown());
    TReplaceClipFileNameForm& form = *ClipNamePopupForm();
    EXPECT_EQ(ListTexts(), (std::vector<std::string> { "Leaf", "Lemon" }));
    ASSERT_NE(form.ShownList(), nullptr);
    EXPECT_TRUE(form.ShownList()->PictureMode);
    // Picture mode makes rows at least 40 pixels high.
    EXPECT_GE(form.List()->visualItemRect(form.List()->item(0)).height(), 40);
    QTest::keyClick(view, Qt::Key_Down);
    SavePicture("picture-list.png");
}

TEST_F(ClipNamePopupTest, PreviewShowsTheHighlightedClipWhileTheListStays)
{
    struct TCase
    {
        const char* Typed;
        const char* Picture;
    };
    GetOptions().ClipLibrary.RecentClip = TClipNameLibrary::Folder() + "Images/Leaf.png";
    // One text clip and one picture clip; both cases expect an image preview form.
    for (const TCase& c : { TCase { "*letter", "document-preview.png" }, TCase { "***", "picture-preview.png" } }) {
        SCOPED_TRACE(c.Typed);
        // Focus returns to the view, since the previous case's preview took it.
        view->setFocus();
        QTest::keyClicks(view, QString::fromUtf8(c.Typed));
        ASSERT_TRUE(PopupShown());
        TReplaceClipFileNameForm& form = *ClipNamePopupForm();
        std::string shown;
        bool listStayed = false;
        // A zero timer runs once events are processed, whether inside the preview's modal loop or
        // in processEvents below; it records the modal widget's class and closes it so the test
        // can go on.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            shown = modal->metaObject()->className();
            // The preview took the focus from the document: the list stays meanwhile.
            HideClipNamePopup();
            listStayed = PopupShown() && form.IsPreviewing();
            SaveTestPicture(*modal, "clip-names", QString::fromUtf8(c.Picture));
            modal->close();
        });
        form.PreviewClick();
        QApplication::processEvents();
        EXPECT_EQ(shown, "TImagePreviewForm");
        EXPECT_TRUE(listStayed);
        // Previewing has ended once the modal widget is closed.
        EXPECT_FALSE(form.IsPreviewing());
        QTest::keyClick(view, Qt::Key_Escape);
        // Esc removes the typed name, so the next case starts from "Note: " again.
        EXPECT_EQ(Text(), "Note: ");
    }
}

} // namespace
