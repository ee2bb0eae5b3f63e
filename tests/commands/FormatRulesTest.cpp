/*
 * Tests the enabling rules of the formatting, list, style-page and pagination commands. Each test
 * sets up some state and then reads Answer for a command id, which gives "enabled" or the first
 * reason code left behind. The state can be the paragraphs' list and style attributes, the
 * selection, the two format clipboards, the main form's tool, the active document or the fake
 * panel pages. The fixture adds six text paragraphs under a style that carries no list. Its
 * helpers add lists, put paragraphs in them and add styles that number with a list, so each case
 * changes only the attribute it is about.
 */
#include "FormatRuleFixture.h"
#include "model/AutoList.h"
#include "model/FormatDescriptions.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "support/TableBuilder.h"

#include <memory>
#include <vector>

namespace {

// Paragraphs 1 to 6 of the main text, "p1" to "p6", outside lists until a test puts
// them in one.
class FormatRules : public FormatRuleTest
{
protected:
    // Runs after FormatRuleTest's constructor, so the document is already active and paragraph 0
    // is prepared before the builder appends more.
    FormatRules()
    {
        // The style the paragraphs have, which carries no list.
        doc.Styles->Add(std::make_unique<TStyle>(doc.Styles.get()));
        // The builder appends after paragraph 0, so paragraph p holds the text "p" followed by p,
        // and paragraph indices match the names.
        TTableBuilder build(doc);
        for (int p = 1; p <= 6; ++p)
            build.Text("p" + std::to_string(p));
    }
    // The clipboards are reached through functions rather than fixture members, so a Present flag
    // a test sets would otherwise still be set when the next test starts.
    ~FormatRules() override
    {
        ParFormatClipboard().Present = false;
        FontFormatClipboard().Present = false;
    }

