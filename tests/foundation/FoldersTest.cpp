/*
 * Tests the folder helpers on real trees inside a TempDir: splitting paths, wildcard masks,
 * checking for emptiness, creating parents, recursive listing, copying and moving trees with or
 * without overwrite, deleting trees, size on disk and removing empty subfolders. WriteFileAt
 * creates the parent folders before it writes. Snapshot turns a whole tree into a sorted map from
 * relative path to content, so a test can compare a tree before and after an operation with one
 * EXPECT_EQ. Several cases add symbolic links to check that an operation acts on the link itself
 * and never on what it points to.
 */
#include "foundation/Folders.h"

#include "platform/Drives.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

void WriteFileAt(const fs::path& path, const std::string& content)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Every entry below the folder: its relative path, and "/" for a folder, "->target" for a
// link, else the file's content. Links are not followed.
std::map<std::string, std::string> Snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> entries;
    // By default recursive_directory_iterator does not follow directory links, so a link is listed
    // but never entered.
    for (auto it = fs::recursive_directory_iterator(folder);
         it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().lexically_relative(folder).string();
        // The link check has to come first, because is_directory follows the link and would report
        // a link to a folder as a folder.
        if (it->is_symlink())
            entries[name] = "->" + fs::read_symlink(it->path()).string();
        else if (it->is_directory())
            entries[name] = "/";
        else
            entries[name] = ReadFile(it->path());
    }
    return entries;
}

class Folders : public ::testing::Test
{
protected:
    std::string Path(const std::string& name) const { return m_dir.File(name); }

    TempDir m_dir;
};

