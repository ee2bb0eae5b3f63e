/*
 * Saves changed documents through TDoc::Save and TDoc::SaveToBackups, then checks what lands in a
 * temporary backup folder: which copies are made, which old ones are pruned, and what the user is
 * asked. The fixture saves the global options and backup folder, points the backup folder at an
 * isolated user folder and sets the recorded answer to Cancel. Its destructor clears the
 * dispatcher's documents and restores the saved state. OpenChanged writes an RTF file of a chosen
 * age and binds a modified document holding new text to it, so a save replaces the old text.
 */
#include "PlainTextSupport.h"
#include "documents/BackupFiles.h"
#include "documents/DocDispatcher.h"
#include "foundation/Folders.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/ProgramFolders.h"
#include "foundation/TempFiles.h"
#include "io/Encryption.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "support/IsolatedUserFolders.h"
#include "support/RecordedMessages.h"

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using TSaveResult = TDoc::TSaveResult;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

void WriteFile(const std::string& path, const std::string& bytes, int64_t secondsAgo = 0)
{
    // Sets both access and modification times to now minus secondsAgo, which places the file
    // inside or outside the backup interval.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    const std::time_t when = std::time(nullptr) - secondsAgo;
    const timespec times[2] = { { when, 0 }, { when, 0 } };
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// Lists the regular files below folder as sorted relative paths, so tests can index them in a
// fixed order and see per-document subfolders.
std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

class BackupCopyTest : public ::testing::Test
{
protected:
    BackupCopyTest() : m_savedOptions(GetOptions()), m_savedFolder(GetOptionsHolder().BackupFolder)
    {
        ClearProgramFolderCache();
        ClearTempFolderCache();
        TRecordedMessages::Answer() = mrCancel;
        // The body runs after every member is built, so backups already holds its path here.
        GetOptionsHolder().BackupFolder = backups;
        fs::create_directories(backups);
    }
    ~BackupCopyTest() override
    {
        // Removes the documents OpenChanged pushed onto the dispatcher, so the references it
        // returned end with the test.
        GetDocDispatcher().Documents.clear();
        GetOptions() = m_savedOptions;
        GetOptionsHolder().BackupFolder = m_savedFolder;
        ClearProgramFolderCache();
        ClearTempFolderCache();
    }

    // A changed document read from an RTF file written a while ago.
    TDoc& OpenChanged(const std::string& name, int64_t fileAge)
    {
        const std::string path = folders.Root().File(name);
        WriteFile(path, "{\\rtf1 the old text\\par}", fileAge);
        auto& documents = GetDocDispatcher().Documents;
        documents.push_back(std::make_unique<TDoc>());
        TDoc& doc = *documents.back();
        // The document now holds the new text while the file on disk still holds the old RTF that
        // a save will replace.
        EXPECT_TRUE(OpenText(doc, "the new text"));
        doc.FileName = path;
        doc.FormatCode = fmtRtf;
        // File name, format, titled state and modified state are set by hand, as if the RTF file
        // had been opened and edited.
        doc.SetFlag(dfUntitled, false);
        doc.SetModified(true);
        return doc;
    }

    TLoadSaveOptions& Options() { return GetOptions().LoadSave; }

    IsolatedUserFolders folders;
    // Ends with a slash, so tests build backup paths by appending a relative name.
    const std::string backups { folders.Root().File("backups") + "/" };

private:
    TRecordedMessages m_messages;
    TOptions m_savedOptions;
    std::string m_savedFolder;
};

} // namespace

TEST_F(BackupCopyTest, ASaveFilesTheOldFileUnlessTheLastBackupIsRecent)
{
    TDoc& doc = OpenChanged("letter.rtf", 60);
    ASSERT_EQ(doc.Save(), TSaveResult::Saved);
    std::vector<std::string> files = FilesIn(backups);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(fs::path(files[0]).parent_path(), "letter.rtf"); // a subfolder per document
    EXPECT_TRUE(HasBackupTimeStamp(files[0]));
    EXPECT_EQ(ReadFile(backups + files[0]), "{\\rtf1 the old text\\par}");

    // The file was written a minute after the last backup's version: within the interval.
    doc.SetModified(true);
    // The second save files no new copy and asks nothing.
    ASSERT_EQ(doc.Save(), TSaveResult::Saved);
    EXPECT_EQ(FilesIn(backups).size(), 1u);
    EXPECT_TRUE(TRecordedMessages::Texts().empty());
}

