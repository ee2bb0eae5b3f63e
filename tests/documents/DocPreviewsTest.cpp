/*
 * Tests the preview side of documents. File stamps decide whether a loaded preview is still
 * current, and TDocPreviewer loads, keeps, reloads and draws files. The tests also cover the
 * properties sheet built from a document's information, the readable-preview layout, and the
 * status-text bracket around each preview open. TRecordedMessages captures any message that would
 * reach the user, so several tests check that damaged or missing files stay silent.
 */
#include "documents/DocPreviews.h"

#include "documents/DocDispatcher.h"
#include "documents/DocPreviewer.h"
#include "documents/PreviewFixture.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/Formats.h"
#include "model/MainFormServices.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "platform/CurrentScreen.h"
#include "platform/ServiceBitmap.h"
#include "support/RecordedMessages.h"
#include "support/TempDir.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

void WriteFile(const std::string& path, const std::string& text)
{
    // trunc makes each write replace the old content, so a shorter rewrite leaves no stale tail;
    // binary keeps the bytes exactly as given.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string ParText(const TDoc& doc, int32_t paragraph)
{
    // Reads the paragraph's codes as raw bytes for Length() codes, including the closing code the
    // tests expect as "\x02".
    const TPar& par = *doc.Par(paragraph);
    return std::string(reinterpret_cast<const char*>(par.Codes.Data()),
                       static_cast<size_t>(par.Length()));
}

std::string SimpleRtf(const std::string& text)
{
    // The text goes unescaped into both the title and the body, so it must hold no RTF control
    // characters.
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\info{\\title " + text + "}}\\f0 " + text +
           "\\par}";
}

// Counts the status-text pushes and pops, and what was pushed when a message came.
class TStatusMainForm : public TMainFormServices
{
public:
    // Only the status-text calls are counted; every other service does nothing.
    void RequestUpdate() override {}
    void UpdateUI() override {}
    void RequestRefreshAllViews() override {}
    void RequestDocumentBarUpdate() override {}
    void PushStatusText() override { ++Pushed; }
    void PopStatusText() override { ++Popped; }

    int Pushed { 0 };
    int Popped { 0 };
};

// Each test gets a fresh temporary folder and a fresh message recorder.
class DocPreviews : public ::testing::Test
{
protected:
    std::string File(const std::string& name) const { return m_dir.File(name); }

    TempDir m_dir;
    TRecordedMessages m_messages;
};

} // namespace

// A preview keeps what it loaded only while the file is the same: same name is not enough.
TEST_F(DocPreviews, FileStampTellsARewriteInPlace)
{
    const std::string path = File("a.rtf");
    WriteFile(path, "abcd");
    const TFileStamp first = ReadFileStamp(path);
    ASSERT_TRUE(first.Exists);
    EXPECT_EQ(first.Size, 4);
    // Reading the same untouched file twice must give equal stamps.
    EXPECT_EQ(ReadFileStamp(path), first);

    const auto time = fs::last_write_time(path);
    struct TCase
    {
        const char* What;
        std::string Content;
        fs::file_time_type Time;
    };
    // Each rewrite changes only one of size and time, so the stamp has to compare both.
    const TCase cases[] = {
        // The same size, rewritten a moment later within the same second.
        { "same size, newer", "wxyz", time + std::chrono::milliseconds(1) },
        // Another size with its old time stamp put back.
        { "other size, same time", "abcdef", time },
    };
    for (const TCase& rewrite : cases) {
        WriteFile(path, rewrite.Content);
        // The time is set after the write, because the write itself stamps the file with the
        // current time.
        fs::last_write_time(path, rewrite.Time);
        EXPECT_NE(ReadFileStamp(path), first) << rewrite.What;
    }
    fs::remove(path);
    EXPECT_FALSE(ReadFileStamp(path).Exists);
    // A path that exists but is a folder reports Exists as false.
    EXPECT_FALSE(ReadFileStamp(m_dir.Path().string()).Exists) << "a folder is no file";
}

