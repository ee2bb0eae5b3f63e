#pragma once

#include "controls/FormEx.h"
#include "dialogs/HyphenationCore.h"
#include "dialogs/ValidatedDlgForm.h"
#include "model/HyphenationOptions.h"

#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class TEditW;
class THyphenationBox;
class TUpDownEdit;

// "Hyphenation: <language>": the document's hyphenation options, the user's words of the
// language ("Customize...") and the way into manual hyphenation ("Manual...").
class THyphOptForm : public TValidatedDlgForm
{
    Q_OBJECT

public:
    THyphOptForm(const THyphenationOptions& options, int32_t language, QWidget* owner = nullptr);

    // The options as the controls show them.
    THyphenationOptions Options() const;

    QCheckBox* AutoChkBx() const { return m_autoChkBx; }
    QCheckBox* CapsChkBx() const { return m_capsChkBx; }
    TUpDownEdit* HyphZoneUpDnEdt() const { return m_hyphZoneUpDnEdt; }
    TUpDownEdit* ConsecHyphLimitUpDnEdt() const { return m_consecHyphLimitUpDnEdt; }
    QPushButton* CustomizeBtn() const { return m_customizeBtn; }
    QPushButton* ManualBtn() const { return m_manualBtn; }

private:
    void CustomizeBtnClick();
    void ManualBtnClick();

    THyphenationOptions m_options;
    int32_t m_language { 0 };
    QCheckBox* m_autoChkBx { nullptr };
    QCheckBox* m_capsChkBx { nullptr };
    TUpDownEdit* m_hyphZoneUpDnEdt { nullptr };
    TUpDownEdit* m_consecHyphLimitUpDnEdt { nullptr };
    QPushButton* m_customizeBtn { nullptr };
    QPushButton* m_manualBtn { nullptr };
};

// "Customize Hyphenation: <language>": the user's hyphenated words of one language, which
// take the place of the computed breaks. Its rules are TCustomizeHyphCore's.
class TCustomizeHyphForm : public TFormEx
{
    Q_OBJECT

public:
    TCustomizeHyphForm(const std::vector<std::string>& keys, const std::vector<std::string>& forms,
                       int32_t language, const std::string& initialPattern,
                       QWidget* owner = nullptr);

    const TCustomizeHyphCore& Core() const { return m_core; }

    TEditW* PatternEdt() const { return m_patternEdt; }
    QListWidget* PatternLstBx() const { return m_patternLstBx; }
    QPushButton* AddBtn() const { return m_addBtn; }
    QPushButton* DelBtn() const { return m_delBtn; }
    QPushButton* LoadBtn() const { return m_loadBtn; }
    QPushButton* SaveBtn() const { return m_saveBtn; }
    QPushButton* OkBtn() const { return m_okBtn; }
    QPushButton* CancelBtn() const { return m_cancelBtn; }

    // Fill the list from a pattern file, and write it to one (the file dialogs' work).
    bool LoadFromFile(const std::string& fileName);
    bool SaveToFile(const std::string& fileName);

private:
    void PatternEdtChange();
    void AddBtnClick();
    void PatternLstBxClick();
    void DelBtnClick();
    void LoadBtnClick();
    void SaveBtnClick();
    void OKBtnClick();
    // Shows what the core holds: the list when it changed, the selection and the buttons.
    void ShowCore(bool listChanged);
    void ShowText();

    TCustomizeHyphCore m_core;
    int32_t m_codePage { 0 };
    // The form sets the list's selection itself: the list's own signals are ignored.
    bool m_updating { false };
    TEditW* m_patternEdt { nullptr };
    QListWidget* m_patternLstBx { nullptr };
    QPushButton* m_addBtn { nullptr };
    QPushButton* m_delBtn { nullptr };
    QPushButton* m_loadBtn { nullptr };
    QPushButton* m_saveBtn { nullptr };
    QPushButton* m_okBtn { nullptr };
    QPushButton* m_cancelBtn { nullptr };
};

// "Manual Hyphenation: <language>": one word with the suggested breaks, where the user
// clicks the break to take.
class TManualHyphForm : public TFormEx
{
    Q_OBJECT

public:
    TManualHyphForm(const std::string& word, int32_t language, const std::vector<int32_t>& breaks,
                    int32_t rightLimit, int32_t leftLimit, QWidget* owner = nullptr);

    THyphenationBox* HyphBox() const { return m_hyphBox; }
    QLabel* Lbl1() const { return m_lbl1; }
    QLabel* Lbl2() const { return m_lbl2; }
    QPushButton* YesBtn() const { return m_yesBtn; }
    QPushButton* NoBtn() const { return m_noBtn; }
    QPushButton* CustomizeBtn() const { return m_customizeBtn; }
    QPushButton* CancelBtn() const { return m_cancelBtn; }

    // Puts the form where it stood last, or the first time above the main window's status bar.
    void Place();
    // Remembers where the form stood for the next word.
    void RememberPlace() const;

private:
    void BreakChanged(int32_t chosen);
    void CustomizeBtnClick();
    void Close(int32_t result);

    std::string m_word;
    int32_t m_language { 0 };
    THyphenationBox* m_hyphBox { nullptr };
    QLabel* m_lbl1 { nullptr };
    QLabel* m_lbl2 { nullptr };
    QPushButton* m_yesBtn { nullptr };
    QPushButton* m_noBtn { nullptr };
    QPushButton* m_customizeBtn { nullptr };
    QPushButton* m_cancelBtn { nullptr };
};

// The dialogs as the language dialog table runs them.
// hrOk with the new options, hrManual with the options to hyphenate by, or hrCancel with
// the options and the user's words of the language as they were.
int32_t ShowHyphenationOptions(THyphenationOptions& options, int32_t language,
                               QWidget* owner = nullptr);
// True on OK, with keys and forms replaced by the edited lists.
bool ShowCustomizeHyphenation(std::vector<std::string>& keys, std::vector<std::string>& forms,
                              int32_t language, const std::string& initialPattern,
                              QWidget* owner = nullptr);
// False on Cancel; else true with chosen the break taken, or -1 (do not hyphenate).
bool ShowManualHyphenation(const std::string& word, int32_t language,
                           const std::vector<int32_t>& breaks, int32_t rightLimit,
                           int32_t leftLimit, int32_t& chosen, QWidget* owner = nullptr);
