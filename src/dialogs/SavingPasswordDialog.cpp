/*
 * Builds the password-for-saving form on TPasswordDlgForm, which receives the suggestion bit and
 * SetSuggestedSavingPassword for its remember checkbox. The constructor lays out the intro, the
 * two password edits, the checkbox and the notes. When the checkbox starts checked and a
 * suggestion is stored, it prefills both edits. ValidatePassword checks, in order, that the
 * password is not blank, that it meets the minimum length, that the re-entry is present and that
 * the two match. ShowEncPswdForSaving runs the form through the shared ShowPasswordForm template.
 */
#include "dialogs/SavingPasswordDialog.h"

#include "controls/DlgButtons.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/UiScale.h"
#include "io/Encryption.h"
#include "io/SavingPassword.h"

#include <algorithm>

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int32_t ClientWidth = 420;
constexpr int32_t Margin = 8;
constexpr uint8_t SuggestPassword = 0x2; // bit 1 of "ReuseEncPass"

QLabel* WrappedLabel(const char* text, QWidget* parent)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

TEncPswdForSavingForm::TEncPswdForSavingForm(QWidget* owner)
    : TPasswordDlgForm(owner, SuggestPassword, SetSuggestedSavingPassword),
      m_retypePasswordEdt(NewPasswordEdit())
{
    MemChkBx()->setText(
        QStringLiteral("&Suggest this password when creating other encrypted documents."));
    auto* intro = WrappedLabel("Please specify the password you would like to use to open this "
                               "document in future (Pelorind passwords are case sensitive).",
                               this);
    auto* entries = new QFormLayout;
    entries->addRow(QStringLiteral("&Enter password:"), PasswordEdt());
    entries->addRow(QStringLiteral("&Re-enter password:"), m_retypePasswordEdt);
    auto* note = WrappedLabel("For maximum security, this password will be encrypted and "
                              "stored in RAM for the current Pelorind working session only. "
                              "No password will ever be saved to your hard disk.",
                              this);
    auto* warning = WrappedLabel(
        "Attention! Pelorind uses a very strong type of encryption which cannot be cracked. "
        "Safeguard your password very carefully. If you lose a document password, you will not "
        "be able to open that document and access the information inside. Please be cautious!",
        this);
    QFont bold = warning->font();
    bold.setBold(true);
    warning->setFont(bold);

    const int32_t margin = ScaleToUiFont(Margin);
    QVBoxLayout* layout = NewDialogLayout(margin);
    layout->addWidget(intro);
    layout->addSpacing(margin);
    layout->addLayout(entries);
    layout->addWidget(MemChkBx());
    layout->addSpacing(margin);
    layout->addWidget(note);
    layout->addSpacing(margin);
    layout->addWidget(warning);
    layout->addStretch();

    setTabOrder(PasswordEdt(), m_retypePasswordEdt);
    setTabOrder(m_retypePasswordEdt, MemChkBx());
    // The last tab stop moves on to the first dialog button.
    setTabOrder(MemChkBx(), DlgButtons().Buttons().front());

    // Prefills only when the checkbox starts checked and a suggestion is stored. Both edits get
    // the decrypted text.
    if (MemChkBx()->isChecked() && !GetSuggestedSavingPassword().empty()) {
        std::string password = GetEncryptionManager().DecryptString(GetSuggestedSavingPassword());
        PasswordEdt()->setText(QString::fromStdString(password));
        m_retypePasswordEdt->setText(PasswordEdt()->text());
        // Zeros the plain std::string's characters before it goes out of scope.
        std::fill(password.begin(), password.end(), '\0');
    }
    PasswordEdt()->setFocus();
    PlaceOnScreen(ScaleToUiFont(ClientWidth), 0);
}

bool TEncPswdForSavingForm::ValidatePassword()
{
    const QString password = PasswordEdt()->text();
    // Every failure puts focus on the field to fix, but what is cleared differs. A blank password
    // clears the re-entry, a short password clears both fields, a missing re-entry clears nothing,
    // and a mismatch clears both.
    if (password.isEmpty()) {
        ShowInformation("Please specify a non-blank password.");
        m_retypePasswordEdt->clear();
        PasswordEdt()->setFocus();
        return false;
    }
    // Length counts UTF-16 units, so a 7-character password is refused with the message naming 8.
    if (password.size() < MinPasswordLength) {
        ShowInformation(FillPlaceholder("The password cannot be shorter than %d characters.", "%d",
                                        std::to_string(MinPasswordLength)));
        PasswordEdt()->clear();
        m_retypePasswordEdt->clear();
        PasswordEdt()->setFocus();
        return false;
    }
    if (m_retypePasswordEdt->text().isEmpty()) {
        ShowInformation("Please reenter password.");
        m_retypePasswordEdt->setFocus();
        return false;
    }
    if (m_retypePasswordEdt->text() != password) {
        ShowWarning("Both password entries must match.");
        PasswordEdt()->clear();
        m_retypePasswordEdt->clear();
        PasswordEdt()->setFocus();
        return false;
    }
    return true;
}

bool ShowEncPswdForSaving(std::string& password)
{
    return ShowPasswordForm<TEncPswdForSavingForm>(password);
}
