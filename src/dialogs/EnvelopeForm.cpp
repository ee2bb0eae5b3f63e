/*
 * Runs the Envelopes dialog. It prints or adds envelopes for one typed address, for several
 * addresses from the address book, or prints the envelopes already selected in the document. Every
 * control writes straight into the shared envelope options and then calls Refresh, which rebuilds
 * the whole view from those options. The m_refreshing flag makes ControlChange and SizeChosen
 * ignore the signals that Refresh itself raises. Print, Add to Document and Preview each store the
 * return address and then validate. After that they either build a separate envelope document or
 * insert envelopes into the target document. Printing goes through the replaceable ChoosePrinter
 * and OpenDevice functions.
 */
#include "dialogs/EnvelopeForm.h"

#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "controls/WorkArea.h"
#include "dialogs/FontFormatDialog.h"
#include "dialogs/ImagePreviewForm.h"
#include "foundation/CommandNumbers.h"
#include "foundation/CommandState.h"
#include "foundation/MessageDialog.h"
#include "foundation/MulDiv.h"
#include "foundation/Options.h"
#include "foundation/Units.h"
#include "layout/BoxPainter.h"
#include "layout/Page.h"
#include "model/Doc.h"
#include "model/DocFlags.h"
#include "model/DocumentHost.h"
#include "model/PushedFlags.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "output/AddressBookServices.h"
#include "output/EnvelopePrinting.h"
#include "output/EnvelopeSections.h"
#include "output/EnvelopeTemplate.h"
#include "platform/DeviceContext.h"
#include "platform/PrinterDevice.h"
#include "platform/ServiceBitmapQt.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

// One feed method's picture: the printer's paper slot seen from above with the envelope
// lying in it where the method puts it, its address side shown when fed face up and its flap
// when fed face down. The chosen method is framed in the highlight colour.
class TFeedPicture : public QWidget
{
public:
    // A fixed square that can take keyboard focus, so Tab can reach it and Space can choose it.
    TFeedPicture(int32_t method, QWidget* parent) : QWidget(parent), m_method(method)
    {
        setFixedSize(PictureSize, PictureSize);
        setFocusPolicy(Qt::StrongFocus);
        setToolTip(QString());
    }
    // Called with this picture's method on a left click or Space. When it is unset, clicks do
    // nothing.
    std::function<void(int32_t)> OnClick;

    // Only stores the state and repaints; it never calls OnClick, so Refresh can call it without
    // feeding back into ControlChange.
    void SetState(bool chosen, bool faceUp)
    {
        m_chosen = chosen;
        m_faceUp = faceUp;
        update();
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && OnClick)
            OnClick(m_method);
    }
    // Other keys go on to QWidget, so focus movement and shortcuts keep working.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Space && OnClick)
            OnClick(m_method);
        else
            QWidget::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent*) override;

private:
    static constexpr int PictureSize = 44;
    int32_t m_method;
    bool m_chosen { false };
    bool m_faceUp { false };
};

void TFeedPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const QColor ink = palette().text().color();
    // The slot, and the arrow that shows the way into the printer.
    const QRect slot(8, 10, PictureSize - 16, PictureSize - 14);
    painter.setPen(QPen(ink, 1, Qt::DotLine));
    painter.drawRect(slot);
    painter.setPen(ink);
    const int middle = PictureSize / 2;
    painter.drawLine(middle, 2, middle, 8);
    painter.drawLine(middle - 3, 5, middle, 8);
    painter.drawLine(middle + 3, 5, middle, 8);

    // Methods 0-2 feed the envelope short edge first, 3-5 long edge first; it lies in the
    // slot where printing puts it.
    const bool lengthwise = m_method >= 3;
    // The inner area is 26 by 28 px. A lengthwise envelope takes the full width and half the
    // height (26 by 14); otherwise it takes half the width and the full height (13 by 28).
    const QRect inner = slot.adjusted(1, 1, -1, -1);
    const int width = lengthwise ? inner.width() : inner.width() / 2;
    const int height = lengthwise ? inner.height() / 2 : inner.height();
    // EnvelopeFeedOffset places the envelope inside the slot for this method and face; the picture
    // only adds the slot's corner.
    const TEnvelopeOffset offset = EnvelopeFeedOffset(static_cast<uint8_t>(m_method), m_faceUp,
                                                      width, height, inner.width(), inner.height());
    const QRect envelope(inner.left() + offset.X, inner.top() + offset.Y, width, height);
    painter.fillRect(envelope, QColor(255, 255, 255));
    painter.drawRect(envelope);
    if (m_faceUp) {
        // The stamp corner and two address lines.
        const QRect stamp(envelope.right() - 5, envelope.top() + 2, 4, 4);
        painter.fillRect(stamp, ink);
        const int lineLeft = envelope.left() + envelope.width() / 3;
        const int lineTop = envelope.top() + envelope.height() / 2;
        painter.drawLine(lineLeft, lineTop, envelope.right() - 3, lineTop);
        painter.drawLine(lineLeft, lineTop + 3, envelope.right() - 5, lineTop + 3);
    } else {
        // The flap.
        painter.drawLine(envelope.topLeft(), envelope.center());
        painter.drawLine(envelope.topRight(), envelope.center());
    }
    // Two nested 1 px frames give a 2 px highlight border just inside the picture.
    if (m_chosen) {
        painter.setPen(palette().highlight().color());
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
        painter.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}

