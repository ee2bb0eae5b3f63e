#pragma once

#include "controls/StdDlgForm.h"
#include "model/PageNumbersDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TDoc;

// "Insert Page Numbers": headers or footers, alignment and the first page, with a preview
// of the active document's current section.
class TPageNumForm : public TStdDlgForm
{
    Q_OBJECT

public:
    TPageNumForm(const TPageNumbersOptions& options, TDoc* doc, QWidget* owner = nullptr);

    QComboBox* PosCmbBx() const { return m_pos; }
    QComboBox* AlignCmbBx() const { return m_align; }
    QCheckBox* FirstPageChkBx() const { return m_firstPage; }
    QPushButton* FormatBtn() const { return m_format; }
    QLabel* PreviewImg() const { return m_preview; }
    // The controls' values.
    TPageNumbersOptions Options() const;
    // Whether the preview now shows a pair of pages.
    bool PreviewShowsTwoPages() const { return m_twoPages; }

    // Runs the Page Numbering Format command; when it changed the numbering, Cancel
    // becomes "Close", since the change is made already.
    void FormatClick();
    void UpdatePreview();

private:
    TDoc* m_doc { nullptr };
    QComboBox* m_pos { nullptr };
    QComboBox* m_align { nullptr };
    QCheckBox* m_firstPage { nullptr };
    QPushButton* m_format { nullptr };
    QLabel* m_preview { nullptr };
    bool m_twoPages { false };
};

// The page-number dialog of the program (its TPageNumbersDialog): shows the options for
// the active document; on OK writes them back and returns true.
bool RunPageNumbersDialog(TPageNumbersOptions& options);
