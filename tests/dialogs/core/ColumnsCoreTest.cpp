/*
 * Tests the columns dialog core. A TColumnsDialogState pairs the default page with a section
 * format. ColumnsDialogView turns that state into what the dialog shows, and the Change and
 * LoadColumnPreset calls edit the state and return whether anything changed. The helpers build
 * states from presets or from explicit widths, and Rows renders the visible table as one string so
 * each check compares a single line. A fixture on EditingTest builds real sections to test scope
 * listing and ApplyColumnsFormat, including undo.
 */
#include "dialogs/ColumnsCore.h"

#include "editing/EditingTestSupport.h"
#include "foundation/LongArrays.h"
#include "model/ColumnLayouts.h"
#include "model/EngineUtils.h"
#include "model/Section.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Twips per inch; the default text width of 8640 twips is six of these.
constexpr int32_t Inch = 1440;

// The default page: a text width of 6 inches (8640 twips), presets made for it.
TColumnsDialogState StateWith(const TSectionFormat& format)
{
    TColumnsDialogState state;
    SetDefaultPageParams(state.Page);
    SetColumnPresets(state.Page);
    state.Format = format;
    return state;
}

// The page built here only serves SetColumnPresets. The result is copied out of ColumnPresets() by
// kind, so kind must lie in 0..ColumnPresetCount-1.
TSectionFormat Preset(int32_t kind)
{
    TPageParams page;
    SetDefaultPageParams(page);
    SetColumnPresets(page);
    return ColumnPresets()[static_cast<size_t>(kind)];
}

// Builds an unequal-width layout with one column entry per width, all sharing the same per-column
// spacing.
TSectionFormat IndividualColumns(std::initializer_list<int32_t> widths, int32_t spacing = 360)
{
    TSectionFormat format;
    format.ColumnCount = static_cast<int32_t>(widths.size());
    format.EqualWidths = 0;
    // The common spacing of 720 differs from the per-column default of 360, so a test that turns
    // equal widths on can tell which of the two spacings the view uses.
    format.Spacing = 720;
    size_t i = 0;
    for (const int32_t width : widths)
        format.Columns[i++] = { .Width = width, .Spacing = spacing };
    return format;
}

// Reads only the first count entries, so count must not exceed the size of the Columns array.
std::vector<int32_t> Widths(const TSectionFormat& format, int32_t count)
{
    std::vector<int32_t> widths;
    for (int32_t i = 0; i < count; ++i)
        widths.push_back(format.Columns[static_cast<size_t>(i)].Width);
    return widths;
}

// The rows as "column:width/spacing", a disabled edit in brackets, "-" for no spacing edit.
std::string Rows(const TColumnsView& view)
{
    // Rows the view hides are skipped, and each shown row ends with a space. For example, one
    // column with a disabled width of 8640 and no spacing edit gives "1:[8640]/- ".
    std::string text;
    for (const TColumnRowView& row : view.Rows) {
        if (!row.Shown)
            continue;
        const auto edit = [](bool enabled, int32_t value) {
            return enabled ? std::to_string(value) : "[" + std::to_string(value) + "]";
        };
        text += std::to_string(row.Column) + ":" + edit(row.WidthEnabled, row.Width) + "/" +
                (row.SpacingShown ? edit(row.SpacingEnabled, row.Spacing) : "-") + " ";
    }
    return text;
}

} // namespace

// LineBetween is set to 1, yet its box stays hidden, because a single column has nothing to draw a
// line between.
TEST(ColumnsDialogView, OneColumnShowsTheTextWidthAndHidesWhatNeedsTwo)
{
    TSectionFormat format = Preset(cpOne);
    format.LineBetween = 1;
    const TColumnsView view = ColumnsDialogView(StateWith(format));
    EXPECT_FALSE(view.CountEmpty);
    EXPECT_EQ(view.Count, 1);
    EXPECT_FALSE(view.LineBetweenShown);
    EXPECT_FALSE(view.EqualWidthShown);
    EXPECT_TRUE(view.TableLabelsShown);
    EXPECT_FALSE(view.SpacingLabelShown);
    EXPECT_FALSE(view.ScrollBarShown);
    EXPECT_EQ(Rows(view), "1:[8640]/- ");
    EXPECT_EQ(view.Preset, cpOne);
}

