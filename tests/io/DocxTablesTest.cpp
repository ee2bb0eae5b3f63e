// Tables and sections read from DOCX packages: row records, cells, grid, merges,
// borders from tables and their styles, and page setup.

#include "DocxTestPackage.h"
#include "formats/DocxPackage.h"
#include "formats/ZipPackage.h"
#include "io/DocxReader.h"
#include "io/OpenState.h"
#include "model/Doc.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "model/Section.h"
#include "model/TableRow.h"
#include "support/IsolatedUserFolders.h"
#include "support/TableValidity.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Reaches the reader's table and section steps, so that rows and sections can be read
// from a package's body without the rest of the walk.
struct TDocxTablesTestAccess
{
    // Dispatches on the element name alone: a w:sectPr goes to the section step, and every other
    // element goes to the table step, whatever its name. This is the one place the tests reach the
    // reader's private steps.
    static void Read(TDocxReader& reader, const TXML& element)
    {
        if (element.Name() == "w:sectPr")
            reader.ReadDocxSectionProps(element);
        else
            reader.ReadDocxTable(element);
    }
};

namespace {

// The same folder string is passed to both the unpacked zip and the package built on it, so the
// package looks for its parts where the zip put them.
constexpr const char* TestZipFolder = "/docx-tables-test/";

// A package read element by element: the w:tbl and w:sectPr children of its body through
// the table and section steps, a w:p child as a section break when it holds section
// properties.
class TDocxTablesRead
{
public:
    // The objects are built in a fixed order because each one needs the one before it: document,
    // open state, unpacked zip, package, then the reader over the state and the package. After
    // that the body is walked once, in document order, and all reading is done before the
    // constructor returns.
    explicit TDocxTablesRead(const std::string& bodyXml, const std::string& stylesXml = {},
                             std::optional<TDocFlag> flag = std::nullopt)
    {
        // The flag is set before the open state and the reader exist, so the reader sees it from
        // the first element it reads; the dfFlattenTables test depends on this.
        if (flag)
            Doc.SetFlag(*flag, true);
        std::vector<TDocxTestPart> parts;
        // An empty styles string leaves the styles part out of the package entirely, rather than
        // adding an empty one.
        if (!stylesXml.empty())
            parts.push_back({ "word/styles.xml", "wordprocessingml.styles+xml", "styles",
                              "rIdStyles", DocxPartXml("styles", stylesXml) });
        const std::string bytes = MakeDocx(bodyXml, parts);
        m_options.Source = TDocOpeningOptions::osMemory;
        State = std::make_unique<TOpenState>(Doc, m_options);
        m_zip = std::make_unique<TUnpackedZip>(std::vector<uint8_t>(bytes.begin(), bytes.end()),
                                               TestZipFolder);
        m_package = std::make_unique<TDocxPackage>(*m_zip, TestZipFolder);
        Reader = std::make_unique<TDocxReader>(*State, *m_package);
        // All reading starts from the document part's w:body; the w:tbl, w:sectPr and w:p children
        // are handled in the order the file gives them.
        const TXML& body = m_package->OpenPartByName("word/document.xml", true).FindChild("w:body");
        for (const TXML& child : body.Children()) {
            // The chained lookup is checked with IsEmpty, so a child without w:pPr, or a w:pPr
            // without w:sectPr, simply fails the test on the next line.
            const TXML& sectPr = child.FindChild("w:pPr").FindChild("w:sectPr");
            // Only a paragraph that carries section properties ends a section. A body-level
            // w:sectPr takes the else branch, reaches the section step through Read, and fills the
            // last section without ending it.
            if (child.Name() == "w:p" && !sectPr.IsEmpty()) {
                TDocxTablesTestAccess::Read(*Reader, sectPr);
                EndSection();
            } else {
                TDocxTablesTestAccess::Read(*Reader, child);
            }
        }
    }

    // The row records in the order of their row-end paragraphs.
    std::vector<const TTableRow*> Rows() const
    {
        // A row-end paragraph is one whose single code is ccRowEnd. The row record's id comes from
        // the tag read at the start of that paragraph's stream. TableRowById may give null, so
        // callers assert each entry before using it.
        std::vector<const TTableRow*> rows;
        for (const TPar* par : Doc.Paragraphs) {
            if (par->Length() == 1 && par->CodeAt(0) == ccRowEnd) {
                const auto tag = ReadParTag(par->Stream.Data());
                rows.push_back(Doc.TableRowById(tag.Value));
            }
        }
        return rows;
    }

    // The last code of each paragraph, one character each: 'c' cell end, 'r' row end,
    // 'p' paragraph mark, '-' empty.
    std::string Ends() const
    {
        // A paragraph of length zero gives code 0 and so '-'. For example, the reader's final
        // empty paragraph shows up as the trailing '-' in "ccrccr-".
        std::string ends;
        for (const TPar* par : Doc.Paragraphs) {
            const uint8_t code = par->Length() > 0 ? par->CodeAt(par->Length() - 1) : 0;
            ends += code == ccCellEnd         ? 'c'
                    : code == ccRowEnd        ? 'r'
                    : code == ccParagraphMark ? 'p'
                                              : '-';
        }
        return ends;
    }

    TDoc Doc;
    std::unique_ptr<TOpenState> State;
    std::unique_ptr<TDocxReader> Reader;

private:
    // What a section-ending paragraph does: the section read so far ends, and the last
    // section goes on with the defaults.
    void EndSection()
    {
        // The settings read so far are copied into a newly made section and the current last
        // section is reset. A section-ending paragraph's properties therefore stay with it, and
        // the next w:sectPr starts again from defaults.
        TSection& last = *Doc.Sections.back();
        TSection* ended = Doc.NewSection();
        ended->Assign(last);
        last.SetDefaults();
    }

