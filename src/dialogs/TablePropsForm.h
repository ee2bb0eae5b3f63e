#pragma once

#include "controls/StdDlgForm.h"
#include "dialogs/TableBorderPages.h"
#include "dialogs/TablePropsCore.h"

#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TDoc;
class TUpDownEdit;
class TValidationEdit;
struct TRowFormatRequest;
struct TTableInfo;

// The pages of the dialog, in order.
enum TTablePropsPage : int32_t
{
    tpTable = 0,
    tpRow = 1,
    tpColumn = 2,
    tpCell = 3,
    tpBorders = 4,
    tpShading = 5,
};

// The page the dialog opened on last; kept while the program runs.
int32_t& RememberedTablePropsPage();

// "Table Properties": the table, row, column, cell, border and shading properties of the
// table at the caret, edited on copies of its rows. Nothing in the document changes
// while it is open except the selection, which the navigation buttons move.
class TTablePropsForm : public TStdDlgForm, public TTableBorderHost
{
    Q_OBJECT

public:
    // copies and stored: the table's rows, as edited and as the document holds them.
    TTablePropsForm(TDoc& doc, std::shared_ptr<const TTableInfo> table,
                    std::vector<TTableRow> copies, std::vector<TStoredRow> stored,
                    int32_t textAreaWidth, QWidget* owner = nullptr);
    ~TTablePropsForm() override;

    TTablePropsModel& Model() { return m_model; }

    // --- TTableBorderHost
    TDoc& Document() override { return m_doc; }
    std::vector<TTableRow>& RowCopies() override { return m_model.Rows(); }
    TCellSet ScopeCells(bool wholeTable, bool includeMerged) override;
    bool HasSelection() override;
    bool SelectionHasNoOwnCells() override;
    void ApplyPendingWidthEdit() override;
    // Fills every page from the copies and the selection; sender (the control whose
    // change caused the read) is left as it is; nullptr reads everything.
    void ReadSelection(QObject* sender) override;

    // Applies a waiting width, then checks the number boxes the user has touched; the
    // first invalid one is reported and the answer is false.
    bool ValidateEdits();
    void DefBtnClick();

    QTabWidget* Tabs() const { return m_tabs; }
    TUpDownEdit* TableWidthEdt() const { return m_tableWidthEdt; }
    QComboBox* TableWidthCmbBx() const { return m_tableWidthCmbBx; }
    QRadioButton* TableAlignRadBtn(int32_t alignment) const
    {
        return m_tableAlignRadBtns[static_cast<size_t>(alignment)];
    }
    TUpDownEdit* LeftIndentEdt() const { return m_leftIndentEdt; }
    TUpDownEdit* DefMarginEdt(TPaddingSide side) const
    {
        return m_defMarginEdts[static_cast<size_t>(side)];
    }
    QPushButton* PrevRowBtn() const { return m_prevRowBtn; }
    QPushButton* NextRowBtn() const { return m_nextRowBtn; }
    QLabel* RowLbl() const { return m_rowLbl; }
    QCheckBox* RowHeightChkBx() const { return m_rowHeightChkBx; }
    QComboBox* RowHeightCmbBx() const { return m_rowHeightCmbBx; }
    TUpDownEdit* RowHeightEdt() const { return m_rowHeightEdt; }
    QCheckBox* CantSplitChkBx() const { return m_cantSplitChkBx; }
    QCheckBox* HeaderRowChkBx() const { return m_headerRowChkBx; }
    QPushButton* PrevColBtn() const { return m_prevColBtn; }
    QPushButton* NextColBtn() const { return m_nextColBtn; }
    QLabel* ColLbl() const { return m_colLbl; }
    TUpDownEdit* ColWidthEdt() const { return m_colWidthEdt; }
    QComboBox* ColWidthCmbBx() const { return m_colWidthCmbBx; }
    TUpDownEdit* CellWidthEdt() const { return m_cellWidthEdt; }
    QComboBox* CellWidthCmbBx() const { return m_cellWidthCmbBx; }
    QRadioButton* CellAlignRadBtn(int32_t alignment) const
    {
        return m_cellAlignRadBtns[static_cast<size_t>(alignment)];
    }
    QCheckBox* SameAsTableChkBx() const { return m_sameAsTableChkBx; }
    TUpDownEdit* CellMarginEdt(TPaddingSide side) const
    {
        return m_cellMarginEdts[static_cast<size_t>(side)];
    }
    QPushButton* DefBtn() const { return m_defBtn; }

protected:
    void DlgButtonClick(QObject* sender) override;

private:
    QWidget* BuildTablePage();
    QWidget* BuildRowPage();
    QWidget* BuildColumnPage();
    QWidget* BuildCellPage();
    void ConnectControls();
    TUpDownEdit* LengthEdit(QWidget* page, int32_t min, int32_t max);
    // The "Size" group of a width box and its kind list.
    QGroupBox* WidthGroup(QWidget* page, TUpDownEdit*& edit, QComboBox*& list);

