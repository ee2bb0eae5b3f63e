#include "model/OpenDocument.h"

#include "foundation/MessageDialog.h"
#include "foundation/TempFiles.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/Par.h"
#include "platform/DocumentLock.h"
#include "support/IsolatedUserFolders.h"

#include <cstring>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

struct TShownMessage
{
    TMsgDlgType Type;
    std::string Text;
    TMsgDlgButtons Buttons;
};

std::vector<TShownMessage> g_shown;
std::deque<int32_t> g_answers;

int32_t Answer(TMsgDlgType type, const std::string& text, TMsgDlgButtons buttons)
{
    g_shown.push_back({ type, text, buttons });
    if (g_answers.empty())
        return mrCancel;
    const int32_t answer = g_answers.front();
    g_answers.pop_front();
    return answer;
}

// The characters of a paragraph, its marks and tags left out.
std::string ParText(const TDoc& doc, int32_t index)
{
    const TPar& par = *doc.Par(index);
    std::string text;
    for (int32_t i = 0; i < par.Length(); ++i) {
        if (par.CodeAt(i) >= 32)
            text.push_back(static_cast<char>(par.CodeAt(i)));
    }
    return text;
}

class OpenDocument : public ::testing::Test
{
protected:
    OpenDocument()
    {
        ClearTempFolderCache();
        SetMessagePresenter(Answer);
        g_shown.clear();
        g_answers.clear();
    }
    ~OpenDocument() override
    {
        SetMessagePresenter(nullptr);
        ClearTempFolderCache();
    }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = m_folders.Root().File(name);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path;
    }

    static bool OpenFile(TDoc& doc, const std::string& path, int32_t format,
                         TDocOpeningOptions& options)
    {
        options.Source = TDocOpeningOptions::osFile;
        options.FileName = path;
        options.Format = format;
        return doc.OpenDocument(options);
    }

    // The copies and folders that opens left in the temporary folder.
    std::vector<std::string> TempLeftovers() const
    {
        std::vector<std::string> names;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(GetTempFolder(), ignored))
            if (!entry.path().filename().string().starts_with(RunRecordPrefix)) // stays all run
                names.push_back(entry.path().filename().string());
        return names;
    }

    IsolatedUserFolders m_folders;
};

} // namespace

TEST_F(OpenDocument, FromMemoryNeverAsksNorDetects)
{
    const std::string text = "{\\rtf1\\ansi Hello\\par World}";
    for (int32_t format : { int32_t(fmtRtf), int32_t(fmtWordBinary), DetectDocumentFormatCode }) {
        TDoc doc;
        TDocOpeningOptions options;
        options.Source = TDocOpeningOptions::osMemory;
        options.Format = format;
        options.Data = reinterpret_cast<const uint8_t*>(text.data());
        options.Length = text.size();
        doc.OpenDocument(options);
        if (format == fmtRtf) {
            EXPECT_EQ(options.Format, fmtRtf);
        }
    }
    EXPECT_TRUE(g_shown.empty());
}

