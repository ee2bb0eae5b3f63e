#include "panels/ListsPage.h"

#include "foundation/CodePages.h"
#include "io/DocumentIoSupport.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/Par.h"
#include "model/Section.h"
#include "support/RecordedMessages.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A numbered list (\ls1) in the main text, a footnote and a table, and a bulleted list
// (\ls2) in the header and once in the main text. The table's first cell mixes a plain
// paragraph with a list paragraph; its second cell is the list's only.
constexpr const char* ListsRtf =
    R"({\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}})"
    R"({\*\listtable)"
    R"({\list\listtemplateid1\listsimple{\listlevel\levelnfc0\levelstartat1{\leveltext\'02\'00.;}{\levelnumbers\'01;}\fi-360\li720}\listid1})"
    R"({\list\listtemplateid2\listsimple{\listlevel\levelnfc23\levelstartat1{\leveltext\'01\u8226 ?;}{\levelnumbers;}\fi-360\li720}\listid2}})"
    R"({\*\listoverridetable{\listoverride\listid1\listoverridecount0\ls1}{\listoverride\listid2\listoverridecount0\ls2}})"
    R"({\header \pard\ls2 header item\par})"
    R"(\pard\ls1 first\par)"
    R"(\pard plain\par)"
    R"(\pard\ls1 second{\super\chftn}{\footnote\pard\ls1 {\super\chftn}note item}\par)"
    R"(\trowd\cellx2000\cellx4000)"
    R"(\pard\intbl cell text\par\pard\intbl\ls1 cell item\cell)"
    R"(\pard\intbl\ls1 whole cell\cell\row)"
    R"(\pard\ls2 bullet\par)"
    R"(\pard last\par})";

// A range as the test reads it: the paragraph's text, and whether its end mark is taken.
struct TSeenRange
{
    std::string Text;
    bool WithMark { false };

    bool operator==(const TSeenRange&) const = default;
};

void PrintTo(const TSeenRange& range, std::ostream* out)
{
    *out << '"' << range.Text << '"' << (range.WithMark ? " with mark" : " without mark");
}

class ListsPageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenFromMemory(doc, ListsRtf));
        // The header's field learns its paragraphs.
        doc.UpdateFieldList();
    }

    // The list of the first paragraph with the text.
    int32_t ListOf(const std::u16string& text)
    {
        for (int32_t p = 0; p < doc.ParCount(); ++p) {
            if (ParagraphText(p) == text)
                return doc.Par(p)->Format[TParAttr::List];
        }
        return 0;
    }

    std::u16string ParagraphText(int32_t p)
    {
        const int32_t last = std::max(doc.Par(p)->Length() - 1, 0);
        return doc.GetRangeFullTextW({ { p, 0 }, { p, last } }, 0);
    }

    std::vector<TSeenRange> Seen(const TCompoundFragment& ranges)
    {
        std::vector<TSeenRange> seen;
        for (int32_t i = 0; i < ranges.Count(); ++i) {
            const TTextRange& range = ranges.Item(i);
            const int32_t p = range.Start.Paragraph;
            EXPECT_EQ(range.End.Paragraph, p);
            EXPECT_EQ(range.Start.Offset, 0);
            seen.push_back(
                { WideToUtf8(ParagraphText(p)), range.End.Offset == doc.Par(p)->Length() });
        }
        return seen;
    }

    TField* Header() { return doc.Sections.front()->HeadersFooters[hfHeader]; }

    TDoc doc;
    TPooledFragment ranges { NewFragment() };
};

TEST_F(ListsPageTest, ARangePerParagraphOfMainTextAndNotesAndACellKeepsItsMarkOnlyWhenAllIsListed)
{
    const int32_t numbered = ListOf(u"first");
    ASSERT_GT(numbered, 0);
    ASSERT_TRUE(CollectListRanges(doc, numbered, *ranges));
    const std::vector<TSeenRange> expected {
        { "first", true },
        { "second", true },
        // The cell holds a plain paragraph too: its mark stays out.
        { "cell item", false },
        { "whole cell", true },
        { "note item", true },
    };
    EXPECT_EQ(Seen(*ranges), expected);
}

TEST_F(ListsPageTest, AHeadersListIsFoundOnlyWhileThatHeaderIsEdited)
{
    const int32_t bulleted = ListOf(u"bullet");
    ASSERT_GT(bulleted, 0);
    ASSERT_NE(Header(), nullptr);

    ASSERT_TRUE(CollectListRanges(doc, bulleted, *ranges));
    EXPECT_EQ(Seen(*ranges), std::vector<TSeenRange>({ { "bullet", true } }));

    doc.EditedHeaderFooter = Header();
    ASSERT_TRUE(CollectListRanges(doc, bulleted, *ranges));
    EXPECT_EQ(Seen(*ranges), std::vector<TSeenRange>({ { "header item", true } }));
    // The main text's lists are out of reach meanwhile.
    EXPECT_FALSE(CollectListRanges(doc, ListOf(u"first"), *ranges));
    EXPECT_TRUE(IsCaretOnly(*ranges));
    doc.EditedHeaderFooter = nullptr;
}

