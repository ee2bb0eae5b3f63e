/*
 * Exercises the backup options dialog (TBackupFilesForm), the dialog that deletes per-document
 * backups (TDelBackupFilesForm) and the question asked when the backup folder moves
 * (AskChangeSystemFolder), all against a temporary backup folder. The fixture points the
 * process-wide backup folder at that directory and seeds two user files that housekeeping must
 * leave alone. It restores the folder afterwards. Yes/Cancel prompts are answered by queuing mrYes
 * or mrCancel in the link test doubles before the action, and the texts shown are read back from
 * Messages(). Modal dialogs are driven by a zero-delay QTimer shot, which must be queued before
 * the call that opens them. Drive size and folder browsing come from function members on the form,
 * which the tests replace.
 */
#include "dialogs/BackupFilesDialog.h"

#include "controls/DlgButtons.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "dialogs/ChangeSystemFolderDialog.h"
#include "dialogs/DeleteBackupFilesDialog.h"
#include "foundation/OptionsHolder.h"
#include "support/LinkTestDoubles.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Expected whenever a change would delete every backup: toggling per-document folders, or choosing
// the count at index 0 while per-document folders are on. Compared verbatim, the \r included.
const std::string RemoveAllQuestion =
    "Toggling this option will remove all current backup files.\rWould you like to proceed?";
// Expected before a smaller count removes older backups. It is also compared verbatim, so a
// wording change in the dialog must be mirrored here.
const std::string TrimQuestion =
    "Pelorind is about to remove excess backup files.\rWould you like to proceed?";

// A backup folder of its own, with the user's own files in it that no housekeeping may
// touch.
class BackupDialogsTest : public ::testing::Test
{
protected:
    // Everything is set up before any form is built, because each test constructs its form from
    // this state.
    BackupDialogsTest()
    {
        // Saved first so the destructor can put back the global setting, which outlives this
        // fixture.
        m_savedFolder = GetOptionsHolder().BackupFolder;
        // Folder() ends in "/", and later checks compare the holder's value including that slash.
        GetOptionsHolder().BackupFolder = Folder();
        Write("notes.txt");
        Write("a.rtf");
        // Backups sit flat in the folder by default. Tests that need per-document subfolders set
        // the flag again before building the form.
        options.Flags &= static_cast<uint16_t>(~TLoadSaveOptions::lsBackupFolderPerDocument);
        // A fresh form shows this value as the count combo's current index (5), and the value
        // follows the index from then on.
        options.BackupMaxFiles = 5; // 10 backups
    }
    ~BackupDialogsTest() override { GetOptionsHolder().BackupFolder = m_savedFolder; }

    // The trailing slash matches how the dialog stores a chosen folder (compare the move test).
    std::string Folder() const { return dir.Path().string() + "/"; }
    // The size limit's bounds follow the backup folder's drive: the form measures a drive
    // of 500 GB, whatever drive (or none that can be measured) the test runs on.
    static void OnAKnownDrive(TBackupFilesForm& form)
    {
        // 512000 MiB gives a 500 GB drive. The product needs int64_t because it overflows 32 bits.
        // The size-limit test traces the derived bounds: 512000 / 5 = 102400.
        form.DriveTotalBytes = [](const std::string&) { return int64_t { 512000 } * 1048576; };
        // Re-derives the size controls from the stub. Without this call they keep the bounds they
        // got before the stub was set.
        form.UpdateDiskSpaceControls();
    }
    void Write(const std::string& relative)
    {
        const fs::path path = dir.Path() / relative;
        // Creates intermediate folders so paths such as "Report.rtf/x" work. Each file holds its
        // own relative name, so none is empty.
        fs::create_directories(path.parent_path());
        std::ofstream(path) << relative;
    }
    // Every file under the backup folder, relative to it.
    std::set<std::string> Files() const
    {
        std::set<std::string> files;
        // Recursive so per-document subfolders are counted. Only regular files are listed, so an
        // empty leftover directory does not show up here and is checked with fs::exists instead.
        for (const auto& entry : fs::recursive_directory_iterator(dir.Path()))
            if (entry.is_regular_file())
                files.insert(fs::relative(entry.path(), dir.Path()).string());
        return files;
    }
    bool UserFilesSurvive() const
    {
        const std::set<std::string> files = Files();
        // These are the two files written by the constructor.
        return files.contains("notes.txt") && files.contains("a.rtf");
    }
    // Five backups of Report.rtf, oldest first, in the folder given ("" or "Report.rtf/").
    void WriteReportBackups(const std::string& subfolder)
    {
        // The names differ only in the stamp, which rises from first to last. The trim test shows
        // the dialog keeps the later ones.
        for (const char* stamp : { "01", "02", "03", "04", "05" })
            Write(subfolder + "Report 24-03-" + stamp + " 0907.rtf");
    }

