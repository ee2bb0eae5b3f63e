#include "documents/DocFormats.h"

#include "foundation/Options.h"
#include "io/OpenDocument.h"
#include "support/RecordedMessages.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> SplitFilter(const std::string& filter)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t bar = filter.find('|', start);
        parts.push_back(filter.substr(start, bar - start));
        if (bar == std::string::npos)
            return parts;
        start = bar + 1;
    }
}

} // namespace

TEST(DocFormats, SaveFilterIndexesSkipTheFormatsThatCannotBeSaved)
{
    // ODT (3) and Write (5) fall on the next savable format; plain-text variants on TXT;
    // codes out of range on the nearest end.
    const std::vector<std::pair<int32_t, int32_t>> toIndex = {
        { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 4 }, { 4, 4 }, { 5, 5 }, { 6, 5 }, { 9, 5 }, { -3, 1 },
    };
    for (const auto& [format, index] : toIndex)
        EXPECT_EQ(FormatToSaveFilterIndex(format), index) << format;
    // Stored indexes are untrusted: out of range gives the nearest end.
    const std::vector<std::pair<int32_t, int32_t>> toFormat = {
        { 1, 0 }, { 2, 1 }, { 3, 2 }, { 4, 4 }, { 5, 6 }, { 0, 0 }, { -7, 0 }, { 99, 6 },
    };
    for (const auto& [index, format] : toFormat)
        EXPECT_EQ(SaveFilterIndexToFormat(index), format) << index;
    for (int32_t format : { 0, 1, 2, 4, 6 })
        EXPECT_EQ(SaveFilterIndexToFormat(FormatToSaveFilterIndex(format)), format);
    EXPECT_FALSE(IsSavableFormat(3));
    EXPECT_FALSE(IsSavableFormat(5));
    EXPECT_TRUE(IsSavableFormat(7));
}

TEST(DocFormats, DialogFiltersListTheFormatsWithDottedMasks)
{
    const std::vector<std::string> open = SplitFilter(OpenDocumentFilter());
    ASSERT_EQ(open.size(), 18u); // nine filters of a name and masks each
    EXPECT_EQ(open[0], "Rich Text Format (*.rtf)");
    EXPECT_EQ(open[5], "*.docx");
    EXPECT_EQ(open[14], "All Document Types");
    EXPECT_EQ(open[15], "*.rtf;*.doc;*.docx;*.dot;*.odt;*.cod;*.wri;*.txt");
    EXPECT_EQ(open[16], "All Files (*.*)");
    EXPECT_EQ(open[17], "*.*");

    const std::vector<std::string> save = SplitFilter(SaveDocumentFilter());
    ASSERT_EQ(save.size(), 10u);
    EXPECT_EQ(save[6], "Encrypted Documents (*.cod)");
    EXPECT_EQ(save[8], "Text Files (*.txt)");
    EXPECT_EQ(SaveDocumentFilter().find("odt"), std::string::npos);

    const std::vector<std::pair<int32_t, int32_t>> openFormats = {
        { 1, 0 },
        { 3, 2 },
        { 7, 6 },
        { 8, DetectDocumentFormatCode },
        { 9, DetectDocumentFormatCode },
        { 0, DetectDocumentFormatCode },
        { 42, DetectDocumentFormatCode },
    };
    for (const auto& [index, format] : openFormats)
        EXPECT_EQ(OpenFilterIndexToFormat(index), format) << index;
}

TEST(DocFormats, FileKindsAndExtensionsIgnoreCase)
{
    const struct
    {
        const char* Name;
        TFileKind Kind;
        bool Document;
    } cases[] = {
        { "scan.TIFF", TFileKind::Picture, false },
        { "photo.JPEG", TFileKind::Picture, false },
        { "README", TFileKind::Document, false },
        { "a.bmp.txt", TFileKind::Document, true },
        { "letter.DOCX", TFileKind::Document, true },
        { "template.dot", TFileKind::Document, false },
        { "/home/u/set.VZDJ", TFileKind::Project, false },
        { "/home/u/old.vzdj/notes", TFileKind::Document, false },
        { "/home/u/doc.rtf/readme", TFileKind::Document, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileKindOf(c.Name), c.Kind) << c.Name;
        EXPECT_EQ(HasDocumentExtension(c.Name), c.Document) << c.Name;
    }
}

TEST(DocFormats, ScriptsKeepTheWarningBeforeTheyAreOpened)
{
    for (const char* name : { "page.HTML", "feed.xml", "song.mp3", "clip.mpeg" })
        EXPECT_TRUE(HasOpenableExtension(name)) << name;
    // A script handed to its own program may run: the user is asked first.
    for (const char* name : { "run.pl", "index.php", "default.ASP", "form.cgi", "readme", "x.exe" })
        EXPECT_FALSE(HasOpenableExtension(name)) << name;
}

TEST(DocFormats, OfficeFormatsAnswerThatTheyCannotBeOpened)
{
    TRecordedMessages messages;
    for (int32_t format : { 0, 4, 6, 8, DetectDocumentFormatCode })
        EXPECT_TRUE(CheckFormatCanBeOpened("a.rtf", format)) << format;
    EXPECT_TRUE(messages.Texts().empty());
    for (int32_t format : { 1, 2, 3, 5 })
        EXPECT_FALSE(CheckFormatCanBeOpened("/tmp/a.docx", format)) << format;
    ASSERT_EQ(messages.Texts().size(), 4u);
    EXPECT_EQ(messages.Texts()[0], "Cannot open file \"/tmp/a.docx\".");
}

TEST(DocFormats, EachFormatTakesItsTemplateOption)
{
    TDefDocTemplates& templates = GetOptions().General.DefDocTemplates;
    const TDefDocTemplates saved = templates;
    templates.Templates = { "R.rtf", "D.rtf", "X.rtf", "C.rtf", "T.rtf" };
    const char* expected[] = { "R.rtf", "D.rtf", "X.rtf", "R.rtf",
                               "C.rtf", "R.rtf", "T.rtf", "T.rtf" };
    for (int32_t format = 0; format < 8; ++format)
        EXPECT_EQ(TemplateForFormat(format), expected[format]) << format;
    EXPECT_EQ(TemplateForFormat(-1), "R.rtf");
    templates = saved;
}