    TDocOpeningOptions m_options;
    std::unique_ptr<TUnpackedZip> m_zip;
    std::unique_ptr<TDocxPackage> m_package;
};

// Builds a w:tblGrid with one w:gridCol per width, in order; for example, Grid({ 1000, 2000 })
// gives two columns, 1000 and 2000 twips wide.
std::string Grid(const std::vector<int>& widths)
{
    std::string grid = "<w:tblGrid>";
    for (int w : widths)
        grid += "<w:gridCol w:w=\"" + std::to_string(w) + "\"/>";
    return grid + "</w:tblGrid>";
}

// Every cell gets exactly one empty paragraph. The w:tcPr element is written only when properties
// are given, so Cell() has no properties element at all.
std::string Cell(const std::string& tcPr = {})
{
    return "<w:tc>" + (tcPr.empty() ? std::string() : "<w:tcPr>" + tcPr + "</w:tcPr>") +
           "<w:p/></w:tc>";
}

// Row properties come before the cells, as in the file order the reader walks.
std::string Row(const std::string& cells, const std::string& trPr = {})
{
    return "<w:tr>" + (trPr.empty() ? std::string() : "<w:trPr>" + trPr + "</w:trPr>") + cells +
           "</w:tr>";
}

// Table properties are written ahead of the grid and rows passed in as inner.
std::string Table(const std::string& inner, const std::string& tblPr = {})
{
    return "<w:tbl>" + (tblPr.empty() ? std::string() : "<w:tblPr>" + tblPr + "</w:tblPr>") +
           inner + "</w:tbl>";
}

// Only cells up to CellsInUse are collected, so unused slots in the fixed cell array never reach
// the comparison.
std::vector<int32_t> Rights(const TTableRow& row)
{
    std::vector<int32_t> rights;
    for (int32_t c = 0; c < row.CellsInUse(); ++c)
        rights.push_back(row.Cells[static_cast<size_t>(c)].Right);
    return rights;
}

} // namespace

// Each right edge is the running sum of grid columns. The first cell covers column 1, so its right
// edge is 1000. The second spans two columns, so its right edge is 1000 + 2000 + 3000 = 6000. Both
// rows give the same edges.
TEST(DocxTables, TwoByTwoWithSpanAndVerticalMerge)
{
    const TDocxTablesRead read(Table(
        Grid({ 1000, 2000, 3000 }) +
        Row(Cell("<w:vMerge w:val=\"restart\"/>") + Cell("<w:gridSpan w:val=\"2\"/>"),
            "<w:trHeight w:val=\"400\" w:hRule=\"exact\"/>") +
        Row(Cell("<w:vMerge/>") + Cell("<w:gridSpan w:val=\"2\"/><w:vAlign w:val=\"bottom\"/>"))));

    // Every cell ends in its end-of-cell item, every row in a paragraph of its own; all
    // of them are table paragraphs.
    EXPECT_EQ(read.Ends(), "ccrccr-");
    // Paragraphs 0 to 5 are the four cell ends and two row ends; paragraph 6 is the document's
    // closing paragraph, which lies outside the table.
    for (size_t p = 0; p < 6; ++p)
        EXPECT_EQ(read.Doc.Paragraphs[p]->Format[TParAttr::InTable], 1) << p;
    EXPECT_EQ(read.Doc.Paragraphs[6]->Format[TParAttr::InTable], 0);
    EXPECT_TRUE(read.Doc.Flag(dfTablesNeedNormalisation));

    const std::vector<const TTableRow*> rows = read.Rows();
    ASSERT_EQ(rows.size(), 2u);
    for (const TTableRow* row : rows) {
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(Rights(*row), (std::vector<int32_t> { 1000, 6000 }));
    }
    // An exact height of 400 is stored as -400, so the sign separates an exact height from an
    // at-least height (see the 300 in the table-properties test). A row without w:trHeight keeps
    // 0.
    EXPECT_EQ(rows[0]->Height, -400);
    EXPECT_EQ(rows[1]->Height, 0);
    // A restart cell is expected to carry both MergeStart and MergeContinuation.
    EXPECT_TRUE(rows[0]->Cells[0].MergeStart && rows[0]->Cells[0].MergeContinuation);
    EXPECT_TRUE(rows[1]->Cells[0].IsMergeContinuation());
    EXPECT_FALSE(rows[0]->Cells[1].MergeContinuation || rows[1]->Cells[1].MergeContinuation);
    EXPECT_EQ(rows[1]->Cells[1].VertAlign, cvaBottom);
}

TEST(DocxTables, BrokenVerticalMergesStandAlone)
{
    // A covered cell that nothing above starts, and merges that cover nothing below (one
    // over a cell of other columns, one in the last row): each becomes a plain cell, so
    // that no text hides under a merge.
    const std::string restart = Cell("<w:vMerge w:val=\"restart\"/>");
    // In the first row, the covered cell has nothing above it, and both restarts sit over the
    // second row's two-column span. The third row's restart has no row below it, and the covered
    // cell next to it sits under that span.
    const std::string covered = Cell("<w:vMerge/>");
    const TDocxTablesRead read(Table(Grid({ 1000, 1000, 1000 }) + Row(covered + restart + restart) +
                                     Row(Cell() + Cell("<w:gridSpan w:val=\"2\"/><w:vMerge/>")) +
                                     Row(restart + covered + Cell())));
    const std::vector<const TTableRow*> rows = read.Rows();
    ASSERT_EQ(rows.size(), 3u);
    // A cell counts as merged if either merge flag is set; the loop checks every cell in use in
    // all three rows.
    const auto merged = [](const TTableCell& cell) {
        return cell.MergeStart || cell.MergeContinuation;
    };
    for (size_t r = 0; r < 3; ++r) {
        for (int32_t c = 0; c < rows[r]->CellsInUse(); ++c)
            EXPECT_FALSE(merged(rows[r]->Cells[static_cast<size_t>(c)])) << r << "," << c;
    }
}

