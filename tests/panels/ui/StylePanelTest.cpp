/*
 * Tests for the styles page. The fixture builds three paragraphs, adds a root "Normal" style when
 * the document has none, and makes the document active. It saves the internal flags and clears any
 * style-editor runner afterwards. AddStyle appends a named style based on a given index, so tests
 * can build parent and child chains for the list and tree views. The tests cover view switching,
 * keeping the views unchanged when nothing has changed, drag rebasing with undo, naming new
 * styles, selecting paragraphs in table cells, sample text and rendering, and registration as the
 * page command service.
 */
#include "panels/StylePanel.h"

#include "commandbars/ToolbarMetrics.h"
#include "commands/ParagraphDialogServices.h"
#include "dialogs/StyleManagerCore.h"
#include "editing/EditingTestSupport.h"
#include "foundation/HotKeyText.h"
#include "foundation/Options.h"
#include "model/AutoList.h"
#include "model/DocumentHost.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "panels/StylesPageActions.h"
#include "platform/ColorRef.h"
#include "support/TableBuilder.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The page of a side panel's size on the active document.
class StylePanelTest : public EditingTest
{
protected:
    StylePanelTest() : m_savedFlags(GetOptions().Internal.Flags)
    {
        Paragraphs({ "Title text", "body one", "body two" });
        // The style is added only when the document has none. It is based on -1, so index 0 exists
        // as the root that later styles are based on.
        if (doc.Styles->Count() == 0)
            AddStyle("Normal", -1);
        SetActiveDoc(&doc);
        board.resize(220, 360);
        board.show();
        panel = new TStylePanel(&board);
        panel->setGeometry(board.rect());
        panel->show();
    }
    ~StylePanelTest() override
    {
        SetActiveDoc(nullptr);
        GetOptions().Internal.Flags = m_savedFlags;
        // Clears the runner, so a lambda set by one test is not called in later ones.
        SetStyleEditorRunner(nullptr);
    }

    int32_t AddStyle(const std::string& name, int32_t basedOn)
    {
        auto style = std::make_unique<TStyle>(doc.Styles.get());
        style->Name = style->DisplayName = name;
        style->BasedOn = basedOn;
        const int32_t index = doc.Styles->Add(std::move(style));
        (*doc.Styles)[index].ParDiffs[TParAttr::Style] = index;
        return index;
    }

    QTreeWidgetItem* TreeItemOf(int32_t style)
    {
        // Visits every tree item in the iterator's order and returns the first one for the style,
        // or nullptr when there is none.
        for (QTreeWidgetItemIterator it(panel->TreeView()); *it; ++it) {
            if (TStylePanelTreeView::StyleOf(*it) == style)
                return *it;
        }
        return nullptr;
    }

    QWidget board;
    TStylePanel* panel { nullptr };

private:
    uint32_t m_savedFlags;
};

TEST_F(StylePanelTest, ShowsTheStylesByNameAndFollowsTheViewSetting)
{
    // List view and descriptions are turned on. The list is shown with RowHeight rows, the tree is
    // hidden, and the hint names the style.
    GetOptions().Internal.Flags |= StylesPageListViewBit | StylesPageDescriptionsBit;
    const int32_t quote = AddStyle("Quote", 0);
    panel->RefreshPage();
    TStylePanelListBox& list = *panel->ListBox();
    ASSERT_EQ(list.count(), doc.Styles->Count());
    EXPECT_TRUE(panel->ListRadio()->isChecked());
    EXPECT_FALSE(list.isHidden());
    EXPECT_TRUE(panel->TreeView()->isHidden());
    EXPECT_TRUE(panel->DescriptionsChk()->isChecked());
    EXPECT_EQ(list.visualItemRect(list.item(0)).height(), panel->RowHeight());
    EXPECT_TRUE(panel->StyleHint(quote).contains("Quote"));

    // Choosing "tree" clears the bit and shows the tree; the style is in it.
    panel->TreeRadio()->setChecked(true);
    // Choosing the tree radio clears the list-view bit. Quote hangs under style 0, and the tree's
    // base colour is the toolbar background.
    EXPECT_EQ(GetOptions().Internal.Flags & StylesPageListViewBit, 0u);
    EXPECT_FALSE(panel->TreeView()->isHidden());
    EXPECT_TRUE(list.isHidden());
    ASSERT_NE(TreeItemOf(quote), nullptr);
    EXPECT_EQ(TStylePanelTreeView::StyleOf(TreeItemOf(quote)->parent()), 0);
    EXPECT_EQ(panel->TreeView()->palette().color(QPalette::Base),
              ColorRefToQColor(ToolbarBackColor()));

    panel->DescriptionsChk()->setChecked(false);
    // Without descriptions, the hint is empty.
    EXPECT_TRUE(panel->StyleHint(quote).isEmpty());
}

