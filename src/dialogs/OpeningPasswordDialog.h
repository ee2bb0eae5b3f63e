#pragma once

#include "foundation/StdDlgForm.h"

#include <cstdint>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;

// "Specify Password": asks for the password of an encrypted document being opened, and
// may keep it (protected, in memory only) to try on every encrypted document.
class TEncPswdForOpeningForm : public TStdDlgForm
{
    Q_OBJECT

public:
    explicit TEncPswdForOpeningForm(QWidget* owner = nullptr);

    QLineEdit* PasswordEdt() const { return m_passwordEdt; }
    QCheckBox* MemChkBx() const { return m_memChkBx; }

protected:
    void DlgButtonClick(QObject* sender) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MemChkBxClick();
    void RememberTypedPassword();

    QLineEdit* m_passwordEdt { nullptr };
    QCheckBox* m_memChkBx { nullptr };
    // When the text last changed: the typing rhythm feeds the entropy pool.
    int64_t m_lastChangeTick { 0 };
};

// Shows the dialog modally; true on OK with the typed password (plain, UTF-8). What the
// program registers as the opening password source.
bool ShowEncPswdForOpening(std::string& password);

// What both password dialogs do to feed the encryption's entropy pool: mouse moves over
// the form and any of its controls, and the time between keystrokes.
void TrackMouseForEntropy(QWidget& form);
// True when the event was a mouse move, whose position has been stirred into the pool.
bool StirMouseMoveEntropy(const QEvent& event);
// Stirs the milliseconds since lastTick into the pool and moves lastTick to now.
void StirKeystrokeEntropy(int64_t& lastTick);
// The protected form of a password edit's text.
std::string ProtectedTextOf(const QLineEdit& edit);
// Turns the dialog's Cancel button into "Close": closing then keeps what it remembered.
void MakeCancelButtonClose(TStdDlgForm& form);
bool CancelButtonIsClose(const TStdDlgForm& form);
