#pragma once

#include "controls/StdDlgForm.h"

#include <cstdint>
#include <string>

class QPushButton;
class THotKey;

// "Hot Key": one key for an item that is not a command (a Format Palette entry, a
// symbol). OK with a changed key refuses a reserved key and asks the key's owner to give
// it up; the caller stores the key.
class THotKeyForm : public TStdDlgForm
{
    Q_OBJECT

public:
    THotKeyForm(uint32_t key, std::string itemCaption, bool allowTwoStroke,
                QWidget* owner = nullptr);

    THotKey* HotKey() const { return m_hotKey; }
    QPushButton* ChooseBtn() const { return m_chooseBtn; }
    QPushButton* ClearBtn() const { return m_clearBtn; }

    void ChooseBtnClick();
    void ClearBtnClick();

protected:
    void DlgButtonClick(QObject* sender) override;

private:
    uint32_t m_openedKey { 0 };
    std::string m_itemCaption;
    THotKey* m_hotKey { nullptr };
    QPushButton* m_chooseBtn { nullptr };
    QPushButton* m_clearBtn { nullptr };
};

// Runs the dialog for the item; on OK true, with the key chosen (0 when cleared).
bool ShowItemHotKeyDialog(uint32_t& key, const std::string& itemCaption, bool allowTwoStroke,
                          QWidget* owner = nullptr);
