/*
 * Tests the file commands that concern backups. The backup options command is handled only while a
 * backup dialog service is installed, and it passes the program's own load and save options to
 * that dialog. The view command creates the backup folder if it does not exist and asks the link
 * opener to open it. Each test restores the global options or folder it changes.
 */
#include "commands/BackupDialogServices.h"
#include "commands/CommandManager.h"
#include "commands/FileCommands.h"
#include "foundation/CodePages.h"
#include "foundation/CommandNumbers.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "support/LinkTestDoubles.h"
#include "support/TempDir.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace {

// Records the options it was shown and changes them as a user would.
class TFakeBackupDialog : public TBackupDialogServices
{
public:
    bool HasBackupFilesDialog() const override { return true; }
    // Keeps the address of the options it was given and changes one field, so the test can tell
    // whether the real program options were edited.
    bool ShowBackupFilesDialog(TLoadSaveOptions& options) override
    {
        Shown = &options;
        options.BackupMaxFiles = 7;
        return true;
    }

    const TLoadSaveOptions* Shown { nullptr };
};

TEST(BackupCommands, BackupOptionsRunsTheDialogOnTheProgramsOptionsOnceThereIsOne)
{
    TFileCommands commands;
    // No backup dialog service is installed yet, so the command is not handled.
    EXPECT_FALSE(commands.Handles(cmBackupOptions));

    TFakeBackupDialog dialog;
    SetBackupDialogServices(&dialog);
    TCommandManager manager;
    EXPECT_TRUE(commands.Handles(cmBackupOptions));
    // Executing the command shows the dialog on GetOptions().LoadSave, so the fake's change
    // reaches the program's options.
    commands.Execute(manager, cmBackupOptions);
    SetBackupDialogServices(nullptr);
    EXPECT_EQ(dialog.Shown, &GetOptions().LoadSave);
    EXPECT_EQ(GetOptions().LoadSave.BackupMaxFiles, 7);
    // Resetting the whole options object undoes the BackupMaxFiles change for later tests.
    GetOptions() = TOptions();
}

TEST(BackupCommands, ViewBackupsMakesTheMissingFolderAndOpensIt)
{
    TempDir dir;
    const std::string saved = GetOptionsHolder().BackupFolder;
    // The folder is two levels deep inside the temporary directory and does not exist yet.
    const std::string folder = dir.File("deep/Backup/");
    GetOptionsHolder().BackupFolder = folder;
    // The link doubles record what would have been opened instead of opening it.
    TLinkTestDoubles doubles;
    TFileCommands commands;
    TCommandManager manager;
    ASSERT_TRUE(commands.Handles(cmViewBackups));
    commands.Execute(manager, cmViewBackups);
    GetOptionsHolder().BackupFolder = saved;
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // The opener receives the folder as a UTF-16 string prefixed with "file ", and the folder now
    // exists on disk.
    EXPECT_EQ(doubles.Opener.Opened, std::vector<std::u16string> { u"file " + Utf8ToWide(folder) });
}

} // namespace
