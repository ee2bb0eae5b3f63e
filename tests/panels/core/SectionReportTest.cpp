/*
 * Tests how the section report turns a document's sections into its marked-up text. A fixture sets
 * the measurement unit and the expanded categories in the global options, restores both
 * afterwards, and builds reports for one section at a time. Helpers rebuild the report's link,
 * check-box and title markup, so each expected string is written piece by piece. A derived fixture
 * gives sections header/footer containers and paginates the document; its tests look only at the
 * slice of the report that describes the slots.
 */
#include "panels/SectionReport.h"

#include "editing/EditingTestSupport.h"
#include "foundation/Options.h"
#include "foundation/Units.h"
#include "layout/Page.h"

#include <array>
#include <string>
#include <vector>

namespace {

// One bit per category, bits 0 to 5, matching the six titles that Title tests with a shift; the
// value expands them all.
constexpr uint8_t AllCategories = 0x3F;

// The markup pieces of the report, spelled out so that expected texts read as the box
// shows them.
std::string Lk(int32_t id, const std::string& text)
{
    // Builds a link: the id goes between the opening control bytes and a separator byte, then the
    // text, then a closing byte, so a test compares ids and texts without writing the bytes each
    // time.
    return "\1\2" + std::to_string(id) + "\3" + text + "\1";
}

std::string Box(int32_t id, bool on)
{
    // A check box is a link whose text is one of two glyph characters, picked by its state.
    return Lk(id, on ? "\t" : "\b");
}

// A category's title line, with the separator before every title but the first.
std::string Title(int32_t category, uint8_t expanded, bool first = false)
{
    // Indexed by category number, so the order must stay Breaks through Footnotes/Endnotes to
    // agree with the bits of the expanded mask.
    static const std::array<std::string, 6> names { "Breaks",          "Page Settings",
                                                    "Column Settings", "Page Numbering",
                                                    "Headers/Footers", "Footnotes/Endnotes" };
    // Bit test on the mask: with expanded = 1 << 2, category 2 is open and every other category is
    // closed.
    const bool open = (expanded >> category & 1) != 0;
    // Only the report's first title lacks the longer separator; a test passes first = true for
    // whichever category the report starts with.
    std::string title = first ? "\r" : "\r\r\020\r";
    title += Lk(category, open ? "\6" : "\7");
    title += "\v\5\2" + std::to_string(category) + "\3" + names[static_cast<size_t>(category)];
    // An open title ends with a colon and one more line break before its body; a closed one ends
    // right after its name.
    title += open ? ":\v\5\r" : "\v\5";
    return title;
}

// Every title from the category on, none of them expanded, and the report's end.
std::string ClosedFrom(int32_t category)
{
    // For example, ClosedFrom(3) appends closed titles 3, 4 and 5, then the two line breaks that
    // end the report.
    std::string text;
    for (; category < 6; ++category)
        text += Title(category, 0);
    return text + "\r\r";
}

// Link 8 is the Change link after the column count; several expected texts reuse it.
const std::string Change8 = Lk(8, "Change...");
// The two separators are no-break spaces written as octal escapes, so the expected text shows them
// exactly as the report does.
const std::string ViewEdit = "View\240/\240Edit";

class SectionReportTest : public EditingTest
{
protected:
    // The unit and the expanded categories live in the global options, so both are saved before
    // any test changes them.
    SectionReportTest()
        : m_savedCategories(GetOptions().Internal.SectionManagerCategories),
          m_savedUnit(GetOptions().General.Measurements)
    {
        // Inches, so default margins read as 1.25" and 1" in the expected texts.
        GetOptions().General.Measurements = muInches;
    }
    ~SectionReportTest() override
    {
        // Restoring here keeps one test's option changes from reaching the next one.
        GetOptions().Internal.SectionManagerCategories = m_savedCategories;
        GetOptions().General.Measurements = m_savedUnit;
    }

    std::string Report(int32_t section, uint8_t expanded, char16_t decimalSeparator = u'.')
    {
        // The expansion state reaches the report only through the options, so it is set on every
        // call, just before the build.
        GetOptions().Internal.SectionManagerCategories = expanded;
        return BuildSectionReport(doc, section, decimalSeparator);
    }

