/*
 * Builds the prompt shown when an encrypted document is opened, on top of TPasswordDlgForm, whose
 * accessors supply the password edit, the remember check box and the dialog buttons. The
 * constructor passes TryRememberedPassword and SetRememberedPassword to the base and labels the
 * base's controls. It then stacks them in one column and sets tab order and focus.
 * ValidatePassword refuses an empty entry. ShowEncPswdForOpening runs the form through
 * ShowPasswordForm and hands back the typed password.
 */
#include "dialogs/OpeningPasswordDialog.h"

#include "controls/DlgButtons.h"
#include "foundation/MessageDialog.h"
#include "foundation/UiScale.h"
#include "io/Encryption.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int32_t ClientWidth = 296;
constexpr int32_t ClientHeight = 195;
constexpr int32_t NoteHeight = 52;
constexpr int32_t Margin = 8;
// Passed to the base together with SetRememberedPassword as the bit this dialog's remember choice
// stands for.
constexpr uint8_t TryRememberedPassword = 0x1; // bit 0 of "ReuseEncPass"

} // namespace

TEncPswdForOpeningForm::TEncPswdForOpeningForm(QWidget* owner)
    : TPasswordDlgForm(owner, TryRememberedPassword, SetRememberedPassword)
{
    auto* prompt =
        new QLabel(QStringLiteral("This document is password-protected. Specify &password:"), this);
    prompt->setWordWrap(true);
    // The buddy makes the "&password" mnemonic move focus into the base's password edit.
    prompt->setBuddy(PasswordEdt());
    MemChkBx()->setText(QStringLiteral("Try opening &all encrypted documents with this password."));
    QFont bold = MemChkBx()->font();
    bold.setBold(true);
    // The check box's own font is copied and only its weight changed, so family and size stay
    // those of the widget.
    MemChkBx()->setFont(bold);
    auto* note = new QLabel(QStringLiteral("For maximum security, this password will be "
                                           "encrypted and stored in RAM for the current Pelorind "
                                           "working session only. No password will ever be "
                                           "saved to your hard disk."),
                            this);
    note->setWordWrap(true);
    // A scaled minimum height keeps room for the wrapped note when the dialog font is larger than
    // designed.
    note->setMinimumHeight(ScaleToUiFont(NoteHeight));
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    const int32_t margin = ScaleToUiFont(Margin);
    QVBoxLayout* layout = NewDialogLayout(margin);
    layout->addWidget(prompt);
    layout->addWidget(PasswordEdt());
    layout->addSpacing(margin);
    layout->addWidget(MemChkBx());
    layout->addWidget(note);
    // The stretch takes any spare height below the note, so the controls stay packed at the top
    // when the form grows.
    layout->addStretch();

    // Tab runs from the edit to the check box, then to the first dialog button.
    setTabOrder(PasswordEdt(), MemChkBx());
    setTabOrder(MemChkBx(), DlgButtons().Buttons().front());
    PasswordEdt()->setFocus();
    // The bold check box may not fit the designed width with every font: the form grows.
    PlaceOnScreen(ScaleToUiFont(ClientWidth), ScaleToUiFont(ClientHeight));
}

bool TEncPswdForOpeningForm::ValidatePassword()
{
    // Any non-empty text passes, including spaces; only an empty edit is refused, and focus goes
    // back to the edit.
    if (!PasswordEdt()->text().isEmpty())
        return true;
    ShowInformation("Please specify a non-blank password.");
    PasswordEdt()->setFocus();
    return false;
}

bool ShowEncPswdForOpening(std::string& password)
{
    return ShowPasswordForm<TEncPswdForOpeningForm>(password);
}