TEST_F(ListsPageTest, AListWithoutParagraphsInReachSelectsNothingAndSaysSo)
{
    auto unused = std::make_unique<TAutoList>();
    const int32_t id = doc.ListTable.Add(std::move(unused));
    TRecordedMessages messages;
    const TTextPosition caret = doc.Caret;

    EXPECT_FALSE(CollectListRanges(doc, id, *ranges));
    EXPECT_FALSE(SelectListInDocument(doc, id));
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], NoListParagraphsMessage);
    EXPECT_FALSE(doc.HasSelection());
    EXPECT_EQ(doc.Caret.Paragraph, caret.Paragraph);
}

TEST_F(ListsPageTest, SelectingAListSelectsItsParagraphsAndLeavesTheCaretAtTheLastPart)
{
    const int32_t numbered = ListOf(u"first");
    ASSERT_TRUE(SelectListInDocument(doc, numbered));
    ASSERT_TRUE(doc.HasSelection());
    TPooledFragment expected(NewFragment());
    CollectListRanges(doc, numbered, *expected);
    doc.NormalizeSelection(*expected);
    EXPECT_TRUE(doc.Selection->Equals(*expected));
    const TTextPosition start = doc.Selection->Last().Start;
    EXPECT_EQ(doc.Caret.Paragraph, start.Paragraph);
    EXPECT_EQ(doc.Anchor.Paragraph, start.Paragraph);
    EXPECT_EQ(doc.CurrentParFormat[TParAttr::List], numbered);

    // Pointing at the list again previews nothing: the selection is already its text.
    TListRangeCache cache;
    const TCompoundFragment* found = cache.Find(doc, numbered);
    ASSERT_NE(found, nullptr);
    EXPECT_FALSE(PreviewsListRanges(doc, *found));
    EXPECT_TRUE(PreviewsListRanges(doc, *cache.Find(doc, ListOf(u"bullet"))));
}

TEST_F(ListsPageTest, TheCachedRangesFollowTheDocument)
{
    const int32_t bulleted = ListOf(u"bullet");
    const int32_t numbered = ListOf(u"first");
    TListRangeCache cache;
    ASSERT_NE(cache.Find(doc, bulleted), nullptr);
    ASSERT_NE(cache.Find(doc, numbered), nullptr);
    EXPECT_EQ(Seen(*cache.Find(doc, numbered)).front().Text, "first");
    // The header's paragraphs count once its editing starts.
    doc.EditedHeaderFooter = Header();
    const TCompoundFragment* editing = cache.Find(doc, bulleted);
    ASSERT_NE(editing, nullptr);
    EXPECT_EQ(Seen(*editing), std::vector<TSeenRange>({ { "header item", true } }));
    EXPECT_EQ(cache.Find(doc, numbered), nullptr);
    doc.EditedHeaderFooter = nullptr;
    // A change of the text is another document as far as the ranges go.
    doc.Par(0)->Format[TParAttr::List] = 0;
    doc.MarkChanged(0);
    const TCompoundFragment* changed = cache.Find(doc, numbered);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(Seen(*changed).front().Text, "second");
}

TEST(ListsPageLayoutTest, RowsColumnsAndAnEntryOfAtLeastOnePixel)
{
    const struct
    {
        const char* Name;
        int32_t Height;
        int32_t ClientWidth;
        int32_t Rows;
        int32_t ItemHeight;
        int32_t Columns;
    } cases[] = {
        // 330 below the box: two rows of (330 - 8) / 2.
        { "narrow", 360, 200, 2, 161, 0 },
        // Columns of at least 140 take the scroll bar's height from the rows.
        { "two columns", 360, 300, 2, (330 - 16 - 10) / 2, 2 },
        { "one short of two columns", 360, 279, 2, 161, 0 },
        { "three columns", 360, 420, 2, (330 - 16 - 10) / 2, 3 },
        // A page lower than its filter box still gets one row of one pixel.
        { "tiny", 20, 200, 1, 1, 0 },
        { "tiny with columns", 20, 300, 1, 1, 2 },
    };
    for (const auto& c : cases) {
        const TListsPageLayout layout = LayOutListsPage(c.Height, 30, c.ClientWidth, 16, 4);
        EXPECT_EQ(layout.Rows, c.Rows) << c.Name;
        EXPECT_EQ(layout.ItemHeight, c.ItemHeight) << c.Name;
        EXPECT_EQ(layout.Columns, c.Columns) << c.Name;
        if (c.Columns > 0) {
            EXPECT_EQ(layout.ColumnWidth, c.ClientWidth / c.Columns) << c.Name;
        }
    }
}

} // namespace
