#include "panels/ListManager.h"

#include "commands/CommandManager.h"
#include "foundation/Options.h"
#include "foundation/ServiceTable.h"
#include "foundation/UiScale.h"
#include "io/DocumentIoSupport.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"
#include "model/Par.h"
#include "model/Style.h"
#include "model/StyleList.h"

#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Three numbered, two bulleted paragraphs and a style that carries a third list, which no
// paragraph uses.
constexpr const char* ListsRtf =
    R"({\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}})"
    R"({\*\listtable)"
    R"({\list\listtemplateid1\listsimple{\listlevel\levelnfc0\levelstartat1{\leveltext\'02\'00.;}{\levelnumbers\'01;}\fi-360\li720}\listid1})"
    R"({\list\listtemplateid2\listsimple{\listlevel\levelnfc23\levelstartat1{\leveltext\'01\u8226 ?;}{\levelnumbers;}\fi-360\li720}\listid2})"
    R"({\list\listtemplateid3\listsimple{\listlevel\levelnfc23\levelstartat1{\leveltext\'01\u8226 ?;}{\levelnumbers;}\fi-360\li720}\listid3}})"
    R"({\*\listoverridetable{\listoverride\listid1\listoverridecount0\ls1})"
    R"({\listoverride\listid2\listoverridecount0\ls2}{\listoverride\listid3\listoverridecount0\ls3}})"
    R"({\stylesheet{\s0 Normal;}{\s1\ls3 Unused Bullets;}})"
    R"(\pard\ls1 one\par\pard\ls1 two\par\pard plain\par\pard\ls2 dot\par\pard\ls2 dot\par)"
    R"(\pard\ls1 three\par\pard last\par})";

// Runs the page's double-click command as the program's list commands do: through the
// Lists page that is installed.
class TListsPageCommandManager : public TCommandManager
{
public:
    void ExecuteCommand(int32_t commandId) override
    {
        Ran.push_back(commandId);
        if (commandId == TListManListBox::DoubleClickCommand)
            ServiceTable<TListsPageCommands>().SelectListInDocument();
    }
    std::vector<int32_t> Ran;
};

// The page on a document with lists, shown and active, with hover previews on and every
// kind of list shown.
class ListManagerTest : public testing::Test
{
protected:
    ListManagerTest() : m_savedView(GetOptions().View)
    {
        GetOptions().View.Flags |= TViewOptions::vfControlBoardPreviews;
        GetOptions().View.ListManagerShowLists = ListFilterAll;
        EXPECT_TRUE(OpenFromMemory(doc, ListsRtf));
        SetActiveDoc(&doc);
        SetCommandManager(&commands);
        board.resize(220, 400);
        board.show();
        board.activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&board);
        page = new TListManager(&board);
        page->setGeometry(board.rect());
        page->show();
        page->RefreshPage();
    }
    ~ListManagerTest() override
    {
        delete page;
        SetCommandManager(nullptr);
        SetActiveDoc(nullptr);
        GetOptions().View = m_savedView;
    }

    // The page as wide as gives the list box this client width.
    void ResizeForClientWidth(int clientWidth)
    {
        const int width = clientWidth + 2 * page->ListBox()->frameWidth();
        board.resize(width, board.height());
        page->setGeometry(0, 0, width, board.height());
        page->RefreshPage();
        QApplication::processEvents();
    }

    QRect EntryRect(int row) const
    {
        TListManListBox& list = *page->ListBox();
        return list.visualItemRect(list.item(row));
    }

    void MoveOver(int row)
    {
        TListManListBox& list = *page->ListBox();
        const QPoint point = EntryRect(row).center();
        QMouseEvent move(QEvent::MouseMove, point, list.viewport()->mapToGlobal(point),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &move);
    }

    // The row of the list that the paragraph uses.
    int RowOfParagraph(int paragraph) const
    {
        return page->Model().RowOfList(doc.Par(paragraph)->Format[TParAttr::List]);
    }

    TDoc doc;
    TListsPageCommandManager commands;
    QWidget board;
    TListManager* page { nullptr };

