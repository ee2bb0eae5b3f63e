/*
 * Tests how the lists panel gathers the lists a document uses and decides when to rebuild. The
 * fixture adds list definitions of three kinds, paragraph styles that carry a list, and direct
 * list use on paragraphs. CollectListUses reports each list with its usage bits and the first
 * style carrying it. TListsPageModel::Refresh compares against the last shown state kept in
 * `shown` and against the listsChanged flag, which it clears. A free function that picks the first
 * row so a given row shows in whole columns is checked on its own.
 */
#include "panels/ListsRefresh.h"

#include "editing/EditingTestSupport.h"
#include "model/AutoList.h"
#include "model/Style.h"
#include "model/StyleList.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// These values also serve as filter arguments to CollectListUses and Refresh, alongside
// ListFilterAll.
enum TKind : int32_t
{
    Bulleted = 0,
    Numbered = 1,
    Multilevel = 2,
};

class ListsRefreshTest : public EditingTest
{
protected:
    // Style 0 is a plain "Normal".
    ListsRefreshTest()
    {
        // Makes sure style 0 exists, so list styles can be based on it and UseList's default style
        // 0 is valid.
        if (doc.Styles->Count() == 0)
            doc.Styles->Add(std::make_unique<TStyle>(doc.Styles.get()));
    }

    // Bulleted lists get FirstBulletType on level 0 and the others get numbering type 0; only
    // Multilevel clears SingleLevel. Returns the id the list table assigns.
    int32_t AddList(TKind kind)
    {
        auto list = std::make_unique<TAutoList>();
        list->SingleLevel = kind != Multilevel;
        list->Levels[0].NumberingType = kind == Bulleted ? FirstBulletType : 0;
        return doc.ListTable.Add(std::move(list));
    }

    // The style is based on style 0 and differs only by the list and level 0, so paragraphs using
    // it pick the list up through the style.
    int32_t AddListStyle(const std::string& name, int32_t list)
    {
        auto style = std::make_unique<TStyle>(doc.Styles.get());
        style->Name = style->DisplayName = name;
        style->BasedOn = 0;
        style->ParDiffs[TParAttr::List] = list;
        style->ParDiffs[TParAttr::ListLevel] = 0;
        return doc.Styles->Add(std::move(style));
    }

    // Overwrites both the list and the style of the paragraph; the default style 0 makes the use
    // direct only.
    void UseList(int32_t paragraph, int32_t list, int32_t style = 0)
    {
        doc.Par(paragraph)->Format[TParAttr::List] = list;
        doc.Par(paragraph)->Format[TParAttr::Style] = style;
    }

    TListsRefreshPlan Refresh(int32_t filter = ListFilterAll)
    {
        const TListsRefreshPlan plan = model.Refresh(doc, filter, listsChanged, shown);
        if (plan.Change != TListChange::None)
            shown = { plan.HighlightRow, plan.FirstVisibleRow, 4, 1, true };
        return plan;
    }

    TListsPageModel model;
    TListsView shown;
    bool listsChanged { false };
};

TEST_F(ListsRefreshTest, AListUsedOnlyThroughAHeadingStyleHasUsageTwoAndTheStyle)
{
    Paragraphs({ "Chapter", "text" });
    const int32_t list = AddList(Multilevel);
    const int32_t heading = AddListStyle("Heading 1", list);
    UseList(0, list, heading);

    // Only a style carries the list, so the usage is luThroughStyle alone and FirstStyle names
    // that style.
    const std::vector<TListUse> uses = CollectListUses(doc, ListFilterAll);
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].ListId, list);
    EXPECT_EQ(uses[0].Usage, luThroughStyle);
    EXPECT_EQ(uses[0].FirstStyle, heading);
}

