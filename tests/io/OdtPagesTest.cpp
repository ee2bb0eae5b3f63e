// Page layouts, master pages and sections of ODT packages: the page setup, headers and
// footers a master page gives its section, the section breaks that master-page changes,
// text sections and tables make, and text columns.

#include "DocumentIoSupport.h"
#include "OdtTestPackage.h"
#include "ReadParagraphs.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/Par.h"
#include "model/Section.h"
#include "support/IsolatedUserFolders.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using P = TPageParams;

// 21 x 29.7 cm with 2 cm margins: a text width of 9638 twips.
constexpr int32_t A4Width = 11906;
constexpr int32_t A4Height = 16838;
constexpr int32_t TwoCentimetres = 1134;
constexpr int32_t A4TextWidth = A4Width - 2 * TwoCentimetres;

// Builds an A4 page layout with 2 cm margins on every side. `attributes` is pasted into the
// properties start tag just after `fo:margin-bottom`, so it must be attribute text or empty.
// `inner` goes inside the properties element, which is where the column tests put their
// `style:columns`.
std::string PageLayout(const std::string& name, const std::string& attributes,
                       const std::string& inner = "")
{
    return "<style:page-layout style:name=\"" + name +
           "\"><style:page-layout-properties fo:page-width=\"21cm\" fo:page-height=\"29.7cm\" "
           "fo:margin-left=\"2cm\" fo:margin-right=\"2cm\" fo:margin-top=\"2cm\" "
           "fo:margin-bottom=\"2cm\" " +
           attributes + ">" + inner + "</style:page-layout-properties></style:page-layout>";
}

// The portrait layout is named pm1, the name the Standard master pages below refer to.
const std::string PortraitLayout = PageLayout("pm1", "style:print-orientation=\"portrait\"");
// It is 29.7 × 21 cm, the A4 sides swapped, and sets no margins. Its `style:num-format="i"` is
// what gives the landscape sections lower-roman page numbers in the tests below.
const std::string LandscapeLayout =
    "<style:page-layout style:name=\"pm2\"><style:page-layout-properties "
    "fo:page-width=\"29.7cm\" fo:page-height=\"21cm\" style:print-orientation=\"landscape\" "
    "style:num-format=\"i\"/></style:page-layout>";

// `inner` holds the master page's `style:header`, `style:header-left` and `style:footer` elements.
// An empty `inner` makes a master page with no headers or footers.
std::string MasterPage(const std::string& name, const std::string& layout,
                       const std::string& inner = "")
{
    return "<style:master-page style:name=\"" + name + "\" style:page-layout-name=\"" + layout +
           "\">" + inner + "</style:master-page>";
}

// An empty `style` leaves the `text:style-name` attribute out entirely rather than writing an
// empty name.
std::string Para(const std::string& text, const std::string& style = "")
{
    const std::string styleAttr = style.empty() ? "" : " text:style-name=\"" + style + "\"";
    return "<text:p" + styleAttr + ">" + text + "</text:p>";
}

// A package with body and the automatic styles of content.xml, and the page layouts and
// master pages of styles.xml, whose footnotes are numbered i, ii, iii.
std::string PagesPackage(const std::string& body, const std::string& contentStyles,
                         const std::string& layouts, const std::string& masterPages)
{
    // The body paragraphs and their automatic styles go to content.xml. The page layouts and
    // master pages live in styles.xml, as the format keeps them.
    const std::string content =
        OdfPart("document-content", "<office:automatic-styles>" + contentStyles +
                                        "</office:automatic-styles><office:body><office:text>" +
                                        body + "</office:text></office:body>");
    // The notes configuration is the only common style. It is document-wide, which is why every
    // section is expected to carry the same FootnoteSettings.
    const std::string styles = OdfPart(
        "document-styles", "<office:styles><text:notes-configuration "
                           "text:note-class=\"footnote\" style:num-format=\"i\"/>"
                           "</office:styles><office:automatic-styles>" +
                               layouts + "</office:automatic-styles><office:master-styles>" +
                               masterPages + "</office:master-styles>");
    return PackageOf({ { "content.xml", content }, { "styles.xml", styles } });
}

