#pragma once

#include "controls/StdDlgForm.h"
#include "dialogs/DlgFormManager.h"
#include "model/Formats.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include <QImage>

class QCheckBox;
class TDoc;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class TColorPalComboBox;
class TUpDownEdit;
class TValidationEdit;

// "Font Format": edits one character format with the tabs Font and Spacing, a preview,
// Copy and Paste of a whole format and "Default..." for new documents. It applies
// nothing itself; the caller takes the edited record.
class TFontFormatForm : public TStdDlgForm
{
    Q_OBJECT

public:
    // The preview's size in device-independent pixels.
    static constexpr int PreviewWidth = 380;
    static constexpr int PreviewHeight = 66;

    TFontFormatForm(const TCharFormat& format, uint8_t flags, QWidget* owner = nullptr);

    const TCharFormat& Format() const { return m_format; }
    TDlgFormManager& Manager() { return m_manager; }

    QTabWidget* Tabs() const { return m_tabs; }
    QLineEdit* FontEdt() const { return m_fontEdt; }
    QListWidget* FontLstBx() const { return m_fontLst; }
    TValidationEdit* FontSizeEdt() const { return m_sizeEdt; }
    QListWidget* FontSizeLstBx() const { return m_sizeLst; }
    TColorPalComboBox* ColorCmbBx() const { return m_colorCmb; }
    TColorPalComboBox* HiliteCmbBx() const { return m_hiliteCmb; }
    QComboBox* UStyleCmbBx() const { return m_uStyleCmb; }
    TColorPalComboBox* UColorCmbBx() const { return m_uColorCmb; }
    // In the order of FontCheckBoxes.
    QCheckBox* CheckBox(size_t index) const { return m_checks[index]; }
    TUpDownEdit* CharScaleUpDnEdt() const { return m_scaleEdt; }
    QComboBox* IntervalTypeCmbBx() const { return m_intervalCmb; }
    TUpDownEdit* IntervalValUpDnEdt() const { return m_intervalEdt; }
    QComboBox* LocatTypeCmbBx() const { return m_locatCmb; }
    TUpDownEdit* LocatValUpDnEdt() const { return m_locatEdt; }
    QCheckBox* KernChkBx() const { return m_kernChk; }
    TUpDownEdit* KernEdt() const { return m_kernEdt; }
    QPushButton* DefaultBtn() const { return m_defaultBtn; }
    QPushButton* CopyBtn() const { return m_copyBtn; }
    QPushButton* PasteBtn() const { return m_pasteBtn; }
    QLabel* PreviewLabel() const { return m_preview; }

    // The preview image at a device pixel ratio (its size is the preview's times it).
    QImage RenderPreview(qreal devicePixelRatio) const;

    void CopyBtnClick();
    void PasteBtnClick();
    void DefaultBtnClick();
    // Sets the field of a control to unset (only when unset values are allowed).
    void SetUndefinedState(QWidget* control);
    // The checks of OK: the font name, then every number. False keeps the dialog open.
    bool ValidateForm();

protected:
    bool ValidateOnOk() override { return ValidateForm(); }

private:
    void BuildFontPage(QWidget* page);
    void BuildSpacingPage(QWidget* page);
    void SetDataToControls();
    void GetDataFromControls(QObject* sender);
    void FontListClick();
    void SizeListClick();
    void SelectFontListEntry(const QString& prefix);
    void UpdatePreview();
    bool UnsetAllowed() const { return (m_flags & 1) != 0; }
    void AddUndefinedMenu(QWidget* control);

    TCharFormat m_format;
    // The name shown in the font box, beside the registered font of field 0.
    QString m_fontName;
    uint8_t m_flags { 0 };
    // The fields unset when the dialog opened: their boxes may be grey.
    TCharFormat m_opened;
    TDlgFormManager m_manager;

    QTabWidget* m_tabs {};
    QLineEdit* m_fontEdt {};
    QListWidget* m_fontLst {};
    TValidationEdit* m_sizeEdt {};
    QListWidget* m_sizeLst {};
    TColorPalComboBox* m_colorCmb {};
    TColorPalComboBox* m_hiliteCmb {};
    QComboBox* m_uStyleCmb {};
    TColorPalComboBox* m_uColorCmb {};
    std::array<QCheckBox*, 12> m_checks {};
    TUpDownEdit* m_scaleEdt {};
    QComboBox* m_intervalCmb {};
    TUpDownEdit* m_intervalEdt {};
    QComboBox* m_locatCmb {};
    TUpDownEdit* m_locatEdt {};
    QCheckBox* m_kernChk {};
    TUpDownEdit* m_kernEdt {};
    QPushButton* m_defaultBtn {};
    QPushButton* m_copyBtn {};
    QPushButton* m_pasteBtn {};
    QLabel* m_preview {};
};

// The preview's hidden document: the line (PreviewLineText) centred on one wide page
// without margins, the format on everything between the underscore runs, laid out at
// the zoom for a view of the size. nullptr when it cannot be made.
std::unique_ptr<TDoc> MakeFontPreviewDocument(const TCharFormat& format, std::u16string_view line,
                                              int32_t zoom, int32_t width, int32_t height);

// Edits the format in the Font Format dialog; on OK the format takes the edited record
// with the language left unset, and the answer is true. Flags: bit 0 unset values
// allowed, bit 2 no highlight, bit 3 highlight "(Any)".
bool ShowFontFormatDialog(TCharFormat& format, uint8_t flags, int32_t helpTopic);
