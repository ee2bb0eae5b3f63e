/*
 * Tests the styles page model. BuildStyleTree hangs each style under its based-on style and sorts
 * siblings by name without regard to case. TStylesPageModel::Refresh returns a plan that says
 * whether the list changed, whether the view must update, which row to highlight, which row comes
 * first and which style is current. The fixture's Refresh feeds each updating plan back as the
 * view state the next call receives, as the page would. OnlyNormal leaves one default style at
 * index 0, on which most test styles are based.
 */
#include "panels/StylesPage.h"

#include "editing/EditingTestSupport.h"
#include "model/Style.h"
#include "model/StyleList.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class StylesPageTest : public EditingTest
{
protected:
    int32_t AddStyle(const std::string& name, int32_t basedOn)
    {
        // Gives the style the same name and display name, and returns the index the list assigns,
        // which later styles use as BasedOn.
        auto style = std::make_unique<TStyle>(doc.Styles.get());
        style->Name = name;
        style->DisplayName = name;
        style->BasedOn = basedOn;
        return doc.Styles->Add(std::move(style));
    }

    std::vector<std::string> RowNames() const
    {
        std::vector<std::string> names;
        for (const TStyleNameRow& row : model.Rows())
            names.push_back(row.Name);
        return names;
    }

    // The tree as "name(child child)" texts, roots in order.
    std::string TreeText(const std::vector<TStyleTreeNode>& nodes) const
    {
        std::string text;
        for (const TStyleTreeNode& node : nodes) {
            if (!text.empty())
                text += ' ';
            // node.Style is an index into doc.Styles.
            text += (*doc.Styles)[node.Style].Name;
            if (!node.Children.empty())
                text += '(' + TreeText(node.Children) + ')';
        }
        return text;
    }

    // Refreshes as the page would, with the views showing the last plan.
    TStylesRefreshPlan Refresh(bool stylesChanged = false)
    {
        // The visible row count stays fixed at 3; the highlight row, first row and current style
        // follow the plan only when it asks for an update.
        const TStylesRefreshPlan plan = model.Refresh(doc, stylesChanged, shown);
        if (plan.Update)
            shown = { plan.HighlightRow, plan.FirstVisibleRow, shown.VisibleRows,
                      plan.CurrentStyle };
        return plan;
    }

    // A document whose only style is the default one, named "Normal".
    void OnlyNormal()
    {
        // Deletes from the end so each index passed is still valid; afterwards "Normal" is added
        // back as the only style.
        while (doc.Styles->Count() > 0)
            doc.Styles->Delete(doc.Styles->Count() - 1);
        AddStyle("Normal", -1);
    }

    TStylesPageModel model;
    // No row highlighted, first row 0, three rows visible, no current style.
    TStylesView shown { -1, 0, 3, -1 };
};

TEST_F(StylesPageTest, TheTreeHangsStylesUnderTheirBasedOnStylesInNameOrder)
{
    OnlyNormal();
    const int32_t heading = AddStyle("heading", -1);
    AddStyle("Heading 2", heading);
    AddStyle("Body", 0);
    AddStyle("abstract", 0);
    AddStyle("Heading 1", heading);
    AddStyle("Title", 0);
    // Roots and children both sort without regard to case: "abstract" comes before "Body", and
    // "heading" before "Normal".
    EXPECT_EQ(TreeText(BuildStyleTree(*doc.Styles)),
              "heading(Heading 1 Heading 2) Normal(abstract Body Title)");
}

TEST_F(StylesPageTest, AStyleOfABasedOnLoopIsShownOnceAndTheOthersStillHangBelowIt)
{
    OnlyNormal();
    // C and B lean on each other, D on B; E on itself; F on a style that is not there.
    const int32_t b = AddStyle("B", -1);
    const int32_t c = AddStyle("C", b);
    (*doc.Styles)[b].BasedOn = c;
    AddStyle("D", b);
    const int32_t e = AddStyle("E", -1);
    (*doc.Styles)[e].BasedOn = e;
    AddStyle("F", 99);
    EXPECT_EQ(TreeText(BuildStyleTree(*doc.Styles)), "E F Normal B(C D)");
}

