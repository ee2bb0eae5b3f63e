#include "io/SaveDocument.h"

#include "DocumentIoSupport.h"
#include "PlainTextSupport.h"
#include "foundation/Memory.h"
#include "foundation/MessageDialog.h"
#include "foundation/TempFiles.h"
#include "io/SaveState.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "model/StyleList.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The pipe through which a saving child reports that it is half-way through its write.
int g_halfWayPipe = -1;

// Writes half of the first piece, says so, and waits to be killed.
bool StallHalfWay(int fd, const uint8_t* data, size_t count)
{
    [[maybe_unused]] const auto written = ::write(fd, data, count / 2);
    const char signal = 'h';
    [[maybe_unused]] const auto sent = ::write(g_halfWayPipe, &signal, 1);
    for (;;)
        ::pause();
}

int32_t CancelEverything(TMsgDlgType, const std::string&, TMsgDlgButtons)
{
    return mrCancel;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Writes half of what it is given, then reports a failure: a disk that fills up
// part-way through the save.
bool FailPartWay(int fd, const uint8_t* data, size_t count)
{
    [[maybe_unused]] const auto written = ::write(fd, data, count / 2);
    return false;
}

// Fails every write the way a full disk does.
bool FailNoSpace(int, const uint8_t*, size_t)
{
    errno = ENOSPC;
    return false;
}

std::string g_lastMessage;

int32_t CancelAndKeepText(TMsgDlgType, const std::string& text, TMsgDlgButtons)
{
    g_lastMessage = text;
    return mrCancel;
}

class SaveDocument : public ::testing::Test
{
protected:
    SaveDocument()
    {
        SetMessagePresenter(CancelEverything);
        m_folder = fs::temp_directory_path() /
                   ("pelorind-save-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    ~SaveDocument() override
    {
        SetMessagePresenter(nullptr);
        fs::remove_all(m_folder);
    }

    bool SaveAsText(TDoc& doc, const fs::path& file, uint16_t flags = 0)
    {
        doc.FileName = file.string();
        TDocSavingOptions options;
        options.Format = fmtPlainText;
        options.Flags = flags;
        options.Range = doc.GetMainTextRange();
        return doc.SaveToFile(options);
    }

    size_t FilesInFolder() const
    {
        return static_cast<size_t>(std::distance(fs::directory_iterator(m_folder), {}));
    }

    fs::path m_folder;
};

} // namespace

TEST_F(SaveDocument, TextFileRoundTripEndsWithoutLineBreak)
{
    TDoc doc;
    const std::string text = "one\r\ntwo\tthree\r\n\fpage two";
    ASSERT_TRUE(OpenText(doc, text));
    const fs::path file = m_folder / "a.txt";
    ASSERT_TRUE(SaveAsText(doc, file));
    EXPECT_EQ(ReadFile(file), text);
    EXPECT_EQ(FilesInFolder(), 1u);
    EXPECT_FALSE(doc.Modified);

    TDoc again;
    ASSERT_TRUE(OpenText(again, ReadFile(file)));
    EXPECT_EQ(again.StoryCounts[siMainText], doc.StoryCounts[siMainText]);
}

TEST_F(SaveDocument, AnsiSpecialCharactersNormalAndSingleLine)
{
    const struct
    {
        std::string Input;
        std::string Normal;
        std::string SingleLine;
    } cases[] = {
        { "a\x97"
          "b",
          "a\x97"
          "b",
          "a-b" }, // em dash
        { "a\x96"
          "b",
          "a\x96"
          "b",
          "a-b" },                     // en dash
        { "a\tb", "a\tb", "a b" },     // tab
        { "a\r\nb", "a\r\nb", "a b" }, // paragraph break
        { "a\fb", "a\fb", "a b" },     // page break
        { "a\xA0"
          "b",
          "a b", "a b" }, // no-break space
    };
    for (const auto& c : cases) {
        TDoc doc;
        ASSERT_TRUE(OpenText(doc, c.Input));
        EXPECT_EQ(SaveToMemory(doc, fmtPlainText, 0), c.Normal) << c.Input;
        EXPECT_EQ(SaveToMemory(doc, fmtPlainText, sfSingleLine), c.SingleLine) << c.Input;
    }
}

TEST_F(SaveDocument, UnicodeTextIsItselfInUtf16AndQuestionMarkInAnsi)
{
    TDoc doc;
    const std::u16string text = u"x\u0416y\u2014z";
    ASSERT_TRUE(OpenText(doc, Utf16(text), true));
    EXPECT_EQ(SaveToMemory(doc, fmtPlainText, sfUtf16), Utf16(text));
    const std::string ansi = SaveToMemory(doc, fmtPlainText, 0);
    // One byte a character, the Cyrillic letter as a question mark.
    ASSERT_EQ(ansi.size(), text.size());
    EXPECT_EQ(ansi[1], '?');

    const fs::path file = m_folder / "w.txt";
    ASSERT_TRUE(SaveAsText(doc, file, sfUtf16));
    TDoc again;
    ASSERT_TRUE(OpenText(again, ReadFile(file), true));
    EXPECT_EQ(SaveToMemory(again, fmtPlainText, sfUtf16), Utf16(text));
}

TEST_F(SaveDocument, FailedWriteKeepsTheOriginalFileAndLeavesNoTemporaryFile)
{
    const fs::path file = m_folder / "keep.txt";
    WriteFile(file, "the original bytes");
    TDoc doc;
    ASSERT_TRUE(OpenText(doc, std::string(200000, 'x'))); // more than one buffer
    doc.SetModified(true);

    const TSaveFileWriter previous = SetSaveFileWriter(FailPartWay);
    const bool saved = SaveAsText(doc, file);
    SetSaveFileWriter(previous);

    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFile(file), "the original bytes");
    EXPECT_EQ(FilesInFolder(), 1u);
    EXPECT_TRUE(doc.Modified);

    // The same save with working writes replaces the file.
    ASSERT_TRUE(SaveAsText(doc, file));
    EXPECT_EQ(ReadFile(file), std::string(200000, 'x'));
    EXPECT_EQ(FilesInFolder(), 1u);
}

// A DOCX or DOC save of a document with notes makes note-reference styles for the file
// only: a save that fails part-way leaves the old file, and the document's styles, as they
// were. The same save with working writes replaces the file with one that opens again with
// the document's text.
TEST_F(SaveDocument, FailedDocxAndDocSavesKeepTheFileAndTheDocumentsStyles)
{
    const struct
    {
        int32_t Format;
        const char* FileName;
        std::string Signature;
    } cases[] = {
        { fmtOfficeOpenXml, "keep.docx", "PK" },
        { fmtWordBinary, "keep.doc", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" },
    };
    std::string rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < 2000; ++i) // more than one buffer of output
        rtf += "Paragraph " + std::to_string(i) + " with a note{\\footnote Note text.}.\\par ";
    rtf += "}";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.FileName);
        const fs::path file = m_folder / c.FileName;
        WriteFile(file, "the original bytes");
        TDoc doc;
        ASSERT_TRUE(OpenFromMemory(doc, rtf));
        const int32_t styleCount = doc.Styles->Count();
        doc.FileName = file.string();
        TDocSavingOptions options;
        options.Format = c.Format;
        options.Range = doc.GetMainTextRange();

        const TSaveFileWriter previous = SetSaveFileWriter(FailPartWay);
        const bool saved = doc.SaveToFile(options);
        SetSaveFileWriter(previous);

        EXPECT_FALSE(saved);
        EXPECT_EQ(ReadFile(file), "the original bytes");
        EXPECT_EQ(FilesInFolder(), 1u);
        EXPECT_EQ(doc.Styles->Count(), styleCount);

        ASSERT_TRUE(doc.SaveToFile(options));
        const std::string written = ReadFile(file);
        EXPECT_EQ(written.substr(0, c.Signature.size()), c.Signature);
        EXPECT_EQ(doc.Styles->Count(), styleCount);
        EXPECT_EQ(FilesInFolder(), 1u);
        TDoc again;
        ASSERT_TRUE(OpenFromMemory(again, written, c.Format));
        EXPECT_EQ(SaveToMemory(again, fmtPlainText), SaveToMemory(doc, fmtPlainText));
        fs::remove(file);
    }
}

