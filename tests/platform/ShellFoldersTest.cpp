/*
 * Checks that shell folders resolve to the folders of an isolated set of user folders and exist
 * once asked for. It also checks that MoveToRecycleBin moves a file into Trash/files under the
 * user's data folder.
 */
#include "platform/ShellFolders.h"

#include "support/IsolatedUserFolders.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

TEST(ShellFolders, FollowTheUsersXdgFoldersAndAreCreated)
{
    const IsolatedUserFolders folders;
    const struct
    {
        TShellFolder Folder;
        std::string Path;
    } cases[] = {
        { TShellFolder::AppData, folders.Config() },
        { TShellFolder::CommonAppData, folders.Data() },
        { TShellFolder::Personal, folders.Documents() },
        { TShellFolder::MyPictures, folders.Home() + "/Pictures" },
    };
    for (const auto& c : cases) {
        // CommonAppData maps to the user's data folder and MyPictures to Pictures under home.
        EXPECT_EQ(GetShellFolderPath(c.Folder), c.Path);
        EXPECT_TRUE(fs::is_directory(c.Path)) << c.Path;
    }
}

TEST(ShellFolders, MoveToRecycleBinPutsTheFileInTheUsersTrash)
{
    const IsolatedUserFolders folders;
    const std::string file = folders.Root().File("gone.txt");
    std::ofstream(file) << "bye";
    EXPECT_TRUE(MoveToRecycleBin(file));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(fs::exists(folders.Data() + "/Trash/files/gone.txt"));
    // A file that does not exist cannot be moved, so the call reports false.
    EXPECT_FALSE(MoveToRecycleBin(folders.Root().File("missing.txt")));
}

} // namespace
