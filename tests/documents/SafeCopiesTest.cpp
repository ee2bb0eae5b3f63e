#include "documents/DocDispatcher.h"

#include "FakeDocWindows.h"
#include "editing/OperationRequests.h"
#include "foundation/CommandLine.h"
#include "foundation/Memory.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/TempFiles.h"
#include "io/SafeCopies.h"
#include "io/SaveState.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "support/IsolatedUserFolders.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> g_messages;
int32_t g_answer = mrYes;

int32_t Present(TMsgDlgType, const std::string& text, TMsgDlgButtons)
{
    g_messages.push_back(text);
    return g_answer;
}

bool FailNoSpace(int, const uint8_t*, size_t)
{
    errno = ENOSPC;
    return false;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// The characters of every paragraph, each paragraph's mark included.
std::string DocumentText(const TDoc& doc)
{
    std::string text;
    for (int32_t p = 0; p < doc.ParCount(); ++p)
        text.append(reinterpret_cast<const char*>(doc.Par(p)->Codes.Data()),
                    static_cast<size_t>(doc.Par(p)->Length()));
    return text;
}

void Type(TDoc& doc, const std::string& text)
{
    TMemory memory;
    memory.AppendString(text);
    doc.Perform(TInsertAtCaretRequest { .Text = memory, .Flags = 0 });
}

class SafeCopiesTest : public ::testing::Test
{
protected:
    SafeCopiesTest()
    {
        ClearTempFolderCache();
        GetOptions() = TOptions();
        SetMessagePresenter(Present);
        ForgetSafeCopyFailureTold();
        ClearQueuedMessages();
        g_messages.clear();
        g_answer = mrYes;
        dispatcher.WindowFactory = &windows;
    }
    ~SafeCopiesTest() override
    {
        dispatcher.CloseAll();
        dispatcher.WindowFactory = nullptr;
        dispatcher.OpenedCount = 0;
        dispatcher.Flags = 0;
        dispatcher.SafeCopies.clear();
        SetActiveDoc(nullptr);
        SetMessagePresenter(nullptr);
        ClearQueuedMessages();
        ForgetSafeCopyFailureTold();
        KeepSafeCopiesWhenDocumentsClose(false);
        ClearTempFolderCache();
    }

    // A document opened from an RTF file and changed by typing.
    TDoc& OpenChanged(const std::string& name)
    {
        const std::string path = folders.Root().File(name);
        std::ofstream(path, std::ios::binary) << "{\\rtf1 kept words\\par}";
        EXPECT_TRUE(dispatcher.OpenFile(path));
        TDoc& doc = *dispatcher.Documents.back();
        Type(doc, "typed ");
        return doc;
    }

    IsolatedUserFolders folders;
    TFakeWindows windows;
    TDocDispatcher& dispatcher { GetDocDispatcher() };
};

} // namespace

TEST_F(SafeCopiesTest, AChangedDocumentGetsACopyThatASaveOrItsClosingRemoves)
{
    TDoc& doc = OpenChanged("letter.rtf");
    ASSERT_TRUE(doc.Modified);
    doc.SaveSafeCopy();
    const std::string copy = doc.SafeCopyFileName;
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(fs::path(copy).extension(), ".qsc");
    EXPECT_EQ(fs::path(copy).parent_path(), fs::path(folders.State()) / "Pelorind/Safe Copies");
    const std::string written = ReadFile(copy);
    EXPECT_NE(written.find("typed kept words"), std::string::npos) << written;
    EXPECT_NE(written.find(doc.FileName), std::string::npos); // the document it protects

    // Nothing changed since: the copy is not written again.
    fs::remove(copy);
    doc.SaveSafeCopy();
    EXPECT_FALSE(fs::exists(copy));

    Type(doc, "more ");
    doc.SaveSafeCopy();
    EXPECT_NE(ReadFile(copy).find("typed more kept"), std::string::npos);

    ASSERT_EQ(doc.Save(), TDoc::TSaveResult::Saved);
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_TRUE(doc.SafeCopyFileName.empty());

    Type(doc, "again ");
    doc.SaveSafeCopy();
    const std::string second = doc.SafeCopyFileName;
    ASSERT_TRUE(fs::exists(second));
    dispatcher.CloseDoc(doc, true);
    EXPECT_FALSE(fs::exists(second));
}

