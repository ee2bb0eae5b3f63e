// Table-row properties of the DOC writer, applied with the DOC reader's table code, and
// the 32-bit border form.

#include "io/WordWriterTables.h"

#include "WordDocReaderProbe.h"
#include "io/WordWriterProperties.h"
#include "model/Doc.h"
#include "support/TableBuilder.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int32_t Red = 0x0000FF;        // one of the highlight colours
constexpr int32_t OffPalette = 0x123456; // none of them

// Reads a little-endian 16-bit value from two bytes; at() throws if either byte lies past the end,
// so a truncated list fails loudly instead of reading garbage.
uint16_t WordAt(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
}

// The position of each property of a list, by code; every property must be whole.
std::vector<std::pair<uint16_t, size_t>> Properties(const std::vector<uint8_t>& list)
{
    std::vector<std::pair<uint16_t, size_t>> found;
    // Steps from each property to the next by its length; the loop only ends cleanly if the last
    // property ends exactly at the list's end.
    for (size_t at = 0; at < list.size();) {
        const size_t length = TWordDocReader::SprmLength(true, list, at);
        // A length of zero means the property at this offset does not fit in the list. The walk
        // records a test failure and stops, because no later offset can be trusted.
        if (length == 0) {
            ADD_FAILURE() << "the list ends inside a property at " << at;
            break;
        }
        found.emplace_back(WordAt(list, at), at);
        at += length;
    }
    return found;
}

// Matches on the code alone, so a code found anywhere in the list counts, including duplicates.
bool Holds(const std::vector<uint8_t>& list, uint16_t code)
{
    const auto found = Properties(list);
    return std::any_of(found.begin(), found.end(),
                       [code](const auto& p) { return p.first == code; });
}

class WordWriterTablesTest : public ::testing::Test
{
protected:
    WordWriterTablesTest()
    {
        // With only one paragraph left, each row built afterwards starts at paragraph 1, so the
        // first row's cells are paragraphs 1 to 3 and its row end is paragraph 4.
        KeepOnlyFirstMainParagraph(m_doc);
        m_reader.Probe.SetWord97(true);
    }

    // A row of three cells "a", "b", "c" (paragraphs after the ones so far), 1440 twips
    // wide from -100; returns the row-end paragraph.
    int32_t AddRow(TTableRow** record = nullptr)
    {
        // The builder's cells come out at 1440, 2880 and 4320. The loop shifts each right edge by
        // Left, giving 1340, 2780 and 4220, so the row starts at -100.
        TTableRow& row = m_table.Row({ { "a" }, { "b" }, { "c" } });
        row.Left = -100;
        for (size_t i = 0; i < 3; ++i)
            row.Cells[i].Right += row.Left;
        if (record != nullptr)
            *record = &row;
        // The row end is the last main-text paragraph at this point. With paragraph 0 and three
        // cells before it, that is paragraph 4 for the first row.
        return m_doc.StoryCounts[siMainText] - 1;
    }

    std::vector<uint8_t> Sprms(int32_t rowEnd, const TWordSavedParagraphs& saved = {},
                               int32_t indent = 0)
    {
        std::vector<uint8_t> list;
        // An empty saved range makes the whole document count as saved, as the indent test shows.
        BuildRowSprms(m_doc, rowEnd, saved, indent, m_indexes, list);
        return list;
    }

    TWordParProps ReadBack(const std::vector<uint8_t>& list)
    {
        // The result is discarded; the call only makes the test fail if the writer left a property
        // cut short.
        Properties(list);
        TWordParProps props;
        m_reader.Probe.ApplyParSprms(props, list, TWordSprmTarget::Paragraph);
        return props;
    }

    TDoc m_doc { TDocVisibility::Hidden };
    // Declared after m_doc, so the document exists before the builder that refers to it is
    // constructed.
    TTableBuilder m_table { m_doc };
    TWordPropertyIndexes m_indexes;
    TWordReaderUnderTest m_reader;
};

} // namespace

