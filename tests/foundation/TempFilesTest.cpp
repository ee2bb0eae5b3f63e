#include "foundation/TempFiles.h"

#include "foundation/ProgramEnvironment.h"
#include "platform/FileSync.h"
#include "platform/FileSystem.h"
#include "support/ScopedEnvironment.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using TempFiles = ProgramEnvironmentTest;

std::string NameOf(const std::string& path)
{
    return fs::path(path).filename().string();
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

TEST_F(TempFiles, FolderIsPrivateToTheUserInsideTheSystemsTemporaryFolder)
{
    const std::string folder = GetTempFolder();
    EXPECT_EQ(folder, m_folders.Temp() + "/" + PrivateTempFolderName() + "/");
    const fs::file_status status = fs::symlink_status(folder);
    EXPECT_TRUE(fs::is_directory(status));
    EXPECT_EQ(status.permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(TempFiles, AFolderPlantedUnderTheTemporaryNameIsNotUsed)
{
    const std::string planted = m_folders.Root().File("planted");
    fs::create_directories(planted);
    fs::create_directory_symlink(planted, m_folders.Temp() + "/" + PrivateTempFolderName());

    const std::string folder = GetTempFolder();
    EXPECT_EQ(folder, GetProgramFolder(4) + "Temp/");
    MakeUniqueTempFileName(".tmp");
    EXPECT_TRUE(fs::is_empty(planted));
}

TEST_F(TempFiles, PortableModeKeepsThemBesideTheProgram)
{
    const std::string drive = m_folders.Root().File("E");
    UsePortableDrive(drive);
    EXPECT_EQ(GetTempFolder(), drive + "/Pelorind/Temp/");
    EXPECT_TRUE(fs::is_directory(drive + "/Pelorind/Temp"));
}

// Safe Copies must survive a restart of the system, which may empty the temporary folder.
TEST_F(TempFiles, SafeCopiesHaveAPrivateFolderInTheUsersStateFolder)
{
    const std::string home = m_folders.Home();
    const struct
    {
        const char* State; // XDG_STATE_HOME; null: not set
        std::string Expected;
    } cases[] = {
        { "", home + "/.local/state/Pelorind/Safe Copies/" },
        { nullptr, home + "/.local/state/Pelorind/Safe Copies/" },
        // Only an absolute path counts.
        { "relative/state", home + "/.local/state/Pelorind/Safe Copies/" },
    };
    EXPECT_EQ(GetSafeCopyFolder(), m_folders.State() + "/Pelorind/Safe Copies/");
    for (const auto& c : cases) {
        const TScopedEnvironment state("XDG_STATE_HOME", c.State);
        EXPECT_EQ(GetSafeCopyFolder(), c.Expected) << (c.State ? c.State : "(unset)");
    }
    const fs::file_status status = fs::symlink_status(GetSafeCopyFolder());
    EXPECT_TRUE(fs::is_directory(status));
    EXPECT_EQ(status.permissions() & fs::perms::all, fs::perms::owner_all);

    const std::string copy = MakeTempFileNameForType(tfSafeCopy);
    EXPECT_EQ(fs::path(copy).parent_path().string() + "/", GetSafeCopyFolder());
    EXPECT_TRUE(NameOf(copy).starts_with("~Kyv"));
    EXPECT_TRUE(fs::is_regular_file(copy));

    // Where the folder cannot be made, they go to the temporary folder as before.
    fs::create_directories(m_folders.Root().File("blocked"));
    std::ofstream(m_folders.Root().File("blocked/Pelorind")) << "a file in the way";
    {
        const TScopedEnvironment state("XDG_STATE_HOME", m_folders.Root().File("blocked").c_str());
        EXPECT_EQ(GetSafeCopyFolder(), GetTempFolder());
    }
    // A portable copy writes nothing into the user's folders.
    UsePortableDrive(m_folders.Root().File("E"));
    EXPECT_EQ(GetSafeCopyFolder(), GetTempFolder());
}

// Copies written by earlier versions into the temporary folder are found beside those in the
// Safe Copy folder; neither place's copies of a running instance are.
TEST_F(TempFiles, OrphanedSafeCopiesAreFoundInTheNewAndTheOldPlace)
{
    const std::string old = GetTempFolder() + "~Kyv7.qsc";
    std::ofstream(old) << "{\\rtf1 old\\par}";
    const std::string held = MakeTempFileNameForType(tfSafeCopy); // this run holds it
    const std::string orphan = GetSafeCopyFolder() + "~Kyv900.qsc";
    std::ofstream(orphan) << "{\\rtf1 new\\par}";
    std::ofstream(GetSafeCopyFolder() + "notes.txt") << "not a copy";
    std::vector<std::string> expected { orphan, old };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ListOrphanedSafeCopies(), expected);
    EXPECT_TRUE(fs::exists(held));
}

TEST_F(TempFiles, UniqueNamesAreCreatedAndNeverRepeatOrReplaceAFile)
{
    const std::string first = MakeUniqueTempFileName(".tmp");
    const std::string second = MakeUniqueTempFileName(".tmp");
    EXPECT_NE(first, second);
    EXPECT_TRUE(fs::is_regular_file(first));
    EXPECT_TRUE(fs::is_regular_file(second));
    EXPECT_EQ(fs::path(first).parent_path().string() + "/", GetTempFolder());
    EXPECT_TRUE(NameOf(first).starts_with("~Kyv"));

    // The counter is the run's; a file already there under the next number is passed over.
    const std::string probe = MakeUniqueTempName(".x");
    ASSERT_TRUE(NameOf(probe).starts_with("Kyv"));
    const int number = std::stoi(NameOf(probe).substr(3));
    const std::string taken = GetTempFolder() + "Kyv" + std::to_string(number + 1) + ".x";
    std::ofstream(taken) << "someone's data";
    const std::string next = MakeUniqueTempName(".x");
    EXPECT_EQ(NameOf(next), "Kyv" + std::to_string(number + 2) + ".x");
    EXPECT_EQ(ReadFile(taken), "someone's data");

    EXPECT_EQ(fs::path(MakeTempFileNameForType(tfSafeCopy)).extension(), ".qsc");
    EXPECT_EQ(fs::path(MakeTempFileNameForType(tfBitmap)).extension(), ".bmp");
}

TEST_F(TempFiles, SubfoldersTakeTheFirstFreeNumber)
{
    const std::string first = CreateTempSubfolder();
    const std::string second = CreateTempSubfolder();
    EXPECT_EQ(first, GetTempFolder() + "~Kyv0");
    EXPECT_EQ(second, GetTempFolder() + "~Kyv1");
    EXPECT_TRUE(fs::is_directory(first));
    fs::remove(first);
    EXPECT_EQ(CreateTempSubfolder(), first);
}

TEST_F(TempFiles, CleanUpRemovesOnlyOurEntriesOfTheTemporaryFolder)
{
    const std::string folder = GetTempFolder();
    const std::string outside = m_folders.Root().File("outside");
    fs::create_directories(outside);
    std::ofstream(outside + "/~Kyv9.tmp") << "not ours";
    std::ofstream(m_folders.Temp() + "/~Kyv8.tmp") << "beside our folder";

    const std::string file = MakeUniqueTempFileName(".rtf");
    const std::string subfolder = CreateTempSubfolder();
    std::ofstream(subfolder + "/inner.txt") << "inner";
    fs::create_directory_symlink(outside, folder + "~KyvLink");
    std::ofstream(folder + "keep.txt") << "keep";
    std::ofstream(folder + "Kyv5.tmp") << "keep";
    std::ofstream(folder + std::string(DownloadedInstallerName)) << "setup";

    CleanUpTempFolder();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(subfolder));
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder + "~KyvLink")));
    EXPECT_FALSE(fs::exists(folder + std::string(DownloadedInstallerName)));
    EXPECT_TRUE(fs::exists(folder + "keep.txt"));
    EXPECT_TRUE(fs::exists(folder + "Kyv5.tmp"));
    EXPECT_TRUE(fs::exists(outside + "/~Kyv9.tmp"));
    EXPECT_TRUE(fs::exists(m_folders.Temp() + "/~Kyv8.tmp"));
}

