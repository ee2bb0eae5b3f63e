/*
 * Tests the favourites dialogs: the folder chooser, which lists favourites subfolders by depth and
 * preselects the remembered one, and the organize form, which adds shortcuts through the document
 * dialog services and removes shortcuts whose documents are gone. The fixture isolates the user
 * folders so that GetFavoritesFolder resolves inside them. It clears the program folder cache at
 * both ends of each test and also clears the remembered subfolder option, which is process-wide.
 * TChosenDocuments stands in for the open dialog: it records each title it is asked with and
 * answers with a fixed file list.
 */
#include "dialogs/FavoritesDialogs.h"

#include "commands/CommandManager.h"
#include "controls/DlgButtons.h"
#include "documents/DocumentDialogServices.h"
#include "foundation/Options.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ScopeGuard.h"
#include "model/VarCommandParam.h"
#include "support/IsolatedUserFolders.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The titled open dialog chooses the files given.
class TChosenDocuments : public TDocumentDialogServices
{
public:
    // Keeps the title so the test can check which dialog asked, then answers as if the user had
    // picked every file in Files.
    std::vector<std::string> ShowOpenDialogTitled(const std::string& title) override
    {
        Titles.push_back(title);
        return Files;
    }

    std::vector<std::string> Files;
    std::vector<std::string> Titles;
};

class FavoritesDialogsTest : public ::testing::Test
{
protected:
    FavoritesDialogsTest() { ClearProgramFolderCache(); }
    ~FavoritesDialogsTest() override
    {
        // The remembered subfolder lives in the global options, so a value left here would
        // preselect a folder in the next test's chooser.
        GetOptions().Internal.LastFavoritesSubfolder.clear();
        ClearProgramFolderCache();
    }

    std::string Document(const std::string& name)
    {
        // The file only has to exist on disk so that a shortcut can point at it, and deleting it
        // later makes that shortcut obsolete.
        const std::string path = folders.Data() + "/" + name;
        std::ofstream(path) << "{\\rtf1 }";
        return path;
    }

    IsolatedUserFolders folders;
    TCommandManager manager;
};

TEST_F(FavoritesDialogsTest, TheChooserIndentsEachLevelAndSelectsTheLastFolderChosen)
{
    GetOptions().Internal.LastFavoritesSubfolder = "Work/2026";
    // The empty name is the favourites root, shown as "Favorites". Each level adds five spaces and
    // shows only its last part: "Home" gets 5 spaces, while "Work/2026" gets 10 spaces and the
    // text "2026".
    TAddToFavFrm form({ "", "Home", "Work", "Work/2026" });
    QListWidget* list = form.LstBx();
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Favorites"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("     Home"));
    EXPECT_EQ(list->item(3)->text(), QStringLiteral("          2026"));
    EXPECT_EQ(form.ChosenFolder(), "Work/2026");

    // A folder that is gone: the favourites folder itself.
    GetOptions().Internal.LastFavoritesSubfolder = "Gone";
    // "Gone" is not among the folders offered, so the choice falls back to the root, whose name is
    // the empty string.
    TAddToFavFrm other({ "", "Home" });
    EXPECT_EQ(other.ChosenFolder(), "");
}

TEST_F(FavoritesDialogsTest, OrganizeAddsDocumentsAndRemovesObsoleteShortcuts)
{
    TChosenDocuments dialogs;
    SetDocumentDialogServices(&dialogs);
    // The guard uninstalls the fake services even when an ASSERT leaves the test early, so no
    // later test sees a pointer to this local object.
    const TScopeGuard restore([] { SetDocumentDialogServices(nullptr); });
    const std::string kept = Document("kept.rtf");
    const std::string gone = Document("gone.rtf");
    dialogs.Files = { kept, gone };

    TOrgFavForm form;
    form.Manager = &manager;
    std::vector<std::string> opened;
    form.OpenFolder = [&opened](const std::string& folder) { opened.push_back(folder); };
    form.resize(440, form.height());
    // The edit shows the folder without the trailing slash that GetFavoritesFolder includes.
    EXPECT_EQ(form.FldrEdt()->text().toStdString() + "/", GetFavoritesFolder());

    // No subfolders: the shortcuts go straight into the favourites folder.
    QTest::mouseClick(form.AddBtn(), Qt::LeftButton);
    EXPECT_EQ(dialogs.Titles, std::vector<std::string> { "Add Documents To Favorites" });
    const std::string root = GetFavoritesFolder();
    EXPECT_TRUE(fs::exists(root + "kept.rtf.lnk"));
    EXPECT_TRUE(fs::exists(root + "gone.rtf.lnk"));

    // Deleting the target makes its shortcut obsolete. Remove then deletes only that shortcut and
    // is left disabled.
    fs::remove(gone);
    QTest::mouseClick(form.RmvBtn(), Qt::LeftButton);
    EXPECT_TRUE(fs::exists(root + "kept.rtf.lnk"));
    EXPECT_FALSE(fs::exists(root + "gone.rtf.lnk"));
    EXPECT_FALSE(form.RmvBtn()->isEnabled());

    QTest::mouseClick(form.ViewBtn(), Qt::LeftButton);
    // View hands the shown folder to OpenFolder, so the test captures the root instead of opening
    // a window.
    EXPECT_EQ(opened, std::vector<std::string> { root });

    // The images are written for inspection by eye; nothing here checks them.
    form.grab().save(QStringLiteral("/tmp/organize-favorites.png"));
    TAddToFavFrm chooser({ "", "Home", "Work", "Work/2026" });
    chooser.grab().save(QStringLiteral("/tmp/add-to-favorites.png"));
}

} // namespace
