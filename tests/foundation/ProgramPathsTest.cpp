/*
 * Checks the path helpers: normalizing, testing whether a path lies inside a folder, the stack of
 * saved current folders, the documents and default table folders, and splitting a path into drive,
 * name and extension. The CurrentFolder fixture moves the process into the test's own temporary
 * root and restores the old current folder afterwards, so relative paths in the cases resolve
 * against a known place.
 */
#include "foundation/ProgramPaths.h"

#include "foundation/Options.h"
#include "foundation/ProgramEnvironment.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Runs a test in its own current folder and puts the old one back.
class CurrentFolder : public ProgramEnvironmentTest
{
protected:
    // The old current folder is saved before changing it, and the destructor puts it back so later
    // tests are not affected.
    CurrentFolder() : m_saved(fs::current_path()) { fs::current_path(m_folders.Root().Path()); }
    ~CurrentFolder() override { fs::current_path(m_saved); }

    // Read from the process rather than the fixture's folder object, so it matches what relative
    // paths resolve against.
    std::string Root() const { return fs::current_path().string(); }

private:
    fs::path m_saved;
};

// Relative paths become absolute against the current folder, "." and ".." are resolved, doubled
// slashes collapse and a trailing slash is kept; an empty path stays empty and a URL is left
// untouched.
TEST_F(CurrentFolder, NormalizePathByShellMakesAbsoluteNormalPaths)
{
    const struct
    {
        std::string Path;
        std::string Normal;
    } cases[] = {
        { "a.rtf", Root() + "/a.rtf" },
        { "a/../b/./c.rtf", Root() + "/b/c.rtf" },
        { "/x//y/../z/", "/x/z/" },
        { "/", "/" },
        { "", "" },
        { "http://example.org/a/../b", "http://example.org/a/../b" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizePathByShell(c.Path), c.Normal) << c.Path;
}

// The check compares whole path components after normalizing, so "/a/bc" is not inside "/a/b",
// ".." may lead out, the folder is not inside itself, and an empty folder contains nothing.
TEST_F(CurrentFolder, APathIsInAFolderByWholeComponents)
{
    const struct
    {
        const char* Path;
        const char* Folder;
        bool Inside;
    } cases[] = {
        { "/a/b/x.rtf", "/a/b", true },
        { "/a/b/c/x.rtf", "/a/b/", true },
        { "/a/bc/x.rtf", "/a/b", false },       // a longer name is another folder
        { "/a/b/../c/x.rtf", "/a/b", false },   // leaves the folder
        { "/a/b", "/a/b/", false },             // the folder itself
        { "b/x.rtf", "b", true },               // relative to the current folder
        { "/a/b/x.rtf", "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPathInFolder(c.Path, c.Folder), c.Inside) << c.Path << " in " << c.Folder;
}

TEST_F(CurrentFolder, PopReturnsToThePushedFoldersInTurn)
{
    const std::string start = GetCurrentFolder();
    // The current folder is given with a trailing slash.
    EXPECT_EQ(start, Root() + "/");
    // Popping with nothing pushed leaves the current folder unchanged.
    PopCurrentDirectory(); // nothing saved: stays
    EXPECT_EQ(GetCurrentFolder(), start);

    // Two pushes followed by two pops must come back in reverse order: first to "a/", then to the
    // start.
    fs::create_directories("a/b");
    PushCurrentDirectory();
    fs::current_path("a");
    PushCurrentDirectory();
    fs::current_path("b");
    PopCurrentDirectory();
    EXPECT_EQ(GetCurrentFolder(), start + "a/");
    PopCurrentDirectory();
    EXPECT_EQ(GetCurrentFolder(), start);
}

// The options are global, so the test saves them and restores them at the end for the tests that
// follow.
TEST_F(CurrentFolder, DocumentsFolderIsTheOptionsFolderOnlyWhenTurnedOn)
{
    TLoadSaveOptions& options = GetOptions().LoadSave;
    const TLoadSaveOptions saved = options;
    options.DocFolder = Root() + "/My Documents/Letters";

    options.Flags = saved.Flags & ~TLoadSaveOptions::lsUseDocFolder;
    // With the flag off the documents folder is the current folder, even though a documents folder
    // is set.
    EXPECT_EQ(GetDocumentsFolder(), Root() + "/");
    options.Flags = saved.Flags | TLoadSaveOptions::lsUseDocFolder;
    // With the flag on the configured folder is returned with a trailing slash and is created if
    // it is missing.
    EXPECT_EQ(GetDocumentsFolder(), Root() + "/My Documents/Letters/");
    EXPECT_TRUE(fs::is_directory(Root() + "/My Documents/Letters"));
    options = saved;
}

TEST_F(CurrentFolder, DefaultTableLiesInTheUserDataFolder)
{
    EXPECT_EQ(GetDefaultTablePath(), m_folders.Documents() + "/Pelorind/Default Table.rtf");
}

// Uses the real program paths, so the running test binary must be found and its folder is the
// file's path up to and including the last slash.
TEST(ProgramPaths, TheRunningProgramIsFoundOnItsDrive)
{
    const TProgramPaths& paths = GetProgramPaths();
    ASSERT_FALSE(paths.File.empty());
    EXPECT_TRUE(fs::is_regular_file(paths.File));
    EXPECT_EQ(paths.Folder, paths.File.substr(0, paths.File.rfind('/') + 1));
    EXPECT_TRUE(paths.File.starts_with(paths.Drive + "/"));
}

TEST(ProgramPaths, VirtualFileSystemsAreNeverRemovable)
{
    // The drive of a path is its mount point; a virtual file system such as /proc never counts as
    // removable.
    EXPECT_EQ(ExtractFileDrive("/proc/self/status"), "/proc");
    EXPECT_FALSE(IsRemovableDrive("/proc/self/status"));
    EXPECT_FALSE(IsRemovableDrive("/proc"));
}

} // namespace

// Only the last component's dot starts an extension, so the dot in "d.v2" is ignored; a path
// ending in "/" has an empty name and gains ".rtf" directly, and an empty extension strips the old
// one.
TEST(ProgramPaths, FileNameAndExtensionPartsOfAPath)
{
    const struct
    {
        const char* Path;
        const char* Name;
        const char* Extension;
        const char* AsRtf;
    } cases[] = {
        { "/d/Report.doc", "Report.doc", ".doc", "/d/Report.rtf" },
        { "/d.v2/Notes", "Notes", "", "/d.v2/Notes.rtf" },
        { "a.b.txt", "a.b.txt", ".txt", "a.b.rtf" },
        { "/d/", "", "", "/d/.rtf" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        EXPECT_EQ(ExtractFileName(c.Path), c.Name);
        EXPECT_EQ(ExtractFileExt(c.Path), c.Extension);
        EXPECT_EQ(ChangeFileExt(c.Path, ".rtf"), c.AsRtf);
    }
    EXPECT_EQ(ChangeFileExt("/d/Report.doc", {}), "/d/Report");
}
