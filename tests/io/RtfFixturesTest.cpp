#include "foundation/CodePages.h"
#include "foundation/MessageDialog.h"
#include "io/DocumentFormat.h"
#include "io/OpenDocument.h"
#include "model/Doc.h"
#include "model/Par.h"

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
        options.FileName = std::string(PELORIND_TEST_DATA) + "/io/" + test.File;
        options.Format = DetectDocumentFormatCode;
        ASSERT_TRUE(doc.OpenDocument(options)) << test.File;
        EXPECT_EQ(options.Format, fmtRtf) << test.File;
        EXPECT_EQ(MainTextLines(doc), *test.Text) << test.File;
    }
}
