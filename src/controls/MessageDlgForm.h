#pragma once

#include "controls/FormEx.h"
#include "foundation/MessageDialog.h"

#include <array>

class QCheckBox;
class QFrame;
class QPushButton;
class TRichViewer;

// The program's message dialog: the type's icon, the text, the row of buttons and,
// for an optional message, the box against asking again, which unfolds an
// explanation below the dialog when ticked. The rules (which buttons, which is the
// default, what Esc presses, what is remembered) come from the engine's request;
// the form reports what the user did.
class TMessageDlgForm : public TFormEx
{
    Q_OBJECT

public:
    explicit TMessageDlgForm(const TMessageDlgRequest& request, QWidget* owner = nullptr);

    // What the user did, once the dialog has closed.
    TMessageDlgOutcome Outcome() const;

public slots:
    // Esc presses the cancel button: Cancel, else No, else OK.
    void reject() override;

private:
    void ButtonClick(TMsgDlgBtn button);
    // Shows or hides the explanation with the box, keeping the dialog on the screen.
    void ToggleExplanation();
    void AddTextRow(QLayout& layout, const std::string& text);
    void AddButtonRow(QLayout& layout, const TMessageDlgRequest& request);
    void AddExplanation(QLayout& layout, const TMessageDlgRequest& request);
    void CenterOnScreen();

    TMsgDlgButtons m_buttons { 0 };
    TMsgDlgType m_dlgType { mtWarning };
    TRichViewer* m_explanation { nullptr };
    QFrame* m_bevel { nullptr };
    QCheckBox* m_checkBox { nullptr };
    std::array<QPushButton*, MsgDlgButtonCount> m_rowButtons {};
    TMsgDlgBtn m_cancelButton { mbOK };
    bool m_escapePressed { false };
    TMessageDlgOutcome m_outcome;
};

// Registers the message dialog as the program's way of showing messages.
void InstallMessageDialog();
