/*
 * Checks how tables in a document opened from RTF come out in the written main document part: the
 * shared column grid built from cell edges, row and cell properties, a selection inside one cell,
 * a nested table, and a round trip through the reader. Each test opens RTF through StoryRtf,
 * writes the package with WriteDocxPackage, unpacks it as TWrittenDocx, and walks the tree with
 * the helpers at the top, which look only at direct children.
 */
#include "DocxWriterStorySupport.h"
#include "model/TableRow.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

// Collects the direct children with the given name, in document order, as pointers into the
// element's tree. The pointers stay valid only while the TWrittenDocx that owns the tree lives.
std::vector<const TXML*> ChildrenNamed(const TXML& element, std::string_view name)
{
    std::vector<const TXML*> found;
    for (const TXML& child : element.Children())
        if (child.Name() == name)
            found.push_back(&child);
    return found;
}

// Reads the w:w attribute of each w:gridCol under w:tblGrid, left to right, so a test can compare
// the column widths as strings.
std::vector<std::string> GridWidths(const TXML& table)
{
    std::vector<std::string> widths;
    for (const TXML* column : ChildrenNamed(table.FindChild("w:tblGrid"), "w:gridCol"))
        widths.emplace_back(column->Attr("w:w"));
    return widths;
}

// Records a failure unless the body has exactly one direct w:tbl, but still returns a node (the
// first table, or an empty node when there is none) so the rest of the test can run.
const TXML& OnlyTable(TWrittenDocx& written)
{
    const std::vector<const TXML*> tables = ChildrenNamed(written.Body(), "w:tbl");
    EXPECT_EQ(tables.size(), 1u);
    return tables.empty() ? EmptyXmlNode() : *tables.front();
}

// Grid columns come from the union of all cell edges. The first row gives edges 1000, 2000 and
// 3000; the second row starts at 1000 and ends at 3000, which adds none, so the grid has three
// columns of 1000. The second row then skips one column and its one cell spans the other two.
TEST(DocxWriterTables, RowsSitOnAGridOfEveryCellEdge)
{
    TDoc doc;
    // The second row starts 1000 twips further right, in one cell as wide as two.
    ASSERT_TRUE(OpenFromMemory(
        doc, StoryRtf("\\trowd\\trrh-400\\trkeep\\cellx1000\\cellx2000\\cellx3000"
                      "\\pard\\intbl a\\cell b\\cell c\\cell\\row"
                      "\\trowd\\trleft1000\\clbrdrt\\brdrs\\brdrw15\\clvertalc\\cellx3000"
                      "\\pard\\intbl d\\cell\\row\\pard After\\par")));
    TWrittenDocx written(WriteDocxPackage(doc));
    written.ExpectWellFormed();
    const TXML& table = OnlyTable(written);
    EXPECT_EQ(DocxChildNames(table), Names({ "w:tblPr", "w:tblGrid", "w:tr", "w:tr" }));
    EXPECT_EQ(DocxChildNames(table.FindChild("w:tblPr")),
              Names({ "w:jc", "w:tblInd", "w:tblLayout", "w:tblCellMar" }));
    EXPECT_EQ(GridWidths(table), Names({ "1000", "1000", "1000" }));

    const std::vector<const TXML*> rows = ChildrenNamed(table, "w:tr");
    ASSERT_EQ(rows.size(), 2u);
    const TXML& firstRow = rows[0]->FindChild("w:trPr");
    // The negative \trrh-400 is expected as an exact height of 400.
    EXPECT_EQ(firstRow.FindChild("w:trHeight").Attr("w:val"), "400");
    EXPECT_EQ(firstRow.FindChild("w:trHeight").Attr("w:hRule"), "exact");
    EXPECT_FALSE(firstRow.FindChild("w:cantSplit").IsEmpty());
    EXPECT_TRUE(firstRow.FindChild("w:gridBefore").IsEmpty());

    EXPECT_EQ(DocxChildNames(*rows[1]), Names({ "w:tblPrEx", "w:trPr", "w:tc" }));
    const TXML& secondRow = rows[1]->FindChild("w:trPr");
    EXPECT_EQ(secondRow.FindChild("w:gridBefore").Attr("w:val"), "1");
    EXPECT_EQ(secondRow.FindChild("w:wBefore").Attr("w:w"), "1000");
    EXPECT_EQ(secondRow.FindChild("w:wBefore").Attr("w:type"), "dxa");

    const TXML& cell = rows[1]->FindChild("w:tc");
    const TXML& properties = cell.FindChild("w:tcPr");
    std::vector<std::string> names = DocxChildNames(properties);
    EXPECT_EQ(names, Names({ "w:gridSpan", "w:tcBorders", "w:tcMar", "w:vAlign" }));
    EXPECT_EQ(properties.FindChild("w:gridSpan").Attr("w:val"), "2");
    EXPECT_EQ(properties.FindChild("w:vAlign").Attr("w:val"), "center");
    // \brdrw15 is 15 twips, which is 0.75 point or 6 eighths of a point, the value expected in
    // w:sz.
    const TXML& top = properties.FindChild("w:tcBorders").FindChild("w:top");
    EXPECT_EQ(top.Attr("w:val"), "single");
    EXPECT_EQ(top.Attr("w:sz"), "6");
    EXPECT_EQ(ParagraphTraces(cell), std::vector<std::string>({ "t:d" }));
    // The paragraph after the table must come out as the first body paragraph outside it.
    EXPECT_EQ(ParagraphTraces(written.Body()).front(), "t:After");
}