TEST_F(StylePanelTest, ARefreshThatFindsNothingChangedLeavesTheViewsAlone)
{
    // The tree view is active with twelve extra styles, "K" current, and the list scrolled to row
    // 9.
    GetOptions().Internal.Flags &= ~StylesPageListViewBit;
    for (const char* name : { "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L" })
        AddStyle(name, 0);
    doc.Panels.CurrentStyle = doc.Styles->IndexOfName("K");
    doc.Panels.StyleFirstRow = 9;
    panel->RefreshPage();
    const QListWidgetItem* first = panel->ListBox()->item(0);
    QSignalSpy treeChanges(panel->TreeView(), &QTreeWidget::itemSelectionChanged);
    QSignalSpy listChanges(panel->ListBox(), &QListWidget::currentRowChanged);
    // Two more refreshes emit no selection changes and keep the same item object at row 0, so
    // nothing was rebuilt.
    panel->RefreshPage();
    panel->RefreshPage();
    EXPECT_EQ(treeChanges.count(), 0);
    EXPECT_EQ(listChanges.count(), 0);
    EXPECT_EQ(panel->ListBox()->item(0), first);
}

TEST_F(StylePanelTest, ChoosingAStyleInTheTreeHighlightsItInTheListAndRemembersIt)
{
    const int32_t quote = AddStyle("Quote", 0);
    panel->RefreshPage();
    // Picking in the tree sets the document's current style and the list's current row to match.
    panel->TreeView()->setCurrentItem(TreeItemOf(quote));
    EXPECT_EQ(doc.Panels.CurrentStyle, quote);
    EXPECT_EQ(panel->HighlightedStyle(), quote);
    EXPECT_EQ(panel->HighlightedStyleName(), "Quote");
    EXPECT_EQ(panel->ListBox()->currentRow(), panel->Model().RowOfStyle(quote));
}

TEST_F(StylePanelTest, ARebaseByDragIsOneUndoableStepAndRefusesDerivedStylesAndTheParent)
{
    const int32_t heading1 = AddStyle("Heading 1", 0);
    const int32_t heading2 = AddStyle("Heading 2", 0);
    const int32_t below = AddStyle("Below 2", heading2);
    panel->RefreshPage();

    // Heading 2 may not drop on a style derived from it, on its present parent 0, or on itself.
    panel->StartDrag(heading2);
    EXPECT_FALSE(panel->MayDropOn(below));    // derived from it
    EXPECT_FALSE(panel->MayDropOn(0));        // its present parent
    EXPECT_FALSE(panel->MayDropOn(heading2)); // itself
    ASSERT_TRUE(panel->MayDropOn(heading1));
    const size_t steps = doc.History.size();
    panel->DropOn(heading1);
    panel->EndDrag();

    // The drop adds exactly one history step. It rebases the style, keeps it current, and moves it
    // under Heading 1 in the tree.
    EXPECT_EQ(doc.History.size(), steps + 1);
    EXPECT_EQ((*doc.Styles)[heading2].BasedOn, heading1);
    EXPECT_EQ(doc.Panels.CurrentStyle, heading2);
    ASSERT_NE(TreeItemOf(heading2), nullptr);
    EXPECT_EQ(TStylePanelTreeView::StyleOf(TreeItemOf(heading2)->parent()), heading1);

    // Undo restores the parent at once, but the tree shows it only after a refresh.
    doc.Undo(true);
    EXPECT_EQ((*doc.Styles)[heading2].BasedOn, 0);
    panel->RefreshPage();
    EXPECT_EQ(TStylePanelTreeView::StyleOf(TreeItemOf(heading2)->parent()), 0);
}

TEST_F(StylePanelTest, ANewStyleIsNamedAfterTheNumbersInUseAndCancelChangesNothing)
{
    AddStyle("Style 1", 0);
    AddStyle("Style 2", 0);
    panel->RefreshPage();
    // The variable is static so that the lambda, which captures nothing, can write the name it is
    // given.
    static std::string edited;
    SetStyleEditorRunner([](TStyle& style, int32_t, uint8_t) {
        edited = style.Name;
        return true;
    });
    const int32_t count = doc.Styles->Count();
    // "Style 1" and "Style 2" are taken, so the new style is named "Style 3". It is added, made
    // current and listed.
    panel->ExecuteCommand(9600);
    EXPECT_EQ(edited, "Style 3");
    EXPECT_EQ(doc.Styles->Count(), count + 1);
    EXPECT_EQ(doc.Panels.CurrentStyle, doc.Styles->IndexOfName("Style 3"));
    EXPECT_EQ(panel->ListBox()->count(), count + 1);

    // A runner that returns false adds no style and no history step.
    SetStyleEditorRunner([](TStyle&, int32_t, uint8_t) { return false; });
    const size_t steps = doc.History.size();
    panel->ExecuteCommand(9600);
    EXPECT_EQ(doc.Styles->Count(), count + 1);
    EXPECT_EQ(doc.History.size(), steps);
}

