#include "dialogs/CharMapCore.h"

#include "model/FontDescriptions.h"

#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// n consecutive codes from first.
std::vector<char16_t> CodeRun(char16_t first, int32_t n)
{
    std::vector<char16_t> codes(static_cast<size_t>(n));
    std::iota(codes.begin(), codes.end(), first);
    return codes;
}

// A grid of n codes from 0x100 with the first cell current.
TCharMapModel Grid(int32_t n, int32_t visibleRows = 5)
{
    TCharMapModel grid(visibleRows);
    grid.SetCodes(CodeRun(0x100, n));
    grid.SelectChar(0x100, "F", -1, false);
    return grid;
}

} // namespace

TEST(CharMapCore, FontWithoutUnicodeMapShowsTheEightBitCodes)
{
    std::vector<char16_t> codes;
    EXPECT_FALSE(LoadCharMapCodes({}, {}, codes));
    std::vector<char16_t> expected = CodeRun(32, 96);
    for (char16_t c = 161; c <= 255; ++c)
        if (c != 173)
            expected.push_back(c);
    EXPECT_EQ(codes, expected);

    // A caller's allowed codes replace the font's own, in the caller's order.
    const std::vector<char16_t> allowed { 0x2022, 0x41, 0xB7 };
    LoadCharMapCodes({}, allowed, codes);
    EXPECT_EQ(codes, allowed);
}

TEST(CharMapCore, SubsetsListEachRunOfABlockOnceAndSpecialsLast)
{
    const int32_t latin = FindUnicodeRange(0x41);
    const int32_t greek = FindUnicodeRange(0x3B1);
    // Latin, Greek, a code of no block, Latin again: the second Latin run is listed again.
    const std::vector<char16_t> codes { 0x41, 0x42, 0x3B1, 0x3B2, 0xFFF0, 0x3B3, 0x43 };
    EXPECT_EQ(CharMapSubsets(codes),
              (std::vector<int32_t> { latin, greek, latin, CharMapSpecials }));
    EXPECT_TRUE(CharMapSubsets({}).empty());
}

TEST(CharMapCore, TotalRowsAndScrollSteps)
{
    struct TCase
    {
        int32_t Codes;
        int32_t Visible;
        int32_t TotalRows;
        int32_t PageStep;
    };
    for (const TCase& c : { TCase { 0, 5, 5, 4 }, TCase { 16, 5, 5, 4 }, TCase { 81, 5, 6, 4 },
                            TCase { 6000, 5, 375, 4 }, TCase { 3, 1, 1, 1 },
                            TCase { 40, 1, 3, 1 } }) {
        SCOPED_TRACE(c.Codes);
        TCharMapModel grid(c.Visible);
        grid.SetCodes(CodeRun(0x100, c.Codes));
        EXPECT_EQ(grid.TotalRows(), c.TotalRows);
        EXPECT_EQ(grid.PageStep(), c.PageStep);
        EXPECT_EQ(grid.MaxTopRow(), c.TotalRows - c.Visible);
    }
}

TEST(CharMapCore, CellUnderAPointAndTheNearestCell)
{
    // 5 visible rows, 70 codes: the last row (4) holds 6 cells (64..69).
    TCharMapModel grid = Grid(70);
    struct TCase
    {
        int32_t X;
        int32_t Y;
        bool Nearest;
        int32_t Cell;
    };
    for (const TCase& c : {
             TCase { 0, 0, false, 0 }, TCase { 29, 31, false, 0 }, TCase { 30, 32, false, 17 },
             TCase { 1000, 0, false, 15 }, // right of the grid: the last column
             TCase { -50, -50, false, 0 }, // the point is clamped into the grid
             TCase { 7 * 30, 4 * 32, false, -1 }, // beyond the last code
             TCase { 7 * 30, 4 * 32, true, 55 }, // nearest: the cell just above
             TCase { 6 * 30, 4 * 32, true, 54 }, // a tie: the first in reading order
             TCase { 15 * 30, 4 * 32 + 5, true, 63 },
             TCase { 15 * 30, 3 * 32, false, 63 } }) {
        SCOPED_TRACE(testing::Message() << c.X << "," << c.Y);
        EXPECT_EQ(grid.CellAt(c.X, c.Y, c.Nearest), c.Cell);
    }
    // Scrolled down, the rows count from the top row.
    TCharMapModel tall = Grid(200);
    tall.SetTopRow(3);
    EXPECT_EQ(tall.CellAt(0, 0, false), 48);
    // Two codes only: a press far right of them on a lower row finds the second.
    TCharMapModel two = Grid(2);
    EXPECT_EQ(two.CellAt(15 * 30, 4 * 32, true), 1);
    EXPECT_EQ(TCharMapModel().CellAt(0, 0, true), -1);
}

