/*
 * Tests the list operations of a document. They cover applying a list (levels from indent steps,
 * typed labels removed, empty paragraphs skipped), removing and deleting lists, copying and
 * changing list definitions, and stepping the number size. They also cover joining pasted lists
 * with equal neighbours, the list queries, the style list dialog and conversion to typed labels.
 * The fixture ensures a style exists and builds lists owned by doc.ListTable, handing back
 * references. Most tests run an operation through doc.Perform, check paragraph formats, then undo
 * and compare with a ListFormats snapshot. Dialogs are replaced by functions registered with
 * SetListFormatEditor and SetMessagePresenter, which are unregistered afterwards.
 */
#include "EditingTestSupport.h"
#include "editing/ListSubOperations.h"
#include "editing/OperationRequests.h"
#include "foundation/CodePages.h"
#include "foundation/MessageDialog.h"
#include "model/AutoList.h"
#include "model/ListFormatDialog.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/StyleManager.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class ListOperationsTest : public EditingTest
{
protected:
    ListOperationsTest()
    {
        // Several tests use style index 0, so an empty style table gets the Normal style first.
        if (doc.Styles->Count() == 0)
            GetStyleManager().EnsureNormalStyle(*doc.Styles);
    }

    // A decimal list registered with the document; nine levels with "1.", "1.1." ...
    // texts and hanging indents that grow by 720 twips a level.
    TAutoList& NewList(bool nineLevels, int32_t type = 0)
    {
        auto list = std::make_unique<TAutoList>();
        // SingleLevel is 0 for a nine-level list and 1 for a single-level one.
        list->SingleLevel = nineLevels ? 0 : 1;
        for (int32_t level = 0; level < ListLevelCount; ++level) {
            TListLevel& record = list->Levels[static_cast<size_t>(level)];
            record.NumberingType = type;
            for (int32_t shown = 0; shown <= level; ++shown)
                record.LevelText += std::u16string { static_cast<char16_t>(shown), u'.' };
            record.ParFormat[TParAttr::FirstIndent] = -360;
            // Left indents are 720 at level 0, 1440 at level 1 and 2160 at level 2; the -360 first
            // line hangs the label.
            record.ParFormat[TParAttr::LeftIndent] = 720 * (level + 1);
        }
        // The reference is taken before the move, because the move leaves list empty.
        TAutoList& result = *list;
        doc.ListTable.Add(std::move(list));
        return result;
    }

    // An equal definition registered as a list of its own.
    TAutoList& CopyOf(const TAutoList& list)
    {
        auto copy = std::make_unique<TAutoList>();
        copy->Assign(list);
        TAutoList& result = *copy;
        doc.ListTable.Add(std::move(copy));
        return result;
    }

    // Writes the same indents NewList gives the level, so a paragraph agrees with its level until
    // a test changes it.
    void SetList(int32_t paragraph, const TAutoList& list, int32_t level = 0)
    {
        TParFormat& format = doc.Par(paragraph)->Format;
        format[TParAttr::List] = list.Id;
        format[TParAttr::ListLevel] = level;
        format[TParAttr::FirstIndent] = -360;
        format[TParAttr::LeftIndent] = 720 * (level + 1);
    }

    void SetIndents(int32_t paragraph, int32_t firstLine, int32_t left)
    {
        doc.Par(paragraph)->Format[TParAttr::FirstIndent] = firstLine;
        doc.Par(paragraph)->Format[TParAttr::LeftIndent] = left;
    }

    void SelectAll()
    {
        const int32_t last = doc.StoryLast(siMainText);
        // Ending at Length() takes in the last paragraph's mark.
        Select(0, 0, last, doc.Par(last)->Length());
    }

    int32_t ListOf(int32_t paragraph) { return doc.Par(paragraph)->Format[TParAttr::List]; }
    int32_t LevelOf(int32_t paragraph) { return doc.Par(paragraph)->Format[TParAttr::ListLevel]; }
    int32_t Indent(int32_t paragraph, TParAttr attr) { return doc.Par(paragraph)->Format[attr]; }

    // Every paragraph's list, level and two indents, for comparing before and after undo.
    std::vector<std::array<int32_t, 4>> ListFormats()
    {
        std::vector<std::array<int32_t, 4>> formats;
        for (int32_t p = 0; p <= doc.StoryLast(siMainText); ++p)
            formats.push_back({ ListOf(p), LevelOf(p), Indent(p, TParAttr::FirstIndent),
                                Indent(p, TParAttr::LeftIndent) });
        return formats;
    }
};

