/*
 * Lays out and runs the program's modal message box from a TMessageDlgRequest and hands back what
 * the user chose. The constructor stacks up to three rows in a fixed-size vertical layout: icon
 * and text, then the optional check box with the buttons, then a hidden explanation panel that
 * ticking the box shows. Each button click goes through ButtonClick, which records the outcome and
 * closes, except Help, which leaves the dialog open. Esc is routed through reject to the cancel
 * button, with m_escapePressed set during that click. RunMessageDialog, registered by
 * InstallMessageDialog, raises the active window, runs the form and returns its Outcome.
 */
#include "controls/MessageDlgForm.h"

#include "controls/RichViewer.h"
#include "controls/WorkArea.h"
#include "foundation/UiScale.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

// The dialog's proportions, for a user-interface font whose "A" is 13 pixels high.
constexpr int32_t HorzMargin = 15;
constexpr int32_t VertMargin = 13;
constexpr int32_t ButtonWidth = 83;
constexpr int32_t ButtonHeight = 23;
constexpr int32_t ButtonGap = 6;
constexpr int32_t MaxTextWidth = 450;
constexpr int32_t OkOnlyCheckBoxWidth = 180;
constexpr int32_t CheckBoxWidth = 110;
constexpr int32_t ExplanationMargin = 4;
constexpr int32_t ExplanationFontSize = 8;
constexpr int32_t BevelGap = 2;

// The mask of a dialog whose only button is OK; such a dialog gives the check box the wider
// minimum width.
constexpr TMsgDlgButtons OkOnly = ButtonSet({ mbOK });

// Any type other than warning, error and information gets the question icon; AddTextRow asks only
// for types below mtCustom.
QStyle::StandardPixmap IconOf(TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return QStyle::SP_MessageBoxWarning;
    case mtError:
        return QStyle::SP_MessageBoxCritical;
    case mtInformation:
        return QStyle::SP_MessageBoxInformation;
    default:
        return QStyle::SP_MessageBoxQuestion;
    }
}

std::optional<TMessageDlgOutcome> RunMessageDialog(const TMessageDlgRequest& request)
{
    // Without a running application, or while it shuts down, no dialog is shown and the caller
    // gets no outcome.
    if (!qApp || QCoreApplication::closingDown())
        return std::nullopt;
    // The user must see the question: the program's window comes to the front first.
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible()) {
        active->raise();
        active->activateWindow();
    }
    // The form lives on this stack frame: exec blocks until the dialog closes, and Outcome is read
    // before the form is destroyed.
    TMessageDlgForm form(request);
    form.exec();
    return form.Outcome();
}

} // namespace

TMessageDlgForm::TMessageDlgForm(const TMessageDlgRequest& request, QWidget* owner)
    : TFormEx(owner), m_buttons(request.Info.Buttons), m_dlgType(request.Info.DlgType)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Indexed by the dialog type, so the order must follow the types below mtCustom; a custom type
    // without a caption gets no title.
    static const char* const captions[] = { "Warning", "Error", "Information", "Confirm" };
    const std::string& caption = request.Info.Caption;
    if (!caption.empty())
        setWindowTitle(QString::fromStdString(caption));
    else if (m_dlgType < mtCustom)
        setWindowTitle(QString::fromLatin1(captions[m_dlgType]));

    // Side margins are zero here because each row sets its own horizontal margins.
    auto* layout = new QVBoxLayout(this);
    const int32_t vert = ScaleToUiFont(VertMargin);
    layout->setContentsMargins(0, vert, 0, vert);
    layout->setSpacing(vert);
    // The dialog is as large as its content, and follows the explanation in and out.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    AddTextRow(*layout, request.Info.Text);
    AddButtonRow(*layout, request);
    // The explanation is built only with a check box and a button set that has one, so m_bevel
    // stays null otherwise.
    if (m_checkBox && HasOptionalExplanation(m_buttons))
        AddExplanation(*layout, request);
    // Runs last, once every row exists, so the dialog is centred at its final size.
    CenterOnScreen();
}

TMessageDlgOutcome TMessageDlgForm::Outcome() const
{
    TMessageDlgOutcome outcome = m_outcome;
    // The box is read when asked, so it counts however the dialog closed; the rest stays default
    // if no button was pressed.
    outcome.DoNotAskAgain = m_checkBox && m_checkBox->isChecked();
    return outcome;
}