// An automatic paragraph style of content.xml that starts a master page.
std::string MasterPageStyle(const std::string& name, const std::string& masterPage)
{
    // A paragraph given this style begins the named master page, and that is how the tests below
    // start new sections.
    return "<style:style style:name=\"" + name +
           "\" style:family=\"paragraph\" style:master-page-name=\"" + masterPage + "\"/>";
}

std::string Columns(const std::string& attributes, const std::string& inner = "")
{
    return "<style:columns " + attributes + ">" + inner + "</style:columns>";
}

// `relWidth` takes the star form such as "5000*". `more` carries any start and end indents, which
// narrow the column's computed width.
std::string Column(const std::string& relWidth, const std::string& more = "")
{
    return "<style:column style:rel-width=\"" + relWidth + "\" " + more + "/>";
}

// The plain characters of a paragraph.
std::string PlainText(const TPar& par)
{
    // Only run items add characters. Marks and tags, such as the trailing paragraph mark or
    // section break, leave the text untouched.
    std::string out;
    for (const TStreamItem& item : TStreamItems(par)) {
        if (item.IsRun())
            out.append(reinterpret_cast<const char*>(item.Bytes), item.Length);
    }
    return out;
}

// The last code of a paragraph is its terminator, `ccParagraphMark` or `ccSectionBreak`. An empty
// paragraph yields 0, which matches neither.
uint8_t LastCode(const TPar& par)
{
    return par.Length() > 0 ? par.CodeAt(par.Length() - 1) : 0;
}

class OdtPages : public ::testing::Test
{
protected:
    // Members are built in declaration order and destroyed in reverse. The user folders therefore
    // exist before `m_doc` is constructed and outlive its destruction.
    IsolatedUserFolders m_folders;
    TDoc m_doc { TDocVisibility::Hidden };

    // `ASSERT_TRUE` in a helper returns only from the helper. A failed open still lets the test
    // run on, and its `ASSERT_EQ` on the section count then stops it.
    void Open(const std::string& package) { ASSERT_TRUE(OpenOdt(m_doc, package)); }

    // `at` throws `std::out_of_range` for a missing section instead of reading past the vector.
    const TSection& Section(size_t n) const { return *m_doc.Sections.at(n); }

    // The plain text of the paragraphs of a header or footer slot.
    std::string HeaderFooterText(const TSection& section, int slot)
    {
        // "(none)" marks a slot with no container at all, unlike "/", which is a container holding
        // one empty paragraph.
        const TField* container = section.HeadersFooters[static_cast<size_t>(slot)];
        if (container == nullptr)
            return "(none)";
        // `GetFieldRange` takes a non-const pointer, so the const is cast away just for this read.
        const TTextRange range = m_doc.GetFieldRange(const_cast<TField*>(container));
        std::string text;
        // The range is inclusive and each paragraph is followed by "/". "Head/Second/" is
        // therefore two paragraphs and "/" is one empty one.
        for (int32_t n = range.Start.Paragraph; n <= range.End.Paragraph; ++n)
            text += PlainText(*m_doc.Par(n)) + "/";
        return text;
    }
};

// --- Master pages ------------------------------------------------------------------------

