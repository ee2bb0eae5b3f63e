#include "support/TableValidity.h"

#include "model/Doc.h"
#include "model/TableRow.h"
#include "support/ParagraphBuilder.h"
#include "support/TableBuilder.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace {

// The checker the table operations' tests and the fuzz targets trust: each damage must be
// found, and a sound table with a vertical merge and a header row must pass.
class TableValidityTest : public testing::Test
{
protected:
    TableValidityTest() { TParagraphBuilder(*doc.Par(0)).Text("Before").End(); }

    // Before(0) | a(1) | b(2) | row end(3) | covered(4) | d(5) | row end(6) | After(7):
    // two rows of two 1000-twip cells, the first column merged over both rows.
    void MergedTable()
    {
        top = &table.Row({ { "a" }, { "b" } }, 1000);
        bottom = &table.Row({ { "" }, { "d" } }, 1000);
        top->HeaderRow = 1;
        top->Cells[0].MergeStart = 1;
        top->Cells[0].MergeContinuation = 1;
        bottom->Cells[0].MergeContinuation = 1;
        table.Text("After");
    }

    TDoc doc;
    TTableBuilder table { doc };
    TTableRow* top { nullptr };
    TTableRow* bottom { nullptr };
};

TEST_F(TableValidityTest, SoundTableHasNoFaults)
{
    MergedTable();
    EXPECT_TRUE(TableFaults(doc).empty());
}

TEST_F(TableValidityTest, EachDamageIsFound)
{
    struct TCase
    {
        const char* Name;
        std::function<void()> Damage;
    };
    const TCase cases[] = {
        { "cell count", [this] { top->CellCount = 3; } },
        { "merge without start",
          [this] {
              top->Cells[0].MergeStart = 0;
              top->Cells[0].MergeContinuation = 0;
          } },
        { "start without merge", [this] { bottom->Cells[0].MergeContinuation = 0; } },
        { "covered cell with text",
          [this] { TParagraphBuilder(*doc.Par(4)).Text("x").Tag(tkCellEnd, 0).Finish(); } },
        { "header row after body row",
          [this] {
              top->HeaderRow = 0;
              bottom->HeaderRow = 1;
          } },
        { "zero-width cell", [this] { bottom->Cells[1].Right = 1000; } },
        { "row record shared",
          [this] { TParagraphBuilder(*doc.Par(6)).Tag(tkRowEnd, top->Id).Finish(); } },
        { "no row end", [this] { doc.Par(6)->Format[TParAttr::InTable] = 0; } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case damages a table of its own.
        KeepOnlyFirstMainParagraph(doc);
        MergedTable();
        ASSERT_TRUE(TableFaults(doc).empty());
        c.Damage();
        EXPECT_FALSE(TableFaults(doc).empty());
    }
}

} // namespace
