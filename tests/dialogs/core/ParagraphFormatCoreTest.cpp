/*
 * Tests the paragraph-format dialog core. It covers the limits for indent and spacing edits, and
 * the mapping between the stored first and left indents and the dialog's leftmost-start and
 * first-line-kind controls. It also covers spacing and line-spacing conversions including the
 * automatic value, outline-level list indices, and the undefined, paste and template-default
 * operations. Most cases build a record from DefaultParFormat, apply one dialog edit and compare
 * the whole record, so untouched fields are checked too.
 */
#include "dialogs/ParagraphFormatCore.h"

#include "model/Section.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TParFormat Indents(int32_t first, int32_t left)
{
    TParFormat f = DefaultParFormat();
    f[TParAttr::FirstIndent] = first;
    f[TParAttr::LeftIndent] = left;
    return f;
}

// The text width is width minus both margins, so it goes negative when the margins exceed the
// page.
TPageParams Page(int32_t width, int32_t left, int32_t right, int32_t height = 15840)
{
    TPageParams page;
    page[TPageParams::ppWidth] = width;
    page[TPageParams::ppHeight] = height;
    page[TPageParams::ppLeftMargin] = left;
    page[TPageParams::ppRightMargin] = right;
    page[TPageParams::ppTextWidth] = width - left - right;
    return page;
}

