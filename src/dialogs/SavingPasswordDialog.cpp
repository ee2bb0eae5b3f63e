#include "dialogs/SavingPasswordDialog.h"

#include "dialogs/OpeningPasswordDialog.h"
#include "foundation/DlgButtons.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/UiScale.h"
#include "foundation/WorkArea.h"
#include "io/Encryption.h"
#include "io/SavingPassword.h"
#include "platform/TickCount.h"

#include <algorithm>

#include <QCheckBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr int32_t ClientWidth = 420;
constexpr int32_t Margin = 8;
constexpr int MaxPasswordLength = 64;
constexpr uint8_t SuggestPassword = 0x2; // bit 1 of "ReuseEncPass"

QLabel* WrappedLabel(const char* text, QWidget* parent)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setWordWrap(true);
    return label;
}

QLineEdit* PasswordEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(MaxPasswordLength);
    return edit;
}

} // namespace

TEncPswdForSavingForm::TEncPswdForSavingForm(QWidget* owner)
    : TStdDlgForm(owner), m_passwordEdt(PasswordEdit(this)),
      m_retypePasswordEdt(PasswordEdit(this)),
      m_memChkBx(new QCheckBox(
          QStringLiteral("&Suggest this password when creating other encrypted documents."), this))
{
    setWindowTitle(QStringLiteral("Specify Password"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* intro = WrappedLabel("Please specify the password you would like to use to open this "
                               "document in future (Pelorind passwords are case sensitive).",
                               this);
    auto* entries = new QFormLayout;
    entries->addRow(QStringLiteral("&Enter password:"), m_passwordEdt);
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

    auto* layout = new QVBoxLayout(this);
    const TDlgButtons& row = DlgButtons();
    const int32_t margin = ScaleToUiFont(Margin);
    layout->setContentsMargins(margin, margin, margin,
                               row.BottomMargin + row.ButtonHeight + margin);
    layout->addWidget(intro);
    layout->addSpacing(margin);
    layout->addLayout(entries);
    layout->addWidget(m_memChkBx);
    layout->addSpacing(margin);
    layout->addWidget(note);
    layout->addSpacing(margin);
    layout->addWidget(warning);
    layout->addStretch();

    setTabOrder(m_passwordEdt, m_retypePasswordEdt);
    setTabOrder(m_retypePasswordEdt, m_memChkBx);
    setTabOrder(m_memChkBx, DlgButtons().Buttons().front());

    const bool suggest = (GetOptions().LoadSave.ReusePasswords & SuggestPassword) != 0;
    if (suggest && !GetSuggestedSavingPassword().empty()) {
        std::string password = GetEncryptionManager().DecryptString(GetSuggestedSavingPassword());
        m_passwordEdt->setText(QString::fromStdString(password));
        m_retypePasswordEdt->setText(m_passwordEdt->text());
        std::fill(password.begin(), password.end(), '\0');
    }
    m_memChkBx->setChecked(suggest);
    m_passwordEdt->setFocus();

    const int32_t width = std::max(ScaleToUiFont(ClientWidth), layout->minimumSize().width());
    setFixedSize(width, layout->totalHeightForWidth(width));
    const QRect workArea = GetWorkArea();
    move(workArea.center() - QPoint(this->width() / 2, height() / 2));

    m_lastKeyTick = TickCount();
    // clicked, unlike toggled, comes from the user only: setting the box above is not a click.
    connect(m_memChkBx, &QCheckBox::clicked, this, &TEncPswdForSavingForm::MemChkBxClick);
    TrackMouseForEntropy(*this);
}

void TEncPswdForSavingForm::MemChkBxClick()
{
    uint8_t& reuse = GetOptions().LoadSave.ReusePasswords;
    reuse = m_memChkBx->isChecked() ? reuse | SuggestPassword : reuse & ~SuggestPassword;
    if (m_memChkBx->isChecked() && !m_passwordEdt->text().isEmpty())
        SetSuggestedSavingPassword(ProtectedTextOf(*m_passwordEdt));
    MakeCancelButtonClose(*this);
}

bool TEncPswdForSavingForm::ValidatePassword()
{
    const QString password = m_passwordEdt->text();
    if (password.isEmpty()) {
        ShowInformation("Please specify a non-blank password.");
        m_retypePasswordEdt->clear();
        m_passwordEdt->setFocus();
        return false;
    }
    if (password.size() < MinPasswordLength) {
        std::string text = "The password cannot be shorter than %d characters.";
        text.replace(text.find("%d"), 2, std::to_string(MinPasswordLength));
        ShowInformation(text);
        m_passwordEdt->clear();
        m_retypePasswordEdt->clear();
        m_passwordEdt->setFocus();
        return false;
    }
    if (m_retypePasswordEdt->text().isEmpty()) {
        ShowInformation("Please reenter password.");
        m_retypePasswordEdt->setFocus();
        return false;
    }
    if (m_retypePasswordEdt->text() != password) {
        ShowWarning("Both password entries must match.");
        m_passwordEdt->clear();
        m_retypePasswordEdt->clear();
        m_passwordEdt->setFocus();
        return false;
    }
    return true;
}

void TEncPswdForSavingForm::DlgButtonClick(QObject* sender)
{
    if (DlgButtons().LastClicked() == bkCancel) {
        // A blank is never a password: it must not wipe out the suggestion.
        if (CancelButtonIsClose(*this) && !m_passwordEdt->text().isEmpty())
            SetSuggestedSavingPassword(ProtectedTextOf(*m_passwordEdt));
        return;
    }
    if (!ValidatePassword()) {
        SetModalResult(0);
        return;
    }
    SetSuggestedSavingPassword(ProtectedTextOf(*m_passwordEdt));
    TStdDlgForm::DlgButtonClick(sender);
}

bool TEncPswdForSavingForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress &&
        (watched == m_passwordEdt || watched == m_retypePasswordEdt))
        StirKeystrokeEntropy(m_lastKeyTick);
    StirMouseMoveEntropy(*event);
    return TStdDlgForm::eventFilter(watched, event);
}

bool ShowEncPswdForSaving(std::string& password)
{
    TEncPswdForSavingForm form;
    if (form.exec() != mrOk)
        return false;
    password = form.PasswordEdt()->text().toStdString();
    return true;
}