// A document of its own gets the mark its last paragraph lacks (files written elsewhere
// often end without one), also when its window comes only after the open; a fragment
// read for pasting leaves its open end to the text it joins.
TEST_F(OpenDocument, AddsTheFinalMarkOrCountsTheOpenParagraphOut)
{
    struct Case
    {
        const char* Text;
        int32_t Format;
        TDocVisibility Visibility;
        bool HasWindow;
        bool AddsMark;
    };
    const std::string rtf = "{\\rtf1\\ansi Hello\\par World}";
    const std::string text = "Hello\r\nWorld";
    const Case cases[] = {
        { rtf.c_str(), fmtRtf, TDocVisibility::Hidden, false, false },
        { rtf.c_str(), fmtRtf, TDocVisibility::Hidden, true, true },
        { rtf.c_str(), fmtRtf, TDocVisibility::WithWindow, false, true },
        { text.c_str(), fmtPlainText, TDocVisibility::Hidden, false, false },
        { text.c_str(), fmtPlainText, TDocVisibility::WithWindow, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + (c.HasWindow ? " with a window" : ""));
        TDoc doc(c.Visibility);
        doc.SetFlag(dfHasWindow, c.HasWindow);
        TDocOpeningOptions options;
        options.Source = TDocOpeningOptions::osMemory;
        options.Format = c.Format;
        options.Data = reinterpret_cast<const uint8_t*>(c.Text);
        options.Length = std::strlen(c.Text);
        ASSERT_TRUE(doc.OpenDocument(options));
        ASSERT_EQ(doc.StoryCounts[siMainText], 2);
        EXPECT_EQ(ParText(doc, 1), "World");
        const TPar& last = *doc.Par(1);
        EXPECT_EQ(last.CodeAt(last.Length() - 1) == ccParagraphMark, c.AddsMark);
        EXPECT_EQ(options.Paragraphs, c.AddsMark ? 2 : 1);
        EXPECT_EQ(doc.FlagDepth(), 0);
    }
}

TEST_F(OpenDocument, WrongFormatAsksWhetherToDetect)
{
    const std::string path = Write("letter.rtf", "{\\rtf1\\ansi Dear reader\\par}");
    const std::string question = "File \"" + path +
                                 "\" is not a valid file in format \"MS Word DOCX\". Attempt to "
                                 "detect real format of the file?";
    {
        TDoc doc;
        TDocOpeningOptions options;
        g_answers = { mrYes };
        EXPECT_TRUE(OpenFile(doc, path, fmtOfficeOpenXml, options));
        ASSERT_EQ(g_shown.size(), 1u);
        EXPECT_EQ(g_shown[0].Text, question);
        EXPECT_EQ(g_shown[0].Buttons, ButtonSet({ mbYes, mbNo }));
        EXPECT_EQ(options.Format, fmtRtf);
        EXPECT_EQ(doc.FileName, path);
        EXPECT_EQ(ParText(doc, 0), "Dear reader");
    }
    g_shown.clear();
    TDoc doc;
    TDocOpeningOptions options;
    g_answers = { mrNo };
    EXPECT_FALSE(OpenFile(doc, path, fmtOfficeOpenXml, options));
    EXPECT_EQ(options.Format, RefusedDocumentFormatCode);
    EXPECT_EQ(doc.FlagDepth(), 0);
}

// An RTF file named ".doc" is no compound file: detected, it opens as RTF without a
// question; asked for as DOC, it opens as RTF once the user agrees to detect.
TEST_F(OpenDocument, RtfNamedDocOpensAsRtf)
{
    const std::string path = Write("letter.doc", "{\\rtf1\\ansi Dear reader\\par}");
    for (const int32_t format : { DetectDocumentFormatCode, int32_t(fmtWordBinary) }) {
        g_shown.clear();
        g_answers = { mrYes };
        TDoc doc;
        TDocOpeningOptions options;
        EXPECT_TRUE(OpenFile(doc, path, format, options));
        EXPECT_EQ(g_shown.size(), format == fmtWordBinary ? 1u : 0u);
        EXPECT_EQ(options.Format, fmtRtf);
        EXPECT_EQ(ParText(doc, 0), "Dear reader");
    }
}

TEST_F(OpenDocument, BinaryDataAsksBeforeItOpensAsText)
{
    const std::string path = Write("data.bin", std::string("\x01\x02\x03 binary", 10));
    TDoc doc;
    TDocOpeningOptions options;
    g_answers = { mrNo };
    EXPECT_FALSE(OpenFile(doc, path, DetectDocumentFormatCode, options));
    ASSERT_EQ(g_shown.size(), 1u);
    EXPECT_EQ(g_shown[0].Text, "File \"" + path +
                                   "\" does not seem to be a valid text document in any of the "
                                   "formats supported by Pelorind. Would you still like to open "
                                   "it in Pelorind as a plain text document?");
    EXPECT_EQ(options.Format, RefusedDocumentFormatCode);

    // A preview asks nothing.
    g_shown.clear();
    TDoc preview;
    preview.SetFlag(dfQuietOpen, true);
    preview.SetFlag(dfNoPlainTextWarning, true);
    OpenFile(preview, path, fmtRtf, options);
    EXPECT_TRUE(g_shown.empty());
}

