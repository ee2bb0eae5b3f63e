#include "commandbars/FloatingToolbarLayout.h"

#include "commandbars/CommandBarLayout.h"

#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int32_t Unlimited = std::numeric_limits<int32_t>::max();

TEST(FloatingToolbarLayout, SelectObjectHoldsItsThirteenCommandsInTwoRows)
{
    const TFloatingToolbarKind& kind = FloatingToolbarKind(fkSelectObject);
    EXPECT_EQ(kind.Caption, "Select object");
    const std::vector<int32_t> expected { 4230, 4232, 4236, 4238, 4240, 4242, 4234,
                                          4231, 4235, 4237, 4239, 4241, 4233 };
    EXPECT_EQ(FloatingToolbarCommands(fkSelectObject), expected);
    // Kinds nobody defined fall back to the only one there is.
    EXPECT_EQ(&FloatingToolbarKind(7), &kind);
    EXPECT_EQ(&FloatingToolbarKind(-1), &kind);
}

TEST(FloatingToolbarLayout, ClientSizeFollowsTheWidestRow)
{
    struct TCase
    {
        const char* Name;
        std::vector<uint32_t> Entries;
        TFloatingToolbarSize Expected;
    };
    // Buttons of 30 with gaps of 2: a step of 32.
    const TToolbarMetrics metrics { 24, 30, 2, 11, 9 };
    const TCase cases[] {
        // The first row counts gap + 2, every button a step; the height two border pixels
        // and a gap beside the rows.
        { "one row", { 1, 2, 3, FloatingListEnd }, { 2 + 2 + 3 * 32, 32 + 4 } },
        { "wider second row",
          { 1, FloatingRowBreak, 2, 3, 4, FloatingListEnd },
          { 2 + 3 * 32, 2 * 32 + 4 } },
        { "entries after the end are not counted",
          { 1, FloatingListEnd, 2, 3 },
          { 4 + 32, 32 + 4 } },
        { "select object", {}, { 4 + 7 * 32, 2 * 32 + 4 } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::span<const uint32_t> entries =
            c.Entries.empty() ? std::span<const uint32_t>(FloatingToolbarKind(0).Entries)
                              : std::span<const uint32_t>(c.Entries);
        EXPECT_EQ(FloatingToolbarClientSize(entries, metrics), c.Expected);
    }
}

// The palette passes its commands without the row break: its width alone must make the
// bar wrap after the first row's seven buttons, at every button size and spacing.
TEST(FloatingToolbarLayout, TheBarWrapsWhereTheRowBreakStood)
{
    const std::vector<int32_t> commands = FloatingToolbarCommands(fkSelectObject);
    for (int32_t pixelsPerInch : { 96, 144 }) {
        for (uint8_t spacing : { 0, 1 }) {
            for (uint8_t size : { 0, 1, 2 }) {
                SCOPED_TRACE(testing::Message() << pixelsPerInch << " dpi, spacing " << int(spacing)
                                                << ", size " << int(size));
                const TToolbarMetrics metrics = ComputeToolbarMetrics(spacing, size, pixelsPerInch);
                const TFloatingToolbarSize client =
                    FloatingToolbarClientSize(FloatingToolbarKind(fkSelectObject).Entries, metrics);
                TBarLayoutInput in;
                in.List = commands;
                in.Width = client.Width;
                in.MaximumRows = Unlimited;
                in.Metrics = metrics;
                const TBarLayout layout = LayOutCommandBar(in);
                ASSERT_EQ(layout.Controls.size(), commands.size());
                EXPECT_EQ(layout.RowCount, 2);
                EXPECT_EQ(layout.Controls[6].Top, layout.Controls[0].Top);
                EXPECT_GT(layout.Controls[7].Top, layout.Controls[6].Top);
                EXPECT_EQ(CommandBarHeight(metrics, false, false, Unlimited, layout.RowCount),
                          client.Height);
            }
        }
    }
}

TEST(FloatingToolbarLayout, PinnedLeftOfTheButtonAndAboveTheWorkAreasBottom)
{
    struct TCase
    {
        const char* Name;
        TPixelRect Button;
        int32_t PaddedBorder;
        TPixelPoint Expected;
    };
    // A palette of 230 by 70 on a work area ending at 1000.
    const TCase cases[] {
        { "level with the button", { 800, 500, 816, 516 }, 0, { 570, 500 } },
        { "the padded border keeps its distance", { 800, 500, 816, 516 }, 4, { 566, 500 } },
        { "lifted off the bottom", { 800, 980, 816, 996 }, 0, { 570, 1000 - 70 - 5 } },
        { "lifted by the border too", { 800, 980, 816, 996 }, 4, { 566, 1000 - 70 - 4 - 5 } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(FloatingToolbarPinPoint(c.Button, 230, 70, 1000, c.PaddedBorder), c.Expected);
    }
}

} // namespace
