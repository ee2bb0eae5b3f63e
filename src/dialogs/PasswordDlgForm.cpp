/*
 * A base form for password entry: a masked line edit capped at MaxPasswordLength and a "remember"
 * box bound to one bit of the ReusePasswords option. When that box is ticked, on a valid OK, or on
 * a Cancel showing "Close", a typed password is encrypted and handed to the m_keepPassword
 * callback. NewDialogLayout and PlaceOnScreen help a derived dialog lay out and fix its size, and
 * the layout must exist before PlaceOnScreen runs. At the first show every child is watched, so
 * key timing and mouse positions feed the encryption manager's entropy.
 */
#include "dialogs/PasswordDlgForm.h"

#include "controls/DlgButtons.h"
#include "controls/WorkArea.h"
#include "foundation/Options.h"
#include "foundation/UiScale.h"
#include "io/Encryption.h"
#include "platform/TickCount.h"

#include <algorithm>

#include <QCheckBox>
#include <QLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

const QString CloseCaption = QStringLiteral("Close");

} // namespace

TPasswordDlgForm::TPasswordDlgForm(QWidget* owner, uint8_t optionBit, TKeepPassword keepPassword)
    : TStdDlgForm(owner), m_optionBit(optionBit), m_keepPassword(keepPassword),
      m_passwordEdt(NewPasswordEdit()), m_memChkBx(new QCheckBox(this))
{
    setWindowTitle(QStringLiteral("Specify Password"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The box starts from the option bit this dialog owns, m_optionBit.
    m_memChkBx->setChecked((GetOptions().LoadSave.ReusePasswords & m_optionBit) != 0);
    // The first key press is measured from construction time.
    m_lastKeyTick = TickCount();
    // clicked, unlike toggled, comes from the user only: the box set above is no click.
    connect(m_memChkBx, &QCheckBox::clicked, this, &TPasswordDlgForm::MemChkBxClick);
}

QLineEdit* TPasswordDlgForm::NewPasswordEdit()
{
    auto* edit = new QLineEdit(this);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(MaxPasswordLength);
    return edit;
}

QVBoxLayout* TPasswordDlgForm::NewDialogLayout(int32_t margin)
{
    auto* layout = new QVBoxLayout(this);
    const TDlgButtons& row = DlgButtons();
    layout->setContentsMargins(margin, margin, margin,
                               row.BottomMargin + row.ButtonHeight + margin);
    return layout;
}

void TPasswordDlgForm::PlaceOnScreen(int32_t width, int32_t height)
{
    // Neither size goes below what the layout needs: a requested width of 200 with a layout
    // minimum of 260 becomes 260, and the height follows from that width.
    width = std::max(width, layout()->minimumSize().width());
    height = std::max(height, layout()->totalHeightForWidth(width));
    setFixedSize(width, height);
    const QRect workArea = GetWorkArea();
    move(workArea.center() - QPoint(width / 2, height / 2));
}

void TPasswordDlgForm::MemChkBxClick()
{
    uint8_t& reuse = GetOptions().LoadSave.ReusePasswords;
    // Only this dialog's bit changes: reuse 0b01 with bit 0b10 becomes 0b11 when ticked and stays
    // 0b01 when unticked.
    reuse = m_memChkBx->isChecked() ? reuse | m_optionBit : reuse & ~m_optionBit;
    if (m_memChkBx->isChecked())
        KeepTypedPassword();
    // After any click on the box, Cancel reads "Close", and DlgButtonClick then keeps the password
    // on Cancel.
    if (TDlgButton* cancel = DlgButtons().RowButtons()[bkCancel])
        cancel->setText(CloseCaption);
}

void TPasswordDlgForm::KeepTypedPassword()
{
    // A blank is never a password: it must not wipe out one kept before.
    if (m_passwordEdt->text().isEmpty())
        return;
    std::string text = m_passwordEdt->text().toStdString();
    m_keepPassword(GetEncryptionManager().EncryptString(text));
    // The plain-text copy is overwritten before it goes out of scope.
    std::fill(text.begin(), text.end(), '\0');
}

void TPasswordDlgForm::DlgButtonClick(QObject* sender)
{
    // Cancel skips validation; the password is kept only when the button reads "Close".
    if (DlgButtons().LastClicked() == bkCancel) {
        // "Close" keeps what was typed; the dialog is cancelled all the same.
        const TDlgButton* cancel = DlgButtons().RowButtons()[bkCancel];
        if (cancel != nullptr && cancel->text() == CloseCaption)
            KeepTypedPassword();
        return;
    }
    if (!ValidatePassword()) {
        // A modal result of 0 keeps the dialog open after a failed check.
        SetModalResult(0);
        return;
    }
    KeepTypedPassword();
    TStdDlgForm::DlgButtonClick(sender);
}

bool TPasswordDlgForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched)) {
        const int64_t now = TickCount();
        // Only the low byte of the interval between key presses in any line edit is added.
        GetEncryptionManager().AddEntropy(static_cast<uint8_t>(now - m_lastKeyTick));
        m_lastKeyTick = now;
    } else if (event->type() == QEvent::MouseMove) {
        const QPoint point = static_cast<const QMouseEvent*>(event)->position().toPoint();
        // Only the low byte of x plus y of each mouse move is added.
        GetEncryptionManager().AddEntropy(static_cast<uint8_t>(point.x() + point.y()));
    }
    return TStdDlgForm::eventFilter(watched, event);
}

void TPasswordDlgForm::showEvent(QShowEvent* event)
{
    // Mouse moves over any control count, so every child reports them here.
    if (!m_tracking) {
        m_tracking = true;
        setMouseTracking(true);
        for (QWidget* child : findChildren<QWidget*>()) {
            child->setMouseTracking(true);
            child->installEventFilter(this);
        }
    }
    TStdDlgForm::showEvent(event);
}