// Each case reads its own one-row table. The expected right edges show a narrow default column of
// 180 twips (the no-grid case gives 180, 360) and a cap of 31680 on every width and edge.
TEST(DocxTables, GridWidthsAndGridBeforeStayInRange)
{
    struct TCase
    {
        const char* Name;
        std::string Grid;
        std::string TrPr;
        std::string Cells;
        int32_t Left;
        std::vector<int32_t> Rights;
        // RelativeWidth stays 0 in every case except the one without a grid.
        int32_t RelativeWidth;
    };
    const std::string span3 = Cell("<w:gridSpan w:val=\"3\"/>");
    // For the column widths case, -500 becomes 0, 99999 is capped to 31680, and "x" adds 180 to an
    // edge already at the cap, which stays at 31680. Grid before 5 with two columns skips only
    // 3000, and the single cell then adds a narrow column: 3000 + 180 = 3180. A three-column span
    // over a one-column grid gives 1000 + 180 + 180 = 1360. A span of 2147483647 still ends at the
    // cap, without overflow.
    const std::vector<TCase> cases = {
        // Negative widths count as none, huge ones as the longest length, text as the
        // narrow default.
        { "column widths",
          "<w:tblGrid><w:gridCol w:w=\"-500\"/><w:gridCol w:w=\"99999\"/>"
          "<w:gridCol w:w=\"x\"/></w:tblGrid>",
          {},
          Cell() + Cell() + Cell(),
          0,
          { 0, 31680, 31680 },
          0 },
        // Columns skipped before the first cell are at most the grid's.
        { "grid before beyond the grid",
          Grid({ 1000, 2000 }),
          "<w:gridBefore w:val=\"5\"/>",
          Cell(),
          3000,
          { 3180 },
          0 },
        { "grid before within the grid",
          Grid({ 1000, 2000 }),
          "<w:gridBefore w:val=\"1\"/>",
          Cell(),
          1000,
          { 3000 },
          0 },
        // A span past the grid's end adds narrow columns.
        { "span past the grid", Grid({ 1000 }), {}, span3, 0, { 1360 }, 0 },
        // Without any grid every column is narrow and the table spans the page.
        { "no grid", {}, {}, Cell() + Cell(), 0, { 180, 360 }, 5000 },
        { "hostile span",
          Grid({ 1000 }),
          {},
          Cell("<w:gridSpan w:val=\"2147483647\"/>"),
          0,
          { 31680 },
          0 },
    };
    // The case name is streamed into every failure message, so a failing case can be told apart
    // within the shared loop.
    for (const TCase& c : cases) {
        const TDocxTablesRead read(Table(c.Grid + Row(c.Cells, c.TrPr)));
        const std::vector<const TTableRow*> rows = read.Rows();
        ASSERT_EQ(rows.size(), 1u) << c.Name;
        EXPECT_EQ(rows[0]->Left, c.Left) << c.Name;
        EXPECT_EQ(Rights(*rows[0]), c.Rights) << c.Name;
        EXPECT_EQ(rows[0]->RelativeWidth, c.RelativeWidth) << c.Name;
    }
}

// Seventy cells of 100 twips each. The last kept cell takes in the rest, so its right edge is 70 ×
// 100 = 7000, while the one before it ends at 6200, the sum of its own and all earlier columns.
TEST(DocxTables, CellsPastTheSixtyThirdJoinIt)
{
    std::string cells;
    for (int i = 0; i < 70; ++i)
        cells += Cell();
    const TDocxTablesRead read(Table(Grid(std::vector<int>(70, 100)) + Row(cells)));
    const std::vector<const TTableRow*> rows = read.Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->CellCount, MaxTableCells);
    // The last cell reaches as far as the cells it took in.
    EXPECT_EQ(rows[0]->Cells[MaxTableCells - 2].Right, 6200);
    EXPECT_EQ(rows[0]->Cells[MaxTableCells - 1].Right, 7000);
    // Only the kept cells end in a cell-end item. The row end follows them, and the document's own
    // last paragraph closes the list.
    const std::string ends = read.Ends();
    EXPECT_EQ(std::count(ends.begin(), ends.end(), 'c'), MaxTableCells);
    EXPECT_EQ(ends.back(), '-');
    EXPECT_EQ(ends[ends.size() - 2], 'r');
}

// The middle cell has properties but no paragraph. It still takes its grid column (1000 + 2000 =
// 3000) and still gets a cell end, so the row keeps three cells.
TEST(DocxTables, CellWithoutParagraphKeepsItsPlace)
{
    const TDocxTablesRead read(
        Table(Grid({ 1000, 2000, 3000 }) + Row(Cell() + "<w:tc><w:tcPr/></w:tc>" + Cell())));
    const std::vector<const TTableRow*> rows = read.Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Rights(*rows[0]), (std::vector<int32_t> { 1000, 3000, 6000 }));
    EXPECT_EQ(read.Ends(), "cccr-");
}

// dfFlattenTables is passed to the constructor, so the reader sees it before reading. LastId 0
// means no row record was ever made, and the normalisation flag is not raised.
TEST(DocxTables, TablesWhereNoneMayStandAreReadAsText)
{
    // Inside a text box the document may hold no table: no row, cell or table mark.
    const TDocxTablesRead read(Table(Grid({ 1000 }) + Row(Cell() + Cell())), {}, dfFlattenTables);
    const std::string ends = read.Ends();
    EXPECT_EQ(ends.find_first_of("cr"), std::string::npos) << ends;
    EXPECT_EQ(read.Doc.TableRowTable.LastId(), 0);
    EXPECT_FALSE(read.Doc.Flag(dfTablesNeedNormalisation));
}

TEST(DocxTables, RowWithoutCellsIsDropped)
{
    // The empty w:tr makes no row record and no paragraph; only the following row remains.
    const TDocxTablesRead read(Table(Grid({ 1000 }) + "<w:tr/>" + Row(Cell())));
    EXPECT_EQ(read.Ends(), "cr-");
    EXPECT_EQ(read.Rows().size(), 1u);
}

