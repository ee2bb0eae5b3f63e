#pragma once

#include "RangeText.h"
#include "model/Doc.h"
#include "support/TableBuilder.h"

#include <string>

#include <gtest/gtest.h>

// A table of four rows after "before" (paragraph 0), followed by two paragraphs:
//   row 1: 1 a | 2 b | 3 c | 4 row end
//   row 2: 5 a | 6 b | 7 c | 8 row end
//   row 3: 9 a | 10 b | 11 c | 12 row end
//   row 4: 13 "ab", 14 "cd" (one cell) | 15 e | 16 row end
//   17 "after", 18 "end"
// Cells are 1440 twips wide.
class TableSelection : public testing::Test
{
protected:
    TableSelection()
    {
        doc.Par(0)->Format = DefaultParFormat();
        TParagraphBuilder(*doc.Par(0)).Text("before").End();
        TTableBuilder build(doc);
        for (int row = 0; row < 3; ++row)
            build.Row({ { "a" }, { "b" }, { "c" } });
        build.Row({ { "ab", "cd" }, { "e" } });
        build.Text("after");
        build.Text("end");
    }

    void Select(const std::string& ranges) { SetRanges(*doc.Selection, ranges); }
    std::string Normalized(const std::string& ranges)
    {
        TPooledFragment set(NewFragment());
        SetRanges(*set, ranges);
        doc.NormalizeSelection(*set);
        return FragmentText(*set);
    }

    TDoc doc;
};