TEST_F(StylePanelTest, SelectingAStylesParagraphsTakesACellsEndMarkOnlyWhenTheCellIsAllOfIt)
{
    const int32_t quote = AddStyle("Quote", 0);
    // Paragraph 0 is "before", cells a and b are paragraphs 1-2 and 3-4, and "after" follows.
    Paragraphs({ "before" });
    TTableBuilder table(doc);
    table.Row({ { "a1", "a2" }, { "b1", "b2" } });
    table.Text("after");
    Settle();
    // 1-2: a cell all of the style; 3-4: a cell with only its last paragraph of it.
    for (const int32_t p : { 1, 2, 4 })
        doc.Par(p)->Format[TParAttr::Style] = quote;
    // Both calls report three paragraphs. The selection that is inspected is the one left by the
    // second call.
    EXPECT_EQ(SelectParagraphsOfStyle(doc, quote, true), 3);
    EXPECT_EQ(SelectParagraphsOfStyle(doc, quote, false), 3);

    bool wholeCell = false;
    bool markLeftOut = false;
    for (int32_t i = 0; i < doc.Selection->Count(); ++i) {
        const TTextRange& range = doc.Selection->Item(i);
        // The range in paragraph 2 runs to its full length, taking in the cell's end mark. The one
        // in paragraph 4 stops one short, leaving the mark out.
        wholeCell |= range.End.Paragraph == 2 && range.End.Offset == doc.Par(2)->Length();
        markLeftOut |= range.End.Paragraph == 4 && range.End.Offset == doc.Par(4)->Length() - 1;
    }
    EXPECT_TRUE(wholeCell);
    EXPECT_TRUE(markLeftOut);
    // Style -1 selects nothing and reports 0.
    EXPECT_EQ(SelectParagraphsOfStyle(doc, -1, true), 0);
}

TEST_F(StylePanelTest, ASamplesTextNamesTheHotKeyInParentheses)
{
    const int32_t quote = AddStyle("Quote", 0);
    // Without a hot key, the sample is just the name. Ctrl+Shift+1 is appended in parentheses.
    EXPECT_EQ(StyleSampleText((*doc.Styles)[quote]), u"Quote");
    (*doc.Styles)[quote].HotKey = static_cast<int32_t>(MakeHotKey(hkCtrl | hkShift, '1'));
    EXPECT_EQ(StyleSampleText((*doc.Styles)[quote]), u"Quote (Ctrl+Shift+1)");
}

TEST_F(StylePanelTest, ASampleGivesTheListDefinitionsBackAndKeepsItsSizeWithinBounds)
{
    auto list = std::make_unique<TAutoList>();
    list->SingleLevel = true;
    const TAutoList* definition = list.get();
    const int32_t listId = doc.ListTable.Add(std::move(list));
    const int32_t numbered = AddStyle("Numbered", 0);
    (*doc.Styles)[numbered].ParDiffs[TParAttr::List] = listId;
    (*doc.Styles)[numbered].ParDiffs[TParAttr::ListLevel] = 0;
    (*doc.Styles)[numbered].CharDiffs[TCharAttr::Size] = 96; // 48 points

    const QImage image = RenderStyleSample(doc, numbered, QSize(300, 40));
    // After rendering, the document's list id still gives back the same definition object.
    EXPECT_EQ(doc.ListById(listId), definition);
    // The text is drawn at 14 points at most: its ink spans fewer rows than 48 points would.
    const QRgb background = image.pixel(0, 0);
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // At least one row of ink must exist. It must span fewer than 30 rows, as a capped font would.
    ASSERT_GE(bottom, top);
    EXPECT_LT(bottom - top, 30);
}

TEST_F(StylePanelTest, ThePageAnswersThePageCommandsWhileItExists)
{
    // While the panel exists, it is the installed TStylesPageCommands service. Deleting it removes
    // the registration.
    EXPECT_EQ(InstalledServiceTable<TStylesPageCommands>(), panel);
    delete panel;
    panel = nullptr;
    EXPECT_EQ(InstalledServiceTable<TStylesPageCommands>(), nullptr);
}

} // namespace
