/*
 * Tests how document formats map onto the open and save dialogs, how file names are sorted into
 * kinds by extension, and which template option each format takes. SplitFilter turns a dialog
 * filter string into its bar-separated parts, which alternate between a display name and a mask
 * list, so each test reads names at even indexes and masks at odd ones. Options are shared global
 * state, so the template test restores what it changes.
 */
#include "documents/DocFormats.h"

#include "foundation/Options.h"
#include "io/SaveDocument.h"
#include "model/DocumentFormat.h"
#include "model/OpenDocument.h"
#include "support/RecordedMessages.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Splits on every '|' and keeps empty parts: "A|*.a|B|*.b" gives {"A", "*.a", "B", "*.b"}, a
// trailing bar adds an empty last part, and an empty string gives one empty part.
std::vector<std::string> SplitFilter(const std::string& filter)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t bar = filter.find('|', start);
        // When no bar is left, bar is npos, so bar - start is huge and substr takes the rest of
        // the string.
        parts.push_back(filter.substr(start, bar - start));
        if (bar == std::string::npos)
            return parts;
        start = bar + 1;
    }
}

} // namespace

// The save filter offers exactly the formats the save routine can write, in code order,
// so a format appears there when its writer lands.
TEST(DocFormats, TheSaveFilterOffersExactlyTheFormatsThatCanBeWritten)
{
    const std::vector<std::string> save = SplitFilter(SaveDocumentFilter());
    std::vector<std::string> offeredMasks;
    // Odd indexes hold the masks; the names between them are skipped.
    for (size_t i = 1; i < save.size(); i += 2)
        offeredMasks.push_back(save[i]);
    std::vector<std::string> writable;
    for (int32_t format = fmtRtf; format <= fmtPlainText; ++format) {
        // Agreement for each code is what keeps the save dialog from offering a format the save
        // routine cannot write, or hiding one it can.
        EXPECT_EQ(IsSavableFormat(format), CanWriteFormat(format)) << format;
        if (CanWriteFormat(format))
            writable.push_back(std::string("*.") +
                               DocumentFormatExtension(static_cast<uint8_t>(format)));
    }
    // Vector equality also checks the order, so the masks must follow the format codes upward.
    EXPECT_EQ(offeredMasks, writable);
    // Read but never written: Write and ODT; DOC and DOCX until their writers exist.
    for (const int32_t format : { int32_t(fmtOpenDocument), int32_t(fmtWindowsWrite) })
        EXPECT_FALSE(IsSavableFormat(format)) << format;
    EXPECT_TRUE(IsSavableFormat(fmtRtf));
    EXPECT_TRUE(IsSavableFormat(fmtEncrypted));
    EXPECT_TRUE(IsSavableFormat(fmtPlainText));
    // One past fmtPlainText lies outside the loop above, yet it still counts as savable.
    EXPECT_TRUE(IsSavableFormat(fmtPlainText + 1)); // every plain-text variant
}

TEST(DocFormats, SaveFilterIndexesFollowTheOfferedFormats)
{
    // Each offered format is found at its index and back.
    int32_t index = 0;
    // Filter indexes are 1-based and count only savable codes, so a code that cannot be saved
    // leaves no gap: if codes 0 and 2 are savable but 1 is not, 0 maps to 1 and 2 maps to 2.
    for (int32_t format = fmtRtf; format <= fmtPlainText; ++format) {
        if (!IsSavableFormat(format)) {
            // A format that cannot be saved falls on RTF, the program's own.
            EXPECT_EQ(FormatToSaveFilterIndex(format), 1) << format;
            EXPECT_EQ(SavableFormatOrRtf(format), fmtRtf) << format;
            continue;
        }
        ++index;
        EXPECT_EQ(FormatToSaveFilterIndex(format), index) << format;
        EXPECT_EQ(SaveFilterIndexToFormat(index), format) << index;
        EXPECT_EQ(SavableFormatOrRtf(format), format) << format;
    }
    // Plain-text variants fall on TXT; codes out of range on the nearest end, and so do
    // stored indexes, which are untrusted.
    const int32_t last = FormatToSaveFilterIndex(fmtPlainText);
    EXPECT_EQ(last, index);
    // A code above the range lands on the last index, and a negative code lands on the first.
    EXPECT_EQ(FormatToSaveFilterIndex(9), last);
    EXPECT_EQ(FormatToSaveFilterIndex(-3), 1);
    EXPECT_EQ(SavableFormatOrRtf(-3), fmtRtf);
    // A stored index of 0 or below reads as RTF, and one past the end reads as plain text.
    for (const auto& [stored, format] : std::vector<std::pair<int32_t, int32_t>> {
             { 0, fmtRtf }, { -7, fmtRtf }, { 99, fmtPlainText } })
        EXPECT_EQ(SaveFilterIndexToFormat(stored), format) << stored;
}

TEST(DocFormats, DialogFiltersListTheFormatsWithDottedMasks)
{
    const std::vector<std::string> open = SplitFilter(OpenDocumentFilter());
    // Eighteen parts make nine name and mask pairs.
    ASSERT_EQ(open.size(), 18u); // nine filters of a name and masks each
    EXPECT_EQ(open[0], "Rich Text Format (*.rtf)");
    EXPECT_EQ(open[5], "*.docx");
    EXPECT_EQ(open[14], "All Document Types");
    EXPECT_EQ(open[15], "*.rtf;*.doc;*.docx;*.dot;*.odt;*.cod;*.wri;*.txt");
    EXPECT_EQ(open[16], "All Files (*.*)");
    EXPECT_EQ(open[17], "*.*");

    const std::vector<std::string> save = SplitFilter(SaveDocumentFilter());
    ASSERT_GE(save.size(), 6u);
    EXPECT_EQ(save[0], "Rich Text Format (*.rtf)");
    EXPECT_EQ(save[save.size() - 2], "Text Files (*.txt)");
    EXPECT_EQ(SaveDocumentFilter().find("odt"), std::string::npos);

    // Each listed format's filter index is one more than its code, so 1 gives 0 and 7 gives 6.
    // Index 8 (All Document Types), index 9 (All Files), 0 and anything larger ask for detection
    // instead.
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
    // Only the extension of the last path component counts, in any case: "a.bmp.txt" is a
    // document, and a folder named ".vzdj" or ".rtf" does not make the file inside it a project or
    // document.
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

// Five template options cover eight codes. Codes without an option of their own, and -1, take the
// first template, and codes 6 and 7 share the last one.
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
