/*
 * Checks the stepped formatting requests (character attributes, paragraph spacing, indents and
 * list levels) along with reset to style, page shrinking, tab settings and the format brush, each
 * sent through doc.Perform on an EditingTest document. Most checks capture State() before the
 * request, which is the stream dump plus every paragraph's format array. They then require exactly
 * one history step, which undo and redo switch back and forth. The fixture installs a fixed
 * predefined font size list for its lifetime, and the derived fixtures inherit it. FormatBrushTest
 * also empties the global format clipboards on teardown.
 */
#include "EditingTestSupport.h"
#include "editing/OperationRequests.h"
#include "model/FormatDescriptions.h"
#include "model/Section.h"
#include "model/Style.h"
#include "model/StyleList.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class FormattingStepsTest : public EditingTest
{
protected:
    // Saves the global predefined size list and installs sixteen known sizes, so the ±2000 steps
    // below have fixed neighbours; the destructor puts the saved list back because the options are
    // shared by every test.
    FormattingStepsTest() : m_savedSizes(GetOptions().General.FontSizes)
    {
        GetOptions().General.FontSizes = { 16, 18, 20, 22, 24, 28, 32, 36,
                                           40, 44, 48, 52, 56, 72, 96, 144 };
    }
    ~FormattingStepsTest() override { GetOptions().General.FontSizes = m_savedSizes; }

    // The request carries no range, so it acts on whatever Select or PlaceCaret set up just
    // before.
    void StepChar(TCharAttr attr, int32_t step)
    {
        doc.Perform(
            TStepCharAttributeRequest { .Attribute = static_cast<int32_t>(attr), .Step = step });
    }

    // Only a pointer to the range goes into the request, so the range must outlive the Perform
    // call.
    void StepPar(uint8_t kind, int32_t step, const TTextRange& range)
    {
        doc.Perform(TStepParagraphFormatRequest {
            .Fragment = nullptr, .Range = &range, .Kind = kind, .Step = step });
    }

    // CharAttr reports the character before the offset it gets, so adding one reads the character
    // at the offset itself: At(0, 3) is the fourth character.
    int32_t At(int32_t paragraph, int32_t offset, TCharAttr attr)
    {
        return CharAttr(paragraph, offset + 1, attr);
    }

    // Undo gives back the streams and formats as they were, redo the changed ones.
    void ExpectUndoRedo(const std::string& before)
    {
        const std::string after = State();
        // Requires that the request recorded exactly one step; Undo(true) must give back the
        // captured string and Redo the changed one.
        ASSERT_EQ(doc.History.size(), 1u);
        doc.Undo(true);
        EXPECT_EQ(State(), before);
        doc.Redo();
        EXPECT_EQ(State(), after);
    }

    // One string covers both text with its runs and every paragraph format, so a single comparison
    // catches any change.
    std::string State() { return Streams() + Formats(); }

    std::string Formats()
    {
        std::string text;
        // One line per paragraph, with each format attribute written as a number and a comma.
        for (int32_t p = 0; p < doc.ParCount(); ++p) {
            for (int a = 0; a < TParFormat::Count; ++a)
                text += std::to_string(doc.Par(p)->Format[a]) + ",";
            text += "\n";
        }
        return text;
    }

    // "Quote", based on "Normal" (added when the document has no styles), indenting
    // 360 twips on the given side.
    int32_t AddQuoteStyle(TParAttr indent)
    {
        // Normal is added only to an empty list, so it lands at index 0, which BasedOn = 0 points
        // at; with styles already present, index 0 is whatever style comes first.
        if (doc.Styles->Count() == 0) {
            auto normal = std::make_unique<TStyle>(doc.Styles.get());
            normal->Name = normal->DisplayName = "Normal";
            doc.Styles->Add(std::move(normal));
        }
        auto quote = std::make_unique<TStyle>(doc.Styles.get());
        quote->Name = quote->DisplayName = "Quote";
        quote->BasedOn = 0;
        quote->ParDiffs[indent] = 360;
        // The index Add returns is what tests store in Format[TParAttr::Style].
        return doc.Styles->Add(std::move(quote));
    }

private:
    std::vector<int32_t> m_savedSizes;
};