    // No bounds check: index must name an existing section.
    TSection& Section(int32_t index) { return *doc.SortedSections[static_cast<size_t>(index)]; }

    // A header/footer container of one paragraph with the text, at the end of the
    // header/footer story, given to the section's slot.
    TField* AddContainer(TSection& section, int slot, const std::string& text)
    {
        // The paragraph is wrapped in the field's start and end tags, so the text and the
        // paragraph mark become the container's contents.
        TField* container = NewTestField(doc, fkHeaderFooter, 0, u"");
        TPar* par = NewParagraph(&doc);
        par->Format = DefaultParFormat();
        TParagraphBuilder(*par)
            .Tag(tkFieldStart, container->Id)
            .Text(text)
            .Special(ccParagraphMark)
            .Tag(tkFieldEnd, container->Id)
            .Finish();
        doc.Paragraphs.push_back(par);
        // The paragraph is appended at the end of the document and counted in the header/footer
        // story, so the story covers it.
        ++doc.StoryCounts[siHeadersFooters];
        // The field list is marked dirty and rebuilt, so the new container is in the list before a
        // slot points to it.
        doc.SetFlag(dfFieldListDirty, true);
        doc.UpdateFieldList();
        section.HeadersFooters[static_cast<size_t>(slot)] = container;
        return container;
    }

private:
    // The options' values from before the test, written back by the destructor.
    uint8_t m_savedCategories;
    uint8_t m_savedUnit;
};

// With a single section there is nothing before or after it, so the report starts at category 1
// and no Breaks title appears.
TEST_F(SectionReportTest, OneSectionHasNoBreaksAndEveryOtherCategoryInFull)
{
    BuildSections({ { "only", LastSection } });
    const std::string expected =
        Title(1, AllCategories, true) +
        "\rPaper format: US Letter, 8 1/2 x 11 in, portrait orientation. " + Lk(9, "Change...") +
        "\r\rMargins: left 1.25\", top 1\", right 1.25\", bottom 1\", header 0.5\", footer "
        "0.5\". " +
        Lk(10, "Change...") + "\r\r" + Box(11, false) +
        "Mirror margins in all the document sections" + Title(2, AllCategories) + "\r1 column. " +
        Change8 + Title(3, AllCategories) +
        "\rDefault number format: 1, 2, 3, 4, 5, ...; numbering continues from previous "
        "section. " +
        Lk(15, "Change...") + Title(4, AllCategories) + "\rNo own Odd Page header. " +
        Lk(20, "Create") + "\r\rNo own Odd Page footer. " + Lk(28, "Create") +
        "\r\rNo own Even Page header. " + Lk(16, "Create") + "\r\rNo own Even Page footer. " +
        Lk(24, "Create") + "\r\rNo own First Page header. " + Lk(32, "Create") +
        "\r\rNo own First Page footer. " + Lk(36, "Create") + "\r\r" + Box(40, false) +
        "Different header and footer on the first page of Section 1\r\r" + Box(41, false) +
        "Different headers/footers on odd and even pages in all the document sections" +
        Title(5, AllCategories) +
        "\rFootnote location: bottom of page; number format: 1, 2, 3, 4, ...; footnote "
        "numbering starts at: 1; numbering continues from previous section. " +
        Lk(42, "Change...") +
        "\r\rEndnote location: end of document; number format: i, ii, iii, iv, ...; endnote "
        "numbering starts at: i; numbering continues from previous section. " +
        Lk(43, "Change...") + "\r\r" + Box(12, false) + "Suppress endnotes\r\r" + Box(13, true) +
        "Footnote separators in all the document sections\r\r" + Box(14, true) +
        "Endnote separators in all the document sections\r\r";
    // Every category is expanded, so every body is present, and checked boxes show the options
    // that are on by default.
    EXPECT_EQ(Report(0, AllCategories), expected);
    // A section index past the document (a stale row) has no report.
    EXPECT_EQ(Report(1, AllCategories), "");
    // An index on either side of the section list yields an empty report instead of a report about
    // another section.
    EXPECT_EQ(Report(-1, AllCategories), "");
}

TEST_F(SectionReportTest, CollapsedCategoriesShowOnlyTheirTitleWithTheExpandGlyph)
{
    BuildSections({ { "only", LastSection } });
    // Only bit 2 is set, so Column Settings is the one open category.
    const uint8_t columnsOnly = 1 << 2;
    // The first title is spelled out here; it is what Title(1, columnsOnly, true) builds for a
    // closed category.
    EXPECT_EQ(Report(0, columnsOnly), "\r" + Lk(1, "\7") +
                                          "\v\5\2"
                                          "1\3Page Settings\v\5" +
                                          Title(2, columnsOnly) + "\r1 column. " + Change8 +
                                          ClosedFrom(3));
    EXPECT_EQ(Report(0, 0), "\r" + Lk(1, "\7") +
                                "\v\5\2"
                                "1\3Page Settings\v\5" +
                                ClosedFrom(2));
}

// The break before a section belongs to the previous section, the break after it to the section
// itself; the first and last sections each have only one.
TEST_F(SectionReportTest, BreaksNameTheBreaksBeforeAndAfterTheSection)
{
    // Section 2 of three lies between a next-page and a continuous break.
    BuildSections({ { "one", sbNextPage }, { "two", sbContinuous }, { "three", LastSection } });
    // Bit 0 expands Breaks only.
    const uint8_t breaks = 1;
    const std::string nextPageBefore = "\r" + Lk(6, "Next page section break") + " before.";
    const std::string continuousAfter = "\r" + Lk(7, "Continuous section break") + " after.";
    const struct
    {
        int32_t Section;
        // -1 marks none. 0 marks the section before section index 1, so the note comes after the
        // break before; 1 marks section index 1 itself, so the note names the next section and
        // comes after the break after.
        int32_t BandMarked; // the section whose last page holds bottom-aligned footnotes
        std::string Body;
    } cases[] {
        { 0, -1, "\r" + Lk(7, "Next page section break") + " after." },
        { 1, -1, nextPageBefore + continuousAfter },
        { 2, -1, "\r" + Lk(6, "Continuous section break") + " before." },
        { 1, 0,
          nextPageBefore + "\r\r\vNote:\v " + Lk(44, "Section 1") +
              " includes bottom-aligned footnotes on its last page. To avoid mixing footnotes "
              "from different sections on the same page, Section 2 will start on a new page "
              "despite the fact that a continuous section break precedes it." +
              continuousAfter },
        { 1, 1,
          nextPageBefore + continuousAfter +
              "\r\r\vNote:\v Section 2 includes bottom-aligned footnotes on its last page. To "
              "avoid mixing footnotes from different sections on the same page, " +
              Lk(46, "Section 3") +
              " will start on a new page despite the fact that a continuous section break "
              "precedes it." },
    };
    for (const auto& c : cases) {
        // Every section's mark is reset on each case, so a mark set by an earlier case cannot
        // change the next expected text.
        for (int32_t i = 0; i < 3; ++i)
            Section(i).BandMark = i == c.BandMarked ? 1 : 0;
        // Section indices are 0-based but the report names them from 1, so index 1 reads as
        // Section 2.
        EXPECT_EQ(Report(c.Section, breaks), Title(0, breaks, true) + c.Body + ClosedFrom(1))
            << "section " << c.Section << ", band mark " << c.BandMarked;
    }
}

TEST_F(SectionReportTest, PaperAndMarginsAreInTheUsersUnit)
{
    BuildSections({ { "only", LastSection } });
    // Set after the fixture's inches, so this report is in centimetres; the fixture still restores
    // the old unit.
    GetOptions().General.Measurements = muCentimetres;
    TPageParams& params = Section(0).PageParams;
    // UnitsToTwips takes hundredths of the unit here: 1500 gives 15 cm and 250 gives 2,5 cm in the
    // expected text.
    params[TPageParams::ppWidth] = UnitsToTwips(1500, muCentimetres);
    params[TPageParams::ppHeight] = UnitsToTwips(2000, muCentimetres);
    params[TPageParams::ppLeftMargin] = UnitsToTwips(250, muCentimetres);
    params[TPageParams::ppTopMargin] = UnitsToTwips(200, muCentimetres);
    params[TPageParams::ppRightMargin] = UnitsToTwips(100, muCentimetres);
    params[TPageParams::ppBottomMargin] = UnitsToTwips(125, muCentimetres);
    params[TPageParams::ppHeaderDistance] = UnitsToTwips(50, muCentimetres);
    // A zero distance still appears, as footer 0 cm.
    params[TPageParams::ppFooterDistance] = 0;
    // With mirror margins on, box 11 is expected checked.
    params.SetFlag(TPageParams::pfMirrorMargins, true);
    const uint8_t pageSettings = 1 << 1;
    const auto expected = [&](const std::string& landscape, const std::string& margins) {
        return Title(1, pageSettings, true) + "\rPaper format: custom, 15 x 20 cm, " + landscape +
               " orientation. " + Lk(9, "Change...") + "\r\rMargins: " + margins + ". " +
               Lk(10, "Change...") + "\r\r" + Box(11, true) +
               "Mirror margins in all the document sections" + ClosedFrom(2);
    };
    // The decimal separator is an argument, not an option, so a comma appears only in this report.
    EXPECT_EQ(Report(0, pageSettings, u','),
              expected("portrait", "left 2,5 cm, top 2 cm, right 1 cm, bottom 1,25 cm, header "
                                   "0,5 cm, footer 0 cm"));

    // Orientation 1 reads as landscape; the same twips in millimetres give 150 x 200.
    params[TPageParams::ppOrientation] = 1;
    GetOptions().General.Measurements = muMillimetres;
    EXPECT_NE(Report(0, pageSettings).find("custom, 150 x 200 mm, landscape orientation"),
              std::string::npos);
}

TEST_F(SectionReportTest, PagesAfterAContinuousBreakNameTheSectionWhosePageSetupTheyShow)
{
    BuildSections({ { "one", sbNextPage },
                    { "two", sbContinuous },
                    { "three", sbContinuous },
                    { "four", LastSection } });
    const uint8_t pageSettings = 1 << 1;
    // Returns the note from its leading line breaks up to the next pair of line breaks, searched
    // from two bytes on so the note's own leading pair is skipped; no note gives an empty string.
    const auto noteOf = [this, pageSettings](int32_t section) {
        const std::string report = Report(section, pageSettings);
        const size_t from = report.find("\r\r\vNote:");
        const size_t to = report.find("\r\r", from + 2);
        return from == std::string::npos ? std::string() : report.substr(from, to - from);
    };
    // Sections 1 and 2 show their own page setup, so neither gets a note.
    EXPECT_EQ(noteOf(0), "");
    EXPECT_EQ(noteOf(1), "");
    // Section 3 follows one continuous break, so it shows the page setup of Section 2, and the
    // break to change is the one from Section 2.
    EXPECT_EQ(noteOf(2),
              "\r\r\vNote:\v The above settings are those of Section 3. Even so, the pages of "
              "Section 3 currently display with the margins and page format of " +
                  Lk(45, "Section 2") + ". This is because Section 3 is separated from " +
                  Lk(45, "Section 2") +
                  " by a \vContinuous\v Section Break. If you want the Section 3 pages to "
                  "display with their own individual settings, you need to change the \vtype\v "
                  "of section break separating Section 3 from " +
                  Lk(45, "Section 2") + ".\r" + Lk(6, "Click here to change break type."));
    // Section 4 follows two continuous breaks: it still shows Section 2's setup, and the wording
    // speaks of a series, but the break to change is the one next to it, from Section 3.
    EXPECT_EQ(noteOf(3),
              "\r\r\vNote:\v The above settings are those of Section 4. Even so, the pages of "
              "Section 4 currently display with the margins and page format of " +
                  Lk(45, "Section 2") + ". This is because Section 4 is separated from " +
                  Lk(45, "Section 2") +
                  " by a series of \vContinuous\v Section Breaks. If you want the Section 4 "
                  "pages to display with their own individual settings, you need to change the "
                  "\vtype\v of section break separating Section 4 from " +
                  Lk(46, "Section 3") + ".\r" + Lk(6, "Click here to change break type."));
}

TEST_F(SectionReportTest, ColumnsAndPageNumberingInTheSectionsStyle)
{
    BuildSections({ { "only", LastSection } });
    // Each case sets all five fields of the one section, so no value from an earlier case is left
    // behind.
    const struct
    {
        int32_t Columns;
        int32_t EqualWidths;
        int32_t LineBetween;
        uint8_t NumberFormat;
        int32_t Start;
        std::string Columns_;
        std::string Numbering;
    } cases[] {
        { 2, 1, 0, pnLowerRoman, 3, "2 columns; equal column width. ",
          "i, ii, iii, iv, v, ...; numbering starts at iii. " },
        { 3, 0, 1, pnUpperLetters, -1,
          "3 columns; columns can have different widths; line between columns. ",
          "A, B, C, D, E, ...; numbering continues from previous section. " },
        { 1, 0, 1, pnUpperRoman, 12, "1 column. ",
          "I, II, III, IV, V, ...; numbering starts at XII. " },
    };
    // Bits 2 and 3: Column Settings and Page Numbering open, the others closed.
    const uint8_t columnsAndNumbering = (1 << 2) | (1 << 3);
    for (const auto& c : cases) {
        TSection& section = Section(0);
        section.Format.ColumnCount = c.Columns;
        section.Format.EqualWidths = c.EqualWidths;
        section.Format.LineBetween = c.LineBetween;
        section.PageNumberFormat = c.NumberFormat;
        section.PageNumberStart = c.Start;
        EXPECT_EQ(Report(0, columnsAndNumbering),
                  Title(1, columnsAndNumbering, true) + Title(2, columnsAndNumbering) + "\r" +
                      c.Columns_ + Change8 + Title(3, columnsAndNumbering) +
                      "\rDefault number format: " + c.Numbering + Lk(15, "Change...") +
                      ClosedFrom(4));
    }
}

// Section 1 has its six containers, empty but for the odd header and the first-page
// footer; section 2 has an empty even header of its own.
class SectionReportHeadersTest : public SectionReportTest
{
protected:
    // Section 1 gets all six containers, with text only in the odd header and the first-page
    // footer; section 2 gets one empty even header. The document is paginated at the end because
    // the unused-footer note depends on the pages.
    SectionReportHeadersTest()
    {
        BuildSections({ { "one", sbNextPage }, { "two", LastSection } });
        for (int slot = 0; slot < HeaderFooterSlotCount; ++slot) {
            const bool hasText = slot == hfHeader || slot == hfFirstFooter;
            AddContainer(Section(0), slot, hasText ? "text" : "");
        }
        AddContainer(Section(1), hfEvenHeader, "");
        doc.PaginateAll();
    }

