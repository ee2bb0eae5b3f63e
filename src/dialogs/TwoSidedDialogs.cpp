/*
 * Draws the wizard's and the prompt's pictures with QPainter and builds the two dialogs around
 * TTwoSidedWizard and the prompt texts. Pictures are painted on a fixed logical grid, scaled to
 * the user-interface font and rendered at the screen's pixel ratio. In the wizard, each click on a
 * radio button, picture or answer text goes through Choose into the wizard. Refresh then rewrites
 * the page, the heading, all eight check states and the buttons from the wizard alone, so the
 * widgets keep no answers of their own. The prompt shows one of two fixed pages chosen by the step
 * number, and RunTwoSidedWizard and RunTwoSidedPrompt run each dialog modally.
 */
#include "dialogs/TwoSidedDialogs.h"

#include "controls/DlgButtons.h"
#include "foundation/MessageDialog.h"
#include "foundation/UiScale.h"

#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The pictures are drawn on a grid of this many logical pixels, then scaled to the font.
constexpr int32_t PictureWidth = 96;
constexpr int32_t PictureHeight = 72;
constexpr int32_t BindingWidth = 96;
constexpr int32_t BindingHeight = 72;
constexpr int32_t TextWidth = 330;
constexpr int32_t Margin = 10;
// A sheet plus its gap takes 6.5 grid units, so the three-sheet stack spans y 0.5 to 18.5 above
// the input tray at y 20.
constexpr qreal SheetThickness = 5;
constexpr qreal SheetGap = 1.5;
constexpr qreal InkThickness = 1.8;
constexpr int32_t StackSheets = 3;

const QColor PaperColor(0xFF, 0xFF, 0xFF);
const QColor OutlineColor(0x40, 0x40, 0x40);
const QColor InkColor(0x1E, 0x50, 0xC8);
const QColor BodyColor(0xC8, 0xCC, 0xD2);
const QColor SlotColor(0x70, 0x74, 0x7A);
const QColor ArrowColor(0xD0, 0x30, 0x20);