TEST_F(WordWriterTablesTest, RowAndCellsComeBackThroughTheReader)
{
    TTableRow* row = nullptr;
    const int32_t rowEnd = AddRow(&row);
    // Read back, these give a top margin of 20, left and right margins of 108, and a gap half of
    // 108. The zero bottom padding is not written and reads back as NotSet.
    row->Padding = { 108, 20, 108, 0 };
    row->Height = -400;
    row->KeepTogether = 1;
    row->HeaderRow = 1;
    row->Alignment = taTableCentre;
    row->RelativeWidth = 5000;
    TTableCell& first = row->Cells[0];
    first.Padding[pdTop] = 50;
    first.Borders.Top = { 10, BorderStyleSingle, Red };
    first.VertAlign = cvaBottom;
    // The merge start and the continuation on the next cell both read back as vertically merged;
    // only the first cell reads back as the merge's first cell.
    first.MergeStart = 1;
    TTableCell& second = row->Cells[1];
    second.MergeContinuation = 1;
    second.Shading = OffPalette;
    second.RelativeWidth = 1;
    second.Borders.Left = { 20, 26, OffPalette };
    // The third cell pairs an absent bottom border with a top border of type 27, so its border
    // types are also written in the wide form.
    row->Cells[2].Borders.Bottom = { 0, BorderStyleAbsent, ColorAuto };
    row->Cells[2].Borders.Top = { 20, 27, Red };

    const TWordParProps props = ReadBack(Sprms(rowEnd));
    EXPECT_EQ(props.RowEnd, 1);
    EXPECT_EQ(props.GapHalf, 108);
    ASSERT_EQ(props.CellCount, 3);
    // Four boundaries for three cells, each 1440 twips apart, starting at the row's left edge of
    // -100.
    EXPECT_EQ(std::vector<int32_t>(props.Boundaries.begin(), props.Boundaries.begin() + 4),
              (std::vector<int32_t> { -100, 1340, 2780, 4220 }));
    EXPECT_EQ(props.RowHeight, -400);
    EXPECT_EQ(props.CantSplit, 1);
    EXPECT_EQ(props.HeaderRow, 1);
    EXPECT_EQ(props.RowAlignment, 1);
    EXPECT_EQ(props.PreferredWidth, 5000);
    EXPECT_EQ(props.DefaultMargins[wmTop], 20);
    EXPECT_EQ(props.DefaultMargins[wmLeft], 108);
    EXPECT_EQ(props.DefaultMargins[wmRight], 108);
    EXPECT_EQ(props.DefaultMargins[wmBottom], NotSet);

    const TWordCellProps& a = props.Cells[0];
    EXPECT_EQ(a.MergeFirst, 1);
    EXPECT_EQ(a.VertMerge, 1);
    EXPECT_EQ(a.VertAlign, cvaBottom);
    EXPECT_EQ(a.Margins[wmTop], 50);
    EXPECT_EQ(a.Margins[wmLeft], NotSet);
    EXPECT_EQ(a.Borders[wbTop].Width, 10);
    EXPECT_EQ(a.Borders[wbTop].Style, BorderStyleSingle);
    EXPECT_EQ(a.Borders[wbTop].Color, Red);
    EXPECT_EQ(a.RelativeWidth, 0);

    const TWordCellProps& b = props.Cells[1];
    EXPECT_EQ(b.MergeFirst, 0);
    EXPECT_EQ(b.VertMerge, 1);
    EXPECT_EQ(b.RelativeWidth, 1);
    EXPECT_EQ(b.Shading, OffPalette);
    EXPECT_EQ(b.Borders[wbLeft].Width, 20);
    EXPECT_EQ(b.Borders[wbLeft].Style, 26);
    EXPECT_EQ(b.Borders[wbLeft].Color, OffPalette);
    EXPECT_EQ(props.Cells[2].Borders[wbTop].Style, 27);
    // The types of every border are given again beside the wide ones: an absent border
    // is given as none there, for a reader takes any other byte for a line.
    EXPECT_EQ(props.Cells[2].Borders[wbBottom].Style, BorderStyleNone);
}

