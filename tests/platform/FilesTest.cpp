#include "platform/Files.h"

#include "support/TempDir.h"

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Settings files are often links into a folder the user keeps elsewhere.
TEST(Files, AtomicWritesGoThroughSymbolicLinksAndRefuseReadOnlyFiles)
{
    const TempDir dir;
    fs::create_directories(dir.File("kept"));
    WriteFileAtomically(dir.File("kept/settings.ini"), "old");
    fs::create_symlink("kept/settings.ini", dir.File("settings.ini"));

    WriteFileAtomically(dir.File("settings.ini"), "new");
    EXPECT_TRUE(fs::is_symlink(dir.File("settings.ini")));
    EXPECT_EQ(ReadWholeFile(dir.File("kept/settings.ini")), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.File("kept")), {}), 1);

    fs::permissions(dir.File("kept/settings.ini"), fs::perms::owner_read);
    EXPECT_THROW(WriteFileAtomically(dir.File("settings.ini"), "newer"), std::system_error);
    EXPECT_EQ(ReadWholeFile(dir.File("kept/settings.ini")), "new");
}

// A settings file that is a FIFO or a device stays one: no write replaces it by a regular
// file, and reading it neither waits for a writer nor reads without end.
TEST(Files, SettingsFilesThatAreNoRegularFilesAreNeitherReadNorReplaced)
{
    const TempDir dir;
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir.File("zero"));
    for (const char* name : { "fifo", "zero" }) {
        SCOPED_TRACE(name);
        std::string content = "untouched";
        EXPECT_EQ(ReadSettingsFile(dir.File(name), content), TSettingsFileRead::NotAFile);
        EXPECT_EQ(content, "untouched");
        EXPECT_THROW(WriteFileAtomically(dir.File(name), "settings"), std::system_error);
    }
    EXPECT_TRUE(fs::is_fifo(dir.File("fifo")));
    EXPECT_TRUE(fs::is_symlink(dir.File("zero")));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 2);

    std::string content;
    EXPECT_EQ(ReadSettingsFile(dir.File("missing"), content), TSettingsFileRead::Missing);
    // Only the size is looked at: a sparse file costs nothing to make.
    WriteFileAtomically(dir.File("large"), "");
    fs::resize_file(dir.File("large"), MaxSettingsFileBytes + 1);
    EXPECT_EQ(ReadSettingsFile(dir.File("large"), content), TSettingsFileRead::TooLarge);
    fs::resize_file(dir.File("large"), 3);
    EXPECT_EQ(ReadSettingsFile(dir.File("large"), content), TSettingsFileRead::Read);
    EXPECT_EQ(content, std::string(3, '\0'));
}

// Many pieces share one file: each is written at its offset without touching the others,
// and read back by offset and length. A read past the end gets what there is; a file that
// is not there is neither read nor made.
TEST(Files, RangesAreWrittenInPlaceAndReadBackByOffset)
{
    const TempDir dir;
    const std::string path = dir.File("store");
    WriteFileAtomically(path, "0123456789");
    const std::vector<uint8_t> piece = { 'a', 'b', 'c' };
    EXPECT_TRUE(WriteFileRange(path, 4, piece));
    EXPECT_TRUE(WriteFileRange(path, 10, piece));
    EXPECT_EQ(ReadWholeFile(path), "0123abc789abc");

    EXPECT_EQ(ReadFileRange(path, 4, 3), piece);
    EXPECT_EQ(ReadFileRange(path, 11, 5), (std::vector<uint8_t> { 'b', 'c' }));
    EXPECT_TRUE(ReadFileRange(path, 20, 5).empty());

    EXPECT_TRUE(ReadFileRange(dir.File("missing"), 0, 5).empty());
    EXPECT_FALSE(WriteFileRange(dir.File("missing"), 0, piece));
    EXPECT_FALSE(fs::exists(dir.File("missing")));
}

} // namespace
