#include "platform/Files.h"

#include "support/TempDir.h"

#include <filesystem>
#include <system_error>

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

} // namespace
