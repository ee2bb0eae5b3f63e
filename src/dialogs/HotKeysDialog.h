#pragma once

#include "controls/StdDlgForm.h"
#include "dialogs/HotKeyLists.h"

#include <cstdint>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class THotKey;

// "Hot Keys": the user picks a category and a command (or a font, size or colour), sees
// its current and its original keys, and assigns, removes or restores keys. It works on
// the live hot-key manager; ShowHotKeysDialog keeps the copy that Cancel puts back.
class THotKeysFrm : public TStdDlgForm
{
    Q_OBJECT

public:
    explicit THotKeysFrm(QWidget* owner = nullptr);

    QListWidget* CatLstBx() const { return m_catLstBx; }
    QListWidget* CmdLstBx() const { return m_cmdLstBx; }
    QListWidget* AssignedLstBx() const { return m_assignedLstBx; }
    QListWidget* OriginalLstBx() const { return m_originalLstBx; }
    THotKey* HotKey() const { return m_hotKey; }
    QPushButton* RmvBtn() const { return m_rmvBtn; }
    QPushButton* ChooseBtn() const { return m_chooseBtn; }
    QPushButton* AssignBtn() const { return m_assignBtn; }
    QPushButton* RestoreBtn() const { return m_restoreBtn; }
    QPushButton* RestoreAllBtn() const { return m_restoreAllBtn; }
    QPushButton* ShowAllBtn() const { return m_showAllBtn; }

    // The list of the selected category; the selected item's keys.
    void CatLstBxClick();
    void CmdLstBxClick();
    void UpdateAssignButton();
    void AssignBtnClick();
    void RmvBtnClick();
    void RestoreBtnClick();
    void RestoreAllBtnClick();
    void ChooseBtnClick();

protected:
    void DlgButtonClick(QObject* sender) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls in a grid of three columns under the two lists.
    void ArrangeControls();
    void ConnectControls();
    int32_t SelectedCategory() const;
    // The selected item's target; false when nothing is selected.
    bool SelectedTarget(THotKeyTarget& target) const;
    QString SelectedItemText() const;
    void FillKeyList(QListWidget& list, const std::vector<uint32_t>& keys);

    THotKeyEditor m_editor;
    QListWidget* m_catLstBx { nullptr };
    QListWidget* m_cmdLstBx { nullptr };
    QListWidget* m_assignedLstBx { nullptr };
    QListWidget* m_originalLstBx { nullptr };
    THotKey* m_hotKey { nullptr };
    QPushButton* m_rmvBtn { nullptr };
    QPushButton* m_chooseBtn { nullptr };
    QPushButton* m_assignBtn { nullptr };
    QPushButton* m_restoreBtn { nullptr };
    QPushButton* m_restoreAllBtn { nullptr };
    QPushButton* m_showAllBtn { nullptr };
    // The row of "All Commands" in the category list; -1 before it is built.
    int32_t m_allCommandsIndex { -1 };
};

// The editor of the program's hot-key manager, command texts and Format Palette.
THotKeyEditor ProgramHotKeyEditor();
// Makes a hot-key box show the manager's key texts and know its prefixes.
void ConnectHotKeyBox(THotKey& box);

// Runs the dialog on a snapshot of every key it may change: OK keeps the changes and
// refreshes the menus and hints that show keys; Cancel puts every key back.
void ShowHotKeysDialog(QWidget* owner = nullptr);