// A NotSet count stands for a selection over sections with different counts. The view then shows
// no table and no preset, and the three-state boxes come out Grayed.
TEST(ColumnsDialogView, MixedCountShowsAnEmptyCountAndNoTable)
{
    TSectionFormat format = Preset(cpTwo);
    format.ColumnCount = NotSet;
    format.EqualWidths = NotSet;
    format.LineBetween = NotSet;
    const TColumnsView view = ColumnsDialogView(StateWith(format));
    EXPECT_TRUE(view.CountEmpty);
    EXPECT_FALSE(view.TableLabelsShown);
    EXPECT_FALSE(view.SpacingLabelShown);
    EXPECT_FALSE(view.ScrollBarShown);
    EXPECT_EQ(Rows(view), "");
    EXPECT_EQ(view.Preset, -1);
    EXPECT_EQ(view.LineBetween, TCheckState::Grayed);
    EXPECT_TRUE(view.EqualWidthShown);
    EXPECT_EQ(view.EqualWidth, TCheckState::Grayed);
}

TEST(ColumnsDialogView, TableScrollsOverIndividualColumnsOnly)
{
    // TopRow is what the state asks for, and ShownTop is what the view clamps it to. Five columns
    // with three visible rows give a ScrollMax of 2, so 7 becomes 2 and -4 becomes 0.
    struct TCase
    {
        int32_t TopRow;
        const char* Rows;
        int32_t ShownTop;
    };
    // Five columns of individual widths, 360 apart; the last has no spacing edit.
    const TSectionFormat individual = IndividualColumns({ 1000, 1100, 1200, 1300, 1400 });
    for (const TCase& c : { TCase { 0, "1:1000/360 2:1100/360 3:1200/360 ", 0 },
                            TCase { 2, "3:1200/360 4:1300/360 5:1400/- ", 2 },
                            TCase { 7, "3:1200/360 4:1300/360 5:1400/- ", 2 },
                            TCase { -4, "1:1000/360 2:1100/360 3:1200/360 ", 0 } }) {
        TColumnsDialogState state = StateWith(individual);
        state.TopRow = c.TopRow;
        const TColumnsView view = ColumnsDialogView(state);
        EXPECT_EQ(Rows(view), c.Rows) << c.TopRow;
        EXPECT_EQ(view.TopRow, c.ShownTop) << c.TopRow;
        EXPECT_TRUE(view.ScrollBarShown);
        EXPECT_TRUE(view.ScrollBarEnabled);
        EXPECT_EQ(view.ScrollMax, 2);
    }

    // Equal widths: only the first column's edits can be used, the table stays at the top.
    TColumnsDialogState state = StateWith(individual);
    // With equal widths on, the common Spacing of 720 from IndividualColumns applies instead of
    // the per-column 360, and the requested top row of 2 is ignored.
    state.Format.EqualWidths = 1;
    state.TopRow = 2;
    const TColumnsView view = ColumnsDialogView(state);
    // (8640 - 4 * 720) / 5
    EXPECT_EQ(Rows(view), "1:1152/720 2:[1152]/[720] 3:[1152]/[720] ");
    EXPECT_TRUE(view.ScrollBarShown);
    EXPECT_FALSE(view.ScrollBarEnabled);
    EXPECT_EQ(view.TopRow, 0);
}

// LineBetween and BreakKind are changed on each preset and the match still holds, so preset
// matching ignores both. Adding one twip to a single width breaks the match.
TEST(ColumnsDialogView, FramesThePresetOfTheSameLayout)
{
    for (int32_t kind = 0; kind < ColumnPresetCount; ++kind) {
        TSectionFormat format = Preset(kind);
        format.LineBetween = 1;
        format.BreakKind = sbOddPage;
        EXPECT_EQ(ColumnsDialogView(StateWith(format)).Preset, kind);
    }
    TSectionFormat format = Preset(cpLeft);
    format.Columns[0].Width += 1;
    EXPECT_EQ(ColumnsDialogView(StateWith(format)).Preset, -1);
}

// The new widths come from the equal geometry, not from the old 1000 and 7000, while EqualWidths
// stays 0. Each width is (8640 - 3 * 720) / 4 = 1620.
TEST(ColumnCountChange, MoreColumnsGetTheEqualGeometryAsIndividualWidths)
{
    TColumnsDialogState state = StateWith(IndividualColumns({ 1000, 7000 }));
    ASSERT_TRUE(ChangeColumnCount(state, 4));
    EXPECT_EQ(state.Format.ColumnCount, 4);
    EXPECT_EQ(state.Format.EqualWidths, 0);
    // (8640 - 3 * 720) / 4
    EXPECT_EQ(Widths(state.Format, 4), (std::vector<int32_t> { 1620, 1620, 1620, 1620 }));
    EXPECT_EQ(state.Format.Columns[0].Spacing, 720);

    // Fewer columns keep the widths of those that stay.
    state.Format.Columns[0].Width = 900;
    // Going from four columns to three keeps columns 0..2 as they were, including the edited 900.
    ASSERT_TRUE(ChangeColumnCount(state, 3));
    EXPECT_EQ(Widths(state.Format, 3), (std::vector<int32_t> { 900, 1620, 1620 }));
}