    TempDir dir;
    // Records every message shown and hands out the queued answers in order.
    TLinkTestDoubles doubles;
    // This is the copy the form starts from. form.Options() returns the form's edited values.
    TLoadSaveOptions options;

private:
    std::string m_savedFolder;
};

TEST_F(BackupDialogsTest, ASmallerCountTrimsAfterYesAndKeepsEverythingAfterCancel)
{
    WriteReportBackups("");
    TBackupFilesForm form(options);
    QComboBox& count = *form.BackupFileNumLimitCmbBx();

    // The question is asked synchronously inside the combo's change, so the answer must be queued
    // first.
    doubles.Answers().push_back(mrCancel);
    count.setCurrentIndex(2); // 3 backups
    EXPECT_EQ(doubles.Messages(), std::vector<std::string> { TrimQuestion });
    // After Cancel, the value, the combo's index and all 7 files (5 backups plus 2 user files)
    // stay as they were.
    EXPECT_EQ(form.Options().BackupMaxFiles, 5);
    EXPECT_EQ(count.currentIndex(), 5);
    EXPECT_EQ(Files().size(), 7u);

    // After Yes at index 2, the value becomes 2 and the two oldest backups go, leaving 03, 04 and
    // 05.
    doubles.Answers().push_back(mrYes);
    count.setCurrentIndex(2);
    EXPECT_EQ(form.Options().BackupMaxFiles, 2);
    EXPECT_EQ(Files(),
              (std::set<std::string> { "notes.txt", "a.rtf", "Report 24-03-03 0907.rtf",
                                       "Report 24-03-04 0907.rtf", "Report 24-03-05 0907.rtf" }));

    // A larger count asks nothing.
    doubles.Messages().clear();
    // Raising the count removes nothing, so no question is asked and the value is taken directly.
    count.setCurrentIndex(9);
    EXPECT_TRUE(doubles.Messages().empty());
    EXPECT_EQ(form.Options().BackupMaxFiles, 9);
}

TEST_F(BackupDialogsTest, OneBackupWithSeparateFoldersAsksToRemoveAllBackups)
{
    // With the flag on, the backups live in a subfolder named after the document.
    options.Flags |= TLoadSaveOptions::lsBackupFolderPerDocument;
    WriteReportBackups("Report.rtf/");
    // A user file placed inside a backup subfolder must survive the removal.
    Write("Report.rtf/my own.txt");
    TBackupFilesForm form(options);
    EXPECT_TRUE(form.SepFldrChkBx()->isChecked());

    doubles.Answers().push_back(mrCancel);
    // With per-document folders on, index 0 asks the remove-all question instead of the trim
    // question.
    form.BackupFileNumLimitCmbBx()->setCurrentIndex(0);
    EXPECT_EQ(doubles.Messages(), std::vector<std::string> { RemoveAllQuestion });
    EXPECT_EQ(form.Options().BackupMaxFiles, 5);
    // 8 files in total: 5 backups, the user's file in the subfolder, and the 2 seeded files.
    EXPECT_EQ(Files().size(), 8u);

    doubles.Answers().push_back(mrYes);
    form.BackupFileNumLimitCmbBx()->setCurrentIndex(0);
    EXPECT_EQ(form.Options().BackupMaxFiles, 0);
    // Only backups go. The user's file keeps its subfolder in place.
    EXPECT_EQ(Files(), (std::set<std::string> { "notes.txt", "a.rtf", "Report.rtf/my own.txt" }));
    // With nothing left to back up, the separate-folder box is both disabled and cleared, and
    // Delete is disabled.
    EXPECT_FALSE(form.SepFldrChkBx()->isEnabled());
    EXPECT_FALSE(form.SepFldrChkBx()->isChecked());
    EXPECT_FALSE(form.DelBtn()->isEnabled());
}