    // Cuts out the slot lines between the closed Page Numbering title and the open Headers/Footers
    // title on one side, and the link to box 40 on the other.
    std::string Slots(int32_t section)
    {
        const std::string report = Report(section, HeadersFooters);
        const std::string title = Title(3, 0) + Title(4, HeadersFooters);
        const size_t from = report.find(title) + title.size();
        // The literal is split so that the digits after the second control byte are not read into
        // a three-digit octal escape, which would make a single character.
        return report.substr(from, report.find("\r\r\1\2"
                                               "40") -
                                       from);
    }

    // Bit 4 expands Headers/Footers only.
    static constexpr uint8_t HeadersFooters = 1 << 4;
    // The note that a container is listed but no page of the paginated document uses it.
    const std::string UnusedNote = "\r\016\vNote:\v currently, none of the document pages use "
                                   "this footer.\016";
};

// Section 2 has no odd header or first-page footer of its own, so it reads as using Section 1's,
// with links to create its own; its empty even header is listed as blank.
TEST_F(SectionReportHeadersTest, EachSlotInItsFormat)
{
    EXPECT_EQ(Slots(0), "\rOdd Page header. " + Lk(21, ViewEdit) + " or " + Lk(23, "Delete") +
                            "\r\rNo own Odd Page footer. " + Lk(28, "Create") +
                            "\r\rNo own Even Page header. " + Lk(16, "Create") +
                            "\r\rNo own Even Page footer. " + Lk(24, "Create") +
                            "\r\rNo own First Page header. " + Lk(32, "Create") +
                            "\r\rFirst Page footer. " + Lk(37, ViewEdit) + " or " +
                            Lk(39, "Delete") + UnusedNote);
    EXPECT_EQ(Slots(1),
              "\rSection 2 has no defined individual Odd Page header. The Odd pages of Section 2 "
              "are currently using the Odd Page header of " +
                  Lk(44, "Section 1") + ". " + Lk(22, "Create own Odd Page header for Section 2") +
                  ".\r\rNo own Odd Page footer. " + Lk(28, "Create") +
                  "\r\rBlank Even Page header. " + Lk(17, ViewEdit) + " or " + Lk(19, "Delete") +
                  "\r\rNo own Even Page footer. " + Lk(24, "Create") +
                  "\r\rNo own First Page header. " + Lk(32, "Create") +
                  "\r\rSection 2 has no defined individual First Page footer. The First page of "
                  "Section 2 is currently using the First Page footer of " +
                  Lk(44, "Section 1") + ". " +
                  Lk(38, "Create own First Page footer for Section 2") + ".");
}

// The first-page flag is off, so at first no page shows the first-page footer and the note is
// expected.
TEST_F(SectionReportHeadersTest, TheUnusedNoteNeedsCompletePaginationInThePageView)
{
    ASSERT_NE(Slots(0).find(UnusedNote), std::string::npos);
    // Once pages show the first-page footer, it is in use.
    Section(0).PageParams.SetFlag(TPageParams::pfTitlePage, true);
    doc.ResetPagination();
    doc.PaginateAll();
    EXPECT_EQ(Slots(0).find(UnusedNote), std::string::npos);

    // The report reads the pages only when pagination is complete and never paginates.
    Section(0).PageParams.SetFlag(TPageParams::pfTitlePage, false);
    doc.ResetPagination();
    // Partial pagination: the report must neither show the note nor paginate further, and the
    // unchanged page count proves it did not.
    doc.Paginate(0, 0);
    ASSERT_FALSE(doc.Flag(dfPaginated));
    const int32_t pages = doc.PageCount();
    EXPECT_EQ(Slots(0).find(UnusedNote), std::string::npos);
    EXPECT_EQ(doc.PageCount(), pages);

    doc.PaginateAll();
    // The note appears only with a complete pagination and view mode 0.
    doc.ViewMode = 1;
    EXPECT_EQ(Slots(0).find(UnusedNote), std::string::npos);
    doc.ViewMode = 0;
    EXPECT_NE(Slots(0).find(UnusedNote), std::string::npos);
}

// A continuous break after section 1 makes section 2 use the previous section's headers and
// footers, so its own even header is listed as unused and offered with View only, not View/Edit.
TEST_F(SectionReportHeadersTest, AfterAContinuousBreakOwnContainersAreListedAsUnused)
{
    Section(0).Format.BreakKind = sbContinuous;
    const std::string continuous =
        "\rThe document pages of Section 2 use headers and footers of previous section because "
        "Section 2 is separated from previous section by a \vContinuous\v Section Break.";
    const std::string oddEven =
        "\r\r" + Box(41, false) +
        "Different headers/footers on odd and even pages in all the document sections";
    const std::string report = Report(1, HeadersFooters);
    const std::string title = Title(3, 0) + Title(4, HeadersFooters);
    EXPECT_EQ(report.substr(report.find(title) + title.size()),
              continuous +
                  " But Section 2 still has its own headers/footers that are not used by any of "
                  "the document pages:\r\rEven Page header. " +
                  Lk(17, "View") + " or " + Lk(19, "Delete") + oddEven + Title(5, 0) + "\r\r");

    // With no containers at all, only the continuous-break sentence and the odd/even check box
    // remain.
    Section(1).HeadersFooters.fill(nullptr);
    const std::string bare = Report(1, HeadersFooters);
    EXPECT_EQ(bare.substr(bare.find(title) + title.size()),
              continuous + oddEven + Title(5, 0) + "\r\r");
}

} // namespace