TEST_F(OdtPages, TheFirstParagraphTakesTheStandardMasterPageWithoutABreak)
{
    // 0.5 cm is 283 twips and 1 cm is 567. The header's spacing (283) beats its 0.1 cm least
    // height, while the footer's 1 cm least height beats its 0.5 cm spacing. Each page margin
    // below is 1134 plus the larger of the two.
    const std::string headerLayout =
        "<style:page-layout style:name=\"pm1\"><style:page-layout-properties "
        "fo:page-width=\"21cm\" fo:page-height=\"29.7cm\" fo:margin-left=\"2cm\" "
        "fo:margin-right=\"2cm\" fo:margin-top=\"2cm\" fo:margin-bottom=\"2cm\"/>"
        "<style:header-style><style:header-footer-properties fo:min-height=\"0.1cm\" "
        "fo:margin-bottom=\"0.5cm\"/></style:header-style>"
        "<style:footer-style><style:header-footer-properties fo:min-height=\"1cm\" "
        "fo:margin-top=\"0.5cm\"/></style:footer-style></style:page-layout>";
    Open(PagesPackage(Para("Body"), "", headerLayout,
                      MasterPage("Standard", "pm1",
                                 "<style:header>" + Para("Head") + Para("Second") +
                                     "</style:header><style:footer>" + Para("Foot") +
                                     "</style:footer>")));

    ASSERT_EQ(m_doc.Sections.size(), 1u);
    const TSection& section = Section(0);
    const TPageParams& page = section.PageParams;
    EXPECT_EQ(page[P::ppWidth], A4Width);
    EXPECT_EQ(page[P::ppHeight], A4Height);
    EXPECT_EQ(page[P::ppLeftMargin], TwoCentimetres);
    // The header's margin towards the text is larger than its least height.
    EXPECT_EQ(page[P::ppHeaderDistance], TwoCentimetres);
    EXPECT_EQ(page[P::ppTopMargin], TwoCentimetres + 283);
    // The footer's least height is larger than its margin.
    EXPECT_EQ(page[P::ppFooterDistance], TwoCentimetres);
    EXPECT_EQ(page[P::ppBottomMargin], TwoCentimetres + 567);
    EXPECT_EQ(HeaderFooterText(section, hfHeader), "Head/Second/");
    EXPECT_EQ(HeaderFooterText(section, hfFooter), "Foot/");
    EXPECT_EQ(HeaderFooterText(section, hfEvenHeader), "(none)");
    // Only a `style:header-left` turns on facing pages, and this master page has none.
    EXPECT_FALSE(page.Flag(P::pfFacingPages));
    // One paragraph, ending in a plain paragraph mark: the Standard master page of the first
    // paragraph adds no section break.
    EXPECT_EQ(m_doc.StoryCounts[siMainText], 1);
    EXPECT_EQ(PlainText(*m_doc.Par(0)), "Body");
    EXPECT_EQ(LastCode(*m_doc.Par(0)), ccParagraphMark);
}

