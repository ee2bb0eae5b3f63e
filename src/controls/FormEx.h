#pragma once

#include "foundation/MessageDialog.h"

#include <cstdint>

#include <QDialog>

// The base of the program's dialogs and other windows. It adds a help topic that F1
// and the help button open, and a modal result that decides how the form closes:
// every close (a button, Esc, the close box) asks the close query first, and a
// Cancel that did not come from the form's Cancel button runs that button's
// handling, so that a dialog cleans up the same way however it is cancelled.
class TFormEx : public QDialog
{
    Q_OBJECT

public:
    explicit TFormEx(QWidget* owner = nullptr);

    int32_t HelpTopic() const { return m_helpTopic; }
    // A topic other than 0 also puts the help button into the caption bar.
    void SetHelpTopic(int32_t topic);
    // The help context id a help request opens: the topic plus the index of the page
    // that the form's first page control shows, so that each page has its own help.
    int32_t HelpContext() const;
    // Opens the help of the form; nothing without a topic.
    void HelpRequest();

    // The result the form closes with (mrOk, mrCancel...); 0 keeps it open. A button
    // handler sets it back to 0 to refuse a close.
    int32_t ModalResult() const { return m_modalResult; }
    void SetModalResult(int32_t result) { m_modalResult = result; }
    // Closes the form with its modal result once the close query agrees; nothing while
    // the result is 0 or while a close is being decided already.
    void CloseWithModalResult();

    // The close query every form runs. When the form is being cancelled other than by
    // the Cancel button of its button row, clicks that button, and lets the form close
    // unless the button's handler cleared the modal result.
    bool CloseQueryCancel();

public slots:
    void accept() override;
    void reject() override;

protected:
    // Whether the form may close now. Forms with checks of their own override it and
    // end with the base version.
    virtual bool CloseQuery();

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Runs the close query; on refusal the modal result goes back to 0.
    bool MayClose();

    int32_t m_helpTopic { 0 };
    int32_t m_modalResult { 0 };
    bool m_closing { false };
};

// Shows a form of the class modally, without an owner, and frees it. Returns whether
// it closed with OK.
template <typename TForm>
bool ExecuteModalForm()
{
    TForm form(nullptr);
    return form.exec() == mrOk;
}
