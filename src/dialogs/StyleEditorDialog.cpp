/*
 * Builds the New/Edit Style dialog over a TStyleEditorCore and keeps the controls and the core's
 * working style in step. Each user edit goes to a core setter, and most are followed by Fill,
 * which writes the core's state back into the controls with m_reactionsActive off so that
 * refilling does not feed back into the setters. The hot key is handed over when its box loses
 * focus, seen through the event filter. On OK the core checks the result, and a refusal sets the
 * modal result back to 0 so the dialog stays open. EditStyle wraps one such dialog around a
 * working copy of a style.
 */
#include "dialogs/StyleEditorDialog.h"

#include "commandbars/MainWindowParts.h"
#include "controls/DlgButtons.h"
#include "controls/HotKey.h"
#include "controls/WorkArea.h"
#include "dialogs/HotKeysDialog.h"
#include "dialogs/StyleEditorCore.h"
#include "dialogs/StyleNameText.h"
#include "model/MainFormServices.h"
#include "model/Style.h"
#include "model/StyleList.h"

#include <algorithm>

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t HelpTopicStyleEditor = 13000;
constexpr int32_t ClientWidth = 440;
// Left, top and right margin of the whole form; the bottom margin is worked out from the button
// row below.
constexpr int32_t Margin = 10;
// Between the controls and the row of OK and Cancel.
constexpr int32_t RowGap = 14;
// The description shows about four lines before it grows the form.
constexpr int32_t DescriptionLines = 4;

// The description's line break is CR LF; a label breaks at LF.
QString DescriptionText(const std::string& text)
{
    // Every CR is dropped, a lone one too, so "a\r\nb" shows as "a\nb".
    QString shown = QString::fromStdString(text);
    shown.remove(QLatin1Char('\r'));
    return shown;
}

void FillChoices(QComboBox& box, const std::vector<TStyleChoice>& choices, int32_t position)
{
    // Each item carries the choice's Value as its data, and the change handlers read that data,
    // not the row number. The position is a row index, and -1 leaves the box with no current item.
    box.clear();
    for (const TStyleChoice& choice : choices)
        box.addItem(StyleNameText(choice.Text), choice.Value);
    box.setCurrentIndex(position);
}

} // namespace