TEST_F(OdtPages, AMasterPageInTheMiddleStartsASectionOnANewPage)
{
    // Only Standard has a left (even) header. That is why the first and last sections show facing
    // pages with "Even/", and why the landscape section needs an even header of its own.
    const std::string masters =
        MasterPage("Standard", "pm1",
                   "<style:header>" + Para("Odd") + "</style:header><style:header-left>" +
                       Para("Even") + "</style:header-left>") +
        MasterPage("Landscape", "pm2", "<style:header>" + Para("Wide") + "</style:header>");
    // "One" has no style and so takes Standard. "Two" switches to Landscape and "Three" switches
    // back, giving three sections.
    Open(PagesPackage(Para("One") + Para("Two", "PL") + Para("Three", "PS"),
                      MasterPageStyle("PL", "Landscape") + MasterPageStyle("PS", "Standard"),
                      PortraitLayout + LandscapeLayout, masters));

    ASSERT_EQ(m_doc.Sections.size(), 3u);
    ASSERT_EQ(m_doc.StoryCounts[siMainText], 3);
    EXPECT_EQ(LastCode(*m_doc.Par(0)), ccSectionBreak);
    EXPECT_EQ(LastCode(*m_doc.Par(1)), ccSectionBreak);
    EXPECT_EQ(LastCode(*m_doc.Par(2)), ccParagraphMark);
    // Each section break's tag holds the Id of the section that the break closes.
    EXPECT_EQ(TagsOf(*m_doc.Par(0), tkSectionBreak).at(0).Value, Section(0).Id);
    EXPECT_EQ(TagsOf(*m_doc.Par(1), tkSectionBreak).at(0).Value, Section(1).Id);

    const TSection& first = Section(0);
    EXPECT_EQ(first.Format.BreakKind, sbNextPage);
    // The low byte of `ppOrientation` is compared: 0 for the portrait layout, 1 for the landscape
    // one.
    EXPECT_EQ(first.PageParams[P::ppOrientation] & 0xFF, 0);
    EXPECT_EQ(first.PageParams[P::ppWidth], A4Width);
    EXPECT_TRUE(first.PageParams.Flag(P::pfFacingPages));
    EXPECT_EQ(HeaderFooterText(first, hfEvenHeader), "Even/");

    const TSection& landscape = Section(1);
    EXPECT_EQ(landscape.Format.BreakKind, sbNextPage);
    EXPECT_EQ(landscape.PageParams[P::ppOrientation] & 0xFF, 1);
    // Width and height swap because pm2 gives 29.7 cm across and 21 cm down.
    EXPECT_EQ(landscape.PageParams[P::ppWidth], A4Height);
    EXPECT_EQ(landscape.PageParams[P::ppHeight], A4Width);
    EXPECT_EQ(HeaderFooterText(landscape, hfHeader), "Wide/");
    // The first section's even header must not carry over: an empty one stands for it.
    EXPECT_EQ(HeaderFooterText(landscape, hfEvenHeader), "/");
    // The notes are configured for the whole document.
    EXPECT_EQ(landscape.FootnoteSettings, first.FootnoteSettings);
    EXPECT_EQ(landscape.FootnoteSettings.NumberFormat, 2);
    // A new number format restarts the numbering.
    EXPECT_EQ(landscape.PageNumberFormat, pnLowerRoman);
    EXPECT_EQ(landscape.PageNumberStart, 1);

    const TSection& last = Section(2);
    EXPECT_EQ(last.PageParams[P::ppOrientation] & 0xFF, 0);
    EXPECT_EQ(HeaderFooterText(last, hfEvenHeader), "Even/");
    // pm1 sets no number format, so returning to Standard gives decimal numbers again.
    EXPECT_EQ(last.PageNumberFormat, pnDecimal);
}

TEST_F(OdtPages, APageBreakAfterAMasterPageGoesBackToStandard)
{
    // "Break" breaks the page but names no master page. The page after the landscape section
    // therefore falls back to Standard rather than keeping Landscape.
    Open(PagesPackage(Para("One") + Para("Two", "PL") + Para("Three", "Break"),
                      MasterPageStyle("PL", "Landscape") +
                          "<style:style style:name=\"Break\" style:family=\"paragraph\">"
                          "<style:paragraph-properties fo:break-before=\"page\"/></style:style>",
                      PortraitLayout + LandscapeLayout,
                      MasterPage("Standard", "pm1") + MasterPage("Landscape", "pm2")));

    ASSERT_EQ(m_doc.Sections.size(), 3u);
    EXPECT_EQ(Section(2).PageParams[P::ppOrientation] & 0xFF, 0);
    EXPECT_EQ(Section(2).PageParams[P::ppWidth], A4Width);
}