namespace {

// Border w:sz is in eighths of a point. The outer 12 is 1.5 pt, or 30 twips, and the inner 4 is
// 0.5 pt, or 10 twips; those are the widths the border tests expect.
const char* const GridStyle =
    "<w:style w:type=\"table\" w:styleId=\"TableGrid\"><w:name w:val=\"Table Grid\"/>"
    "<w:tblPr><w:tblBorders>"
    "<w:top w:val=\"single\" w:sz=\"12\" w:color=\"FF0000\"/>"
    "<w:left w:val=\"single\" w:sz=\"12\"/><w:bottom w:val=\"single\" w:sz=\"12\"/>"
    "<w:right w:val=\"single\" w:sz=\"12\"/>"
    "<w:insideH w:val=\"single\" w:sz=\"4\"/><w:insideV w:val=\"dotted\" w:sz=\"4\"/>"
    "</w:tblBorders></w:tblPr></w:style>";

// The field order is Left, Top, Right, Bottom. The defaulted equality lets whole sides be compared
// in one EXPECT_EQ.
struct TSides
{
    int32_t Left, Top, Right, Bottom;
    bool operator==(const TSides&) const = default;
};

TSides Widths(const TTableCell& cell)
{
    return { cell.Borders.Left.Width, cell.Borders.Top.Width, cell.Borders.Right.Width,
             cell.Borders.Bottom.Width };
}

TSides Styles(const TTableCell& cell)
{
    return { cell.Borders.Left.Style, cell.Borders.Top.Style, cell.Borders.Right.Style,
             cell.Borders.Bottom.Style };
}

} // namespace

// Each cell's outer sides take the table's outer lines and its inner sides take insideH or
// insideV. For example, the top-left cell gets left 30, top 30, right 10 and bottom 10, while the
// middle row's cells get 10 at top and bottom.
TEST(DocxTables, TableBordersReachTheCells)
{
    // Three rows of two cells; the table style gives only table-level borders: 30-twip
    // outer lines, 10-twip inner ones.
    const std::string row = Row(Cell() + Cell());
    const TDocxTablesRead read(
        Table(Grid({ 1000, 1000 }) + row + row + row, "<w:tblStyle w:val=\"TableGrid\"/>"),
        GridStyle);
    const std::vector<const TTableRow*> rows = read.Rows();
    ASSERT_EQ(rows.size(), 3u);
    const TSides expected[3][2] = {
        { { 30, 30, 10, 10 }, { 10, 30, 30, 10 } },
        { { 30, 10, 10, 10 }, { 10, 10, 30, 10 } },
        { { 30, 10, 10, 30 }, { 10, 10, 30, 30 } },
    };
    for (size_t r = 0; r < 3; ++r) {
        for (size_t c = 0; c < 2; ++c) {
            const TTableCell& cell = rows[r]->Cells[c];
            EXPECT_EQ(Widths(cell), expected[r][c]) << r << "," << c;
            EXPECT_EQ(cell.Borders.Top.Style, 1) << r << "," << c;
            EXPECT_EQ(cell.Borders.Bottom.Style, 1) << r << "," << c;
        }
    }
    // insideV is dotted; the top line red.
    EXPECT_EQ(rows[1]->Cells[0].Borders.Right.Style, 6);
    EXPECT_EQ(rows[1]->Cells[1].Borders.Left.Style, 6);
    // The file's colour FF0000 is expected as 0x0000FF in the model, with the red byte lowest.
    EXPECT_EQ(rows[0]->Cells[0].Borders.Top.Color, 0x0000FF);
}

// The first cell's own borders and shading override the style and the table. Its left is nil and
// becomes absent, and its bottom is double at size 8, that is 1 pt, or 20 twips. Its top comes
// from the style's outer line and its right from insideV. The second cell keeps the style's lines
// and the table shading: 0000FF is stored as 0xFF0000, with the bytes in the same swapped order as
// above.
TEST(DocxTables, CellsOwnBordersAndShadingWin)
{
    const TDocxTablesRead read(
        Table(Grid({ 1000, 1000 }) +
                  Row(Cell("<w:tcBorders><w:left w:val=\"nil\"/><w:bottom w:val=\"double\" "
                           "w:sz=\"8\"/></w:tcBorders><w:shd w:val=\"clear\" w:fill=\"00FF00\"/>") +
                      Cell()),
              "<w:tblStyle w:val=\"TableGrid\"/><w:shd w:val=\"clear\" w:fill=\"0000FF\"/>"),
        GridStyle);
    const std::vector<const TTableRow*> rows = read.Rows();
    ASSERT_EQ(rows.size(), 1u);
    const TTableCell& own = rows[0]->Cells[0];
    EXPECT_EQ(Styles(own), (TSides { BorderStyleAbsent, 1, 6, 3 }));
    EXPECT_EQ(own.Borders.Bottom.Width, 20);
    EXPECT_EQ(own.Shading, 0x00FF00);
    const TTableCell& plain = rows[0]->Cells[1];
    EXPECT_EQ(Styles(plain), (TSides { 6, 1, 1, 1 }));
    EXPECT_EQ(plain.Shading, 0xFF0000);
}

// In a cnfStyle value, the first flag marks the first row and the fourth the last column. The
// row-level value makes the first row a header row and gives both its cells the firstRow shading.
// The cell-level value adds the lastCol centring to the second cell only. The second row has no
// cnfStyle, so it takes the style's base shading, except where a cell's own shading wins.
TEST(DocxTables, ConditionalFormattingFollowsTheRowsCnfStyle)
{
    const char* styles =
        "<w:style w:type=\"table\" w:styleId=\"Banded\">"
        "<w:tcPr><w:shd w:val=\"clear\" w:fill=\"111111\"/></w:tcPr>"
        "<w:tblStylePr w:type=\"firstRow\"><w:trPr><w:tblHeader/></w:trPr>"
        "<w:tcPr><w:shd w:val=\"clear\" w:fill=\"222222\"/></w:tcPr></w:tblStylePr>"
        "<w:tblStylePr w:type=\"lastCol\"><w:tcPr><w:vAlign w:val=\"center\"/></w:tcPr>"
        "</w:tblStylePr></w:style>";
    const TDocxTablesRead read(
        Table(Grid({ 1000, 1000 }) +
                  Row(Cell() + Cell("<w:cnfStyle w:val=\"000100000000\"/>"),
                      "<w:cnfStyle w:val=\"100000000000\"/>") +
                  Row(Cell() + Cell("<w:shd w:val=\"clear\" w:fill=\"333333\"/>")),
              "<w:tblStyle w:val=\"Banded\"/>"),
        styles);
    const std::vector<const TTableRow*> rows = read.Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->HeaderRow, 1);
    EXPECT_EQ(rows[1]->HeaderRow, 0);
    EXPECT_EQ(rows[0]->Cells[0].Shading, 0x222222);
    EXPECT_EQ(rows[0]->Cells[1].Shading, 0x222222);
    EXPECT_EQ(rows[0]->Cells[0].VertAlign, cvaTop);
    EXPECT_EQ(rows[0]->Cells[1].VertAlign, cvaCentre);
    EXPECT_EQ(rows[1]->Cells[0].Shading, 0x111111);
    EXPECT_EQ(rows[1]->Cells[1].Shading, 0x333333);
}

