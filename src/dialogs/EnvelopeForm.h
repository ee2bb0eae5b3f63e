#pragma once

#include "controls/FormEx.h"
#include "dialogs/EnvelopeFormCore.h"
#include "dialogs/EnvelopePrintDialog.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TDoc;
class TFeedPicture;
class TPrinterDevice;
class TUpDownEdit;
class TValidationEdit;

// "Envelopes": envelopes for one addressee or for addresses chosen from the address books,
// printed at once or added to the document; or the envelopes the document holds, printed.
// Every change goes into the envelope settings at once, so Close keeps them.
class TEnvelopeForm : public TFormEx
{
    Q_OBJECT

public:
    explicit TEnvelopeForm(TDoc* doc, QWidget* owner = nullptr);
    ~TEnvelopeForm() override;

    QRadioButton* AddresseeRadBtn(TEnvelopeMode mode) const;
    QPlainTextEdit* DelivAddrMemo() const { return m_delivAddrMemo; }
    QLineEdit* MailListEdt() const { return m_mailListEdt; }
    QPlainTextEdit* RetAddrMemo() const { return m_retAddrMemo; }
    QCheckBox* OmitChkBx() const { return m_omitChkBx; }
    QComboBox* SizeCmbBx() const { return m_sizeCmbBx; }
    TUpDownEdit* WidthUpDnEdt() const { return m_widthUpDnEdt; }
    TUpDownEdit* HeightUpDnEdt() const { return m_heightUpDnEdt; }
    TUpDownEdit* PositionEdt(int32_t index) const
    {
        return m_positionEdts[static_cast<size_t>(index)];
    }
    QLabel* PositionLbl(int32_t index) const { return m_positionLbls[static_cast<size_t>(index)]; }
    QWidget* FeedPicture(int32_t method) const;
    QRadioButton* FaceUpRadBtn() const { return m_faceUpRadBtn; }
    QPushButton* PrintBtn() const { return m_printBtn; }
    QPushButton* AddToDocBtn() const { return m_addToDocBtn; }
    QPushButton* PreviewBtn() const { return m_previewBtn; }
    QLabel* PreviewPaintBx() const { return m_previewPaintBx; }
    std::array<QPushButton*, 3> AddressBookBtns() const { return m_addressBookBtns; }

    TEnvelopeMode Mode() const;
    const std::vector<std::u16string>& ChosenAddresses() const { return m_chosenAddresses; }

    // Printing asks these (tests put fakes in): the print dialog, and the device of a choice.
    std::function<std::optional<TEnvelopePrintChoice>()> ChoosePrinter;
    std::function<std::unique_ptr<TPrinterDevice>(const TEnvelopePrintChoice&)> OpenDevice;

    // The envelope as it prints, drawn at 100 %; a null image when there is nothing valid.
    QImage EnvelopeImage();

    void PrintClick();
    void AddToDocClick();
    void PreviewClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildAddresses(QGroupBox* box);
    void BuildOptions(QGroupBox* box);
    QWidget* BuildFeedPanel(QWidget* parent);
    void Refresh();
    void ControlChange(QObject* sender);
    void SizeChosen(int item);
    void ShowSizes();
    void ShowNumbers();
    void PaintPreviewThumbnail();
    // Reports the first problem and focuses its control; false when there is one.
    bool Validate();
    void StoreReturnBox();
    std::u16string ReturnText() const;
    std::vector<std::u16string> Addresses() const;
    void PrintEnvelopes();
    bool PrintFromDocument(TPrinterDevice& device, const TEnvelopePrintChoice& choice);
    void SelectAddress(QPlainTextEdit* box);
    void SelectAddresses();
    void EditFont(int32_t styleType);
    void CloseWith(int32_t result);

    TDoc* m_doc { nullptr };
    bool m_refreshing { false };
    bool m_recentre { false };
    std::vector<std::u16string> m_chosenAddresses;

    QRadioButton* m_addresseeRadBtns[3] {};
    QGroupBox* m_addressesBox { nullptr };
    QGroupBox* m_optionsBox { nullptr };
    QWidget* m_sizePanel { nullptr };
    QWidget* m_previewPanel { nullptr };
    QLabel* m_delivAddrLbl { nullptr };
    QPlainTextEdit* m_delivAddrMemo { nullptr };
    QLabel* m_delivAddr2Lbl { nullptr };
    QLineEdit* m_mailListEdt { nullptr };
    QLabel* m_delivAddr3Lbl { nullptr };
    QPlainTextEdit* m_retAddrMemo { nullptr };
    QCheckBox* m_omitChkBx { nullptr };
    QComboBox* m_sizeCmbBx { nullptr };
    TUpDownEdit* m_widthUpDnEdt { nullptr };
    TUpDownEdit* m_heightUpDnEdt { nullptr };
    // Delivery left and top, return left and top.
    std::array<TUpDownEdit*, 4> m_positionEdts {};
    std::array<QLabel*, 4> m_positionLbls {};
    std::array<QPushButton*, 3> m_addressBookBtns {};
    QPushButton* m_delivFontBtn { nullptr };
    QPushButton* m_retFontBtn { nullptr };
    QLabel* m_previewPaintBx { nullptr };
    QPushButton* m_previewBtn { nullptr };
    std::array<TFeedPicture*, 6> m_feedPictures {};
    QRadioButton* m_faceUpRadBtn { nullptr };
    QRadioButton* m_faceDnRadBtn { nullptr };
    QPushButton* m_printBtn { nullptr };
    QPushButton* m_addToDocBtn { nullptr };
    QPushButton* m_closeBtn { nullptr };
};

// Tools | Envelopes: the dialog for the active document, modal.
void ShowEnvelopes();