TEST_F(ListOperationsTest, IndentStepsBecomeOutlineLevelsOfANineLevelList)
{
    struct TCase
    {
        std::vector<int32_t> Indents;
        std::vector<int32_t> Levels;
    };
    const TCase cases[] = {
        { { 0, 720, 1440 }, { 0, 1, 2 } },
        { { 1440, 0, 720, 0 }, { 2, 0, 1, 0 } },
        // More steps than levels below the first: the indents say nothing.
        { { 0, 100, 200, 300, 400, 500, 600, 700, 800 }, { 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        // One step only: nothing to tell apart.
        { { 720, 720 }, { 0, 0 } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Indents.size());
        Paragraphs({ "a" });
        // Adds one more paragraph for each indent after the first.
        for (size_t i = 1; i < c.Indents.size(); ++i)
            TTableBuilder(doc).Text("a");
        Settle();
        TAutoList& list = NewList(true);
        for (size_t i = 0; i < c.Indents.size(); ++i)
            SetIndents(static_cast<int32_t>(i), 0, c.Indents[i]);
        const auto before = ListFormats();
        SelectAll();

        // The distinct left indents, ranked from the smallest, become levels, so {1440, 0, 720, 0}
        // gives levels 2, 0, 1, 0.
        doc.Perform(TApplyListRequest { .List = list });

        for (size_t i = 0; i < c.Indents.size(); ++i) {
            const auto p = static_cast<int32_t>(i);
            EXPECT_EQ(ListOf(p), list.Id);
            EXPECT_EQ(LevelOf(p), c.Levels[i]) << "paragraph " << p;
            // Each level takes the level's own indents while the list has no paragraphs
            // of its own that agree on others.
            EXPECT_EQ(Indent(p, TParAttr::LeftIndent), 720 * (c.Levels[i] + 1));
        }
        // Undo has to restore the list, level and both indents of every paragraph.
        doc.Undo(true);
        EXPECT_EQ(ListFormats(), before);
    }
}

TEST_F(ListOperationsTest, TypedLabelsGiveWayToTheListLabel)
{
    struct TCase
    {
        std::string Text;
        std::string After;
    };
    // Each case pairs a typed paragraph with the text left once the list is applied.
    const TCase cases[] = {
        { "1) First", "First" },
        { "- item", "item" },
        { "-\titem", "item" },
        { "* 7 days", "7 days" },
        { "(b) second", "second" },
        { "-5", "-5" },
        { "- ", "- " },           // nothing after the bullet's blank
        { "-- item", "-- item" }, // a hyphen is no bullet before another character
        { "(0000000001) x", "x" },
        { "(00000000001) x", "(00000000001) x" }, // 13 characters: too long for a label
        { "Plain words", "Plain words" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        Paragraphs({ c.Text });
        TAutoList& list = NewList(false);
        // The caret stands at the end of the typed text.
        PlaceCaret(0, static_cast<int32_t>(c.Text.size()));

        doc.Perform(TApplyListRequest { .List = list });

        EXPECT_EQ(ListOf(0), list.Id);
        EXPECT_EQ(Text(), c.After);
        // The caret stays at the end of the text it stood behind.
        EXPECT_EQ(doc.Caret.Offset, static_cast<int32_t>(c.After.size()));
        doc.Undo(true);
        // Undo brings the typed label back and takes the list away.
        EXPECT_EQ(Text(), c.Text);
        EXPECT_EQ(ListOf(0), 0);
    }
}

TEST_F(ListOperationsTest, SelectionFollowsTheRemovedLabel)
{
    Paragraphs({ "1. alpha beta", "2. gamma" });
    TAutoList& list = NewList(false);
    // The selection runs from the "b" of "beta" (offset 9) to the end of "2. gamma" (offset 8);
    // removing the three label characters "1. " and "2. " moves the offsets to 6 and 5.
    Select(0, 9, 1, 8);

    doc.Perform(TApplyListRequest { .List = list });

    EXPECT_EQ(Text(), "alpha beta|gamma");
    ASSERT_EQ(doc.Selection->Count(), 1);
    EXPECT_EQ(doc.Selection->Item(0).Start.Offset, 6);
    EXPECT_EQ(doc.Selection->Item(0).End.Paragraph, 1);
    EXPECT_EQ(doc.Selection->Item(0).End.Offset, 5);
}

TEST_F(ListOperationsTest, ApplyingSkipsEmptyParagraphsUnlessAllAreEmpty)
{
    Paragraphs({ "a", "", "b" });
    TAutoList& list = NewList(false);
    SelectAll();
    doc.Perform(TApplyListRequest { .List = list });
    EXPECT_EQ(ListOf(0), list.Id);
    // The empty middle paragraph stays out of the list.
    EXPECT_EQ(ListOf(1), 0);
    EXPECT_EQ(ListOf(2), list.Id);

    // When every selected paragraph is empty, all of them get the list.
    Paragraphs({ "", "" });
    TAutoList& other = NewList(false);
    SelectAll();
    doc.Perform(TApplyListRequest { .List = other });
    EXPECT_EQ(ListOf(0), other.Id);
    EXPECT_EQ(ListOf(1), other.Id);
}

TEST_F(ListOperationsTest, NewParagraphsTakeTheIndentsTheListAlreadyUses)
{
    Paragraphs({ "one", "two", "three" });
    TAutoList& list = NewList(false);
    SetList(0, list);
    SetIndents(0, -200, 500);
    SetList(1, list);
    SetIndents(1, -200, 500);
    PlaceCaret(2, 0);

    // Paragraphs 0 and 1 agree on -200 and 500 rather than the level's -360 and 720, so paragraph
    // 2 takes their indents.
    doc.Perform(TApplyListRequest { .List = list });

    EXPECT_EQ(ListOf(2), list.Id);
    EXPECT_EQ(Indent(2, TParAttr::FirstIndent), -200);
    EXPECT_EQ(Indent(2, TParAttr::LeftIndent), 500);
}

TEST_F(ListOperationsTest, RemovingAListTakesTheIndentsOfAnUnlistedNeighbour)
{
    struct TCase
    {
        const char* Name;
        std::vector<bool> Listed; // paragraphs 0-4; the run is 2-3
        // An unlisted paragraph p gets first indent 10*p and left indent 100*(p+1), so the indents
        // show which neighbour they came from; -1 expects 0.
        int32_t Source;           // the paragraph whose indents the run takes; -1 the style's
    };
    // In these cases an adjacent paragraph before the run wins, then an adjacent one after it,
    // then a farther one before it, and with no unlisted neighbour the style's zero indents apply.
    const TCase cases[] = {
        { "between two", { false, false, true, true, false }, 1 },
        { "before not adjacent, after adjacent", { false, true, true, true, false }, 4 },
        { "only after", { true, true, true, true, false }, 4 },
        { "only before, not adjacent", { false, true, true, true, true }, 0 },
        { "none", { true, true, true, true, true }, -1 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Paragraphs({ "p0", "p1", "p2", "p3", "p4" });
        TAutoList& list = NewList(false);
        for (int32_t p = 0; p < 5; ++p) {
            if (c.Listed[static_cast<size_t>(p)])
                SetList(p, list);
            else
                SetIndents(p, 10 * p, 100 * (p + 1));
        }
        const auto before = ListFormats();
        Select(2, 0, 3, 2);

        doc.Perform(TRemoveListRequest {});

        for (int32_t p : { 2, 3 }) {
            EXPECT_EQ(ListOf(p), 0);
            EXPECT_EQ(LevelOf(p), 0);
            EXPECT_EQ(Indent(p, TParAttr::FirstIndent), c.Source < 0 ? 0 : 10 * c.Source);
            EXPECT_EQ(Indent(p, TParAttr::LeftIndent), c.Source < 0 ? 0 : 100 * (c.Source + 1));
        }
        doc.Undo(true);
        EXPECT_EQ(ListFormats(), before);
    }
}

TEST_F(ListOperationsTest, ListNumberSizeSteps)
{
    struct TCase
    {
        int32_t Size; // NotSet: the level has none, the paragraph's 12 pt count
        bool Grow;
        int32_t Expected;
        bool Possible;
    };
    // Growing 20 gives 24, and 144 cannot grow; shrinking 10 gives 8, 8 cannot shrink, and 100
    // gives 85; an unset size grows to 28.
    const TCase cases[] = {
        { 20, true, 24, true },     { 140, true, 144, true }, { 144, true, 144, false },
        { 10, false, 8, true },     { 8, false, 8, false },   { 100, false, 85, true },
        { NotSet, true, 28, true },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Size << (c.Grow ? " grow" : " shrink"));
        Paragraphs({ "item" });
        TAutoList& list = NewList(false);
        list.Levels[0].CharFormat[TCharAttr::Size] = c.Size;
        SetList(0, list);
        PlaceCaret(0, 1);

        bool reported = false;
        // Called this way, the step only reports whether it is possible; the check below shows
        // that the list keeps its size.
        doc.StepListNumberSize(c.Grow, reported, false);
        EXPECT_EQ(reported, c.Possible);
        EXPECT_EQ(list.Levels[0].CharFormat[TCharAttr::Size], c.Size) << "only asked";

        bool possible = false;
        // Perform writes whether the step was possible into the bool it refers to.
        doc.Perform(TStepListNumberSizeRequest { .Grow = c.Grow, .Possible = possible });
        EXPECT_EQ(possible, c.Possible);
        EXPECT_EQ(list.Levels[0].CharFormat[TCharAttr::Size], c.Possible ? c.Expected : c.Size);
        if (!c.Possible) {
            // A step that is not possible leaves no undo step.
            EXPECT_TRUE(doc.History.empty());
            continue;
        }
        doc.Undo(true);
        EXPECT_EQ(list.Levels[0].CharFormat[TCharAttr::Size], c.Size);
        doc.Redo();
        EXPECT_EQ(list.Levels[0].CharFormat[TCharAttr::Size], c.Expected);
    }
}

TEST_F(ListOperationsTest, InsertedParagraphsContinueAnEqualListNearby)
{
    struct TCase
    {
        int32_t Gap; // unlisted paragraphs between the list and the inserted ones
        bool Joins;
    };
    // The number of unlisted paragraphs between the lists decides: 0 and 9 join, 12 does not.
    for (const TCase c : { TCase { 0, true }, TCase { 9, true }, TCase { 12, false } }) {
        SCOPED_TRACE(c.Gap);
        Paragraphs({ "kept" });
        // The gap paragraphs come first, then the two pasted ones.
        for (int32_t i = 0; i < c.Gap + 2; ++i)
            TTableBuilder(doc).Text(i < c.Gap ? "gap" : "pasted");
        Settle();
        TAutoList& list = NewList(false);
        TAutoList& pasted = CopyOf(list);
        SetList(0, list);
        const int32_t first = c.Gap + 1;
        SetList(first, pasted);
        SetList(first + 1, pasted);
        // AddedLists names the lists an insert brought in; JoinInsertedLists empties it whether or
        // not it joins them.
        doc.AddedLists = { &pasted };

        doc.JoinInsertedLists();

        const int32_t expected = c.Joins ? list.Id : pasted.Id;
        EXPECT_EQ(ListOf(first), expected);
        EXPECT_EQ(ListOf(first + 1), expected);
        EXPECT_TRUE(doc.AddedLists.empty());
    }
}

TEST_F(ListOperationsTest, InsertedParagraphsKeepTheirListBesideADifferentOne)
{
    Paragraphs({ "kept", "pasted" });
    TAutoList& list = NewList(false);
    TAutoList& pasted = NewList(false, 4); // lower-case letters
    SetList(0, list);
    SetList(1, pasted);
    doc.AddedLists = { &pasted };

    // The pasted list numbers differently from its neighbour, so no join takes place.
    doc.JoinInsertedLists();

    EXPECT_EQ(ListOf(1), pasted.Id);
}

TEST_F(ListOperationsTest, AListCopyIsANewListThatLooksTheSame)
{
    Paragraphs({ "one", "two", "three", "four" });
    TAutoList& list = NewList(false);
    for (int32_t p : { 0, 1 }) {
        SetList(p, list);
        SetIndents(p, -100, 900);
        doc.Par(p)->Format[TParAttr::SpaceAfter] = 120;
        // The list's marks are bold where their text is not.
        TParagraphBuilder(*doc.Par(p)).Text(p == 0 ? "one" : "two").Attr(TCharAttr::Bold, 1).End();
    }
    const auto before = ListFormats();
    const std::string streams = Streams();
    // Selects paragraphs 2 and 3 in full.
    Select(2, 0, 3, 4);

    doc.Perform(TApplyListCopyRequest { .List = list });

    const int32_t copyId = ListOf(2);
    ASSERT_NE(copyId, list.Id);
    ASSERT_NE(doc.ListById(copyId), nullptr);
    // The copy has its own id but a definition equal to the original's.
    EXPECT_TRUE(AutoListsEqual(*doc.ListById(copyId), list, 0));
    EXPECT_EQ(ListOf(3), copyId);
    EXPECT_EQ(ListOf(1), list.Id);
    for (int32_t p : { 2, 3 }) {
        EXPECT_EQ(Indent(p, TParAttr::FirstIndent), -100);
        EXPECT_EQ(Indent(p, TParAttr::LeftIndent), 900);
        EXPECT_EQ(doc.Par(p)->Format[TParAttr::SpaceAfter], 120);
        // Reading at Length() gives the mark's format, bold like the list's marks; offset 1 reads
        // the plain first character.
        EXPECT_EQ(CharAttr(p, doc.Par(p)->Length(), TCharAttr::Bold), 1);
        EXPECT_EQ(CharAttr(p, 1, TCharAttr::Bold), 0);
    }
    doc.Undo(true);
    EXPECT_EQ(ListFormats(), before);
    EXPECT_EQ(Streams(), streams);
}

TEST_F(ListOperationsTest, ChangingAListFormatMovesItsParagraphsToTheNewIndents)
{
    Paragraphs({ "one", "two", "other" });
    TAutoList& list = NewList(true);
    SetList(0, list, 0);
    SetList(1, list, 1);
    const auto before = ListFormats();
    // The new definition is a copy of the list with level 1 changed; the list itself is untouched
    // until the request runs.
    TAutoList definition;
    definition.Assign(list);
    definition.Levels[1].ParFormat[TParAttr::LeftIndent] = 2000;
    definition.Levels[1].NumberingType = 4;
    PlaceCaret(2, 0);

    doc.Perform(TChangeListFormatRequest { .List = list, .Definition = definition });

    EXPECT_TRUE(AutoListsEqual(list, definition, 0));
    // Level 0 keeps its 720 indent.
    EXPECT_EQ(Indent(0, TParAttr::LeftIndent), 720) << "level 0 unchanged";
    EXPECT_EQ(Indent(1, TParAttr::LeftIndent), 2000);
    EXPECT_EQ(ListOf(2), 0);
    EXPECT_EQ(doc.Caret.Paragraph, 2);

    doc.Undo(true);
    EXPECT_EQ(list.Levels[1].NumberingType, 0);
    // 1440 is level 1's original indent, 720*(1+1).
    EXPECT_EQ(list.Levels[1].ParFormat[TParAttr::LeftIndent], 1440);
    EXPECT_EQ(ListFormats(), before);
    doc.Redo();
    EXPECT_EQ(list.Levels[1].NumberingType, 4);
    EXPECT_EQ(Indent(1, TParAttr::LeftIndent), 2000);
}

TEST_F(ListOperationsTest, DeletingAListDetachesEveryParagraph)
{
    Paragraphs({ "one", "plain", "two", "three" });
    TAutoList& list = NewList(false);
    SetList(0, list);
    SetList(2, list);
    SetList(3, list);
    // The plain paragraph has zero indents, which paragraph 2 takes on when its list goes.
    SetIndents(1, 0, 0);
    const auto before = ListFormats();
    PlaceCaret(1, 2);

    doc.Perform(TDeleteListRequest { .List = list });

    for (int32_t p = 0; p < 4; ++p)
        EXPECT_EQ(ListOf(p), 0);
    EXPECT_EQ(Indent(2, TParAttr::LeftIndent), 0);
    EXPECT_EQ(doc.ListById(list.Id), &list) << "the definition stays";
    // The caret moves from paragraph 1 to paragraph 0.
    EXPECT_EQ(doc.Caret.Paragraph, 0);
    doc.Undo(true);
    EXPECT_EQ(ListFormats(), before);
}

TEST_F(ListOperationsTest, ListQueries)
{
    Paragraphs({ "zero", "one", "two", "three" });
    TAutoList& list = NewList(true);
    TAutoList& unused = NewList(true);
    SetList(1, list, 0);
    SetList(3, list, 2);

    // The fragment holds one range per paragraph of the list, ending after each paragraph's mark.
    const TPooledFragment paragraphs = doc.ParagraphsOfList(list, TDoc::plAll);
    ASSERT_EQ(paragraphs->Count(), 2);
    EXPECT_EQ(paragraphs->Item(0).Start.Paragraph, 1);
    EXPECT_EQ(paragraphs->Item(1).End.Paragraph, 3);
    EXPECT_EQ(paragraphs->Item(1).End.Offset, doc.Par(3)->Length());
    // A list with no paragraphs yields a fragment holding only the caret.
    EXPECT_TRUE(IsCaretOnly(*doc.ParagraphsOfList(unused, TDoc::plAll)));
    // There are no header or footer paragraphs here, so restricting to them finds none.
    EXPECT_TRUE(IsCaretOnly(*doc.ParagraphsOfList(list, TDoc::plHeadersFooters)));

    // The selection covers paragraph 1 at level 0 and part of unlisted paragraph 2, but not
    // paragraph 3 at level 2. The results here are true exactly when every paragraph of the list
    // at the asked level (NotSet: at any level) is selected.
    Select(1, 0, 2, 1);
    EXPECT_FALSE(doc.SelectionInList(list, NotSet));
    EXPECT_TRUE(doc.SelectionInList(list, 0));
    EXPECT_FALSE(doc.SelectionInList(list, 2));
    EXPECT_FALSE(doc.SelectionInList(unused, NotSet)) << "a list without paragraphs";
    SelectAll();
    EXPECT_TRUE(doc.SelectionInList(list, NotSet));

    EXPECT_FALSE(doc.ListUsedByStyle(list));
    (*doc.Styles)[0].ParDiffs[TParAttr::List] = list.Id;
    EXPECT_TRUE(doc.ListUsedByStyle(list));
    (*doc.Styles)[0].ParDiffs[TParAttr::List] = 0;
}

TEST_F(ListOperationsTest, LevelFormatsAreWhatTheLevelsParagraphsShare)
{
    Paragraphs({ "a", "b", "c" });
    TAutoList& list = NewList(true);
    SetList(0, list, 0);
    SetList(1, list, 0);
    SetList(2, list, 1);
    // The two level-0 paragraphs differ in space after, so the level format leaves it unset.
    doc.Par(0)->Format[TParAttr::SpaceAfter] = 120;
    doc.Par(1)->Format[TParAttr::SpaceAfter] = 240;

    std::array<TParFormat, ListLevelCount> parFormats;
    std::array<TCharFormat, ListLevelCount> charFormats;
    doc.GetListLevelFormats(list, parFormats, charFormats);

    EXPECT_EQ(parFormats[0][TParAttr::LeftIndent], 720);
    EXPECT_EQ(parFormats[0][TParAttr::SpaceAfter], NotSet) << "differs between paragraphs";
    EXPECT_EQ(parFormats[0][TParAttr::List], NotSet);
    EXPECT_EQ(parFormats[0][TParAttr::ListLevel], NotSet);
    EXPECT_EQ(parFormats[0][TParAttr::Style], NotSet);
    EXPECT_EQ(parFormats[1][TParAttr::LeftIndent], 1440);
    // Level 2 has no paragraph (paragraph 2 is at level 1), so its whole format is unset.
    EXPECT_EQ(parFormats[2], UnsetParFormat()) << "a level without paragraphs";
    // The mark carries nothing of its own where it looks like the text.
    EXPECT_EQ(charFormats[0][TCharAttr::Size], NotSet);
}

TEST_F(ListOperationsTest, DeletingAListTakesItFromItsStylesToo)
{
    Paragraphs({ "styled", "direct" });
    TAutoList& list = NewList(false);
    auto style = std::make_unique<TStyle>();
    style->Name = "Listed";
    style->ParDiffs[TParAttr::List] = list.Id;
    style->ParDiffs[TParAttr::ListLevel] = 0;
    // The paragraph refers to the new style by its index.
    const int32_t index = doc.Styles->Add(std::move(style));
    doc.Par(0)->Format[TParAttr::Style] = index;
    SetList(0, list);
    SetList(1, list);

    doc.Perform(TDeleteListRequest { .List = list });

    EXPECT_FALSE((*doc.Styles)[index].HasList());
    EXPECT_EQ(ListOf(0), 0);
    EXPECT_EQ(ListOf(1), 0);
    // Undo gives the list back to both the style and the paragraphs.
    doc.Undo(true);
    EXPECT_EQ((*doc.Styles)[index].ParDiffs[TParAttr::List], list.Id);
    EXPECT_EQ(ListOf(0), list.Id);
    EXPECT_EQ(ListOf(1), list.Id);
}

// What the dialog was offered.
struct TOffer
{
    std::string Caption;
    int32_t Flags { 0 };
    size_t Choices { 0 };
    // Takes ownership of the list the request offered, leaving request.List free for the answer.
    std::unique_ptr<TAutoList> List;
};
// Empty until the editor is called; each test resets it after reading it.
std::optional<TOffer> g_offer;
// False plays Cancel, true plays OK.
bool g_ok = false;

// Records what was offered; on Cancel it returns false, and on OK it answers with a new list whose
// level text is "chosen", at level 2.
bool ChooseOutline(TListFormatRequest& request)
{
    g_offer =
        TOffer { request.Caption, request.Flags, request.Choices.size(), std::move(request.List) };
    if (!g_ok)
        return false;
    request.List = std::make_unique<TAutoList>();
    request.List->Levels[0].LevelText = u"chosen";
    request.Level = 2;
    return true;
}

TEST_F(ListOperationsTest, AStylesListIsEditedThroughTheListDialog)
{
    Paragraphs({ "a" });
    TAutoList& list = NewList(false);
    auto style = std::make_unique<TStyle>();
    style->Name = "Listed";
    style->DisplayName = "Listed";
    style->ParDiffs[TParAttr::List] = list.Id;
    const int32_t index = doc.Styles->Add(std::move(style));
    // LastId before any dialog, used to count the choices and spot the new list.
    const int32_t lists = doc.ListTable.LastId();

    // Without a dialog, and with Cancel, nothing changes.
    doc.EditStyleListFormat(index);
    SetListFormatEditor(ChooseOutline);
    g_ok = false;
    doc.EditStyleListFormat(index);
    ASSERT_TRUE(g_offer.has_value());
    EXPECT_EQ(g_offer->Caption, "\"Listed\" Style - List Format");
    EXPECT_EQ(g_offer->Flags, 3);
    // The number of choices offered equals LastId at this point.
    EXPECT_EQ(g_offer->Choices, static_cast<size_t>(lists));
    ASSERT_NE(g_offer->List, nullptr);
    EXPECT_TRUE(AutoListsEqual(*g_offer->List, list, 0));
    EXPECT_TRUE(doc.History.empty());
    EXPECT_EQ((*doc.Styles)[index].ParDiffs[TParAttr::List], list.Id);

    g_ok = true;
    // OK registers the chosen list under the next id and points the style at it.
    doc.EditStyleListFormat(index);
    SetListFormatEditor(nullptr);
    g_offer.reset();

    ASSERT_EQ(doc.ListTable.LastId(), lists + 1);
    TAutoList* chosen = doc.ListById(lists + 1);
    EXPECT_EQ(chosen->Levels[0].LevelText, u"chosen");
    EXPECT_EQ((*doc.Styles)[index].ParDiffs[TParAttr::List], chosen->Id);
    EXPECT_EQ((*doc.Styles)[index].ParDiffs[TParAttr::ListLevel], 2);
    doc.Undo(true);
    EXPECT_EQ((*doc.Styles)[index].ParDiffs[TParAttr::List], list.Id);

    // The caption names the style as the user reads it, not as the list keeps it.
    const int32_t codePage = GetDefaultCodePage();
    // Code page 1252 makes byte 0xE9 in the display name an "é", which the caption holds in UTF-8
    // as C3 A9.
    SetDefaultCodePage(1252);
    (*doc.Styles)[index].DisplayName = "Caf\xE9";
    SetListFormatEditor(ChooseOutline);
    g_ok = false;
    doc.EditStyleListFormat(index);
    SetListFormatEditor(nullptr);
    // The previous code page is restored so later tests read names as before.
    SetDefaultCodePage(codePage);
    ASSERT_TRUE(g_offer.has_value());
    EXPECT_EQ(g_offer->Caption, "\"Caf\xC3\xA9\" Style - List Format");
    g_offer.reset();
}

TEST_F(ListOperationsTest, ManualListsKeepTheLabelsAsText)
{
    Paragraphs({ "one", "two", "plain" });
    TParagraphBuilder(*doc.Par(1)).Attr(TCharAttr::Italic, 1).Text("two").End();
    TAutoList& list = NewList(false);
    // The level text is placeholder 0 followed by ".", so the labels read "1." and "2.".
    list.Levels[0].LevelText = std::u16string { u'\0', u'.' };
    SetList(0, list);
    SetList(1, list);
    // With the flag set, RenumberLists builds each paragraph's ListLabel.
    doc.SetFlag(dfRenumberLists, true);
    doc.RenumberLists();
    ASSERT_NE(doc.Par(1)->ListLabel, nullptr);
    ASSERT_EQ(doc.Par(1)->ListLabel->Length(), 3) << "\"2.\" and the tab";
    const std::string before = Streams();
    PlaceCaret(1, 2);

    doc.Perform(TConvertToManualListRequest { .List = list });

    for (int32_t p : { 0, 1 }) {
        SCOPED_TRACE(p);
        EXPECT_EQ(ListOf(p), 0);
        // The first label digit is '1' for paragraph 0 and '2' for paragraph 1.
        EXPECT_EQ(doc.WideCharAt(p, 0), u'1' + p);
        EXPECT_EQ(doc.WideCharAt(p, 1), u'.');
        EXPECT_EQ(doc.Par(p)->CodeAt(2), ccTab);
        // The typed label stands where the list label stood: the indents stay.
        EXPECT_EQ(Indent(p, TParAttr::FirstIndent), -360);
        EXPECT_EQ(Indent(p, TParAttr::LeftIndent), 720);
    }
    // Paragraph 1 now holds "2.", the tab, "two" and the mark.
    EXPECT_EQ(doc.Par(1)->Length(), 7);
    // The text after the label keeps its own format.
    EXPECT_EQ(CharAttr(1, 4, TCharAttr::Italic), 1);
    // Offset 4 reads the "o" of "one", just past the three label codes.
    EXPECT_EQ(CharAttr(0, 4, TCharAttr::Size), 24);
    EXPECT_EQ(doc.Caret.Paragraph, 1);
    // The caret shifts by the three label codes, from 2 to 5.
    EXPECT_EQ(doc.Caret.Offset, 5);
    EXPECT_FALSE(doc.HasSelection());
    doc.Undo(true);
    EXPECT_EQ(Streams(), before);
    EXPECT_EQ(ListOf(0), list.Id);
}

// Collects the text of each message while the presenter below is registered.
std::vector<std::string> g_messages;
// The answer handed back to every dialog; mrNo makes the check refuse.
int32_t g_answer = mrNo;

int32_t RecordMessage(TMsgDlgType, const std::string& text, TMsgDlgButtons)
{
    g_messages.push_back(text);
    return g_answer;
}

TEST_F(ListOperationsTest, StyleControlledListsPointToTheStyle)
{
    Paragraphs({ "a" });
    PlaceCaret(0, 0);
    // No style carries a list, so the check passes without a message.
    EXPECT_TRUE(doc.CheckStyleControlledList());

    TAutoList& list = NewList(false);
    TStyle& normal = (*doc.Styles)[0];
    normal.ParDiffs[TParAttr::List] = list.Id;
    g_messages.clear();
    g_answer = mrNo;
    SetMessagePresenter(RecordMessage);

    // The Normal style now carries a list, so the user is asked; the answer No makes the check
    // fail.
    EXPECT_FALSE(doc.CheckStyleControlledList());

    SetMessagePresenter(nullptr);
    normal.ParDiffs[TParAttr::List] = 0;
    ASSERT_EQ(g_messages.size(), 1u);
    const std::string name = "\"" + normal.DisplayName + "\" style";
    EXPECT_EQ(g_messages[0].find("The list format of the selected paragraphs is style-controlled."),
              0u);
    EXPECT_NE(g_messages[0].find("select the associated " + name), std::string::npos);
    EXPECT_NE(g_messages[0].find("characteristics of the " + name + " right now?"),
              std::string::npos);
    // The style name fills the message, and no "%s" placeholder is left in it.
    EXPECT_EQ(g_messages[0].find("%s"), std::string::npos);
}

TEST_F(ListOperationsTest, StyleControlledParagraphsAreLeftAlone)
{
    Paragraphs({ "a", "b" });
    TAutoList& styleList = NewList(false);
    TAutoList& list = NewList(false);
    auto style = std::make_unique<TStyle>();
    style->Name = "Listed";
    style->ParDiffs[TParAttr::List] = styleList.Id;
    const int32_t index = doc.Styles->Add(std::move(style));
    // Paragraph 1's style names styleList, so its list is under the style's control.
    doc.Par(1)->Format[TParAttr::Style] = index;
    SetList(1, styleList);
    SelectAll();

    doc.Perform(TApplyListRequest { .List = list });
    EXPECT_EQ(ListOf(0), list.Id);
    EXPECT_EQ(ListOf(1), styleList.Id);

    SelectAll();
    doc.Perform(TRemoveListRequest {});
    EXPECT_EQ(ListOf(0), 0);
    EXPECT_EQ(ListOf(1), styleList.Id);
}

TEST(ListSubOperations, ExchangeTheirStateBackAndForth)
{
    TDoc doc;
    TAutoList list;
    list.Levels[2].CharFormat[TCharAttr::Size] = 20;
    TCharFormat larger = list.Levels[2].CharFormat;
    larger[TCharAttr::Size] = 24;
    // Redo gives level 2 the larger size and sets dfRenumberLists; Undo puts the old format back.
    TFormatListLevelOperation levelStep(doc, list, 2, larger);
    levelStep.Redo();
    EXPECT_EQ(list.Levels[2].CharFormat[TCharAttr::Size], 24);
    EXPECT_TRUE(doc.Flag(dfRenumberLists));
    levelStep.Undo();
    EXPECT_EQ(list.Levels[2].CharFormat[TCharAttr::Size], 20);

    TAutoList definition;
    definition.SingleLevel = 1;
    definition.Levels[0].LevelText = u"x";
    list.ListId = 7;
    // Redo replaces the whole definition, so levels the definition leaves unset become NotSet,
    // while ListId stays the same; Undo restores the old definition.
    TFormatAutoListOperation listStep(doc, list, definition);
    listStep.Redo();
    EXPECT_EQ(list.SingleLevel, 1);
    EXPECT_EQ(list.Levels[0].LevelText, u"x");
    EXPECT_EQ(list.Levels[2].CharFormat[TCharAttr::Size], NotSet);
    EXPECT_EQ(list.ListId, 7) << "the identity stays";
    listStep.Undo();
    EXPECT_EQ(list.SingleLevel, 0);
    EXPECT_EQ(list.Levels[2].CharFormat[TCharAttr::Size], 20);
}

} // namespace
