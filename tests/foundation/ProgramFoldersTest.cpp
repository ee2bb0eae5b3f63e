/*
 * Checks where each folder kind lies, installed and portable, and how paths are stored relative to
 * those folders. The fixture starts every test as an installed copy with empty folder caches, and
 * the user folders point into a temporary tree, so folders the code creates can be inspected and
 * never touch the real home. Stored paths are encoded with "%" for the user data folder and "%%"
 * for the program's drive and expanded back against whatever the current program paths are. Path
 * lists join with a leading ";" and double any ";" inside a path.
 */
#include "foundation/ProgramFolders.h"

#include "foundation/ProgramEnvironment.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using ProgramFolders = ProgramEnvironmentTest;

TEST_F(ProgramFolders, KindsLieInTheUsersFoldersAndAreCreated)
{
    const std::string data = m_folders.Data() + "/Pelorind/";
    const std::string userData = m_folders.Documents() + "/Pelorind/";
    // Kinds 0 to 2 share the data folder, 3 is the config folder and 4 and 5 the documents folder;
    // each must exist on disk after the call.
    const struct
    {
        uint8_t Kind;
        std::string Folder;
    } cases[] = {
        { 0, data },
        { 1, data + "Hidden/" },
        { 2, data + "Public/" },
        { 3, m_folders.Config() + "/Pelorind/" },
        { 4, userData },
        { 5, userData + "Spellcheck/" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Kind));
        EXPECT_EQ(GetProgramFolder(c.Kind), c.Folder);
        EXPECT_TRUE(fs::is_directory(c.Folder));
    }
    // A kind past the last known one yields an empty string.
    EXPECT_EQ(GetProgramFolder(6), "");
}

TEST_F(ProgramFolders, KeepsTheFirstAnswerForTheRun)
{
    const std::string first = GetProgramFolder(4);
    ::setenv("HOME", m_folders.Root().File("elsewhere").c_str(), 1);
    // The folder is cached, so the changed HOME has no effect until the cache is cleared.
    EXPECT_EQ(GetProgramFolder(4), first);
    ClearProgramFolderCache();
    // Once the cache is cleared, the folder is worked out again from the new HOME and differs.
    EXPECT_NE(GetProgramFolder(4), first);
}

// Whoever fills a new folder learns once that it is new, and never of one that was there.
TEST_F(ProgramFolders, ANewFolderIsReportedOnceAndAnExistingOneNever)
{
    // Asking for kind 5 creates both it and its parent, kind 4, so both count as new.
    const std::string spellcheck = GetProgramFolder(5);
    EXPECT_TRUE(TakeNewProgramFolder(5));
    EXPECT_FALSE(TakeNewProgramFolder(5));
    // Its parent, the user data folder, was asked for and made on the way; kind 2 was not
    // asked for.
    EXPECT_TRUE(TakeNewProgramFolder(4));
    EXPECT_FALSE(TakeNewProgramFolder(2));

    // Clearing the cache does not make an existing folder new again: after the clear, kind 5 is
    // already on disk and reports false.
    ClearProgramFolderCache();
    EXPECT_EQ(GetProgramFolder(5), spellcheck);
    EXPECT_FALSE(TakeNewProgramFolder(5));
    // An unknown kind is never reported as new.
    EXPECT_FALSE(TakeNewProgramFolder(9));
}

TEST_F(ProgramFolders, PortableModeKeepsTheDataBesideTheProgram)
{
    const std::string drive = m_folders.Root().File("E");
    UsePortableDrive(drive);
    const std::string programFolder = drive + "/Pelorind/";
    // In portable mode the data, config and user data kinds all collapse into the program's own
    // folder.
    EXPECT_EQ(GetProgramFolder(0), programFolder);
    EXPECT_EQ(GetProgramFolder(3), programFolder);
    EXPECT_EQ(GetProgramFolder(4), programFolder);
    EXPECT_EQ(GetProgramFolder(2), programFolder + "Public/");
    EXPECT_EQ(GetProgramFolder(5), programFolder + "Spellcheck/");
    // Nothing is created in the user's documents folder while portable.
    EXPECT_FALSE(fs::exists(m_folders.Documents() + "/Pelorind"));
}

TEST_F(ProgramFolders, PathsInTheUserDataFolderAreStoredRelativeToIt)
{
    const std::string path = GetProgramFolder(4) + "Templates/A.rtf";
    // The user data folder prefix, trailing slash included, is replaced by "%", and expanding puts
    // the current folder back.
    EXPECT_EQ(EncodeStoredPath(path), "%Templates/A.rtf");
    EXPECT_EQ(ExpandStoredPath("%Templates/A.rtf"), path);

    // Outside portable mode no path is stored by its drive.
    EXPECT_EQ(EncodeStoredPath("/srv/Docs/A.rtf"), "/srv/Docs/A.rtf");
    EXPECT_EQ(ExpandStoredPath("/srv/Docs/A.rtf"), "/srv/Docs/A.rtf");
    // A folder that merely begins like the user data folder is not in it.
    const std::string sibling = m_folders.Documents() + "/PelorindOld/A.rtf";
    // The match is by whole folder name, so a folder whose name only starts the same is stored as
    // given.
    EXPECT_EQ(EncodeStoredPath(sibling), sibling);
}

