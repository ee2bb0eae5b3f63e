#pragma once

#include "controls/StdDlgForm.h"

#include <cstdint>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDoc;
class TUpDownEdit;
struct TInsertTableChoice;
struct TTableToTextChoice;

// "Insert Table", or "Convert Text to Table" over a selection: the table's size and, when
// converting, where the text is cut into cells, proposed from the selected text. The
// "Default Properties" button's menu edits or restores the table new tables copy.
class TInsTableForm : public TStdDlgForm
{
    Q_OBJECT

public:
    TInsTableForm(TInsertTableChoice& choice, QWidget* owner = nullptr);

    TUpDownEdit* ColEdt() const { return m_colEdt; }
    TUpDownEdit* RowEdt() const { return m_rowEdt; }
    QRadioButton* ParRadBtn() const { return m_parRadBtn; }
    QRadioButton* TabRadBtn() const { return m_tabRadBtn; }
    QRadioButton* CommaRadBtn() const { return m_commaRadBtn; }
    QRadioButton* OtherRadBtn() const { return m_otherRadBtn; }
    QLineEdit* OtherEdt() const { return m_otherEdt; }
    QPushButton* DefBtn() const { return m_defBtn; }
    QAction* EditAction() const { return m_editAction; }
    QAction* RestoreAction() const { return m_restoreAction; }

protected:
    void DlgButtonClick(QObject* sender) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool Converting() const;
    void Arrange();
    // Keeps the Other box's state and the proposed size up to date with the separator.
    void ControlChange(QObject* sender);
    uint8_t SeparatorKind() const;
    void CheckSeparator(uint8_t kind);
    void EditDefaults();
    void RestoreDefaults();

    TInsertTableChoice& m_choice;
    // Set while the form writes its own boxes: their changes are no user's.
    bool m_guard { false };
    TUpDownEdit* m_colEdt { nullptr };
    TUpDownEdit* m_rowEdt { nullptr };
    QWidget* m_separatorPanel { nullptr };
    QRadioButton* m_parRadBtn { nullptr };
    QRadioButton* m_tabRadBtn { nullptr };
    QRadioButton* m_commaRadBtn { nullptr };
    QRadioButton* m_otherRadBtn { nullptr };
    QLineEdit* m_otherEdt { nullptr };
    QPushButton* m_defBtn { nullptr };
    QAction* m_editAction { nullptr };
    QAction* m_restoreAction { nullptr };
};

// "Split Cells": the columns and rows each selected cell becomes; OK refuses a split
// that would give a row of the document's table more cells than a row takes.
class TSplitCellsForm : public TStdDlgForm
{
    Q_OBJECT

public:
    TSplitCellsForm(TDoc& doc, int32_t columns, int32_t rows, int32_t maximum,
                    QWidget* owner = nullptr);

    TUpDownEdit* ColEdt() const { return m_colEdt; }
    TUpDownEdit* RowEdt() const { return m_rowEdt; }

protected:
    void DlgButtonClick(QObject* sender) override;

private:
    TDoc& m_doc;
    TUpDownEdit* m_colEdt { nullptr };
    TUpDownEdit* m_rowEdt { nullptr };
};

// "Delete Cells" and "Insert Cells": which way the neighbouring cells move.
class TShiftCellsForm : public TStdDlgForm
{
    Q_OBJECT

public:
    enum TKind : uint8_t
    {
        skDelete, // "Shift cells left" or "up"
        skInsert, // "Shift cells right" or "down"
    };
    // first: the first choice (left, right) is checked, else the second (up, down).
    TShiftCellsForm(TKind kind, bool first, QWidget* owner = nullptr);

    QRadioButton* FirstRadBtn() const { return m_firstRadBtn; }
    QRadioButton* SecondRadBtn() const { return m_secondRadBtn; }

private:
    QRadioButton* m_firstRadBtn { nullptr };
    QRadioButton* m_secondRadBtn { nullptr };
};

// "Convert Table to Text": what stands between the cells' texts.
class TTableToTextForm : public TStdDlgForm
{
    Q_OBJECT

public:
    TTableToTextForm(const TTableToTextChoice& choice, QWidget* owner = nullptr);

    QRadioButton* ParRadBtn() const { return m_parRadBtn; }
    QRadioButton* TabRadBtn() const { return m_tabRadBtn; }
    QRadioButton* CommaRadBtn() const { return m_commaRadBtn; }
    QRadioButton* OtherRadBtn() const { return m_otherRadBtn; }
    QLineEdit* Edt() const { return m_edt; }
    TTableToTextChoice Choice() const;

protected:
    void DlgButtonClick(QObject* sender) override;

private:
    void SeparatorClicked(QRadioButton* button);

    QRadioButton* m_parRadBtn { nullptr };
    QRadioButton* m_tabRadBtn { nullptr };
    QRadioButton* m_commaRadBtn { nullptr };
    QRadioButton* m_otherRadBtn { nullptr };
    QLineEdit* m_edt { nullptr };
};

// The runners of the small table dialogs, each true on OK.
bool EditInsertTable(TInsertTableChoice& choice);
bool AskInsertCells(bool& down);
bool AskDeleteCells(bool& left);
bool AskSplitCells(TDoc& doc, int32_t& columns, int32_t& rows, int32_t maximum);
bool AskTableToText(TTableToTextChoice& choice);
