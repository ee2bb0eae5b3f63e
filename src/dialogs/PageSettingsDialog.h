#pragma once

#include "controls/StdDlgForm.h"
#include "dialogs/DlgFormManager.h"
#include "model/EngineUtils.h"
#include "model/Section.h"
#include "model/TextPosition.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include <QImage>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TDoc;
class TUpDownEdit;

// "Page Settings": the page record of a section (size, orientation, margins, header and
// footer distances, header/footer layout, endnote suppression) and the scope it applies
// to, with a preview, Copy/Paste of a whole record and "Default..." for new documents.
// OK checks the margins against the page, the printer and runs of continuous sections.
class TPageFormatForm : public TStdDlgForm
{
    Q_OBJECT

public:
    static constexpr int PreviewWidth = 150;
    static constexpr int PreviewHeight = 150;
    static constexpr int PictureSize = 48;

    enum TTab : int
    {
        tabMargins = 0,
        tabPageFormat = 1,
        tabLayout = 2,
    };

    // doc may be null: only "Whole document", no section checks.
    TPageFormatForm(TDoc* doc, const TPageParams& params, QWidget* owner = nullptr);

    const TPageParams& Params() const { return m_params; }
    int32_t Scope() const;
    // The range OK chose; Start.Paragraph NotSet when none.
    const TTextRange& Range() const { return m_range; }
    TDlgFormManager& Manager() { return m_manager; }

    QTabWidget* Tabs() const { return m_tabs; }
    TUpDownEdit* PageWidthUpDnEdt() const { return m_widthEdt; }
    TUpDownEdit* PageHeightUpDnEdt() const { return m_heightEdt; }
    QRadioButton* PortraitRadBtn() const { return m_portraitBtn; }
    QRadioButton* LandscapeRadBtn() const { return m_landscapeBtn; }
    QLabel* PortraitImg() const { return m_portraitImg; }
    QLabel* LandscapeImg() const { return m_landscapeImg; }
    QComboBox* PaperFormatCmbBx() const { return m_paperCmbBx; }
    TUpDownEdit* LeftMarginUpDnEdt() const { return m_leftEdt; }
    TUpDownEdit* RightMarginUpDnEdt() const { return m_rightEdt; }
    TUpDownEdit* TopMarginUpDnEdt() const { return m_topEdt; }
    TUpDownEdit* BottomMarginUpDnEdt() const { return m_bottomEdt; }
    TUpDownEdit* HeadMargUpDnEdt() const { return m_headEdt; }
    TUpDownEdit* FootMargUpDnEdt() const { return m_footEdt; }
    QLabel* LeftMarginLbl() const { return m_leftLbl; }
    QLabel* RightMarginLbl() const { return m_rightLbl; }
    QCheckBox* MirrorMarginChkBx() const { return m_mirrorChk; }
    QCheckBox* DifferHeadFootChkBx() const { return m_oddEvenChk; }
    QCheckBox* DifferFirstPageChkBx() const { return m_firstPageChk; }
    QCheckBox* SuppressEndnotesChkBx() const { return m_endnotesChk; }
    QComboBox* ApplyToCmbBx() const { return m_applyCmbBx; }
    QPushButton* DefaultBtn() const { return m_defaultBtn; }
    QPushButton* CopyBtn() const { return m_copyBtn; }
    QPushButton* PasteBtn() const { return m_pasteBtn; }
    QLabel* PreviewImg() const { return m_preview; }

    // The preview at a device pixel ratio (its size is the preview's times it).
    QImage RenderPreview(qreal devicePixelRatio) const;

    void CopyBtnClick();
    void PasteBtnClick();
    void DefaultBtnClick();
    // Chooses a row of the paper format list as the user does.
    void PaperFormatChosen(int row);
    void OrientationClicked(bool landscape);

protected:
    void DlgButtonClick(QObject* sender) override;

private:
    void BuildMarginsPage(QWidget* page);
    void BuildPageFormatPage(QWidget* page);
    void BuildLayoutPage(QWidget* page);
    // Each length edit with the slot of the page record it shows.
    std::array<std::pair<TUpDownEdit*, TPageParams::Slot>, 8> LengthEdits() const;
    void SetDataToControls();
    void GetDataFromControls(QObject* sender);
    void FillPaperList();
    void UpdatePreview();
    // OK's checks after the numbers: true closes the dialog.
    bool CheckOk();

    TDoc* m_doc { nullptr };
    TPageParams m_params;
    TTextRange m_range;
    std::vector<TScopeListEntry> m_scopes;
    TDlgFormManager m_manager;

    QTabWidget* m_tabs {};
    TUpDownEdit* m_widthEdt {};
    TUpDownEdit* m_heightEdt {};
    QRadioButton* m_portraitBtn {};
    QRadioButton* m_landscapeBtn {};
    QLabel* m_portraitImg {};
    QLabel* m_landscapeImg {};
    QComboBox* m_paperCmbBx {};
    TUpDownEdit* m_leftEdt {};
    TUpDownEdit* m_rightEdt {};
    TUpDownEdit* m_topEdt {};
    TUpDownEdit* m_bottomEdt {};
    TUpDownEdit* m_headEdt {};
    TUpDownEdit* m_footEdt {};
    QLabel* m_leftLbl {};
    QLabel* m_rightLbl {};
    QCheckBox* m_mirrorChk {};
    QCheckBox* m_oddEvenChk {};
    QCheckBox* m_firstPageChk {};
    QCheckBox* m_endnotesChk {};
    QComboBox* m_applyCmbBx {};
    QPushButton* m_defaultBtn {};
    QPushButton* m_copyBtn {};
    QPushButton* m_pasteBtn {};
    QLabel* m_preview {};
};

// The Page Settings dialog with the signature of TObjectDialogServices::EditPageSettings:
// on OK the record comes back with the chosen scope and range (Start.Paragraph NotSet
// when none) and the answer is true. The tab shown last is remembered either way.
bool EditPageSettings(TDoc& doc, TPageParams& params, int32_t& scope, TTextRange& range);