TEST_F(ListsRefreshTest, ListsComeInOrderOfFirstUseThenThoseOnlyStylesCarry)
{
    Paragraphs({ "one", "two", "three" });
    const int32_t styleOnly = AddList(Bulleted);
    const int32_t second = AddList(Numbered);
    const int32_t first = AddList(Bulleted);
    AddListStyle("Bullets", styleOnly);
    const int32_t numbers = AddListStyle("Numbers", second);
    UseList(0, first);
    UseList(1, second, numbers);
    UseList(2, second);

    // first is used at paragraph 0 and second at paragraph 1, which sets their order. second is
    // used both through Numbers (paragraph 1) and directly (paragraph 2), so both bits are set.
    // styleOnly, carried only by a style no paragraph uses, comes last with usage 0.
    const std::vector<TListUse> uses = CollectListUses(doc, ListFilterAll);
    ASSERT_EQ(uses.size(), 3u);
    EXPECT_EQ(uses[0].ListId, first);
    EXPECT_EQ(uses[0].Usage, luDirect);
    EXPECT_EQ(uses[1].ListId, second);
    EXPECT_EQ(uses[1].Usage, luDirect | luThroughStyle);
    EXPECT_EQ(uses[1].FirstStyle, numbers);
    EXPECT_EQ(uses[2].ListId, styleOnly);
    EXPECT_EQ(uses[2].Usage, 0);

    // The filter keeps one kind.
    const std::vector<TListUse> bulleted = CollectListUses(doc, Bulleted);
    // The filter keeps both bulleted lists in the same order as the unfiltered result.
    ASSERT_EQ(bulleted.size(), 2u);
    EXPECT_EQ(bulleted[0].ListId, first);
    EXPECT_EQ(bulleted[1].ListId, styleOnly);
}

TEST_F(ListsRefreshTest, TheNumberedFilterWithoutNumberedListsShowsThePlaceholder)
{
    Paragraphs({ "one" });
    UseList(0, AddList(Bulleted));
    // The first refresh shows the one bulleted list. The Numbered filter then leaves nothing, so
    // the model empties and reports Placeholder with no highlight.
    EXPECT_EQ(Refresh(ListFilterAll).Change, TListChange::Items);
    const TListsRefreshPlan plan = Refresh(Numbered);
    EXPECT_EQ(plan.Change, TListChange::Placeholder);
    EXPECT_TRUE(model.Lists().empty());
    EXPECT_EQ(plan.HighlightRow, -1);
    // Shown once, the placeholder stays without another change.
    EXPECT_EQ(Refresh(Numbered).Change, TListChange::None);
}

TEST_F(ListsRefreshTest, AnEditedDefinitionOrTheListsChangedFlagRebuildsOtherwiseNothing)
{
    Paragraphs({ "one" });
    const int32_t list = AddList(Numbered);
    UseList(0, list);
    EXPECT_EQ(Refresh().Change, TListChange::Items);
    EXPECT_EQ(Refresh().Change, TListChange::None);

    // Editing a level's text counts as a change even though no paragraph's use of the list
    // changed.
    doc.ListById(list)->Levels[0].LevelText = u"%1)";
    EXPECT_EQ(Refresh().Change, TListChange::Items);
    EXPECT_EQ(Refresh().Change, TListChange::None);

    listsChanged = true;
    // The flag forces a rebuild on its own and is reset by Refresh.
    EXPECT_EQ(Refresh().Change, TListChange::Items);
    EXPECT_FALSE(listsChanged);
}

TEST_F(ListsRefreshTest, TheCaretsListComesIntoViewByWholeColumns)
{
    struct
    {
        // Row 9 with 4 rows per column and 2 columns: from first row 0, rows 0 to 7 show, so first
        // moves by one whole column to 4, showing 4 to 11. Row 2 is above first row 8, so first
        // becomes 0, the start of its column. With 0 rows per column each column still holds one
        // row, so with one column first is the row itself.
        int32_t Row, First, RowsPerColumn, Columns, Expected;
    } const cases[] {
        { 5, 0, 4, 2, 0 }, // shows already
        { 9, 0, 4, 2, 4 }, // its column becomes the last one shown
        { 2, 8, 4, 2, 0 }, // above: its column becomes the first
        { 3, 0, 0, 1, 3 }, // a list lower than one row still shows one per column
        { 7, 0, 0, 0, 7 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirstRowShowingInColumns(c.Row, c.First, c.RowsPerColumn, c.Columns), c.Expected)
            << c.Row << " from " << c.First;
}

} // namespace