TEST_F(OpenDocument, MissingFileOffersRetry)
{
    TDoc doc;
    TDocOpeningOptions options;
    g_answers = { mrRetry, mrCancel };
    EXPECT_FALSE(OpenFile(doc, m_folders.Root().File("none.rtf"), fmtRtf, options));
    ASSERT_EQ(g_shown.size(), 2u);
    EXPECT_EQ(g_shown[1].Text, "Cannot open file \"" + m_folders.Root().File("none.rtf") + "\".");
    EXPECT_EQ(g_shown[1].Buttons, ButtonSet({ mbRetry, mbCancel }));
}

TEST_F(OpenDocument, FileInUseOpensFromACopyThatIsRemovedAfterwards)
{
    const std::string path = Write("busy.rtf", "{\\rtf1\\ansi Busy\\par}");
    const int holder = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);

    TDoc doc;
    TDocOpeningOptions options;
    g_answers = { mrYes };
    EXPECT_TRUE(OpenFile(doc, path, fmtRtf, options));
    ASSERT_EQ(g_shown.size(), 1u);
    EXPECT_EQ(g_shown[0].Text, "File \"" + path + "\" is used by another program. Make a copy?");
    EXPECT_TRUE(doc.Flag(dfOpenedFromCopy));
    EXPECT_EQ(doc.FileName, path);
    EXPECT_EQ(doc.FileSize, 0);
    EXPECT_EQ(ParText(doc, 0), "Busy");
    EXPECT_TRUE(TempLeftovers().empty());

    g_shown.clear();
    TDoc refused;
    g_answers = { mrNo };
    EXPECT_FALSE(OpenFile(refused, path, fmtRtf, options));
    EXPECT_EQ(g_shown.size(), 1u);
    ::close(holder);
}

// A document open for writing claims its file with a lock file beside it; a second open
// for writing (as another instance would make) finds it and opens from a copy, after the
// question a file in use asks. A hidden read is no writer: it reads the file as it is.
TEST_F(OpenDocument, ADocumentOpenForWritingElsewhereOpensFromACopy)
{
    const std::string path = Write("shared.rtf", "{\\rtf1\\ansi Shared\\par}");
    const std::string lockFile = LockFileNameFor(path);
    EXPECT_EQ(lockFile, m_folders.Root().File(".~lock.shared.rtf#"));
    TDocOpeningOptions options;
    {
        TDoc first(TDocVisibility::WithWindow);
        ASSERT_TRUE(OpenFile(first, path, fmtRtf, options));
        EXPECT_FALSE(first.Flag(dfOpenedFromCopy));
        EXPECT_TRUE(std::filesystem::is_regular_file(lockFile));
        EXPECT_TRUE(g_shown.empty());

        TDoc second(TDocVisibility::WithWindow);
        g_answers = { mrYes };
        ASSERT_TRUE(OpenFile(second, path, fmtRtf, options));
        ASSERT_EQ(g_shown.size(), 1u);
        EXPECT_EQ(g_shown[0].Text, "File \"" + path + "\" is used by another program. Make a copy?");
        EXPECT_TRUE(second.Flag(dfOpenedFromCopy));
        EXPECT_EQ(ParText(second, 0), "Shared");

        TDoc hidden;
        ASSERT_TRUE(OpenFile(hidden, path, fmtRtf, options));
        EXPECT_FALSE(hidden.Flag(dfOpenedFromCopy));
        EXPECT_EQ(g_shown.size(), 1u);

        // Another program's view: the advisory lock on the file itself.
        const int probe = ::open(path.c_str(), O_RDONLY);
        ASSERT_GE(probe, 0);
        EXPECT_NE(::flock(probe, LOCK_SH | LOCK_NB), 0);
        ::close(probe);
    }
    // The document that made the lock file takes it along when it goes.
    EXPECT_FALSE(std::filesystem::exists(lockFile));
    TDoc again(TDocVisibility::WithWindow);
    ASSERT_TRUE(OpenFile(again, path, fmtRtf, options));
    EXPECT_FALSE(again.Flag(dfOpenedFromCopy));
}

