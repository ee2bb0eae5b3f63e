/*
 * Builds and runs the backup options dialog. The form copies the given load/save options, clamps
 * their indexes, fills the controls from that working copy, writes each user change back to it and
 * then calls ShowOptions so dependent controls follow. While controls are being filled, the
 * m_updating flag is set through a scope guard, so their change signals do not feed back into the
 * options. Lowering the backup count or toggling per-document folders can delete backups on disk
 * at once, after a confirmation. Choosing a new folder can copy or move the old folder's contents
 * and stores the folder in the options holder immediately; ShowBackupFilesDialog copies the
 * working copy back only on OK.
 */
#include "dialogs/BackupFilesDialog.h"

#include "commands/BackupDialogServices.h"
#include "commands/CommandManager.h"
#include "controls/DlgButtons.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "controls/WorkArea.h"
#include "dialogs/ChangeSystemFolderDialog.h"
#include "dialogs/DeleteBackupFilesDialog.h"
#include "documents/BackupFiles.h"
#include "foundation/CommandNumbers.h"
#include "foundation/DisplayText.h"
#include "foundation/Folders.h"
#include "foundation/MessageDialog.h"
#include "foundation/OptionsHolder.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ScopeGuard.h"
#include "platform/Drives.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <filesystem>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStorageInfo>