TEST_F(BackupDialogsTest, TogglingSeparateFoldersRemovesOnlyBackupsAfterYes)
{
    WriteReportBackups("");
    TBackupFilesForm form(options);
    // Delete is enabled because backups exist.
    EXPECT_TRUE(form.DelBtn()->isEnabled());

    doubles.Answers().push_back(mrCancel);
    // Cancel leaves the box, the flag and all 7 files unchanged.
    form.SepFldrChkBx()->click();
    EXPECT_FALSE(form.SepFldrChkBx()->isChecked());
    EXPECT_FALSE(form.Options().Flags & TLoadSaveOptions::lsBackupFolderPerDocument);
    EXPECT_EQ(Files().size(), 7u);

    doubles.Answers().push_back(mrYes);
    // Yes flips the flag and removes the five flat backups, but not the user's files.
    form.SepFldrChkBx()->click();
    EXPECT_EQ(doubles.Messages(),
              (std::vector<std::string> { RemoveAllQuestion, RemoveAllQuestion }));
    EXPECT_TRUE(form.SepFldrChkBx()->isChecked());
    EXPECT_TRUE(form.Options().Flags & TLoadSaveOptions::lsBackupFolderPerDocument);
    EXPECT_EQ(Files(), (std::set<std::string> { "notes.txt", "a.rtf" }));

    // Without backups nothing is asked.
    form.SepFldrChkBx()->click();
    // Still 2 messages: the last toggle found no backups, so it changed the flag without asking.
    EXPECT_EQ(doubles.Messages().size(), 2u);
    EXPECT_FALSE(form.SepFldrChkBx()->isChecked());
}

TEST_F(BackupDialogsTest, DeleteWithNothingCheckedSaysSoAndStays)
{
    WriteReportBackups("");
    // The list has one entry per document, named from the backup files in the root.
    TDelBackupFilesForm form(Folder());
    ASSERT_EQ(form.ChkLstBx()->count(), 1);
    EXPECT_EQ(form.ChkLstBx()->item(0)->text(), QStringLiteral("Report.rtf"));
    // With nothing checked, Delete shows a message and leaves ModalResult at 0, so the form stays
    // open.
    form.DeleteBtn()->click();
    EXPECT_EQ(doubles.Messages(),
              std::vector<std::string> { "Please specify documents whose backup files you want "
                                         "to delete." });
    EXPECT_EQ(form.ModalResult(), 0);
    EXPECT_EQ(Files().size(), 7u);
}

TEST_F(BackupDialogsTest, DeleteRemovesOnlyTheBackupsOfTheCheckedDocuments)
{
    // Three documents in mixed layouts: two in subfolders and one flat in the root, giving three
    // list entries.
    WriteReportBackups("Report.rtf/");
    Write("Letter.odt/Letter 24-01-01 1200.odt");
    Write("Plan 23-12-31 2359.txt");
    TDelBackupFilesForm form(Folder());
    ASSERT_EQ(form.ChkLstBx()->count(), 3);
    // The row is found by text because the list's order is not asserted.
    for (int row = 0; row < form.ChkLstBx()->count(); ++row)
        if (form.ChkLstBx()->item(row)->text() == QStringLiteral("Report.rtf"))
            form.ChkLstBx()->item(row)->setCheckState(Qt::Checked);
    form.DeleteBtn()->click();
    EXPECT_EQ(form.ModalResult(), mrOk);
    EXPECT_EQ(Files(),
              (std::set<std::string> { "notes.txt", "a.rtf", "Letter.odt/Letter 24-01-01 1200.odt",
                                       "Plan 23-12-31 2359.txt" }));
    // Unlike the remove-all case above, no user file remains in it, so the Report.rtf subfolder
    // itself goes.
    EXPECT_FALSE(fs::exists(dir.Path() / "Report.rtf"));
}