// A crashed run leaves its record unlocked, its temporary files in the folder and a partly
// written save beside a document; another running instance holds its record locked.
TEST_F(TempFiles, StartUpRemovesACrashedRunsLeftoversButNotWhatAnotherInstanceHolds)
{
    const std::string folder = GetTempFolder();
    const std::string documents = m_folders.Root().File("documents");
    fs::create_directories(documents);
    const auto make = [](const std::string& path) { std::ofstream(path) << "data"; };

    const std::string crashedTemp = folder + "~Kyv900.tmp";
    const std::string crashedSave = documents + "/report.rtf.~KyvAb12Cd";
    const std::string unmarked = documents + "/report.rtf";
    const std::string unrecorded = folder + "~Kyv901.bmp";
    for (const std::string& path : { crashedTemp, crashedSave, unmarked, unrecorded })
        make(path);
    std::ofstream(folder + std::string(RunRecordPrefix) + "dead01") << crashedTemp << "\n"
                                                                    << crashedSave << "\n"
                                                                    << unmarked << "\n";

    std::string otherRecord;
    const int other = CreateHeldFile(folder + std::string(RunRecordPrefix), otherRecord);
    ASSERT_GE(other, 0);
    const std::string otherTemp = folder + "~Kyv902.tmp";
    const std::string otherFolder = folder + "~Kyv3";
    const std::string otherSave = documents + "/letter.rtf.~KyvXy34Zw";
    const std::string line = otherTemp + "\n" + otherFolder + "\n" + otherSave + "\n";
    ASSERT_EQ(::write(other, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    make(otherTemp);
    fs::create_directory(otherFolder);
    make(otherFolder + "/inner");
    make(otherSave);
    const std::string foreign = folder + "notes.txt";
    make(foreign);
    make(folder + std::string(DownloadedInstallerName));

    CleanUpTempFolder();
    EXPECT_FALSE(fs::exists(crashedTemp));
    EXPECT_FALSE(fs::exists(crashedSave));
    EXPECT_FALSE(fs::exists(unrecorded));
    EXPECT_FALSE(fs::exists(folder + std::string(RunRecordPrefix) + "dead01"));
    EXPECT_TRUE(fs::exists(unmarked)); // a record names only our own files beside documents
    EXPECT_TRUE(fs::exists(foreign));
    EXPECT_TRUE(fs::exists(otherRecord));
    EXPECT_TRUE(fs::exists(otherTemp));
    EXPECT_TRUE(fs::exists(otherFolder + "/inner"));
    EXPECT_TRUE(fs::exists(otherSave));
    EXPECT_TRUE(fs::exists(folder + std::string(DownloadedInstallerName)));

    // Once that instance has ended, its files go too.
    ::close(other);
    CleanUpTempFolder();
    EXPECT_FALSE(fs::exists(otherRecord));
    EXPECT_FALSE(fs::exists(otherTemp));
    EXPECT_FALSE(fs::exists(otherFolder));
    EXPECT_FALSE(fs::exists(otherSave));
    EXPECT_FALSE(fs::exists(folder + std::string(DownloadedInstallerName)));
    EXPECT_TRUE(fs::exists(foreign));
}

// A record names a file beside a document by an absolute path only: a relative one, resolved
// in the clean-up's current folder, would remove a stranger's file that has the same name.
TEST_F(TempFiles, ACrashedRunsRelativePathsRemoveNothingInTheCurrentFolder)
{
    const std::string folder = GetTempFolder();
    const std::string elsewhere = m_folders.Root().File("elsewhere");
    fs::create_directories(elsewhere);
    const std::string name = "report.rtf" + std::string(TempBesideMark) + "Ab12Cd";
    std::ofstream(elsewhere + "/" + name) << "someone's file";
    std::ofstream(folder + std::string(RunRecordPrefix) + "dead02")
        << name << "\n" << "../elsewhere/" << name << "\n"
        << elsewhere << "/../elsewhere/" << name << "\n";

    const fs::path before = fs::current_path();
    fs::current_path(elsewhere);
    CleanUpTempFolder();
    fs::current_path(before);
    EXPECT_TRUE(fs::exists(elsewhere + "/" + name));
    EXPECT_FALSE(fs::exists(folder + std::string(RunRecordPrefix) + "dead02"));
}

// A relative name given to the record is entered with the folder it was made in, so a
// clean-up from another folder takes that file and no other of the same name.
TEST_F(TempFiles, ARelativeNameIsRecordedWithTheFolderItWasMadeIn)
{
    const std::string made = m_folders.Root().File("made");
    const std::string other = m_folders.Root().File("other");
    fs::create_directories(made);
    fs::create_directories(other);
    const std::string name = "doc.txt" + std::string(TempBesideMark) + "Q1w2E3";
    std::ofstream(made + "/" + name) << "partial save";
    std::ofstream(other + "/" + name) << "someone's file";

    const fs::path before = fs::current_path();
    fs::current_path(made);
    NoteTempFile(name);
    fs::current_path(other);
    CleanUpTempFolder();
    fs::current_path(before);
    EXPECT_FALSE(fs::exists(made + "/" + name));
    EXPECT_TRUE(fs::exists(other + "/" + name));
}

// What this run made, in the folder and beside documents, is in its record; the clean-up at
// exit takes it all.
TEST_F(TempFiles, ThisRunsRecordNamesItsEntriesAndTheExitCleanUpTakesThem)
{
    const std::string file = MakeUniqueTempFileName(".bmp");
    const std::string subfolder = CreateTempSubfolder();
    const std::string beside =
        m_folders.Root().File("doc.txt") + std::string(TempBesideMark) + "Q1w2E3";
    std::ofstream(beside) << "partial save";
    NoteTempFile(beside);

    std::vector<std::string> records;
    for (const auto& entry : fs::directory_iterator(GetTempFolder()))
        if (entry.path().filename().string().starts_with(RunRecordPrefix))
            records.push_back(entry.path().string());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(ReadFile(records[0]), file + "\n" + subfolder + "\n" + beside + "\n");
    bool held = false;
    EXPECT_LT(LockFileIfFree(records[0], held), 0);
    EXPECT_TRUE(held);

    CleanUpTempFolder();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(subfolder));
    EXPECT_FALSE(fs::exists(beside));
    EXPECT_FALSE(fs::exists(records[0]));
}

// A run that never cleans up (a tool) takes its record along when it ends normally; its
// temporary file is left for the next clean-up, which knows it by its name.
TEST_F(TempFiles, ARunThatEndsNormallyLeavesNoRecord)
{
    const std::string folder = GetTempFolder();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        MakeUniqueTempFileName(".tmp");
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(NameOf(entry.path().string()));
    ASSERT_EQ(names.size(), 1u); // no record beside the file
    EXPECT_TRUE(names[0].starts_with("~Kyv") && names[0].ends_with(".tmp"));
}

} // namespace