TEST_F(FormattingStepsTest, SteppedCharacterValuesFollowPredefinedSizesPercentAndLimits)
{
    struct Case
    {
        TCharAttr Attr;
        int32_t Value;
        int32_t Step;
        int32_t Expected;
    };
    // Steps of ±2000 go to the neighbouring size in the fixture's list (16 has none below, 23
    // rises to 24), 2150 scales by 150 %, and smaller steps are added and then clamped: 3 - 5
    // stops at 2, 1990 + 1000 at 2000, spacing at 20000 and the offset at -1000.
    const Case cases[] = {
        { TCharAttr::Size, 144, 2000, 144 }, // 72 pt has no larger predefined size
        { TCharAttr::Size, 23, 2000, 24 },   // 11.5 pt goes up to 12
        { TCharAttr::Size, 24, -2000, 22 },
        { TCharAttr::Size, 16, -2000, 16 },
        { TCharAttr::Size, 20, 1, 21 },
        { TCharAttr::Size, 20, 2150, 30 }, // 150 %
        { TCharAttr::Size, 3, -5, 2 },
        { TCharAttr::Size, 1990, 1000, 2000 },
        { TCharAttr::CharSpacing, 5, 10, 16 }, // from the even value 6
        { TCharAttr::CharSpacing, 19990, 100, 20000 },
        { TCharAttr::VertOffset, -995, -10, -1000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.Attr)) + " " + std::to_string(c.Value) +
                     " " + std::to_string(c.Step));
        // Each case rewrites paragraph 0 as "word" with the attribute set, then settles before
        // selecting all four characters.
        TParagraphBuilder(*doc.Par(0)).Attr(c.Attr, c.Value).Text("word").End();
        Settle();
        Select(0, 0, 0, 4);
        const std::string before = State();
        StepChar(c.Attr, c.Step);
        EXPECT_EQ(At(0, 0, c.Attr), c.Expected);
        EXPECT_EQ(At(0, 3, c.Attr), c.Expected);
        // A step that leaves the value as it was records no history at all; any change is one
        // undoable step.
        if (c.Expected != c.Value)
            ExpectUndoRedo(before);
        else
            EXPECT_TRUE(doc.History.empty());
        // Clears the step so the next case's history checks start from empty.
        doc.FreeHistory();
    }
}

TEST_F(FormattingStepsTest, MixedSizesStepEachRunFromItsOwnValueInOneStep)
{
    Paragraphs({ "", "tail" });
    TParagraphBuilder(*doc.Par(0))
        .Attr(TCharAttr::Size, 20)
        .Text("aa")
        .Attr(TCharAttr::Size, 30)
        .Text("bb")
        .End();
    Settle();
    // Covers "abb" of paragraph 0 and "ta" of paragraph 1, leaving the first and last characters
    // outside.
    Select(0, 1, 1, 2);
    const std::string before = State();
    // The step of 2 is added to each run's own size: 20 becomes 22, 30 becomes 32 and the second
    // paragraph's default size grows by 2, all in one step.
    StepChar(TCharAttr::Size, 2);
    EXPECT_EQ(At(0, 0, TCharAttr::Size), 20); // before the selection
    EXPECT_EQ(At(0, 1, TCharAttr::Size), 22);
    EXPECT_EQ(At(0, 2, TCharAttr::Size), 32);
    EXPECT_EQ(At(0, 3, TCharAttr::Size), 32);
    const int32_t normal = DefaultCharFormat()[TCharAttr::Size];
    EXPECT_EQ(At(1, 1, TCharAttr::Size), normal + 2);
    EXPECT_EQ(At(1, 2, TCharAttr::Size), normal); // after the selection
    EXPECT_TRUE(doc.HasSelection());
    ExpectUndoRedo(before);
}