TEST_F(BackupDialogsTest, DeleteWithEveryEntryCheckedKeepsTheUsersOwnFiles)
{
    WriteReportBackups("Report.rtf/");
    Write("Plan 23-12-31 2359.txt");
    TDelBackupFilesForm form(Folder());
    // Every entry is checked, yet only backups are deleted, and the backup folder itself is kept.
    form.SelectAllBtn()->click();
    form.DeleteBtn()->click();
    EXPECT_EQ(form.ModalResult(), mrOk);
    EXPECT_EQ(Files(), (std::set<std::string> { "notes.txt", "a.rtf" }));
    EXPECT_TRUE(fs::is_directory(dir.Path()));
}

TEST_F(BackupDialogsTest, ADriveRootIsRefusedAndAskedAgain)
{
    TBackupFilesForm form(options);
    int browsed = 0;
    // The first browse returns a drive root. The second returns nullopt, as a user cancelling
    // would.
    form.BrowseForFolder = [&browsed](const std::string&) -> std::optional<std::string> {
        return ++browsed == 1 ? std::optional<std::string>("/") : std::nullopt;
    };
    form.ChooseFldrBtn()->click();
    // A refused root reopens the browser, which is why it is called twice.
    EXPECT_EQ(browsed, 2);
    EXPECT_EQ(doubles.Messages(),
              std::vector<std::string> {
                  "Backups cannot be saved to a drive root. Please select another folder." });
    // Nothing was moved, so the folder setting is unchanged.
    EXPECT_EQ(GetOptionsHolder().BackupFolder, Folder());
    // The Cancel button keeps its caption. Compare "Close" after a real move below.
    EXPECT_EQ(form.DlgButtons().RowButtons()[bkCancel]->text(), QStringLiteral("Cancel"));
}

// Answers the folder question with the radio button given, once it is shown.
void AnswerFolderQuestion(int button, bool& overwriteWasOffered)
{
    // A zero-delay shot runs inside the modal dialog's event loop, so the caller must queue it
    // before the click that opens the dialog.
    QTimer::singleShot(0, [button, &overwriteWasOffered] {
        auto* form = qobject_cast<TChangeSysFolderFrm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        // The dialog opens on the first choice with overwrite disabled.
        EXPECT_TRUE(form->RadBtn1()->isChecked());
        EXPECT_FALSE(form->OverwriteChkBx()->isEnabled());
        QRadioButton* choice[] = { form->RadBtn1(), form->RadBtn2(), form->RadBtn3() };
        choice[button]->setChecked(true);
        // Records whether the chosen button enables overwrite. In the move test, button 2 does.
        overwriteWasOffered = form->OverwriteChkBx()->isEnabled();
        form->DlgButtons().RowButtons()[bkOk]->click();
    });
}

TEST(ChangeSysFolderFrm, TheCheckedButtonGivesTheActionAndOverwriteFollowsTheBox)
{
    // The returned action is expected to equal the index of the checked button: 0, 1 or 2.
    for (const int button : { 0, 1, 2 }) {
        SCOPED_TRACE(button);
        QTimer::singleShot(0, [button] {
            auto* form = qobject_cast<TChangeSysFolderFrm*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            QRadioButton* choice[] = { form->RadBtn1(), form->RadBtn2(), form->RadBtn3() };
            choice[button]->setChecked(true);
            // Checked for every choice. The test expects overwrite true each time, so the result
            // reports the box as it stands.
            form->OverwriteChkBx()->setChecked(true);
            form->DlgButtons().RowButtons()[bkOk]->click();
        });
        int32_t action = -1;
        bool overwrite = false;
        EXPECT_TRUE(AskChangeSystemFolder(action, overwrite));
        EXPECT_EQ(action, button);
        EXPECT_TRUE(overwrite);
    }
    // On Cancel the call returns false and leaves action at its incoming -1.
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TChangeSysFolderFrm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->DlgButtons().RowButtons()[bkCancel]->click();
    });
    int32_t action = -1;
    bool overwrite = false;
    EXPECT_FALSE(AskChangeSystemFolder(action, overwrite));
    EXPECT_EQ(action, -1);
}