TEST_F(DocPreviews, PreviewerKeepsAnUnchangedFileAndReloadsARewrittenOne)
{
    const std::string path = File("doc.rtf");
    WriteFile(path, SimpleRtf("Alpha"));
    TDocPreviewer previewer;
    ASSERT_TRUE(previewer.LoadFile(path, DetectDocumentFormatCode));
    const TDoc* loaded = previewer.Doc();
    EXPECT_EQ(ParText(*loaded, 0).substr(0, 5), "Alpha");
    // Loading also leaves the path in the dispatcher's ReopenFileName.
    EXPECT_EQ(GetDocDispatcher().ReopenFileName, path);

    ASSERT_TRUE(previewer.LoadFile(path, DetectDocumentFormatCode));
    // The same pointer shows that the second load kept the existing document rather than reading
    // the file again.
    EXPECT_EQ(previewer.Doc(), loaded) << "the same unchanged file is not read again";

    // Rewritten in place with the same size and time of day but a new stamp.
    const auto time = fs::last_write_time(path);
    WriteFile(path, SimpleRtf("Gamma"));
    fs::last_write_time(path, time + std::chrono::milliseconds(5));
    ASSERT_TRUE(previewer.LoadFile(path, DetectDocumentFormatCode));
    EXPECT_EQ(ParText(*previewer.Doc(), 0).substr(0, 5), "Gamma");

    fs::remove(path);
    // Once the file is gone, the load fails and the previous document is dropped too, so nothing
    // counts as loaded.
    EXPECT_FALSE(previewer.LoadFile(path, DetectDocumentFormatCode));
    EXPECT_FALSE(previewer.Loaded());
    EXPECT_TRUE(TRecordedMessages::Texts().empty());
}

// Damaged or foreign files load nothing and ask nothing.
TEST_F(DocPreviews, DamagedFilesOpenQuietlyOrNotAtAll)
{
    struct TCase
    {
        const char* Name;
        std::string Content;
        int32_t Format;
    };
    // The cases are a truncated font table, brace nesting 5000 deep, a zip header followed by
    // junk, RTF forced to read as format 1, and plain binary bytes.
    const TCase cases[] = {
        { "cut.rtf", "{\\rtf1{\\fonttbl{\\f0 Ar", DetectDocumentFormatCode },
        { "nested.rtf", "{\\rtf1" + std::string(5000, '{'), DetectDocumentFormatCode },
        { "zip.docx", std::string("PK\x03\x04\x14\0\0\0", 8) + std::string(40, '\xff'),
          DetectDocumentFormatCode },
        { "wrong.doc", SimpleRtf("x"), 1 },
        { "binary.bin", std::string("\0\x01\x02\xfe\xff\0\0", 7), DetectDocumentFormatCode },
    };
    for (const TCase& file : cases) {
        WriteFile(File(file.Name), file.Content);
        TDocPreviewer previewer;
        // The load result is ignored. Loading and then drawing must simply raise no message,
        // whether or not anything loaded.
        previewer.LoadFile(File(file.Name), file.Format);
        TServiceBitmap bitmap;
        bitmap.Allocate(120, 160);
        previewer.DrawToBitmap(bitmap, true);
    }
    EXPECT_TRUE(TRecordedMessages::Texts().empty())
        << (TRecordedMessages::Texts().empty() ? "" : TRecordedMessages::Texts().front());
}

TEST_F(DocPreviews, DrawToBitmapWithoutFitCoversTheScreen)
{
    // A page of two by one inches.
    const std::string path = File("small.rtf");
    // At 1440 twips per inch, paperw2880 and paperh1440 make a page two inches wide and one inch
    // tall, with 100-twip margins.
    WriteFile(path, "{\\rtf1\\ansi\\paperw2880\\paperh1440\\margl100\\margr100\\margt100\\margb100"
                    "{\\fonttbl{\\f0 Arial;}}\\f0 Tiny\\par}");
    TDocPreviewer previewer;
    ASSERT_TRUE(previewer.LoadFile(path, 0));
    TServiceBitmap bitmap;
    // The bitmap was never allocated and fit is off, so the drawing itself sizes it to at least
    // the current screen.
    previewer.DrawToBitmap(bitmap, false);
    const TScreenRect screen = CurrentScreen();
    EXPECT_GE(bitmap.Width(), screen.Width);
    EXPECT_GE(bitmap.Height(), screen.Height);

    // With fit the caller's size stays and the page's text is drawn into it.
    TServiceBitmap fitted;
    fitted.Allocate(100, 60);
    previewer.DrawToBitmap(fitted, true);
    EXPECT_EQ(fitted.Width(), 100);
    int32_t dark = 0;
    // Counts pixels whose lowest byte is below 0x80; any such pixel means text was painted onto
    // the page.
    for (int32_t y = 0; y < fitted.Height(); ++y)
        for (int32_t x = 0; x < fitted.Width(); ++x)
            dark += (fitted.Pixel(x, y) & 0xFF) < 0x80 ? 1 : 0;
    EXPECT_GT(dark, 0) << "the text is painted";
}

