#pragma once

#include "controls/FormEx.h"
#include "dialogs/HotKeyLists.h"

#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

// "Assigned Hot Keys": every assigned key and what it runs, sorted; the keys the user gave
// are bold. The list can be copied to the clipboard as text.
class TAssignedHotKeysForm : public TFormEx
{
    Q_OBJECT

public:
    explicit TAssignedHotKeysForm(QWidget* owner = nullptr);

    QListWidget* LstBx() const { return m_lstBx; }
    QLabel* HotKeyLbl() const { return m_hotKeyLbl; }
    QLabel* CmdLbl() const { return m_cmdLbl; }
    QPushButton* CopyBtn() const { return m_copyBtn; }
    QPushButton* CloseBtn() const { return m_closeBtn; }
    const std::vector<TAssignedHotKeyLine>& Lines() const { return m_lines; }

    void CopyBtnClick();

private:
    std::vector<TAssignedHotKeyLine> m_lines;
    QListWidget* m_lstBx { nullptr };
    QLabel* m_hotKeyLbl { nullptr };
    QLabel* m_cmdLbl { nullptr };
    QPushButton* m_copyBtn { nullptr };
    QPushButton* m_closeBtn { nullptr };
};

void ShowAssignedHotKeys(QWidget* owner = nullptr);