// A leading slash gives an empty first name and a doubled slash gives an empty name between two
// others. The trailing slash adds no name, and an empty path gives no names at all.
TEST(SplitPathIntoNames, GivesTheNamesOutermostFirst)
{
    const struct
    {
        std::string Path;
        std::vector<std::string> Names;
    } cases[] = {
        { "/a/b/", { "", "a", "b" } },
        { "a/b/", { "a", "b" } },
        { "/", { "" } },
        { "", {} },
        { "/my folder//x/", { "", "my folder", "", "x" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitPathIntoNames(c.Path), c.Names) << c.Path;
}

// Letters match in either case. * covers any run of characters, including none, and ? covers
// exactly one. The mask must match the whole name, so *.rtf rejects a trailing .bak, *.* also
// matches a name without any dot, and an empty mask does not match "a".
TEST(MatchesFileMask, TakesWildcardsAndIgnoresTheCaseOfLetters)
{
    const struct
    {
        std::string_view Name;
        std::string_view Mask;
        bool Matches;
    } cases[] = {
        { "Letter.RTF", "*.rtf", true },
        { "Letter.rtf.bak", "*.rtf", false },
        { "README", "*.*", true },
        { "README", "*", true },
        { "a.txt", "?.txt", true },
        { "ab.txt", "?.txt", false },
        { "x.tar.gz", "*.*.gz", true },
        { "book.txt", "b*k*", true },
        { "address.txt", "*s*s.txt", true },
        { "", "*", true },
        { "a", "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesFileMask(c.Name, c.Mask), c.Matches) << c.Name << " " << c.Mask;
}

// A folder that holds only a dot file is not empty, and a missing folder does not count as empty;
// a trailing slash makes no difference.
TEST_F(Folders, IsFolderEmptyOnlyForAReadableFolderWithoutEntries)
{
    fs::create_directories(Path("empty"));
    WriteFileAt(Path("hidden/.x"), "");
    EXPECT_TRUE(IsFolderEmpty(Path("empty")));
    EXPECT_TRUE(IsFolderEmpty(Path("empty/")));
    EXPECT_FALSE(IsFolderEmpty(Path("hidden")));
    EXPECT_FALSE(IsFolderEmpty(Path("missing")));
}

TEST_F(Folders, ForceDirectoriesCreatesMissingParents)
{
    EXPECT_TRUE(ForceDirectories(Path("a/b/c/")));
    EXPECT_TRUE(DirectoryExists(Path("a/b/c")));
    EXPECT_TRUE(ForceDirectories(Path("a/b/c")));
    WriteFileAt(Path("file"), "x");
    // A regular file in the way makes creation fail, and the file is not replaced by a folder.
    EXPECT_FALSE(ForceDirectories(Path("file/sub")));
    EXPECT_FALSE(DirectoryExists(Path("file")));
}

// Matching files are appended after the existing entry "kept", and c.RTF matches despite its case.
// With WithEmptyFolders::Yes, a folder with no matching file, whether empty or holding only other
// files, is listed with a trailing slash.
TEST_F(Folders, ListsSubfoldersFirstAndEmptyFoldersWithATrailingSlash)
{
    WriteFileAt(Path("root/a.rtf"), "");
    WriteFileAt(Path("root/b.txt"), "");
    WriteFileAt(Path("root/sub/c.RTF"), "");
    WriteFileAt(Path("root/only-text/d.txt"), "");
    fs::create_directories(Path("root/sub/deeper"));
    fs::create_directories(Path("outside/e.rtf.d"));
    WriteFileAt(Path("outside/f.rtf"), "");
    // The link leads to a matching file and to a folder whose name matches the mask; neither may
    // appear, because the link is not entered.
    fs::create_directory_symlink(Path("outside"), Path("root/link"));

    std::vector<std::string> list { "kept" };
    ListFilesRecursive(Path("root"), "*.rtf", list, WithEmptyFolders::Yes);

    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front(), "kept");
    EXPECT_EQ(list.back(), Path("root/a.rtf")); // the folder's own files come last
    // The order of subfolders is not fixed, so every entry after "kept" is sorted before
    // comparing.
    std::vector<std::string> sorted(list.begin() + 1, list.end());
    std::sort(sorted.begin(), sorted.end());
    const std::vector<std::string> expected { Path("root/a.rtf"), Path("root/only-text/"),
                                              Path("root/sub/c.RTF"), Path("root/sub/deeper/") };
    EXPECT_EQ(sorted, expected);

    std::vector<std::string> withoutEmpty;
    // Without the flag, folders that have no matches are left out, and a trailing slash on the
    // root changes nothing.
    ListFilesRecursive(Path("root/"), "*.rtf", withoutEmpty);
    std::sort(withoutEmpty.begin(), withoutEmpty.end());
    EXPECT_EQ(withoutEmpty,
              (std::vector<std::string> { Path("root/a.rtf"), Path("root/sub/c.RTF") }));
}

// Overwrite::No leaves the existing dst/a.txt as it is but still copies new files. A copy carries
// its source's modification time, and the source keeps all three entries.
TEST_F(Folders, CopyWithoutOverwriteKeepsExistingFilesAndModificationTimes)
{
    WriteFileAt(Path("src/a.txt"), "new a");
    WriteFileAt(Path("src/sub/b.txt"), "new b");
    WriteFileAt(Path("dst/a.txt"), "old a");
    // Sets the time 50 hours back, so a copy stamped with the current time would fail the check.
    const auto modified = fs::last_write_time(Path("src/sub/b.txt")) - std::chrono::hours(50);
    fs::last_write_time(Path("src/sub/b.txt"), modified);

    CopyDirectoryTree(Path("src"), Path("dst"), Overwrite::No, CopyMode::Copy);
    EXPECT_EQ(ReadFile(Path("dst/a.txt")), "old a");
    EXPECT_EQ(ReadFile(Path("dst/sub/b.txt")), "new b");
    EXPECT_EQ(fs::last_write_time(Path("dst/sub/b.txt")), modified);
    EXPECT_EQ(Snapshot(Path("src")).size(), 3u);

    CopyDirectoryTree(Path("src"), Path("dst"), Overwrite::Yes, CopyMode::Copy);
    EXPECT_EQ(ReadFile(Path("dst/a.txt")), "new a");
}

// The destination lies inside the source, yet each source entry appears only once under backup,
// and the copy is not copied into itself again.
TEST_F(Folders, CopyIntoItsOwnSubfolderCopiesEachEntryOnce)
{
    WriteFileAt(Path("src/a.txt"), "a");
    WriteFileAt(Path("src/sub/b.txt"), "b");

    CopyDirectoryTree(Path("src"), Path("src/sub/backup"), Overwrite::No, CopyMode::Copy);
    const std::map<std::string, std::string> expected {
        { "a.txt", "a" },
        { "sub", "/" },
        { "sub/b.txt", "b" },
        { "sub/backup", "/" },
        { "sub/backup/a.txt", "a" },
        { "sub/backup/sub", "/" },
        { "sub/backup/sub/b.txt", "b" },
    };
    EXPECT_EQ(Snapshot(Path("src")), expected);
}

// A move without overwrite removes a source file once it has been moved, or when the destination
// already holds the same content. Only differs.txt, which was refused and differs, stays in src,
// and the emptied sub folder goes away.
TEST_F(Folders, MoveWithoutOverwriteKeepsEveryFileWhoseCopyWasRefusedUnlessIdentical)
{
    WriteFileAt(Path("src/same.txt"), "same");
    WriteFileAt(Path("src/differs.txt"), "source version");
    WriteFileAt(Path("src/fresh.txt"), "fresh");
    WriteFileAt(Path("src/sub/x.txt"), "x");
    WriteFileAt(Path("dst/same.txt"), "same");
    WriteFileAt(Path("dst/differs.txt"), "destination version");

    CopyDirectoryTree(Path("src"), Path("dst"), Overwrite::No, CopyMode::Move);
    EXPECT_EQ(Snapshot(Path("src")),
              (std::map<std::string, std::string> { { "differs.txt", "source version" } }));
    const std::map<std::string, std::string> expected {
        { "differs.txt", "destination version" },
        { "fresh.txt", "fresh" },
        { "same.txt", "same" },
        { "sub", "/" },
        { "sub/x.txt", "x" },
    };
    EXPECT_EQ(Snapshot(Path("dst")), expected);
}

// The destination names the source folder in three ways: with a trailing slash, as the same path,
// and through a link to it. None of these moves may change the tree.
TEST_F(Folders, MovingATreeOntoItselfLosesNothing)
{
    WriteFileAt(Path("src/a.txt"), "a");
    WriteFileAt(Path("src/sub/b.txt"), "b");
    fs::create_directory_symlink(Path("src"), Path("alias"));
    const auto before = Snapshot(Path("src"));

    CopyDirectoryTree(Path("src"), Path("src/"), Overwrite::No, CopyMode::Move);
    CopyDirectoryTree(Path("src"), Path("src"), Overwrite::Yes, CopyMode::Move);
    CopyDirectoryTree(Path("src"), Path("alias"), Overwrite::No, CopyMode::Move);
    EXPECT_EQ(Snapshot(Path("src")), before);
}

// A size below 100000 shows that the 100000-byte file behind the link is not counted.
TEST_F(Folders, TreeOperationsNeverFollowLinksOutOfTheTree)
{
    WriteFileAt(Path("outside/keep.txt"), std::string(100000, 'k'));
    WriteFileAt(Path("src/sub/a.txt"), "a");
    fs::create_directory_symlink(Path("outside"), Path("src/link"));
    // A link in the destination where the copy wants a folder of its own.
    fs::create_directories(Path("dst"));
    fs::create_directory_symlink(Path("outside"), Path("dst/sub"));
    const auto outside = Snapshot(Path("outside"));

    EXPECT_LT(GetFolderSizeOnDisk(Path("src")), 100000);
    // With dst/sub a link to outside, the copy must leave outside untouched, and the link in src
    // is copied as a link with the same target.
    CopyDirectoryTree(Path("src"), Path("dst"), Overwrite::Yes, CopyMode::Copy);
    EXPECT_EQ(Snapshot(Path("outside")), outside);
    EXPECT_EQ(Snapshot(Path("dst"))["link"], "->" + Path("outside"));

    // Each delete removes the links themselves without emptying their targets; symlink_status
    // checks the entries, not what they point to.
    DeleteDirectoryTree(Path("src"));
    DeleteDirectoryTree(Path("dst/sub/")); // the link, not the folder it points to
    EXPECT_FALSE(fs::exists(fs::symlink_status(Path("src"))));
    EXPECT_FALSE(fs::exists(fs::symlink_status(Path("dst/sub"))));
    EXPECT_EQ(Snapshot(Path("outside")), outside);
}

TEST_F(Folders, SizeOnDiskRoundsEachFileUpToWholeClusters)
{
    const int64_t cluster = GetClusterSize(m_dir.Path().string());
    ASSERT_GT(cluster, 0);
    WriteFileAt(Path("tree/one.bin"), "1");
    WriteFileAt(Path("tree/sub/two.bin"), std::string(static_cast<size_t>(cluster) + 1, 'x'));
    WriteFileAt(Path("tree/sub/empty.bin"), "");
    // one.bin takes 1 cluster, two.bin, one byte over a cluster, takes 2, and the empty file takes
    // none, so the total is 3 clusters.
    EXPECT_EQ(GetFolderSizeOnDisk(Path("tree")), 3 * cluster);
}

// Only empty folders directly under root are removed. nested holds inner, and the test expects
// inner to stay, so empty folders further down are not removed.
TEST_F(Folders, RemoveEmptySubfoldersKeepsFoldersWithContent)
{
    fs::create_directories(Path("root/empty"));
    fs::create_directories(Path("root/nested/inner"));
    WriteFileAt(Path("root/full/f.txt"), "f");
    RemoveEmptySubfolders(Path("root"));
    EXPECT_EQ(
        Snapshot(Path("root")),
        (std::map<std::string, std::string> {
            { "full", "/" }, { "full/f.txt", "f" }, { "nested", "/" }, { "nested/inner", "/" } }));
}

} // namespace