TEST_F(WordWriterTablesTest, AbsentBordersStayAbsentBesideOrdinaryTypes)
{
    TTableRow* row = nullptr;
    const int32_t rowEnd = AddRow(&row);
    // Without any wide border type in the row, the absent border is written in the ordinary form
    // and reads back unchanged.
    row->Cells[2].Borders.Bottom = { 0, BorderStyleAbsent, ColorAuto };
    EXPECT_EQ(ReadBack(Sprms(rowEnd)).Cells[2].Borders[wbBottom].Style, BorderStyleAbsent);
}

TEST_F(WordWriterTablesTest, ThePropertiesStartAndEndAsTheFormatWants)
{
    const std::vector<uint8_t> list = Sprms(AddRow());
    const auto found = Properties(list);
    ASSERT_GE(found.size(), 3u);
    EXPECT_EQ(found[0].first, 0x2417);
    // The first property's one-byte operand is expected to be 1.
    EXPECT_EQ(list.at(2), 1);
    EXPECT_EQ(found[1].first, 0x9602);
    EXPECT_EQ(found[2].first, 0xD608);
    // The word after this property's code grows with the cell count: 22 per cell plus 4, which is
    // 70 for three cells. The byte after it holds the cell count.
    EXPECT_EQ(WordAt(list, found[2].second + 2), 22 * 3 + 4);
    EXPECT_EQ(list.at(found[2].second + 4), 3);
    // Nothing after the last property: the list ends with the table indent here.
    EXPECT_EQ(found.back().first, 0xF661);
    // The indent property takes 5 bytes: a 2-byte code, a 1-byte unit and a 2-byte value (see the
    // indent test).
    EXPECT_EQ(found.back().second + 5, list.size());
    // Plain rows need no border types, border colours or shading.
    for (uint16_t absent : { 0xD662, 0xD61A, 0xD609, 0xD612, 0xD670, 0xF614 })
        EXPECT_FALSE(Holds(list, absent)) << std::hex << absent;
}

TEST_F(WordWriterTablesTest, CellsOutsideTheSavedParagraphsAreLeftOut)
{
    TTableRow* row = nullptr;
    const int32_t rowEnd = AddRow(&row); // cells at paragraphs 1, 2, 3
    row->RelativeWidth = 5000;
    row->Cells[2].Shading = Red;
    struct TCase
    {
        const char* Name;
        TWordSavedParagraphs Saved;
        std::vector<int32_t> Boundaries;
        int32_t Shaded; // the read cell that keeps the shading; -1 none
    };
    // In the first case the saved paragraphs 3 to 4 hold only cell "c". It moves to the row's left
    // edge, keeps its 1440 width and, as read cell 0, keeps the red shading. In the second case
    // the saved paragraphs 0 to 2 keep cells "a" and "b" but drop the shaded "c". In the third
    // case the saved paragraph 2 keeps "b" alone. Saved ranges include both of their end
    // paragraphs.
    const TCase cases[] = {
        // The third cell starts at the row's left edge.
        { "first two before", { 3, rowEnd }, { -100, 1340 }, 0 },
        { "last one after", { 0, 2 }, { -100, 1340, 2780 }, -1 },
        { "the middle one", { 2, 2 }, { -100, 1340 }, -1 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<uint8_t> list = Sprms(rowEnd, c.Saved);
        const TWordParProps props = ReadBack(list);
        // A row of n cells has n + 1 boundaries.
        ASSERT_EQ(props.CellCount + 1, static_cast<int32_t>(c.Boundaries.size()));
        EXPECT_EQ(std::vector<int32_t>(props.Boundaries.begin(),
                                       props.Boundaries.begin() + props.CellCount + 1),
                  c.Boundaries);
        for (int32_t i = 0; i < props.CellCount; ++i)
            EXPECT_EQ(props.Cells[static_cast<size_t>(i)].Shading == Red, i == c.Shaded) << i;
        // A row the save cuts has no preferred width of its own.
        EXPECT_FALSE(Holds(list, 0xF614));
    }
}

TEST_F(WordWriterTablesTest, FullColourShadingOfWideRowsStaysWithinItsLengthByte)
{
    // 30 cells: the full-colour records of all of them would need 300 bytes.
    TTableRow& row = m_table.Row(std::vector<std::vector<std::string>>(30, { "x" }), 300);
    const int32_t rowEnd = m_doc.StoryCounts[siMainText] - 1;
    row.Cells[0].Shading = OffPalette;
    row.Cells[29].Shading = OffPalette;
    const std::vector<uint8_t> list = Sprms(rowEnd);
    // The list walks property by property to its end, the raw shading last.
    const auto found = Properties(list);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.back().first, 0xD670);
    // Three bytes come before the records, and only 25 records of 10 bytes follow: 250 bytes,
    // which a length byte can still hold.
    EXPECT_EQ(found.back().second + 3 + 10 * 25, list.size());
    const TWordParProps props = ReadBack(list);
    ASSERT_EQ(props.CellCount, 30);
    EXPECT_EQ(props.Cells[0].Shading, OffPalette);
    // Past the first 25 cells the colour index table's nearest colour stands.
    EXPECT_NE(props.Cells[29].Shading, ColorAuto);
    EXPECT_NE(props.Cells[29].Shading, NotSet);
    // Cell 28 was never shaded, so it reads back as automatic colour, unlike cell 29.
    EXPECT_EQ(props.Cells[28].Shading, ColorAuto);
}