TEditStyleForm::TEditStyleForm(TStyleEditorCore& core, THotKeyEditor hotKeys, QWidget* owner)
    : TStdDlgForm(owner), m_core(core), m_hotKeys(hotKeys)
{
    setWindowTitle(QString::fromStdString(m_core.Caption()));
    // Keeps the title, system menu and close button but no minimize or maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpTopic(HelpTopicStyleEditor);

    m_styleNameEdt = new QLineEdit(this);
    m_basedOnCmbBx = new QComboBox(this);
    m_nextStyleCmbBx = new QComboBox(this);
    for (QComboBox* box : { m_basedOnCmbBx, m_nextStyleCmbBx }) {
        box->setMaxVisibleItems(16);
        // With a minimum of 20 characters the box's width does not follow the longest style name
        // in it.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(20);
    }
    m_hotKey = new THotKey(this);
    ConnectHotKeyBox(*m_hotKey);
    m_hotKey->SetSupportsComplexHotKeys(false);
    // The form watches the hot key box so that eventFilter sees it lose focus and hands the key to
    // the core.
    m_hotKey->installEventFilter(this);

    auto label = [this](const char* text, QWidget* buddy) {
        auto* lbl = new QLabel(QString::fromUtf8(text), this);
        lbl->setBuddy(buddy);
        return lbl;
    };
    m_fontBtn = new QPushButton(QStringLiteral("&Font..."), this);
    m_paragraphBtn = new QPushButton(QStringLiteral("&Paragraph..."), this);
    m_tabsBtn = new QPushButton(QStringLiteral("&Tabs..."), this);
    m_listBtn = new QPushButton(QStringLiteral("&List..."), this);
    // One width for the four, with room around the longest caption.
    int32_t buttonWidth = 0;
    for (QPushButton* button : { m_fontBtn, m_paragraphBtn, m_tabsBtn, m_listBtn }) {
        // A focused format button does not become the default, so Enter is not taken by it.
        button->setAutoDefault(false);
        buttonWidth = std::max(buttonWidth, button->sizeHint().width());
    }
    // For example, with a widest caption of 90 pixels and an average character of 6, all four
    // buttons get at least 102.
    buttonWidth += 2 * fontMetrics().averageCharWidth();
    for (QPushButton* button : { m_fontBtn, m_paragraphBtn, m_tabsBtn, m_listBtn })
        button->setMinimumWidth(buttonWidth);

    auto* descBox = new QGroupBox(QStringLiteral("Description"), this);
    m_descStrLbl = new QLabel(descBox);
    m_descStrLbl->setWordWrap(true);
    m_descStrLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_descStrLbl->setTextFormat(Qt::PlainText);
    // Reserves DescriptionLines line heights, so a short description does not shrink the box.
    m_descStrLbl->setMinimumHeight(m_descStrLbl->fontMetrics().lineSpacing() * DescriptionLines);
    auto* descLayout = new QVBoxLayout(descBox);
    descLayout->addWidget(m_descStrLbl);

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(8);
    grid->setHorizontalSpacing(8);
    grid->addWidget(label("&Name:", m_styleNameEdt), 0, 0);
    grid->addWidget(m_styleNameEdt, 0, 1);
    grid->addWidget(label("&Based on style:", m_basedOnCmbBx), 1, 0);
    grid->addWidget(m_basedOnCmbBx, 1, 1);
    grid->addWidget(label("Ne&xt paragraph style:", m_nextStyleCmbBx), 2, 0);
    grid->addWidget(m_nextStyleCmbBx, 2, 1);
    grid->addWidget(label("&Hot key:", m_hotKey), 3, 0);
    grid->addWidget(m_hotKey, 3, 1);
    grid->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : { m_fontBtn, m_paragraphBtn, m_tabsBtn, m_listBtn })
        buttons->addWidget(button);
    buttons->addStretch();

    auto* column = new QVBoxLayout(this);
    const TDlgButtons& row = DlgButtons();
    // The layout holds no OK/Cancel row itself; the bottom margin leaves room for the row
    // DlgButtons reports, plus RowGap above it.
    column->setContentsMargins(Margin, Margin, Margin,
                               row.BottomMargin + row.ButtonHeight + RowGap);
    column->setSpacing(10);
    column->addLayout(grid);
    column->addLayout(buttons);
    // Stretch 1 gives the description box all extra height when the form grows.
    column->addWidget(descBox, 1);

    m_styleNameEdt->setEnabled(m_core.NameEditable());
    m_basedOnCmbBx->setEnabled(m_core.BasedOnEditable());
    m_fontBtn->setEnabled(TStyleEditorCore::CanEditFont());
    m_paragraphBtn->setEnabled(TStyleEditorCore::CanEditParagraph());
    m_tabsBtn->setEnabled(TStyleEditorCore::CanEditTabs());
    m_listBtn->setEnabled(TStyleEditorCore::CanEditList());
    // Filled before any signal is connected; Fill also turns m_reactionsActive on, which starts
    // out false.
    Fill();

    // textEdited and activated fire only for user input, not for setText or setCurrentIndex in
    // Fill.
    connect(m_styleNameEdt, &QLineEdit::textEdited, this, &TEditStyleForm::NameChanged);
    connect(m_basedOnCmbBx, &QComboBox::activated, this, &TEditStyleForm::BasedOnChanged);
    connect(m_nextStyleCmbBx, &QComboBox::activated, this, &TEditStyleForm::NextStyleChanged);
    connect(m_fontBtn, &QPushButton::clicked, this,
            [this] { RunFormatButton(&TStyleEditorCore::EditFont); });
    connect(m_paragraphBtn, &QPushButton::clicked, this,
            [this] { RunFormatButton(&TStyleEditorCore::EditParagraph); });
    connect(m_tabsBtn, &QPushButton::clicked, this,
            [this] { RunFormatButton(&TStyleEditorCore::EditTabs); });
    connect(m_listBtn, &QPushButton::clicked, this,
            [this] { RunFormatButton(&TStyleEditorCore::EditList); });

    resize(std::max(ClientWidth, sizeHint().width()), sizeHint().height());
    const QRect workArea = GetWorkArea();
    // Centres the form in the work area GetWorkArea returns.
    move(workArea.center() - QPoint(width() / 2, height() / 2));
}