namespace {

constexpr int32_t HelpTopicEnvelopes = 37000;
constexpr int32_t HelpTopicFontFormat = 9000;
constexpr uint8_t FontDialogUnsetAllowed = 1;
constexpr int32_t Margin = 10;
// Bounds for envelope width and height, in twips; the length boxes convert them to the user's
// unit.
constexpr int32_t MinEnvelopeSide = 1440;
constexpr int32_t MaxEnvelopeSide = 31680;
constexpr int32_t PercentStep = 100; // one percent, in hundredths of a percent
// Size of the preview thumbnail in pixels; the envelope drawing keeps 4 px free on each side.
constexpr int32_t ThumbnailWidth = 170;
constexpr int32_t ThumbnailHeight = 110;
constexpr int32_t MemoLines = 5;
// The return-address box is cut back to this many characters as the user types.
constexpr int32_t MaxReturnAddressLength = 512;
// Zoom set on the envelope document before it is paginated for the preview image.
constexpr int32_t PreviewZoom = 100;

// Follows the order of PositionRules, m_positionEdts and m_positionLbls: delivery left, delivery
// top, return left, return top.
enum TPosition : int32_t
{
    psDeliveryLeft,
    psDeliveryTop,
    psReturnLeft,
    psReturnTop,
};

// Ties one position box to its field in TEnvelopeOptions and to its allowed range, in hundredths
// of a percent. OfWidth says whether the value is a share of the envelope's width or of its
// height.
struct TPositionRule
{
    int32_t TEnvelopeOptions::*Setting;
    int32_t Min;
    int32_t Max;
    bool OfWidth;
};

// For example, the delivery address may start between 40% (4000) and 80% (8000) of the height from
// the top. The return address may start at most 20% (2000) down.
constexpr std::array<TPositionRule, 4> PositionRules { {
    { &TEnvelopeOptions::DeliveryLeft, 0, 8000, true },
    { &TEnvelopeOptions::DeliveryTop, 4000, 8000, false },
    { &TEnvelopeOptions::ReturnLeft, 0, 8000, true },
    { &TEnvelopeOptions::ReturnTop, 0, 2000, false },
} };

// The dialog edits these shared options in place rather than a copy.
TEnvelopeOptions& Envelopes()
{
    return GetOptions().Internal.Envelopes;
}

QString Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Addresses travel with CR LF between their lines; the boxes show plain line breaks.
std::u16string WithCrLf(const QString& text)
{
    // The order matters. Pairs are folded to a single \n before any lone \r is turned into \n, so
    // "A\r\nB" stays one break. Every \n then becomes \r\n, giving "A\r\nB" for "A\rB" and
    // "A\n\rB" alike.
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return lines.toStdU16String();
}

QString ForBox(const std::u16string& address)
{
    // Stored text is first normalised to CR LF and then has each CR LF replaced by \n, so the box
    // shows exactly one break per line whatever mix it was stored with.
    QString text = QString::fromStdU16String(WithCrLf(QString::fromStdU16String(address)));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

uint8_t MeasurementUnit()
{
    return GetOptions().General.Measurements;
}

void SetUpLengthEdit(TUpDownEdit& edit)
{
    edit.SetNrOfDigitsAfterSeparator(2);
    edit.SetIncrement(10);
    // The limits are converted with the measurement unit in force when the box is set up.
    edit.SetMin(TwipsToUnits(MinEnvelopeSide, MeasurementUnit()));
    edit.SetMax(TwipsToUnits(MaxEnvelopeSide, MeasurementUnit()));
    edit.SetTailString(Text(GetUnitSuffix(MeasurementUnit())));
    // Starting empty lets ShowNumbers fill the box from the options.
    edit.SetEmpty(true);
}

void SetUpPositionEdit(TUpDownEdit& edit, const TPositionRule& rule)
{
    edit.SetNrOfDigitsAfterSeparator(2);
    edit.SetIncrement(PercentStep);
    // Position values are kept in hundredths of a percent, the same scale as the options fields,
    // so ControlChange stores them unconverted.
    edit.SetMin(rule.Min);
    edit.SetMax(rule.Max);
    edit.SetTailString(QStringLiteral("%"));
    edit.SetEmpty(true);
}

constexpr int32_t NumberEditWidth = 90;
constexpr int32_t AddressBookButtonWidth = 28;

// The spin button sits beside the box, on the parent: the row leaves room for it.
QHBoxLayout* WithSpinRoom(TUpDownEdit* edit)
{
    edit->setFixedWidth(NumberEditWidth);
    auto* line = new QHBoxLayout;
    line->setSpacing(0);
    line->addWidget(edit);
    // Reserves the spin button's width plus a 6 px gap after the box.
    line->addSpacing(edit->SpinButton()->sizeHint().width() + 6);
    return line;
}

QLabel* Buddy(const char* text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setBuddy(buddy);
    return label;
}

void CentreOnScreen(QWidget& form)
{
    // Centres the frame, title bar included, on the free area of the form's own screen; without a
    // screen the form stays where it is.
    const QScreen* screen = form.screen();
    if (!screen)
        return;
    QRect frame = form.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    form.move(frame.topLeft());
}

} // namespace

TEnvelopeForm::TEnvelopeForm(TDoc* doc, QWidget* owner) : TFormEx(owner), m_doc(doc)
{
    setWindowTitle(QStringLiteral("Envelopes"));
    SetHelpTopic(HelpTopicEnvelopes);

    // Button index follows TEnvelopeMode, as Mode() reads it: 0 single, 1 multiple, 2 from the
    // document.
    const char* modeTexts[] { "Create envelope for a &single addressee",
                              "Create envelopes for &multiple addressees",
                              "Print envelope(s) selected in the document" };
    for (int mode = 0; mode < 3; ++mode)
        m_addresseeRadBtns[mode] = new QRadioButton(QString::fromUtf8(modeTexts[mode]), this);

    m_addressesBox = new QGroupBox(this);
    BuildAddresses(m_addressesBox);
    m_optionsBox = new QGroupBox(this);
    BuildOptions(m_optionsBox);

    m_printBtn = new QPushButton(QStringLiteral("Print"), this);
    m_addToDocBtn = new QPushButton(QStringLiteral("&Add to Document"), this);
    m_closeBtn = new QPushButton(QStringLiteral("Close"), this);
    m_printBtn->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : { m_printBtn, m_addToDocBtn, m_closeBtn })
        buttons->addWidget(button);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Margin, Margin, Margin, Margin);
    for (QRadioButton* button : m_addresseeRadBtns)
        layout->addWidget(button);
    layout->addWidget(m_addressesBox);
    layout->addWidget(m_optionsBox);
    layout->addLayout(buttons);
    // The form takes its layout's size, so hiding groups in Refresh shrinks it. Refresh then calls
    // adjustSize and centres it again.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    for (QRadioButton* button : m_addresseeRadBtns)
        connect(button, &QRadioButton::clicked, this, [this, button] { ControlChange(button); });
    connect(m_omitChkBx, &QCheckBox::clicked, this, [this] { ControlChange(m_omitChkBx); });
    // activated fires only on a user choice, not on setCurrentIndex, so ShowSizes moving the
    // selection does not come back here.
    connect(m_sizeCmbBx, &QComboBox::activated, this, &TEnvelopeForm::SizeChosen);
    for (TUpDownEdit* edit : { m_widthUpDnEdt, m_heightUpDnEdt })
        connect(edit, &TValidationEdit::valueChanged, this, [this, edit] { ControlChange(edit); });
    for (TUpDownEdit* edit : m_positionEdts)
        connect(edit, &TValidationEdit::valueChanged, this, [this, edit] { ControlChange(edit); });
    for (QRadioButton* button : { m_faceUpRadBtn, m_faceDnRadBtn })
        connect(button, &QRadioButton::clicked, this, [this, button] { ControlChange(button); });
    // Truncating with setPlainText emits textChanged again, but the text is then within the limit,
    // so it does not recurse further. The cursor is put back at the end.
    connect(m_retAddrMemo, &QPlainTextEdit::textChanged, this, [this] {
        if (m_retAddrMemo->toPlainText().size() > MaxReturnAddressLength) {
            QString text = m_retAddrMemo->toPlainText().left(MaxReturnAddressLength);
            m_retAddrMemo->setPlainText(text);
            m_retAddrMemo->moveCursor(QTextCursor::End);
        }
    });
    connect(m_printBtn, &QPushButton::clicked, this, &TEnvelopeForm::PrintClick);
    connect(m_addToDocBtn, &QPushButton::clicked, this, &TEnvelopeForm::AddToDocClick);
    connect(m_previewBtn, &QPushButton::clicked, this, &TEnvelopeForm::PreviewClick);
    // Close also saves the return address into the options before closing with Cancel.
    connect(m_closeBtn, &QPushButton::clicked, this, [this] {
        StoreReturnBox();
        CloseWith(mrCancel);
    });

    // Replaceable hooks that PrintEnvelopes calls through. By default the user picks a printer,
    // and printing to file opens a PDF device instead of a printer.
    ChoosePrinter = [this] { return ChooseEnvelopePrinter(this); };
    OpenDevice = [](const TEnvelopePrintChoice& choice) {
        return choice.PrintToFile ? OpenPdfPrinterDevice(choice.OutputFileName)
                                  : OpenPrinterDevice(choice.PrinterName);
    };

    // The return box is filled before Refresh so its text is in place when the view is first
    // built.
    m_retAddrMemo->setPlainText(ForBox(StoredReturnAddress(Envelopes())));
    // Envelopes from the document are only offered when the document has them. Otherwise that
    // choice is disabled and the typed single address is the start. setChecked does not emit
    // clicked, so Refresh is called explicitly below.
    if (m_doc && DocumentOffersEnvelopes(*m_doc)) {
        m_addresseeRadBtns[static_cast<int>(TEnvelopeMode::FromDocument)]->setChecked(true);
    } else {
        m_addresseeRadBtns[static_cast<int>(TEnvelopeMode::FromDocument)]->setEnabled(false);
        m_addresseeRadBtns[static_cast<int>(TEnvelopeMode::SingleAddressee)]->setChecked(true);
        m_delivAddrMemo->setFocus();
    }
    Refresh();
    CentreOnScreen(*this);
}

