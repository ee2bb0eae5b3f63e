/*
 * Tests listing, sorting and clean-up of the favorites folder inside isolated user folders. The
 * program-folder cache is cleared before and after each test, so the favorites folder is looked up
 * again each time. Favorites are added through var command 200600 with the document path as
 * parameter, which creates a "name.lnk" shortcut next to the folder's other entries.
 */
#include "commands/FavoritesFolders.h"

#include "commands/CommandManager.h"
#include "foundation/Links.h"
#include "foundation/ProgramFolders.h"
#include "model/VarCommandParam.h"
#include "support/IsolatedUserFolders.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class FavoritesFoldersTest : public ::testing::Test
{
protected:
    // Members are built before the constructor body runs, so the isolated folders already exist
    // when the cache is cleared.
    FavoritesFoldersTest() { ClearProgramFolderCache(); }
    ~FavoritesFoldersTest() override { ClearProgramFolderCache(); }

    std::string Document(const std::string& name)
    {
        const std::string path = folders.Data() + "/" + name;
        std::ofstream(path) << "{\\rtf1 }";
        return path;
    }
    void AddFavorite(const std::string& path)
    {
        TVarCommand_Param param;
        param.Text = path;
        manager.ExecuteVarCommand(200600, param);
    }

    IsolatedUserFolders folders;
    TCommandManager manager;
};

TEST_F(FavoritesFoldersTest, ListsTheFolderFirstThenEachSubfolderBeforeItsNextSibling)
{
    // With no subfolders the list holds only "", the folder itself.
    EXPECT_EQ(ListFavoritesFolders(), std::vector<std::string> { "" });

    const std::string root = GetFavoritesFolder();
    for (const char* folder : { "Work/2025/Spring", "Work/2026", "Home" })
        fs::create_directories(root + folder);
    std::ofstream(root + "Work/not a folder.lnk") << "";
    // A link back up is not entered: the walk must end.
    fs::create_directory_symlink(root, root + "Work/loop");

    const std::vector<std::string> list = ListFavoritesFolders();
    // The six entries are "", Home, Work, Work/2025, Work/2025/Spring and Work/2026. The .lnk file
    // and the loop link are not listed.
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0], "");
    // Depth first: whatever stands between a folder and one of its subfolders lies inside
    // that folder too.
    for (size_t index = 1; index < list.size(); ++index) {
        const std::string parent = fs::path(list[index]).parent_path().generic_string();
        if (parent.empty())
            continue;
        const auto at = std::find(list.begin(), list.end(), parent);
        ASSERT_NE(at, list.end()) << list[index];
        for (auto between = at + 1; between != list.begin() + static_cast<ptrdiff_t>(index);
             ++between)
            EXPECT_TRUE(between->starts_with(parent + "/")) << *between;
    }

    std::vector<std::string> sorted = list;
    sorted.push_back("Work 2");
    SortFavoritesFolders(sorted);
    // In byte order ' ' sorts before '/', yet "Work 2" comes after "Work/2026": each folder's
    // subfolders stay directly after it.
    EXPECT_EQ(sorted, (std::vector<std::string> { "", "Home", "Work", "Work/2025",
                                                  "Work/2025/Spring", "Work/2026", "Work 2" }));
}

TEST_F(FavoritesFoldersTest, RemoveObsoleteDeletesOnlyShortcutsWhoseTargetsAreGone)
{
    const std::string kept = Document("kept.rtf");
    const std::string gone = Document("gone.rtf");
    AddFavorite(kept);
    AddFavorite(gone);
    const std::string root = GetFavoritesFolder();
    fs::create_directories(root + "Sub");
    fs::rename(root + "gone.rtf.lnk", root + "Sub/gone.rtf.lnk");
    // A shortcut that cannot be read is not known to be obsolete.
    std::ofstream(root + "foreign.lnk") << "\x4c\x00\x00\x00";
    fs::remove(gone);
    manager.Flags = 0;

    // The count is 1. The shortcut moved into Sub is found and removed, the unreadable one stays,
    // and cfFavoritesChanged is set.
    EXPECT_EQ(RemoveObsoleteFavorites(manager), 1u);
    EXPECT_TRUE(fs::exists(root + "kept.rtf.lnk"));
    EXPECT_TRUE(fs::exists(root + "foreign.lnk"));
    EXPECT_FALSE(fs::exists(root + "Sub/gone.rtf.lnk"));
    EXPECT_TRUE(manager.Flags & TCommandManager::cfFavoritesChanged);
}

} // namespace
