/*
 * Builds a fixed-size one-line prompt centred on the work area, with the edit focused and first in
 * the tab order. CloseQuery checks an OK close against the validator. ShowStringPrompt runs the
 * form modally and copies the text back only on OK.
 */
#include "controls/StrEditForm.h"

#include "controls/DlgButtons.h"
#include "controls/WorkArea.h"
#include "foundation/UiScale.h"

#include <QLineEdit>

namespace {

// These are units scaled by ScaleToUiFont; at scale 1 the 7-pixel margin and 310-pixel edit leave
// 8 pixels on the right of the 325-pixel client.
constexpr int32_t ClientWidth = 325;
constexpr int32_t ClientHeight = 65;
constexpr int32_t EditMargin = 7;
constexpr int32_t EditWidth = 310;

} // namespace

TStrEditForm::TStrEditForm(QWidget* owner) : TStdDlgForm(owner), m_strEdt(new QLineEdit(this))
{
    // With CustomizeWindowHint, only the listed hints apply: title, system menu and close button,
    // with no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(ScaleToUiFont(ClientWidth), ScaleToUiFont(ClientHeight));
    // The edit's height comes from its own size hint, not from the scaled constants.
    m_strEdt->setGeometry(ScaleToUiFont(EditMargin), ScaleToUiFont(EditMargin),
                          ScaleToUiFont(EditWidth), m_strEdt->sizeHint().height());
    // Made after the buttons, yet first in the tab order: the text is what is asked for.
    setTabOrder(m_strEdt, DlgButtons().Buttons().front());
    m_strEdt->setFocus();
    const QRect workArea = GetWorkArea();
    // Subtracting half the form's size centres it: a work area centred at (640, 400) and a 325 x
    // 65 form give a top-left of (478, 368).
    move(workArea.center() - QPoint(width() / 2, height() / 2));
}

bool TStrEditForm::CloseQuery()
{
    // Only an OK close consults the validator; any other modal result skips it.
    if (ModalResult() == mrOk && m_validator && !m_validator(m_strEdt->text().toStdString())) {
        // Focus returns to the edit so the user can correct the refused text.
        m_strEdt->setFocus();
        return false;
    }
    return TStdDlgForm::CloseQuery();
}

bool ShowStringPrompt(std::string& text, const std::string& caption,
                      const TStringValidator& validator, int32_t maxLength)
{
    TStrEditForm form;
    form.setWindowTitle(QString::fromStdString(caption));
    form.StrEdt()->setText(QString::fromStdString(text));
    // A zero or negative limit leaves QLineEdit's own maximum in place.
    if (maxLength > 0)
        form.StrEdt()->setMaxLength(maxLength);
    form.SetValidator(validator);
    if (form.exec() != mrOk)
        return false;
    text = form.StrEdt()->text().toStdString();
    return true;
}

void InstallStringPrompt()
{
    SetStringPromptRunner(ShowStringPrompt);
}
