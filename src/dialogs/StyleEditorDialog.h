#pragma once

#include "controls/StdDlgForm.h"
#include "dialogs/HotKeyLists.h"

#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class THotKey;
class TStyle;
class TStyleEditorCore;

// "New Style" / "Edit Style": the name, based-on and next style, hot key and the format
// buttons of one style, with the description of what it sets. Every rule is the core's;
// the form shows the working style and passes the user's changes on.
class TEditStyleForm : public TStdDlgForm
{
    Q_OBJECT

public:
    TEditStyleForm(TStyleEditorCore& core, THotKeyEditor hotKeys, QWidget* owner = nullptr);

    QLineEdit* StyleNameEdt() const { return m_styleNameEdt; }
    QComboBox* BasedOnCmbBx() const { return m_basedOnCmbBx; }
    QComboBox* NextStyleCmbBx() const { return m_nextStyleCmbBx; }
    THotKey* HotKey() const { return m_hotKey; }
    QPushButton* FontBtn() const { return m_fontBtn; }
    QPushButton* ParagraphBtn() const { return m_paragraphBtn; }
    QPushButton* TabsBtn() const { return m_tabsBtn; }
    QPushButton* ListBtn() const { return m_listBtn; }
    QLabel* DescStrLbl() const { return m_descStrLbl; }

protected:
    void DlgButtonClick(QObject* sender) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Writes the working style into the controls with the reactions off.
    void Fill();
    void FillNextStyles();
    void NameChanged();
    void BasedOnChanged();
    void NextStyleChanged();
    void HotKeyLeft();
    void RunFormatButton(bool (TStyleEditorCore::*edit)());

    TStyleEditorCore& m_core;
    THotKeyEditor m_hotKeys;
    bool m_reactionsActive { false };
    QLineEdit* m_styleNameEdt { nullptr };
    QComboBox* m_basedOnCmbBx { nullptr };
    QComboBox* m_nextStyleCmbBx { nullptr };
    THotKey* m_hotKey { nullptr };
    QPushButton* m_fontBtn { nullptr };
    QPushButton* m_paragraphBtn { nullptr };
    QPushButton* m_tabsBtn { nullptr };
    QPushButton* m_listBtn { nullptr };
    QLabel* m_descStrLbl { nullptr };
};

// Edits the caller's working copy of a style, whose owner is its style list; index is
// the style's place in the list (for a new style, the place it will take). flags:
// TEditStyleFlags. True on OK, and then style holds the result, which the caller copies
// into the list; otherwise style and the document's list levels stay as they were. A
// style without owner list is not edited.
bool EditStyle(TStyle& style, int32_t index, uint8_t flags);
