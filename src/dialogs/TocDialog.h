#pragma once

#include "dialogs/ValidatedDlgForm.h"
#include "foundation/Options.h"
#include "model/DocumentHost.h"

#include <string>
#include <vector>

#include <QImage>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class TDoc;
class TUpDownEdit;

// The first page of a laid-out preview document painted at the offset (logical pixels)
// onto an image of the logical size and the pixel ratio, over the page colour of the
// colour scheme.
QImage PaintPreviewDocument(TDoc* doc, QSize size, QPoint offset, qreal ratio);
// "Preview:" over the scroll box of a preview image: of the fixed size, scrolled
// vertically only, with the image label inside it.
QVBoxLayout* MakePreviewColumn(QWidget* parent, QSize size, QScrollArea*& box, QLabel*& image);

// How wide the box's image is: its client area beside the vertical scroll bar.
int32_t PreviewImageWidth(const QScrollArea& box);

// "Table Of Contents": title, page numbers and their alignment and leader, the levels
// shown and the template whose contents styles are used, with a preview that the
// document engine builds from the options. It edits a working copy of the options.
class TTOCForm : public TValidatedDlgForm
{
    Q_OBJECT

public:
    explicit TTOCForm(const TGenerateTOC_Options& options, QWidget* owner = nullptr);

    const TGenerateTOC_Options& Options() const { return m_options; }
    const std::vector<std::string>& Templates() const { return m_templates; }

    QCheckBox* ShowTitleChkBx() const { return m_showTitleChkBx; }
    QLineEdit* TitleEdt() const { return m_titleEdt; }
    QCheckBox* PageNumChkBx() const { return m_pageNumChkBx; }
    QCheckBox* RightAlignChkBx() const { return m_rightAlignChkBx; }
    QComboBox* LeaderCmbBx() const { return m_leaderCmbBx; }
    TUpDownEdit* LevelUpDnEdt() const { return m_levelUpDnEdt; }
    QComboBox* FormatCmbBx() const { return m_formatCmbBx; }
    QScrollArea* PreviewBox() const { return m_previewBox; }
    QLabel* PreviewImg() const { return m_previewImg; }

private:
    void ListTemplates();
    void RefreshControls();
    void ControlChange(QObject* sender);
    void ChooseTemplate(int32_t item);
    void BuildPreview();

    TGenerateTOC_Options m_options;
    // The style source of "This document" and the template chosen in the list.
    TTemplateDoc m_defaultTemplate;
    TTemplateDoc m_chosenTemplate;
    std::vector<std::string> m_templates;

    QCheckBox* m_showTitleChkBx { nullptr };
    QLineEdit* m_titleEdt { nullptr };
    QCheckBox* m_pageNumChkBx { nullptr };
    QCheckBox* m_rightAlignChkBx { nullptr };
    QComboBox* m_leaderCmbBx { nullptr };
    TUpDownEdit* m_levelUpDnEdt { nullptr };
    QComboBox* m_formatCmbBx { nullptr };
    QScrollArea* m_previewBox { nullptr };
    QLabel* m_previewImg { nullptr };
};

// The "Table Of Contents" dialog on the options; true on OK with the edited options.
bool ShowTOCDialog(TGenerateTOC_Options& options);