// The lock file of another instance holds while its process lives (pid 1 always does), or
// when it is of another host or another program; one whose process is gone is taken over.
TEST_F(OpenDocument, AnotherInstancesLockFileHoldsWhileItsProcessLives)
{
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0)
        std::_Exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);

    const std::string here = std::string("host=") + host + "\n";
    struct Case
    {
        const char* name;
        std::string lockText;
        bool held;
    };
    const Case cases[] = {
        { "a live process of this host", "user=someone\n" + here + "pid=1\n", true },
        { "another host", "user=someone\nhost=elsewhere.invalid\npid=4242\n", true },
        { "another program", ",Some One,someone,elsewhere,01.12.2026 10:00,file:///x;", true },
        { "a process that is gone", "user=someone\n" + here + "pid=" + std::to_string(gone) + "\n",
          false },
        { "this process without a claim", "user=me\n" + here + "pid=" + std::to_string(::getpid()) + "\n",
          false },
    };
    const std::string path = Write("report.rtf", "{\\rtf1\\ansi Report\\par}");
    const std::string lockFile = LockFileNameFor(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(lockFile, std::ios::binary | std::ios::trunc) << c.lockText;
        g_shown.clear();
        g_answers = { mrYes };
        TDoc doc(TDocVisibility::WithWindow);
        TDocOpeningOptions options;
        ASSERT_TRUE(OpenFile(doc, path, fmtRtf, options));
        EXPECT_EQ(doc.Flag(dfOpenedFromCopy), c.held);
        EXPECT_EQ(g_shown.size(), c.held ? 1u : 0u);
        std::ifstream in(lockFile, std::ios::binary);
        const std::string text { std::istreambuf_iterator<char>(in), {} };
        if (c.held)
            EXPECT_EQ(text, c.lockText);
        else
            EXPECT_NE(text.find("pid=" + std::to_string(::getpid()) + "\n"), std::string::npos)
                << text;
    }
}

TEST_F(OpenDocument, FileWithoutWriteAccessOpensReadOnly)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
    const std::string path = Write("locked.rtf", "{\\rtf1\\ansi Mine\\par}");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    TDoc doc;
    TDocOpeningOptions options;
    EXPECT_TRUE(OpenFile(doc, path, fmtRtf, options));
    EXPECT_TRUE(doc.Flag(dfReadOnly));
    EXPECT_TRUE(g_shown.empty());
}

TEST_F(OpenDocument, ReadsAcrossBufferBoundaries)
{
    // A control word, a hexadecimal escape and a Unicode character each placed so that
    // the 64 KB refill falls inside them.
    const std::string head = "{\\rtf1\\ansi ";
    for (const std::string& tail : { std::string("\\par Next}"), std::string("\\'e9\\par Next}"),
                                     std::string("\\uc1\\u8364?\\par Next}") }) {
        for (int32_t shift = -6; shift <= 2; ++shift) {
            const size_t filler = static_cast<size_t>(65536 + shift) - head.size();
            const std::string path = Write("long.rtf", head + std::string(filler, 'a') + tail);
            TDoc doc;
            TDocOpeningOptions options;
            ASSERT_TRUE(OpenFile(doc, path, fmtRtf, options)) << tail << shift;
            ASSERT_GE(doc.StoryCounts[siMainText], 2) << tail << shift;
            EXPECT_EQ(ParText(doc, 1), "Next") << tail << shift;
            EXPECT_EQ(ParText(doc, 0).substr(0, filler), std::string(filler, 'a')) << tail << shift;
        }
    }
    EXPECT_TRUE(g_shown.empty());
}