TEnvelopeForm::~TEnvelopeForm() = default;

void TEnvelopeForm::BuildAddresses(QGroupBox* box)
{
    // Without address books, all three "..." buttons stay disabled.
    const bool books = GetAddressBookServices().HasAddressBooks();
    // Hint order follows m_addressBookBtns: 0 single delivery, 1 multiple delivery, 2 return.
    const char* hints[] { "Select delivery address", "Select delivery addresses",
                          "Select return address" };
    for (size_t i = 0; i < m_addressBookBtns.size(); ++i) {
        m_addressBookBtns[i] = new QPushButton(QStringLiteral("..."), box);
        m_addressBookBtns[i]->setToolTip(QString::fromUtf8(hints[i]));
        m_addressBookBtns[i]->setAccessibleName(QString::fromUtf8(hints[i]));
        m_addressBookBtns[i]->setEnabled(books);
        m_addressBookBtns[i]->setFixedWidth(AddressBookButtonWidth);
    }
    m_delivAddrMemo = new QPlainTextEdit(box);
    m_delivAddrMemo->setTabChangesFocus(true);
    m_delivAddrLbl = Buddy("&Delivery address:", m_delivAddrMemo, box);
    m_mailListEdt = new QLineEdit(box);
    m_mailListEdt->setReadOnly(true);
    m_delivAddr2Lbl = Buddy("&Delivery addresses:", m_mailListEdt, box);
    m_delivAddr3Lbl =
        new QLabel(QStringLiteral("Envelopes will be printed for all selected addresses."), box);
    m_retAddrMemo = new QPlainTextEdit(box);
    m_retAddrMemo->setTabChangesFocus(true);
    auto* retAddrLbl = Buddy("&Return address:", m_retAddrMemo, box);
    m_omitChkBx = new QCheckBox(QStringLiteral("&Omit"), box);
    // Five text lines plus twice the margin; both memos get this fixed height.
    const int memoHeight = fontMetrics().lineSpacing() * MemoLines + 2 * Margin;
    for (QPlainTextEdit* memo : { m_delivAddrMemo, m_retAddrMemo })
        memo->setFixedHeight(memoHeight);

    // The single address and the chosen-addresses line take the same place; one shows.
    auto* delivery = new QGridLayout;
    delivery->addWidget(m_delivAddrLbl, 0, 0);
    delivery->addWidget(m_delivAddrMemo, 1, 0);
    delivery->addWidget(m_addressBookBtns[0], 1, 1, Qt::AlignTop);
    delivery->addWidget(m_delivAddr2Lbl, 2, 0);
    delivery->addWidget(m_mailListEdt, 3, 0);
    delivery->addWidget(m_addressBookBtns[1], 3, 1);
    delivery->addWidget(m_delivAddr3Lbl, 4, 0, 1, 2, Qt::AlignTop);
    delivery->setRowStretch(4, 1);
    auto* returnHead = new QHBoxLayout;
    returnHead->addWidget(retAddrLbl);
    returnHead->addStretch();
    returnHead->addWidget(m_omitChkBx);
    auto* returnBlock = new QGridLayout;
    returnBlock->addLayout(returnHead, 0, 0);
    returnBlock->addWidget(m_retAddrMemo, 1, 0);
    returnBlock->addWidget(m_addressBookBtns[2], 1, 1, Qt::AlignTop);
    returnBlock->setRowStretch(2, 1);
    auto* layout = new QHBoxLayout(box);
    layout->addLayout(delivery, 1);
    layout->addLayout(returnBlock, 1);

    connect(m_addressBookBtns[0], &QPushButton::clicked, this,
            [this] { SelectAddress(m_delivAddrMemo); });
    connect(m_addressBookBtns[1], &QPushButton::clicked, this, &TEnvelopeForm::SelectAddresses);
    connect(m_addressBookBtns[2], &QPushButton::clicked, this,
            [this] { SelectAddress(m_retAddrMemo); });
}

