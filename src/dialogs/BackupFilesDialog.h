#pragma once

#include "controls/StdDlgForm.h"
#include "foundation/Options.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class TBackupDialogServices;
class TUpDownEdit;

// The backup options: whether and how often to back up, the backup folder, separate
// folders per document, how many backups a document keeps and how much disk space they
// may take. It edits a working copy of the options; a new backup folder, and the backups
// it deletes, take effect at once.
class TBackupFilesForm : public TStdDlgForm
{
    Q_OBJECT

public:
    explicit TBackupFilesForm(const TLoadSaveOptions& options, QWidget* owner = nullptr);

    // The working copy.
    const TLoadSaveOptions& Options() const { return m_options; }

    // Asks for a folder, starting at the one given; none when cancelled.
    std::function<std::optional<std::string>(const std::string& start)> BrowseForFolder;
    // The total size in bytes of the file system that holds the folder; 0 when unknown.
    std::function<int64_t(const std::string& folder)> DriveTotalBytes;
    // Whether the folder is the root of a file system.
    std::function<bool(const std::string& folder)> IsDriveRoot;

    // The track bar's and the number's bounds from the size of the backup folder's drive.
    void UpdateDiskSpaceControls();
    // The space the backups take and whether there are backups to delete.
    void RefreshSize();

    QCheckBox* DoBackupChkBx() const { return m_doBackupChkBx; }
    QComboBox* TimeDiffCmbBx() const { return m_timeDiffCmbBx; }
    QLineEdit* LocatEdt() const { return m_locatEdt; }
    QPushButton* ChooseFldrBtn() const { return m_chooseFldrBtn; }
    QCheckBox* SepFldrChkBx() const { return m_sepFldrChkBx; }
    QComboBox* BackupFileNumLimitCmbBx() const { return m_backupFileNumLimitCmbBx; }
    QSlider* TrackBar() const { return m_trackBar; }
    TUpDownEdit* MaxAmountUpDnEdt() const { return m_maxAmountUpDnEdt; }
    QLabel* SizeLbl() const { return m_sizeLbl; }
    QPushButton* ViewBtn() const { return m_viewBtn; }
    QPushButton* DelBtn() const { return m_delBtn; }

protected:
    void DlgButtonClick(QObject* sender) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Shows the working copy in the controls.
    void ShowOptions();
    void ShowFolder();
    bool Updating() const { return m_updating; }
    bool HasBackups() const;

    void DoBackupChkBxClick();
    void TimeDiffCmbBxChange();
    void BackupFileNumLimitCmbBxChange();
    void SepFldrChkBxClick();
    void TrackBarChange();
    void MaxAmountUpDnEdtChange();
    void ChooseFldrBtnClick();
    void ViewBtnClick();
    void DelBtnClick();

    TLoadSaveOptions m_options;
    // Set while the controls are being filled: their change signals are not the user's.
    bool m_updating { false };
    bool m_folderChanged { false };

    QCheckBox* m_doBackupChkBx { nullptr };
    QComboBox* m_timeDiffCmbBx { nullptr };
    QLineEdit* m_locatEdt { nullptr };
    QPushButton* m_chooseFldrBtn { nullptr };
    QCheckBox* m_sepFldrChkBx { nullptr };
    QComboBox* m_backupFileNumLimitCmbBx { nullptr };
    QSlider* m_trackBar { nullptr };
    TUpDownEdit* m_maxAmountUpDnEdt { nullptr };
    QLabel* m_sizeLbl { nullptr };
    QPushButton* m_viewBtn { nullptr };
    QPushButton* m_delBtn { nullptr };
};

// Runs the Backup Files dialog on a copy of the options and copies it back on OK.
bool ShowBackupFilesDialog(TLoadSaveOptions& options);

// The dialog as the service that the Backup Options command reaches.
TBackupDialogServices& BackupFilesDialogServices();