TEST_F(WordWriterTablesTest, TheIndentIsTheSmallestTextEdgeOfTheSavedRows)
{
    TTableRow* upper = nullptr;
    TTableRow* lower = nullptr;
    const int32_t upperEnd = AddRow(&upper);
    const int32_t lowerEnd = AddRow(&lower);
    upper->Left = 0;
    upper->Padding[pdLeft] = 108;
    lower->Left = -200;
    lower->Padding[pdLeft] = 108;
    lower->Cells[0].Padding[pdLeft] = 50;
    // With no saved range, both rows count. The upper row's text edge is 0 + 108 = 108. The lower
    // row's first cell padding of 50 replaces the row padding, giving -200 + 50 = -150, the
    // smaller of the two.
    EXPECT_EQ(WordTableIndent(m_doc, upperEnd, {}), -150);
    // With only the upper row saved, its own edge of 108 is the result.
    EXPECT_EQ(WordTableIndent(m_doc, upperEnd, { 0, upperEnd }), 108);

    const std::vector<uint8_t> list = Sprms(lowerEnd, {}, -150);
    const auto found = Properties(list);
    const auto indent =
        std::find_if(found.begin(), found.end(), [](const auto& p) { return p.first == 0xF661; });
    ASSERT_NE(indent, found.end());
    EXPECT_EQ(list.at(indent->second + 2), 3); // twips
    EXPECT_EQ(static_cast<int16_t>(WordAt(list, indent->second + 3)), -150);
}

TEST_F(WordWriterTablesTest, NothingForParagraphsThatEndNoRowOrForFlatTables)
{
    const int32_t rowEnd = AddRow();
    // rowEnd - 1 is cell "c"'s paragraph and paragraph 0 is ordinary text; neither ends a row.
    EXPECT_TRUE(Sprms(rowEnd - 1).empty());
    EXPECT_TRUE(Sprms(0).empty());
    // With this flag cleared, no row properties are written even for a real row end.
    m_indexes.TablesAsTables = false;
    EXPECT_TRUE(Sprms(rowEnd).empty());
}

TEST(WordBorder80, WidthTypeAndColourInTheirBytes)
{
    struct TCase
    {
        const char* Name;
        TBorder Border;
        uint32_t Brc;
    };
    const TCase cases[] = {
        { "one point, automatic", { 20, BorderStyleSingle, ColorAuto }, 0x00000108 },
        // Red is entry 6 of the file's colour table.
        { "red", { 10, 3, Red }, 0x00060304 },
        { "too wide for its byte", { 1000, BorderStyleSingle, ColorAuto }, 0x000001FF },
        { "type 26 stands as 14", { 20, 26, ColorAuto }, 0x00000E08 },
        { "type 27 stands as 15", { 20, 27, ColorAuto }, 0x00000F08 },
        { "absent", { 20, BorderStyleAbsent, Red }, 0xFFFFFFFF },
        { "unset", { 20, NotSet, Red }, 0 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(MakeBrc80(c.Border), c.Brc);
    }
}
