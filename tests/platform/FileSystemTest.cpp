/*
 * Tests the file system helpers. It covers creating files and folders only where nothing exists
 * yet, making private folders that refuse links, reading file times, the executable's path, and
 * rewinding a descriptor. Each test works in its own temporary folder.
 */
#include "platform/FileSystem.h"

#include "support/TempDir.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

TEST(FileSystem, CreatesNewEntriesOnlyWhereNothingIsYet)
{
    const TempDir dir;
    EXPECT_EQ(CreateNewFile(dir.File("a")), TCreateResult::Created);
    EXPECT_EQ(CreateNewFile(dir.File("a")), TCreateResult::Exists);
    // A dangling link counts as taken: creating through it would write elsewhere.
    fs::create_symlink(dir.File("target"), dir.File("link"));
    EXPECT_EQ(CreateNewFile(dir.File("link")), TCreateResult::Exists);
    EXPECT_FALSE(fs::exists(dir.File("target")));
    // A missing parent folder gives Failed, not Exists.
    EXPECT_EQ(CreateNewFile(dir.File("missing/a")), TCreateResult::Failed);

    EXPECT_EQ(CreateNewFolder(dir.File("f")), TCreateResult::Created);
    EXPECT_EQ(CreateNewFolder(dir.File("f")), TCreateResult::Exists);
    // A regular file already at the path also counts as taken for a new folder.
    EXPECT_EQ(CreateNewFolder(dir.File("a")), TCreateResult::Exists);
}

TEST(FileSystem, PrivateFoldersAreRealFoldersOnlyTheUserMayEnter)
{
    const TempDir dir;
    const auto permissions = [](const std::string& path) {
        // symlink_status does not follow a link, so each check reads the entry itself.
        return fs::symlink_status(path).permissions() & fs::perms::all;
    };
    EXPECT_TRUE(EnsurePrivateFolder(dir.File("new/private")));
    EXPECT_EQ(permissions(dir.File("new/private")), fs::perms::owner_all);

    fs::create_directories(dir.File("open"));
    fs::permissions(dir.File("open"), fs::perms::all);
    // An existing folder, with or without a trailing slash, has its mode narrowed to owner_all.
    EXPECT_TRUE(EnsurePrivateFolder(dir.File("open/")));
    EXPECT_EQ(permissions(dir.File("open")), fs::perms::owner_all);

    fs::create_directories(dir.File("elsewhere"));
    fs::permissions(dir.File("elsewhere"), fs::perms::all);
    fs::create_directory_symlink(dir.File("elsewhere"), dir.File("link"));
    // A link to a folder is refused, even with a trailing slash that would resolve through it, and
    // the target's mode stays open.
    EXPECT_FALSE(EnsurePrivateFolder(dir.File("link")));
    EXPECT_FALSE(EnsurePrivateFolder(dir.File("link/")));
    EXPECT_EQ(permissions(dir.File("elsewhere")), fs::perms::all);

    std::ofstream(dir.File("file")) << "x";
    EXPECT_FALSE(EnsurePrivateFolder(dir.File("file")));
}

TEST(FileSystem, FileTimesAndTheProgramsPath)
{
    const TempDir dir;
    std::ofstream(dir.File("t")) << "t";
    // The sys_seconds value is moved onto the file clock, so Modified must come back as the same
    // 1'600'000'000 seconds since the epoch.
    const auto modified = std::chrono::file_clock::from_sys(
        std::chrono::sys_seconds(std::chrono::seconds(1'600'000'000)));
    fs::last_write_time(dir.File("t"), modified);
    const std::optional<TFileTimes> times = GetFileTimes(dir.File("t"));
    ASSERT_TRUE(times);
    EXPECT_EQ(times->Modified, 1'600'000'000);
    EXPECT_GT(times->Created, 1'600'000'000); // born now, or the modification time
    EXPECT_FALSE(GetFileTimes(dir.File("missing")));

    // equivalent compares the files themselves, so the result may be spelled differently from the
    // link.
    EXPECT_TRUE(fs::equivalent(GetExecutablePath(), "/proc/self/exe"));
}

TEST(FileSystem, RewindFileReturnsToTheStart)
{
    const TempDir dir;
    std::ofstream(dir.File("r")) << "abc";
    const int fd = ::open(dir.File("r").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    char c = 0;
    ASSERT_EQ(::read(fd, &c, 1), 1);
    // The read left the offset at 1, so only a working rewind makes the next read return 'a'.
    EXPECT_TRUE(RewindFile(fd));
    ASSERT_EQ(::read(fd, &c, 1), 1);
    EXPECT_EQ(c, 'a');
    ::close(fd);
    // An invalid descriptor returns false.
    EXPECT_FALSE(RewindFile(-1));
}

} // namespace