QString Qs(const std::string& text)
{
    // Core texts use \r between paragraphs, while QLabel breaks lines on \n.
    return QString::fromStdString(text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

QPixmap NewPicture(int32_t width, int32_t height, qreal ratio)
{
    const int32_t scaledWidth = ScaleToUiFont(width);
    const int32_t scaledHeight = ScaleToUiFont(height);
    // The pixmap holds device pixels, while its device pixel ratio keeps its logical size at the
    // scaled one; if ScaleToUiFont(96) were 120, ratio 2 would give 240 pixels shown as 120.
    QPixmap pixmap(qRound(scaledWidth * ratio), qRound(scaledHeight * ratio));
    pixmap.setDevicePixelRatio(ratio);
    // Unpainted areas stay transparent so the dialog background shows through.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void BeginPicture(QPainter& painter, int32_t width, int32_t height)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps the fixed grid onto the scaled pixmap so every drawing call below uses grid
    // coordinates; with the numbers above, x scales by 120/96 = 1.25.
    painter.scale(static_cast<qreal>(ScaleToUiFont(width)) / width,
                  static_cast<qreal>(ScaleToUiFont(height)) / height);
}

// A sheet seen edge-on; its printed sides carry a band of ink.
void DrawSheet(QPainter& painter, const QRectF& sheet, bool printedTop, bool printedBottom)
{
    painter.setPen(QPen(OutlineColor, 0.8));
    painter.setBrush(PaperColor);
    painter.drawRect(sheet);
    painter.setPen(Qt::NoPen);
    painter.setBrush(InkColor);
    // The ink bands lie inside the sheet's outline, along its upper and lower edges.
    if (printedTop)
        painter.drawRect(QRectF(sheet.left(), sheet.top(), sheet.width(), InkThickness));
    if (printedBottom)
        painter.drawRect(
            QRectF(sheet.left(), sheet.bottom() - InkThickness, sheet.width(), InkThickness));
}

void DrawArrow(QPainter& painter, QPointF from, QPointF to)
{
    painter.setPen(QPen(ArrowColor, 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(from, to);
    // The head's base lies on the side the arrow comes from: from (78,20) to (78,4) head is 5,
    // giving the triangle (78,4), (74,9), (82,9).
    const qreal head = to.y() < from.y() ? 5 : -5;
    QPainterPath tip;
    tip.moveTo(to);
    tip.lineTo(to.x() - 4, to.y() + head);
    tip.lineTo(to.x() + 4, to.y() + head);
    tip.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(ArrowColor);
    painter.drawPath(tip);
}

void DrawPrinterBody(QPainter& painter, bool outputTray)
{
    // The input tray slants up at the back, the output tray sticks out at the front.
    painter.setPen(QPen(OutlineColor, 1));
    painter.setBrush(BodyColor.darker(110));
    // The input tray's top edge is at y 20, where DrawDuplexPicture stacks its sheets; the output
    // slot at y 48 reaches x 92 only when a sheet is to lie in it, else x 80.
    painter.drawRect(QRectF(16, 20, 52, 4));
    painter.setBrush(BodyColor);
    painter.drawRoundedRect(QRectF(10, 24, 64, 34), 4, 4);
    painter.setPen(QPen(SlotColor, 2));
    painter.drawLine(QPointF(74, 48), QPointF(outputTray ? 92 : 80, 48));
    painter.setPen(QPen(SlotColor, 1));
    painter.drawLine(QPointF(18, 34), QPointF(66, 34));
    painter.setBrush(QColor(0x40, 0xB0, 0x40));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(62, 52, 4, 4));
}

} // namespace

QPixmap DrawDuplexPicture(uint8_t code, qreal pixelRatio)
{
    using namespace DuplexPicture;
    QPixmap pixmap = NewPicture(PictureWidth, PictureHeight, pixelRatio);
    QPainter painter(&pixmap);
    BeginPicture(painter, PictureWidth, PictureHeight);
    // Either output bit gives the longer output tray, which both composite codes OutputTopPrinted
    // and OutputTopBlank set.
    const bool outputBase = (code & (OutputPrintedUp | OutputSheet)) != 0;
    DrawPrinterBody(painter, outputBase);

    // The sheets in the input tray: one, or a stack turned as the prompt asks.
    const bool stack = (code & Stack) != 0;
    const int32_t sheets = stack ? StackSheets : 1;
    const bool blankUp = (code & BlankUp) != 0;
    const bool blankDown = (code & BlankDown) != 0;
    // A stack turned blank side down shows its printed side on top, and the reverse for blank side
    // up, so BlankDown and BlankUp also set the ink bands; PromptStep2Up thus draws three sheets
    // inked underneath with an upward arrow.
    const bool printedTop = (code & PrintedFront) != 0 || blankDown;
    const bool printedBottom = (code & PrintedBack) != 0 || blankUp;
    for (int32_t i = 0; i < sheets; ++i) {
        // Sheets pile upward from the tray: i = 0, 1, 2 give tops 13.5, 7 and 0.5.
        const qreal top = 20 - (i + 1) * (SheetThickness + SheetGap);
        DrawSheet(painter, QRectF(20, top, 44, SheetThickness), printedTop, printedBottom);
    }
    // The arrow at x 78 beside the stack points the way the blank side must face.
    if (blankUp)
        DrawArrow(painter, QPointF(78, 20), QPointF(78, 4));
    if (blankDown)
        DrawArrow(painter, QPointF(78, 4), QPointF(78, 20));

    if ((code & OutputSheet) != 0) {
        const bool up = (code & OutputPrintedUp) != 0;
        // The output sheet always has exactly one printed side, up or down.
        DrawSheet(painter, QRectF(60, 42, 34, SheetThickness), up, !up);
    }
    return pixmap;
}

QPixmap DrawBindingPicture(bool tablet, qreal pixelRatio)
{
    QPixmap pixmap = NewPicture(BindingWidth, BindingHeight, pixelRatio);
    QPainter painter(&pixmap);
    BeginPicture(painter, BindingWidth, BindingHeight);
    painter.setPen(QPen(OutlineColor, 1));
    const auto drawPage = [&painter](const QRectF& page, bool upsideDown) {
        painter.setPen(QPen(OutlineColor, 1));
        painter.setBrush(PaperColor);
        painter.drawRect(page);
        painter.setPen(QPen(InkColor, 1.5));
        // Lines of text, the short last line showing which way the page reads.
        const int32_t lines = 5;
        // Five lines share the page height less a 10-unit margin; a 56-unit book page spaces them
        // 9.2 apart.
        const qreal gap = (page.height() - 10) / lines;
        for (int32_t i = 0; i < lines; ++i) {
            const bool last = i == lines - 1;
            const qreal length = (page.width() - 10) * (last ? 0.5 : 1.0);
            // An upside-down page fills from the bottom and right-aligns, so its short last line
            // lands near the top right, as text turned through 180 degrees would.
            const qreal y = upsideDown ? page.bottom() - 6 - i * gap : page.top() + 6 + i * gap;
            const qreal x = upsideDown ? page.right() - 5 - length : page.left() + 5;
            painter.drawLine(QPointF(x, y), QPointF(x + length, y));
        }
    };
    if (tablet) {
        drawPage(QRectF(24, 4, 48, 31), false);
        // The back page sits below the front, upside down, with rings at y 36 in the 2-unit gap
        // between them; x runs from 28 to 70 in steps of 6, eight rings.
        drawPage(QRectF(24, 37, 48, 31), true);
        painter.setPen(QPen(SlotColor, 2));
        for (qreal x = 28; x < 72; x += 6)
            painter.drawEllipse(QPointF(x, 36), 1.5, 2.5);
    } else {
        drawPage(QRectF(8, 8, 39, 56), false);
        drawPage(QRectF(49, 8, 39, 56), false);
        painter.setPen(QPen(SlotColor, 2));
        // For a book the pages stand side by side, and the spine line at x 48 fills the gap
        // between them.
        painter.drawLine(QPointF(48, 6), QPointF(48, 66));
    }
    return pixmap;
}

TTwoSidePrnOptFrm::TTwoSidePrnOptFrm(const std::string& printer, const TTwoSidedInfo& info,
                                     QWidget* owner)
    : TFormEx(owner), m_wizard(info)
{
    using namespace DuplexPicture;
    setWindowTitle(Qs(TwoSidedWizardCaption(printer)));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Read once, so the pictures keep this ratio; nothing here redraws them later.
    const qreal ratio = devicePixelRatioF();

    m_mainLbl = new QLabel(this);
    m_mainLbl->setWordWrap(true);
    m_mainLbl->setMinimumWidth(ScaleToUiFont(TextWidth + PictureWidth));

    m_pages = new QStackedWidget(this);
    // Pages are added in TTwoSidedPage's order, Main, NonDuplex1, NonDuplex2, Duplex, because
    // Refresh uses the enum value as the stacked widget's index; reordering either breaks the
    // mapping.
    m_pages->addWidget(MakeAnswerPage(m_nonDuplex, DrawDuplexPicture(NonDuplex, ratio),
                                      NonDuplexText, m_duplex, DrawDuplexPicture(Duplex, ratio),
                                      DuplexText));
    QWidget* sidePage = MakeAnswerPage(
        m_printsToTop, DrawDuplexPicture(PrintsToTop, ratio), PrintsToTopText, m_printsToBottom,
        DrawDuplexPicture(PrintsToBottom, ratio), PrintsToBottomText);
    m_help = new QPushButton(QStringLiteral("&Help..."), sidePage);
    // The cast holds because MakeAnswerPage gives each page a QGridLayout; row 2, column 2 puts
    // the button under the second answer's text.
    static_cast<QGridLayout*>(sidePage->layout())->addWidget(m_help, 2, 2, Qt::AlignRight);
    m_pages->addWidget(sidePage);
    m_pages->addWidget(MakeAnswerPage(
        m_outputPrinted, DrawDuplexPicture(OutputTopPrinted, ratio), OutputTopPrintedText,
        m_outputBlank, DrawDuplexPicture(OutputTopBlank, ratio), OutputTopBlankText));
    m_pages->addWidget(MakeAnswerPage(m_book, DrawBindingPicture(false, ratio), BookBindingText,
                                      m_tablet, DrawBindingPicture(true, ratio),
                                      TabletBindingText));

    m_back = new QPushButton(QStringLiteral("< &Back"), this);
    m_next = new QPushButton(this);
    m_next->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    buttons->addSpacing(Margin);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Margin, Margin, Margin, Margin);
    layout->addWidget(m_mainLbl);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);

    connect(m_next, &QPushButton::clicked, this, &TTwoSidePrnOptFrm::NextClick);
    connect(m_back, &QPushButton::clicked, this, &TTwoSidePrnOptFrm::BackClick);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        SetModalResult(mrCancel);
        CloseWithModalResult();
    });
    connect(m_help, &QPushButton::clicked, this, [] { ShowInformation(PrinterSideTestText); });
    // Each connection captures its own radio, so Choose can tell which answer was picked.
    for (QRadioButton* radio : { m_nonDuplex, m_duplex, m_printsToTop, m_printsToBottom,
                                 m_outputPrinted, m_outputBlank, m_book, m_tablet })
        connect(radio, &QRadioButton::clicked, this, [this, radio] { Choose(radio); });
    // Sets the first page, its heading and the check states from the answers passed in.
    Refresh();
}