TEST(CharMapCore, SelectCharKeepsTheCurrentCellInView)
{
    TCharMapModel grid = Grid(320); // 20 rows
    // Below the view: it becomes the last visible row.
    TCharMapSelection s = grid.SelectChar(0x100 + 16 * 9 + 3, "F", -1, false);
    EXPECT_TRUE(s.CodeChanged);
    EXPECT_TRUE(s.TopRowChanged);
    EXPECT_EQ(grid.TopRow(), 5);
    EXPECT_EQ(grid.CurrentIndex(), 16 * 9 + 3);
    // Above the view: it becomes the top row.
    grid.SelectChar(0x100 + 16 * 2, "F", -1, false);
    EXPECT_EQ(grid.TopRow(), 2);
    // In view: the top row stays, only two rows repaint.
    s = grid.SelectChar(0x100 + 16 * 4, "F", -1, false);
    EXPECT_FALSE(s.TopRowChanged);
    EXPECT_EQ(s.OldRow, 2);
    EXPECT_EQ(s.NewRow, 4);
    // Unchanged code, font and preview without a hint: nothing happens.
    EXPECT_FALSE(grid.SelectChar(0x100 + 16 * 4, "F", -1, false).Changed);
    EXPECT_TRUE(grid.SelectChar(0x100 + 16 * 4, "F", -1, true).Changed);
    EXPECT_FALSE(grid.SelectChar(0x100 + 16 * 4, "F", -1, true).CodeChanged);
    // A code the grid lacks gives way to the first cell.
    grid.SelectChar(0x41, "F", -1, false);
    EXPECT_EQ(grid.CurrentCode(), 0x100);
    EXPECT_EQ(grid.TopRow(), 0);
    // The last page is the lowest the top row goes.
    grid.SelectChar(0x100 + 319, "F", -1, false);
    EXPECT_EQ(grid.TopRow(), 15);
}

TEST(CharMapCore, ASubsetTallerThanTheViewKeepsItsFirstCharacterAtTheTop)
{
    // A subset is chosen by selecting its first code with its last code as the hint
    // (brought in first), then the current cell is kept in view: the first wins.
    TCharMapModel grid = Grid(320);
    const int32_t first = 16 * 3 + 5;
    const int32_t last = 16 * 12;
    grid.SelectChar(static_cast<char16_t>(0x100 + first), "F", last, false);
    EXPECT_EQ(grid.TopRow(), 3);
    EXPECT_EQ(grid.CurrentIndex(), first);
    // A short subset lower down shows in full: its last row comes to the bottom.
    grid.SelectChar(static_cast<char16_t>(0x100 + 16 * 15), "F", 16 * 16, false);
    EXPECT_EQ(grid.TopRow(), 12);
}

TEST(CharMapCore, NewCodesPlaceTheSameCodeAnew)
{
    TCharMapModel grid = Grid(100);
    grid.SelectChar(0x100 + 40, "F", -1, false);
    // Another font holds the same code elsewhere: reselecting finds its cell.
    std::vector<char16_t> codes = CodeRun(0x100 + 20, 60);
    grid.SetCodes(codes);
    EXPECT_TRUE(grid.SelectChar(0x100 + 40, "F", -1, false).Changed);
    EXPECT_EQ(grid.CurrentIndex(), 20);
}

TEST(CharMapCore, FavouritesSelectTheLastCellOfCodeAndFont)
{
    TCharMapModel favourites(1);
    favourites.SetCodes({ 0x41, 0xA9, 0xA9, 0x42 }, { "Sans", "Serif", "Sans", "Sans" });
    EXPECT_EQ(favourites.IndexOf(0xA9, "Sans"), 2);
    EXPECT_EQ(favourites.IndexOf(0xA9, "Serif"), 1);
    EXPECT_EQ(favourites.IndexOf(0xA9, "Mono"), 0);
    favourites.SelectChar(0xA9, "Serif", -1, false);
    EXPECT_EQ(favourites.CurrentIndex(), 1);
    EXPECT_EQ(favourites.CurrentFont(), "Serif");
    // A code missing altogether takes the first cell with its own font.
    favourites.SelectChar(0x2022, "Serif", -1, false);
    EXPECT_EQ(favourites.CurrentIndex(), 0);
    EXPECT_EQ(favourites.CurrentFont(), "Sans");
    // Selecting a cell takes that cell's font.
    favourites.SelectIndex(3, -1, false);
    EXPECT_EQ(favourites.CurrentCode(), 0x42);
    EXPECT_EQ(favourites.CurrentFont(), "Sans");
}

