#pragma once

#include "controls/StdDlgForm.h"
#include "dialogs/DlgFormManager.h"
#include "model/Formats.h"
#include "model/Section.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;
class TUpDownEdit;

// "Paragraph Format": edits one paragraph format with the tabs "Indents & Intervals" and
// "Line & Page Breaks", opens the tab table in "Tabs", copies and pastes a whole format
// and makes it the default of new documents. It applies nothing itself; the caller takes
// the edited record. Indents show in the user's unit, spacing in points.
class TParagraphFormatForm : public TStdDlgForm
{
    Q_OBJECT

public:
    // page gives the ranges: the indents are bound by its text width, spacing by its
    // height. Flags: ParDlgUnsetAllowed, ParDlgOutlineLocked.
    TParagraphFormatForm(const TParFormat& format, const TPageParams& page, uint8_t flags,
                         QWidget* owner = nullptr);

    const TParFormat& Format() const { return m_format; }
    TDlgFormManager& Manager() { return m_manager; }

    QTabWidget* Tabs() const { return m_tabs; }
    QComboBox* AlignCmbBx() const { return m_alignCmb; }
    QComboBox* OutlineLvlCmbBx() const { return m_outlineCmb; }
    TUpDownEdit* LIUpDnEdt() const { return m_leftEdt; }
    TUpDownEdit* RIUpDnEdt() const { return m_rightEdt; }
    QComboBox* FICmbBx() const { return m_firstCmb; }
    TUpDownEdit* FIUpDnEdt() const { return m_firstEdt; }
    TUpDownEdit* SpaceBeforeUpDnEdt() const { return m_beforeEdt; }
    TUpDownEdit* SpaceAfterUpDnEdt() const { return m_afterEdt; }
    QComboBox* LineSpacingCmbBx() const { return m_lineCmb; }
    TUpDownEdit* LineSpacingValUpDnEdt() const { return m_lineEdt; }
    // In the order of ParCheckBoxes: the first lies on the first tab.
    QCheckBox* CheckBox(size_t index) const { return m_checks[index]; }
    QPushButton* DefaultBtn() const { return m_defaultBtn; }
    QPushButton* TabsBtn() const { return m_tabsBtn; }
    QPushButton* CopyBtn() const { return m_copyBtn; }
    QPushButton* PasteBtn() const { return m_pasteBtn; }

    void CopyBtnClick();
    void PasteBtnClick();
    void DefaultBtnClick();
    void TabsBtnClick();
    // Sets the field of a control to unset (only when unset values are allowed).
    void SetUndefinedState(QWidget* control);

protected:
    bool ValidateOnOk() override;

private:
    QWidget* BuildIndentsPage();
    QWidget* BuildBreaksPage();
    void SetDataToControls();
    void GetDataFromControls(QObject* sender);
    void SetLineSpacingMode(bool lines);
    bool UnsetAllowed() const;
    bool OutlineLocked() const;
    void AddUndefinedMenu(QWidget* control);

    TParFormat m_format;
    TPageParams m_page;
    uint8_t m_flags { 0 };
    // The fields unset when the dialog opened: their boxes may be grey.
    TParFormat m_opened;
    TDlgFormManager m_manager;
    // The line spacing edit holds lines (else points).
    bool m_linesMode { false };

    QTabWidget* m_tabs {};
    QComboBox* m_alignCmb {};
    QComboBox* m_outlineCmb {};
    TUpDownEdit* m_leftEdt {};
    TUpDownEdit* m_rightEdt {};
    QComboBox* m_firstCmb {};
    TUpDownEdit* m_firstEdt {};
    TUpDownEdit* m_beforeEdt {};
    TUpDownEdit* m_afterEdt {};
    QComboBox* m_lineCmb {};
    TUpDownEdit* m_lineEdt {};
    std::array<QCheckBox*, 6> m_checks {};
    QPushButton* m_defaultBtn {};
    QPushButton* m_tabsBtn {};
    QPushButton* m_copyBtn {};
    QPushButton* m_pasteBtn {};
};

// Edits the format in the Paragraph Format dialog with the ranges of the page; on OK the
// format takes the edited record and the answer is true. Flags: bit 0 unset values
// allowed, bit 1 the outline level is locked.
bool ShowParagraphFormatDialog(TParFormat& format, const TPageParams& pageParams, uint8_t flags,
                               int32_t helpTopic);