TEST_F(OdtPages, ATableWhoseStyleBreaksThePageStartsAStandardSection)
{
    // T1 breaks the page before the table but names no master page. Like the paragraph in the
    // previous test, it leads back to the Standard layout.
    const std::string tableStyles =
        MasterPageStyle("PL", "Landscape") +
        "<style:style style:name=\"T1\" style:family=\"table\"><style:table-properties "
        "fo:break-before=\"page\"/></style:style>";
    const std::string table = "<table:table table:style-name=\"T1\"><table:table-column/>"
                              "<table:table-row><table:table-cell>" +
                              Para("Cell") + "</table:table-cell></table:table-row></table:table>";
    Open(PagesPackage(Para("Wide", "PL") + table, tableStyles, PortraitLayout + LandscapeLayout,
                      MasterPage("Standard", "pm1") + MasterPage("Landscape", "pm2")));

    // Two sections: the landscape "Wide" paragraph, then the table's section, whose first
    // paragraph is the cell's.
    ASSERT_EQ(m_doc.Sections.size(), 2u);
    EXPECT_EQ(LastCode(*m_doc.Par(0)), ccSectionBreak);
    EXPECT_EQ(Section(0).PageParams[P::ppOrientation] & 0xFF, 1);
    EXPECT_EQ(Section(1).PageParams[P::ppOrientation] & 0xFF, 0);
    EXPECT_EQ(PlainText(*m_doc.Par(1)), "Cell");
}

// --- Columns -------------------------------------------------------------------------------

TEST_F(OdtPages, ColumnsOfAPageLayout)
{
    // `Widths` lists the expected width of each column record in twips. An empty list skips the
    // width checks.
    struct TCase
    {
        const char* Name;
        std::string Columns;
        int32_t Count;
        int32_t EqualWidths;
        std::vector<int32_t> Widths;
        int32_t LineBetween;
    };
    // 0.25 in is 360 twips. The two inner indents together make the 720-twip gap between the
    // halves.
    const std::string halves = Column("5000*", "fo:start-indent=\"0cm\" fo:end-indent=\"0.25in\"") +
                               Column("5000*", "fo:start-indent=\"0.25in\" fo:end-indent=\"0cm\"");
    // Sixty-four is the most column records expected, and an unparsable count falls back to one
    // column. `EqualWidths` is 1 only where no `style:column` elements are given. `LineBetween`
    // follows the `column-sep` style: "solid" gives 1 and "none" gives 0.
    const std::vector<TCase> cases {
        // 9638 x 5000 / 10000 = 4819, less half of the 720 between them.
        { "halves",
          Columns("fo:column-count=\"2\" fo:column-gap=\"0.5in\"", halves),
          2,
          0,
          { 4459, 4459 },
          0 },
        { "a line between",
          Columns("fo:column-count=\"2\"",
                  "<style:column-sep style:style=\"solid\"/>" + Column("1*") + Column("1*")),
          2,
          0,
          { A4TextWidth / 2, A4TextWidth / 2 },
          1 },
        { "no line",
          Columns("fo:column-count=\"2\"", "<style:column-sep style:style=\"none\"/>"),
          2,
          1,
          {},
          0 },
        // No relative widths: the columns share the text width.
        { "no widths", Columns("fo:column-count=\"3\" fo:column-gap=\"0.5cm\""), 3, 1, {}, 0 },
        { "a count past the records", Columns("fo:column-count=\"100\""), 64, 1, {}, 0 },
        { "a count not a number", Columns("fo:column-count=\"many\""), 1, 1, {}, 0 },
        // A gap wider than a narrow column leaves it no width, not a negative one.
        { "a narrow column",
          Columns("fo:column-count=\"2\"",
                  Column("1*", "fo:end-indent=\"5cm\"") + Column("99*", "fo:start-indent=\"5cm\"")),
          2,
          0,
          { 0, 9542 - 2835 },
          0 },
    };
    // Each case opens its own document, so no section or column state leaks from one case to the
    // next. `SCOPED_TRACE` names the case in any failure.
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        TDoc doc(TDocVisibility::Hidden);
        ASSERT_TRUE(OpenOdt(doc, PagesPackage(Para("Text"), "", PageLayout("pm1", "", test.Columns),
                                              MasterPage("Standard", "pm1"))));
        // With one paragraph and one master page the document has a single section, so `back()` is
        // that section.
        const TSectionFormat& format = doc.Sections.back()->Format;
        EXPECT_EQ(format.ColumnCount, test.Count);
        EXPECT_EQ(format.EqualWidths, test.EqualWidths);
        EXPECT_EQ(format.LineBetween, test.LineBetween);
        for (size_t i = 0; i < test.Widths.size(); ++i)
            EXPECT_EQ(format.Columns.at(i).Width, test.Widths[i]) << "column " << i;
    }
}