// The first table shows that A's centring wins over B's right alignment while B still supplies the
// margin and cantSplit. The second shows that a style based on itself still applies, once.
TEST(DocxTables, StyleChainsEndAtACycle)
{
    // A is based on B, B on A: both apply once, A over B.
    const char* styles =
        "<w:style w:type=\"table\" w:styleId=\"A\"><w:basedOn w:val=\"B\"/>"
        "<w:tblPr><w:jc w:val=\"center\"/></w:tblPr></w:style>"
        "<w:style w:type=\"table\" w:styleId=\"B\"><w:basedOn w:val=\"A\"/>"
        "<w:tblPr><w:jc w:val=\"right\"/><w:tblCellMar><w:left w:w=\"90\" w:type=\"dxa\"/>"
        "</w:tblCellMar></w:tblPr><w:trPr><w:cantSplit/></w:trPr></w:style>"
        "<w:style w:type=\"table\" w:styleId=\"Self\"><w:basedOn w:val=\"Self\"/>"
        "<w:tblPr><w:jc w:val=\"right\"/></w:tblPr></w:style>";
    const TDocxTablesRead read(
        Table(Grid({ 1000 }) + Row(Cell()), "<w:tblStyle w:val=\"A\"/>") +
            Table(Grid({ 1000 }) + Row(Cell()), "<w:tblStyle w:val=\"Self\"/>"),
        styles);
    const std::vector<const TTableRow*> rows = read.Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->Alignment, taTableCentre);
    EXPECT_EQ(rows[0]->Padding[pdLeft], 90);
    EXPECT_EQ(rows[0]->KeepTogether, 1);
    EXPECT_EQ(rows[1]->Alignment, taTableRight);
}

// The right margin given as type nil still reads as 0. In the cell, -5 becomes 0, "x" stays
// NotSet, and the absent left margin is NotSet too. The cell's right edge is the indent plus the
// column: 360 + 1000 = 1360. A height without hRule stays positive.
TEST(DocxTables, TablePropertiesFillTheRowRecord)
{
    const TDocxTablesRead read(
        Table(Grid({ 1000 }) + Row(Cell("<w:tcMar><w:top w:w=\"40\" w:type=\"dxa\"/>"
                                        "<w:right w:w=\"-5\" w:type=\"dxa\"/>"
                                        "<w:bottom w:w=\"x\" w:type=\"dxa\"/></w:tcMar>"
                                        "<!-- qvx:tcRelativeWidth= -->"),
                                   "<w:trHeight w:val=\"300\"/>"),
              "<w:tblW w:w=\"2500\" w:type=\"pct\"/><w:tblInd w:w=\"360\" w:type=\"dxa\"/>"
              "<w:tblCellMar><w:left w:w=\"108\" w:type=\"dxa\"/>"
              "<w:right w:w=\"0\" w:type=\"nil\"/></w:tblCellMar>"));
    const std::vector<const TTableRow*> rows = read.Rows();
    ASSERT_EQ(rows.size(), 1u);
    const TTableRow& row = *rows[0];
    EXPECT_EQ(row.RelativeWidth, 2500);
    EXPECT_EQ(row.Left, 360);
    EXPECT_EQ(row.Cells[0].Right, 1360);
    EXPECT_EQ(row.Height, 300);
    EXPECT_EQ(row.Padding[pdLeft], 108);
    EXPECT_EQ(row.Padding[pdRight], 0);
    EXPECT_EQ(row.Cells[0].Padding[pdTop], 40);
    EXPECT_EQ(row.Cells[0].Padding[pdRight], 0);
    // A margin that is not a number leaves the row's in force.
    EXPECT_EQ(row.Cells[0].Padding[pdLeft], NotSet);
    EXPECT_EQ(row.Cells[0].Padding[pdBottom], NotSet);
    EXPECT_EQ(row.Cells[0].RelativeWidth, 1);
}

// The first section's top margin of -1440 is read as 1440, and the left margin "x" falls back to
// 1800. Its text width is therefore 12240 - 1800 - 900 = 9540. A start value of "x" leaves the
// page-number start at -1, while the format is still read.
TEST(DocxSections, PageSetupOfEachSection)
{
    const std::string first =
        "<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/>"
        "<w:pgMar w:top=\"-1440\" w:bottom=\"1000\" w:left=\"x\" w:right=\"900\" "
        "w:header=\"500\" w:footer=\"600\"/>"
        "<w:pgNumType w:start=\"x\" w:fmt=\"upperRoman\"/><w:titlePg/>"
        "<w:type w:val=\"oddPage\"/></w:sectPr></w:pPr></w:p>";
    const std::string last =
        "<w:sectPr><w:pgSz w:w=\"15840\" w:h=\"12240\" w:orient=\"landscape\"/>"
        "<w:pgNumType w:start=\"7\"/><w:type w:val=\"continuous\"/></w:sectPr>";
    const TDocxTablesRead read(first + last);
    ASSERT_EQ(read.Doc.Sections.size(), 2u);
    using P = TPageParams;
    const TSection& one = *read.Doc.Sections[0];
    const TSection& two = *read.Doc.Sections[1];
    EXPECT_EQ(one.PageParams[P::ppWidth], 12240);
    // Only the low byte of the orientation entry is compared.
    EXPECT_EQ(one.PageParams[P::ppOrientation] & 0xFF, 0);
    EXPECT_EQ(one.PageParams[P::ppTopMargin], 1440);
    EXPECT_EQ(one.PageParams[P::ppBottomMargin], 1000);
    EXPECT_EQ(one.PageParams[P::ppLeftMargin], 1800);
    EXPECT_EQ(one.PageParams[P::ppRightMargin], 900);
    EXPECT_EQ(one.PageParams[P::ppHeaderDistance], 500);
    EXPECT_EQ(one.PageParams[P::ppFooterDistance], 600);
    EXPECT_EQ(one.PageParams[P::ppTextWidth], 12240 - 1800 - 900);
    EXPECT_TRUE(one.PageParams.Flag(P::pfTitlePage));
    EXPECT_EQ(one.PageNumberStart, -1);
    EXPECT_EQ(one.PageNumberFormat, pnUpperRoman);
    // The second section starts on the same page: the break that ends the first is
    // continuous; the first section's own type has no break before it to set.
    EXPECT_EQ(one.Format.BreakKind, sbContinuous);

    // Landscape keeps the width and height the file gives.
    EXPECT_EQ(two.PageParams[P::ppWidth], 15840);
    EXPECT_EQ(two.PageParams[P::ppHeight], 12240);
    EXPECT_EQ(two.PageParams[P::ppOrientation] & 0xFF, 1);
    EXPECT_FALSE(two.PageParams.Flag(P::pfTitlePage));
    EXPECT_EQ(two.PageNumberStart, 7);
    // Without w:pgMar the sides are an inch, as producers take them.
    EXPECT_EQ(two.PageParams[P::ppLeftMargin], 1440);
    EXPECT_EQ(two.PageParams[P::ppRightMargin], 1440);
}