// After dropping to one column, the whole format equals the one-column preset, except that the
// test's LineBetween of 1 is carried over.
TEST(ColumnCountChange, OneLoadsTheOneColumnPresetAndKeepsTheLine)
{
    TSectionFormat format = IndividualColumns({ 1000, 7000 });
    format.LineBetween = 1;
    TColumnsDialogState state = StateWith(format);
    ASSERT_TRUE(ChangeColumnCount(state, 1));
    TSectionFormat expected = Preset(cpOne);
    expected.LineBetween = 1;
    EXPECT_EQ(state.Format, expected);
}

// Each refused count returns false and leaves the format equal to what it was. With a NotSet
// count, even 64 counts as more columns, so every new column gets the same width.
TEST(ColumnCountChange, CountsOutsideOneTo64AreRefused)
{
    for (const int32_t count : { 0, -1, 65, NotSet }) {
        TColumnsDialogState state = StateWith(IndividualColumns({ 1000, 7000 }));
        const TSectionFormat before = state.Format;
        EXPECT_FALSE(ChangeColumnCount(state, count)) << count;
        EXPECT_EQ(state.Format, before) << count;
    }
    // From a mixed count any count is more columns: all get the equal geometry.
    TSectionFormat mixed = IndividualColumns({ 1000, 7000 });
    mixed.ColumnCount = NotSet;
    TColumnsDialogState state = StateWith(mixed);
    ASSERT_TRUE(ChangeColumnCount(state, 64));
    EXPECT_EQ(state.Format.Columns[63].Width, state.Format.Columns[0].Width);
}

// Six columns in three visible rows allow top rows 0..3, and four columns allow 0..1, so a top row
// of 3 is pulled back to 1.
TEST(ColumnCountChange, FewerColumnsPullTheTableBackInRange)
{
    TColumnsDialogState state = StateWith(IndividualColumns({ 1000, 1000, 1000, 1000, 1000, 1000 }));
    state.TopRow = 3;
    ASSERT_TRUE(ChangeColumnCount(state, 4));
    EXPECT_EQ(state.TopRow, 1);
}

// Unchecking copies the equal geometry into per-column values: (8640 - 2 * 720) / 3 = 2400 each,
// with 720 between. Checking the box again returns true and resets TopRow; checking it once more
// returns false because nothing changes.
TEST(EqualWidthChange, TurningItOffKeepsTheColumnsWhereTheyWere)
{
    TColumnsDialogState state = StateWith(Preset(cpThree));
    ASSERT_TRUE(ChangeEqualWidth(state, TCheckState::Unchecked));
    EXPECT_EQ(state.Format.EqualWidths, 0);
    // (8640 - 2 * 720) / 3
    EXPECT_EQ(Widths(state.Format, 3), (std::vector<int32_t> { 2400, 2400, 2400 }));
    EXPECT_EQ(state.Format.Columns[1].Spacing, 720);

    // Back on: the explicit widths stay stored, the table returns to the top.
    state.TopRow = 1;
    ASSERT_TRUE(ChangeEqualWidth(state, TCheckState::Checked));
    EXPECT_EQ(state.Format.EqualWidths, 1);
    EXPECT_EQ(state.TopRow, 0);
    EXPECT_FALSE(ChangeEqualWidth(state, TCheckState::Checked));
}

// With a NotSet count, only EqualWidths moves from NotSet to 0. The stored widths and the count
// stay as they were.
TEST(EqualWidthChange, MixedCountHasNothingToFreeze)
{
    // A selection over sections of different counts: the box stays usable.
    TSectionFormat format = IndividualColumns({ 1000, 7000 });
    format.ColumnCount = NotSet;
    format.EqualWidths = NotSet;
    TColumnsDialogState state = StateWith(format);
    ASSERT_TRUE(ChangeEqualWidth(state, TCheckState::Unchecked));
    EXPECT_EQ(state.Format.EqualWidths, 0);
    EXPECT_EQ(Widths(state.Format, 2), (std::vector<int32_t> { 1000, 7000 }));
    EXPECT_EQ(state.Format.ColumnCount, NotSet);
}

