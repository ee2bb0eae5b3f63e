#include "docwindow/ThumbHint.h"

#include "DocFormCoreFixture.h"
#include "editing/BuiltinStyles.h"
#include "layout/BoxQueries.h"
#include "layout/Line.h"
#include "layout/Page.h"
#include "model/CaretGeometry.h"
#include "model/Par.h"
#include "support/ParagraphBuilder.h"

#include <string>

namespace {

int32_t SixPixelsAChar(const std::u16string& text)
{
    return 6 * static_cast<int32_t>(text.size());
}

TEST(JoinThumbHintLines, PageLineAndIndentedHeadingPath)
{
    THeadingPath path;
    EXPECT_EQ(JoinThumbHintLines(3, path, 1000, SixPixelsAChar), u"Page 3");
    EXPECT_EQ(JoinThumbHintLines(0, path, 1000, SixPixelsAChar), u"");

    path[0] = u"Part";
    path[2] = u"Detail"; // a level left out takes no line and no indent
    path[5] = u"Deep";
    EXPECT_EQ(JoinThumbHintLines(2, path, 1000, SixPixelsAChar),
              u"Page 2\rPart\r       Detail\r              Deep");
    // The continuous views have no page line: the text starts with the first heading.
    EXPECT_EQ(JoinThumbHintLines(0, path, 1000, SixPixelsAChar),
              u"Part\r       Detail\r              Deep");
}

TEST(JoinThumbHintLines, WideLinesAreCutWithAnEllipsis)
{
    THeadingPath path;
    path[0] = u"abcdefghij"; // 60 pixels and 6 of margin
    path[1] = u"abc";
    // 10 characters fit in 66 pixels; in 60 the ellipsis and 8 characters do.
    EXPECT_EQ(JoinThumbHintLines(0, path, 66, SixPixelsAChar), u"abcdefghij\r       abc");
    EXPECT_EQ(JoinThumbHintLines(0, path, 60, SixPixelsAChar), u"abcdefgh\u2026\r       a\u2026");
    // The indent stays even when nothing of the heading fits.
    EXPECT_EQ(JoinThumbHintLines(0, path, 30, SixPixelsAChar), u"abc\u2026\r       \u2026");
}

// Pages of 600 x 300 pixels, headings from the document's heading styles.
class ThumbHintTest : public DocFormCoreTest
{
protected:
    // The body text keeps the first style, Normal, so that no heading style takes it.
    ThumbHintTest() { EXPECT_EQ(EnsureBuiltinStyle(doc, 0), 0); }

