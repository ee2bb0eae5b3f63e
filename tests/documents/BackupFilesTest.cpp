/*
 * Tests the backup file helpers against a temporary folder: the interval and count tables, names
 * with a time stamp put before the extension, and the trimming and deleting of backups grouped by
 * document. The stamp comes from the file's modification time, so files are made with WriteFile
 * and then given a chosen local time. Backups of one document form a group, either in the root or
 * in a subfolder named after the document, and other files in the folder must survive every
 * deletion.
 */
#include "documents/BackupFiles.h"

#include "foundation/Folders.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Missing parent folders are created first, since std::ofstream does not create them. The
// temporary stream closes at the end of the statement.
void WriteFile(const std::string& path, const std::string& text = "x")
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << text;
}

// Sets the file's last-write time to the local time given.
void SetLocalTime(const std::string& path, int year, int month, int day, int hour, int minute)
{
    std::tm parts {};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    // tm_isdst -1 lets mktime decide whether daylight saving applies, so the time reads back as
    // the same local hour and minute.
    parts.tm_isdst = -1;
    const std::time_t when = std::mktime(&parts);
    // Access and modification time get the same value. AT_FDCWD makes a relative path count from
    // the current folder, and the return value is not checked.
    const timespec times[2] = { { when, 0 }, { when, 0 } };
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

} // namespace

TEST(BackupFilesTest, TheOptionTablesAreBounded)
{
    // Indexes outside the tables clamp. Below zero gives the first interval of 60 seconds, and
    // anything from 16 up gives the last, one day. A count index of 0 or below gives 1, 8 gives
    // 50, and 9 or more gives no limit.
    EXPECT_EQ(BackupIntervalSeconds(-5), 60);
    EXPECT_EQ(BackupIntervalSeconds(2), 300);
    EXPECT_EQ(BackupIntervalSeconds(16), 1440 * 60);
    EXPECT_EQ(BackupIntervalSeconds(1000), 1440 * 60);
    EXPECT_EQ(BackupCountLimit(0), 1);
    EXPECT_EQ(BackupCountLimit(-3), 1);
    EXPECT_EQ(BackupCountLimit(8), 50);
    EXPECT_EQ(BackupCountLimit(9), std::nullopt);
    EXPECT_EQ(BackupCountLimit(400), std::nullopt);
}

TEST(BackupFilesTest, ABackupNameCarriesTheFileTimeBeforeItsExtension)
{
    TempDir dir;
    const std::string file = dir.File("Report.rtf");
    WriteFile(file);
    SetLocalTime(file, 2024, 3, 5, 9, 7);
    // The stamp starts with a space and holds a two-digit year, month and day, then hours and
    // minutes with no separator. It goes before the extension; Notes has none, and the dot in its
    // folder name is not taken as one, so the stamp goes at the end.
    EXPECT_EQ(FormatBackupTimeStamp(file), " 24-03-05 0907");
    EXPECT_EQ(MakeBackupFileName("/b/Report.rtf", file), "/b/Report 24-03-05 0907.rtf");
    EXPECT_EQ(MakeBackupFileName("/b.d/Notes", file), "/b.d/Notes 24-03-05 0907");
    EXPECT_EQ(StripBackupTimeStamp("/b/Report 24-03-05 0907.rtf"), "Report.rtf");
    EXPECT_EQ(StripBackupTimeStamp("short.rtf"), ".rtf");
    // Rejected are: no stamp, a non-digit in the time, a name too short to hold a stamp, and an
    // underscore in place of the leading space.
    EXPECT_TRUE(HasBackupTimeStamp("/b/Report 24-03-05 0907.rtf"));
    for (const char* notBackup : { "/b/Report.rtf", "/b/Report 24-03-05 09x7.rtf", "/b/a.rtf",
                                   "/b/Report_24-03-05 0907.rtf" })
        EXPECT_FALSE(HasBackupTimeStamp(notBackup)) << notBackup;
}

