/*
 * Tests the text that PAGE and NUMPAGES fields in a header take on each page. The fixture lays out
 * six lines on two-line pages under the header "Page [PAGE] of [NUMPAGES]" and paginates.
 * HeaderOnPage has the document compute the field results for one page and reads the paragraph
 * back. A second test edits a header during pagination and checks that the field ranges stay
 * consistent.
 */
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
        TParagraphBuilder builder(par);
        WriteFields(builder, page, " of ", count);
        builder.End();
        doc.SetFlag(dfFieldListDirty, true);
        PaginateAll();
    }

    // "Page " [first] between [second], each field's result still to compute.
    static void WriteFields(TParagraphBuilder& builder, TField* first, const char* between,
                            TField* second)
    {
        // "?" stands as each field's result until it is computed.
        builder.Text("Page ").Tag(tkFieldStart, first->Id).Text("?").Tag(tkFieldEnd, first->Id);
        builder.Text(between).Tag(tkFieldStart, second->Id).Text("?").Tag(tkFieldEnd, second->Id);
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
        // The range stops before the paragraph's last character.
        const int32_t p = doc.StoryFirst(siHeadersFooters);
        TTextRange range;
        MakeRange(p, 0, p, doc.Par(p)->Length() - 1, range);
        doc.UpdateFieldResultsForPage(nullptr, pageIndex, range);
        // The end is taken from the length again after the update, since new results can change
        // the paragraph's length.
        range.End.Offset = doc.Par(p)->Length() - 1;
        const std::u16string text = doc.GetRangeHeadTextW(range, 0);
        // Each UTF-16 unit is narrowed to a char, which keeps the ASCII texts these tests compare.
        return std::string(text.begin(), text.end());
    }

    TField* page { nullptr };
    TField* count { nullptr };
};

TEST_F(HeaderFooterFieldsTest, EachPageShowsItsNumberAndTheCountWaitsForTheRecount)
{
    ASSERT_EQ(doc.PageCount(), 3);
    EXPECT_EQ(HeaderOnPage(0), "Page 1 of 1");
    // NUMPAGES still shows 1 on every page until the statistics recount stores the real count.
    EXPECT_EQ(HeaderOnPage(2), "Page 3 of 1");

    doc.SetFlag(dfStatisticsPending, true);
    doc.UpdateStatisticsFields();
    // Only the recount, with dfStatisticsPending set, updates the stored count to the three pages.
    EXPECT_EQ(doc.StoredPageCount, 3);
    EXPECT_EQ(HeaderOnPage(1), "Page 2 of 3");
    EXPECT_FALSE(doc.CanUndo());
}

// A header "Page " [PAGE] " and " [PAGE] being edited on the first of twelve pages:
// pagination gives the page fields each page's number, then puts the edited page's
// text back.
TEST_F(HeaderFooterFieldsTest, TheFieldsOfAnEditedHeaderMatchItsTextAfterPagination)
{
    RestartDocument();
    Params()[TPageParams::ppHeaderDistance] = 0;
    // Twenty-four lines at two per page give the twelve pages checked below.
    for (int i = 0; i < 24; ++i)
        AddText("line " + std::to_string(i));
    auto made = std::make_unique<TField>();
    made->Kind = fkHeaderFooter;
    TField* container = made.get();
    doc.FieldTable.Add(std::move(made));
    TField* second = NewField(ftPage, u"PAGE");
    TParagraphBuilder builder(Add(siHeadersFooters));
    builder.Tag(tkFieldStart, container->Id);
    WriteFields(builder, page, " and ", second);
    builder.Special(ccParagraphMark).Tag(tkFieldEnd, container->Id).Finish();
    doc.Sections.back()->HeadersFooters[hfHeader] = container;
    doc.SetFlag(dfFieldListDirty, true);
    doc.UpdateFieldList();
    // The header is marked as being edited on the first page while pagination writes each page's
    // numbers into it.
    doc.EditedHeaderFooter = container;
    doc.EditedPage = 0;

    PaginateAll();
    ASSERT_EQ(doc.PageCount(), 12);
    EXPECT_EQ(doc.EditedHeaderFooter, container);
    EXPECT_FALSE(doc.Flag(dfFieldListDirty));
    // The ranges are kept as pagination left them, to compare with a fresh reading of every
    // marker.
    const TTextRange pageRange = page->Range;
    const TTextRange secondRange = second->Range;
    const TTextRange containerRange = container->Range;
    // What reading every marker again gives.
    doc.SetFlag(dfFieldListDirty, true);
    doc.UpdateFieldList();
    EXPECT_TRUE(RangesEqual(page->Range, pageRange));
    EXPECT_TRUE(RangesEqual(second->Range, secondRange));
    EXPECT_TRUE(RangesEqual(container->Range, containerRange));
    // The edit state is cleared so that it does not outlive the test.
    doc.EditedHeaderFooter = nullptr;
}

} // namespace
