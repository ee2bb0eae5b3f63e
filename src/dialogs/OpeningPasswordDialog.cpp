#include "dialogs/OpeningPasswordDialog.h"

#include "foundation/DlgButtons.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/UiScale.h"
#include "foundation/WorkArea.h"
#include "io/Encryption.h"
#include "platform/TickCount.h"

#include <algorithm>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

constexpr int32_t ClientWidth = 296;
constexpr int32_t ClientHeight = 195;
constexpr int32_t NoteHeight = 52;
constexpr int32_t Margin = 8;
constexpr int MaxPasswordLength = 64;
constexpr uint8_t TryRememberedPassword = 0x1; // bit 0 of "ReuseEncPass"

const QString CloseCaption = QStringLiteral("Close");

QLabel* WrappedLabel(const char* text, QWidget* parent)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

void TrackMouseForEntropy(QWidget& form)
{
    form.setMouseTracking(true);
    form.installEventFilter(&form);
    for (QWidget* child : form.findChildren<QWidget*>()) {
        child->setMouseTracking(true);
        child->installEventFilter(&form);
    }
}

bool StirMouseMoveEntropy(const QEvent& event)
{
    if (event.type() != QEvent::MouseMove)
        return false;
    const QPoint point = static_cast<const QMouseEvent&>(event).position().toPoint();
    GetEncryptionManager().AddEntropy(static_cast<uint8_t>(point.x() + point.y()));
    return true;
}

void StirKeystrokeEntropy(int64_t& lastTick)
{
    const int64_t now = TickCount();
    GetEncryptionManager().AddEntropy(static_cast<uint8_t>(now - lastTick));
    lastTick = now;
}

std::string ProtectedTextOf(const QLineEdit& edit)
{
    std::string text = edit.text().toStdString();
    std::string protectedText = GetEncryptionManager().EncryptString(text);
    std::fill(text.begin(), text.end(), '\0');
    return protectedText;
}

void MakeCancelButtonClose(TStdDlgForm& form)
{
    if (TDlgButton* cancel = form.DlgButtons().RowButtons()[bkCancel])
        cancel->setText(CloseCaption);
}

bool CancelButtonIsClose(const TStdDlgForm& form)
{
    const TDlgButton* cancel = form.DlgButtons().RowButtons()[bkCancel];
    return cancel != nullptr && cancel->text() == CloseCaption;
}

TEncPswdForOpeningForm::TEncPswdForOpeningForm(QWidget* owner)
    : TStdDlgForm(owner), m_passwordEdt(new QLineEdit(this)),
      m_memChkBx(new QCheckBox(QStringLiteral("Try opening &all encrypted documents with this "
                                              "password."),
                               this))
{
    setWindowTitle(QStringLiteral("Specify Password"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* prompt = WrappedLabel("This document is password-protected. Specify &password:", this);
    prompt->setBuddy(m_passwordEdt);
    m_passwordEdt->setEchoMode(QLineEdit::Password);
    m_passwordEdt->setMaxLength(MaxPasswordLength);
    QFont bold = m_memChkBx->font();
    bold.setBold(true);
    m_memChkBx->setFont(bold);
    m_memChkBx->setChecked((GetOptions().LoadSave.ReusePasswords & TryRememberedPassword) != 0);
    auto* note = WrappedLabel("For maximum security, this password will be encrypted and "
                              "stored in RAM for the current Pelorind working session only. "
                              "No password will ever be saved to your hard disk.",
                              this);
    note->setMinimumHeight(ScaleToUiFont(NoteHeight));
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    const TDlgButtons& row = DlgButtons();
    const int32_t margin = ScaleToUiFont(Margin);
    layout->setContentsMargins(margin, margin, margin,
                               row.BottomMargin + row.ButtonHeight + margin);
    layout->addWidget(prompt);
    layout->addWidget(m_passwordEdt);
    layout->addSpacing(margin);
    layout->addWidget(m_memChkBx);
    layout->addWidget(note);
    layout->addStretch();

    setTabOrder(m_passwordEdt, m_memChkBx);
    setTabOrder(m_memChkBx, DlgButtons().Buttons().front());
    m_passwordEdt->setFocus();

    // A bold check box may not fit the designed width with every font: the form grows.
    const int32_t width = std::max(ScaleToUiFont(ClientWidth), layout->minimumSize().width());
    const int32_t height =
        std::max(ScaleToUiFont(ClientHeight), layout->totalHeightForWidth(width));
    setFixedSize(width, height);
    const QRect workArea = GetWorkArea();
    move(workArea.center() - QPoint(width / 2, height / 2));

    m_lastChangeTick = TickCount();
    connect(m_passwordEdt, &QLineEdit::textEdited, this,
            [this] { StirKeystrokeEntropy(m_lastChangeTick); });
    // clicked, unlike toggled, comes from the user only: setting the box above is not a click.
    connect(m_memChkBx, &QCheckBox::clicked, this, &TEncPswdForOpeningForm::MemChkBxClick);
    TrackMouseForEntropy(*this);
}

void TEncPswdForOpeningForm::MemChkBxClick()
{
    uint8_t& reuse = GetOptions().LoadSave.ReusePasswords;
    reuse =
        m_memChkBx->isChecked() ? reuse | TryRememberedPassword : reuse & ~TryRememberedPassword;
    if (m_memChkBx->isChecked())
        RememberTypedPassword();
    MakeCancelButtonClose(*this);
}

void TEncPswdForOpeningForm::RememberTypedPassword()
{
    // A blank is never a password: it must not wipe out one remembered before.
    if (m_passwordEdt->text().isEmpty())
        return;
    SetRememberedPassword(ProtectedTextOf(*m_passwordEdt));
}

void TEncPswdForOpeningForm::DlgButtonClick(QObject* sender)
{
    if (DlgButtons().LastClicked() == bkCancel) {
        if (CancelButtonIsClose(*this))
            RememberTypedPassword();
        return;
    }
    if (m_passwordEdt->text().isEmpty()) {
        SetModalResult(0);
        ShowInformation("Please specify a non-blank password.");
        m_passwordEdt->setFocus();
        return;
    }
    RememberTypedPassword();
    TStdDlgForm::DlgButtonClick(sender);
}

bool TEncPswdForOpeningForm::eventFilter(QObject* watched, QEvent* event)
{
    StirMouseMoveEntropy(*event);
    return TStdDlgForm::eventFilter(watched, event);
}

bool ShowEncPswdForOpening(std::string& password)
{
    TEncPswdForOpeningForm form;
    if (form.exec() != mrOk)
        return false;
    password = form.PasswordEdt()->text().toStdString();
    return true;
}
