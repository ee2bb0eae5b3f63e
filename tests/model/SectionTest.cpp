/*
 * Tests page setup and section structure. Page parameters get defaults and are clamped. Column
 * geometry is derived from a section format and the page, and explicit column widths can be fitted
 * to the page. TDoc maps main-text paragraphs to sections after recomputing section bounds,
 * follows continuous breaks back to the section whose page setup applies, and merges section
 * formats over a selection.
 */
#include "model/Doc.h"
#include "support/MainTextParagraphs.h"

#include <gtest/gtest.h>

using P = TPageParams;

TEST(PageParams, DefaultsAreLetterPortrait)
{
    TPageParams params;
    SetDefaultPageParams(params);
    // 12240 by 15840 is 8.5 by 11 inches at 1440 twips per inch. The two margins and the text
    // width add up to the page width.
    EXPECT_EQ(params[P::ppWidth], 12240);
    EXPECT_EQ(params[P::ppHeight], 15840);
    EXPECT_EQ(params[P::ppTextWidth], 8640);
    EXPECT_EQ(params[P::ppLeftMargin] + params[P::ppRightMargin] + params[P::ppTextWidth], 12240);
}

TEST(PageParams, ClampingLeavesRoomForText)
{
    TPageParams params;
    SetDefaultPageParams(params);
    params[P::ppWidth] = 1000;
    params[P::ppLeftMargin] = 2000;
    params[P::ppRightMargin] = 500;
    params[P::ppTopMargin] = -5;
    params[P::ppHeaderDistance] = 9000;
    params[P::ppFooterDistance] = -1;
    ClampPageParams(params);
    // The width is raised to 1440, and the left margin is cut to 1260 so that 1260 + 0 + 180 =
    // 1440 leaves 180 for text. Negative values become 0.
    EXPECT_EQ(params[P::ppWidth], 1440);
    EXPECT_EQ(params[P::ppLeftMargin], 1260);
    EXPECT_EQ(params[P::ppRightMargin], 0);
    EXPECT_EQ(params[P::ppTextWidth], 180);
    EXPECT_EQ(params[P::ppTopMargin], 0);
    EXPECT_EQ(params[P::ppHeaderDistance], 6336); // 40 % of 15840
    EXPECT_EQ(params[P::ppFooterDistance], 0);

    params[P::ppHeight] = 99999;
    ClampPageParams(params);
    // The height is capped at 31680, twice the default.
    EXPECT_EQ(params[P::ppHeight], 31680);
}

TEST(ColumnGeometry, EqualColumns)
{
    TPageParams params;
    SetDefaultPageParams(params);
    TSectionFormat format;
    format.ColumnCount = 3;
    format.EqualWidths = 1;
    format.Spacing = 720;
    // Widths are relative to the text area. (8640 - 2 * 720) / 3 = 2400. Column 1 starts at 2400 +
    // 720 = 3120, and its bounds lie halfway into each gap: 3120 - 360 = 2760 and 3120 + 2400 +
    // 360 = 5880.
    const TColumnInfo middle = GetColumnGeometry(format, params, 1);
    EXPECT_EQ(middle.Width, 2400);
    EXPECT_EQ(middle.Left, 3120);
    EXPECT_EQ(middle.LeftBound, 2760);
    EXPECT_EQ(middle.RightBound, 5880);
    const TColumnInfo first = GetColumnGeometry(format, params, 0);
    EXPECT_EQ(first.LeftBound, 0); // nothing to split before the first column
    const TColumnInfo last = GetColumnGeometry(format, params, 2);
    // The last column has no gap after it, so its right bound is its right edge.
    EXPECT_EQ(last.RightBound, last.Left + last.Width);

    // A gap wider than 70 % of the text width is narrowed.
    format.ColumnCount = 2;
    format.Spacing = 6000;
    // 70 % of 8640 is 6048. A spacing of 6000 is kept, giving (8640 - 6000) / 2 = 1320 per column;
    // 8000 is narrowed to 6048.
    EXPECT_EQ(GetColumnGeometry(format, params, 0).Width, 1320);
    format.Spacing = 8000;
    EXPECT_EQ(GetColumnGeometry(format, params, 1).Spacing, 6048);
}

TEST(ColumnGeometry, ExplicitColumnsAndFitting)
{
    TPageParams params;
    SetDefaultPageParams(params);
    TSectionFormat format;
    format.ColumnCount = 2;
    format.EqualWidths = 0;
    // The second value is the width and the third the spacing. Column 1 starts at 2000 + 640 =
    // 2640, its left bound is 2640 - 320 = 2320, and its right bound is 2640 + 4000 = 6640.
    format.Columns[0] = { 0, 2000, 640, 0, 0 };
    format.Columns[1] = { 0, 4000, 999, 0, 0 }; // the last spacing does not count
    const TColumnInfo second = GetColumnGeometry(format, params, 1);
    EXPECT_EQ(second.Left, 2640);
    EXPECT_EQ(second.LeftBound, 2320);
    EXPECT_EQ(second.RightBound, 6640);

    FitColumnWidths(format, params); // 6000 + 640 fill 8640: widths scale by 8000/6000
    // 2000 * 8000 / 6000 = 2666.7 rounds to 2667, and 4000 * 8000 / 6000 = 5333.
    EXPECT_EQ(format.Columns[0].Width, 2667);
    EXPECT_EQ(format.Columns[1].Width, 5333);

    // Columns beyond the record and widths of zero never break anything.
    format.ColumnCount = 500;
    format.Columns.fill({});
    FitColumnWidths(format, params);
    EXPECT_EQ(GetColumnGeometry(format, params, 700).Width, 0);
}