TEST_F(SaveDocument, SaveIntoAMissingFolderFailsCleanly)
{
    TDoc doc;
    ASSERT_TRUE(OpenText(doc, "text"));
    EXPECT_FALSE(SaveAsText(doc, m_folder / "no-such-folder" / "a.txt"));
}

TEST_F(SaveDocument, MemoryWrapperWritesRtfAndRefusesBlockSelections)
{
    TDoc doc;
    ASSERT_TRUE(OpenText(doc, "one\r\ntwo"));
    doc.SetModified(true);
    TMemory rtf;
    ASSERT_TRUE(doc.SaveToFile(rtf, nullptr, 0));
    const std::string text(reinterpret_cast<const char*>(rtf.Data()),
                           static_cast<size_t>(rtf.Size()));
    EXPECT_EQ(text.rfind("{\\rtf", 0), 0u);
    EXPECT_TRUE(doc.Modified); // a copy into memory is no save of the document

    TCompoundFragment block;
    block.SetCount(2);
    TMemory untouched;
    EXPECT_FALSE(doc.SaveToFile(untouched, &block, 0));
    EXPECT_EQ(untouched.Size(), 0);
}

TEST_F(SaveDocument, SavingThroughASymbolicLinkReplacesTheFileItNamesAndKeepsTheLink)
{
    fs::create_directories(m_folder / "real");
    const fs::path file = m_folder / "real" / "doc.txt";
    struct TLinkCase
    {
        const char* Name;
        fs::path PointsTo;
    };
    const TLinkCase cases[] = {
        { "relative.txt", fs::path("real") / "doc.txt" },
        { "absolute.txt", file },
        { "chained.txt", "relative.txt" }, // a link to a link
    };
    for (const TLinkCase& link : cases) {
        SCOPED_TRACE(link.Name);
        WriteFile(file, "old text");
        fs::remove(m_folder / link.Name);
        fs::create_symlink(link.PointsTo, m_folder / link.Name);
        TDoc doc;
        ASSERT_TRUE(OpenText(doc, std::string("new text through ") + link.Name));
        ASSERT_TRUE(SaveAsText(doc, m_folder / link.Name));
        EXPECT_TRUE(fs::is_symlink(m_folder / link.Name));
        EXPECT_EQ(ReadFile(file), std::string("new text through ") + link.Name);
        EXPECT_EQ(std::distance(fs::directory_iterator(m_folder / "real"), {}), 1);
    }

    // A link to nothing: the file it names is made, the link stays.
    fs::create_symlink("made.txt", m_folder / "dangling.txt");
    TDoc doc;
    ASSERT_TRUE(OpenText(doc, "made"));
    ASSERT_TRUE(SaveAsText(doc, m_folder / "dangling.txt"));
    EXPECT_TRUE(fs::is_symlink(m_folder / "dangling.txt"));
    EXPECT_EQ(ReadFile(m_folder / "made.txt"), "made");
}