// The limit of 64 columns applies both to w:num and to listed w:col elements. A listed column of
// width 0 is dropped and not counted, so three listed columns give two.
TEST(DocxSections, TextColumns)
{
    std::string many = "<w:cols w:equalWidth=\"0\">";
    for (int i = 0; i < 70; ++i)
        many += "<w:col w:w=\"100\" w:space=\"10\"/>";
    many += "</w:cols>";
    struct TCase
    {
        const char* Name;
        std::string Cols;
        int32_t Count;
        int32_t EqualWidths;
        std::vector<int32_t> Widths;
    };
    const std::vector<TCase> cases = {
        { "count past the limit", "<w:cols w:num=\"1000\" w:space=\"300\"/>", 64, 1, {} },
        { "count not a number", "<w:cols w:num=\"x\"/>", 1, 1, {} },
        { "widths of zero skipped",
          "<w:cols w:equalWidth=\"0\" w:num=\"3\"><w:col w:w=\"2000\" w:space=\"100\"/>"
          "<w:col w:w=\"0\"/><w:col w:w=\"3000\"/></w:cols>",
          2,
          0,
          { 2000, 3000 } },
        { "columns past the limit", many, 64, 0, std::vector<int32_t>(64, 100) },
    };
    for (const TCase& c : cases) {
        const TDocxTablesRead read("<w:sectPr>" + c.Cols + "</w:sectPr>");
        // With no section-ending paragraph, the body-level w:sectPr fills the last section, so
        // that is the one checked.
        const TSectionFormat& format = read.Doc.Sections.back()->Format;
        EXPECT_EQ(format.ColumnCount, c.Count) << c.Name;
        EXPECT_EQ(format.EqualWidths, c.EqualWidths) << c.Name;
        for (size_t i = 0; i < c.Widths.size(); ++i)
            EXPECT_EQ(format.Columns[i].Width, c.Widths[i]) << c.Name << " " << i;
    }
}

// Cell 40 lies inside the fixed cell array, and no cells are in use. This shows that both the
// comparison and the copy cover the RelativeWidth of every cell slot, not just of cells in use.
TEST(DocxTables, RelativeCellWidthIsPartOfTheRowContents)
{
    // Undo, table edits and the format painter compare and copy rows by their contents:
    // the flag must travel with them.
    TTableRow a;
    TTableRow b;
    b.Cells[40].RelativeWidth = 1;
    EXPECT_FALSE(SameRowContents(a, b));
    // The copy goes from b into a, as the next check shows.
    CopyRowContents(a, b);
    EXPECT_EQ(a.Cells[40].RelativeWidth, 1);
}

// --- Tables and sections through the whole open routine ---------------------------------

namespace {

// Unlike TDocxTablesRead, these tests go through OpenDocx, so every later step of the open routine
// runs on the read tables as well.
class DocxTablesOpened : public ::testing::Test
{
protected:
    // Opens a package whose body is the XML, followed by a closing paragraph as every
    // producer writes one after a table.
    void Open(const std::string& bodyXml, const std::string& stylesXml = {})
    {
        std::vector<TDocxTestPart> parts;
        if (!stylesXml.empty())
            parts.push_back({ "word/styles.xml", "wordprocessingml.styles+xml", "styles",
                              "rIdStyles", DocxPartXml("styles", stylesXml) });
        // A failing ASSERT here returns from Open only; the calling test goes on, with m_doc in
        // whatever state the failed open left it.
        ASSERT_TRUE(OpenDocx(m_doc, MakeDocx(bodyXml + "<w:p/>", parts)));
    }

    // Each paragraph of the main text as its characters followed by a letter for its
    // end: 'c' cell end, 'r' row end, 'p' paragraph mark.
    std::vector<std::string> Paragraphs() const
    {
        // Only paragraphs from StoryFirst to StoryLast of the main text are listed, both ends
        // included. Codes of 32 and up are taken as characters, and any other control code shows
        // as '?'.
        std::vector<std::string> texts;
        for (int32_t p = m_doc.StoryFirst(siMainText); p <= m_doc.StoryLast(siMainText); ++p) {
            const TPar& par = *m_doc.Par(p);
            std::string text;
            for (int32_t i = 0; i < par.Length(); ++i) {
                const uint8_t code = par.CodeAt(i);
                if (code >= 32)
                    text += static_cast<char>(code);
                else
                    text += code == ccCellEnd         ? 'c'
                            : code == ccRowEnd        ? 'r'
                            : code == ccParagraphMark ? 'p'
                                                      : '?';
            }
            texts.push_back(text);
        }
        return texts;
    }

    IsolatedUserFolders m_folders;
    TDoc m_doc;
};

// Like Cell, but with one run holding the text, so each paragraph can be recognised by its
// content.
std::string TextCell(const std::string& text, const std::string& tcPr = {})
{
    return "<w:tc>" + (tcPr.empty() ? std::string() : "<w:tcPr>" + tcPr + "</w:tcPr>") +
           "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p></w:tc>";
}

using TTexts = std::vector<std::string>;

} // namespace