// --- Text sections -------------------------------------------------------------------------

const std::string TwoColumnSection =
    "<style:style style:name=\"Sect1\" style:family=\"section\"><style:section-properties>" +
    Columns("fo:column-count=\"2\" fo:column-gap=\"0.5cm\"") +
    "</style:section-properties></style:style>";

// Every text section, nested ones included, uses the two-column style Sect1 and the name "S".
std::string TextSection(const std::string& inner)
{
    return "<text:section text:style-name=\"Sect1\" text:name=\"S\">" + inner + "</text:section>";
}

TEST_F(OdtPages, ATextSectionInTheMiddleIsASectionBetweenContinuousBreaks)
{
    // Four paragraphs: "Before", the section's "In" and "Side", then "After". Breaks close
    // "Before" and "Side", both continuous, so no new page starts.
    Open(PagesPackage(Para("Before") + TextSection(Para("In") + Para("Side")) + Para("After"),
                      TwoColumnSection, PortraitLayout, MasterPage("Standard", "pm1")));

    ASSERT_EQ(m_doc.Sections.size(), 3u);
    ASSERT_EQ(m_doc.StoryCounts[siMainText], 4);
    EXPECT_EQ(LastCode(*m_doc.Par(0)), ccSectionBreak);
    EXPECT_EQ(LastCode(*m_doc.Par(1)), ccParagraphMark);
    EXPECT_EQ(LastCode(*m_doc.Par(2)), ccSectionBreak);
    EXPECT_EQ(LastCode(*m_doc.Par(3)), ccParagraphMark);
    // In these tests a section's `BreakKind` matches the break that ends it. Section 0 ends before
    // the text section starts.
    EXPECT_EQ(Section(0).Format.BreakKind, sbContinuous);
    EXPECT_EQ(Section(0).Format.ColumnCount, 1);
    EXPECT_EQ(Section(1).Format.BreakKind, sbContinuous);
    EXPECT_EQ(Section(1).Format.ColumnCount, 2);
    EXPECT_EQ(Section(1).Format.EqualWidths, 1);
    // The text after it goes on with the page of the section before it.
    EXPECT_EQ(Section(2).Format.ColumnCount, 1);
    // A text section changes only the columns. All three sections keep the one A4 page setup.
    for (size_t n = 0; n < 3; ++n)
        EXPECT_EQ(Section(n).PageParams[P::ppWidth], A4Width) << "section " << n;
}

TEST_F(OdtPages, ABodyThatEndsInATextSectionEndsWithAParagraphMark)
{
    // The text section's last paragraph is the body's last, and it keeps a paragraph mark rather
    // than a section break.
    Open(PagesPackage(Para("Before") + TextSection(Para("Last")), TwoColumnSection, PortraitLayout,
                      MasterPage("Standard", "pm1")));

    ASSERT_EQ(m_doc.StoryCounts[siMainText], 2);
    EXPECT_EQ(LastCode(*m_doc.Par(0)), ccSectionBreak);
    EXPECT_EQ(LastCode(*m_doc.Par(1)), ccParagraphMark);
    ASSERT_EQ(m_doc.Sections.size(), 2u);
    EXPECT_EQ(Section(1).Format.ColumnCount, 2);
    EXPECT_EQ(Section(1).PageParams[P::ppWidth], A4Width);
}

