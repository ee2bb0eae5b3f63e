#pragma once

#include "controls/StdDlgForm.h"

#include <cstdint>

class QListWidget;

// "Choose Hot Key": the keys that nothing uses, to pick one from; a double click picks
// the line as OK does.
class TChooseHotKeyFrm : public TStdDlgForm
{
    Q_OBJECT

public:
    explicit TChooseHotKeyFrm(bool withPrefixes, QWidget* owner = nullptr);

    QListWidget* LstBx() const { return m_lstBx; }
    // The key of the selected line; 0 without one.
    uint32_t SelectedKey() const;

private:
    QListWidget* m_lstBx { nullptr };
};

// Runs the dialog; true with the chosen key when the user chose one. withPrefixes adds
// the two-stroke keys.
bool ChooseFreeHotKey(uint32_t& key, bool withPrefixes, QWidget* owner = nullptr);