void TMessageDlgForm::reject()
{
    // Slots are filled only for buttons in the row, so a cancel button not shown leaves null and
    // Esc closes the dialog the plain way.
    QPushButton* cancel = m_rowButtons[m_cancelButton];
    if (!cancel) {
        TFormEx::reject();
        return;
    }
    // Set only for the synchronous click, so ButtonClick records that Esc, not the mouse, chose
    // the button.
    m_escapePressed = true;
    cancel->click();
    m_escapePressed = false;
}

void TMessageDlgForm::ButtonClick(TMsgDlgBtn button)
{
    const int32_t result = ButtonModalResult(button);
    // Help answers nothing: the dialog stays.
    if (result == 0) {
        HelpRequest();
        return;
    }
    // The outcome is stored before closing, so Outcome can report it after exec returns.
    m_outcome.ModalResult = result;
    m_outcome.Button = button;
    m_outcome.EscapePressed = m_escapePressed;
    SetModalResult(result);
    CloseWithModalResult();
}

void TMessageDlgForm::ToggleExplanation()
{
    if (!m_bevel)
        return;
    // m_checkBox is never null here, because the explanation is built only after the box.
    m_bevel->setVisible(m_checkBox->isChecked());
    // Activating applies the fixed-size constraint at once, so frameGeometry below already has the
    // new size.
    layout()->activate();
    // Unfolding must not push the buttons' row of a low dialog off the screen.
    const QRect workArea = GetWorkArea();
    const QRect frame = frameGeometry();
    // Example: a work area ending at 1000 and a frame ending at 1060 move the dialog up by 60, but
    // never above the work area's top.
    if (frame.bottom() > workArea.bottom())
        move(x(), std::max(workArea.top(), y() - (frame.bottom() - workArea.bottom())));
}

