#pragma once

#include "controls/StdDlgForm.h"

#include <cstdint>

class QCheckBox;
class QRadioButton;

// Asked when one of the program's folders moves: what becomes of the files in the old
// folder.
class TChangeSysFolderFrm : public TStdDlgForm
{
    Q_OBJECT

public:
    explicit TChangeSysFolderFrm(QWidget* owner = nullptr);

    QRadioButton* RadBtn1() const { return m_radBtn1; }
    QRadioButton* RadBtn2() const { return m_radBtn2; }
    QRadioButton* RadBtn3() const { return m_radBtn3; }
    QCheckBox* OverwriteChkBx() const { return m_overwriteChkBx; }

private:
    // Overwriting means something only when files go to the new folder.
    void UpdateOverwrite();

    QRadioButton* m_radBtn1 { nullptr };
    QRadioButton* m_radBtn2 { nullptr };
    QRadioButton* m_radBtn3 { nullptr };
    QCheckBox* m_overwriteChkBx { nullptr };
};

// What to do with the files of a system folder that moves.
enum TSysFolderAction : int32_t
{
    sfaIgnore = 0,
    sfaCopy = 1,
    sfaMove = 2,
};

// Asks what becomes of the old folder's files; true on OK, with the action and whether
// files already in the new folder are replaced.
bool AskChangeSystemFolder(int32_t& action, bool& overwrite);