TEST_F(DocxTablesOpened, CellTextEndsInCellEnds)
{
    Open(Table(Grid({ 1000, 1000 }) + Row(TextCell("A") + TextCell("B")) +
               Row(TextCell("C") + "<w:tc/>")));
    // The empty w:tc still yields its cell end "c" with no text. The closing "p" is the paragraph
    // Open appends after the table.
    EXPECT_EQ(Paragraphs(), (TTexts { "Ac", "Bc", "r", "Cc", "c", "r", "p" }));
    EXPECT_TRUE(TableFaults(m_doc).empty());
    for (int32_t p = 0; p < 6; ++p)
        EXPECT_TRUE(m_doc.Par(p)->IsTableParagraph()) << p;
    EXPECT_FALSE(m_doc.Par(6)->IsTableParagraph());
}

// Seventy cell paragraphs, one row end and the appended closing paragraph make 72. Cells 63 to 69
// keep their text but end in paragraph marks, so their paragraphs become part of the last kept
// cell, which ends at "70c".
TEST_F(DocxTablesOpened, CellsPastTheSixtyThirdGiveItTheirParagraphs)
{
    std::string cells;
    for (int i = 1; i <= 70; ++i)
        cells += TextCell(std::to_string(i));
    Open(Table(Grid(std::vector<int>(70, 100)) + Row(cells)));
    const TTexts texts = Paragraphs();
    ASSERT_EQ(texts.size(), 72u);
    EXPECT_EQ(texts[61], "62c");
    EXPECT_EQ(TTexts(texts.begin() + 62, texts.begin() + 70),
              (TTexts { "63p", "64p", "65p", "66p", "67p", "68p", "69p", "70c" }));
    EXPECT_EQ(texts[70], "r");
    EXPECT_TRUE(TableFaults(m_doc).empty());
}

// The inner table's rows end in paragraph marks inside the outer cell, so it makes no row record
// of its own; LastId 1 is the outer row alone.
TEST_F(DocxTablesOpened, InnerTablesGiveTheirParagraphsToTheCell)
{
    const std::string inner = Table(Grid({ 500 }) + Row(TextCell("in1")) + Row(TextCell("in2")));
    Open(Table(Grid({ 1000, 1000 }) + Row("<w:tc><w:p><w:r><w:t>x</w:t></w:r></w:p>" + inner +
                                          "<w:p/></w:tc>" + TextCell("y"))));
    EXPECT_EQ(Paragraphs(), (TTexts { "xp", "in1p", "in2p", "c", "yc", "r", "p" }));
    EXPECT_TRUE(TableFaults(m_doc).empty());
    EXPECT_EQ(m_doc.TableRowTable.LastId(), 1);
}

TEST_F(DocxTablesOpened, TableGridStyleDrawsItsLines)
{
    Open(Table(Grid({ 1000, 1000 }) + Row(TextCell("a") + TextCell("b")) +
                   Row(TextCell("c") + TextCell("d")),
               "<w:tblStyle w:val=\"TableGrid\"/>"),
         GridStyle);
    int rows = 0;
    // Every paragraph of the document is scanned, not just the main text, and exactly two row-end
    // paragraphs are expected.
    for (int32_t p = 0; p < m_doc.ParCount(); ++p) {
        const TPar& par = *m_doc.Par(p);
        if (par.Length() != 1 || par.CodeAt(0) != ccRowEnd)
            continue;
        const TTableRow* row = m_doc.TableRowById(ReadParTag(par.Stream.Data()).Value);
        ASSERT_NE(row, nullptr);
        ++rows;
        for (int32_t c = 0; c < row->CellsInUse(); ++c) {
            const TCellBorders& b = row->Cells[static_cast<size_t>(c)].Borders;
            for (const TBorder* side : { &b.Left, &b.Top, &b.Right, &b.Bottom })
                EXPECT_EQ(side->Style, BorderStyleSingle) << p << "," << c;
        }
    }
    EXPECT_EQ(rows, 2);
}

// The first section has no w:type, so its break comes out as next page. In the last section, a
// w:num of 1000 is held to MaxTextColumns.
TEST_F(DocxTablesOpened, LandscapeSecondSection)
{
    Open("<w:p><w:r><w:t>one</w:t></w:r><w:pPr><w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/>"
         "</w:sectPr></w:pPr></w:p><w:p><w:r><w:t>two</w:t></w:r></w:p>"
         "<w:sectPr><w:pgSz w:w=\"15840\" w:h=\"12240\" w:orient=\"landscape\"/>"
         "<w:cols w:num=\"1000\"/></w:sectPr>");
    ASSERT_EQ(m_doc.Sections.size(), 2u);
    using P = TPageParams;
    const TSection& one = *m_doc.Sections[0];
    const TSection& two = *m_doc.Sections[1];
    EXPECT_EQ(one.PageParams[P::ppOrientation] & 0xFF, 0);
    EXPECT_EQ(one.PageParams[P::ppWidth], 12240);
    EXPECT_EQ(one.Format.BreakKind, sbNextPage);
    EXPECT_EQ(two.PageParams[P::ppOrientation] & 0xFF, 1);
    EXPECT_EQ(two.PageParams[P::ppWidth], 15840);
    EXPECT_EQ(two.PageParams[P::ppHeight], 12240);
    EXPECT_EQ(two.Format.ColumnCount, MaxTextColumns);
}

TEST_F(DocxTablesOpened, FirstRowTextTakesTheStylesFirstRowFormatting)
{
    const char* styles =
        "<w:style w:type=\"table\" w:styleId=\"Header\">"
        "<w:tblStylePr w:type=\"firstRow\"><w:rPr><w:b/></w:rPr></w:tblStylePr></w:style>";
    Open(Table(Grid({ 1000 }) + Row(TextCell("head"), "<w:cnfStyle w:val=\"100000000000\"/>") +
                   Row(TextCell("body")),
               "<w:tblStyle w:val=\"Header\"/>"),
         styles);
    // Gives the value of the last Bold tag in the paragraph's stream, or 0 when the paragraph has
    // none.
    const auto bold = [&](int32_t p) {
        int32_t value = 0;
        for (const TStreamItem& item : TStreamItems(*m_doc.Par(p))) {
            if (item.IsTag() && item.Tag.Kind == static_cast<int>(TCharAttr::Bold))
                value = item.Tag.Value;
        }
        return value;
    };
    EXPECT_EQ(Paragraphs(), (TTexts { "headc", "r", "bodyc", "r", "p" }));
    EXPECT_NE(bold(0), 0);
    EXPECT_EQ(bold(2), 0);
}

