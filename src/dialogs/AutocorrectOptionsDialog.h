#pragma once

#include "controls/StdDlgForm.h"
#include "dialogs/AutocorrectCore.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;
class TAutocorrectLangOptions;
class TEditW;

// "AutoCorrect Options: <language>": the AutoCorrect switches, the quotation style and the
// replacement pairs of one language. It edits the language's options in place; the caller
// gives them back on Cancel.
class TAutocorrectOptionsForm : public TStdDlgForm
{
    Q_OBJECT

public:
    explicit TAutocorrectOptionsForm(int32_t language, QWidget* owner = nullptr);

    // A text to replace to start with: it goes into the Replace edit, and the With edit
    // takes the focus.
    void StartWith(const std::u16string& word);

    // Fill the list from a pair file, and write it to one (the file dialogs' work); false,
    // after telling the user, when the file could not be read or written.
    bool LoadFromFile(const std::string& fileName);
    bool SaveToFile(const std::string& fileName);

    // The switch bound to a bit of the option word; nullptr for a bit the dialog lacks.
    QCheckBox* Switch(uint16_t bit) const;
    QCheckBox* RplcQuotesChkBx() const { return m_rplcQuotesChkBx; }
    // By quotation style, 0 to 3.
    QRadioButton* QuotesRadBtn(uint8_t style) const { return m_quotesRadBtns[style]; }
    QPushButton* CapSentExceptBtn() const { return m_capSentExceptBtn; }
    QPushButton* RulesBtn() const { return m_rulesBtn; }
    QPushButton* OrdinalBtn() const { return m_ordinalBtn; }
    QPushButton* FileExtsBtn() const { return m_fileExtsBtn; }
    QPushButton* OtherExceptBtn() const { return m_otherExceptBtn; }
    TEditW* RplcEdt() const { return m_rplcEdt; }
    TEditW* WithEdt() const { return m_withEdt; }
    QToolButton* CharMapBtn() const { return m_charMapBtn; }
    QListWidget* RplcLstBx() const { return m_rplcLstBx; }
    QPushButton* AddBtn() const { return m_addBtn; }
    QPushButton* RplcBtn() const { return m_rplcBtn; }
    QPushButton* DelBtn() const { return m_delBtn; }
    QPushButton* LoadBtn() const { return m_loadBtn; }
    QPushButton* SaveBtn() const { return m_saveBtn; }
    QPushButton* RestoreBtn() const { return m_restoreBtn; }
    QPushButton* MoreOptBtn() const { return m_moreOptBtn; }

    void AddBtnClick();
    void RplcBtnClick();
    void DelBtnClick();
    void RestoreBtnClick();

protected:
    void DlgButtonClick(QObject* sender) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class TScroll : uint8_t
    {
        No,
        Yes,
    };
    // Where a change of the edits came from: the list follows the typed replacement only
    // while no key is typed.
    enum class TEdited : uint8_t
    {
        Key,
        Replacement,
    };

    void BuildSwitches();
    void BuildPairs();
    QLayout* SwitchesLayout();
    QLayout* PairsLayout();
    // The switches and the buttons as the data stands, and with TScroll::Yes the list on
    // the pair matching the edits.
    void Refresh(TScroll scroll, TEdited edited = TEdited::Key);
    // A switch, a quotation style or an edit changed.
    void SwitchChanged();
    void EditChanged(TEdited edited);
    void FillList(int32_t selected);
    // Selects the row without taking it into the edits.
    void SelectRow(int32_t row);
    void ListClick();
    void LoadBtnClick();
    void SaveBtnClick();
    void CharMapBtnClick();
    void RulesBtnClick();
    void MoreOptBtnClick();
    void EditCapSentEx();
    void EditOtherEx();
    void EditOrdinals();
    void EditFileExtensions();
    bool KeyInReplaceEdit(int key);

    int32_t m_language { 0 };
    TAutocorrectLangOptions& m_options;
    TAutocorrectPairs m_pairs;
    bool m_updating { false };

    std::vector<std::pair<QCheckBox*, uint16_t>> m_switches;
    QCheckBox* m_rplcQuotesChkBx { nullptr };
    QRadioButton* m_quotesRadBtns[4] {};
    QPushButton* m_capSentExceptBtn { nullptr };
    QPushButton* m_rulesBtn { nullptr };
    QPushButton* m_ordinalBtn { nullptr };
    QPushButton* m_fileExtsBtn { nullptr };
    QPushButton* m_otherExceptBtn { nullptr };
    TEditW* m_rplcEdt { nullptr };
    TEditW* m_withEdt { nullptr };
    QToolButton* m_charMapBtn { nullptr };
    QListWidget* m_rplcLstBx { nullptr };
    QPushButton* m_addBtn { nullptr };
    QPushButton* m_rplcBtn { nullptr };
    QPushButton* m_delBtn { nullptr };
    QPushButton* m_loadBtn { nullptr };
    QPushButton* m_saveBtn { nullptr };
    QPushButton* m_restoreBtn { nullptr };
    QPushButton* m_moreOptBtn { nullptr };
};

// "Smart Space Management": the signs that take a space before them and those that take
// one after them, and how spaces between sentences and inserted spaces are written.
class TAutocorrectRulesForm : public TStdDlgForm
{
    Q_OBJECT

public:
    explicit TAutocorrectRulesForm(TAutocorrectLangOptions& options, QWidget* owner = nullptr);

    TEditW* RightAdjEdt() const { return m_rightAdjEdt; }
    TEditW* LeftAdjEdt() const { return m_leftAdjEdt; }
    QCheckBox* TwoSpacesChkBx() const { return m_twoSpacesChkBx; }
    QCheckBox* NonbrSpcsChkBx() const { return m_nonbrSpcsChkBx; }
    QToolButton* CharMapBtn(int32_t edit) const { return m_charMapBtns[edit]; }

protected:
    void DlgButtonClick(QObject* sender) override;

private:
    void CharMapBtnClick(TEditW& edit);

    TAutocorrectLangOptions& m_options;
    int32_t m_codePage { 0 };
    TEditW* m_rightAdjEdt { nullptr };
    TEditW* m_leftAdjEdt { nullptr };
    QCheckBox* m_twoSpacesChkBx { nullptr };
    QCheckBox* m_nonbrSpcsChkBx { nullptr };
    QToolButton* m_charMapBtns[2] {};
};

// "AutoCorrect - Additional Options": the switches of a language that has some of its own.
class TLangSpecificFlagsForm : public TStdDlgForm
{
    Q_OBJECT

public:
    TLangSpecificFlagsForm(const std::string& caption, int32_t row, uint32_t flags,
                           QWidget* owner = nullptr);

    QListWidget* FlagsLstBx() const { return m_flagsLstBx; }
    // The flags with the ticks of the list.
    uint32_t Flags() const;

private:
    uint32_t m_flags { 0 };
    QListWidget* m_flagsLstBx { nullptr };
};

// The dialogs as the language dialog table and the confirmation window run them.
// True on OK; on Cancel the language's options, the option word and the file-name
// extensions are as they were.
bool ShowAutocorrectOptions(int32_t language, const std::u16string& word, QWidget* owner = nullptr);
bool EditSpacingRules(TAutocorrectLangOptions& options, QWidget* owner = nullptr);
bool EditLangSpecificFlags(const std::string& caption, int32_t row, uint32_t& flags,
                           QWidget* owner = nullptr);