    // The single change handler of every control.
    void ControlChange(QObject* sender);
    void ApplyChange(QObject* sender);
    void ReadTablePage(QObject* sender, bool fullRead);
    void ReadRowPage(QObject* sender, bool fullRead);
    void ReadWidth(QObject* sender, const TWidthView& view, TUpDownEdit* edit, QComboBox* list);
    void ReadCellPage(QObject* sender);
    void NavigateRows(bool forward);
    void NavigateColumns(bool forward);
    void RefreshSelection();
    // A number box's value as it may be applied: shown, valid and not empty.
    bool HasValidValue(const TValidationEdit* edit) const;
    int32_t EditTwips(const TValidationEdit* edit) const;
    bool ListShowsPercent(const QComboBox* list) const;

    TDoc& m_doc;
    std::shared_ptr<const TTableInfo> m_table;
    TTablePropsModel m_model;
    std::unique_ptr<TTableBorderPages> m_borderPages;
    // Controls whose value the user has typed or chosen since the dialog last wrote them.
    std::vector<QObject*> m_touched;
    // False while the dialog writes its own controls.
    bool m_ready { false };
    // Set by changes after which every control shows the copies afresh.
    bool m_reread { false };

    QTabWidget* m_tabs {};
    TUpDownEdit* m_tableWidthEdt {};
    QComboBox* m_tableWidthCmbBx {};
    std::array<QRadioButton*, 3> m_tableAlignRadBtns {};
    TUpDownEdit* m_leftIndentEdt {};
    std::array<TUpDownEdit*, 4> m_defMarginEdts {};
    QPushButton* m_prevRowBtn {};
    QLabel* m_rowLbl {};
    QPushButton* m_nextRowBtn {};
    QCheckBox* m_rowHeightChkBx {};
    QComboBox* m_rowHeightCmbBx {};
    TUpDownEdit* m_rowHeightEdt {};
    QCheckBox* m_cantSplitChkBx {};
    QCheckBox* m_headerRowChkBx {};
    QPushButton* m_prevColBtn {};
    QLabel* m_colLbl {};
    QPushButton* m_nextColBtn {};
    TUpDownEdit* m_colWidthEdt {};
    QComboBox* m_colWidthCmbBx {};
    TUpDownEdit* m_cellWidthEdt {};
    QComboBox* m_cellWidthCmbBx {};
    std::array<QRadioButton*, 3> m_cellAlignRadBtns {};
    QCheckBox* m_sameAsTableChkBx {};
    std::array<TUpDownEdit*, 4> m_cellMarginEdts {};
    QPushButton* m_defBtn {};
};

// The Table Properties dialog on copies of the current table's rows (the request's
// contents, one per row id, in table order); on OK the request's contents hold the
// edited rows and the answer is true.
bool ShowTablePropertiesForm(TDoc& doc, TRowFormatRequest& request);
