/*
 * Tests the index panel, a list of the document's index entries, through TListPageTest, which
 * supplies doc, page, board, commands and Items(). Each test opens text with index-entry fields,
 * switches the entry list to document order and marks it stale, then refreshes the page. The tests
 * check the rows, deleting, going to and editing an entry, the Delete key and type-ahead.
 */
#include "panels/IndexPanel.h"

#include "BookmarkAndIndexPages.h"
#include "dialogs/IndexEntryDialog.h"
#include "foundation/CodePages.h"
#include "foundation/CommandNumbers.h"
#include "model/Field.h"

#include <string>
#include <vector>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Three entries in text order: plain apple, bold pear with a cross-reference, and plum spanning a
// bookmark.
constexpr const char* ThreeEntries =
    R"({\xe apple}Apples {\xe\bxe{\txe See fruit}pear}and pears, {\xe{\rxe span}plum}plums.\par)";

class IndexPanelTest : public TListPageTest<TIndexPanel>
{
protected:
    void OpenInDocumentOrder(std::string_view body)
    {
        Open(body);
        // Document order, and clearing dfIndexEntriesValid makes the list rebuild on its next use.
        doc.IndexEntriesByText = false;
        doc.SetFlag(dfIndexEntriesValid, false);
    }

    size_t EntryCount()
    {
        // Rebuilds first, so the count reflects any undo or edit since.
        doc.UpdateIndexEntryList();
        return doc.IndexEntries.size();
    }
};

TEST_F(IndexPanelTest, RefreshFillsTheListWithTheEntriesOnOneLineEach)
{
    OpenInDocumentOrder(ThreeEntries);
    doc.SetCursorPos(0, 3, 0, TDoc::scRemoveSelection);
    page->RefreshPage();
    EXPECT_EQ(Items(), (std::vector<std::string> {
                           "apple",
                           "pear (cross-reference: \"See fruit\", bold)",
                           "plum (page range - bookmark \"span\")",
                       }));
    // The caret stands in "Apples", after "apple" and before "pear".
    EXPECT_EQ(page->currentRow(), 0);
    EXPECT_TRUE(page->isEnabled());
}

TEST_F(IndexPanelTest, DeletingSelectedEntriesIsOneStepAndTheLastOneLeavesThePlaceholder)
{
    OpenInDocumentOrder(ThreeEntries);
    page->RefreshPage();
    page->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    page->item(1)->setSelected(true);
    // Rows 0 and 1 are removed together; one Undo brings back all three with nothing left to undo,
    // proving a single step.
    page->DeleteSelected();
    EXPECT_EQ(Items(), std::vector<std::string> { "plum (page range - bookmark \"span\")" });
    doc.Undo(true);
    EXPECT_EQ(EntryCount(), 3U);
    EXPECT_FALSE(doc.CanUndo());

    page->RefreshPage();
    page->selectAll();
    page->setFocus();
    page->DeleteSelected();
    // With no entries left the list shows a placeholder row, disables itself and hands focus to
    // the board.
    EXPECT_EQ(Items(), std::vector<std::string> { "<No index entries in document>" });
    EXPECT_FALSE(page->isEnabled());
    EXPECT_TRUE(board.hasFocus());
}

TEST_F(IndexPanelTest, GoingToTheHighlightedEntryMovesTheCaretThere)
{
    OpenInDocumentOrder(ThreeEntries);
    page->RefreshPage();
    page->setCurrentRow(2, QItemSelectionModel::ClearAndSelect);
    page->GoToSelected();
    doc.UpdateIndexEntryList();
    // Index 2 of the rebuilt list is plum; the caret must sit at its start and the panel must
    // remember its id.
    const TField* plum = doc.IndexEntries[2];
    EXPECT_EQ(ComparePositions(doc.Caret, plum->Range.Start), 0);
    EXPECT_EQ(doc.Panels.CurrentIndexEntry, plum->Id);
}

TEST_F(IndexPanelTest, EditingTheHighlightedEntryChangesItInOneStep)
{
    OpenInDocumentOrder(ThreeEntries);
    page->RefreshPage();
    page->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    // The edit dialog is modal, so a zero-delay timer fills it in once its event loop runs: it
    // ticks italic and presses Mark.
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TXEForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->ItalicChkBx()->setChecked(true);
        form->MarkBtn()->click();
    });
    page->EditSelected();
    EXPECT_EQ(Items().front(), "apple (italic)");
    EXPECT_EQ(page->currentRow(), 0);
    // Undo and a refresh bring back plain apple with no further undo step, so the edit was a
    // single step.
    doc.Undo(true);
    page->RefreshPage();
    EXPECT_EQ(Items().front(), "apple");
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(IndexPanelTest, TheDeleteKeyRunsTheDeleteCommand)
{
    OpenInDocumentOrder(ThreeEntries);
    page->RefreshPage();
    page->setFocus();
    QTest::keyClick(page, Qt::Key_Delete);
    // commands records the ids of the commands run; Delete runs only the delete-entry command.
    EXPECT_EQ(commands.Ran, std::vector<int32_t> { cmDeleteIndexEntry });
}

TEST_F(IndexPanelTest, ADocumentOfManyKindsOfEntriesShowsThemAll)
{
    OpenInDocumentOrder(
        R"({\*\bkmkstart cats_chapter}Cats{\xe cats}{\xe\bxe felines}\par )"
        R"(Small cats{\xe cats:small cats} and big cats{\xe cats:big cats}{\xe\ixe lions} )"
        R"(live apart.{\*\bkmkend cats_chapter}{\xe{\rxe cats_chapter}cat family}\par )"
        R"(Dogs{\xe dogs}{\xe{\txe See dogs}hounds}{\xe\bxe\ixe wolves} are pack animals )"
        R"({\xe{\txe See dogs, wolves and the other members of the family}canines}\par )"
        R"(Birds{\xe birds}{\xe birds:birds of prey:eagles}{\xe birds:songbirds}\par)");
    page->RefreshPage();
    // These fields give 13 entries.
    EXPECT_EQ(page->count(), 13);
    EXPECT_TRUE(page->isEnabled());
    page->setFocus();
    // Type-ahead: can finds canines at row 9 in document order; after Home, cat stops on row 0,
    // cats, the first match.
    QTest::keyClicks(page, "can");
    EXPECT_EQ(page->currentRow(), 9);
    QTest::keyClick(page, Qt::Key_Home);
    QTest::keyClicks(page, "cat");
    EXPECT_EQ(page->currentRow(), 0);
    SaveScreenshot("index-document");
}

} // namespace