// The second row's cell is still marked as covered but holds text, so it is not merged. The stray
// paragraph after the last cell is kept as that cell's ending paragraph. Paragraphs 1 and 4 are
// the two row ends, whose first cells are checked.
TEST_F(DocxTablesOpened, TextWhereATableHasNoPlaceForItStaysVisible)
{
    // Text in a covered cell, and a paragraph after the last cell of a row.
    Open(Table(Grid({ 1000 }) + Row(TextCell("A", "<w:vMerge w:val=\"restart\"/>")) +
               Row(TextCell("B", "<w:vMerge/>") + "<w:p><w:r><w:t>stray</w:t></w:r></w:p>")));
    EXPECT_EQ(Paragraphs(), (TTexts { "Ac", "r", "Bp", "strayc", "r", "p" }));
    EXPECT_TRUE(TableFaults(m_doc).empty());
    for (int32_t p : { 1, 4 }) {
        const TTableCell& cell =
            m_doc.TableRowById(ReadParTag(m_doc.Par(p)->Stream.Data()).Value)->Cells[0];
        EXPECT_FALSE(cell.MergeStart || cell.MergeContinuation) << p;
    }
}

// The fixed seed makes all 200 rounds the same on every run, so a printed failing body can be
// reproduced.
TEST_F(DocxTablesOpened, AnyMixOfTablesRowsAndCellsOpensAsValidTables)
{
    // Tables, rows, cells, content controls and paragraphs nested in every order, with
    // spans, merges and skipped columns: whatever the file, the tables opened are whole.
    uint32_t seed = 12345;
    const auto next = [&seed](uint32_t n) {
        // A linear congruential step; unsigned arithmetic wraps modulo 2^32. The result uses the
        // bits from 16 up, reduced modulo n.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    const std::string cellProps[] = { "<w:gridSpan w:val=\"2\"/>", "<w:vMerge/>",
                                      "<w:vMerge w:val=\"restart\"/>", "" };
    const std::function<std::string(int)> element = [&](int depth) -> std::string {
        // Past depth 5 every element is a paragraph, which ends the recursion. Otherwise kinds 4
        // to 6 also give a paragraph, so three draws in seven make a leaf.
        const uint32_t kind = depth > 5 ? 4 : next(7);
        std::string inner;
        // Containers get zero to three children; paragraphs get none.
        const uint32_t count = kind >= 4 ? 0 : next(4);
        for (uint32_t i = 0; i < count; ++i)
            inner += element(depth + 1);
        switch (kind) {
        case 0:
            return "<w:tbl>" + Grid({ 500, 700 }) + inner + "</w:tbl>";
        case 1:
            return "<w:tr>" +
                   std::string(next(2) ? "<w:trPr><w:gridBefore w:val=\"3\"/></w:trPr>" : "") +
                   inner + "</w:tr>";
        case 2:
            return "<w:tc><w:tcPr>" + cellProps[next(4)] + "</w:tcPr>" + inner + "</w:tc>";
        case 3:
            return "<w:sdt><w:sdtContent>" + inner + "</w:sdtContent></w:sdt>";
        default:
            return "<w:p><w:r><w:t>t</w:t></w:r></w:p>";
        }
    };
    // Each round opens a fresh document from three random top-level elements plus a closing
    // paragraph. The loop stops at the first round with faults, so only one failing body is
    // printed.
    for (int round = 0; round < 200; ++round) {
        std::string body;
        for (int i = 0; i < 3; ++i)
            body += element(0);
        TDoc doc;
        ASSERT_TRUE(OpenDocx(doc, MakeDocx(body + "<w:p/>"))) << body;
        const std::vector<std::string> faults = TableFaults(doc);
        EXPECT_TRUE(faults.empty()) << body << "\n" << (faults.empty() ? "" : faults.front());
        if (!faults.empty())
            break;
    }
}

TEST_F(DocxTablesOpened, HeaderReferencesFillTheirSlots)
{
    const std::string header = DocxPartXml("hdr", "<w:p><w:r><w:t>top</w:t></w:r></w:p>");
    const std::string footer = DocxPartXml("ftr", "<w:p><w:r><w:t>foot</w:t></w:r></w:p>");
    std::vector<TDocxTestPart> parts = {
        { "word/header1.xml", "wordprocessingml.header+xml", "header", "rIdH", header },
        { "word/footer1.xml", "wordprocessingml.footer+xml", "footer", "rIdF", footer },
    };
    // The same header part is referenced twice, once with type first and once without a type; only
    // the typed reference fills a slot.
    ASSERT_TRUE(OpenDocx(
        m_doc, MakeDocx("<w:p/><w:sectPr><w:headerReference w:type=\"first\" r:id=\"rIdH\"/>"
                        "<w:headerReference r:id=\"rIdH\"/>"
                        "<w:footerReference w:type=\"default\" r:id=\"rIdF\"/>"
                        "<w:footnotePr><w:numFmt w:val=\"lowerRoman\"/></w:footnotePr>"
                        "</w:sectPr>",
                        parts)));
    const TSection& section = *m_doc.Sections.back();
    EXPECT_NE(section.HeadersFooters[hfFirstHeader], nullptr);
    // Without its type a reference names no slot.
    EXPECT_EQ(section.HeadersFooters[hfHeader], nullptr);
    EXPECT_NE(section.HeadersFooters[hfFooter], nullptr);
    EXPECT_EQ(section.HeadersFooters[hfEvenHeader], nullptr);
    // Footnote position is not given in the file, so npPageBottom is what the reader sets on its
    // own.
    EXPECT_EQ(section.FootnoteSettings.NumberFormat, 2);
    EXPECT_EQ(section.FootnoteSettings.Position, npPageBottom);
}