// The program's message first, then the system's reason on a line of its own.
TEST_F(SaveDocument, FailedSavesSayWhy)
{
    SetMessagePresenter(CancelAndKeepText);

    const fs::path readOnly = m_folder / "read-only.txt";
    WriteFile(readOnly, "kept");
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);
    TDoc doc;
    ASSERT_TRUE(OpenText(doc, "replacement"));
    doc.SetModified(true);
    g_lastMessage.clear();
    EXPECT_FALSE(SaveAsText(doc, readOnly));
    EXPECT_EQ(g_lastMessage,
              "Cannot create file \"" + readOnly.string() + "\".\rPermission denied");
    EXPECT_EQ(ReadFile(readOnly), "kept");
    EXPECT_TRUE(doc.Modified);
    EXPECT_EQ(FilesInFolder(), 1u);

    const fs::path missing = m_folder / "no-such-folder" / "a.txt";
    g_lastMessage.clear();
    EXPECT_FALSE(SaveAsText(doc, missing));
    EXPECT_EQ(g_lastMessage,
              "Cannot create file \"" + missing.string() + "\".\rNo such file or directory");

    const fs::path full = m_folder / "full.txt";
    g_lastMessage.clear();
    const TSaveFileWriter previous = SetSaveFileWriter(FailNoSpace);
    EXPECT_FALSE(SaveAsText(doc, full));
    SetSaveFileWriter(previous);
    EXPECT_EQ(g_lastMessage,
              "Error writing file \"" + full.string() + "\".\rNo space left on device");
    EXPECT_FALSE(fs::exists(full));
}