TEST(ParagraphFormatCoreTest, IndentsAreBoundByTheTextWidthOrElseThePageWidth)
{
    // 12240 minus two 1800 margins leaves 8640.
    EXPECT_EQ(IndentLimitTwips(Page(12240, 1800, 1800)), 8640);
    // Margins wider than the page leave no text width: the page width bounds the indents
    // instead, so that some indent (0 at least) is still valid.
    EXPECT_EQ(IndentLimitTwips(Page(12240, 7000, 7000)), 12240);
    // Margins that sum exactly to the width leave zero text width, which also falls back to the
    // page width.
    EXPECT_EQ(IndentLimitTwips(Page(12240, 6120, 6120)), 12240);
    // A record without a page (a style list without a document) still allows indents.
    EXPECT_EQ(IndentLimitTwips(TPageParams {}), LargestPageExtent);
    // A page width beyond the largest extent is capped at LargestPageExtent.
    EXPECT_EQ(IndentLimitTwips(Page(2'000'000'000, 0, 0)), LargestPageExtent);
    EXPECT_EQ(SpacingLimitTwips(Page(12240, 0, 0, 15840)), 15840);
    // A negative page height falls back to LargestPageExtent for spacing.
    EXPECT_EQ(SpacingLimitTwips(Page(12240, 0, 0, -5)), LargestPageExtent);
}

TEST(ParagraphFormatCoreTest, TheLeftEditShowsTheLeftmostStart)
{
    const struct
    {
        int32_t First, Left, Shown;
    } cases[] {
        { -360, 720, 360 }, // a hanging indent
        { 360, 720, 720 },        { 0, 720, 720 },      { NotSet, 720, 720 },
        { -360, NotSet, NotSet }, { -1440, 720, -720 }, // into the margin
    };
    // Leftmost start is the left indent plus a negative first-line offset, so -360 with 720 shows
    // 360. A positive or unset offset shows the left indent alone, and an unset left indent shows
    // unset.
    for (const auto& c : cases) {
        TParFormat f = Indents(c.First, c.Left);
        EXPECT_EQ(LeftmostStart(f), c.Shown) << c.First << " " << c.Left;
        // Reading back what is shown gives the same record.
        if (c.Shown != NotSet) {
            SetLeftmostStart(f, c.Shown);
            EXPECT_EQ(f, Indents(c.First, c.Left)) << c.First << " " << c.Left;
        }
    }
    TParFormat hanging = Indents(-360, 720);
    // Setting the leftmost start keeps the 360 outdent, so 1000 plus 360 moves the left indent to
    // 1360.
    SetLeftmostStart(hanging, 1000);
    EXPECT_EQ(hanging[TParAttr::LeftIndent], 1360);
    EXPECT_EQ(FirstLineKindOf(hanging), flOutdent);
    EXPECT_EQ(FirstLineKindOf(Indents(0, 0)), flNone);
    EXPECT_EQ(FirstLineKindOf(Indents(5, 0)), flIndent);
    // An unset first-line indent gives kind -1, meaning no choice is shown.
    EXPECT_EQ(FirstLineKindOf(Indents(NotSet, 0)), -1);
}

TEST(ParagraphFormatCoreTest, FirstLineChoicesKeepTheLeftmostStart)
{
    const struct
    {
        const char* Name;
        int32_t First, Left, Kind;
        bool EditHasValue;
        int32_t NewFirst, NewLeft;
    } cases[] {
        { "outdent to indent", -360, 720, flIndent, true, 360, 360 },
        { "outdent to none", -360, 720, flNone, true, 0, 360 },
        { "indent to outdent", 360, 720, flOutdent, true, -360, 1080 },
        { "none to indent takes half an inch", 0, 720, flIndent, false, 720, 720 },
        { "none to outdent takes half an inch", 0, 720, flOutdent, false, -720, 1440 },
        { "an unreadable edit counts as none", 360, 0, flOutdent, false, -720, 720 },
        { "unset first line", NotSet, 720, flIndent, true, 720, 720 },
        { "unset left stays unset", -360, NotSet, flOutdent, true, -360, NotSet },
    };
    // Every switch keeps the leftmost start: -360 with 720 starts at 360, so becoming a 360 indent
    // moves left to 360. Without a usable edit value, half an inch of 720 is used, and an unset
    // left indent stays unset.
    for (const auto& c : cases) {
        TParFormat f = Indents(c.First, c.Left);
        ChooseFirstLineKind(f, c.Kind, c.EditHasValue);
        EXPECT_EQ(f[TParAttr::FirstIndent], c.NewFirst) << c.Name;
        EXPECT_EQ(f[TParAttr::LeftIndent], c.NewLeft) << c.Name;
    }
}

TEST(ParagraphFormatCoreTest, TypedFirstLineSizesKeepTheLeftmostStart)
{
    TParFormat f = Indents(-360, 720);
    // An outdent of 1000 from a leftmost start of 360 puts the left indent at 1360.
    SetFirstLineOffset(f, flOutdent, 1000);
    EXPECT_EQ(f[TParAttr::FirstIndent], -1000);
    EXPECT_EQ(f[TParAttr::LeftIndent], 1360);
    EXPECT_EQ(LeftmostStart(f), 360);

    // A zero outdent becomes no offset, with the left indent at the leftmost start of 360.
    SetFirstLineOffset(f, flOutdent, 0);
    EXPECT_EQ(f, Indents(0, 360));
    EXPECT_EQ(FirstLineKindOf(f), flNone);

    // A size typed while the box shows "(none)" or nothing is an indent.
    for (const int32_t kind : { static_cast<int32_t>(flNone), -1 }) {
        TParFormat g = Indents(0, 360);
        SetFirstLineOffset(g, kind, 200);
        EXPECT_EQ(g, Indents(200, 360));
        EXPECT_EQ(FirstLineKindOf(g), flIndent);
    }

    // Emptying the edit is no first line offset, and the text does not jump.
    TParFormat hanging = Indents(-360, 720);
    // The hanging amount folds into the left indent: 720 minus 360 leaves 360 with first 0.
    ClearFirstLineOffset(hanging);
    EXPECT_EQ(hanging, Indents(0, 360));
}

TEST(ParagraphFormatCoreTest, SpacingConversionsAndAuto)
{
    const struct
    {
        int32_t Edit, Twips;
    } cases[] {
        { 1200, 240 }, { 0, 0 },      { -50, -20 },  // -0.5 pt is automatic
        { -5, -20 },   { -100, -20 }, { 1234, 246 }, // truncated to whole twips
        { -4, 0 },     { -200, -40 },                // no twip, or beyond the range
    };
    // Edits are hundredths of a point, divided by 5 into twips, so 1234 truncates to 246. Any edit
    // from -5 through -100 lands on -20, while -4 is under a twip and -200 stays -40.
    for (const auto& c : cases)
        EXPECT_EQ(ParSpacingEditToTwips(c.Edit), c.Twips) << c.Edit;
    EXPECT_EQ(TwipsToSpacingEdit(AutoSpacingTwips), AutoSpacingEditValue);
    EXPECT_EQ(ParSpacingEditToTwips(2'000'000'000), 400'000'000) << "no overflow";

    int32_t value = 0;
    // Parsing ignores case and surrounding spaces but needs the exact word.
    for (const std::u16string_view text : { u"Auto", u"auto", u" AUTO ", u"aUtO" }) {
        value = 0;
        EXPECT_TRUE(ParseAutoSpacing(text, value));
        EXPECT_EQ(value, AutoSpacingEditValue);
    }
    for (const std::u16string_view text : { u"", u"Aut", u"Autos", u"-1", u"Au to" })
        EXPECT_FALSE(ParseAutoSpacing(text, value));
    std::u16string shown;
    EXPECT_TRUE(FormatAutoSpacing(AutoSpacingEditValue, shown));
    EXPECT_EQ(shown, u"Auto");
    // Only the automatic edit value is formatted as the word; other values are left to numeric
    // display.
    EXPECT_FALSE(FormatAutoSpacing(-99, shown));
}

TEST(ParagraphFormatCoreTest, LineSpacingChoicesAndTheirView)
{
    const struct
    {
        int32_t Kind, Spacing, Multiple;
    } choices[] {
        { lsSingle, 240, 1 },  { lsOneAndHalf, 360, 1 }, { lsDouble, 480, 1 },
        { lsAtLeast, 240, 0 }, { lsExactly, -240, 0 },   { lsMultiple, 720, 1 },
    };
    // Line kinds store twips per line at 240, with Multiple 1, so "multiple" starts at 720, three
    // lines. Point kinds store Multiple 0, and "exactly" is negative.
    for (const auto& c : choices) {
        TParFormat f = DefaultParFormat();
        ChooseLineSpacingKind(f, c.Kind);
        EXPECT_EQ(f[TParAttr::LineSpacing], c.Spacing) << c.Kind;
        EXPECT_EQ(f[TParAttr::LineSpacingMultiple], c.Multiple) << c.Kind;
        // Each choice shows itself again.
        EXPECT_EQ(LineSpacingView(f, c.Kind).Kind, c.Kind) << c.Kind;
    }

    const struct
    {
        const char* Name;
        int32_t Spacing, Multiple, Shown;
        TLineSpacingView View;
    } views[] {
        { "unset spacing", NotSet, 1, lsSingle, { -1, true, true, 0 } },
        { "unset mode", 240, NotSet, -1, { -1, true, true, 0 } },
        { "double", 480, 1, -1, { lsDouble, true, true, 0 } },
        { "two lines typed as multiple", 480, 1, lsMultiple, { lsMultiple, true, false, 200 } },
        { "1.25 lines", 300, 1, lsSingle, { lsMultiple, true, false, 125 } },
        { "at least 12 pt", 240, 0, -1, { lsAtLeast, false, false, 1200 } },
        { "exactly 12 pt", -240, 0, -1, { lsExactly, false, false, 1200 } },
        { "exactly nothing", 0, 0, -1, { lsExactly, false, false, 0 } },
    };
    // A double value of 480 shows as double unless multiple was shown, then as 200, that is 2.00
    // lines. A value of 300 cannot be single, so it shows as multiple 125. Point kinds show
    // hundredths of a point, so 240 twips shows 1200, and an unset spacing or mode gives no kind
    // with an empty edit.
    for (const auto& v : views) {
        TParFormat f = DefaultParFormat();
        f[TParAttr::LineSpacing] = v.Spacing;
        f[TParAttr::LineSpacingMultiple] = v.Multiple;
        const TLineSpacingView view = LineSpacingView(f, v.Shown);
        EXPECT_EQ(view.Kind, v.View.Kind) << v.Name;
        EXPECT_EQ(view.LinesMode, v.View.LinesMode) << v.Name;
        EXPECT_EQ(view.EditEmpty, v.View.EditEmpty) << v.Name;
        // The edit value is compared only when the edit is not empty.
        if (!v.View.EditEmpty) {
            EXPECT_EQ(view.EditValue, v.View.EditValue) << v.Name;
        }
    }
}

TEST(ParagraphFormatCoreTest, TypedLineSpacing)
{
    TParFormat f = DefaultParFormat();
    ChooseLineSpacingKind(f, lsExactly);
    // 12 pt typed with "Exactly" shown stays exact: negative.
    ReadLineSpacing(f, false, lsExactly, 1200);
    EXPECT_EQ(f[TParAttr::LineSpacing], -240);
    EXPECT_EQ(f[TParAttr::LineSpacingMultiple], 0);
    ReadLineSpacing(f, false, lsAtLeast, 1500);
    EXPECT_EQ(f[TParAttr::LineSpacing], 300);
    // In lines mode 250 hundredths of a line times 240 gives 600, with Multiple set to 1.
    ReadLineSpacing(f, true, lsMultiple, 250);
    EXPECT_EQ(f[TParAttr::LineSpacing], 600);
    EXPECT_EQ(f[TParAttr::LineSpacingMultiple], 1);
}

TEST(ParagraphFormatCoreTest, OutlineLevelEntries)
{
    // Level 9 takes index 0 and levels 0 to 8 follow at indices 1 to 9; NotSet, 12 and any other
    // value have no index.
    EXPECT_EQ(OutlineLevelIndex(9), 0);
    EXPECT_EQ(OutlineLevelIndex(0), 1);
    EXPECT_EQ(OutlineLevelIndex(8), 9);
    EXPECT_EQ(OutlineLevelIndex(NotSet), -1);
    EXPECT_EQ(OutlineLevelIndex(12), -1);
    for (int32_t index = 0; index < 10; ++index)
        EXPECT_EQ(OutlineLevelIndex(OutlineLevelOfIndex(index)), index);
    // Index -1 maps back to NotSet.
    EXPECT_EQ(OutlineLevelOfIndex(-1), NotSet);
}

TEST(ParagraphFormatCoreTest, UndefinedPasteAndDefault)
{
    // Unsetting an outdent leaves the text where it started.
    TParFormat f = Indents(-360, 720);
    // The -360 outdent moves into the left indent: 720 minus 360 leaves 360.
    SetParFieldUndefined(f, TParAttr::FirstIndent);
    EXPECT_EQ(f[TParAttr::FirstIndent], NotSet);
    EXPECT_EQ(f[TParAttr::LeftIndent], 360);
    SetParFieldUndefined(f, TParAttr::SpaceAfter);
    EXPECT_EQ(f[TParAttr::SpaceAfter], NotSet);
    SetLineSpacingUndefined(f);
    EXPECT_EQ(f[TParAttr::LineSpacing], NotSet);
    EXPECT_EQ(f[TParAttr::LineSpacingMultiple], NotSet);

    TParFormat own = DefaultParFormat();
    own[TParAttr::Style] = 3;
    own[TParAttr::OutlineLevel] = 2;
    own[TParAttr::List] = 7;
    own[TParAttr::ListLevel] = 1;
    own[TParAttr::InTable] = 1;
    TParFormat copied = UnsetParFormat();
    copied[TParAttr::Alignment] = 2;
    copied[TParAttr::SpaceBefore] = 120;
    copied[TParAttr::TabTable] = 4;
    TParFormat pasted = own;
    // Paste takes every field from the copied record, unset ones included, except Style,
    // OutlineLevel, List, ListLevel and InTable, which the target keeps.
    PasteParFormat(pasted, copied);
    TParFormat expected = copied;
    for (const TParAttr kept : { TParAttr::Style, TParAttr::OutlineLevel, TParAttr::List,
                                 TParAttr::ListLevel, TParAttr::InTable })
        expected[kept] = own[kept];
    EXPECT_EQ(pasted, expected);

    // The template default drops style, list and table membership but keeps the outline level and
    // the other fields.
    const TParFormat forTemplate = DefaultTemplateParFormat(own);
    for (const TParAttr dropped :
         { TParAttr::Style, TParAttr::List, TParAttr::ListLevel, TParAttr::InTable })
        EXPECT_EQ(forTemplate[dropped], NotSet);
    EXPECT_EQ(forTemplate[TParAttr::OutlineLevel], 2);
    EXPECT_EQ(forTemplate[TParAttr::Alignment], own[TParAttr::Alignment]);
}

} // namespace