namespace {

constexpr int32_t HelpTopicBackupFiles = 31000;
// Smallest width the constructor gives the form; a wider size hint wins.
constexpr int32_t ClientWidth = 430;
// 1024 × 1024: drive sizes are divided by this to get whole megabytes for the disk space limit.
constexpr int64_t BytesPerMegabyte = 1048576;
// The share of the drive the backups may be given at most, in percent.
constexpr int64_t MaxDriveShare = 20;

// One text per interval choice, in the order BackupMinDiff indexes, so the combo box rows match
// the range the constructor clamps that index to.
constexpr std::array<const char*, BackupIntervalChoices> IntervalTexts {
    "1 minute",   "2 minutes",  "5 minutes", "10 minutes", "15 minutes", "20 minutes",
    "30 minutes", "45 minutes", "1 hour",    "2 hours",    "3 hours",    "4 hours",
    "5 hours",    "6 hours",    "9 hours",   "12 hours",   "24 hours",
};

// Asked before a change that deletes every backup in the folder: toggling separate folders, or
// dropping to the first count while separate folders are on.
const char* const RemoveAllQuestion =
    "Toggling this option will remove all current backup files.\rWould you like to proceed?";
// Asked before the backup count is lowered while backups exist.
const char* const TrimQuestion =
    "Pelorind is about to remove excess backup files.\rWould you like to proceed?";

// Sets or clears the bits of flag in options.Flags; the cast brings the promoted int result back
// to uint16_t.
void SetFlag(TLoadSaveOptions& options, uint16_t flag, bool on)
{
    options.Flags = static_cast<uint16_t>(on ? options.Flags | flag : options.Flags & ~flag);
}

// True only when the user picks Yes; any other result counts as no.
bool UserAgrees(const char* question)
{
    return MessageDialog(question, mtConfirm, ButtonSet({ mbYes, mbCancel })) == mrYes;
}

// The path without a trailing "/" ("/" itself stays), "." and ".." resolved.
std::string NormalFolderPath(const std::string& path)
{
    // lexically_normal works on the text alone, so the folder need not exist and links are not
    // followed; e.g. "/a/b/../c/" becomes "/a/c/", and the loop then strips it to "/a/c".
    std::string normal = std::filesystem::path(path).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

// Gives nullopt on cancel, because the Qt dialog then returns an empty string.
std::optional<std::string> BrowseWithFileDialog(QWidget* owner, const std::string& start)
{
    const QString chosen = QFileDialog::getExistingDirectory(
        owner, QStringLiteral("Choose a folder for your backups:"), QString::fromStdString(start));
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.toStdString();
}

// The folder's file system, or the program's when the folder cannot be entered.
int64_t StorageTotalBytes(const std::string& folder)
{
    // An invalid or unready storage, e.g. for a folder that does not exist yet, is replaced by the
    // program directory's; max turns a negative byte count into 0.
    QStorageInfo storage(QString::fromStdString(folder));
    if (!storage.isValid() || !storage.isReady())
        storage = QStorageInfo(QCoreApplication::applicationDirPath());
    return std::max<int64_t>(0, storage.bytesTotal());
}

// True for "/" and for any folder whose normalized path equals the mount point GetPathMountPoint
// reports for it.
bool IsFileSystemRoot(const std::string& folder)
{
    const std::string normal = NormalFolderPath(folder);
    return normal == "/" || GetPathMountPoint(normal) == normal;
}

// Lets code that only knows TBackupDialogServices open this dialog; the :: prefix reaches the free
// function rather than this member of the same name.
class TBackupFilesDialogServices final : public TBackupDialogServices
{
public:
    bool HasBackupFilesDialog() const override { return true; }
    bool ShowBackupFilesDialog(TLoadSaveOptions& options) override
    {
        return ::ShowBackupFilesDialog(options);
    }
};

} // namespace

TBackupFilesForm::TBackupFilesForm(const TLoadSaveOptions& options, QWidget* owner)
    : TStdDlgForm(owner), m_options(options)
{
    // Settings are untrusted: indexes beyond the lists mean their last entries.
    m_options.BackupMinDiff = std::clamp(m_options.BackupMinDiff, 0, BackupIntervalChoices - 1);
    // BackupMaxFiles indexes the count combo box, so it must lie in 0 to BackupCountChoices - 1.
    m_options.BackupMaxFiles = std::clamp(m_options.BackupMaxFiles, 0, BackupCountChoices - 1);
    // At least 1 MB, which matches the minimum of the slider and the number box.
    m_options.BackupMaxAmount = std::max(m_options.BackupMaxAmount, 1);

    // Defaults for the three public function members; they can be replaced, and each caller checks
    // for an empty function before calling it.
    BrowseForFolder = [this](const std::string& start) {
        return BrowseWithFileDialog(this, start);
    };
    DriveTotalBytes = StorageTotalBytes;
    IsDriveRoot = IsFileSystemRoot;

    setWindowTitle(QStringLiteral("Backup Files"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpTopic(HelpTopicBackupFiles);

    // Buttons made here do not take the default role when they get focus.
    const auto button = [this](const QString& caption) {
        auto* made = new QPushButton(caption, this);
        made->setAutoDefault(false);
        return made;
    };
    m_doBackupChkBx = new QCheckBox(QStringLiteral("&Back up every"), this);
    m_timeDiffCmbBx = new QComboBox(this);
    for (const char* text : IntervalTexts)
        m_timeDiffCmbBx->addItem(QString::fromLatin1(text));
    auto* folderLbl = new QLabel(QStringLiteral("Backup &Folder:"), this);
    m_locatEdt = new QLineEdit(this);
    m_locatEdt->setReadOnly(true);
    folderLbl->setBuddy(m_locatEdt);
    m_chooseFldrBtn = button(QStringLiteral("Br&owse..."));
    m_sepFldrChkBx =
        new QCheckBox(QStringLiteral("Each document has a &separate backup sub-folder"), this);
    auto* countLbl =
        new QLabel(QStringLiteral("Maximum &number of backup files for a document:"), this);
    m_backupFileNumLimitCmbBx = new QComboBox(this);
    countLbl->setBuddy(m_backupFileNumLimitCmbBx);
    for (int32_t index = 0; index < BackupCountChoices; ++index) {
        // No limit means the unlimited choice, which is shown as "Max".
        const std::optional<int32_t> limit = BackupCountLimit(index);
        m_backupFileNumLimitCmbBx->addItem(limit ? QString::number(*limit) : QStringLiteral("Max"));
    }
    auto* amountLbl =
        new QLabel(QStringLiteral("Maximum amount of disk space to use for backup files:"), this);
    m_trackBar = new QSlider(Qt::Horizontal, this);
    m_trackBar->setTickPosition(QSlider::TicksBelow);
    m_maxAmountUpDnEdt = new TUpDownEdit(this);
    m_maxAmountUpDnEdt->SetNrOfDigitsAfterSeparator(0);
    m_maxAmountUpDnEdt->SetTailString(QStringLiteral(" MB"));
    m_maxAmountUpDnEdt->SetIncrement(1);
    m_maxAmountUpDnEdt->setFixedWidth(90);
    m_sizeLbl = new QLabel(this);
    m_viewBtn = button(QStringLiteral("&View Backups..."));
    m_delBtn = button(QStringLiteral("&Delete Backup Files..."));

    auto* grid = new QGridLayout(this);
    const TDlgButtons& row = DlgButtons();
    // The bottom margin leaves room for the base form's button row, which is not part of this
    // grid.
    grid->setContentsMargins(10, 10, 10, row.BottomMargin + row.ButtonHeight + 14);
    grid->setVerticalSpacing(6);
    auto* interval = new QHBoxLayout;
    interval->addWidget(m_doBackupChkBx);
    interval->addWidget(m_timeDiffCmbBx);
    interval->addStretch();
    grid->addLayout(interval, 0, 0, 1, 2);
    grid->addWidget(folderLbl, 1, 0, 1, 2);
    grid->addWidget(m_locatEdt, 2, 0);
    grid->addWidget(m_chooseFldrBtn, 2, 1);
    grid->addWidget(m_sepFldrChkBx, 3, 0, 1, 2);
    auto* count = new QHBoxLayout;
    count->addWidget(countLbl);
    count->addWidget(m_backupFileNumLimitCmbBx);
    count->addStretch();
    grid->addLayout(count, 4, 0, 1, 2);
    grid->addWidget(amountLbl, 5, 0, 1, 2);
    auto* amount = new QHBoxLayout;
    amount->addWidget(m_trackBar, 1);
    amount->addSpacing(6);
    amount->addWidget(m_maxAmountUpDnEdt);
    // The spin button sits right of the box on the form itself.
    amount->addSpacing(m_maxAmountUpDnEdt->SpinButton()->sizeHint().width() + 2);
    grid->addLayout(amount, 6, 0, 1, 2);
    grid->addWidget(m_sizeLbl, 7, 0, 1, 2);
    auto* actions = new QHBoxLayout;
    actions->addWidget(m_viewBtn);
    actions->addWidget(m_delBtn);
    actions->addStretch();
    grid->addLayout(actions, 8, 0, 1, 2);
    grid->setRowStretch(9, 1);
    grid->setColumnStretch(0, 1);

    connect(m_doBackupChkBx, &QCheckBox::toggled, this, &TBackupFilesForm::DoBackupChkBxClick);
    connect(m_timeDiffCmbBx, &QComboBox::currentIndexChanged, this,
            &TBackupFilesForm::TimeDiffCmbBxChange);
    connect(m_backupFileNumLimitCmbBx, &QComboBox::currentIndexChanged, this,
            &TBackupFilesForm::BackupFileNumLimitCmbBxChange);
    connect(m_sepFldrChkBx, &QCheckBox::toggled, this, &TBackupFilesForm::SepFldrChkBxClick);
    connect(m_trackBar, &QSlider::valueChanged, this, &TBackupFilesForm::TrackBarChange);
    connect(m_maxAmountUpDnEdt, &TValidationEdit::valueChanged, this,
            &TBackupFilesForm::MaxAmountUpDnEdtChange);
    connect(m_chooseFldrBtn, &QPushButton::clicked, this, &TBackupFilesForm::ChooseFldrBtnClick);
    connect(m_viewBtn, &QPushButton::clicked, this, &TBackupFilesForm::ViewBtnClick);
    connect(m_delBtn, &QPushButton::clicked, this, &TBackupFilesForm::DelBtnClick);
    // Files may have come or gone while the user was in another program.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive)
                    RefreshSize();
            });

    // Order matters: the slider range must be set before ShowOptions sets the slider value.
    // Otherwise QSlider would clamp BackupMaxAmount to its default range.
    ShowFolder();
    UpdateDiskSpaceControls();
    RefreshSize();
    ShowOptions();
    // At least ClientWidth wide, then centred on the work area.
    resize(std::max(ClientWidth, sizeHint().width()), sizeHint().height());
    const QRect workArea = GetWorkArea();
    move(workArea.center() - QPoint(width() / 2, height() / 2));
}

void TBackupFilesForm::UpdateDiskSpaceControls()
{
    const int64_t totalBytes = DriveTotalBytes ? DriveTotalBytes(GetBackupFolder()) : 0;
    const int64_t megabytes = totalBytes / BytesPerMegabyte;
    // Twenty percent of the drive in MB, rounded to nearest. E.g. a 500 GB drive is 476837 MB, and
    // (476837 × 20 + 50) / 100 gives an upper bound of 95367 MB.
    int64_t upper = (megabytes * MaxDriveShare + 50) / 100;
    // A drive that cannot be measured must not take away the limit the user has.
    if (totalBytes <= 0)
        upper = m_options.BackupMaxAmount;
    // The slider and number box take int. The lower bound of 1 covers drives of 2 MB or less,
    // where the formula gives 0.
    const auto bound = static_cast<int32_t>(std::clamp<int64_t>(upper, 1, INT32_MAX));
    // m_updating is restored rather than cleared, so a caller already inside an update keeps its
    // flag; range and value signals fired below are ignored by the handlers.
    const bool wasUpdating = std::exchange(m_updating, true);
    const TScopeGuard restore([this, wasUpdating] { m_updating = wasUpdating; });
    m_trackBar->setRange(1, bound);
    m_trackBar->setTickInterval(std::max(1, bound / 10));
    m_trackBar->setSingleStep(std::max(1, bound / 20));
    m_trackBar->setPageStep(std::max(1, bound / 3));
    m_maxAmountUpDnEdt->SetMin(1);
    m_maxAmountUpDnEdt->SetMax(bound);
    // The number shows the option even beyond the new bounds; OK then says why it is
    // refused.
    m_maxAmountUpDnEdt->SetRangeCheck(false);
    m_maxAmountUpDnEdt->SetValue(m_options.BackupMaxAmount);
    m_maxAmountUpDnEdt->SetRangeCheck(true);
    // The slider clamps a value above bound to bound, while the number box keeps showing the real
    // option.
    m_trackBar->setValue(m_options.BackupMaxAmount);
}

// Re-run when the application becomes active, after a folder change and after deletions.
void TBackupFilesForm::RefreshSize()
{
    m_sizeLbl->setText(QString::fromStdString(FormatMessageText(
        "Disk space currently used by the backups: %s", { FormatFolderSize(GetBackupFolder()) })));
    m_delBtn->setEnabled(HasBackups());
}

bool TBackupFilesForm::HasBackups() const
{
    // Lists the folder on each call, so its cost grows with the number of backup files.
    return !ListBackupFiles(GetBackupFolder()).empty();
}

void TBackupFilesForm::ShowFolder()
{
    const QString folder = QString::fromStdString(GetBackupFolder());
    m_locatEdt->setText(folder);
    // A path longer than the box shows its start rather than its end.
    m_locatEdt->setCursorPosition(0);
    // Eight pixels are kept back for the frame's inner margin; the tooltip holds the full path
    // only when the text does not fit.
    const int room = m_locatEdt->contentsRect().width() - 8;
    const bool fits = m_locatEdt->fontMetrics().horizontalAdvance(folder) <= room;
    m_locatEdt->setToolTip(fits ? QString() : folder);
}

void TBackupFilesForm::resizeEvent(QResizeEvent* event)
{
    TStdDlgForm::resizeEvent(event);
    // A new width can change whether the path fits, so the tooltip is recomputed.
    ShowFolder();
}

void TBackupFilesForm::ShowOptions()
{
    const bool wasUpdating = std::exchange(m_updating, true);
    const TScopeGuard restore([this, wasUpdating] { m_updating = wasUpdating; });
    const bool createBackups = (m_options.Flags & TLoadSaveOptions::lsCreateBackups) != 0;
    // Separate folders only apply above the first count choice. At that first choice the box shows
    // unchecked and disabled, while the flag itself stays in the options.
    const bool severalBackups = m_options.BackupMaxFiles > 0;
    m_doBackupChkBx->setChecked(createBackups);
    m_timeDiffCmbBx->setCurrentIndex(m_options.BackupMinDiff);
    m_timeDiffCmbBx->setEnabled(createBackups);
    m_backupFileNumLimitCmbBx->setCurrentIndex(m_options.BackupMaxFiles);
    m_sepFldrChkBx->setChecked(
        (m_options.Flags & TLoadSaveOptions::lsBackupFolderPerDocument) != 0 && severalBackups);
    m_sepFldrChkBx->setEnabled(severalBackups);
    m_trackBar->setValue(m_options.BackupMaxAmount);
    // The number is rewritten only when it is invalid or differs, so a value the user's own edit
    // just stored is not written over.
    if (!m_maxAmountUpDnEdt->IsValid() || m_maxAmountUpDnEdt->Value() != m_options.BackupMaxAmount)
        m_maxAmountUpDnEdt->SetValue(m_options.BackupMaxAmount);
}

void TBackupFilesForm::DoBackupChkBxClick()
{
    // Each handler returns at once while controls are being filled, otherwise stores one option
    // and calls ShowOptions; e.g. unchecking here disables the interval box.
    if (Updating())
        return;
    SetFlag(m_options, TLoadSaveOptions::lsCreateBackups, m_doBackupChkBx->isChecked());
    ShowOptions();
}

void TBackupFilesForm::TimeDiffCmbBxChange()
{
    if (Updating())
        return;
    m_options.BackupMinDiff = std::max(0, m_timeDiffCmbBx->currentIndex());
    ShowOptions();
}

void TBackupFilesForm::BackupFileNumLimitCmbBxChange()
{
    if (Updating())
        return;
    const int32_t index = std::max(0, m_backupFileNumLimitCmbBx->currentIndex());
    const std::string folder = GetBackupFolder();
    // Raising the count, or any change while no backups exist, needs no deletion; e.g. going from
    // index 2 to index 5 just stores 5.
    if (index >= m_options.BackupMaxFiles || !HasBackups()) {
        m_options.BackupMaxFiles = index;
    } else if (index == 0 && (m_options.Flags & TLoadSaveOptions::lsBackupFolderPerDocument)) {
        // One backup per document lies in the folder itself: the subfolders' backups would
        // be orphans. Only backups go; the user's own files stay.
        if (UserAgrees(RemoveAllQuestion)) {
            DeleteAllBackups(folder);
            m_options.BackupMaxFiles = index;
            RefreshSize();
        }
    } else if (UserAgrees(TrimQuestion)) {
        m_options.BackupMaxFiles = index;
        if (const std::optional<int32_t> limit = BackupCountLimit(index))
            TrimBackupGroups(folder, *limit);
        RefreshSize();
    }
    // When the user declines a question, this puts the combo box back to the stored count.
    ShowOptions();
}

void TBackupFilesForm::SepFldrChkBxClick()
{
    if (Updating())
        return;
    const bool separate = m_sepFldrChkBx->isChecked();
    if (HasBackups()) {
        // The backups made so far would lie where the backup maker no longer looks.
        if (!UserAgrees(RemoveAllQuestion)) {
            // Puts the checkbox back to the stored flag.
            ShowOptions();
            return;
        }
        DeleteAllBackups(GetBackupFolder());
        RefreshSize();
    }
    // Reached only when there were no backups, or after they were deleted.
    SetFlag(m_options, TLoadSaveOptions::lsBackupFolderPerDocument, separate);
    ShowOptions();
}

void TBackupFilesForm::TrackBarChange()
{
    if (Updating())
        return;
    // Slider values already lie within 1 to bound, so no check is made here.
    m_options.BackupMaxAmount = m_trackBar->value();
    ShowOptions();
}

void TBackupFilesForm::MaxAmountUpDnEdtChange()
{
    // Text the box does not accept as valid leaves the option unchanged.
    if (Updating() || !m_maxAmountUpDnEdt->IsValid())
        return;
    m_options.BackupMaxAmount = m_maxAmountUpDnEdt->Value();
    ShowOptions();
}

void TBackupFilesForm::ChooseFldrBtnClick()
{
    if (!BrowseForFolder)
        return;
    const std::string current = GetBackupFolder();
    std::string chosen;
    // Asks again until the user cancels, picks the current folder (no change) or picks a folder
    // that is not a drive root.
    for (;;) {
        const std::optional<std::string> answer = BrowseForFolder(current);
        if (!answer || answer->empty())
            return;
        chosen = NormalFolderPath(*answer);
        // Both sides are normalized, so "/b/" and "/b" count as the same folder.
        if (chosen == NormalFolderPath(current))
            return;
        if (!IsDriveRoot || !IsDriveRoot(chosen))
            break;
        ShowInformation("Backups cannot be saved to a drive root. Please select another folder.");
    }
    // The stored folder ends with a separator, which NormalFolderPath stripped above.
    IncludeTrailingBackslash(chosen);
    // The question about the old contents is asked only for an existing, non-empty old folder;
    // cancelling it leaves everything unchanged.
    if (DirectoryExists(current) && !IsFolderEmpty(current)) {
        int32_t action = sfaIgnore;
        bool overwrite = false;
        if (!AskChangeSystemFolder(action, overwrite))
            return;
        if (action != sfaIgnore) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // The guard restores the cursor however the copy ends.
            const TScopeGuard restoreCursor([] { QApplication::restoreOverrideCursor(); });
            CopyDirectoryTree(current, chosen, overwrite ? Overwrite::Yes : Overwrite::No,
                              action == sfaMove ? CopyMode::Move : CopyMode::Copy);
            // The old folder stays in place, empty, as the user may still expect it.
            if (action == sfaMove)
                ForceDirectories(current);
        }
    }
    // The new folder is created even when nothing was copied. It is stored in the program-wide
    // options holder at once, not in the working copy.
    ForceDirectories(chosen);
    GetOptionsHolder().BackupFolder = chosen;
    // The folder has changed for good: leaving the dialog keeps it and the other changes.
    m_folderChanged = true;
    // Cancel no longer undoes anything, so it reads Close, and DlgButtonClick turns it into OK.
    if (TDlgButton* cancel = DlgButtons().RowButtons()[bkCancel])
        cancel->setText(QStringLiteral("Close"));
    ShowFolder();
    RefreshSize();
    // The new folder may lie on another drive, so the disk space bounds are recomputed.
    UpdateDiskSpaceControls();
    ShowOptions();
}