private:
    TViewOptions m_savedView;
};

// Widths at 100 % interface scaling, scaled as the page scales its 140 pixels.
TEST_F(ListManagerTest, AWideListShowsColumnsOfAtLeast140Pixels)
{
    ASSERT_TRUE(page->ShowsLists());
    ASSERT_EQ(page->ListBox()->count(), 3);
    const struct
    {
        int ClientWidth;
        int Columns;
    } cases[] = { { 300, 2 }, { 279, 0 }, { 440, 3 } };
    for (const auto& c : cases) {
        ResizeForClientWidth(ScaleToUiFont(c.ClientWidth));
        const TListsPageLayout& layout = page->Layout();
        EXPECT_EQ(layout.Columns, c.Columns) << c.ClientWidth;
        ASSERT_EQ(layout.Rows, 2) << c.ClientWidth;
        // The third entry starts the second column, or stands below the second.
        const QRect second = EntryRect(1);
        const QRect third = EntryRect(2);
        if (c.Columns > 0) {
            EXPECT_EQ(third.top(), EntryRect(0).top()) << c.ClientWidth;
            EXPECT_EQ(third.left(), layout.ColumnWidth) << c.ClientWidth;
            EXPECT_EQ(third.width(), layout.ColumnWidth) << c.ClientWidth;
        } else {
            EXPECT_EQ(third.top(), second.bottom() + 1) << c.ClientWidth;
            EXPECT_EQ(third.left(), second.left()) << c.ClientWidth;
        }
        EXPECT_EQ(second.height(), layout.ItemHeight) << c.ClientWidth;
        EXPECT_LE(page->ListBox()->geometry().bottom(), page->height()) << c.ClientWidth;
    }
}

TEST_F(ListManagerTest, TheCaretsListComesIntoViewByWholeColumnsAndTheUsersViewStays)
{
    // Ten lists of a paragraph each, each starting at its own number so that none is
    // merged with another; two columns of two rows.
    std::string rtf = R"({\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}{\*\listtable)";
    std::string overrides = R"({\*\listoverridetable)";
    std::string body;
    for (int n = 1; n <= 10; ++n) {
        const std::string id = std::to_string(n);
        rtf += R"({\list\listtemplateid)" + id +
               R"(\listsimple{\listlevel\levelnfc0\levelstartat)" + id +
               R"({\leveltext\'02\'00.;}{\levelnumbers\'01;}\fi-360\li720}\listid)" + id + "}";
        overrides += R"({\listoverride\listid)" + id + R"(\listoverridecount0\ls)" + id + "}";
        body += R"(\pard\ls)" + id + " item " + id + R"(\par)";
    }
    TDoc many;
    ASSERT_TRUE(OpenFromMemory(many, rtf + "}" + overrides + "}" + body + "}"));
    SetActiveDoc(&many);
    ResizeForClientWidth(ScaleToUiFont(300));
    ASSERT_EQ(page->Layout().Columns, 2);
    ASSERT_EQ(page->Layout().Rows, 2);
    ASSERT_EQ(page->ListBox()->count(), 10);

    many.SetCursorPos(8, 0, 0, TDoc::scRemoveSelection);
    many.UpdateCurrentFormat();
    page->RefreshPage();
    // The ninth entry's column comes in as the last one shown.
    EXPECT_EQ(page->ListBox()->currentRow(), 8);
    EXPECT_EQ(page->FirstVisibleRow(), 6);
    EXPECT_EQ(many.Panels.ListFirstRow, 6);

    // The user's choice and scrolling are the document's, and a refresh keeps them.
    page->ListBox()->setCurrentRow(2);
    page->ListBox()->horizontalScrollBar()->setValue(1);
    EXPECT_EQ(page->FirstVisibleRow(), 2);
    EXPECT_EQ(many.Panels.ListFirstRow, 2);
    EXPECT_EQ(many.Panels.CurrentList, many.Par(2)->Format[TParAttr::List]);
    page->RefreshPage();
    EXPECT_EQ(page->ListBox()->currentRow(), 2);
    EXPECT_EQ(page->FirstVisibleRow(), 2);
    SetActiveDoc(&doc);
}

