#pragma once

#include "controls/FormEx.h"
#include "dialogs/AutocorrectCore.h"

#include <array>
#include <cstdint>
#include <string>

#include <QTimer>

class QLabel;
class QPushButton;
class QToolButton;

// The window through which the interactive AutoCorrect pass asks about each change, while
// the change blinks in the active document. It is shown without being modal: the pass
// waits for its answer in a loop of its own, every other window disabled.
class TAutocorrectForm : public TFormEx
{
    Q_OBJECT

public:
    explicit TAutocorrectForm(QWidget* owner = nullptr);

    // Shows the window for one change; the answer is caNone until a button or closing
    // sets one. In progress-only mode only Cancel can be pressed and nothing blinks.
    void ShowQuestion(const std::u16string& message, const std::u16string& word, int32_t language,
                      bool progressOnly);
    // The question ends: the blink stops, the change left applied.
    void EndQuestion();

    uint8_t Result() const { return m_result; }
    bool ProgressOnly() const { return m_progressOnly; }
    bool Undone() const { return m_blink.Undone(); }
    bool IsBlinking() const { return m_blinkTimer.isActive(); }

    QLabel* Correct2Lbl() const { return m_correct2Lbl; }
    // By the answer it gives (caAccept ... caCancel).
    QPushButton* Button(uint8_t answer) const { return m_buttons[answer - 1]; }
    QToolButton* AddExceptionBtn() const { return m_addExceptionBtn; }
    QToolButton* OptionsBtn() const { return m_optionsBtn; }

    // Centred over the main window, its bottom edge on the status bar.
    void Place();

signals:
    // A button or closing the window set the result.
    void Answered();

public slots:
    // Esc is Cancel.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Answer(uint8_t result);
    void BlinkTick();
    void AddExceptionClick();
    void OptionsClick();
    void SizeSmallButtons();

    std::array<QPushButton*, 6> m_buttons {};
    QLabel* m_correct2Lbl { nullptr };
    QToolButton* m_addExceptionBtn { nullptr };
    QToolButton* m_optionsBtn { nullptr };
    QTimer m_blinkTimer;
    TAutocorrectBlink m_blink;
    int32_t m_language { 0 };
    std::u16string m_word;
    bool m_progressOnly { false };
    uint8_t m_result { 0 };
};

// The window once a question made it; nullptr before.
TAutocorrectForm* AutocorrectFormInstance();
// Frees the window (at shut-down).
void FreeAutocorrectForm();

// The question of one change: shows the window and waits for the answer (in progress-only
// mode only takes in what is pending, so that a Cancel pressed meanwhile counts). The
// answer is caCancel when the program is quitting meanwhile.
uint8_t AskAutocorrectConfirmation(const std::u16string& message, const std::u16string& word,
                                   int32_t language, bool progressOnly);
// The windows' part of the start of a pass: every other window of the program is disabled.
void DisableOtherWindows();
// The windows' part of its end: the windows disabled at its start work again, the
// confirmation window hides and the active document's window gets the focus back.
void EndAutocorrectConfirmationWindow();
