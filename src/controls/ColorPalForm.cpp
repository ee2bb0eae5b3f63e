/*
 * Hosts the grid in a frameless pop-up. The form resizes to the grid after every rebuild, and it
 * hides and returns the focus on Esc or when the grid reports it closed.
 */
#include "controls/ColorPalForm.h"

#include "controls/ColorPal.h"

#include <QKeyEvent>

TColorPalForm::TColorPalForm(QWidget* opener)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint), m_colorPal(new TColorPal(this)),
      m_opener(opener)
{
    connect(m_colorPal, &TColorPal::gridResized, this, [this] { resize(m_colorPal->size()); });
    connect(m_colorPal, &TColorPal::paletteClosed, this, &TColorPalForm::ReturnFocus);
}

void TColorPalForm::keyPressEvent(QKeyEvent* event)
{
    // Esc is handled here and not passed on to QWidget.
    if (event->key() == Qt::Key_Escape) {
        ReturnFocus();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TColorPalForm::ReturnFocus()
{
    hide();
    if (m_opener) {
        m_opener->activateWindow();
        m_opener->setFocus();
    }
}
