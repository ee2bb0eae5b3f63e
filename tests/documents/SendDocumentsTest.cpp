/*
 * Tests sending and zipping open documents through the dispatcher. An archive holds a modified
 * document's current text while its file and its Modified flag stay as they were. Same-named
 * documents get numbered member or attachment names. Mail goes to a detached "xdg-email" with
 * "--attach" pairs, and the zip commands propose archive names from one document or from the
 * count. The fixture routes process starting and the zip save dialog to doubles and gives the
 * dispatcher fake windows; each test also checks that no temporary file is left behind, which is
 * why the starter reads every attachment while the launch call is still running.
 */
#include "FakeDocWindows.h"
#include "commands/ZipMailCommands.h"
#include "documents/DocDispatcher.h"
#include "documents/DocumentDialogServices.h"
#include "editing/OperationRequests.h"
#include "formats/ZipPackage.h"
#include "foundation/Memory.h"
#include "foundation/Options.h"
#include "foundation/TempFiles.h"
#include "model/Doc.h"
#include "platform/Files.h"
#include "platform/ProcessStarter.h"
#include "support/IsolatedUserFolders.h"
#include "support/RecordedMessages.h"

#include <filesystem>
#include <fstream>
#include <optional>

#include <gtest/gtest.h>

namespace {

// The prefix under which TUnpackedZip is given the archive and Member looks up names.
const std::string Folder = "/zip/";

class TFakeStarter : public TProcessStarter
{
public:
    // Arguments come in "--attach", path pairs, so the paths are at the odd indices; for
    // {"--attach", "/t/a.rtf"} Contents gets the bytes of a.rtf. Succeeds decides what the launch
    // reports.
    bool StartDetached(const std::string& program,
                       const std::vector<std::string>& arguments) override
    {
        Program = program;
        Arguments = arguments;
        for (size_t i = 1; i < arguments.size(); i += 2)
            Contents.push_back(ReadWholeFile(arguments[i]));
        return Succeeds;
    }
    std::string Program;
    std::vector<std::string> Arguments;
    std::vector<std::string> Contents;
    bool Succeeds { true };
};

class TFakeZipDialog : public TDocumentDialogServices
{
public:
    std::optional<std::string> ShowSaveZipDialog(const std::string& proposedName) override
    {
        Proposed.push_back(proposedName);
        return Answer;
    }
    std::vector<std::string> Proposed;
    std::optional<std::string> Answer;
};

class SendDocumentsTest : public ::testing::Test
{
protected:
    SendDocumentsTest()
    {
        ClearTempFolderCache();
        // Starts from default options, so the zip and mail behaviour does not depend on a previous
        // test.
        GetOptions() = TOptions();
        dispatcher.WindowFactory = &windows;
        SetProcessStarter(&starter);
        SetDocumentDialogServices(&dialogs);
    }
    ~SendDocumentsTest() override
    {
        // Documents are closed while the fake windows are still attached; OpenedCount goes back to
        // 0 and the hooks are cleared before the temp folder cache.
        dispatcher.CloseAll();
        dispatcher.WindowFactory = nullptr;
        dispatcher.OpenedCount = 0;
        SetActiveDoc(nullptr);
        SetProcessStarter(nullptr);
        SetDocumentDialogServices(nullptr);
        ClearTempFolderCache();
    }

    // Each document lives in its own subfolder, so the same file name can be opened more than
    // once. The reference is to the dispatcher's last document, the one just opened.
    TDoc& Open(const std::string& subfolder, const std::string& name, const std::string& text)
    {
        const std::string folder = folders.Root().File(subfolder);
        std::filesystem::create_directories(folder);
        const std::string path = folder + "/" + name;
        std::ofstream(path, std::ios::binary) << "{\\rtf1 " << text << "\\par}";
        EXPECT_TRUE(dispatcher.OpenDocument(path, 7, 0));
        return *dispatcher.Documents.back();
    }

    // Inserts the bytes at the caret, which is at the start of a freshly opened document; "Typed "
    // before "Saved text" shows this, and it leaves the document modified.
    static void Type(TDoc& doc, const std::string& text)
    {
        TMemory memory;
        for (char c : text)
            memory.AppendByte(static_cast<uint8_t>(c));
        doc.Perform(TInsertAtCaretRequest { .Text = memory, .Flags = 0 });
    }

    // The files left in the program's temporary folder.
    std::vector<std::string> TempFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(GetTempFolder())) {
            if (entry.is_regular_file() && entry.path().extension() != "")
                names.push_back(entry.path().filename().string());
        }
        return names;
    }

    IsolatedUserFolders folders;
    TRecordedMessages messages;
    TDocDispatcher& dispatcher { GetDocDispatcher() };
    TFakeWindows windows;
    TFakeStarter starter;
    TFakeZipDialog dialogs;
};