QWidget* TTwoSidePrnOptFrm::MakeAnswerPage(QRadioButton*& first, const QPixmap& firstPicture,
                                           const char* firstText, QRadioButton*& second,
                                           const QPixmap& secondPicture, const char* secondText)
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, Margin, 0, 0);
    grid->setHorizontalSpacing(Margin);
    grid->setVerticalSpacing(Margin);
    const auto addRow = [this, page, grid](int32_t row, QRadioButton*& radio,
                                           const QPixmap& picture, const char* text) {
        auto* image = new QLabel(page);
        image->setPixmap(picture);
        // With exclusivity off, a click on a checked button unchecks it; Choose then calls
        // Refresh, which checks it again from the wizard.
        radio = new QRadioButton(page);
        // The radio buttons of the wizard answer one question each, not the whole page.
        radio->setAutoExclusive(false);
        radio->setAccessibleName(Qs(text));
        auto* label = new QLabel(Qs(text), page);
        label->setWordWrap(true);
        label->setMinimumWidth(ScaleToUiFont(TextWidth));
        // The property links picture and text to their radio button for eventFilter, which runs on
        // this form for both.
        image->setProperty("answer", QVariant::fromValue<QObject*>(radio));
        label->setProperty("answer", QVariant::fromValue<QObject*>(radio));
        image->installEventFilter(this);
        label->installEventFilter(this);
        grid->addWidget(image, row, 0, Qt::AlignTop);
        grid->addWidget(radio, row, 1, Qt::AlignTop);
        grid->addWidget(label, row, 2, Qt::AlignTop);
    };
    addRow(0, first, firstPicture, firstText);
    addRow(1, second, secondPicture, secondText);
    grid->setColumnStretch(2, 1);
    // Row 2 is left free for the help button on the side page; the stretch on row 3 keeps the rows
    // packed at the top.
    grid->setRowStretch(3, 1);
    return page;
}