TEST_F(SafeCopiesTest, AnUnchangedDocumentGetsNoCopyAndAFailedRefreshKeepsTheLastGoodOne)
{
    const std::string path = folders.Root().File("plain.rtf");
    std::ofstream(path, std::ios::binary) << "{\\rtf1 plain\\par}";
    ASSERT_TRUE(dispatcher.OpenFile(path));
    TDoc& doc = *dispatcher.Documents.back();
    doc.SaveSafeCopy();
    EXPECT_TRUE(doc.SafeCopyFileName.empty());

    // A first copy that fails leaves no file behind.
    Type(doc, "one ");
    g_answer = mrCancel;
    TSaveFileWriter previous = SetSaveFileWriter(FailNoSpace);
    doc.SaveSafeCopy();
    SetSaveFileWriter(previous);
    EXPECT_TRUE(doc.SafeCopyFileName.empty());
    EXPECT_TRUE(ListOrphanedSafeCopies().empty());

    doc.SaveSafeCopy();
    const std::string copy = doc.SafeCopyFileName;
    const std::string good = ReadFile(copy);
    ASSERT_NE(good.find("one plain"), std::string::npos);
    Type(doc, "two ");
    previous = SetSaveFileWriter(FailNoSpace);
    doc.SaveSafeCopy();
    SetSaveFileWriter(previous);
    EXPECT_EQ(doc.SafeCopyFileName, copy);
    EXPECT_EQ(ReadFile(copy), good);
}

// The timer tries again every few minutes: a disk that stays full is told of once, and
// never in a box that stops the typing.
TEST_F(SafeCopiesTest, AFailingCopyIsToldOnceWhenIdleHoweverOftenItFails)
{
    TDoc& doc = OpenChanged("full.rtf");
    const TSaveFileWriter previous = SetSaveFileWriter(FailNoSpace);
    for (const char* typed : { "one ", "two ", "three " }) {
        Type(doc, typed);
        doc.SaveSafeCopy();
        EXPECT_TRUE(doc.SafeCopyFileName.empty());
    }
    SetSaveFileWriter(previous);
    EXPECT_TRUE(g_messages.empty());
    ASSERT_EQ(QueuedMessageCount(), 1u);
    ASSERT_TRUE(ShowNextQueuedMessage());
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_NE(g_messages[0].find("A Safe Copy of \"" + doc.FileName + "\" could not be written in \"" +
                                 folders.State() + "/Pelorind/Safe Copies\""),
              std::string::npos)
        << g_messages[0];
    EXPECT_TRUE(ListOrphanedSafeCopies().empty());

    // Once the disk has room again, the copies come back.
    Type(doc, "four ");
    doc.SaveSafeCopy();
    ASSERT_FALSE(doc.SafeCopyFileName.empty());
    EXPECT_NE(ReadFile(doc.SafeCopyFileName).find("typed one two three four kept"), std::string::npos);
    EXPECT_EQ(QueuedMessageCount(), 0u);
}

// At the end of a run that keeps its work (a signal, the end of the session), documents go
// without taking their copies along, and the next start offers them.
TEST_F(SafeCopiesTest, ARunEndingWithItsWorkKeptLeavesTheCopiesForTheNextStart)
{
    TDoc& doc = OpenChanged("kept.rtf");
    doc.SaveSafeCopy();
    const std::string copy = doc.SafeCopyFileName;
    ASSERT_TRUE(fs::exists(copy));
    KeepSafeCopiesWhenDocumentsClose(true);
    dispatcher.CloseDoc(doc, true);
    ASSERT_TRUE(fs::exists(copy));
    KeepSafeCopiesWhenDocumentsClose(false);
    // This run still holds the copy in its record until it ends; a run after it does not.
    ClearTempFolderCache();
    CleanUpTempFolder();
    ASSERT_TRUE(dispatcher.FindSafeCopies());
    EXPECT_EQ(dispatcher.SafeCopies, std::vector<std::string> { copy });
}

// Copies that an earlier version left in the temporary folder are offered with the others.
TEST_F(SafeCopiesTest, CopiesInTheOldPlaceAreOfferedWithTheNewOnes)
{
    const std::string old = GetTempFolder() + "~Kyv905.qsc";
    const std::string current = GetSafeCopyFolder() + "~Kyv906.qsc";
    std::ofstream(old) << "{\\rtf1 from the old place\\par}";
    std::ofstream(current) << "{\\rtf1 from the new place\\par}";
    ASSERT_TRUE(dispatcher.FindSafeCopies());
    EXPECT_EQ(dispatcher.SafeCopies.size(), 2u);
    g_answer = mrYes;
    EXPECT_FALSE(dispatcher.StartUp({}, clmNoDocuments));
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "Pelorind has found Safe Copies (2). Restore documents?");
    std::vector<std::string> texts;
    for (const auto& restored : dispatcher.Documents)
        texts.push_back(DocumentText(*restored));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE((texts[0] + texts[1]).find("from the old place"), std::string::npos);
    EXPECT_NE((texts[0] + texts[1]).find("from the new place"), std::string::npos);
}

