/*
 * Drives the bookmark panel through a shown test board. RefreshPage fills the list from the
 * document's bookmarks and highlights the one at the caret; deleting, renaming, type-ahead, hover
 * hints and hover previews then act on the list and on the document. Bookmarks are listed by name
 * unless the by-position flag is set. The fixture clears that flag, and afterwards puts the saved
 * flags back and removes any prompt runner a test installed. The page's commands and messages are
 * recorded, not run or shown.
 */
#include "panels/BookmarkPanel.h"

#include "BookmarkAndIndexPages.h"
#include "foundation/CommandNumbers.h"
#include "foundation/Options.h"
#include "foundation/StringPrompt.h"
#include "model/DocumentFormat.h"
#include "model/Field.h"
#include "support/TestData.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QMouseEvent>
#include <QTest>

namespace {

// Four bookmarks in two paragraphs: by position they run delta, beta, alpha, gamma; by name alpha,
// beta, delta, gamma.
constexpr const char* FourBookmarks =
    R"(Intro {\*\bkmkstart delta}Delta{\*\bkmkend delta} and {\*\bkmkstart beta}Beta{\*\bkmkend beta}\par )"
    R"({\*\bkmkstart alpha}Alpha{\*\bkmkend alpha} and {\*\bkmkstart gamma}Gamma{\*\bkmkend gamma}\par)";

class BookmarkPanelTest : public TListPageTest<TBookmarkPanel>
{
protected:
    // The flags are saved before the by-position bit is cleared, so the destructor can restore
    // them exactly.
    BookmarkPanelTest() : m_savedFlags(GetOptions().Internal.Flags)
    {
        // Listed by name.
        GetOptions().Internal.Flags &= ~TInternalOptions::ifBookmarksByPosition;
    }
    ~BookmarkPanelTest() override
    {
        GetOptions().Internal.Flags = m_savedFlags;
        SetStringPromptRunner(nullptr);
    }