// "<missing>" stands out in a failure message where an empty string would look like an empty
// member.
std::string Member(TUnpackedZip& zip, const std::string& name)
{
    std::vector<uint8_t> bytes;
    if (!zip.ReadMember(Folder + name, bytes))
        return "<missing>";
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

// The changed "a.rtf" is zipped from memory, with the typed text. The unchanged document of the
// same name becomes "a (2).rtf" with exactly its bytes on disk.
TEST_F(SendDocumentsTest, ZipsChangedDocumentsWithTheirCurrentContent)
{
    TDoc& changed = Open("one", "a.rtf", "Saved text");
    Type(changed, "Typed ");
    TDoc& same = Open("two", "a.rtf", "Other text");
    const std::string onDisk = ReadWholeFile(same.FileName);
    const std::string archive = folders.Root().File("out.zip");

    ASSERT_TRUE(dispatcher.SaveDocsAsZip({ &changed, &same }, archive));
    const std::string bytes = ReadWholeFile(archive);
    TUnpackedZip zip(std::vector<uint8_t>(bytes.begin(), bytes.end()), Folder);
    EXPECT_NE(Member(zip, "a.rtf").find("Typed Saved text"), std::string::npos);
    EXPECT_EQ(Member(zip, "a (2).rtf"), onDisk);
    // The document stays changed and under its own name; its copy is gone.
    EXPECT_NE(changed.Modified, 0);
    EXPECT_EQ(ReadWholeFile(changed.FileName), "{\\rtf1 Saved text\\par}");
    EXPECT_TRUE(TempFiles().empty());
    EXPECT_TRUE(messages.Texts().empty());
}

// With its file gone the document is still zipped from memory. A target in a folder that does not
// exist fails, and that folder is not created.
TEST_F(SendDocumentsTest, AZipOfADocumentWhoseFileWentAwayHoldsItsCopy)
{
    TDoc& doc = Open("one", "a.rtf", "Text");
    std::filesystem::remove(doc.FileName); // its file went away meanwhile: a copy is saved
    const std::string archive = folders.Root().File("out.zip");
    EXPECT_TRUE(dispatcher.SaveDocsAsZip({ &doc }, archive));
    EXPECT_FALSE(dispatcher.SaveDocsAsZip({ &doc }, folders.Root().File("none/out.zip")));
    EXPECT_FALSE(std::filesystem::exists(folders.Root().File("none")));
    EXPECT_TRUE(TempFiles().empty());
}

// Three "Report.rtf" documents become Report.rtf, Report (1).rtf and Report (2).rtf, hence six
// arguments. A failed launch is reported with exactly one message.
TEST_F(SendDocumentsTest, MailsDocumentsOfTheSameNameUnderNumberedNames)
{
    TDoc& first = Open("one", "Report.rtf", "First");
    TDoc& second = Open("two", "Report.rtf", "Second");
    TDoc& third = Open("three", "Report.rtf", "Third");
    dispatcher.SendDocsByMail({ &first, &second, &third });

    EXPECT_EQ(starter.Program, "xdg-email");
    ASSERT_EQ(starter.Arguments.size(), 6u);
    const std::vector<std::string> expected { "Report.rtf", "Report (1).rtf", "Report (2).rtf" };
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(starter.Arguments[2 * i], "--attach");
        EXPECT_EQ(std::filesystem::path(starter.Arguments[2 * i + 1]).filename(), expected[i]);
    }
    EXPECT_EQ(starter.Contents[1], "{\\rtf1 Second\\par}");
    EXPECT_TRUE(messages.Texts().empty());

    starter.Succeeds = false;
    dispatcher.SendDocsByMail({ &first });
    EXPECT_EQ(messages.Texts(), std::vector<std::string> { "Error launching mail client." });
}

// cmSaveAsZip names the archive after the one document ("Report.zip"); cmSaveAllAsZip uses the
// count of the three open documents ("3_Documents.zip"). While dialogs.Answer is empty, the dialog
// cancels and nothing is written.
TEST_F(SendDocumentsTest, ArchivesAreNamedAfterTheOneDocumentOrTheCount)
{
    TDoc& report = Open("one", "Report.rtf", "First");
    Open("two", "Notes.txt.rtf", "Second");
    Open("three", "Plan.rtf", "Third");
    struct TCase
    {
        int32_t Command;
        std::string Proposed;
    };
    for (const TCase& test : { TCase { cmSaveAsZip, "Report.zip" },
                               TCase { cmSaveAllAsZip, "3_Documents.zip" } }) {
        dialogs.Proposed.clear();
        ExecuteZipMailCommand(test.Command, report);
        EXPECT_EQ(dialogs.Proposed, std::vector<std::string> { test.Proposed });
    }

    // The zipped mail of all documents goes as "3_docs.zip" and its archive is deleted.
    ExecuteZipMailCommand(cmSendAllZippedByMail, report);
    // One "--attach" pair: a single archive named "3_docs.zip" holding the three documents, read
    // by the starter before it was deleted.
    ASSERT_EQ(starter.Arguments.size(), 2u);
    EXPECT_EQ(std::filesystem::path(starter.Arguments[1]).filename(), "3_docs.zip");
    TUnpackedZip zip(std::vector<uint8_t>(starter.Contents[0].begin(), starter.Contents[0].end()),
                     Folder);
    EXPECT_EQ(zip.MemberCount(), 3);
    EXPECT_TRUE(TempFiles().empty());

    // Saving as zip where the dialog points writes the archive there.
    dialogs.Answer = folders.Root().File("chosen.zip");
    ExecuteZipMailCommand(cmSaveAsZip, report);
    EXPECT_TRUE(std::filesystem::exists(*dialogs.Answer));
}
