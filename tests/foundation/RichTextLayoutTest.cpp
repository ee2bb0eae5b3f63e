/*
 * Checks the layout of message text with caret codes such as ^b, ^i, ^d and ^p into rows that fit
 * a width. A row records its start offset, byte count and the formatting in force at its start, so
 * rows can be laid out again or drawn piece by piece. RichTextRuns turns a row into runs of plain
 * text with their formatting, leaving the codes out. The measure given here charges 10 units per
 * byte and 12 in bold, while codes take no width.
 */
#include "foundation/RichTextLayout.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Every byte 10 units wide, 12 in bold, so that the formatting in force shows.
int32_t FixedWidth(std::string_view text, const TRichTextState& state)
{
    // Bold widens the text so that a row break depends on the formatting in force.
    return static_cast<int32_t>(text.size()) * (state.Bold ? 12 : 10);
}

std::vector<std::string> Rows(std::string_view text, int32_t width)
{
    std::vector<std::string> rows;
    // Each row is cut out of the text by its start offset and byte count, so the rows together
    // must cover the text.
    for (const TMessageLine& line : LayoutRichText(text, width, {}, FixedWidth))
        rows.emplace_back(text.substr(static_cast<size_t>(line.StartOffset),
                                      static_cast<size_t>(line.ByteCount)));
    return rows;
}

using TRows = std::vector<std::string>;

// Rows break only after blanks: a word wider than the row stays whole on a row of its own, a comma
// is not pushed alone to the next row, ^p ends a row, and a zero width still puts one word on each
// row.
TEST(RichTextLayout, WrapsAtBlanksOnly)
{
    const struct
    {
        const char* Case;
        const char* Text;
        int32_t Width;
        TRows Expected;
    } cases[] = {
        { "words", "one two three", 80, { "one two ", "three" } },
        { "a formatting change inside a word", "aa bb^bcc", 50, { "aa ", "bb^bcc" } },
        { "a word wider than a row", "a bbbbbbbbbb c", 50, { "a ", "bbbbbbbbbb ", "c" } },
        { "a wide word with a code", "bbbb^bbbbbbb c", 50, { "bbbb^bbbbbbb ", "c" } },
        { "a lone comma stays", "aaaa , bb", 50, { "aaaa , ", "bb" } },
        { "a comma after a code stays", "aaaa^b^d, bb", 40, { "aaaa^b^d, ", "bb" } },
        { "line breaks", "ab^pcd^p^pe", 100, { "ab^p", "cd^p", "^p", "e" } },
        { "an overhanging word takes its break", "aaaaaa^pbb", 30, { "aaaaaa^p", "bb" } },
        { "unknown codes are skipped", "a^Zb c", 100, { "a^Zb c" } },
        { "a trailing escape ends with the text", "ab ^", 100, { "ab ^" } },
        { "only an escape", "^", 100, { "^" } },
        { "empty", "", 100, {} },
        { "no room at all", "ab cd", 0, { "ab ", "cd" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rows(c.Text, c.Width), c.Expected) << c.Case;
}

TEST(RichTextLayout, RowsCarryTheFormattingAcrossAndRewrapTheSame)
{
    const std::string text = "^bone two^d three";
    const std::vector<TMessageLine> narrow = LayoutRichText(text, 50, {}, FixedWidth);
    ASSERT_EQ(Rows(text, 50), (TRows { "^bone ", "two^d ", "three" }));
    EXPECT_EQ(narrow[0].StartState, TRichTextState {});
    // The second row starts inside the bold opened on the first, and the third starts after ^d
    // cleared it.
    EXPECT_EQ(narrow[1].StartState.Bold, 1);
    EXPECT_EQ(narrow[2].StartState, TRichTextState {});

    // Laying out wider and then narrower again gives the same rows, so nothing carries over from
    // one call to the next.
    EXPECT_EQ(Rows(text, 100), (TRows { "^bone two^d ", "three" }));
    EXPECT_EQ(Rows(text, 50), (TRows { "^bone ", "two^d ", "three" }));

    // A word pushed down keeps the formatting it started in.
    const std::vector<TMessageLine> split = LayoutRichText("^ia ^ibb^bcc", 40, {}, FixedWidth);
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[1].StartState.Italic, 0);
    EXPECT_EQ(split[1].StartState.Bold, 0);
}

TEST(RichTextLayout, RunsLeaveTheCodesOut)
{
    // The codes sit between letters; ^Z is unknown and the trailing "^" has no letter, so both
    // vanish from the runs.
    const std::string text = "a^bb^Rc^Zd^de^";
    // The row covers the whole text and starts with no formatting.
    const TMessageLine line { {}, 0, static_cast<int32_t>(text.size()) };
    const std::vector<TRichTextRun> runs = RichTextRuns(text, line, {});
    ASSERT_EQ(runs.size(), 5u);
    const struct
    {
        const char* Text;
        uint8_t Bold;
        uint8_t ColorCode;
    } expected[] = { { "a", 0, 5 }, { "b", 1, 5 }, { "c", 1, 6 }, { "d", 1, 6 }, { "e", 0, 5 } };
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].Text, expected[i].Text) << i;
        EXPECT_EQ(runs[i].State.Bold, expected[i].Bold) << i;
        EXPECT_EQ(runs[i].State.ColorCode, expected[i].ColorCode) << i;
    }
    // A row that claims more than the text is read only as far as the text goes.
    EXPECT_EQ(RichTextRuns("ab", { {}, 0, 4 }, {}).front().Text, "ab");

    const struct
    {
        char Letter;
        uint32_t Color;
    } colors[] = { { 'R', 0x0000FF },
                   { 'B', 0xFF0000 },
                   { 'G', 0x008000 },
                   { 'C', 0xED9564 },
                   { 'F', 0xFF00FF } };
    // Each colour letter sets a code that maps to its colour, and ^A always puts back the viewer's
    // own colour code.
    for (const auto& c : colors) {
        TRichTextState state;
        ApplyRichTextCode(c.Letter, state, {});
        EXPECT_EQ(RichTextCodeColor(state.ColorCode), c.Color) << c.Letter;
        ApplyRichTextCode('A', state, {});
        EXPECT_EQ(state.ColorCode, RichTextViewerColorCode);
    }
}

} // namespace
