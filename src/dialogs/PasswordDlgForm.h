#pragma once

#include "controls/StdDlgForm.h"

#include <cstdint>
#include <string>

#include <QLineEdit>

class QCheckBox;
class QVBoxLayout;

// What the two "Specify Password" dialogs share: the password edit, a check box that
// keeps the typed password (protected, in memory only) for later documents and sets its
// bit of the "ReuseEncPass" option, Cancel turning into "Close" once the box is clicked,
// and the stirring of the encryption's entropy pool by keystrokes and mouse moves.
class TPasswordDlgForm : public TStdDlgForm
{
    Q_OBJECT

public:
    // Where a password the dialog keeps goes (protected form).
    using TKeepPassword = void (*)(std::string protectedPassword);

    TPasswordDlgForm(QWidget* owner, uint8_t optionBit, TKeepPassword keepPassword);

    static constexpr int MaxPasswordLength = 64;

    QLineEdit* PasswordEdt() const { return m_passwordEdt; }
    QCheckBox* MemChkBx() const { return m_memChkBx; }

protected:
    // Whether OK may close the dialog; a refusal has told the user why and put the focus
    // where the correction goes.
    virtual bool ValidatePassword() = 0;
    // A password edit of the dialog's kind.
    QLineEdit* NewPasswordEdit();
    // The form's column of controls, the margin all round, above the button row.
    QVBoxLayout* NewDialogLayout(int32_t margin);
    // Fixes the size: the designed one, or more where the texts need it; centred.
    void PlaceOnScreen(int32_t width, int32_t height);

    void DlgButtonClick(QObject* sender) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void MemChkBxClick();
    void KeepTypedPassword();

    uint8_t m_optionBit { 0 };
    TKeepPassword m_keepPassword { nullptr };
    QLineEdit* m_passwordEdt { nullptr };
    QCheckBox* m_memChkBx { nullptr };
    bool m_tracking { false };
    // When a key was last pressed in an edit: the typing rhythm feeds the entropy pool.
    int64_t m_lastKeyTick { 0 };
};

// Shows a password dialog of the class modally; true on OK with the typed password
// (plain, UTF-8).
template <typename TForm>
bool ShowPasswordForm(std::string& password)
{
    TForm form;
    if (form.exec() != mrOk)
        return false;
    password = form.PasswordEdt()->text().toStdString();
    return true;
}
