/*
 * Builds and runs a dialog's row of OK, Cancel and Apply buttons. Rebuild turns each valid digit
 * of ButtonIndexes into a TDlgButton that is a child of the form, Arrange places the buttons from
 * the form's bottom right corner, and Click records the pressed kind and the modal result before
 * the form closes. ScaleMetrics belongs before the first Rebuild, because Arrange uses the metrics
 * as they stand at that moment.
 */
#include "controls/DlgButtons.h"

#include "controls/FormEx.h"
#include "foundation/ScopeGuard.h"
#include "foundation/UiScale.h"

namespace {

const char* const Captions[] = { "OK", "Cancel", "Apply" };

bool IsButtonKind(char digit)
{
    // Only '0' to '2' pass, so every kind made is a valid index into Captions and into the
    // three-slot row array; any other character is skipped.
    return digit >= '0' && digit <= '2';
}

} // namespace

TDlgButton::TDlgButton(uint8_t kind, QWidget* parent)
    : QPushButton(QString::fromLatin1(Captions[kind]), parent), m_buttonKind(kind)
{
    // Enter presses OK unless another button has the focus.
    setDefault(kind == bkOk);
}

int32_t TDlgButton::ModalResult() const
{
    return m_buttonKind == bkCancel ? mrCancel : mrOk;
}

TDlgButtons::TDlgButtons(TFormEx& form) : QObject(&form), m_form(form) {}

void TDlgButtons::ScaleMetrics()
{
    // Without the flag, a second call would scale values that have already been scaled.
    if (m_scaled)
        return;
    m_scaled = true;
    for (int32_t* metric : { &ButtonWidth, &ButtonHeight, &RightMargin, &BottomMargin, &ButtonGap })
        *metric = ScaleToUiFont(*metric);
}

uint8_t TDlgButtons::Rebuild()
{
    // Deleted later: the button being pressed may be the one whose handler asks for
    // the new row.
    for (TDlgButton* button : m_buttons) {
        button->hide();
        button->deleteLater();
    }
    m_buttons.clear();
    m_rowButtons = {};
    uint8_t lastKind = 0;
    for (const char digit : ButtonIndexes) {
        if (!IsButtonKind(digit))
            continue;
        lastKind = static_cast<uint8_t>(digit - '0');
        auto* button = new TDlgButton(lastKind, &m_form);
        connect(button, &QPushButton::clicked, this, [this, button] { Click(*button); });
        m_buttons.push_back(button);
        // When a digit repeats, the later button takes over the kind's slot, while both stay in
        // m_buttons.
        m_rowButtons[lastKind] = button;
    }
    Arrange();
    for (TDlgButton* button : m_buttons)
        button->show();
    return lastKind;
}

void TDlgButtons::Arrange()
{
    const auto count = static_cast<int32_t>(m_buttons.size());
    const int32_t top = m_form.height() - BottomMargin - ButtonHeight;
    for (int32_t i = 0; i < count; ++i) {
        // Buttons are placed from the right edge. With a width of 400, two buttons, ButtonWidth
        // 74, ButtonGap 6 and RightMargin 8, button 0 gets left = 400-148-6-8 = 238 and button 1
        // gets 400-74-0-8 = 318, which ends 8 pixels from the edge.
        const int32_t fromRight = count - i;
        const int32_t left =
            m_form.width() - fromRight * ButtonWidth - (fromRight - 1) * ButtonGap - RightMargin;
        m_buttons[i]->setGeometry(left, top, ButtonWidth, ButtonHeight);
    }
}

void TDlgButtons::Click(TDlgButton& button)
{
    m_form.SetModalResult(button.ModalResult());
    m_lastClicked = button.ButtonKind();
    // The guard puts back the previous flag on every exit, so a click made from inside OnClick
    // does not clear the outer one. The flag stays set while CloseWithModalResult runs, so the
    // close can see a Cancel in progress.
    TScopeGuard endClick(
        [this, outerClick = m_clickInProgress] { m_clickInProgress = outerClick; });
    m_clickInProgress = true;
    if (OnClick)
        OnClick(&button);
    m_form.CloseWithModalResult();
}

bool TDlgButtons::CancelClickInProgress() const
{
    return m_clickInProgress && m_lastClicked == bkCancel;
}