// A save that cannot be written at all (no writer for the format, no password to encrypt
// with) says so as every failed save does, and changes neither the file nor the document.
TEST_F(SaveDocument, SavesThatCannotBeWrittenSayWhyAndChangeNothing)
{
    SetMessagePresenter(CancelAndKeepText);
    struct TCase
    {
        int32_t Format;
        std::string Reason;
    };
    std::vector<TCase> cases = { { fmtEncrypted,
                                   "The document has no password to be encrypted with." } };
    for (int32_t format = fmtRtf; format <= fmtPlainText; ++format) {
        if (!CanWriteFormat(format))
            cases.push_back({ format, UnwritableFormatText(format) });
    }
    // ODT and Write always count among them.
    ASSERT_GE(cases.size(), 3u);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Format);
        const fs::path file = m_folder / (std::string("old.") +
                                          DocumentFormatExtension(static_cast<uint8_t>(c.Format)));
        WriteFile(file, "the old file");
        TDoc doc;
        ASSERT_TRUE(OpenText(doc, "new text"));
        doc.SetModified(true);
        doc.ModificationTime = 1000.5;
        doc.FileName = file.string();
        TDocSavingOptions options;
        options.Format = c.Format;
        options.Range = doc.GetMainTextRange();
        g_lastMessage.clear();
        EXPECT_FALSE(doc.SaveToFile(options));
        EXPECT_EQ(g_lastMessage, "Error writing file \"" + file.string() + "\".\r" + c.Reason);
        EXPECT_EQ(ReadFile(file), "the old file");
        EXPECT_TRUE(doc.Modified);
        EXPECT_EQ(doc.ModificationTime, 1000.5);
        EXPECT_EQ(FilesInFolder(), 1u);
        fs::remove(file);
    }
    // Copies into memory (clipboard, drag and drop) fail quietly: their callers decide.
    TDoc doc;
    ASSERT_TRUE(OpenText(doc, "text"));
    TMemory memory;
    TDocSavingOptions options;
    options.Target = TDocSavingOptions::stMemory;
    options.Output = &memory;
    options.Format = fmtEncrypted;
    options.Range = doc.GetMainTextRange();
    g_lastMessage.clear();
    EXPECT_FALSE(doc.SaveToFile(options));
    EXPECT_TRUE(g_lastMessage.empty());
}

// A save killed in the middle of its write leaves the earlier file whole; the temporary file
// it was writing beside it goes with the next start's clean-up of the dead run's files.
TEST_F(SaveDocument, ASaveKilledMidWriteLeavesTheOldFileAndTheNextStartRemovesItsTemporaryFile)
{
    const fs::path file = m_folder / "keep.txt";
    WriteFile(file, "the original bytes");
    TDoc doc;
    ASSERT_TRUE(OpenText(doc, std::string(200000, 'x')));
    // The child keeps its own record of temporary files: this process must hold none.
    ClearTempFolderCache();
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe[0]);
        g_halfWayPipe = pipe[1];
        SetSaveFileWriter(StallHalfWay);
        SaveAsText(doc, file);
        ::_exit(1);
    }
    ::close(pipe[1]);
    char signal = 0;
    ASSERT_EQ(::read(pipe[0], &signal, 1), 1);
    ::close(pipe[0]);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    EXPECT_EQ(ReadFile(file), "the original bytes");
    EXPECT_EQ(FilesInFolder(), 2u); // the half-written temporary file
    CleanUpTempFolder();
    EXPECT_EQ(FilesInFolder(), 1u);
    EXPECT_EQ(ReadFile(file), "the original bytes");
}