TEST_F(FormattingStepsTest, SpacingAndIndentStepsKeepTheirLimits)
{
    struct Case
    {
        uint8_t Kind;
        int32_t Step;
        TParAttr Attr;
        int32_t Value;
        int32_t First; // first-line indent before
        int32_t Expected;
        int32_t ExpectedFirst;
    };
    const Case cases[] = {
        { 3, 0, TParAttr::SpaceBefore, -20, 0, 340, 0 }, // automatic spacing
        { 2, 0, TParAttr::SpaceBefore, -20, 0, 0, 0 },
        { 2, 0, TParAttr::SpaceBefore, 30, 0, 0, 0 },
        { 5, 0, TParAttr::SpaceAfter, 120, 0, 180, 0 },
        { 0, 360, TParAttr::LeftIndent, 0, 0, 360, 0 },
        { 0, -720, TParAttr::LeftIndent, 360, -360, 360, -360 }, // hanging line stays visible
        { 0, -720, TParAttr::LeftIndent, 360, 0, 0, 0 },
        { 1, 360, TParAttr::LeftIndent, 0, 0, 360, -360 }, // first line stays put
        { 1, -720, TParAttr::LeftIndent, 360, -360, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Kind) + " " + std::to_string(c.Value));
        // Rebuilding the paragraphs each case keeps one row's formats from leaking into the next.
        Paragraphs({ "one", "two" });
        for (int32_t p = 0; p < 2; ++p) {
            doc.Par(p)->Format[c.Attr] = c.Value;
            doc.Par(p)->Format[TParAttr::FirstIndent] = c.First;
        }
        const std::string before = State();
        // The range runs from paragraph 0 into paragraph 1, so both paragraphs are stepped.
        StepPar(c.Kind, c.Step, Range(0, 1, 1, 1));
        for (int32_t p = 0; p < 2; ++p) {
            EXPECT_EQ(doc.Par(p)->Format[c.Attr], c.Expected);
            EXPECT_EQ(doc.Par(p)->Format[TParAttr::FirstIndent], c.ExpectedFirst);
        }
        // Rows whose values were already at their limit change nothing and are not checked for a
        // step.
        if (before != State())
            ExpectUndoRedo(before);
        doc.FreeHistory();
    }
}

TEST_F(FormattingStepsTest, MoreSpaceStopsAtFortyPercentOfThePageHeight)
{
    Paragraphs({ "one" });
    // The limit is 40 % of the section's page height; starting 10 below it, one step lands exactly
    // on the limit instead of passing it.
    const int32_t limit = doc.SectionAt(0)->PageParams[TPageParams::ppHeight] * 40 / 100;
    doc.Par(0)->Format[TParAttr::SpaceBefore] = limit - 10;
    StepPar(3, 0, Range(0, 0, 0, 0));
    EXPECT_EQ(doc.Par(0)->Format[TParAttr::SpaceBefore], limit);
}

TEST_F(FormattingStepsTest, ListLevelStepsMoveOnlyListParagraphsWithinLevelsZeroToEight)
{
    Paragraphs({ "plain", "listed", "deepest" });
    doc.Par(1)->Format[TParAttr::List] = 1;
    doc.Par(1)->Format[TParAttr::ListLevel] = 0;
    doc.Par(2)->Format[TParAttr::List] = 1;
    doc.Par(2)->Format[TParAttr::ListLevel] = 8;
    const std::string before = State();
    // Paragraph 0 is in no list and keeps the default level, while level 8 cannot go deeper.
    StepPar(7, 0, Range(0, 0, 2, 0));
    EXPECT_EQ(doc.Par(0)->Format[TParAttr::ListLevel], DefaultParFormat()[TParAttr::ListLevel]);
    EXPECT_EQ(doc.Par(1)->Format[TParAttr::ListLevel], 1);
    EXPECT_EQ(doc.Par(2)->Format[TParAttr::ListLevel], 8);
    // Undoing first means the opposite step starts from the original levels: level 0 cannot go
    // higher and 8 becomes 7.
    doc.Undo(true);
    EXPECT_EQ(State(), before);

    StepPar(6, 0, Range(0, 0, 2, 0));
    EXPECT_EQ(doc.Par(1)->Format[TParAttr::ListLevel], 0);
    EXPECT_EQ(doc.Par(2)->Format[TParAttr::ListLevel], 7);
}