TEST_F(ProgramFolders, PortablePathsFollowTheDriveToItsNewMountPoint)
{
    const std::string driveE = m_folders.Root().File("E");
    const std::string driveF = m_folders.Root().File("F");
    UsePortableDrive(driveE);
    const std::string stored = EncodeStoredPath(driveE + "/Docs/A.rtf");
    // A path on the program's drive outside its folder is stored as "%%" followed by the rest
    // after the drive.
    EXPECT_EQ(stored, "%%/Docs/A.rtf");
    // In portable mode the user data folder is the program folder, and a path inside it takes the
    // "%" form rather than "%%".
    EXPECT_EQ(EncodeStoredPath(driveE + "/Pelorind/Templates/B.rtf"), "%Templates/B.rtf");
    // A mount point whose name only starts like the drive's is a different drive and stays
    // absolute.
    EXPECT_EQ(EncodeStoredPath(driveE + "X/A.rtf"), driveE + "X/A.rtf");

    UsePortableDrive(driveF);
    // After the drive is mounted elsewhere, both stored forms expand against the new drive F.
    EXPECT_EQ(ExpandStoredPath(stored), driveF + "/Docs/A.rtf");
    EXPECT_EQ(ExpandStoredPath("%Templates/B.rtf"), driveF + "/Pelorind/Templates/B.rtf");
}

TEST_F(ProgramFolders, SettingsForAnotherInstallationKeepDrivePaths)
{
    const std::string drive = m_folders.Root().File("E");
    UsePortableDrive(drive);
    SetWritingSettingsForInstallation(true);
    // While settings are written for another installation the drive form is not used, so the
    // absolute path is kept; turning it off restores "%%".
    EXPECT_EQ(EncodeStoredPath(drive + "/Docs/A.rtf"), drive + "/Docs/A.rtf");
    SetWritingSettingsForInstallation(false);
    EXPECT_EQ(EncodeStoredPath(drive + "/Docs/A.rtf"), "%%/Docs/A.rtf");
}

TEST_F(ProgramFolders, FixPortableDriveLetterMovesOnlyLostPathsThatExistOnTheProgramsDrive)
{
    const std::string driveE = m_folders.Root().File("E");
    const std::string driveF = m_folders.Root().File("F");
    fs::create_directories(driveF + "/Docs");
    std::ofstream(driveF + "/Docs/A.rtf") << "a";
    fs::create_directories(driveE + "/Docs");
    std::ofstream(driveE + "/Docs/Here.rtf") << "b";
    UsePortableDrive(driveF);

    // The file is missing on E but exists under the same rest on F, the program's drive, so the
    // path is rewritten to F.
    std::string lost = driveE + "/Docs/A.rtf";
    FixPortableDriveLetter(lost);
    EXPECT_EQ(lost, driveF + "/Docs/A.rtf");

    std::string present = driveE + "/Docs/Here.rtf";
    FixPortableDriveLetter(present);
    // A path that still exists is left alone even though the same rest also exists on F.
    EXPECT_EQ(present, driveE + "/Docs/Here.rtf");

    std::string nowhere = driveE + "/Docs/Gone.rtf";
    FixPortableDriveLetter(nowhere);
    // A path found on neither drive is left unchanged.
    EXPECT_EQ(nowhere, driveE + "/Docs/Gone.rtf");

    TProgramPaths installed = GetProgramPaths();
    installed.Portable = false;
    SetProgramPaths(installed);
    std::string notPortable = driveE + "/Docs/A.rtf";
    FixPortableDriveLetter(notPortable);
    // Outside portable mode no path is moved, even one that would have been in portable mode.
    EXPECT_EQ(notPortable, driveE + "/Docs/A.rtf");
}

// A path list survives paths that hold the ";" that separates them, and reads the lists
// written before such paths were escaped as it always did.
TEST(StoredPathLists, PathsHoldingSemicolonsSurviveAndOldListsReadAsBefore)
{
    // Cases cover an empty list, plain and "%" paths, and semicolons at the start, end, doubled
    // and inside a "%" path.
    const std::vector<std::vector<std::string>> lists = {
        {},
        { "%Letters/a.rtf", "/home/me/b.rtf" },
        { "/home/me/Tom;Jerry.rtf" },
        { ";starts.rtf", "ends;", "two;;in a row.rtf", "%x;y/z.rtf" },
    };
    for (const std::vector<std::string>& paths : lists) {
        const std::string joined = JoinStoredPaths(paths);
        EXPECT_EQ(SplitStoredPaths(joined), paths) << joined;
    }
    // Every path gets a leading ";" and each ";" inside a path is doubled, so "/b;c.rtf" becomes
    // "/b;;c.rtf".
    EXPECT_EQ(JoinStoredPaths({ "%a.rtf", "/b;c.rtf" }), ";%a.rtf;/b;;c.rtf");

    // The old form: each path preceded by ";"; empty pieces never named a document.
    const struct
    {
        const char* Stored;
        std::vector<std::string> Paths;
    } old[] = {
        { "", {} },
        { ";%a.rtf;/home/me/b.rtf", { "%a.rtf", "/home/me/b.rtf" } },
        { "%a.rtf;b.rtf;", { "%a.rtf", "b.rtf" } },
    };
    // Old lists with no leading ";" or with a trailing one split the same way, dropping empty
    // pieces.
    for (const auto& c : old)
        EXPECT_EQ(SplitStoredPaths(c.Stored), c.Paths) << c.Stored;
}

} // namespace