TEST(BackupFilesTest, TrimmingKeepsTheNewestOfEachGroupAndTheUsersOwnFiles)
{
    TempDir dir;
    const std::string root = dir.Path().string() + "/";
    for (const char* name :
         { "Report 24-01-01 1000.rtf", "Report 24-01-02 1000.rtf", "Report 24-01-03 1000.rtf",
           "report 24-01-01 1000.rtf", "Other.rtf/Other 24-01-01 1000.rtf",
           "Other.rtf/Other 24-01-02 1000.rtf", "mine/notes.txt", "Report.rtf" })
        WriteFile(root + name);
    fs::create_directories(root + "empty-by-user");

    // The own group leaves room for the new backup; the others keep the limit.
    TrimBackupGroups(root, 2, BackupGroupOf(root, "/docs/Report.rtf"), 1);
    EXPECT_FALSE(fs::exists(root + "Report 24-01-01 1000.rtf"));
    EXPECT_FALSE(fs::exists(root + "Report 24-01-02 1000.rtf"));
    EXPECT_TRUE(fs::exists(root + "Report 24-01-03 1000.rtf"));
    // Another case is another document here.
    EXPECT_TRUE(fs::exists(root + "report 24-01-01 1000.rtf"));
    EXPECT_TRUE(fs::exists(root + "Other.rtf/Other 24-01-02 1000.rtf"));
    EXPECT_TRUE(fs::exists(root + "mine/notes.txt"));
    EXPECT_TRUE(fs::exists(root + "Report.rtf"));

    // Deleting by document name also removes the subfolder this leaves empty, but a folder the
    // user made empty stays. The remaining names come back with stamps stripped, sorted and told
    // apart by case.
    DeleteBackupsNamed(root, { "Other.rtf" });
    EXPECT_FALSE(fs::exists(root + "Other.rtf")); // the subfolder it emptied
    EXPECT_TRUE(fs::exists(root + "empty-by-user"));
    EXPECT_EQ(BackedUpDocumentNames(root), (std::vector<std::string> { "Report.rtf", "report.rtf" }));

    // Only backup files go; the user's notes and the document itself remain.
    DeleteAllBackups(root);
    EXPECT_TRUE(BackedUpDocumentNames(root).empty());
    EXPECT_TRUE(fs::exists(root + "mine/notes.txt"));
    EXPECT_TRUE(fs::exists(root + "Report.rtf"));
}

TEST(BackupFilesTest, TheSizeLimitDeletesTheOldestBackupsFirst)
{
    TempDir dir;
    const std::string root = dir.Path().string() + "/";
    const std::string block(10000, 'x');
    WriteFile(root + "B 24-01-01 1000.rtf", block);
    WriteFile(root + "A 24-02-01 1000.rtf", block);
    WriteFile(root + "B 24-03-01 1000.rtf", block);
    const int64_t all = GetFolderSizeOnDisk(root);
    // All three files are the same size, so a limit one byte under the total forces exactly one
    // deletion. The earliest-stamped B goes, although A sorts first by name.
    DeleteOldestBackupsUntil(root, all - 1);
    EXPECT_FALSE(fs::exists(root + "B 24-01-01 1000.rtf"));
    EXPECT_TRUE(fs::exists(root + "A 24-02-01 1000.rtf"));
    EXPECT_TRUE(fs::exists(root + "B 24-03-01 1000.rtf"));
}

TEST(BackupFilesTest, SeparateFoldersNeedMoreThanOneBackupPerDocument)
{
    // A count of 0 keeps the base folder, with a trailing slash added. With separate folders and a
    // count of 2, backups go into a subfolder named after the document; without separate folders
    // they stay in the base.
    EXPECT_EQ(BackupTargetFolder("/bk", "/d/Report.rtf", true, 0), "/bk/");
    EXPECT_EQ(BackupTargetFolder("/bk/", "/d/Report.rtf", true, 2), "/bk/Report.rtf/");
    EXPECT_EQ(BackupTargetFolder("/bk/", "/d/Report.rtf", false, 2), "/bk/");
}
