#pragma once

#include "dialogs/ColumnsCore.h"
#include "dialogs/ValidatedDlgForm.h"
#include "model/ColumnLayouts.h"
#include "model/EngineUtils.h"

#include <array>
#include <vector>

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class TDoc;
class TScrollBar95;
class TUpDownEdit;

// One box of the "Patterns" group: a miniature page with the preset's columns, framed
// twice in the highlight colour while it is the dialog's layout.
class TColumnPresetBox : public QWidget
{
    Q_OBJECT

public:
    TColumnPresetBox(int32_t preset, QWidget* parent = nullptr);

    int32_t Preset() const { return m_preset; }
    bool IsCurrent() const { return m_current; }
    void SetCurrent(bool current);

signals:
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Reached by its caption's mnemonic, the box is chosen as if clicked.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int32_t m_preset { 0 };
    bool m_current { false };
};

// "Columns": the number of text columns, their widths and spacings, equal or not, a line
// between them, five preset patterns, the scope and a preview of the page. It edits a
// copy of the selection's section format; the caller applies it on OK.
class TColumnEditForm : public TValidatedDlgForm
{
    Q_OBJECT

public:
    // fromSectionsPage: the Sections page asked for one section; "Apply to" then offers
    // only that.
    TColumnEditForm(TDoc& doc, bool fromSectionsPage, QWidget* owner = nullptr);

    const TSectionFormat& Format() const { return m_state.Format; }
    int32_t Scope() const;

    TColumnPresetBox* PresetBox(int32_t preset) const
    {
        return m_presets[static_cast<size_t>(preset)];
    }
    TUpDownEdit* ColCountUpDnEdt() const { return m_colCountUpDnEdt; }
    QCheckBox* LineBetweenChkBx() const { return m_lineBetweenChkBx; }
    QCheckBox* EqualWidthChkBx() const { return m_equalWidthChkBx; }
    TScrollBar95* ScrlBar() const { return m_scrlBar; }
    QLabel* ColLbl() const { return m_colLbl; }
    QLabel* WidthLbl() const { return m_widthLbl; }
    QLabel* SpacingLbl() const { return m_spacingLbl; }
    QLabel* ColNumberLbl(int32_t row) const { return m_rowLbls[static_cast<size_t>(row)]; }
    TUpDownEdit* ColWidthUpDnEdt(int32_t row) const
    {
        return m_widthEdts[static_cast<size_t>(row)];
    }
    TUpDownEdit* ColSpacingUpDnEdt(int32_t row) const
    {
        return m_spacingEdts[static_cast<size_t>(row)];
    }
    QComboBox* ApplyToCmbBx() const { return m_applyToCmbBx; }
    QLabel* Preview() const { return m_preview; }

private:
    void SetDataToControls();
    void GetDataFromControls(QObject* sender);
    void CountEdited();
    void UpdatePreview();
    // The number box of a row of the table as the manager fills it.
    void ShowLength(TUpDownEdit& edit, int32_t twips);

    TDoc& m_doc;
    TColumnsDialogState m_state;
    std::vector<TScopeListEntry> m_scopes;

    std::array<TColumnPresetBox*, ColumnPresetCount> m_presets {};
    TUpDownEdit* m_colCountUpDnEdt { nullptr };
    QCheckBox* m_lineBetweenChkBx { nullptr };
    QLabel* m_colLbl { nullptr };
    QLabel* m_widthLbl { nullptr };
    QLabel* m_spacingLbl { nullptr };
    std::array<QLabel*, ColumnTableRows> m_rowLbls {};
    std::array<TUpDownEdit*, ColumnTableRows> m_widthEdts {};
    std::array<TUpDownEdit*, ColumnTableRows> m_spacingEdts {};
    TScrollBar95* m_scrlBar { nullptr };
    QCheckBox* m_equalWidthChkBx { nullptr };
    QComboBox* m_applyToCmbBx { nullptr };
    QLabel* m_preview { nullptr };
};

// The Columns command: shows the dialog for the document and, on OK, applies the columns
// to the chosen scope in the page layout view, in one undoable step.
void ShowColumnsDialog(TDoc& doc);