bool TTwoSidePrnOptFrm::eventFilter(QObject* watched, QEvent* event)
{
    // Acts on the release, not the press; a watched object without the answer property yields a
    // null cast and falls through to TFormEx.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (auto* radio =
                qobject_cast<QRadioButton*>(watched->property("answer").value<QObject*>())) {
            Choose(radio);
            // Consumed, so the label or picture does nothing further with the click.
            return true;
        }
    }
    return TFormEx::eventFilter(watched, event);
}

void TTwoSidePrnOptFrm::Choose(QRadioButton* radio)
{
    // Each pair sets one answer from which of its two buttons was clicked; the else branch covers
    // m_book and m_tablet.
    if (radio == m_nonDuplex || radio == m_duplex)
        m_wizard.SetDuplex(radio == m_duplex);
    else if (radio == m_printsToTop || radio == m_printsToBottom)
        m_wizard.SetPrintsOnFront(radio == m_printsToTop);
    else if (radio == m_outputPrinted || radio == m_outputBlank)
        m_wizard.SetOutputPrintedSideUp(radio == m_outputPrinted);
    else
        m_wizard.SetTablet(radio == m_tablet);
    Refresh();
}

void TTwoSidePrnOptFrm::NextClick()
{
    // On a last page Next finishes, so the dialog closes with OK and is not refreshed.
    if (m_wizard.Next()) {
        SetModalResult(mrOk);
        CloseWithModalResult();
        return;
    }
    Refresh();
}

void TTwoSidePrnOptFrm::BackClick()
{
    m_wizard.Back();
    Refresh();
}

void TTwoSidePrnOptFrm::Refresh()
{
    m_pages->setCurrentIndex(static_cast<int>(m_wizard.Page()));
    m_mainLbl->setText(Qs(m_wizard.MainText()));
    // All eight buttons are set each time, the two of a pair always opposite, so hidden pages also
    // show the answers kept in the wizard.
    m_nonDuplex->setChecked(!m_wizard.IsDuplex());
    m_duplex->setChecked(m_wizard.IsDuplex());
    m_printsToTop->setChecked(m_wizard.PrintsOnFront());
    m_printsToBottom->setChecked(!m_wizard.PrintsOnFront());
    m_outputPrinted->setChecked(m_wizard.OutputPrintedSideUp());
    m_outputBlank->setChecked(!m_wizard.OutputPrintedSideUp());
    m_book->setChecked(!m_wizard.IsTablet());
    m_tablet->setChecked(m_wizard.IsTablet());
    m_back->setEnabled(m_wizard.BackEnabled());
    m_next->setText(Qs(m_wizard.NextCaption()));
}