void TBackupFilesForm::ViewBtnClick()
{
    // Does nothing when no command manager is available.
    if (TCommandManager* manager = GetCommandManager())
        manager->ExecuteCommand(cmViewBackups);
}

void TBackupFilesForm::DelBtnClick()
{
    // Checks the folder again, since files may have gone after the button was last enabled.
    if (!HasBackups())
        return;
    TDelBackupFilesForm form(GetBackupFolder(), this);
    // The size is refreshed only when the delete dialog ends with OK.
    if (form.exec() == mrOk)
        RefreshSize();
}

void TBackupFilesForm::DlgButtonClick(QObject* sender)
{
    // Senders other than the row buttons are handled by the base form.
    if (!qobject_cast<TDlgButton*>(sender)) {
        TStdDlgForm::DlgButtonClick(sender);
        return;
    }
    const uint8_t clicked = DlgButtons().LastClicked();
    // OK with invalid disk space text keeps the dialog open: a modal result of 0 stops it closing,
    // and the box reports why.
    if (clicked == bkOk && !m_maxAmountUpDnEdt->IsValid()) {
        SetModalResult(0);
        m_maxAmountUpDnEdt->ReportInvalid();
        return;
    }
    // After a folder change, Cancel ends with OK, so ShowBackupFilesDialog copies the working copy
    // back.
    if (clicked == bkCancel && m_folderChanged)
        SetModalResult(mrOk);
}

bool ShowBackupFilesDialog(TLoadSaveOptions& options)
{
    TBackupFilesForm form(options);
    // Any result but OK leaves options untouched.
    if (form.exec() != mrOk)
        return false;
    options = form.Options();
    return true;
}

TBackupDialogServices& BackupFilesDialogServices()
{
    // A single instance, made on the first call.
    static TBackupFilesDialogServices services;
    return services;
}
