/*
 * Lists the documents that have backups in one folder as checkable rows and deletes the backups of
 * the checked ones. Select All checks every row. Delete collects the checked names and refuses an
 * empty choice. With every row checked it deletes the folder's backups in one call; otherwise it
 * deletes them name by name, with progress on the main form. After deleting, the dialog accepts,
 * and Cancel rejects.
 */
#include "dialogs/DeleteBackupFilesDialog.h"

#include "controls/WorkArea.h"
#include "documents/BackupFiles.h"
#include "foundation/MessageDialog.h"
#include "foundation/ScopeGuard.h"
#include "model/MainFormServices.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

constexpr int32_t ClientWidth = 360;
constexpr int32_t ClientHeight = 300;

} // namespace

TDelBackupFilesForm::TDelBackupFilesForm(const std::string& backupFolder, QWidget* owner)
    : TFormEx(owner), m_backupFolder(backupFolder)
{
    setWindowTitle(QStringLiteral("Delete Backup Files"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* label = new QLabel(
        QStringLiteral("&Choose documents whose Backup Files you want to delete:"), this);
    m_chkLstBx = new QListWidget(this);
    label->setBuddy(m_chkLstBx);
    m_selectAllBtn = new QPushButton(QStringLiteral("Select &All"), this);
    m_deleteBtn = new QPushButton(QStringLiteral("Delete"), this);
    m_cancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    m_selectAllBtn->setAutoDefault(false);
    m_cancelBtn->setAutoDefault(false);
    // As the default button, Delete is what Enter presses.
    m_deleteBtn->setDefault(true);

    // Only time-stamped backups are listed: the user's other files in the folder are not
    // the program's to delete.
    for (const std::string& name : BackedUpDocumentNames(m_backupFolder)) {
        auto* item = new QListWidgetItem(QString::fromStdString(name), m_chkLstBx);
        // The flags leave out editing, so a name cannot be changed before it is used.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_selectAllBtn);
    buttons->addStretch();
    buttons->addWidget(m_deleteBtn);
    buttons->addWidget(m_cancelBtn);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);
    column->addWidget(label);
    column->addWidget(m_chkLstBx, 1);
    column->addSpacing(4);
    column->addLayout(buttons);

    connect(m_selectAllBtn, &QPushButton::clicked, this, &TDelBackupFilesForm::SelectAllBtnClick);
    connect(m_deleteBtn, &QPushButton::clicked, this, &TDelBackupFilesForm::DeleteBtnClick);
    connect(m_cancelBtn, &QPushButton::clicked, this, &TFormEx::reject);

    resize(ClientWidth, ClientHeight);
    // Centring follows resize so that width and height are final; the dialog is centred on the
    // work area.
    const QRect workArea = GetWorkArea();
    move(workArea.center() - QPoint(width() / 2, height() / 2));
}

void TDelBackupFilesForm::SelectAllBtnClick()
{
    for (int row = 0; row < m_chkLstBx->count(); ++row)
        m_chkLstBx->item(row)->setCheckState(Qt::Checked);
}

// Names come back in row order, taken from the item texts.
std::vector<std::string> TDelBackupFilesForm::CheckedNames() const
{
    std::vector<std::string> names;
    for (int row = 0; row < m_chkLstBx->count(); ++row) {
        const QListWidgetItem* item = m_chkLstBx->item(row);
        if (item->checkState() == Qt::Checked)
            names.push_back(item->text().toStdString());
    }
    return names;
}

void TDelBackupFilesForm::DeleteBtnClick()
{
    const std::vector<std::string> names = CheckedNames();
    if (names.empty()) {
        ShowInformation("Please specify documents whose backup files you want to delete.");
        return;
    }
    // When every row is checked, one call clears the folder's backups instead of one call per
    // name.
    if (names.size() == static_cast<size_t>(m_chkLstBx->count())) {
        DeleteAllBackups(m_backupFolder);
    } else {
        // The main form may be absent; progress is then skipped, but deletion still runs.
        TMainFormServices* mainForm = GetMainForm();
        if (mainForm)
            mainForm->BeginProgress(static_cast<int32_t>(names.size()), "Deleting Backup Files...");
        // The guard ends the progress on every exit from this block, including an exception thrown
        // by DeleteBackupsNamed.
        const TScopeGuard endProgress([mainForm] {
            if (mainForm)
                mainForm->EndProgress();
        });
        for (size_t i = 0; i < names.size(); ++i) {
            DeleteBackupsNamed(m_backupFolder, { names[i] });
            if (mainForm)
                mainForm->SetProgressPosition(static_cast<int32_t>(i + 1));
        }
    }
    accept();
}