TEST_F(FormattingStepsTest, ASingleLevelListGrowsLevelsAndDeeperParagraphsShareIndents)
{
    Paragraphs({ "first", "second", "third" });
    // The reference stays usable after the unique_ptr moves into ListTable, since the list object
    // itself does not move.
    auto created = std::make_unique<TAutoList>();
    created->SingleLevel = 1;
    created->Levels[0].NumberingType = 0;
    created->Levels[0].LevelText = u"\x0000.";
    TAutoList& list = *created;
    const int32_t id = doc.ListTable.Add(std::move(created));
    // All three paragraphs start at level 0 with left indent 720 and a hanging first line of -360.
    for (int32_t p = 0; p < 3; ++p) {
        doc.Par(p)->Format[TParAttr::List] = id;
        doc.Par(p)->Format[TParAttr::ListLevel] = 0;
        doc.Par(p)->Format[TParAttr::FirstIndent] = -360;
        doc.Par(p)->Format[TParAttr::LeftIndent] = 720;
    }
    const std::string before = State();

    // The first step down turns the list into nine levels, each 360 twips further in.
    StepPar(7, 0, Range(0, 0, 0, 0));
    // Level 2 sits two steps in at 720 + 2 × 360 = 1440, paragraph 0 at level 1 gets 720 + 360 =
    // 1080, and the first level's text is kept.
    EXPECT_EQ(list.SingleLevel, 0);
    EXPECT_EQ(list.Levels[0].LevelText, u"\x0000.");
    EXPECT_EQ(list.Levels[2].ParFormat[TParAttr::LeftIndent], 720 + 2 * 360);
    EXPECT_EQ(doc.Par(0)->Format[TParAttr::ListLevel], 1);
    EXPECT_EQ(doc.Par(0)->Format[TParAttr::LeftIndent], 1080);
    // The undo also turns the list back to single level, so the list change belongs to the same
    // step as the paragraph change.
    doc.Undo(true);
    EXPECT_EQ(State(), before);
    EXPECT_EQ(list.SingleLevel, 1);
    // Redoing and dropping history leaves paragraph 0 at level 1 in the many-level list for the
    // part below.
    doc.Redo();
    doc.FreeHistory();

    // A paragraph moved in later takes the indents the level's paragraphs share.
    doc.Par(0)->Format[TParAttr::LeftIndent] = 1500;
    // Paragraph 0's left indent was set by hand to 1500, so paragraph 1 entering level 1 copies
    // that value instead of 1080.
    StepPar(7, 0, Range(1, 0, 1, 0));
    EXPECT_EQ(doc.Par(1)->Format[TParAttr::ListLevel], 1);
    EXPECT_EQ(doc.Par(1)->Format[TParAttr::LeftIndent], 1500);
}