TEST_F(BackupDialogsTest, MovingTheFolderTakesItsFilesAndCancelBecomesClose)
{
    WriteReportBackups("");
    TempDir target;
    TBackupFilesForm form(options);
    // The drive stub is needed because the move re-measures the new folder's drive for the size
    // controls.
    OnAKnownDrive(form);
    form.BrowseForFolder = [&target](const std::string&) -> std::optional<std::string> {
        return target.Path().string();
    };
    bool overwriteWasOffered = false;
    // Button 2 is the choice whose overwrite box is checked as enabled.
    AnswerFolderQuestion(2, overwriteWasOffered);
    // The count is changed before the move and checked after Close, to show the move keeps pending
    // edits.
    form.BackupFileNumLimitCmbBx()->setCurrentIndex(7);
    form.ChooseFldrBtn()->click();

    EXPECT_TRUE(overwriteWasOffered);
    // The chosen path gets the trailing slash appended.
    EXPECT_EQ(GetOptionsHolder().BackupFolder, target.Path().string() + "/");
    EXPECT_EQ(form.LocatEdt()->text().toStdString(), target.Path().string() + "/");
    // Everything moved, including the user's notes.txt (now in the target). The old folder itself
    // is kept.
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(fs::is_directory(dir.Path()));
    EXPECT_TRUE(fs::exists(target.Path() / "Report 24-03-05 0907.rtf"));
    EXPECT_TRUE(fs::exists(target.Path() / "notes.txt"));

    TDlgButton& cancel = *form.DlgButtons().RowButtons()[bkCancel];
    // After a move the Cancel button becomes Close.
    EXPECT_EQ(cancel.text(), QStringLiteral("Close"));
    // The form is shown so the click can close it with a result.
    form.show();
    cancel.click();
    // Close accepts rather than rejects, so the edited options still count.
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(form.Options().BackupMaxFiles, 7);
}

TEST_F(BackupDialogsTest, TheSizeLimitRunsToAFifthOfTheDrive)
{
    TBackupFilesForm form(options);
    OnAKnownDrive(form);
    // 102400 = 512000 MiB / 5, the tick is a tenth of that range (10240), and the edit shares the
    // same maximum.
    EXPECT_EQ(form.TrackBar()->minimum(), 1);
    EXPECT_EQ(form.TrackBar()->maximum(), 102400);
    EXPECT_EQ(form.TrackBar()->tickInterval(), 10240);
    EXPECT_EQ(form.MaxAmountUpDnEdt()->Max(), 102400);
    EXPECT_EQ(form.TrackBar()->value(), 100);

    // The slider and the up-down edit stay in step in both directions.
    form.TrackBar()->setValue(2048);
    EXPECT_EQ(form.Options().BackupMaxAmount, 2048);
    EXPECT_EQ(form.MaxAmountUpDnEdt()->Value(), 2048);
    // A trailing " MB" is accepted, and the number alone (300) is stored.
    form.MaxAmountUpDnEdt()->setText(QStringLiteral("300 MB"));
    EXPECT_EQ(form.Options().BackupMaxAmount, 300);
    EXPECT_EQ(form.TrackBar()->value(), 300);
}

TEST_F(BackupDialogsTest, OkWithAnInvalidNumberStaysOpenAndOkCopiesTheOptionsBack)
{
    TBackupFilesForm form(options);
    OnAKnownDrive(form);
    form.show();
    // "lots" is not a number, so Ok shows a message and leaves the form open with ModalResult 0.
    form.MaxAmountUpDnEdt()->setText(QStringLiteral("lots"));
    form.DlgButtons().RowButtons()[bkOk]->click();
    EXPECT_EQ(form.ModalResult(), 0);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(doubles.Messages(), std::vector<std::string> { "The specified number is invalid." });

    form.MaxAmountUpDnEdt()->setText(QStringLiteral("250"));
    // One click flips lsCreateBackups relative to the starting options, hence the complement
    // compared below.
    form.DoBackupChkBx()->click();
    form.DlgButtons().RowButtons()[bkOk]->click();
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(form.Options().BackupMaxAmount, 250);
    EXPECT_EQ(form.Options().Flags & TLoadSaveOptions::lsCreateBackups,
              ~options.Flags & TLoadSaveOptions::lsCreateBackups);
    // The time-difference combo is enabled exactly when backups are on.
    EXPECT_EQ(form.TimeDiffCmbBx()->isEnabled(), form.DoBackupChkBx()->isChecked());
}

} // namespace
