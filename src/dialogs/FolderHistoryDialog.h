#pragma once

#include "controls/StdDlgForm.h"

#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QListWidget;
class QPushButton;
class TFileList;

// "Edit Folder History List": the folders of a history in alphabetical order, to add to
// and remove from, and the lock that keeps confirmed file dialogs from changing them.
class TEdtFldrHistoryLstFrm : public TStdDlgForm
{
    Q_OBJECT

public:
    explicit TEdtFldrHistoryLstFrm(const TFileList& history, QWidget* owner = nullptr);

    // Asks for a folder to add, starting at the one given; none when cancelled.
    std::function<std::optional<std::string>(const std::string& start)> BrowseForFolder;

    // The history becomes the list's folders, in the list's order, with the box's lock.
    void ApplyTo(TFileList& history) const;

    QListWidget* LstBx() const { return m_lstBx; }
    QPushButton* AddBtn() const { return m_addBtn; }
    QPushButton* DelBtn() const { return m_delBtn; }
    QCheckBox* LockChkBx() const { return m_lockChkBx; }

private:
    void AddBtnClick();
    void DelBtnClick();
    // Puts the folder in its alphabetical place and returns its row.
    int InsertSorted(const QString& folder);

    QListWidget* m_lstBx { nullptr };
    QPushButton* m_addBtn { nullptr };
    QPushButton* m_delBtn { nullptr };
    QCheckBox* m_lockChkBx { nullptr };
};

// Runs the editor on the history; true when the user pressed OK and the history changed
// to what the list showed.
bool EditFolderHistory(TFileList& history, QWidget* owner = nullptr);