void TEditStyleForm::Fill()
{
    m_reactionsActive = false;
    const TStyle& style = m_core.Style();
    // Only replaces differing text: Fill runs after every keystroke through NameChanged, and
    // setText would move the cursor to the end while the user types.
    if (m_styleNameEdt->text() != StyleNameText(style.DisplayName))
        m_styleNameEdt->setText(StyleNameText(style.DisplayName));
    // Both boxes are rebuilt from the core each time, so a choice the core refused shows its old
    // entry again.
    FillChoices(*m_basedOnCmbBx, m_core.BasedOnChoices(), m_core.BasedOnPosition());
    FillNextStyles();
    m_hotKey->SetHotKey(static_cast<uint32_t>(style.HotKey));
    m_descStrLbl->setText(DescriptionText(m_core.Description()));
    m_reactionsActive = true;
}

void TEditStyleForm::FillNextStyles()
{
    FillChoices(*m_nextStyleCmbBx, m_core.NextStyleChoices(), m_core.NextStylePosition());
}

void TEditStyleForm::NameChanged()
{
    if (!m_reactionsActive)
        return;
    m_core.SetName(StyleNameFromText(m_styleNameEdt->text()));
    Fill();
}

void TEditStyleForm::BasedOnChanged()
{
    if (!m_reactionsActive)
        return;
    m_core.SetBasedOn(m_basedOnCmbBx->currentData().toInt());
    // A refused choice goes back to the style's based-on entry here.
    Fill();
}

void TEditStyleForm::NextStyleChanged()
{
    if (!m_reactionsActive)
        return;
    // Unlike the other handlers, no Fill follows, so the box keeps the user's choice as it is.
    m_core.SetNextStyle(m_nextStyleCmbBx->currentData().toInt());
}

void TEditStyleForm::HotKeyLeft()
{
    if (!m_reactionsActive)
        return;
    // A key the core refuses comes back from the style through the Fill that follows.
    m_core.SetHotKey(m_hotKey->HotKeyValue());
    Fill();
}

bool TEditStyleForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_hotKey && event->type() == QEvent::FocusOut)
        HotKeyLeft();
    // The event is still passed on, so the hot key box loses focus as usual.
    return TStdDlgForm::eventFilter(watched, event);
}

void TEditStyleForm::RunFormatButton(bool (TStyleEditorCore::*edit)())
{
    // The controls are refilled only when the format editor reports a change.
    if ((m_core.*edit)())
        Fill();
}

void TEditStyleForm::DlgButtonClick(QObject* sender)
{
    // Anything but a TDlgButton goes to the base handling; for the dialog buttons only OK has a
    // check here.
    if (!qobject_cast<TDlgButton*>(sender)) {
        TStdDlgForm::DlgButtonClick(sender);
        return;
    }
    if (DlgButtons().LastClicked() != bkOk)
        return;
    const auto commandKeyReleased = [] {
        if (TMainWindowParts* parts = GetMainWindowParts())
            parts->PrepareMenus();
        if (TMainFormServices* mainForm = GetMainForm())
            mainForm->RequestUpdate();
    };
    // The hot key is read from the box directly, as its focus may not have left it since the last
    // change.
    switch (m_core.CheckOk(m_hotKey->HotKeyValue(), m_hotKeys, commandKeyReleased)) {
    case TStyleEditorCheck::Accepted:
        return;
    case TStyleEditorCheck::NameRefused:
        // A modal result of 0 keeps the dialog open for another try.
        SetModalResult(0);
        m_styleNameEdt->setFocus();
        return;
    case TStyleEditorCheck::HotKeyRefused:
        SetModalResult(0);
        // The opened hot key is put back with reactions off, so the restore is not sent to the
        // core as a new key.
        m_reactionsActive = false;
        m_hotKey->SetHotKey(m_core.OpenedHotKey());
        m_reactionsActive = true;
        m_hotKey->setFocus();
        Fill();
        return;
    }
}

bool EditStyle(TStyle& style, int32_t index, uint8_t flags)
{
    return RunStyleEditorSession(style, [&](TStyle& working) {
        TStyleEditorCore core(working, *working.Owner, index, flags);
        TEditStyleForm form(core, ProgramHotKeyEditor(), MainWindowOwner());
        // The session's result is true only when the dialog closes with OK.
        return form.exec() == mrOk;
    });
}