TEST_F(ListManagerTest, PointingPreviewsAListsParagraphsAndAListWithoutAnyEndsThePreview)
{
    const int numbered = RowOfParagraph(0);
    const int styleOnly = page->Model().RowOfList(doc.Styles->Find(1)->ParDiffs[TParAttr::List]);
    ASSERT_GE(numbered, 0);
    ASSERT_GE(styleOnly, 0);

    MoveOver(numbered);
    ASSERT_NE(doc.SelectionPreviewState, 0);
    ASSERT_GE(doc.PreviewSet->Count(), 2);
    EXPECT_EQ(doc.PreviewSet->Item(0).Start.Paragraph, 0);
    EXPECT_EQ(doc.PreviewSet->Last().Start.Paragraph, 5);

    MoveOver(styleOnly);
    EXPECT_EQ(doc.SelectionPreviewState, 0);
    EXPECT_FALSE(doc.HasSelection());

    // Leaving the list ends a preview too.
    MoveOver(numbered);
    ASSERT_NE(doc.SelectionPreviewState, 0);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(page->ListBox(), &leave);
    EXPECT_EQ(doc.SelectionPreviewState, 0);
}

TEST_F(ListManagerTest, ADoubleClickSelectsTheListsParagraphsAndTheDocumentRemembersIt)
{
    const int bulleted = RowOfParagraph(3);
    ASSERT_GE(bulleted, 0);
    TListManListBox& list = *page->ListBox();
    const QPoint point = EntryRect(bulleted).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, point);

    EXPECT_EQ(commands.Ran, std::vector<int32_t>({ TListManListBox::DoubleClickCommand }));
    const int32_t listId = doc.Par(3)->Format[TParAttr::List];
    EXPECT_EQ(page->SelectedList(), listId);
    EXPECT_EQ(doc.Panels.CurrentList, listId);
    ASSERT_TRUE(doc.HasSelection());
    EXPECT_EQ(doc.Selection->Item(0).Start.Paragraph, 3);
    EXPECT_EQ(doc.Selection->Last().End.Paragraph, 4);
    EXPECT_EQ(doc.SelectionPreviewState, 0);

    // The list's copy formatting the selection leaves the page without a choice.
    page->ForgetListSelection(doc);
    EXPECT_EQ(doc.Panels.CurrentList, 0);
    EXPECT_EQ(page->SelectedList(), -1);
}

TEST_F(ListManagerTest, TheFilterKeepsOneKindAndSaysWhenTheDocumentHasNone)
{
    page->FilterBox()->setCurrentIndex(0);
    EXPECT_EQ(GetOptions().View.ListManagerShowLists, 0);
    ASSERT_TRUE(page->ShowsLists());
    // The bulleted list of the paragraphs and the one of the style; the caret's numbered
    // list is not among them, so none is highlighted, although the list has the keyboard.
    EXPECT_EQ(page->ListBox()->count(), 2);
    EXPECT_TRUE(page->ListBox()->hasFocus());
    EXPECT_EQ(page->SelectedList(), -1);

    for (int32_t p = 0; p < doc.ParCount(); ++p)
        doc.Par(p)->Format[TParAttr::List] = 0;
    page->FilterBox()->setCurrentIndex(1);
    EXPECT_FALSE(page->ShowsLists());
    ASSERT_EQ(page->ListBox()->count(), 1);
    EXPECT_EQ(page->SelectedList(), -1);
    // No preview and no selection from the placeholder.
    MoveOver(0);
    EXPECT_EQ(doc.SelectionPreviewState, 0);
    page->SelectListInDocument();
    EXPECT_FALSE(doc.HasSelection());
}

} // namespace
