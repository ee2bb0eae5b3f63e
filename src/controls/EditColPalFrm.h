/*
 * Declares the colour palette editor dialog. The owner loads the list with SetColors and reads the
 * result back with Colors once the dialog is done. The widget accessors and the public handlers
 * let other code reach the controls and trigger the button actions directly.
 */
#pragma once

#include "controls/StdDlgForm.h"

#include <cstdint>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

// The "Customize Colors" dialog: the palette as a list of swatches with names, edited by
// New, Change, Delete, up and down, and Restore Default.
class TEditColPalFrm : public TStdDlgForm
{
    Q_OBJECT

public:
    explicit TEditColPalFrm(QWidget* owner = nullptr);

    // Replaces every item with the given colours and selects the first one, if there is any.
    void SetColors(const std::vector<uint32_t>& colors);
    std::vector<uint32_t> Colors() const;

    // These return the dialog's own child widgets; they stay valid as long as the dialog exists.
    QListWidget* LstBx() const { return m_lstBx; }
    QPushButton* NewBtn() const { return m_newBtn; }
    QPushButton* EditBtn() const { return m_editBtn; }
    QPushButton* DelBtn() const { return m_delBtn; }
    QPushButton* UpBtn() const { return m_upBtn; }
    QPushButton* DownBtn() const { return m_downBtn; }
    QPushButton* RestoreBtn() const { return m_restoreBtn; }

    // Each handler is connected to its button in the constructor and can also be called directly.
    // Change also runs on a double click in the list.
    void NewBtnClick();
    void EditBtnClick();
    void DelBtnClick();
    void UpBtnClick();
    void DownBtnClick();
    void RestoreBtnClick();

private:
    void AddItem(uint32_t color);
    void SetItemColor(int row, uint32_t color);
    void MoveSelected(int by);
    void UpdateButtons();

    QListWidget* m_lstBx { nullptr };
    QPushButton* m_newBtn { nullptr };
    QPushButton* m_editBtn { nullptr };
    QPushButton* m_delBtn { nullptr };
    QPushButton* m_upBtn { nullptr };
    QPushButton* m_downBtn { nullptr };
    QPushButton* m_restoreBtn { nullptr };
};