    // A nine-level list, numbered or bulleted at every level.
    TAutoList& AddList(bool bullets = false)
    {
        // Every level gets the same numbering type: FirstBulletType for a bulleted list, 0 for a
        // numbered one.
        auto list = std::make_unique<TAutoList>();
        for (TListLevel& level : list->Levels)
            level.NumberingType = bullets ? FirstBulletType : 0;
        // The reference is taken before the move, because the unique_ptr is empty afterwards while
        // the object itself lives on in ListTable.
        TAutoList& added = *list;
        doc.ListTable.Add(std::move(list));
        return added;
    }
    void PutInList(int32_t paragraph, const TAutoList& list, int32_t level)
    {
        // Sets the list id and level directly on the paragraph's own format, so the paragraph is
        // not style-controlled.
        doc.Par(paragraph)->Format[TParAttr::List] = list.Id;
        doc.Par(paragraph)->Format[TParAttr::ListLevel] = level;
    }
    // A style that numbers its paragraphs with the list at the level.
    int32_t AddListStyle(const TAutoList& list, int32_t level)
    {
        // The style's ParDiffs carry the list and level. The value Add returns is what tests store
        // in Format[TParAttr::Style] or panels.Style.
        auto style = std::make_unique<TStyle>(doc.Styles.get());
        style->ParDiffs[TParAttr::List] = list.Id;
        style->ParDiffs[TParAttr::ListLevel] = level;
        return doc.Styles->Add(std::move(style));
    }
};

// Nine commands that are enabled with both clipboards filled and a nonzero palette count all
// report drFormatBrushOn once the brush is the tool.
TEST_F(FormatRules, TheFormatBrushDisablesTheCommandsThatWouldChangeItsFormats)
{
    ParFormatClipboard().Present = true;
    FontFormatClipboard().Present = true;
    panels.PaletteCount = 3;
    const int32_t brushCommands[] = { 9020, 9040, 9322, 12020, 12040, 12400, 15800, 15810, 15825 };
    for (int32_t id : brushCommands)
        EXPECT_EQ(Answer(id), "enabled") << id;
    mainForm.Tool = mtFormatBrush;
    for (int32_t id : brushCommands)
        EXPECT_EQ(Answer(id), Code(drFormatBrushOn)) << id;
    // Commands outside the brush's set stay, and the palette's brush needs no document.
    EXPECT_EQ(Answer(9080), "enabled");
    EXPECT_EQ(Answer(15830), "enabled");
    // With no document, 15800 still answers drFormatBrushOn rather than a missing-document reason,
    // so its brush check comes before any document check.
    SetActiveDoc(nullptr);
    EXPECT_EQ(Answer(15800), Code(drFormatBrushOn));
}

// Each paste reads only its own clipboard: filling the font one enables 12040 but leaves 9040
// waiting for a paragraph format.
TEST_F(FormatRules, PastingAFormatNeedsACopiedOne)
{
    EXPECT_EQ(Answer(9040), Code(drNoParaFormatCopied));
    EXPECT_EQ(Answer(12040), Code(drNoFontFormatCopied));
    FontFormatClipboard().Present = true;
    EXPECT_EQ(Answer(9040), Code(drNoParaFormatCopied));
    EXPECT_EQ(Answer(12040), "enabled");
    ParFormatClipboard().Present = true;
    EXPECT_EQ(Answer(9040), "enabled");
}

TEST_F(FormatRules, DocumentsAndRowMarks)
{
    // Without a document, every id here except 12600 answers drNoDocument.
    const int32_t commands[] = { 9020, 9600, 9625, 12020, 12600, 17000 };
    SetActiveDoc(nullptr);
    for (int32_t id : commands)
        EXPECT_EQ(Answer(id), id == 12600 ? "enabled" : Code(drNoDocument)) << id;

    // A second document whose paragraph 1 is the cell "a" and paragraph 2 its row mark, with
    // "after" following.
    TDoc table;
    PrepareFirstParagraph(table);
    TTableBuilder(table).Row({ { "a" } }); // 1 | 2
    TTableBuilder(table).Text("after");
    SetActiveDoc(&table);
    // With the caret on the row mark, only 9600, 9625 and 12600 stay enabled, and the rest answer
    // drOnlyRowMarks.
    table.Caret = Pos(2, 0);
    table.UpdateCurrentFormat();
    for (int32_t id : commands) {
        const bool free = id == 9600 || id == 9625 || id == 12600;
        EXPECT_EQ(Answer(id), free ? "enabled" : Code(drOnlyRowMarks)) << id;
    }
    // Switched back before table goes out of scope, so the active document never points at a
    // destroyed object.
    SetActiveDoc(&doc);
}

TEST_F(FormatRules, ListLevelsMoveWithinZeroToEightAndAlongTheirStyles)
{
    // Levels run from 0 to 8: level 0 has nothing to promote to and level 8 nothing to demote to.
    // A style-controlled paragraph can move only to a level some style of the same list provides.
    TAutoList& list = AddList();
    const int32_t styled = AddListStyle(list, 2); // no style for levels 1 and 3 yet
    struct TCase
    {
        int32_t Level;
        int32_t Style; // NotSet: the paragraph keeps its own
        std::string Promote;
        std::string Demote;
    };
    const TCase cases[] = {
        { 0, NotSet, Code(drNoLevelToPromote), "enabled" },
        { 4, NotSet, "enabled", "enabled" },
        { 8, NotSet, "enabled", Code(drNoLevelToDemote) },
        { 2, styled, Code(drNoStyleForLevel), Code(drNoStyleForLevel) },
    };
    // The styled case must come last, because the earlier cases never reset the paragraph's style.
    for (const TCase& c : cases) {
        PutInList(1, list, c.Level);
        if (c.Style != NotSet)
            doc.Par(1)->Format[TParAttr::Style] = c.Style;
        Select("", 1);
        EXPECT_EQ(Answer(9340), c.Promote) << c.Level;
        EXPECT_EQ(Answer(9342), c.Promote) << c.Level;
        EXPECT_EQ(Answer(9341), c.Demote) << c.Level;
        EXPECT_EQ(Answer(9343), c.Demote) << c.Level;
    }
    // Paragraph 1 is still at level 2 under styled from the last case. A style for level 1 now
    // exists but none for level 3, so only promotion opens.
    AddListStyle(list, 1);
    EXPECT_EQ(Answer(9340), "enabled");
    EXPECT_EQ(Answer(9341), Code(drNoStyleForLevel));

    // Paragraphs outside lists move nowhere; one that can move is enough.
    Select("", 3);
    EXPECT_EQ(Answer(9340), Code(drNoLevelToPromote));
    EXPECT_EQ(Answer(9341), Code(drNoLevelToDemote));
    // A selection spanning paragraph 3, outside any list, and paragraph 4 at level 3 is enough to
    // enable promotion.
    PutInList(4, list, 3);
    Select("3:0-4:1");
    EXPECT_EQ(Answer(9340), "enabled");
}

TEST_F(FormatRules, ContinuingAndResumingNumberingNeedAListBefore)
{
    TAutoList& current = AddList();
    TAutoList& earlier = AddList(); // the same kind of list
    TAutoList& bullets = AddList(true);
    struct TCase
    {
        const char* Name;
        const TAutoList* Before; // the list of paragraph 2
        std::string Continue;
        std::string Resume;
    };
    // Continue needs the very same list above. Resume needs a different numbered list above. A
    // bulleted list above serves neither.
    const TCase cases[] = {
        { "nothing before", nullptr, Code(drListBeginning), Code(drNoListToResume) },
        { "the same list", &current, "enabled", Code(drNoListToResume) },
        { "an equal list", &earlier, Code(drListBeginning), "enabled" },
        { "a bulleted list", &bullets, Code(drListBeginning), Code(drNoListToResume) },
    };
    PutInList(4, current, 0);
    for (const TCase& c : cases) {
        // Id 0 takes paragraph 2 out of every list for the "nothing before" case.
        doc.Par(2)->Format[TParAttr::List] = c.Before ? c.Before->Id : 0;
        Select("", 4);
        EXPECT_EQ(Answer(9350), c.Continue) << c.Name;
        EXPECT_EQ(Answer(9351), c.Resume) << c.Name;
    }
    // The search starts above the first selected paragraph, whatever order the ranges
    // were made in, as the commands do.
    PutInList(2, current, 0);
    // The ranges are given in the order 4 then 2, yet the search starts above paragraph 2. Only
    // paragraphs 0 and 1 lie above it and neither is in a list, so the answer is drListBeginning.
    Select("4:0-4:1 2:0-2:1");
    EXPECT_EQ(Answer(9350), Code(drListBeginning));

    Select("", 5);
    EXPECT_EQ(Answer(9350), Code(drNoAutomaticList));
    Select("3:0-4:1"); // in a list and outside: mixed
    EXPECT_EQ(Answer(9351), Code(drNoAutomaticList));
    PutInList(2, current, 0);
    // Paragraph 6 is in the bulleted list, and the numbered list above it does not let its
    // numbering continue.
    PutInList(6, bullets, 0);
    Select("", 6);
    EXPECT_EQ(Answer(9350), Code(drListBeginning)); // a bullet list has no numbers
    // Paragraph 4's own style is unchanged. Merely adding a style that numbers with current turns
    // continuing into drStyleControlledList.
    AddListStyle(current, 0);
    Select("", 4);
    EXPECT_EQ(Answer(9350), Code(drStyleControlledList));
}

TEST_F(FormatRules, BulletCommandsNeedBulletsAndListsAUniformLevel)
{
    TAutoList& numbers = AddList();
    TAutoList& bullets = AddList(true);
    PutInList(1, numbers, 0);
    PutInList(2, bullets, 0);
    PutInList(3, bullets, 1);
    // Paragraph 1 is numbered, so the bullet command 9530 refuses it while 9564 accepts a single
    // level.
    Select("", 1);
    EXPECT_EQ(Answer(9530), Code(drNoBulletedList));
    EXPECT_EQ(Answer(9532), Code(drNoPictureBullet));
    EXPECT_EQ(Answer(9564), "enabled");
    Select("", 2);
    EXPECT_EQ(Answer(9530), "enabled");
    EXPECT_EQ(Answer(9532), Code(drNoPictureBullet));
    // Paragraphs 2 and 3 share the bulleted list but sit at levels 0 and 1, so 9564 reports mixed
    // levels. 9530 also refuses the mixed selection.
    Select("2:0-3:1");
    EXPECT_EQ(Answer(9564), Code(drMixedListLevels));
    EXPECT_EQ(Answer(9530), Code(drNoBulletedList));
    Select("", 5);
    EXPECT_EQ(Answer(9380), Code(drNoAutomaticList));
    EXPECT_EQ(Answer(9564), Code(drNoAutomaticList));
}

TEST_F(FormatRules, ListNumberSizeStepsNeedRoom)
{
    // Without list paragraphs there is nothing to step, each way with its own reason.
    EXPECT_EQ(Answer(9370), Code(drBulletTooSmall));
    EXPECT_EQ(Answer(9371), Code(drBulletTooBig));
    EXPECT_EQ(Answer(9372), Code(drNumberTooSmall));
    EXPECT_EQ(Answer(9373), Code(drNumberTooBig));
}

TEST_F(FormatRules, ListsPageCommandsNeedAListSelectedThere)
{
    TAutoList& list = AddList();
    PutInList(1, list, 0);
    PutInList(2, list, 0);
    // 9330 needs a list chosen on the panel. 9332 gives no reason at all until the lists page
    // exists.
    EXPECT_EQ(Answer(9330), Code(drNoListHighlighted));
    EXPECT_EQ(Answer(9332), Code(drNoReason));
    panels.ListsPage = true;
    EXPECT_EQ(Answer(9332), "enabled");
    EXPECT_EQ(Answer(9330), Code(drNoListHighlighted));
    panels.List = list.Id;
    // The caret sits on paragraph 3, outside the list, so the list is neither wholly selected nor
    // already holding the selection.
    Select("", 3);
    EXPECT_EQ(Answer(9330), "enabled");
    EXPECT_EQ(Answer(9333), "enabled");
    EXPECT_EQ(Answer(9331), "enabled");
    // Selecting both list paragraphs makes 9333 see the whole list selected and 9331 see the
    // selection already in it.
    Select("1:0-2:1");
    EXPECT_EQ(Answer(9333), Code(drListAllSelected));
    EXPECT_EQ(Answer(9331), Code(drAlreadyInList));
}

TEST_F(FormatRules, StylesPageCommandsNeedAHighlightedStyle)
{
    auto standard = std::make_unique<TStyle>(doc.Styles.get());
    // BuiltInType 0 is what makes 9610 answer drDefaultStyle for this style, while the plain added
    // style stays acceptable.
    standard->BuiltInType = 0;
    const int32_t defaultStyle = doc.Styles->Add(std::move(standard));
    const int32_t ownStyle = doc.Styles->Add(std::make_unique<TStyle>(doc.Styles.get()));
    for (int32_t id : { 9601, 9610, 9620 })
        EXPECT_EQ(Answer(id), Code(drNoReason)) << id;
    panels.Style = defaultStyle;
    EXPECT_EQ(Answer(9601), "enabled");
    EXPECT_EQ(Answer(9610), Code(drDefaultStyle));
    // 9620 also needs a nonzero paragraph count on the panel, which stays 0 until set below.
    EXPECT_EQ(Answer(9620), Code(drNoStyleParagraphs));
    panels.Style = ownStyle;
    panels.StyleParagraphs = 2;
    EXPECT_EQ(Answer(9610), "enabled");
    EXPECT_EQ(Answer(9620), "enabled");
}

TEST_F(FormatRules, FittingToPagesNeedsPrintLayoutAndMoreThanOnePage)
{
    // View mode 1 is refused as not print layout, and 0 is accepted.
    doc.ViewMode = 1;
    EXPECT_EQ(Answer(12310), Code(drNotPrintLayout));
    doc.ViewMode = 0;
    // Pagination is reset and redone so PageCount reflects the seven short paragraphs. The ASSERT
    // stops the test if layout ever spreads them over more than one page.
    doc.ResetPagination();
    doc.PaginateAll();
    ASSERT_EQ(doc.PageCount(), 1);
    EXPECT_EQ(Answer(12310), Code(drOnlyOnePage));
}

} // namespace