    size_t BookmarkCount()
    {
        // The count comes from the document itself, after its field list is refreshed, and not
        // from the page.
        doc.UpdateFieldList();
        return doc.BookmarkNames.size();
    }

private:
    uint32_t m_savedFlags;
};

TEST_F(BookmarkPanelTest, RefreshFillsTheListAndHighlightsTheBookmarkAtTheCaret)
{
    Open(FourBookmarks);
    // The caret is at paragraph 1, offset 2, inside "alpha", which is row 0 by name.
    doc.SetCursorPos(1, 2, 0, TDoc::scRemoveSelection);
    page->RefreshPage();
    EXPECT_EQ(Items(), (std::vector<std::string> { "alpha", "beta", "delta", "gamma" }));
    EXPECT_TRUE(page->isEnabled());
    EXPECT_EQ(page->currentRow(), 0);
    EXPECT_EQ(page->SelectedCount(), 1);

    // The user's selection of several rows survives refreshes that find nothing new.
    page->item(2)->setSelected(true);
    page->RefreshPage();
    EXPECT_EQ(page->SelectedCount(), 2);
    // Sorted by position, the same bookmark stays highlighted.
    GetOptions().Internal.Flags |= TInternalOptions::ifBookmarksByPosition;
    // By position "alpha" is third, so the current row becomes 2.
    page->RefreshPage();
    EXPECT_EQ(Items(), (std::vector<std::string> { "delta", "beta", "alpha", "gamma" }));
    EXPECT_EQ(page->currentRow(), 2);
}

TEST_F(BookmarkPanelTest, DeletingThreeSelectedBookmarksIsUndoneByOneUndo)
{
    Open(FourBookmarks);
    page->RefreshPage();
    // Rows 1 to 3 (beta, delta, gamma) are selected, leaving only "alpha" unselected.
    page->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
    page->item(2)->setSelected(true);
    page->item(3)->setSelected(true);
    ASSERT_EQ(page->SelectedCount(), 3);
    page->DeleteSelected();
    // Nothing unselected below "beta": the nearest one above stays highlighted.
    EXPECT_EQ(Items(), std::vector<std::string> { "alpha" });
    EXPECT_EQ(page->currentRow(), 0);
    // One undo brings back all three, and nothing is left to undo afterwards, so the deletion was
    // a single step.
    doc.Undo(true);
    EXPECT_EQ(BookmarkCount(), 4U);
    page->RefreshPage();
    EXPECT_EQ(Items().size(), 4U);
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(BookmarkPanelTest, DeletingTheLastBookmarkShowsTheGreyPlaceholderAndMovesTheFocus)
{
    Open(R"(Only {\*\bkmkstart lonely}one{\*\bkmkend lonely} mark\par)");
    page->RefreshPage();
    page->setFocus();
    ASSERT_TRUE(page->hasFocus());
    // Removing the only bookmark disables the list with a placeholder row and nothing selected,
    // and the focus passes to the board, the page's parent.
    page->DeleteSelected();
    EXPECT_EQ(Items(), std::vector<std::string> { "<No bookmark in document>" });
    EXPECT_FALSE(page->isEnabled());
    EXPECT_EQ(page->SelectedCount(), 0);
    EXPECT_TRUE(board.hasFocus());
    SaveScreenshot("bookmarks-none");

    doc.Undo(true);
    page->RefreshPage();
    EXPECT_EQ(Items(), std::vector<std::string> { "lonely" });
    EXPECT_TRUE(page->isEnabled());
}

TEST_F(BookmarkPanelTest, KeysTypeAheadAndRunTheDeleteCommand)
{
    Open(FourBookmarks);
    page->RefreshPage();
    page->setFocus();
    // Type-ahead matches name prefixes: "g" and then "ga" lead to "gamma", row 3.
    QTest::keyClicks(page, "ga");
    EXPECT_EQ(page->currentRow(), 3);
    EXPECT_EQ(page->TypeAhead().Prefix(), u"ga");
    // Nothing begins with "gax": the search starts again from "x", which nothing begins
    // with either.
    QTest::keyClick(page, Qt::Key_X);
    EXPECT_EQ(page->TypeAhead().Prefix(), u"x");
    // A navigation key clears the prefix; Up moves from row 3 to row 2.
    QTest::keyClick(page, Qt::Key_Up);
    EXPECT_TRUE(page->TypeAhead().Prefix().empty());
    EXPECT_EQ(page->currentRow(), 2);
    // Delete runs the delete-bookmark command, which is recorded rather than run.
    QTest::keyClick(page, Qt::Key_Delete);
    EXPECT_EQ(commands.Ran, std::vector<int32_t> { cmDeleteBookmark });
}

TEST_F(BookmarkPanelTest, RenamingTakesTheCheckedNameAndRetargetsTheList)
{
    Open(FourBookmarks);
    page->RefreshPage();
    page->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
    // The runner checks the prompt's caption, its starting text and its length limit, tries "2nd",
    // which the validator rejects, and then answers "my mark".
    SetStringPromptRunner([](std::string& text, const std::string& caption,
                             const TStringValidator& validator, int32_t maxLength) {
        EXPECT_EQ(caption, "Rename bookmark");
        EXPECT_EQ(text, "beta");
        EXPECT_EQ(maxLength, 40);
        EXPECT_FALSE(validator("2nd"));
        text = "my mark";
        return validator(text);
    });
    page->RenameSelected();
    // The space becomes an underscore, and the renamed bookmark sorts last and is current at row
    // 3.
    EXPECT_EQ(Items(), (std::vector<std::string> { "alpha", "delta", "gamma", "my_mark" }));
    EXPECT_EQ(page->currentRow(), 3);
    EXPECT_EQ(TRecordedMessages::Texts(),
              std::vector<std::string> { "Sorry but bookmark names must begin with a letter." });
}

TEST_F(BookmarkPanelTest, ANameTooLongForTheListShowsWholeInAHint)
{
    Open(R"({\*\bkmkstart short}a{\*\bkmkend short} )"
         R"({\*\bkmkstart a_bookmark_name_far_too_long_for_this_list}b)"
         R"({\*\bkmkend a_bookmark_name_far_too_long_for_this_list}\par)");
    page->RefreshPage();
    // The hint is a separate top-level window among the page's children, so a visible window child
    // means it shows.
    const auto hintShown = [this] {
        for (QWidget* child : page->findChildren<QWidget*>())
            if (child->isWindow() && child->isVisible())
                return true;
        return false;
    };
    QWidget* viewport = page->viewport();
    const int rowHeight = page->RowHeight();
    // Below the rows first: a move to where the pointer stands already is no move.
    QTest::mouseMove(viewport, QPoint(30, viewport->height() - 2));
    EXPECT_FALSE(hintShown());
    // By name the long one is the first row.
    QTest::mouseMove(viewport, QPoint(20, rowHeight / 2));
    EXPECT_TRUE(hintShown());
    SaveScreenshot("bookmarks-hint");
    // The second row, "short", fits, so the hint goes.
    QTest::mouseMove(viewport, QPoint(20, rowHeight + rowHeight / 2));
    EXPECT_FALSE(hintShown());
}

TEST_F(BookmarkPanelTest, HoveringPreviewsTheBookmarkAndLeavingEndsIt)
{
    const uint16_t savedViewFlags = GetOptions().View.Flags;
    // Hover previews are switched on for this test and switched back at its end.
    GetOptions().View.Flags |= TViewOptions::vfControlBoardPreviews;
    Open(FourBookmarks);
    page->RefreshPage();
    QWidget* viewport = page->viewport();
    // "beta", the second row, stands at 16..20 of the first paragraph, at its end: the
    // preview takes the blank before it, not the paragraph mark after it.
    // Below the rows first: a move to where the pointer stands already is no move.
    QTest::mouseMove(viewport, QPoint(30, viewport->height() - 2));
    EXPECT_EQ(doc.SelectionPreviewState, 0);
    QTest::mouseMove(viewport, QPoint(20, page->RowHeight() + page->RowHeight() / 2));
    EXPECT_NE(doc.SelectionPreviewState, 0);
    // Start 15 rather than 16 takes in the blank before "Beta"; the end stays at 20.
    EXPECT_EQ(doc.PreviewSet->Item(0).Start.Offset, 15);
    EXPECT_EQ(doc.PreviewSet->Item(0).End.Offset, 20);
    // A refresh while the preview runs leaves the list alone.
    page->RefreshPage();
    EXPECT_EQ(page->count(), 4);
    // A Leave event sent straight to the page ends the preview.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(page, &leave);
    EXPECT_EQ(doc.SelectionPreviewState, 0);
    GetOptions().View.Flags = savedViewFlags;
}

TEST_F(BookmarkPanelTest, ALongDocumentListsEveryBookmarkWithTheCaretsOneInView)
{
    // Reads the whole file as bytes and opens it as Office Open XML.
    std::ifstream file(TestDataFolder() + "/io/docx/long-libreoffice.docx", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    ASSERT_TRUE(OpenFromMemory(doc, bytes, fmtOfficeOpenXml));
    // By position, the page's rows follow doc.BookmarkNames, so a caret placed at the start of
    // entry 700 should make row 700 current and scroll it into view.
    GetOptions().Internal.Flags |= TInternalOptions::ifBookmarksByPosition;
    doc.UpdateFieldList();
    ASSERT_GT(doc.BookmarkNames.size(), 1000U);
    constexpr int32_t CaretRow = 700;
    const TTextPosition start = doc.BookmarkNames[CaretRow].Field->Range.Start;
    doc.SetCursorPos(start.Paragraph, start.Offset, 0, TDoc::scRemoveSelection);
    page->RefreshPage();
    EXPECT_EQ(page->count(), static_cast<int>(doc.BookmarkNames.size()));
    EXPECT_EQ(page->currentRow(), CaretRow);
    EXPECT_TRUE(page->viewport()->rect().contains(page->visualItemRect(page->item(CaretRow))));
    // Typing a prefix shows it inverted on the rows it begins.
    page->setFocus();
    // Typing "section-3" moves the current row to one whose text begins with that prefix.
    QTest::keyClicks(page, "section-3");
    EXPECT_EQ(page->item(page->currentRow())->text().left(9), QStringLiteral("section-3"));
    SaveScreenshot("bookmarks-long-document");
}

} // namespace
