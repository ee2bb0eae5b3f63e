/*
 * Drives the document map over a small outline and checks what it lists, how clicks move the caret
 * and select or collapse headings, how a tiny map scrolls and shows hints, and how it empties
 * without an active document. The fixture first sets the view options, then loads the outline,
 * makes it the active document, and only after that builds, shows and refreshes the map. Teardown
 * deletes the map, clears the active document and writes back the saved view options, so no test
 * leaves its settings or a dangling active document to the next.
 */
#include "panels/DocMap.h"

#include "foundation/Options.h"
#include "io/DocumentIoSupport.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"

#include <memory>
#include <string>

#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A board of a side panel's size showing the map of an outline: a title, two chapters and
// a section in the first.
class DocMapTest : public testing::Test
{
protected:
    // The view options are global, so the constructor copies them before changing them and the
    // destructor writes the copy back.
    DocMapTest() : m_savedView(GetOptions().View)
    {
        GetOptions().View.DocMapLevels = 8;
        GetOptions().View.DocMapFontSize = 2;
        // Four headings at levels 1, 2, 3 and 2, each followed by a body paragraph, so the heading
        // paragraphs are 0, 2, 4 and 6 and the map items are Title, Chapter A, Section A.1 and
        // Chapter B.
        const std::string rtf =
            "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
            "{\\stylesheet{\\s0 Normal;}{\\s1 heading 1;}{\\s2 heading 2;}{\\s3 heading 3;}}"
            "\\pard\\plain\\s1 Title\\par\\pard\\plain intro\\par"
            "\\pard\\plain\\s2 Chapter A\\par\\pard\\plain a text\\par"
            "\\pard\\plain\\s3 Section A.1\\par\\pard\\plain a.1 text\\par"
            "\\pard\\plain\\s2 Chapter B\\par\\pard\\plain b text}";
        // EXPECT rather than ASSERT, since a fatal assertion cannot end a constructor early; a
        // failed load still shows up in each test's item counts.
        EXPECT_TRUE(OpenFromMemory(m_doc, rtf));
        SetActiveDoc(&m_doc);
        m_board.resize(240, 320);
        m_map = new TDocMap(&m_board);
        m_map->setGeometry(0, 0, 240, 320);
        m_board.show();
        // RefreshPage reads the active document, so SetActiveDoc must come before it.
        m_map->RefreshPage();
    }
    ~DocMapTest() override
    {
        delete m_map;
        SetActiveDoc(nullptr);
        GetOptions().View = m_savedView;
    }

    // The middle of the item's text.
    QPoint TextPoint(int32_t item)
    {
        TDocMapCore& core = m_map->Core();
        // Four pixels past the drawn text's left edge and half a row below the row's top, so the
        // point lands on the heading text rather than on the expand box to its left.
        return { core.DrawnTextLeft(item) + 4,
                 core.RowTop(core.RowOfItem(item)) + core.RowHeight() / 2 };
    }
    const TDocMapItem& Item(int32_t index)
    {
        // No bounds check: index must lie below the map's item count.
        return m_map->Core().Items()->Items[static_cast<size_t>(index)];
    }

    TDoc m_doc;
    QWidget m_board;
    TDocMap* m_map { nullptr };

private:
    TViewOptions m_savedView;
};

TEST_F(DocMapTest, ShowsTheOutlineOfTheActiveDocument)
{
    EXPECT_EQ(m_map->ItemCount(), 4);
    EXPECT_EQ(m_map->CurrentItem(), 0);
    // Rows match items because nothing is collapsed yet.
    EXPECT_EQ(m_map->Core().Rows().size(), 4u);
    // The font is the table's medium size, and a row as high as its text.
    EXPECT_EQ(m_map->MapFont().pointSize(), 11);
    EXPECT_GE(m_map->Core().RowHeight(), QFontMetrics(m_map->MapFont()).height());
}

TEST_F(DocMapTest, AClickGoesToTheHeadingAndCtrlClickAddsToTheSelection)
{
    // Item 3 is Chapter B, heading paragraph 6; a plain click puts the caret at its start and
    // leaves it the only selected item.
    QTest::mouseClick(m_map, Qt::LeftButton, Qt::NoModifier, TextPoint(3));
    EXPECT_EQ(m_doc.Caret.Paragraph, 6);
    EXPECT_EQ(m_doc.Caret.Offset, 0);
    EXPECT_EQ(m_map->CurrentItem(), 3);
    EXPECT_EQ(m_map->Core().Items()->SelectedCount(), 1);

    // With Ctrl held, item 3 stays selected and item 1 is added, while the caret still moves to
    // Chapter A at paragraph 2.
    QTest::mouseClick(m_map, Qt::LeftButton, Qt::ControlModifier, TextPoint(1));
    EXPECT_TRUE(Item(1).Selected);
    EXPECT_TRUE(Item(3).Selected);
    EXPECT_EQ(m_doc.Caret.Paragraph, 2);
}

TEST_F(DocMapTest, TheExpandBoxCollapsesAndExpandsAHeading)
{
    TDocMapCore& core = m_map->Core();
    const QPoint text = TextPoint(1);
    // Centre of the expand box: the gap plus half the box size to the left of the drawn text.
    const QPoint box(core.DrawnTextLeft(1) - DocMapGeometry::ExpandBoxGap -
                         DocMapGeometry::ExpandBoxSize / 2,
                     text.y());
    // ASSERT, so that a click that would land on the text instead stops the test.
    ASSERT_EQ(core.HitTest(box.x(), box.y()).Part, TDocMapPart::ExpandBox);
    QTest::mouseClick(m_map, Qt::LeftButton, Qt::NoModifier, box);
    EXPECT_TRUE(Item(1).Collapsed);
    // Collapsing Chapter A hides its one child, Section A.1, leaving 3 rows; expanding brings back
    // 4.
    EXPECT_EQ(core.Rows().size(), 3u);
    QTest::mouseClick(m_map, Qt::LeftButton, Qt::NoModifier, box);
    EXPECT_FALSE(Item(1).Collapsed);
    EXPECT_EQ(core.Rows().size(), 4u);
}

TEST_F(DocMapTest, ANarrowMapScrollsAndHintsTheHeadingsThatDoNotFit)
{
    // At 50 by 40 pixels the outline is both wider and taller than the map, so both scroll bars
    // are needed.
    m_map->setGeometry(0, 0, 50, 40);
    TDocMapCore& core = m_map->Core();
    EXPECT_TRUE(core.ScrollLayout().HorizontalShown);
    EXPECT_TRUE(core.ScrollLayout().VerticalShown);
    TDocMapHint hint;
    const QPoint title = TextPoint(0);
    ASSERT_TRUE(core.HintAt(title.x(), title.y(), hint));
    EXPECT_EQ(hint.Text, u"Title");
    // Hovering, unlike the direct HintAt call, must also create and show the hint widget.
    QTest::mouseMove(m_map, title);
    ASSERT_NE(m_map->HeadingHint(), nullptr);
    EXPECT_TRUE(m_map->HeadingHint()->isVisible());
}

TEST_F(DocMapTest, WithoutAnActiveDocumentTheMapLetsGoOfTheList)
{
    // With no active document, a refresh drops every item and the current item falls to -1; making
    // the document active again and refreshing brings all four back.
    SetActiveDoc(nullptr);
    m_map->RefreshPage();
    EXPECT_EQ(m_map->ItemCount(), 0);
    EXPECT_EQ(m_map->CurrentItem(), -1);
    SetActiveDoc(&m_doc);
    m_map->RefreshPage();
    EXPECT_EQ(m_map->ItemCount(), 4);
}

} // namespace