    void SmallPages() { SetPageSize(600, 300); }
    TPar& Heading(int32_t level, const std::string& text)
    {
        TPar& par = AddText(text);
        par.Format[TParAttr::Style] = EnsureBuiltinStyle(doc, level);
        return par;
    }
    // A body paragraph that ends its page.
    void BodyThenBreak(const std::string& text)
    {
        TParagraphBuilder(Add()).Text(text).Special(ccPageBreak).End();
    }
    void Lay()
    {
        doc.SetFlag(dfSectionBoundsDirty, true);
        PaginateAll();
        doc.ArrangePages();
    }
    // The thumb position that puts the middle of the view on the page's centre.
    int32_t ThumbOnPage(int32_t page)
    {
        const TPixelRect rect = PageRect(page);
        return (rect.Top + rect.Bottom) / 2 - doc.ViewRect.Height() / 2;
    }
    void UnlinkLinesOfPage(int32_t page)
    {
        for (TLine* line : CollectBoxLines(doc.Pages[static_cast<size_t>(page)], 0xFF))
            UnlinkLineFromBox(line);
    }
};

TEST_F(ThumbHintTest, PageLayoutShowsThePageAndItsHeadingPath)
{
    SmallPages();
    Heading(1, "Part A");       // page 1
    BodyThenBreak("intro");     //
    Heading(2, "Section A.1");  // page 2
    Heading(3, "Detail");       //
    Heading(2, "Section A.2");  // shallower again: not on the path of page 2
    BodyThenBreak("text");      //
    BodyThenBreak("more text"); // page 3: no heading of its own
    AddText("end");             // page 4
    Lay();
    ASSERT_GE(doc.PageCount(), 4);
    const struct
    {
        int32_t Page;
        const char16_t* Text;
    } cases[] = {
        { 0, u"Page 1\rPart A" },
        { 1, u"Page 2\rPart A\r       Section A.1\r              Detail" },
        // The nearest heading before the page names it.
        { 2, u"Page 3\rPart A\r       Section A.2" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Page);
        host.Shown.clear();
        Core().ShowThumbHint(ThumbOnPage(c.Page));
        ASSERT_EQ(host.Shown.size(), 1u);
        EXPECT_EQ(host.Shown.back(), c.Text);
    }
    // The same page again changes nothing; the end of the drag hides the hint.
    Core().ShowThumbHint(ThumbOnPage(2) + 3);
    EXPECT_EQ(host.Shown.size(), 1u);
    EXPECT_TRUE(Core().Flag(dwThumbHintShown));
    Core().HideThumbHint();
    EXPECT_EQ(host.Hides, 1);
    EXPECT_FALSE(Core().Flag(dwThumbHintShown));
}

TEST_F(ThumbHintTest, PagesWithoutHeadingsAndOnePageDocuments)
{
    SmallPages();
    AddText("only page");
    Lay();
    ASSERT_EQ(doc.PageCount(), 1);
    Core().ShowThumbHint(0);
    EXPECT_TRUE(host.Shown.empty());
    EXPECT_FALSE(Core().Flag(dwThumbHintShown));

    RestartDocument();
    BodyThenBreak("one");
    AddText("two");
    Lay();
    Core().ShowThumbHint(ThumbOnPage(1));
    ASSERT_EQ(host.Shown.size(), 1u);
    EXPECT_EQ(host.Shown.back(), u"Page 2");
}

TEST_F(ThumbHintTest, LongHeadingsAreCutToTheScreen)
{
    SmallPages();
    Heading(1, std::string(150, 'x'));
    BodyThenBreak("body");
    AddText("end");
    Lay();
    const int32_t heading = 0;
    EXPECT_EQ(GetHeadingHintLine(doc, heading), std::u16string(100, u'x') + u"\u2026");
    // Two fifths of a 500-pixel screen: 200 pixels, 6 of them margin.
    host.Screen = 500;
    Core().ShowThumbHint(ThumbOnPage(1));
    ASSERT_EQ(host.Shown.size(), 1u);
    EXPECT_EQ(host.Shown.back(), u"Page 2\r" + std::u16string(31, u'x') + u"\u2026");
}

TEST_F(ThumbHintTest, ThePageNearestTheViewsMiddle)
{
    MakePages(600, 300, 5);
    Lay();
    ASSERT_EQ(doc.PageCount(), 5);
    for (int32_t page = 0; page < 5; ++page)
        EXPECT_EQ(ThumbHintPage(doc, ThumbOnPage(page), doc.ViewRect.Height()), page);
    EXPECT_EQ(ThumbHintPage(doc, ThumbOnPage(4) + 100000, doc.ViewRect.Height()), 4);
    EXPECT_EQ(ThumbHintPage(doc, -100000, doc.ViewRect.Height()), 0);
}

TEST_F(ThumbHintTest, TheWalkBackOverPagesWithoutLinesEndsAtTheFirstPage)
{
    MakePages(600, 300, 3);
    Lay();
    ASSERT_EQ(doc.PageCount(), 3);
    UnlinkLinesOfPage(2);
    EXPECT_EQ(ThumbHintPage(doc, ThumbOnPage(2), doc.ViewRect.Height()), 1);
    UnlinkLinesOfPage(1);
    UnlinkLinesOfPage(0);
    EXPECT_EQ(ThumbHintPage(doc, ThumbOnPage(2), doc.ViewRect.Height()), 0);
    Core().ShowThumbHint(ThumbOnPage(2));
    ASSERT_EQ(host.Shown.size(), 1u);
    EXPECT_EQ(host.Shown.back(), u"Page 1");
}

TEST_F(ThumbHintTest, ContinuousViewsNameTheLastHeadingAboveTheViewsMiddle)
{
    doc.ViewMode = 1;
    Heading(1, "First");
    AddLines(300);
    const TPar& second = Heading(1, "Second");
    AddLines(300);
    Heading(1, "Third");
    AddLines(300);
    Lay();
    ASSERT_GT(doc.PageCount(), 1);
    const int32_t top = LineViewTop(*second.Lines.front());
    const int32_t half = doc.ViewRect.Height() / 2;
    ASSERT_EQ(ThumbHintPage(doc, top - half, doc.ViewRect.Height()), 0);

    // No page line; the heading changes within a page as the middle passes it.
    Core().ShowThumbHint(top - half + 1);
    Core().ShowThumbHint(top - half - 1);
    EXPECT_EQ(host.Shown, (std::vector<std::u16string> { u"Second", u"First" }));
}

} // namespace