TEST_F(OdtPages, AMasterPageRightAfterATextSectionStillStartsANewPage)
{
    // The text section is followed at once by a paragraph that begins a master page. The break
    // closing the text section must therefore be a next-page break, not the continuous one it
    // would otherwise get.
    Open(PagesPackage(Para("Before") + TextSection(Para("In")) + Para("Wide", "PL"),
                      TwoColumnSection + MasterPageStyle("PL", "Landscape"),
                      PortraitLayout + LandscapeLayout,
                      MasterPage("Standard", "pm1",
                                 "<style:header-left>" + Para("Even") + "</style:header-left>") +
                          MasterPage("Landscape", "pm2")));

    ASSERT_EQ(m_doc.Sections.size(), 3u);
    EXPECT_EQ(LastCode(*m_doc.Par(1)), ccSectionBreak);
    EXPECT_EQ(Section(0).Format.BreakKind, sbContinuous);
    // The section keeps its two columns while its closing break takes the page break of the master
    // page that follows.
    EXPECT_EQ(Section(1).Format.BreakKind, sbNextPage);
    EXPECT_EQ(Section(1).Format.ColumnCount, 2);
    EXPECT_EQ(Section(2).PageParams[P::ppOrientation] & 0xFF, 1);
    // The section before it shows the first one's even header without one of its own:
    // the landscape pages get an empty one.
    EXPECT_EQ(Section(1).HeadersFooters[hfEvenHeader], nullptr);
    EXPECT_EQ(HeaderFooterText(Section(2), hfEvenHeader), "/");
}

TEST_F(OdtPages, NestedAndLeadingTextSectionsMakeNoBreaksOfTheirOwn)
{
    // A text section that opens the body adds no break before it, and the inner section adds none
    // either. Only the outer section's end breaks, after "Nested".
    Open(PagesPackage(TextSection(Para("First") + TextSection(Para("Nested"))) + Para("After"),
                      TwoColumnSection, PortraitLayout, MasterPage("Standard", "pm1")));

    ASSERT_EQ(m_doc.StoryCounts[siMainText], 3);
    EXPECT_EQ(LastCode(*m_doc.Par(0)), ccParagraphMark);
    EXPECT_EQ(LastCode(*m_doc.Par(1)), ccSectionBreak);
    ASSERT_EQ(m_doc.Sections.size(), 2u);
    EXPECT_EQ(Section(0).Format.ColumnCount, 2);
    EXPECT_EQ(Section(1).Format.ColumnCount, 1);
}

// --- An office suite's file -----------------------------------------------------------------

TEST_F(OdtPages, AnOfficeSuiteFileWithAWideMiddleSectionAndColumns)
{
    // A stored package saved by an office suite, checked against the same section rules as the
    // hand-built ones.
    Open(FixtureBytes("libreoffice-pages"));

    // Upright text, two columns, the landscape pages, upright again.
    ASSERT_EQ(m_doc.Sections.size(), 4u);
    // The first section is closed by the continuous break into the two-column text section.
    EXPECT_EQ(Section(0).Format.BreakKind, sbContinuous);
    EXPECT_EQ(Section(1).Format.ColumnCount, 2);
    EXPECT_EQ(Section(1).Format.LineBetween, 1);
    EXPECT_EQ(Section(1).Format.BreakKind, sbNextPage);
    EXPECT_EQ(Section(2).PageParams[P::ppOrientation] & 0xFF, 1);
    EXPECT_EQ(Section(2).PageNumberFormat, pnLowerRoman);
    EXPECT_EQ(HeaderFooterText(Section(2), hfHeader), "Wide header/");
    // The landscape master page has an empty footer paragraph, so it shows as "/" rather than
    // "(none)".
    EXPECT_EQ(HeaderFooterText(Section(2), hfFooter), "/");
    EXPECT_EQ(Section(3).PageParams[P::ppOrientation] & 0xFF, 0);
    // The upright pages after the landscape ones restart their numbering at 1.
    EXPECT_EQ(Section(3).PageNumberStart, 1);
    EXPECT_EQ(HeaderFooterText(Section(3), hfHeader), "Upright header/");
    // The page number shows what the file last showed.
    EXPECT_EQ(HeaderFooterText(Section(3), hfFooter), "Page 3/");
}

} // namespace