namespace {

// Main text: paragraphs 0-1 in section a, 2-3 in section b, 4 in the final section.
struct ThreeSections
{
    // The paragraph passed with a section ends that section, so paragraph 1 ends a and paragraph 3
    // ends b. The dirty flag makes the next lookup recompute the bounds.
    ThreeSections()
    {
        FreeParagraph(doc.Paragraphs[0]); // the constructor's paragraph is replaced
        doc.Paragraphs.clear();
        doc.StoryCounts = { 0, 0, 0, 0 };
        a = doc.NewSection();
        b = doc.NewSection();
        AppendMainTextParagraph(doc);
        AppendMainTextParagraph(doc, a);
        AppendMainTextParagraph(doc);
        AppendMainTextParagraph(doc, b);
        AppendMainTextParagraph(doc);
        doc.SetFlag(dfSectionBoundsDirty, true);
    }

    TDoc doc;
    TSection* a { nullptr };
    TSection* b { nullptr };
};

} // namespace

TEST(Sections, OneSectionCoversTheMainText)
{
    TDoc doc;
    AppendMainTextParagraph(doc);
    doc.SetFlag(dfSectionBoundsDirty, true);
    // With no explicit sections, the single section spans both main paragraphs and is numbered 0.
    TSection* only = doc.SectionOfParagraph(1);
    EXPECT_EQ(only->FirstParagraph, 0);
    EXPECT_EQ(only->LastParagraph, 1);
    EXPECT_EQ(only->Number, 0);
}

TEST(Sections, BoundsFollowTheSectionBreaks)
{
    ThreeSections t;
    TSection* final = t.doc.Sections.back().get();
    EXPECT_EQ(t.doc.SectionOfParagraph(0), t.a);
    EXPECT_EQ(t.doc.SectionOfParagraph(3), t.b);
    EXPECT_EQ(t.doc.SectionOfParagraph(4), final);
    EXPECT_EQ(t.b->FirstParagraph, 2);
    EXPECT_EQ(t.b->LastParagraph, 3);
    EXPECT_EQ(final->Number, 2);
    EXPECT_EQ(t.doc.SectionOfParagraph(99), final); // outside every section
    // SectionsOfRange lists, in order, every section the range touches.
    EXPECT_EQ(t.doc.SectionsOfRange({ { 1, 0 }, { 4, 0 } }),
              (std::vector<TSection*> { t.a, t.b, final }));
}

TEST(Sections, ContinuousBreakStartsNoNewPageSetup)
{
    ThreeSections t;
    // SectionAt steps back from the paragraph's section while the earlier section ends with a
    // continuous break. With both breaks continuous, paragraph 4 resolves to a; once a ends with a
    // next-page break, it stops at b.
    t.a->Format.BreakKind = sbContinuous;
    t.b->Format.BreakKind = sbContinuous;
    EXPECT_EQ(t.doc.SectionAt(4), t.a);
    t.a->Format.BreakKind = sbNextPage;
    EXPECT_EQ(t.doc.SectionAt(4), t.b);
    EXPECT_EQ(t.doc.SectionAt(1), t.a);
}

TEST(Sections, NotesInContinuousViewsBelongToTheLastMainParagraph)
{
    ThreeSections t;
    AppendMainTextParagraph(t.doc);
    TPar* note = NewParagraph(&t.doc);
    // The note paragraph (6) follows main paragraph 5; in view mode 1 it takes the section of the
    // last main paragraph.
    t.doc.Paragraphs.push_back(note);
    t.doc.StoryCounts[siFootnotes] = 1;
    t.doc.ViewMode = 1;
    t.doc.SetFlag(dfSectionBoundsDirty, true);
    EXPECT_EQ(t.doc.SectionOfParagraph(6), t.doc.Sections.back().get());
}

TEST(Sections, SelectionFormatMergesColumnLayouts)
{
    ThreeSections t;
    t.a->Format.ColumnCount = 2;
    t.b->Format.ColumnCount = 3;
    t.b->Format.BreakKind = sbOddPage;
    t.doc.Selection->SetRange(0, 0, 3, 1);
    const TSectionFormat merged = t.doc.GetSelectionSectionFormat();
    // The selection spans a and b, whose column counts differ, so the merge reports NotSet, while
    // the spacing both share, 720, survives.
    EXPECT_EQ(merged.ColumnCount, NotSet);
    EXPECT_EQ(merged.BreakKind, sbNextPage);
    EXPECT_EQ(merged.Spacing, 720);

    t.doc.Selection->SetRange(2, 0, 2, 1); // inside one section
    EXPECT_EQ(t.doc.GetSelectionSectionFormat().ColumnCount, 3);
}

TEST(Sections, EndsInRangeOnlyWithTheBreak)
{
    ThreeSections t;
    // A range must reach past offset 1 of paragraph 1, a's last paragraph, to contain a's break.
    t.doc.UpdateSectionBounds();
    EXPECT_FALSE(SectionEndsInRange(*t.a, { { 0, 0 }, { 1, 1 } }));
    EXPECT_TRUE(SectionEndsInRange(*t.a, { { 0, 0 }, { 1, 2 } }));
    EXPECT_TRUE(SectionEndsInRange(*t.a, { { 0, 0 }, { 2, 0 } }));
}
