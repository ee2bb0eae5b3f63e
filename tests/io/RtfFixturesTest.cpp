#include "foundation/CodePages.h"
#include "foundation/Memory.h"
#include "foundation/MessageDialog.h"
#include "io/SaveDocument.h"
#include "layout/LineQueries.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "model/ParagraphStream.h"
#include "support/TestData.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// The main text's paragraphs as UTF-8 lines; list bullets written as text and blanks
// around them left out, empty lines dropped.
std::vector<std::string> MainTextLines(TDoc& doc)
{
    std::vector<std::string> lines;
    for (int32_t index = doc.StoryFirst(siMainText); index <= doc.StoryLast(siMainText); ++index) {
        const TPar& par = *doc.Par(index);
        int32_t length = par.Length();
        if (length > 0 && par.CodeAt(length - 1) >= ccParagraphMark &&
            par.CodeAt(length - 1) <= ccRowEnd)
            --length;
        TTextSpan span;
        span.Start.Paragraph = index;
        span.Length = length;
        std::u16string text = doc.GetSpanTextW(span, 0);
        const size_t first = text.find_first_not_of(u"\u2022\t ");
        const size_t last = text.find_last_not_of(u"\t ");
        if (first == std::u16string::npos)
            continue;
        lines.push_back(WideToUtf8(text.substr(first, last - first + 1)));
    }
    return lines;
}

const std::vector<std::string> FormattedText = {
    "Quarterly report",
    "Plain text, bold text, italic text and underlined text.",
    "Red words in a monospaced font.",
    "Region",
    "Sales",
    "North",
    "1200",
    "South",
    "950",
    "First item",
    "Second item",
    "Step one",
    "Step two",
    "Unicode: Grüße, naïve café, Ελληνικά, Русский, €100 – “quoted”.",
    "The end.",
};

const std::vector<std::string> FootnoteText = {
    "A sentence with a note in the middle.",
    "Another paragraph.",
};

} // namespace

// RTF written by other programs, made by tests/data/io/make-rtf-fixtures.sh.
TEST(RtfFixtures, OtherProgramsDocumentsOpenWithTheirTextIntact)
{
    struct TCase
    {
        const char* File;
        const std::vector<std::string>* Text;
    };
    const TCase cases[] = {
        { "libreoffice-formatted.rtf", &FormattedText },
        { "libreoffice-footnote.rtf", &FootnoteText },
        { "abiword-formatted.rtf", &FormattedText },
        { "abiword-footnote.rtf", &FootnoteText },
    };
    for (const TCase& test : cases) {
        TDoc doc;
        TDocOpeningOptions options;
        options.FileName = TestDataCopy(std::string("io/") + test.File);
        options.Format = DetectDocumentFormatCode;
        ASSERT_TRUE(doc.OpenDocument(options)) << test.File;
        EXPECT_EQ(options.Format, fmtRtf) << test.File;
        EXPECT_EQ(MainTextLines(doc), *test.Text) << test.File;
    }
}

namespace {

// Each main-text paragraph as its list label (empty without one), a bar, and its text.
std::vector<std::string> LabelledLines(TDoc& doc)
{
    std::vector<std::string> lines;
    for (int32_t index = doc.StoryFirst(siMainText); index <= doc.StoryLast(siMainText); ++index) {
        TPar& par = *doc.Par(index);
        TTextSpan span;
        span.Start.Paragraph = index;
        span.Length = std::max(par.Length() - 1, 0);
        lines.push_back(WideToUtf8(ParagraphListLabel(par)) + "|" +
                        WideToUtf8(doc.GetSpanTextW(span, 0)));
    }
    return lines;
}

} // namespace

// Lists written as that program writes them: each label in a "listtext" group of its own
// that starts with "\pard", besides the list table, and old-style numbering for bullets.
// The label shows once, whether it comes from the file or from saving it again.
TEST(RtfFixtures, ListTextGroupsLeaveOneLabelPerParagraph)
{
    TDoc doc(TDocVisibility::WithWindow);
    TDocOpeningOptions options;
    options.FileName = TestDataCopy("io/listtext-lists.rtf");
    options.Format = DetectDocumentFormatCode;
    ASSERT_TRUE(doc.OpenDocument(options));
    const std::vector<std::string> expected = {
        "|Before the boat leaves:",
        "\xEF\x82\xB7 |Harbour",
        "\xEF\x82\xB7 |Tide tables",
        "o |Spare rope",
        "|Then, in this order:",
        "1. |Check the \xE2\x80\x9Cweather\xE2\x80\x9D",
        "2. |Cast off",
        "a. |Wave",
        "3. |Sail",
        "|Safe travels.",
    };
    EXPECT_EQ(LabelledLines(doc), expected);

    TMemory saved;
    ASSERT_TRUE(doc.SaveToFile(saved, nullptr, 0));
    TDoc back(TDocVisibility::WithWindow);
    TDocOpeningOptions reopen;
    reopen.Source = TDocOpeningOptions::osMemory;
    reopen.Data = saved.Data();
    reopen.Length = static_cast<size_t>(saved.Size());
    ASSERT_TRUE(back.OpenDocument(reopen));
    EXPECT_EQ(LabelledLines(back), expected);
}

// List paragraphs have their labels as soon as the document is open, whether it opens in
// a window or hidden (previews, conversions, printing), and its first layout shows them.
TEST(RtfFixtures, ListLabelsAreThereRightAfterOpening)
{
    for (const TDocVisibility visibility : { TDocVisibility::WithWindow, TDocVisibility::Hidden }) {
        SCOPED_TRACE(visibility == TDocVisibility::Hidden ? "hidden" : "with a window");
        TDoc doc(visibility);
        TDocOpeningOptions options;
        options.FileName = TestDataCopy("io/numbered-and-bulleted.rtf");
        options.Format = DetectDocumentFormatCode;
        ASSERT_TRUE(doc.OpenDocument(options));
        const std::vector<std::string> expected = {
            "|Before the lists", "1. |First item",         "2. |Second item",
            "3. |Third item",    "\xE2\x80\xA2 |A bullet", "\xE2\x80\xA2 |Another bullet",
            "|After the lists",
        };
        EXPECT_EQ(LabelledLines(doc), expected);

        doc.PaginateAll();
        for (int32_t p = 1; p <= 5; ++p) {
            const TPar& par = *doc.Par(p);
            ASSERT_FALSE(par.Lines.empty()) << p;
            EXPECT_TRUE(LineShowsListLabel(*par.Lines.front())) << p;
        }
    }
}

// A list paragraph shows its label once: the label does not come back as text at the
// paragraph's start, whichever program wrote the file.
TEST(RtfFixtures, ListParagraphsShowTheirLabelOnce)
{
    for (const char* file : { "libreoffice-formatted.rtf", "abiword-formatted.rtf" }) {
        SCOPED_TRACE(file);
        TDoc doc(TDocVisibility::WithWindow);
        TDocOpeningOptions options;
        options.FileName = TestDataCopy(std::string("io/") + file);
        options.Format = DetectDocumentFormatCode;
        ASSERT_TRUE(doc.OpenDocument(options));
        int32_t labelled = 0;
        for (const std::string& line : LabelledLines(doc)) {
            const size_t bar = line.find('|');
            if (bar == 0)
                continue;
            ++labelled;
            const std::string text = line.substr(bar + 1);
            EXPECT_NE(text.rfind("\xE2\x80\xA2", 0), 0U) << line; // a bullet
            EXPECT_NE(text.rfind(line.substr(0, line.find(' ')), 0), 0U) << line;
        }
        EXPECT_EQ(labelled, 4);
    }
}