// A copy belongs to the instance that wrote it for as long as that instance runs; one whose
// writer was killed is offered at the next start and restored with the changed text.
TEST_F(SafeCopiesTest, ACopyOfAKilledInstanceIsOfferedAndRestoredButNeverOneOfALiveInstance)
{
    const std::string path = folders.Root().File("report.rtf");
    std::ofstream(path, std::ios::binary) << "{\\rtf1 kept words\\par}";
    // The child makes its own record of its temporary files: this process holds none.
    ClearTempFolderCache();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        bool ok = dispatcher.OpenFile(path);
        TDoc& opened = *dispatcher.Documents.back();
        Type(opened, "unsaved ");
        opened.SaveSafeCopy();
        ok = ok && !opened.SafeCopyFileName.empty();
        const char signal = ok ? 'y' : 'n';
        [[maybe_unused]] const auto sent = ::write(ready[1], &signal, 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char signal = 0;
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(signal, 'y');

    EXPECT_FALSE(dispatcher.FindSafeCopies()); // the writer still runs
    CleanUpTempFolder();
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    CleanUpTempFolder(); // the next start's clean-up leaves Safe Copies alone
    ASSERT_TRUE(dispatcher.FindSafeCopies());
    ASSERT_EQ(dispatcher.SafeCopies.size(), 1u);
    const std::string copy = dispatcher.SafeCopies[0];

    g_answer = mrYes;
    EXPECT_FALSE(dispatcher.StartUp({}, clmNoDocuments));
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "Pelorind has found Safe Copies (1). Restore documents?");
    ASSERT_EQ(dispatcher.Documents.size(), 1u);
    TDoc& restored = *dispatcher.Documents[0];
    EXPECT_NE(DocumentText(restored).find("unsaved kept words"), std::string::npos);
    EXPECT_EQ(restored.FileName, path);
    EXPECT_TRUE(restored.Modified);
    EXPECT_EQ(DocumentCaptionText(restored), "report.rtf (restored)");
    // This instance holds it now: another start would not offer it.
    EXPECT_TRUE(ListOrphanedSafeCopies().empty());

    dispatcher.CloseDoc(restored, true);
    EXPECT_FALSE(fs::exists(copy));
}

TEST_F(SafeCopiesTest, EmptyCopiesGoSilentlyDeclinedOnesGoAndPrintingLeavesThemAlone)
{
    const std::string folder = GetTempFolder();
    std::ofstream(folder + "~Kyv900.qsc") << "";
    std::ofstream(folder + "~Kyv901.qsc") << "{\\rtf1 one\\par}";
    std::ofstream(folder + "~Kyv902.qsc") << "{\\rtf1 two\\par}";
    std::ofstream(folder + "~Kyv903.qsc.old") << "not a copy";

    ASSERT_TRUE(dispatcher.FindSafeCopies());
    EXPECT_EQ(dispatcher.SafeCopies,
              (std::vector<std::string> { folder + "~Kyv901.qsc", folder + "~Kyv902.qsc" }));
    EXPECT_FALSE(fs::exists(folder + "~Kyv900.qsc"));

    // Printing from the command line neither asks nor deletes (nor ends the program here,
    // with nothing printed).
    EXPECT_FALSE(dispatcher.StartUp({}, clmPrint));
    EXPECT_TRUE(dispatcher.Documents.empty());
    EXPECT_TRUE(g_messages.empty());
    EXPECT_TRUE(fs::exists(folder + "~Kyv901.qsc"));

    ASSERT_TRUE(dispatcher.FindSafeCopies());
    g_answer = mrNo;
    GetOptions().General.Flags &= ~TGeneralOptions::gfNewDocAtStartUp;
    EXPECT_FALSE(dispatcher.StartUp({}, clmNoDocuments));
    EXPECT_EQ(g_messages.size(), 1u);
    EXPECT_FALSE(fs::exists(folder + "~Kyv901.qsc"));
    EXPECT_FALSE(fs::exists(folder + "~Kyv902.qsc"));
    EXPECT_TRUE(dispatcher.Documents.empty());
}
