#pragma once

#include "controls/FormEx.h"
#include "controls/StdDlgForm.h"
#include "dialogs/SpellcheckFormCore.h"
#include "language/LanguageDialogServices.h"

#include <array>
#include <string>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class TEditW;
class TSpellcheckManager;

// The spellcheck dialog on one misspelt or doubled word: the word, the replacement with
// the suggestions, and the buttons that change, ignore or add it. Its rules are
// TSpellcheckFormCore's.
class TSpellcheckForm : public TFormEx
{
    Q_OBJECT

public:
    TSpellcheckForm(TSpellcheckManager& manager, const TSpellcheckDialogRequest& request,
                    QWidget* owner = nullptr);

    const TSpellcheckFormCore& Core() const { return m_core; }
    // The answer once the dialog closed (sdReplace, sdLeave, sdCancel).
    int32_t Answer() const;

    QLabel* MisspeltWordLbl() const { return m_misspeltWordLbl; }
    TEditW* MisspeltWordEdt() const { return m_misspeltWordEdt; }
    TEditW* RplcWithEdt() const { return m_rplcWithEdt; }
    QListWidget* SuggestLstBx() const { return m_suggestLstBx; }
    QComboBox* LexCmbBx() const { return m_lexCmbBx; }
    // By tag (TSpellcheckFormCore::TButton).
    QPushButton* Button(int32_t tag) const { return m_buttons[static_cast<size_t>(tag)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ButtonClick(int32_t tag);
    // Shows the core's list selection, replacement, dictionaries and hints.
    void ShowList();
    void ShowReplacement();
    void ShowDictionaries();
    void ShowHints();

    TSpellcheckFormCore m_core;
    bool m_updating { false };
    QLabel* m_misspeltWordLbl { nullptr };
    TEditW* m_misspeltWordEdt { nullptr };
    TEditW* m_rplcWithEdt { nullptr };
    QListWidget* m_suggestLstBx { nullptr };
    QComboBox* m_lexCmbBx { nullptr };
    std::array<QPushButton*, 8> m_buttons {};
};

// The question how a word with capitals is written, before it joins a user dictionary.
class TAdjustWordCaseFrm : public TStdDlgForm
{
    Q_OBJECT

public:
    explicit TAdjustWordCaseFrm(const TWordCaseQuestion& question, QWidget* owner = nullptr);

    // TWordCaseQuestion::wcLower...wcUpper.
    int32_t Choice() const;

    QRadioButton* RadBtn(int32_t choice) const { return m_radBtns[static_cast<size_t>(choice)]; }
    QLabel* PatternLbl(int32_t choice) const { return m_patternLbls[static_cast<size_t>(choice)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<QRadioButton*, 3> m_radBtns {};
    std::array<QLabel*, 3> m_patternLbls {};
};

// The dialogs as the language dialog table runs them.
int32_t RunSpellcheckForm(TSpellcheckManager& manager, const TSpellcheckDialogRequest& request,
                          std::u16string& replacement);
bool RunAdjustWordCase(TWordCaseQuestion& question);
bool RunDictionaryEditor(TDictionaryWordsEdit& edit);