// Under equal widths, setting the width of column 0 recomputes the shared spacing as the leftover
// text width split over the gaps. For example, four columns of 1000 leave 4640 / 3 = 1546. Widths
// that reach or pass 8640 (3 × 2880, 3 × 8640, 64 × 200) give 0.
TEST(ColumnWidthChange, EqualWidthsMoveTheCommonSpacing)
{
    struct TCase
    {
        int32_t Count;
        int32_t Width;
        int32_t Spacing;
    };
    // Three columns of 2 inches fill 6 inches: no room left between them.
    for (const TCase& c : { TCase { 3, 2 * Inch, 0 }, TCase { 3, Inch, (8640 - 3 * Inch) / 2 },
                            TCase { 3, 8640, 0 }, TCase { 4, 1000, (8640 - 4000) / 3 },
                            TCase { 64, 200, 0 } }) {
        TSectionFormat format = Preset(cpThree);
        format.ColumnCount = c.Count;
        TColumnsDialogState state = StateWith(format);
        ASSERT_TRUE(ChangeColumnWidth(state, 0, c.Width)) << c.Count << " " << c.Width;
        EXPECT_EQ(state.Format.Spacing, c.Spacing) << c.Count << " " << c.Width;
    }
}

// The row index counts from TopRow: with TopRow 2, row 1 edits column 3 and row 0 edits column 2's
// spacing. Row 2 is the last column, which has no spacing, and row 3 lies past the five columns,
// so column 4 keeps its 360.
TEST(ColumnWidthChange, IndividualWidthsChangeTheRowsColumn)
{
    TColumnsDialogState state = StateWith(IndividualColumns({ 1000, 1100, 1200, 1300, 1400 }));
    state.TopRow = 2;
    ASSERT_TRUE(ChangeColumnWidth(state, 1, 2000));
    ASSERT_TRUE(ChangeColumnSpacing(state, 0, 100));
    EXPECT_EQ(state.Format.Columns[3].Width, 2000);
    EXPECT_EQ(state.Format.Columns[2].Spacing, 100);
    // The last column has no spacing; a row past the columns changes nothing.
    EXPECT_FALSE(ChangeColumnSpacing(state, 2, 50));
    EXPECT_FALSE(ChangeColumnWidth(state, 3, 50));
    EXPECT_EQ(state.Format.Columns[4].Spacing, 360);

    // Nothing to change with one column or a mixed count.
    for (const int32_t count : { 1, NotSet }) {
        TColumnsDialogState other = StateWith(IndividualColumns({ 1000, 7000 }));
        other.Format.ColumnCount = count;
        EXPECT_FALSE(ChangeColumnWidth(other, 0, 50)) << count;
        EXPECT_FALSE(ChangeColumnSpacing(other, 0, 50)) << count;
    }
}

// The one shared spacing resizes every column: (8640 - 2 * 300) / 3 = 2680. Only the first row
// shows it as editable.
TEST(ColumnSpacingChange, EqualWidthsShareOneSpacing)
{
    TColumnsDialogState state = StateWith(Preset(cpThree));
    ASSERT_TRUE(ChangeColumnSpacing(state, 0, 300));
    EXPECT_EQ(state.Format.Spacing, 300);
    EXPECT_EQ(Rows(ColumnsDialogView(state)), "1:2680/300 2:[2680]/[300] 3:[2680]/- ");
}

// For each LineBetween of 0, 1 and NotSet, the loaded format equals the preset carrying that
// value, and TopRow returns to 0. Kinds outside 0..ColumnPresetCount-1 return false.
TEST(ColumnPresetLoad, TakesTheLayoutAndKeepsTheLineBetween)
{
    for (const int32_t line : { 0, 1, NotSet }) {
        TSectionFormat format = IndividualColumns({ 1000, 1000, 1000, 1000 });
        format.LineBetween = line;
        TColumnsDialogState state = StateWith(format);
        state.TopRow = 1;
        ASSERT_TRUE(LoadColumnPreset(state, cpRight));
        TSectionFormat expected = Preset(cpRight);
        expected.LineBetween = line;
        EXPECT_EQ(state.Format, expected) << line;
        EXPECT_EQ(state.TopRow, 0);
    }
    TColumnsDialogState state = StateWith(Preset(cpTwo));
    EXPECT_FALSE(LoadColumnPreset(state, ColumnPresetCount));
    EXPECT_FALSE(LoadColumnPreset(state, -1));
}