TEST_F(BackupCopyTest, EachDocumentKeepsItsLimitAndOneBackupGoesStraightIntoTheFolder)
{
    Options().BackupMaxFiles = 2; // three backups
    for (const char* stamp : { " 20-01-01 1000", " 20-01-02 1000", " 20-01-03 1000" })
        WriteFile(backups + "report.rtf/report" + stamp + ".rtf", "old", 7200);
    WriteFile(backups + "report.rtf/notes.txt", "the user's own");
    TDoc& doc = OpenChanged("report.rtf", 3600);
    ASSERT_EQ(doc.Save(), TSaveResult::Saved);
    std::vector<std::string> files = FilesIn(backups);
    // The oldest stamped copy is gone and the notes file stays; the fourth entry is the new copy,
    // so three stamped backups remain.
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[0], "report.rtf/notes.txt");
    EXPECT_EQ(files[1], "report.rtf/report 20-01-02 1000.rtf");
    EXPECT_EQ(files[2], "report.rtf/report 20-01-03 1000.rtf");

    // One backup a document: every document's group keeps only its newest.
    Options().BackupMaxFiles = 0;
    TDoc& other = OpenChanged("memo.rtf", 3600);
    ASSERT_EQ(other.Save(), TSaveResult::Saved);
    files = FilesIn(backups);
    // Memo's single backup sits at the top level, alongside the notes file and report's newest
    // copy.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].rfind("memo ", 0), 0u);
    EXPECT_EQ(files[1], "report.rtf/notes.txt");
}

TEST_F(BackupCopyTest, TheSizeLimitQuestionDecidesWhetherTheSaveGoesOn)
{
    Options().BackupMaxAmount = 1;
    // With the limit at 1, in units of 1048576 bytes, this 2 MiB backup alone puts the folder over
    // its limit.
    const std::string big(2 * 1048576, 'x');
    WriteFile(backups + "big.rtf/big 20-01-01 1000.rtf", big);

    // Cancel: the options are to be reviewed; nothing is saved.
    TDoc& doc = OpenChanged("small.rtf", 3600);
    TRecordedMessages::Answer() = mrCancel;
    EXPECT_EQ(doc.Save(), TSaveResult::Cancelled);
    ASSERT_EQ(TRecordedMessages::Texts().size(), 1u);
    EXPECT_EQ(
        TRecordedMessages::Texts()[0].rfind("Your backup folder has reached its size limit.", 0),
        0u);
    EXPECT_EQ(ReadFile(doc.FileName), "{\\rtf1 the old text\\par}");

    // No: the limit grows until the folder and the new copy fit.
    TRecordedMessages::Answer() = mrNo;
    EXPECT_EQ(doc.Save(), TSaveResult::Saved);
    // The limit must have risen to cover the folder's size on disk, and the big backup is kept.
    EXPECT_GE(int64_t { Options().BackupMaxAmount } * 1048576, GetFolderSizeOnDisk(backups));
    EXPECT_TRUE(fs::exists(backups + "big.rtf/big 20-01-01 1000.rtf"));

    // Yes: the oldest backups go.
    Options().BackupMaxAmount = 1;
    TDoc& second = OpenChanged("second.rtf", 3600);
    TRecordedMessages::Answer() = mrYes;
    EXPECT_EQ(second.Save(), TSaveResult::Saved);
    EXPECT_FALSE(fs::exists(backups + "big.rtf/big 20-01-01 1000.rtf"));
}

TEST_F(BackupCopyTest, ATooLongBackupNameCancelsTheSave)
{
    // A 200-character document name under a 60-character backup folder makes the backup path too
    // long, so the save stops with one message and the file keeps its old text.
    TDoc& doc = OpenChanged(std::string(200, 'n') + ".rtf", 3600);
    GetOptionsHolder().BackupFolder = folders.Root().File(std::string(60, 'b')) + "/";
    EXPECT_EQ(doc.Save(), TSaveResult::Cancelled);
    ASSERT_EQ(TRecordedMessages::Texts().size(), 1u);
    EXPECT_EQ(TRecordedMessages::Texts()[0].rfind("Pelorind cannot back up\r\"", 0), 0u);
    EXPECT_EQ(ReadFile(doc.FileName), "{\\rtf1 the old text\\par}");
}

TEST_F(BackupCopyTest, SaveToBackupsKeepsTheDocumentsOwnFormatEvenWithBackupsOff)
{
    Options().Flags &= ~TLoadSaveOptions::lsCreateBackups;
    TDoc& doc = OpenChanged("sealed.cod", 3600);
    // With the encrypted format and a password, the backup must start with the signature and must
    // not contain the plain new text.
    doc.FormatCode = fmtEncrypted;
    doc.Password = GetEncryptionManager().EncryptString("long enough");
    // Passing true files a copy even with backups switched off, and clears the on-demand flag
    // afterwards.
    ASSERT_TRUE(doc.SaveToBackups(true));
    std::vector<std::string> files = FilesIn(backups);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(fs::path(files[0]).extension(), ".cod");
    const std::string written = ReadFile(backups + files[0]);
    EXPECT_EQ(written.rfind(EncryptedSignature, 0), 0u);
    EXPECT_EQ(written.find("the new text"), std::string::npos);
    EXPECT_FALSE(doc.Flag(dfBackupOnDemand));

    // A timer pass with backups off files nothing.
    EXPECT_TRUE(doc.SaveToBackups(false));
    EXPECT_EQ(FilesIn(backups).size(), 1u);
}