TEST_F(FormattingStepsTest, ResetToStyleTakesBackDirectFormatRunByRun)
{
    Paragraphs({ "", "heading" });
    TParagraphBuilder(*doc.Par(0)).Attr(TCharAttr::Bold, 1).Text("bold").End();
    // Paragraph 1 takes the Quote style, whose own left indent is 360, while both paragraphs get a
    // direct 720.
    const int32_t heading = AddQuoteStyle(TParAttr::LeftIndent);
    doc.Par(1)->Format[TParAttr::Style] = heading;
    doc.Par(0)->Format[TParAttr::LeftIndent] = 720;
    doc.Par(1)->Format[TParAttr::LeftIndent] = 720;
    Settle();
    TParFormat headingFormat;
    TCharFormat headingChars;
    // The style's resolved paragraph format supplies the left indent paragraph 1 is expected to
    // end with.
    ResolveStyleFormat((*doc.Styles)[heading], &headingChars, &headingFormat, 0);

    // A caret counts as its whole paragraph.
    PlaceCaret(0, 2);
    const std::string before = State();
    // With Character = 1, the caret's whole paragraph loses its direct bold, while the paragraph's
    // own indent is left alone.
    doc.Perform(TResetToStyleRequest { .Fragment = doc.Selection.get(), .Character = 1 });
    EXPECT_EQ(At(0, 1, TCharAttr::Bold), 0);
    EXPECT_EQ(doc.Par(0)->Format[TParAttr::LeftIndent], 720);
    ExpectUndoRedo(before);
    doc.FreeHistory();

    const std::string formats = Formats();
    const TTextRange both = Range(0, 1, 1, 1);
    // With Character = 0 over both paragraphs, paragraph formats go back to their styles.
    // Paragraph 0 gets the default left indent and paragraph 1 gets the Quote's resolved value,
    // keeping its style index, all in one step.
    doc.Perform(TResetToStyleRequest { .Range = &both, .Character = 0 });
    EXPECT_EQ(doc.Par(0)->Format[TParAttr::LeftIndent], DefaultParFormat()[TParAttr::LeftIndent]);
    EXPECT_EQ(doc.Par(1)->Format[TParAttr::LeftIndent], headingFormat[TParAttr::LeftIndent]);
    EXPECT_EQ(doc.Par(1)->Format[TParAttr::Style], heading);
    ASSERT_EQ(doc.History.size(), 1u);
    doc.Undo(true);
    EXPECT_EQ(Formats(), formats);
}

} // namespace

namespace {

// Reuses the helpers and the fixed font size list of the fixture above.
class ShrinkAndTabsTest : public FormattingStepsTest
{};

TEST_F(ShrinkAndTabsTest, AOnePageDocumentCannotShrinkAndStaysAsItWas)
{
    Paragraphs({ "one", "two" });
    const std::string before = State();
    // With only one page there is nothing to lose: no step is recorded and the state stays as it
    // was.
    doc.Perform(TShrinkPageCountRequest {});
    EXPECT_TRUE(doc.History.empty());
    EXPECT_EQ(State(), before);
}

TEST_F(ShrinkAndTabsTest, ShrinkingLosesOnePageInOneStep)
{
    // The helper fills the document past one page and returns the page count.
    const int32_t pages = ParagraphsOverOnePage();
    ASSERT_GE(pages, 2);
    const std::string before = State();

    doc.Perform(TShrinkPageCountRequest {});
    // The request does not repaginate, so the whole document is paginated again before the pages
    // are counted.
    doc.Paginate(0, INT32_MAX - 1);
    EXPECT_EQ(doc.PageCount(), pages - 1);
    // The first character's size drops below the default, which is how the page is lost.
    EXPECT_LT(CharAttr(0, 1, TCharAttr::Size), DefaultCharFormat()[TCharAttr::Size]);
    ExpectUndoRedo(before);
    // ExpectUndoRedo ends on the redone state, so one more undo and a fresh pagination must give
    // back the original page count.
    doc.Undo(true);
    doc.Paginate(0, INT32_MAX - 1);
    EXPECT_EQ(doc.PageCount(), pages);
}

TEST_F(ShrinkAndTabsTest, TabIntervalAndTabTableChangeTogetherAndUndoTogether)
{
    Paragraphs({ "one", "two" });
    Select(0, 1, 1, 1);
    const int32_t interval = doc.DefaultTabStop;
    const std::string formats = Formats();
    // The interval and the table index travel in one request and must form one step.
    const TTabsRequest tabs { .DefaultTabInterval = interval + 360, .TabTableIndex = 3 };
    doc.Perform(TFormatTabsRequest { tabs });
    EXPECT_EQ(doc.DefaultTabStop, interval + 360);
    EXPECT_EQ(doc.Par(0)->Format[TParAttr::TabTable], 3);
    EXPECT_EQ(doc.Par(1)->Format[TParAttr::TabTable], 3);
    const std::string after = Formats();
    ASSERT_EQ(doc.History.size(), 1u);
    doc.Undo(true);
    EXPECT_EQ(doc.DefaultTabStop, interval);
    EXPECT_EQ(Formats(), formats);
    doc.Redo();
    EXPECT_EQ(doc.DefaultTabStop, interval + 360);
    EXPECT_EQ(Formats(), after);

    // Only the interval, with the table left alone.
    doc.FreeHistory();
    // A request with only the interval leaves every paragraph's tab table at 3, so the formats
    // still match the redone state.
    doc.Perform(TFormatTabsRequest { TTabsRequest { .DefaultTabInterval = interval } });
    EXPECT_EQ(doc.DefaultTabStop, interval);
    EXPECT_EQ(Formats(), after);
    // Only the second step is in history, so its undo returns to the interval set by the first.
    doc.Undo(true);
    EXPECT_EQ(doc.DefaultTabStop, interval + 360);
}

} // namespace

