#pragma once

#include "controls/FormEx.h"

#include <string>
#include <vector>

class QListWidget;
class QPushButton;

// Lists the documents that have backups in the backup folder and deletes the backups of
// those the user checks. Closes with OK once it has deleted something.
class TDelBackupFilesForm : public TFormEx
{
    Q_OBJECT

public:
    TDelBackupFilesForm(const std::string& backupFolder, QWidget* owner = nullptr);

    QListWidget* ChkLstBx() const { return m_chkLstBx; }
    QPushButton* SelectAllBtn() const { return m_selectAllBtn; }
    QPushButton* DeleteBtn() const { return m_deleteBtn; }
    QPushButton* CancelBtn() const { return m_cancelBtn; }

private:
    void SelectAllBtnClick();
    void DeleteBtnClick();
    std::vector<std::string> CheckedNames() const;

    std::string m_backupFolder;
    QListWidget* m_chkLstBx { nullptr };
    QPushButton* m_selectAllBtn { nullptr };
    QPushButton* m_deleteBtn { nullptr };
    QPushButton* m_cancelBtn { nullptr };
};
