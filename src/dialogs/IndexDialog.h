#pragma once

#include "dialogs/ValidatedDlgForm.h"
#include "dialogs/TocIndexCore.h"

#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QScrollArea;
class TDoc;
class TUpDownEdit;

// "Index": indented or run-in entries, right-aligned page numbers with a leader, columns,
// the sorting language and letter headings, with a preview of the index the sample text
// makes. It edits an INDEX instruction.
class TIndexForm : public TValidatedDlgForm
{
    Q_OBJECT

public:
    // The document's styles and first section shape the preview; nullptr for none.
    TIndexForm(const std::u16string& instruction, bool columnsAllowed, const TDoc* doc,
               QWidget* owner = nullptr);

    std::u16string BuildInstruction() const { return BuildIndexInstruction(m_state); }
    const TIndexDialogState& State() const { return m_state; }

    QRadioButton* IndentedBtn() const { return m_indentedBtn; }
    QRadioButton* RunInBtn() const { return m_runInBtn; }
    QCheckBox* AlignNumChkBx() const { return m_alignNumChkBx; }
    QComboBox* TabLeaderCmbBx() const { return m_tabLeaderCmbBx; }
    TUpDownEdit* ColUpDnEdt() const { return m_colUpDnEdt; }
    QComboBox* LangCmbBx() const { return m_langCmbBx; }
    QCheckBox* HChkBx() const { return m_hChkBx; }
    QScrollArea* PreviewBox() const { return m_previewBox; }
    QLabel* PreviewImg() const { return m_previewImg; }

private:
    void FillLanguages();
    void SetDataToControls();
    void ControlChange(QObject* sender);
    void BuildPreview();

    TIndexDialogState m_state;
    const TDoc* m_doc { nullptr };

    QRadioButton* m_indentedBtn { nullptr };
    QRadioButton* m_runInBtn { nullptr };
    QCheckBox* m_alignNumChkBx { nullptr };
    QComboBox* m_tabLeaderCmbBx { nullptr };
    TUpDownEdit* m_colUpDnEdt { nullptr };
    QComboBox* m_langCmbBx { nullptr };
    QCheckBox* m_hChkBx { nullptr };
    QScrollArea* m_previewBox { nullptr };
    QLabel* m_previewImg { nullptr };
};

// The "Index" dialog on an INDEX instruction; columns are offered when allowed. True on
// OK with the new instruction.
bool EditIndexField(std::u16string& instruction, bool columnsAllowed);
