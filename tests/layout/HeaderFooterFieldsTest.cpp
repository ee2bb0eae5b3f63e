#include "PaginationFixture.h"
#include "model/FieldResults.h"

#include <string>

namespace {

// Three pages of two lines under a header "Page " [PAGE] " of " [NUMPAGES].
class HeaderFooterFieldsTest : public PaginationTest
{
protected:
    HeaderFooterFieldsTest()
    {
        PageHoldingLines(2);
        for (int i = 0; i < 6; ++i)
            AddText("line " + std::to_string(i));
        TPar& par = Add(siHeadersFooters);
        page = NewField(ftPage, u"PAGE");
        count = NewField(ftNumPages, u"NUMPAGES");
        TParagraphBuilder(par)
            .Text("Page ")
            .Tag(tkFieldStart, page->Id)
            .Text("?")
            .Tag(tkFieldEnd, page->Id)
            .Text(" of ")
            .Tag(tkFieldStart, count->Id)
            .Text("?")
            .Tag(tkFieldEnd, count->Id)
            .End();
        doc.SetFlag(dfFieldListDirty, true);
        PaginateAll();
    }

    TField* NewField(uint8_t type, const std::u16string& instruction)
    {
        auto field = std::make_unique<TField>();
        field->TypeCode = type;
        field->Instruction = instruction;
        TField* raw = field.get();
        doc.FieldTable.Add(std::move(field));
        return raw;
    }

    // The header's text as it is laid out for the page.
    std::string HeaderOnPage(int32_t pageIndex)
    {
        const int32_t p = doc.StoryFirst(siHeadersFooters);
        TTextRange range;
        MakeRange(p, 0, p, doc.Par(p)->Length() - 1, range);
        doc.UpdateFieldResultsForPage(nullptr, pageIndex, range);
        range.End.Offset = doc.Par(p)->Length() - 1;
        const std::u16string text = doc.GetRangeHeadTextW(range, 0);
        return std::string(text.begin(), text.end());
    }

    TField* page { nullptr };
    TField* count { nullptr };
};

TEST_F(HeaderFooterFieldsTest, EachPageShowsItsNumberAndTheCountWaitsForTheRecount)
{
    ASSERT_EQ(doc.PageCount(), 3);
    EXPECT_EQ(HeaderOnPage(0), "Page 1 of 1");
    EXPECT_EQ(HeaderOnPage(2), "Page 3 of 1");

    doc.SetFlag(dfStatisticsPending, true);
    doc.UpdateStatisticsFields();
    EXPECT_EQ(doc.StoredPageCount, 3);
    EXPECT_EQ(HeaderOnPage(1), "Page 2 of 3");
    EXPECT_FALSE(doc.CanUndo());
}

} // namespace