void TMessageDlgForm::AddTextRow(QLayout& layout, const std::string& text)
{
    const int32_t horz = ScaleToUiFont(HorzMargin);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(horz, 0, horz, 0);
    row->setSpacing(horz);

    // Stays 0 without an icon, so the label's minimum height then comes from the text alone.
    int32_t iconSize = 0;
    if (m_dlgType < mtCustom) {
        iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        auto* icon = new QLabel(this);
        icon->setPixmap(
            style()->standardIcon(IconOf(m_dlgType), nullptr, this).pixmap(iconSize, iconSize));
        icon->setFixedSize(iconSize, iconSize);
        row->addWidget(icon, 0, Qt::AlignTop);
    }

    // "\r" separates the paragraphs of the program's messages. The text shows as it
    // stands: a label without a buddy makes no mnemonic of "&".
    QString shown = QString::fromStdString(text);
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    auto* label = new QLabel(shown, this);
    label->setObjectName(QStringLiteral("MessageText"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // Text wraps at the scaled limit or half the screen width, whichever is smaller; without a
    // screen, half the fallback equals the unscaled limit.
    const QScreen* screen = MainFormScreen();
    const int32_t screenWidth = screen ? screen->geometry().width() : 2 * MaxTextWidth;
    const int32_t maxWidth = std::min(ScaleToUiFont(MaxTextWidth), screenWidth / 2);
    const QRect measured =
        QFontMetrics(label->font())
            .boundingRect(QRect(0, 0, maxWidth, 0), Qt::TextWordWrap | Qt::TextExpandTabs, shown);
    // The label takes the measured width, at least 1 pixel, so short messages give a narrow
    // dialog; its height also covers the icon.
    label->setFixedWidth(std::max(measured.width(), 1));
    label->setMinimumHeight(std::max(measured.height(), iconSize));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(label, 1);
    static_cast<QBoxLayout&>(layout).addLayout(row);
}

void TMessageDlgForm::AddButtonRow(QLayout& layout, const TMessageDlgRequest& request)
{
    const TMessageDlgInfo& info = request.Info;
    const int32_t horz = ScaleToUiFont(HorzMargin);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    // The box appears only for an optional message, and its caption depends on the button set.
    if (info.OptionalIndex != NotOptional) {
        m_checkBox =
            new QCheckBox(QString::fromStdString(OptionalCheckBoxCaption(m_buttons)), this);
        m_checkBox->setMinimumWidth(
            ScaleToUiFont(m_buttons == OkOnly ? OkOnlyCheckBoxWidth : CheckBoxWidth));
        connect(m_checkBox, &QCheckBox::toggled, this, [this] { ToggleExplanation(); });
        // The box sits at the left; the buttons take a quarter of the room left beside it.
        row->setContentsMargins(horz / 2, 0, horz, 0);
        row->addWidget(m_checkBox, 0, Qt::AlignBottom);
        row->addSpacing(2 * horz);
        row->addStretch(1);
    } else {
        row->setContentsMargins(horz, 0, horz, 0);
        row->addStretch(1);
    }

    // WideButtons doubles every button's minimum width before scaling.
    const int32_t buttonWidth = ScaleToUiFont(request.WideButtons ? 2 * ButtonWidth : ButtonWidth);
    const TMsgDlgBtn defaultButton = DefaultButtonOf(m_buttons, info.DefaultButton);
    m_cancelButton = CancelButtonOf(m_buttons);
    bool first = true;
    for (const TMsgDlgBtn button : ButtonRow(m_buttons, info.LastButton)) {
        if (!first)
            row->addSpacing(ScaleToUiFont(ButtonGap));
        first = false;
        auto* pushButton =
            new QPushButton(QString::fromStdString(request.ButtonCaptions[button]), this);
        pushButton->setMinimumSize(buttonWidth, ScaleToUiFont(ButtonHeight));
        connect(pushButton, &QPushButton::clicked, this, [this, button] { ButtonClick(button); });
        // Kept per button so that reject can click the cancel button by its identifier.
        m_rowButtons[button] = pushButton;
        row->addWidget(pushButton);
        // The default button also takes the focus, so Enter and the first key press go to it.
        if (button == defaultButton) {
            pushButton->setDefault(true);
            pushButton->setFocus();
        }
    }
    // Stretch 3 after the buttons against 1 before them gives the quarter split; without a box, 1
    // on each side centres the buttons.
    if (m_checkBox) {
        row->addStretch(3);
        row->addSpacing(horz / 2);
    } else {
        row->addStretch(1);
    }
    static_cast<QBoxLayout&>(layout).addLayout(row);
}

void TMessageDlgForm::AddExplanation(QLayout& layout, const TMessageDlgRequest& request)
{
    const int32_t horz = ScaleToUiFont(HorzMargin);
    const int32_t gap = ScaleToUiFont(BevelGap);
    // The width the text and button rows ask for so far; the panel plus its row margins add up to
    // it, so the explanation does not widen the dialog.
    const int32_t clientWidth = layout.sizeHint().width();

    m_bevel = new QFrame(this);
    m_bevel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* frameLayout = new QVBoxLayout(m_bevel);
    frameLayout->setContentsMargins(gap, gap, gap, gap);
    m_explanation = new TRichViewer(m_bevel);
    m_explanation->SetTextMargin(ScaleToUiFont(ExplanationMargin));
    m_explanation->SetFontSize(ExplanationFontSize);
    m_explanation->SetBackColor(palette().color(QPalette::ToolTipBase));
    m_explanation->SetTextColor(palette().color(QPalette::ToolTipText));
    // Example: a client width of 400, horz 15, gap 2 and a frame width of 1 give 400 - 15 - 4 - 2
    // = 379 pixels.
    const int32_t viewerWidth =
        std::max(clientWidth - horz - 2 * gap - 2 * m_bevel->frameWidth(), 1);
    m_explanation->setFixedWidth(viewerWidth);
    m_explanation->SetText(OptionalExplanation(m_buttons, request.Info.LastButton));
    // Both sizes are fixed, so the height is exactly every wrapped row at that width.
    m_explanation->setFixedHeight(m_explanation->HeightForWidth(viewerWidth));
    frameLayout->addWidget(m_explanation);
    // Hidden until the box is ticked; under the fixed-size constraint a hidden panel adds no
    // height.
    m_bevel->hide();

    auto* row = new QHBoxLayout;
    row->setContentsMargins(horz / 2, 0, horz / 2, 0);
    row->addWidget(m_bevel);
    static_cast<QBoxLayout&>(layout).addLayout(row);
}

void TMessageDlgForm::CenterOnScreen()
{
    // Activation first, so width() and height() are the laid-out size when the dialog is centred.
    layout()->activate();
    const QScreen* screen = MainFormScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // Centred on the main form's screen; without a screen, the dialog stays where Qt places it.
    move(area.left() + area.width() / 2 - width() / 2,
         area.top() + area.height() / 2 - height() / 2);
}

// Must run before any message is shown, or the runner is not this dialog.
void InstallMessageDialog()
{
    SetMessageDialogRunner(RunMessageDialog);
}
