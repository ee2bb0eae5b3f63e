/*
 * Pairs a numeric box with a spin button created on the same parent. The button's signals, the
 * arrow keys and the Page keys all go to Spin, which asks SpinTarget for the new value and sets it
 * with notifications off before emitting spun. Events that move, resize, show, hide, reparent or
 * enable the box re-run PlaceSpinButton, so the button follows the box. SpinEditRow reserves room
 * for the button in a layout.
 */
#include "controls/UpDownEdit.h"

#include "controls/SpinButton.h"
#include "foundation/ScopeGuard.h"

#include <QHBoxLayout>
#include <QKeyEvent>

TUpDownEdit::TUpDownEdit(QWidget* parent)
    : TValidationEdit(parent), m_spinButton(new TSpinButton(parent))
{
    connect(m_spinButton, &TSpinButton::upClicked, this, [this] { Spin(m_increment); });
    connect(m_spinButton, &TSpinButton::downClicked, this, [this] { Spin(-m_increment); });
    PlaceSpinButton();
}

TUpDownEdit::~TUpDownEdit()
{
    // The button lives on the parent, which may outlive the box.
    delete m_spinButton.data();
}

void TUpDownEdit::Spin(int32_t delta)
{
    const std::optional<int32_t> target = SpinTarget(Value(), delta, Min(), Max());
    // With no target, the value stays as it is and no signal is sent.
    if (!target)
        return;
    const QString before = text();
    // Notifications are off while SetValue rewrites the text, so TextEdited does not read the
    // box's own text back; the guard restores them if the steps in between leave early.
    SetNotifyChanges(false);
    TScopeGuard notify([this] { SetNotifyChanges(true); });
    SetValue(*target);
    const QString after = text();
    // A leading plus the text already had is kept: "+20" spun by 10 shows "+30" rather than "30".
    if (before.startsWith(u'+') && !after.isEmpty() && !after.startsWith(u'+'))
        setText(u'+' + after);
    // Notifications are switched back on by hand before spun is emitted, rather than when the
    // guard is destroyed after it.
    notify.Dismiss();
    SetNotifyChanges(true);
    // When the value moved, SetValue has already emitted valueChanged; spun follows it.
    emit spun();
}

void TUpDownEdit::PlaceSpinButton()
{
    if (!m_spinButton)
        return;
    // Reparenting the box brings the button along to the new parent.
    if (m_spinButton->parentWidget() != parentWidget())
        m_spinButton->setParent(parentWidget());
    // The button sits one pixel right of the box, as tall as the box, at its hinted width of 17.
    m_spinButton->setGeometry(x() + width() + 1, y(), m_spinButton->sizeHint().width(),
                              height());
    m_spinButton->setEnabled(isEnabled());
    // The button shows only while the box is visible to its parent, so a hidden box, or one
    // without a parent, hides it too.
    m_spinButton->setVisible(parentWidget() && isVisibleTo(parentWidget()));
}

void TUpDownEdit::keyPressEvent(QKeyEvent* event)
{
    // The Page keys step one whole unit for the current number of decimals, as WholeUnitStep gives
    // it.
    const int32_t unit = WholeUnitStep(NrOfDigitsAfterSeparator());
    switch (event->key()) {
    case Qt::Key_Up:
        Spin(m_increment);
        return;
    case Qt::Key_Down:
        Spin(-m_increment);
        return;
    case Qt::Key_PageUp:
        Spin(unit);
        return;
    case Qt::Key_PageDown:
        Spin(-unit);
        return;
    default:
        TValidationEdit::keyPressEvent(event);
    }
}

bool TUpDownEdit::event(QEvent* event)
{
    // The base class handles the event first, so the box's geometry and visibility are current
    // when the button is placed.
    const bool result = TValidationEdit::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::ParentChange:
        PlaceSpinButton();
        break;
    default:
        break;
    }
    return result;
}

void TUpDownEdit::changeEvent(QEvent* event)
{
    TValidationEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        PlaceSpinButton();
}

QHBoxLayout* SpinEditRow(TUpDownEdit* edit)
{
    // The gap between the spin button and whatever follows in the row.
    constexpr int32_t SpinGap = 6;
    auto* box = new QHBoxLayout;
    box->addWidget(edit);
    // The spacing is the button's width plus the gap: 17 + 6 = 23 pixels at the default width.
    box->addSpacing(edit->SpinButton()->sizeHint().width() + SpinGap);
    box->addStretch();
    return box;
}