TEST_F(DocPreviews, PropertiesSheetLabelsValuesAndNone)
{
    // Title and LastAuthor are empty. The subject's braces and backslash must come out as plain
    // text, not as RTF.
    TDoc source;
    source.Title = u"";
    source.Subject = u"Tides {and} \\ currents";
    source.Author = u"Zo\u00eb";
    source.CreationTime = 45000.5;
    source.ModificationTime = 45001.25;
    source.LastAuthor = u"";
    const std::unique_ptr<TDoc> sheet = MakePropertiesSheet(source, 300, 320, 200, "Arial");
    ASSERT_TRUE(sheet);
    // Each line is followed by an empty paragraph.
    ASSERT_GE(sheet->ParCount(), 14);
    // An empty value shows as "(None)", and each paragraph ends with the "\x02" code.
    EXPECT_EQ(ParText(*sheet, 0), "Title:\t(None)\x02");
    EXPECT_EQ(ParText(*sheet, 1), "\x02");
    EXPECT_EQ(ParText(*sheet, 2), "Subject:\tTides {and} \\ currents\x02");
    EXPECT_EQ(ParText(*sheet, 10).substr(0, 11), "Created on:");
    EXPECT_EQ(ParText(*sheet, 12).substr(0, 17), "Last modified on:");
    // No last author: no "Last modified by:" line.
    EXPECT_EQ(sheet->ParCount(), 14);

    TCharFormat label;
    // "Title:\t" takes seven codes, so position 1 lies in the label, position 8 in "(None)", and
    // position 10 of paragraph 2 in "Tides".
    sheet->GetCharFormatInPar(0, 1, label);
    EXPECT_NE(label[TCharAttr::Bold], 0);
    EXPECT_EQ(label[TCharAttr::Color], 0x800000);
    TCharFormat none;
    sheet->GetCharFormatInPar(0, 8, none);
    EXPECT_NE(none[TCharAttr::Bold], 0) << "(None) stays bold";
    EXPECT_EQ(none[TCharAttr::Color], 0xC0C0C0);
    TCharFormat value;
    sheet->GetCharFormatInPar(2, 10, value);
    EXPECT_EQ(value[TCharAttr::Bold], 0);
    EXPECT_EQ(value[TCharAttr::Color], ColorAuto);
    EXPECT_GT(sheet->PageCount(), 0);
}

TEST_F(DocPreviews, ReadablePreviewFitsPicturesAndTextToTheWidth)
{
    const std::string path = File("report.rtf");
    WriteFile(path, PreviewFixtureRtf(File("scratch.png")));
    std::unique_ptr<TDoc> doc = OpenPreviewDocument(path, 7, PanelOpenFlags);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->Title, u"Harbour Report");
    PrepareReadablePreview(*doc, 150, 200, 300);
    ASSERT_GT(doc->ObjectTable.LastId(), 0);
    const TDocObject* picture = doc->ObjectTable.Find(1);
    ASSERT_TRUE(picture);
    // The shown width is the pixel width times the X scale in percent: 400 pixels at 30 gives 120,
    // inside the expected 100 to 150.
    const int32_t shown = picture->GetPixelSize().Width * picture->GetScale().X / 100;
    EXPECT_LE(shown, 150);
    EXPECT_GT(shown, 100);
    EXPECT_GT(PreviewDocHeight(*doc), 200) << "the text wraps into a tall column";
}

// The status bar gets its message back whether the open succeeds or not.
TEST_F(DocPreviews, StatusTextIsKeptAroundEveryOpen)
{
    TStatusMainForm mainForm;
    SetMainForm(&mainForm);
    WriteFile(File("good.rtf"), SimpleRtf("Fine"));
    WriteFile(File("bad.doc"), SimpleRtf("Not a Word file"));
    // Each open pushes once and pops once whether it succeeds or fails, giving two of each.
    EXPECT_TRUE(OpenPreviewDocument(File("good.rtf"), 7, PreviewerOpenFlags));
    EXPECT_FALSE(OpenPreviewDocument(File("bad.doc"), 1, PreviewerOpenFlags));
    // The form is unset before mainForm leaves scope.
    SetMainForm(nullptr);
    EXPECT_EQ(mainForm.Pushed, 2);
    EXPECT_EQ(mainForm.Popped, 2);
}

// The properties sheet needs only the document's information: the body is not read.
TEST_F(DocPreviews, PropertiesOnlyReadStopsAtTheBody)
{
    const std::string path = File("report.rtf");
    WriteFile(path, PreviewFixtureRtf(File("scratch.png")));
    const std::unique_ptr<TDoc> whole = OpenPreviewDocument(path, 7, PanelOpenFlags);
    // The extra true asks for the document's information only.
    const std::unique_ptr<TDoc> info = OpenPreviewDocument(path, 7, PanelOpenFlags, true);
    ASSERT_TRUE(whole && info);
    EXPECT_EQ(info->Title, u"Harbour Report");
    EXPECT_EQ(info->Author, u"Ada Quay");
    EXPECT_GE(whole->ParCount(), 4);
    // A LastId of 0 means no object was registered, so the picture was never read.
    EXPECT_EQ(info->ObjectTable.LastId(), 0) << "the picture is not decoded";
    // No paragraph holds body text, so the body was never read.
    for (int32_t i = 0; i < info->ParCount(); ++i)
        EXPECT_EQ(ParText(*info, i).find("Harbour"), std::string::npos);
}
