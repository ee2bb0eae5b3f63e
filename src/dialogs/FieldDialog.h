#pragma once

#include "controls/StdDlgForm.h"
#include "dialogs/FieldDialogCore.h"

#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QRadioButton;
class TDoc;

// "Field": chooses a kind of field and its formats and arguments, and writes the
// instructions of the fields it edits (one empty one for a new field).
class TFieldForm : public TStdDlgForm
{
    Q_OBJECT

public:
    // code: the type code of the fields edited, or a negative value or NoFieldKind for a
    // new field; instructions: the fields' own, keyword first.
    TFieldForm(TDoc& doc, int32_t code, const std::vector<std::u16string>& instructions,
               QWidget* owner = nullptr);

    // After OK: the chosen kind's type code and what follows each field's keyword.
    int32_t ChosenCode() const;
    const std::vector<std::u16string>& NewInstructions() const { return m_newInstructions; }
    const TFieldChoice& Choice() const { return m_choice; }

    QListWidget* FieldLstBx() const { return m_fieldLstBx; }
    QLabel* Desc2Lbl() const { return m_descLbl; }
    QListWidget* CaseLstBx() const { return m_caseLstBx; }
    QListWidget* NumFmtLstBx() const { return m_numFmtLstBx; }
    QListWidget* DateFmtLstBx() const { return m_dateFmtLstBx; }
    QListWidget* TimeFmtLstBx() const { return m_timeFmtLstBx; }
    QListWidget* StyleLstBx() const { return m_styleLstBx; }
    QRadioButton* SearchFromBottomRadBtn() const { return m_fromBottomRadBtn; }
    QListWidget* BookmarkLstBx() const { return m_bookmarkLstBx; }
    QCheckBox* HyperlinkChkBx() const { return m_hyperlinkChkBx; }
    QCheckBox* RelPosChkBx() const { return m_relPosChkBx; }
    QComboBox* NoteRefCmbBx() const { return m_noteRefCmbBx; }
    QCheckBox* NoteRefInsFormattedChkBx() const { return m_noteFormattedChkBx; }
    QCheckBox* NoteRefInsHLinkChkBx() const { return m_noteHLinkChkBx; }
    QLabel* NoteLbl() const { return m_noteLbl; }
    QListWidget* FootnoteLstBx() const { return m_footnoteLstBx; }
    QListWidget* EndnoteLstBx() const { return m_endnoteLstBx; }

protected:
    void DlgButtonClick(QObject* sender) override;

private:
    void BuildControls();
    void FillLists();
    // Shows the controls of the chosen kind and sets them from the choice.
    void FieldLstBxClick();
    void ShowChoice();
    void ControlChanged();
    void UpdateOkButton();
    // A double click acts as OK when OK may be pressed.
    void ListDoubleClicked();

    TDoc& m_doc;
    TFieldDialogModel m_model;
    TFieldChoice m_choice;
    std::vector<std::u16string> m_instructions;
    std::vector<std::u16string> m_newInstructions;
    // Set while the form writes its own controls, so their signals change nothing.
    bool m_showing { false };

    QListWidget* m_fieldLstBx { nullptr };
    QLabel* m_descLbl { nullptr };
    QLabel* m_caseLbl { nullptr };
    QListWidget* m_caseLstBx { nullptr };
    QLabel* m_numFmtLbl { nullptr };
    QListWidget* m_numFmtLstBx { nullptr };
    QLabel* m_dateFmtLbl { nullptr };
    QListWidget* m_dateFmtLstBx { nullptr };
    QLabel* m_timeFmtLbl { nullptr };
    QListWidget* m_timeFmtLstBx { nullptr };
    QLabel* m_styleLbl { nullptr };
    QListWidget* m_styleLstBx { nullptr };
    QGroupBox* m_searchFromGrpBx { nullptr };
    QRadioButton* m_fromTopRadBtn { nullptr };
    QRadioButton* m_fromBottomRadBtn { nullptr };
    QLabel* m_bookmarkLbl { nullptr };
    QListWidget* m_bookmarkLstBx { nullptr };
    QCheckBox* m_hyperlinkChkBx { nullptr };
    QCheckBox* m_relPosChkBx { nullptr };
    QWidget* m_notePanel { nullptr };
    QComboBox* m_noteRefCmbBx { nullptr };
    QCheckBox* m_noteFormattedChkBx { nullptr };
    QCheckBox* m_noteHLinkChkBx { nullptr };
    QLabel* m_noteLbl { nullptr };
    QListWidget* m_footnoteLstBx { nullptr };
    QListWidget* m_endnoteLstBx { nullptr };
};

// The Field dialog on a document: a field type code (negative or 255: none preset) and
// the instructions of the fields it edits (keyword first; one empty instruction for a new
// field); true on OK with the chosen code and, for each field, what follows its keyword.
bool EditFieldDialog(TDoc& doc, int32_t& fieldType, std::vector<std::u16string>& instructions);
