/*
 * Implements the help and close behaviour of TFormEx on top of QDialog. Every way of closing
 * (accept, reject, the close box) sets a modal result and then goes through MayClose. MayClose
 * raises m_closing while CloseQuery runs, so a close request made from inside a button handler
 * returns at once instead of re-entering. A refusal resets the result to 0. Help comes from F1,
 * from the what's-this mode or from HelpRequest, and each of these adds the index of the shown
 * page to the topic.
 */
#include "controls/FormEx.h"

#include "controls/DlgButtons.h"
#include "services/HelpManager.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTabWidget>

TFormEx::TFormEx(QWidget* owner) : QDialog(owner) {}

void TFormEx::SetHelpTopic(int32_t topic)
{
    m_helpTopic = topic;
    const bool wantsButton = topic != 0;
    // Returns when the flag already matches, so a topic change that keeps the button present or
    // absent never touches the window flags.
    if (windowFlags().testFlag(Qt::WindowContextHelpButtonHint) == wantsButton)
        return;
    // New window flags hide a shown window.
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowContextHelpButtonHint, wantsButton);
    if (wasVisible)
        show();
}

int32_t TFormEx::HelpContext() const
{
    if (m_helpTopic == 0)
        return 0;
    const auto* pages = findChild<const QTabWidget*>(QString(), Qt::FindDirectChildrenOnly);
    const int32_t page = pages ? pages->currentIndex() : 0;
    // Example: topic 500 with the second page shown (index 1) gives 501. With no direct QTabWidget
    // child, or an index of -1 when it has no pages, the topic itself is used.
    return m_helpTopic + (page > 0 ? page : 0);
}

void TFormEx::HelpRequest()
{
    if (m_helpTopic != 0)
        HelpManager().ShowTopic(HelpContext());
}

void TFormEx::CloseWithModalResult()
{
    // The m_closing check is what stops a Cancel handler, clicked from CloseQueryCancel, from
    // starting a nested close when it calls reject.
    if (m_modalResult == 0 || m_closing)
        return;
    if (MayClose())
        QDialog::done(m_modalResult);
}

bool TFormEx::CloseQueryCancel()
{
    if (m_modalResult != mrCancel)
        return true;
    const QList<TDlgButtons*> rows = findChildren<TDlgButtons*>(Qt::FindDirectChildrenOnly);
    // Walks the button rows from last to first; the first row that has a Cancel button decides,
    // and rows without one are skipped.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        TDlgButton* cancel = (*row)->RowButtons()[bkCancel];
        if (!cancel)
            continue;
        // When the close began with this Cancel click, the button is not clicked a second time.
        if (!(*row)->CancelClickInProgress())
            (*row)->Click(*cancel);
        // The handler may have set the result to 0 to refuse the close.
        return m_modalResult != 0;
    }
    return true;
}

void TFormEx::accept()
{
    m_modalResult = mrOk;
    CloseWithModalResult();
}

void TFormEx::reject()
{
    m_modalResult = mrCancel;
    CloseWithModalResult();
}

bool TFormEx::CloseQuery()
{
    return CloseQueryCancel();
}

bool TFormEx::event(QEvent* event)
{
    switch (event->type()) {
    // The help button starts Qt's "what's this" mode; whatever the user then clicks
    // on the form asks for the form's help.
    case QEvent::QueryWhatsThis:
        event->setAccepted(m_helpTopic != 0);
        return true;
    case QEvent::WhatsThis:
        HelpRequest();
        return true;
    default:
        return QDialog::event(event);
    }
}

void TFormEx::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::HelpContents)) {
        HelpRequest();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormEx::closeEvent(QCloseEvent* event)
{
    // Already inside done(), or already hidden: the event is accepted without asking the close
    // query again.
    if (m_closing || !isVisible()) {
        event->accept();
        return;
    }
    // Closing a modal form cancels it; a modeless one closes with what it has.
    if (isModal())
        m_modalResult = mrCancel;
    if (!MayClose()) {
        event->ignore();
        return;
    }
    QDialog::done(m_modalResult);
    event->accept();
}

void TFormEx::showEvent(QShowEvent* event)
{
    // Only a show the program asked for starts with no result; a spontaneous show, which comes
    // from the window system, keeps the current one.
    if (!event->spontaneous())
        m_modalResult = 0;
    QDialog::showEvent(event);
}

bool TFormEx::MayClose()
{
    m_closing = true;
    const bool mayClose = CloseQuery();
    m_closing = false;
    if (!mayClose)
        m_modalResult = 0;
    return mayClose;
}