// Rows with right edges at 1500 and 1503 must fall on one two-column grid, with no cell spanning
// columns and no columns left over after either row.
TEST(DocxWriterTables, EdgesAFewTwipsApartShareAGridColumn)
{
    TDoc doc;
    ASSERT_TRUE(
        OpenFromMemory(doc, StoryRtf("\\trowd\\cellx1500\\cellx3000\\pard\\intbl a\\cell "
                                     "b\\cell\\row\\trowd\\cellx1503\\cellx3000\\pard\\intbl "
                                     "c\\cell d\\cell\\row\\pard\\par")));
    TWrittenDocx written(WriteDocxPackage(doc));
    written.ExpectWellFormed();
    const TXML& table = OnlyTable(written);
    ASSERT_EQ(GridWidths(table).size(), 2u);
    for (const TXML* row : ChildrenNamed(table, "w:tr")) {
        EXPECT_TRUE(row->FindChild("w:trPr").FindChild("w:gridAfter").IsEmpty());
        for (const TXML* cell : ChildrenNamed(*row, "w:tc"))
            EXPECT_TRUE(cell->FindChild("w:tcPr").FindChild("w:gridSpan").IsEmpty());
    }
}

TEST(DocxWriterTables, ASelectionInsideOneCellWritesNoTable)
{
    TDoc doc;
    ASSERT_TRUE(OpenFromMemory(doc, StoryRtf("\\trowd\\cellx2000\\cellx4000\\pard\\intbl one\\par "
                                             "two\\cell b\\cell\\row\\pard\\par")));
    TTextRange range;
    // Positions are paragraph and offset: from offset 1 of the first paragraph to offset 2 of the
    // second, both inside one cell, so the expected texts are the cut pieces of the two words and
    // no table wraps them.
    range.Start = { 0, 1 };
    range.End = { 1, 2 };
    TWrittenDocx written(WriteDocxPackage(doc, {}, &range));
    written.ExpectWellFormed();
    EXPECT_TRUE(Descendants(written.Body(), "w:tbl").empty());
    EXPECT_EQ(ParagraphTraces(written.Body()), std::vector<std::string>({ "t:ne", "t:tw" }));
}

TEST(DocxWriterTables, ATableInsideACellGoesIntoTheCellAsParagraphs)
{
    TDoc doc;
    // The \itap2 paragraph is nested one level deeper, inside the outer cell.
    ASSERT_TRUE(OpenFromMemory(
        doc, StoryRtf("\\trowd\\cellx4000\\pard\\intbl outer\\par"
                      "\\itap2 inner\\nestcell{\\*\\nesttableprops\\trowd\\cellx2000\\nestrow}"
                      "\\itap1 \\cell\\row\\pard\\par")));
    TWrittenDocx written(WriteDocxPackage(doc));
    written.ExpectWellFormed();
    EXPECT_EQ(Descendants(written.Body(), "w:tbl").size(), 1u);
    const std::vector<const TXML*> cells = Descendants(written.Body(), "w:tc");
    // Only the outer table may appear; each of its cells must hold paragraphs and no table.
    for (const TXML* cell : cells) {
        EXPECT_TRUE(cell->FindChild("w:tbl").IsEmpty());
        EXPECT_FALSE(cell->FindChild("w:p").IsEmpty()) << "every cell holds a paragraph";
    }
}

// Row indent, cell right edges and vertical merge flags (\clvmgf starts a merge, \clvmrg continues
// it) must survive a write and a read back.
TEST(DocxWriterTables, CellsComeBackThroughTheReader)
{
    TDoc doc;
    ASSERT_TRUE(OpenFromMemory(doc, StoryRtf("\\trowd\\trleft100\\cellx2000\\clvmgf\\cellx4000"
                                             "\\pard\\intbl a\\cell b\\cell\\row"
                                             "\\trowd\\trleft100\\cellx2000\\clvmrg\\cellx4000"
                                             "\\pard\\intbl c\\cell\\cell\\row\\pard After\\par")));
    const std::vector<uint8_t> bytes = WriteDocxPackage(doc);
    TDoc back;
    ASSERT_TRUE(OpenWrittenDocx(back, bytes));
    std::vector<TTableRow*> rows;
    back.GetTableRowsOf(0, rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->Left, 100);
    ASSERT_EQ(rows[0]->CellCount, 2);
    EXPECT_EQ(rows[0]->Cells[0].Right, 2000);
    EXPECT_EQ(rows[0]->Cells[1].Right, 4000);
    EXPECT_TRUE(rows[0]->Cells[1].MergeStart);
    EXPECT_TRUE(rows[1]->Cells[1].IsMergeContinuation());
    TTextRange cell;
    // Cell 1 of row 0 holds "b", so its first character is checked.
    ASSERT_TRUE(back.GetNthCellRange(0, 1, cell));
    TTextSpan span;
    span.Start = cell.Start;
    span.Length = 1;
    EXPECT_EQ(back.GetSpanTextW(span, 0), u"b");
}

} // namespace