TEST(CharMapCore, KeySteps)
{
    TCharMapModel grid = Grid(100); // rows 0..6, the last holds 4 cells (96..99)
    struct TCase
    {
        int32_t Current;
        TCharMapKey Key;
        int32_t Target;
    };
    for (const TCase& c : { TCase { 0, TCharMapKey::Left, -1 }, TCase { 5, TCharMapKey::Left, 4 },
                            TCase { 99, TCharMapKey::Right, -1 },
                            TCase { 15, TCharMapKey::Right, 16 },
                            TCase { 10, TCharMapKey::Up, -1 }, TCase { 20, TCharMapKey::Up, 4 },
                            TCase { 85, TCharMapKey::Down, -1 }, // no cell below it
                            TCase { 83, TCharMapKey::Down, 99 },
                            TCase { 50, TCharMapKey::Home, 0 },
                            TCase { 50, TCharMapKey::End, 99 } }) {
        SCOPED_TRACE(c.Current);
        grid.SelectIndex(c.Current, -1, false);
        EXPECT_EQ(grid.KeyTarget(c.Key), c.Target);
    }
    EXPECT_EQ(TCharMapModel().KeyTarget(TCharMapKey::Home), -1);
}

TEST(CharMapCore, PageKeysMoveByTheVisibleRowsLessOne)
{
    TCharMapModel grid = Grid(160); // 10 rows, last page from row 5
    EXPECT_EQ(grid.KeyTarget(TCharMapKey::PageDown), 4 * 16);
    EXPECT_EQ(grid.TopRow(), 4);
    grid.SelectIndex(4 * 16, -1, true);
    EXPECT_EQ(grid.KeyTarget(TCharMapKey::PageDown), 5 * 16); // at most the last page
    grid.SelectIndex(5 * 16, -1, true);
    EXPECT_EQ(grid.TopRow(), 5);
    // On the last page Page Down does nothing.
    EXPECT_EQ(grid.KeyTarget(TCharMapKey::PageDown), -1);
    EXPECT_EQ(grid.TopRow(), 5);
    EXPECT_EQ(grid.CurrentIndex(), 5 * 16);
    // Page Up: the first cell of the row a page above the top row.
    const int32_t up = grid.KeyTarget(TCharMapKey::PageUp);
    EXPECT_EQ(up, 1 * 16);
    grid.SelectIndex(up, -1, true);
    EXPECT_EQ(grid.TopRow(), 1);
    EXPECT_EQ(grid.KeyTarget(TCharMapKey::PageUp), 0);
    // A grid that fits has no page to go down to.
    TCharMapModel small = Grid(40);
    EXPECT_EQ(small.KeyTarget(TCharMapKey::PageDown), -1);
}

TEST(CharMapCore, WheelSteps)
{
    struct TCase
    {
        int32_t Delta;
        bool Shift;
        int32_t Lines;
        int32_t Rows;
    };
    for (const TCase& c : { TCase { -120, false, 3, 3 }, TCase { 120, false, 3, -3 },
                            TCase { -240, false, 1, 2 }, TCase { -120, true, 1, 4 },
                            TCase { -120, false, -1, 4 }, // whole screen per notch
                            TCase { -120, false, 5, 4 }, // the lines reach a page
                            TCase { -60, false, 3, 0 } }) {
        SCOPED_TRACE(testing::Message() << c.Delta << " " << c.Lines);
        TCharMapModel grid = Grid(500);
        EXPECT_EQ(grid.WheelRows(c.Delta, c.Shift, c.Lines), c.Rows);
    }
    // Half notches add up to one.
    TCharMapModel grid = Grid(500);
    EXPECT_EQ(grid.WheelRows(-60, false, 3), 0);
    EXPECT_EQ(grid.WheelRows(-60, false, 3), 3);
}

TEST(CharMapCore, AutoScrollStopsAtTheEnds)
{
    TCharMapModel grid = Grid(100); // 7 rows
    EXPECT_EQ(grid.AutoScrollTarget(-1), -1); // top row 0
    EXPECT_EQ(grid.AutoScrollTarget(1), 16);
    grid.SelectIndex(6 * 16 + 2, -1, false); // top row 2, the last page
    EXPECT_EQ(grid.AutoScrollTarget(1), -1);
    EXPECT_EQ(grid.AutoScrollTarget(-1), 5 * 16 + 2);
    // Down from a column past the last code stops at the last code.
    TCharMapModel ragged = Grid(100);
    ragged.SelectIndex(5 * 16 + 9, -1, false); // top row 1
    ragged.SetTopRow(0);
    EXPECT_EQ(ragged.AutoScrollTarget(1), 99);
}