TTwoSidePrintFrm::TTwoSidePrintFrm(const std::string& printer, int32_t step, int32_t sheets,
                                   const TTwoSidedInfo& info, QWidget* owner)
    : TStdDlgForm(owner)
{
    setWindowTitle(Qs(TwoSidedPromptCaption(printer)));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    const qreal ratio = devicePixelRatioF();
    m_pages = new QStackedWidget(this);

    auto* step1 = new QWidget(m_pages);
    m_step1Img = new QLabel(step1);
    m_step1Img->setPixmap(DrawDuplexPicture(DuplexPicture::PromptStep1, ratio));
    m_step1Lbl = new QLabel(Qs(TwoSidedPromptStep1Text(sheets)), step1);
    m_step1Lbl->setWordWrap(true);
    m_step1Lbl->setMinimumWidth(ScaleToUiFont(TextWidth));
    QFont bold = m_step1Lbl->font();
    bold.setBold(true);
    m_step1Lbl->setFont(bold);
    auto* step1Layout = new QHBoxLayout(step1);
    step1Layout->setContentsMargins(0, 0, 0, 0);
    step1Layout->setSpacing(Margin);
    step1Layout->addWidget(m_step1Img, 0, Qt::AlignTop);
    step1Layout->addWidget(m_step1Lbl, 1, Qt::AlignTop);

    auto* step2 = new QWidget(m_pages);
    m_step2Img = new QLabel(step2);
    m_step2Img->setPixmap(DrawDuplexPicture(TwoSidedPromptStep2Picture(info), ratio));
    m_step2Lbl = new QLabel(Qs(TwoSidedPromptStep2Text(sheets, info)), step2);
    m_step2Lbl->setWordWrap(true);
    m_step2Lbl->setMinimumWidth(ScaleToUiFont(TextWidth));
    m_tip = new QPushButton(QStringLiteral("Important &Tip..."), step2);
    auto* step2Layout = new QGridLayout(step2);
    step2Layout->setContentsMargins(0, 0, 0, 0);
    step2Layout->setHorizontalSpacing(Margin);
    // The picture spans both rows so the tip button sits under the text, at its bottom left.
    step2Layout->addWidget(m_step2Img, 0, 0, 2, 1, Qt::AlignTop);
    step2Layout->addWidget(m_step2Lbl, 0, 1, Qt::AlignTop);
    step2Layout->addWidget(m_tip, 1, 1, Qt::AlignLeft | Qt::AlignBottom);
    step2Layout->setColumnStretch(1, 1);

    m_pages->addWidget(step1);
    m_pages->addWidget(step2);
    constexpr int32_t SecondStep = 2;
    // Any step other than 2, including 1, shows the loading page.
    m_pages->setCurrentIndex(step == SecondStep ? 1 : 0);

    auto* layout = new QVBoxLayout(this);
    const TDlgButtons& row = DlgButtons();
    // The bottom margin reserves a DlgButtons row's height plus its bottom margin below the pages.
    layout->setContentsMargins(Margin, Margin, Margin,
                               row.BottomMargin + row.ButtonHeight + Margin);
    layout->addWidget(m_pages);
    connect(m_tip, &QPushButton::clicked, this, [] { ShowInformation(TwoSidedPromptTipText); });
}

bool RunTwoSidedWizard(const std::string& printer, TTwoSidedInfo& info)
{
    TTwoSidePrnOptFrm form(printer, info);
    if (form.exec() != mrOk)
        return false;
    // Copies the whole TTwoSidedInfo back; fields the wizard never sets come back as they were
    // passed in.
    info = form.Wizard().Info();
    return true;
}

bool RunTwoSidedPrompt(const std::string& printer, int32_t step, int32_t sheets,
                       const TTwoSidedInfo& info)
{
    TTwoSidePrintFrm form(printer, step, sheets, info);
    // Any result other than mrOk, such as closing the window, counts as not confirmed.
    return form.exec() == mrOk;
}