void TEnvelopeForm::BuildOptions(QGroupBox* box)
{
    m_sizePanel = new QWidget(box);
    m_sizeCmbBx = new QComboBox(m_sizePanel);
    m_widthUpDnEdt = new TUpDownEdit(m_sizePanel);
    m_heightUpDnEdt = new TUpDownEdit(m_sizePanel);
    SetUpLengthEdit(*m_widthUpDnEdt);
    SetUpLengthEdit(*m_heightUpDnEdt);
    // Items 0 to EnvelopeSizeCount-1 are the standard sizes; ShowSizes may add a "custom" item
    // after them.
    for (int32_t item = 0; item < EnvelopeSizeCount; ++item)
        m_sizeCmbBx->addItem(Text(EnvelopeSizeText(item)));

    // Distinct mnemonic letters (l, t, e, p) let all four position boxes be reached from the
    // keyboard.
    const char* positionTexts[] { "From &left:", "From &top:", "From l&eft:", "From to&p:" };
    auto* grid = new QGridLayout(m_sizePanel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(Buddy("Envelope si&ze:", m_sizeCmbBx, m_sizePanel), 0, 0);
    grid->addWidget(m_sizeCmbBx, 0, 1, 1, 3);
    grid->addWidget(Buddy("&Width:", m_widthUpDnEdt, m_sizePanel), 1, 0);
    grid->addLayout(WithSpinRoom(m_widthUpDnEdt), 1, 1);
    grid->addWidget(Buddy("&Height:", m_heightUpDnEdt, m_sizePanel), 1, 2);
    grid->addLayout(WithSpinRoom(m_heightUpDnEdt), 1, 3);
    m_delivFontBtn = new QPushButton(QStringLiteral("&Font..."), m_sizePanel);
    m_retFontBtn = new QPushButton(QStringLiteral("Fo&nt..."), m_sizePanel);
    for (int32_t i = 0; i < 4; ++i) {
        m_positionEdts[static_cast<size_t>(i)] = new TUpDownEdit(m_sizePanel);
        SetUpPositionEdit(*m_positionEdts[static_cast<size_t>(i)],
                          PositionRules[static_cast<size_t>(i)]);
        m_positionLbls[static_cast<size_t>(i)] = new QLabel(m_sizePanel);
    }
    // Rows: 2 delivery heading, 3-4 delivery left and top, 5 return heading, 6-7 return left and
    // top. i = block*2 + axis follows the PositionRules order.
    int row = 2;
    for (int32_t block = 0; block < 2; ++block) {
        grid->addWidget(new QLabel(block == 0 ? QStringLiteral("Delivery address:")
                                              : QStringLiteral("Return address:"),
                                   m_sizePanel),
                        row, 0, 1, 2);
        grid->addWidget(block == 0 ? m_delivFontBtn : m_retFontBtn, row, 3, Qt::AlignRight);
        ++row;
        for (int32_t axis = 0; axis < 2; ++axis) {
            const int32_t i = block * 2 + axis;
            TUpDownEdit* edit = m_positionEdts[static_cast<size_t>(i)];
            grid->addWidget(Buddy(positionTexts[i], edit, m_sizePanel), row, 0);
            grid->addLayout(WithSpinRoom(edit), row, 1);
            grid->addWidget(m_positionLbls[static_cast<size_t>(i)], row, 2, 1, 2);
            ++row;
        }
    }

    auto* previewPanel = new QWidget(box);
    m_previewPanel = previewPanel;
    m_previewPaintBx = new QLabel(previewPanel);
    m_previewPaintBx->setFixedSize(ThumbnailWidth, ThumbnailHeight);
    m_previewPaintBx->setAlignment(Qt::AlignCenter);
    // The filter lets a double click on the thumbnail run the preview; see eventFilter.
    m_previewPaintBx->installEventFilter(this);
    m_previewBtn = new QPushButton(QStringLiteral("Preview"), previewPanel);
    auto* previewLayout = new QGridLayout(previewPanel);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->addWidget(new QLabel(QStringLiteral("Preview:"), previewPanel), 0, 0);
    previewLayout->addWidget(m_previewBtn, 0, 1, Qt::AlignRight);
    previewLayout->addWidget(m_previewPaintBx, 1, 0, 1, 2);
    previewLayout->setRowStretch(2, 1);

    auto* layout = new QGridLayout(box);
    layout->addWidget(m_sizePanel, 0, 0);
    layout->addWidget(previewPanel, 0, 1);
    layout->addWidget(BuildFeedPanel(box), 1, 0, 1, 2);
    layout->setColumnStretch(0, 1);

    // Both buttons edit the same stored template and differ only in the style type they change.
    connect(m_delivFontBtn, &QPushButton::clicked, this,
            [this] { EditFont(EnvelopeAddressStyleType); });
    connect(m_retFontBtn, &QPushButton::clicked, this,
            [this] { EditFont(EnvelopeReturnStyleType); });
}

QWidget* TEnvelopeForm::BuildFeedPanel(QWidget* parent)
{
    auto* panel = new QWidget(parent);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Feed method:"), panel));
    for (int32_t method = 0; method < EnvelopeFeedMethodCount; ++method) {
        auto* picture = new TFeedPicture(method, panel);
        // The method argument is ignored and the picture is passed as the sender; ControlChange
        // finds the method by matching the pointer.
        picture->OnClick = [this, picture](int32_t) { ControlChange(picture); };
        m_feedPictures[static_cast<size_t>(method)] = picture;
        layout->addWidget(picture);
    }
    m_faceUpRadBtn = new QRadioButton(QStringLiteral("Face &up"), panel);
    m_faceDnRadBtn = new QRadioButton(QStringLiteral("Fa&ce down"), panel);
    auto* face = new QVBoxLayout;
    face->addWidget(m_faceUpRadBtn);
    face->addWidget(m_faceDnRadBtn);
    layout->addLayout(face);
    layout->addStretch();
    return panel;
}

QRadioButton* TEnvelopeForm::AddresseeRadBtn(TEnvelopeMode mode) const
{
    return m_addresseeRadBtns[static_cast<int>(mode)];
}

QWidget* TEnvelopeForm::FeedPicture(int32_t method) const
{
    return m_feedPictures[static_cast<size_t>(method)];
}

// The three buttons are siblings, so at most one is checked; if none is, single addressee is
// assumed.
TEnvelopeMode TEnvelopeForm::Mode() const
{
    if (m_addresseeRadBtns[2]->isChecked())
        return TEnvelopeMode::FromDocument;
    if (m_addresseeRadBtns[1]->isChecked())
        return TEnvelopeMode::MultipleAddressees;
    return TEnvelopeMode::SingleAddressee;
}

void TEnvelopeForm::Refresh()
{
    // Set for the whole rebuild, so the setChecked, setCurrentIndex and SetValue calls below are
    // ignored by ControlChange and SizeChosen.
    m_refreshing = true;
    const TEnvelopeOptions& options = Envelopes();
    const TEnvelopeMode mode = Mode();
    const bool fromDocument = mode == TEnvelopeMode::FromDocument;
    const bool single = mode == TEnvelopeMode::SingleAddressee;

    // In document mode the address group, the size panel and the preview are hidden and only the
    // feed settings remain.
    m_addressesBox->setVisible(!fromDocument);
    m_previewPanel->setVisible(!fromDocument);
    m_sizePanel->setVisible(!fromDocument);
    for (QWidget* widget :
         std::initializer_list<QWidget*> { m_delivAddrLbl, m_delivAddrMemo, m_addressBookBtns[0] })
        widget->setVisible(single);
    for (QWidget* widget : std::initializer_list<QWidget*> {
             m_delivAddr2Lbl, m_mailListEdt, m_delivAddr3Lbl, m_addressBookBtns[1] })
        widget->setVisible(mode == TEnvelopeMode::MultipleAddressees);
    m_omitChkBx->setChecked(options.OmitReturnAddress != 0);
    m_retAddrMemo->setReadOnly(options.OmitReturnAddress != 0);
    // The palette is copied from the delivery memo, so unticking Omit gives the return memo its
    // normal base colour back.
    QPalette memoPalette = m_delivAddrMemo->palette();
    if (options.OmitReturnAddress != 0)
        memoPalette.setColor(QPalette::Base, palette().button().color());
    m_retAddrMemo->setPalette(memoPalette);
    m_mailListEdt->setText(QStringLiteral("%1 address(es) selected").arg(m_chosenAddresses.size()));

    // Sizes and numbers are refreshed only while their panel is visible.
    if (!fromDocument) {
        ShowSizes();
        ShowNumbers();
    }
    for (int32_t method = 0; method < EnvelopeFeedMethodCount; ++method)
        m_feedPictures[static_cast<size_t>(method)]->SetState(method == options.FeedMethod,
                                                              options.FeedFaceUp != 0);
    m_faceUpRadBtn->setChecked(options.FeedFaceUp != 0);
    m_faceDnRadBtn->setChecked(options.FeedFaceUp == 0);
    m_previewBtn->setVisible(!fromDocument);
    m_addToDocBtn->setVisible(!fromDocument);
    PaintPreviewThumbnail();
    m_refreshing = false;
    // Only a mode change sets m_recentre. The resize happens after m_refreshing is cleared, once
    // the shown and hidden widgets are final.
    if (m_recentre) {
        m_recentre = false;
        adjustSize();
        CentreOnScreen(*this);
    }
}

void TEnvelopeForm::ShowSizes()
{
    const TEnvelopeOptions& options = Envelopes();
    // A negative item means the stored width and height match no standard size.
    const int32_t item = EnvelopeSizeItem(options.Width, options.Height);
    // The "custom" entry, when present, is always at index EnvelopeSizeCount. It is added once and
    // removed again as soon as a standard size fits.
    const bool hasCustom = m_sizeCmbBx->count() > EnvelopeSizeCount;
    if (item >= 0) {
        if (hasCustom)
            m_sizeCmbBx->removeItem(EnvelopeSizeCount);
        m_sizeCmbBx->setCurrentIndex(item);
        return;
    }
    if (!hasCustom)
        m_sizeCmbBx->addItem(QStringLiteral("custom"));
    m_sizeCmbBx->setCurrentIndex(EnvelopeSizeCount);
}

void TEnvelopeForm::ShowNumbers()
{
    const TEnvelopeOptions& options = Envelopes();
    // A box being typed in keeps its text; the others follow the settings.
    const auto follow = [](TUpDownEdit& edit, int32_t value) {
        if (edit.Empty() || (edit.IsValid() && !edit.hasFocus()))
            edit.SetValue(value);
    };
    follow(*m_widthUpDnEdt, TwipsToUnits(options.Width, MeasurementUnit()));
    follow(*m_heightUpDnEdt, TwipsToUnits(options.Height, MeasurementUnit()));
    for (size_t i = 0; i < PositionRules.size(); ++i) {
        const TPositionRule& rule = PositionRules[i];
        follow(*m_positionEdts[i], options.*rule.Setting);
        // The label beside each position box is worked out from the stored value and the side it
        // is measured along.
        m_positionLbls[i]->setText(Text(EnvelopeDistanceLabel(
            rule.OfWidth, rule.OfWidth ? options.Width : options.Height, options.*rule.Setting)));
    }
}

void TEnvelopeForm::PaintPreviewThumbnail()
{
    // The envelope, reduced to fit, with grey bars where the two addresses start.
    const TEnvelopeOptions& options = Envelopes();
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap(QSize(ThumbnailWidth, ThumbnailHeight) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(palette().button().color());
    QPainter painter(&pixmap);
    // Scale to fit the smaller of the two ratios. For example, Width 16200 and Height 5100 give
    // 162/16200 = 0.01 against 102/5100 = 0.02, so 0.01 is used. That draws a 162 by 51 px
    // envelope, centred at left 4 and top 29.5.
    const double scale =
        std::min((ThumbnailWidth - 8.0) / options.Width, (ThumbnailHeight - 8.0) / options.Height);
    const QRectF envelope((ThumbnailWidth - options.Width * scale) / 2,
                          (ThumbnailHeight - options.Height * scale) / 2, options.Width * scale,
                          options.Height * scale);
    painter.fillRect(envelope.translated(2, 2), palette().shadow().color());
    painter.fillRect(envelope, Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(envelope);
    // Each bar is 2 px high, spaced 4 px apart, and starts at the stored position as a share of
    // EnvelopeProportionScale. It is cut off 2 px before the right edge.
    const auto bars = [&](int32_t left, int32_t top, int lines, double length) {
        const double x = envelope.left() + envelope.width() * left / EnvelopeProportionScale;
        double y = envelope.top() + envelope.height() * top / EnvelopeProportionScale;
        for (int line = 0; line < lines; ++line, y += 4)
            painter.fillRect(QRectF(x, y, std::min(length, envelope.right() - x - 2), 2), Qt::gray);
    };
    // The return address gets three quarter-width bars only when it is not omitted; the delivery
    // address always gets four third-width bars.
    if (options.OmitReturnAddress == 0)
        bars(options.ReturnLeft, options.ReturnTop, 3, envelope.width() / 4);
    bars(options.DeliveryLeft, options.DeliveryTop, 4, envelope.width() / 3);
    painter.end();
    m_previewPaintBx->setPixmap(pixmap);
}

void TEnvelopeForm::ControlChange(QObject* sender)
{
    // Signals raised by Refresh itself are dropped here.
    if (m_refreshing)
        return;
    TEnvelopeOptions& options = Envelopes();
    if (auto* edit = qobject_cast<TUpDownEdit*>(sender)) {
        // Typing that is incomplete or invalid leaves the options unchanged until the box holds a
        // valid value.
        if (!edit->IsValid() || edit->Empty())
            return;
        if (edit == m_widthUpDnEdt)
            options.Width = UnitsToTwips(edit->Value(), MeasurementUnit());
        else if (edit == m_heightUpDnEdt)
            options.Height = UnitsToTwips(edit->Value(), MeasurementUnit());
        for (size_t i = 0; i < PositionRules.size(); ++i) {
            if (edit == m_positionEdts[i])
                options.*PositionRules[i].Setting = edit->Value();
        }
    } else if (sender == m_omitChkBx) {
        options.OmitReturnAddress = m_omitChkBx->isChecked() ? 1 : 0;
    } else if (sender == m_faceUpRadBtn || sender == m_faceDnRadBtn) {
        options.FeedFaceUp = m_faceUpRadBtn->isChecked() ? 1 : 0;
    } else if (std::find(std::begin(m_addresseeRadBtns), std::end(m_addresseeRadBtns), sender) !=
               std::end(m_addresseeRadBtns)) {
        // The mode is read from the buttons by Refresh, so a mode click only asks for the form to
        // be resized and centred again.
        m_recentre = true;
    } else {
        for (int32_t method = 0; method < EnvelopeFeedMethodCount; ++method) {
            if (sender == m_feedPictures[static_cast<size_t>(method)])
                options.FeedMethod = static_cast<uint8_t>(method);
        }
    }
    // Every change, including an ignored sender, ends with a full Refresh.
    Refresh();
}

void TEnvelopeForm::SizeChosen(int item)
{
    // Index -1 and the "custom" item (index EnvelopeSizeCount) are ignored; only standard sizes
    // can be chosen.
    if (m_refreshing || item < 0 || item >= EnvelopeSizeCount)
        return;
    ChooseEnvelopeSize(Envelopes(), item);
    // Emptying the boxes makes ShowNumbers refill them even if one has focus or holds invalid
    // text.
    m_widthUpDnEdt->SetEmpty(true);
    m_heightUpDnEdt->SetEmpty(true);
    Refresh();
}

bool TEnvelopeForm::Validate()
{
    const TEnvelopeFormState state { Mode(), WithCrLf(m_delivAddrMemo->toPlainText()),
                                     m_chosenAddresses.size(), m_omitChkBx->isChecked(),
                                     WithCrLf(m_retAddrMemo->toPlainText()) };
    // The first problem found is reported, and focus moves to the box it concerns: the delivery
    // memo, the address-list line, or else the return memo.
    const TEnvelopeProblem problem = FindEnvelopeProblem(state);
    if (problem != TEnvelopeProblem::None) {
        ShowError(std::string(EnvelopeProblemText(problem)));
        QWidget* focus = m_retAddrMemo;
        if (problem == TEnvelopeProblem::NoDeliveryAddress)
            focus = m_delivAddrMemo;
        else if (problem == TEnvelopeProblem::NoAddressesChosen)
            focus = m_mailListEdt;
        focus->setFocus();
        return false;
    }
    // In document mode the size and position boxes are hidden, so they are not checked.
    if (state.Mode == TEnvelopeMode::FromDocument)
        return true;
    // The first invalid box reports itself and stops validation.
    for (TUpDownEdit* edit : { m_widthUpDnEdt, m_heightUpDnEdt, m_positionEdts[0],
                               m_positionEdts[1], m_positionEdts[2], m_positionEdts[3] }) {
        if (!edit->IsValid()) {
            edit->ReportInvalid();
            return false;
        }
    }
    return true;
}

void TEnvelopeForm::StoreReturnBox()
{
    // Called before every action, so the typed return address is kept in the options whether the
    // user prints, adds, previews or closes.
    StoreReturnAddress(Envelopes(), WithCrLf(m_retAddrMemo->toPlainText()));
}

std::u16string TEnvelopeForm::ReturnText() const
{
    // Omit gives empty text, and the memo's content stays untouched.
    if (m_omitChkBx->isChecked())
        return {};
    return WithCrLf(m_retAddrMemo->toPlainText());
}

std::vector<std::u16string> TEnvelopeForm::Addresses() const
{
    // Single mode always gives one address, even when its text is empty. The other modes give the
    // chosen list, which may be empty.
    if (Mode() == TEnvelopeMode::SingleAddressee)
        return { WithCrLf(m_delivAddrMemo->toPlainText()) };
    std::vector<std::u16string> addresses;
    for (const std::u16string& address : m_chosenAddresses)
        addresses.push_back(WithCrLf(QString::fromStdU16String(address)));
    return addresses;
}

void TEnvelopeForm::CloseWith(int32_t result)
{
    SetModalResult(result);
    CloseWithModalResult();
}

void TEnvelopeForm::AddToDocClick()
{
    StoreReturnBox();
    if (!Validate())
        return;
    // The target is the form's document, else the active one. Failing both, a new document is
    // created and used, and nothing is done if that also fails.
    TDoc* doc = m_doc ? m_doc : GetActiveDoc();
    if (!doc) {
        ExecuteCommand(cmNewDocument);
        doc = GetActiveDoc();
    }
    if (!doc)
        return;
    // Header or footer editing is toggled off first, with no caret paragraph, so the envelopes are
    // not added while a header or footer is being edited.
    if (doc->EditedHeaderFooter) {
        TTextPosition noCaret;
        noCaret.Paragraph = NoParagraph;
        doc->ToggleHeaderFooterEdit(nullptr, doc->Caret.Page, noCaret);
    }
    AddEnvelopesToDoc(*doc, Addresses(), ReturnText(), 0);
    CloseWith(mrOk);
}

QImage TEnvelopeForm::EnvelopeImage()
{
    std::vector<std::u16string> addresses = Addresses();
    if (addresses.empty())
        return {};
    // Only the first address is previewed.
    addresses.resize(1);
    std::unique_ptr<TDoc> doc = MakeEnvelopeDocument(addresses, ReturnText());
    // A document with no pages gives a null image, and PreviewClick then shows nothing.
    if (doc->PageCount() == 0)
        return {};
    doc->ZoomTo(PreviewZoom);
    doc->PaginateAll();
    TPage* page = doc->Pages.front();
    // Keeps dfDirectOutput pushed on the document until the end of this function.
    const TPushedFlags direct(*doc, { dfDirectOutput });
    UpdateBoxPixelRects(page);
    TServiceBitmap canvas;
    // A canvas the size of the page's pixel rectangle, filled white before painting.
    canvas.Allocate(page->PixelRect.Width(), page->PixelRect.Height());
    canvas.FillRect({ 0, 0, canvas.Width(), canvas.Height() }, 0xFFFFFF);
    {
        TDeviceContext dc(canvas, doc->BaseResolution);
        PaintBoxTree(page, dc, 0, 0, nullptr);
        dc.Flush();
    }
    return ServiceBitmapToImage(canvas);
}

void TEnvelopeForm::PreviewClick()
{
    // Document mode has no preview; its button and thumbnail are hidden.
    if (Mode() == TEnvelopeMode::FromDocument)
        return;
    StoreReturnBox();
    if (!Validate())
        return;
    const QImage image = EnvelopeImage();
    if (!image.isNull())
        ShowPicturePreviewWindow(image, std::string(), false);
}

void TEnvelopeForm::PrintClick()
{
    StoreReturnBox();
    // Document mode skips validation, since the addresses come from the document.
    if (Mode() != TEnvelopeMode::FromDocument && !Validate())
        return;
    PrintEnvelopes();
}

void TEnvelopeForm::PrintEnvelopes()
{
    // An empty result means the printer choice was cancelled, and the dialog stays open without a
    // message.
    const std::optional<TEnvelopePrintChoice> choice = ChoosePrinter();
    if (!choice)
        return;
    std::unique_ptr<TPrinterDevice> device = OpenDevice(*choice);
    bool printed = false;
    if (device) {
        if (Mode() == TEnvelopeMode::FromDocument) {
            // Document mode without a document counts as a failure.
            printed = m_doc && PrintFromDocument(*device, *choice);
        } else {
            std::unique_ptr<TDoc> doc = MakeEnvelopeDocument(Addresses(), ReturnText());
            printed =
                doc->PageCount() > 0 &&
                PrintEnvelopePages(*doc, *device,
                                   { 0, doc->PageCount() - 1, choice->Copies, choice->Collate },
                                   Envelopes());
        }
    }
    // A device that could not be opened or a print that failed both give the same message, and the
    // dialog stays open.
    if (!printed) {
        ShowError("Cannot initialize printer.");
        return;
    }
    CloseWith(mrOk);
}

bool TEnvelopeForm::PrintFromDocument(TPrinterDevice& device, const TEnvelopePrintChoice& choice)
{
    TDoc& doc = *m_doc;
    // By default only the caret's page is printed. A selection made of exactly one range widens
    // this to the pages from its start to its end.
    int32_t first = doc.PageOfParagraph(doc.Caret.Paragraph);
    int32_t last = first;
    if (doc.HasSelection() && doc.Selection && doc.Selection->Count() == 1) {
        const TTextRange& range = doc.Selection->Item(0);
        first = doc.PageOfParagraph(range.Start.Paragraph);
        last = doc.PageOfParagraph(range.End.Paragraph);
    }
    // A negative page or a reversed range counts as a failed print, and the caller shows the
    // error.
    if (first < 0 || last < first)
        return false;
    return PrintEnvelopePages(doc, device, { first, last, choice.Copies, choice.Collate },
                              Envelopes());
}

void TEnvelopeForm::SelectAddress(QPlainTextEdit* box)
{
    TAddressBookServices& books = GetAddressBookServices();
    if (!books.EnsureAddressBooks())
        return;
    std::vector<std::u16string> chosen;
    // A cancelled or empty choice leaves the box as it was; otherwise only the first chosen
    // address is used.
    if (!books.ChooseAddresses(chosen) || chosen.empty())
        return;
    box->setPlainText(ForBox(chosen.front()));
    box->setFocus();
}

void TEnvelopeForm::SelectAddresses()
{
    TAddressBookServices& books = GetAddressBookServices();
    if (!books.EnsureAddressBooks())
        return;
    std::vector<std::u16string> chosen;
    // On cancel the earlier list is kept; Refresh runs either way to update the count line.
    if (books.ChooseAddresses(chosen))
        m_chosenAddresses = std::move(chosen);
    Refresh();
}

void TEnvelopeForm::EditFont(int32_t styleType)
{
    std::string& stored = Envelopes().AddressFont;
    // Both address styles live in one template kept as text in AddressFont. A template that cannot
    // be opened, or that lacks the style, leaves everything unchanged.
    std::unique_ptr<TDoc> templateDoc = OpenEnvelopeTemplate(stored);
    if (!templateDoc || !templateDoc->Styles)
        return;
    const int32_t index = templateDoc->Styles->IndexOfType(styleType);
    if (index < 0)
        return;
    TStyle& style = (*templateDoc->Styles)[index];
    // Only the style's character differences are edited, on a copy, and they are written back
    // after OK.
    TCharFormat format = style.CharDiffs;
    if (!ShowFontFormatDialog(format, FontDialogUnsetAllowed, HelpTopicFontFormat))
        return;
    style.CharDiffs = format;
    // If storing gives empty text, the earlier stored template is kept.
    const std::string text = StoreEnvelopeTemplate(*templateDoc);
    if (!text.empty())
        stored = text;
}

bool TEnvelopeForm::eventFilter(QObject* watched, QEvent* event)
{
    // A double click on the thumbnail acts like the Preview button, and the event is consumed.
    if (watched == m_previewPaintBx && event->type() == QEvent::MouseButtonDblClick) {
        PreviewClick();
        return true;
    }
    return TFormEx::eventFilter(watched, event);
}

void ShowEnvelopes()
{
    // The active document may be null; the form then has no document mode and adds to a new
    // document when asked.
    TEnvelopeForm form(GetActiveDoc(), MainFormWidget());
    form.exec();
}