namespace {

class FormatBrushTest : public FormattingStepsTest
{
protected:
    // The clipboards are global, so each test's picked formats and style name are cleared when it
    // ends.
    ~FormatBrushTest() override
    {
        FontFormatClipboard() = TFontFormatClipboard {};
        ParFormatClipboard().Present = false;
        ParFormatClipboard().StyleName.clear();
    }
};

TEST_F(FormatBrushTest, PickedFormatsGoOverTheSelectionInOneStep)
{
    Paragraphs({ "alpha beta", "gamma" });
    FontFormatClipboard().Present = true;
    // UnsetCharFormat leaves every attribute unset, so the brush applies only the bold set here;
    // the paragraph side likewise carries only the left indent.
    FontFormatClipboard().Format = UnsetCharFormat();
    FontFormatClipboard().Format[TCharAttr::Bold] = 1;
    ParFormatClipboard().Present = true;
    ParFormatClipboard().Format = UnsetParFormat();
    ParFormatClipboard().Format[TParAttr::LeftIndent] = 720;
    // Covers "beta" of paragraph 0 and "ga" of paragraph 1; the checks read the characters on both
    // sides of each edge.
    Select(0, 6, 1, 2);
    const std::string before = State();

    doc.Perform(TApplyFormatBrushRequest {});
    EXPECT_EQ(At(0, 5, TCharAttr::Bold), 0);
    EXPECT_EQ(At(0, 6, TCharAttr::Bold), 1);
    EXPECT_EQ(At(1, 1, TCharAttr::Bold), 1);
    EXPECT_EQ(At(1, 2, TCharAttr::Bold), 0);
    EXPECT_EQ(doc.Par(0)->Format[TParAttr::LeftIndent], 720);
    EXPECT_EQ(doc.Par(1)->Format[TParAttr::LeftIndent], 720);
    // Character and paragraph changes together make one step.
    ExpectUndoRedo(before);
}

TEST_F(FormatBrushTest, APickedStyleIsAppliedInsteadOfTheFormats)
{
    Paragraphs({ "alpha", "beta" });
    const int32_t index = AddQuoteStyle(TParAttr::RightIndent);
    FontFormatClipboard().Present = true;
    FontFormatClipboard().Format = UnsetCharFormat();
    FontFormatClipboard().Format[TCharAttr::Bold] = 1;
    ParFormatClipboard().Present = true;
    ParFormatClipboard().Format = UnsetParFormat();
    // A style name in the paragraph clipboard takes priority: the Quote's right indent of 360
    // arrives through the style, and the picked bold is not applied.
    ParFormatClipboard().StyleName = "Quote";

    PlaceCaret(1, 2); // a caret: its paragraph takes the style
    doc.Perform(TApplyFormatBrushRequest {});
    EXPECT_EQ(doc.Par(1)->Format[TParAttr::Style], index);
    EXPECT_EQ(doc.Par(1)->Format[TParAttr::RightIndent], 360);
    // Paragraph 0 holds no caret and keeps style 0.
    EXPECT_EQ(doc.Par(0)->Format[TParAttr::Style], 0);
    EXPECT_EQ(At(1, 1, TCharAttr::Bold), 0);
}

} // namespace