// Each preset draws a 60 × 80 picture of 4800 pixels, and no two pictures are equal. An
// out-of-range kind or a zero width gives an empty vector.
TEST(ColumnPresetPixels, EachPresetDrawsItsOwnPage)
{
    TPageParams page;
    SetDefaultPageParams(page);
    SetColumnPresets(page);
    std::vector<std::vector<uint32_t>> pictures;
    for (int32_t kind = 0; kind < ColumnPresetCount; ++kind) {
        pictures.push_back(ColumnPresetPixels(kind, 60, 80, 0xC0C0C0));
        ASSERT_EQ(pictures.back().size(), 60u * 80u) << kind;
    }
    for (size_t a = 0; a < pictures.size(); ++a)
        for (size_t b = a + 1; b < pictures.size(); ++b)
            EXPECT_NE(pictures[a], pictures[b]) << a << " " << b;
    EXPECT_TRUE(ColumnPresetPixels(ColumnPresetCount, 60, 80, 0).empty());
    EXPECT_TRUE(ColumnPresetPixels(cpOne, 0, 80, 0).empty());
}

// RememberedColumnsScope returns a reference to shared state that ApplyColumnsFormat writes. The
// fixture saves it on construction and restores it on destruction, so one test's scope does not
// leak into the next.
class ColumnsApplyTest : public EditingTest
{
protected:
    ColumnsApplyTest() : m_savedScope(RememberedColumnsScope()) {}
    ~ColumnsApplyTest() override { RememberedColumnsScope() = m_savedScope; }

    // Section bounds are refreshed before the lookup so the paragraph maps to the sections as they
    // stand after the last edit. The paragraph must belong to a section, because the result is
    // dereferenced directly.
    TSection& SectionAtParagraph(int32_t paragraph)
    {
        doc.UpdateSectionBounds();
        return *doc.SectionOfParagraph(paragraph);
    }

private:
    int32_t m_savedScope;
};

// With the second argument true, only atThisSection is listed, and chosen is moved to it from
// atWholeDocument. With false, more scopes are offered.
TEST_F(ColumnsApplyTest, SectionsPageOffersOnlyThisSection)
{
    BuildSections({ { "a", sbNextPage }, { "b", LastSection } });
    PlaceCaret(0, 0);
    std::vector<TScopeListEntry> list;
    int32_t chosen = atWholeDocument;
    ListColumnsScopes(doc, true, list, chosen);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().Code, atThisSection);
    EXPECT_EQ(chosen, atThisSection);

    ListColumnsScopes(doc, false, list, chosen);
    EXPECT_GT(list.size(), 1u);
}

// Applying switches the view mode from 1 to 0, remembers the scope, keeps the odd-page break and
// leaves the next section at one column. Widths of 1000 and 3000 with 640 between are stretched to
// fill 8640. A single Undo restores the whole format, so applying is one undo step.
TEST_F(ColumnsApplyTest, OkAppliesInOneStepKeepingBreaksAndFittingWidths)
{
    BuildSections({ { "a", sbOddPage }, { "b", LastSection } });
    doc.SwitchViewMode(1);
    PlaceCaret(0, 0);
    const TSectionFormat before = SectionAtParagraph(0).Format;
    // Individual widths that leave room: they grow to fill the text width.
    TSectionFormat format = IndividualColumns({ 1000, 3000 }, 640);
    format.LineBetween = 1;
    ASSERT_TRUE(ApplyColumnsFormat(doc, format, atThisSection));
    EXPECT_EQ(doc.ViewMode, 0);
    EXPECT_EQ(RememberedColumnsScope(), atThisSection);
    const TSectionFormat& after = SectionAtParagraph(0).Format;
    EXPECT_EQ(after.BreakKind, sbOddPage);
    EXPECT_EQ(after.ColumnCount, 2);
    EXPECT_EQ(after.LineBetween, 1);
    // 8000 twips of column in 8640 - 640: one to three.
    EXPECT_EQ(Widths(after, 2), (std::vector<int32_t> { 2000, 6000 }));
    EXPECT_EQ(SectionAtParagraph(1).Format.ColumnCount, 1);

    doc.Undo(true);
    EXPECT_EQ(SectionAtParagraph(0).Format, before);
}