TEST_F(StylesPageTest, NothingChangesWhileTheDocumentStaysAsShown)
{
    OnlyNormal();
    AddStyle("Quote", 0);
    // The first refresh of a new model both changes the list and updates the view.
    const TStylesRefreshPlan first = Refresh();
    EXPECT_TRUE(first.Changed);
    EXPECT_TRUE(first.Update);
    const TStylesRefreshPlan second = Refresh();
    EXPECT_FALSE(second.Changed);
    EXPECT_FALSE(second.Update);

    // The styles-changed flag, a new style and another document each rebuild.
    EXPECT_TRUE(Refresh(true).Changed);
    AddStyle("Zeta", 0);
    EXPECT_TRUE(Refresh().Changed);
    EXPECT_FALSE(Refresh().Changed);
    model.ForceRebuild();
    EXPECT_TRUE(Refresh().Changed);
}

TEST_F(StylesPageTest, RenamingAStyleSortsTheListAgainAndRebuildsTheTree)
{
    OnlyNormal();
    const int32_t alpha = AddStyle("Alpha", 0);
    AddStyle("Beta", 0);
    Refresh();
    EXPECT_EQ(RowNames(), (std::vector<std::string> { "Alpha", "Beta", "Normal" }));

    (*doc.Styles)[alpha].Name = (*doc.Styles)[alpha].DisplayName = "Omega";
    // Only a name changed, not the count, yet Refresh notices it and re-sorts the rows with Omega
    // last.
    const TStylesRefreshPlan plan = Refresh();
    EXPECT_TRUE(plan.Changed);
    EXPECT_EQ(RowNames(), (std::vector<std::string> { "Beta", "Normal", "Omega" }));
    EXPECT_EQ(TreeText(model.Tree()), "Normal(Beta Omega)");
}

TEST_F(StylesPageTest, TheCaretsStyleIsHighlightedWhenNoneIsRememberedAndThenRemembered)
{
    OnlyNormal();
    const int32_t quote = AddStyle("Quote", 0);
    // With no remembered style, the style at the caret is highlighted and written back to
    // doc.Panels.CurrentStyle.
    doc.Panels.CurrentStyle = -1;
    doc.CurrentParFormat[TParAttr::Style] = quote;
    const TStylesRefreshPlan plan = Refresh();
    EXPECT_EQ(plan.CurrentStyle, quote);
    EXPECT_EQ(plan.HighlightRow, model.RowOfStyle(quote));
    EXPECT_EQ(doc.Panels.CurrentStyle, quote);
}

TEST_F(StylesPageTest, AMixedStyleSelectionKeepsTheRememberedStyleOrHighlightsNone)
{
    OnlyNormal();
    const int32_t quote = AddStyle("Quote", 0);
    // NotSet at the caret leaves only the remembered style to choose the row.
    doc.CurrentParFormat[TParAttr::Style] = NotSet;

    doc.Panels.CurrentStyle = quote;
    const int32_t row = Refresh().HighlightRow;
    EXPECT_EQ(row, model.RowOfStyle(quote));
    EXPECT_GE(row, 0);

    // A remembered style that no longer exists counts as none.
    doc.Panels.CurrentStyle = 42;
    // Index 42 does not exist, so it is cleared to -1; that changes the current style, so the plan
    // asks for an update.
    const TStylesRefreshPlan plan = Refresh();
    EXPECT_EQ(plan.HighlightRow, -1);
    EXPECT_EQ(plan.CurrentStyle, -1);
    EXPECT_TRUE(plan.Update);
    EXPECT_EQ(doc.Panels.CurrentStyle, -1);
}

TEST_F(StylesPageTest, TheCaretsStyleIsScrolledIntoViewTheRememberedOneIsNot)
{
    OnlyNormal();
    for (const char* name : { "A", "B", "C", "D", "E", "F", "G" })
        AddStyle(name, 0);
    // Rows: A..G, then Normal (row 7); three rows show.
    doc.Panels.StyleFirstRow = 0;
    doc.Panels.CurrentStyle = -1;
    doc.CurrentParFormat[TParAttr::Style] = doc.Styles->IndexOfName("F");
    // Rows sort A..G and then Normal, so F is row 5; with three rows visible, making row 3 the
    // first shows rows 3..5 with F last.
    EXPECT_EQ(Refresh().FirstVisibleRow, 3);
    EXPECT_EQ(doc.Panels.StyleFirstRow, 3);

    doc.Panels.CurrentStyle = doc.Styles->IndexOfName("A");
    // A remembered style takes the highlight (A at row 0) but does not scroll, so row 3 stays
    // first even though row 0 is out of view.
    const TStylesRefreshPlan plan = Refresh();
    EXPECT_EQ(plan.HighlightRow, 0);
    EXPECT_EQ(plan.FirstVisibleRow, 3);
}

} // namespace
