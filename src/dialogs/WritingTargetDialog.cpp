/*
 * Builds the Writing Target form: a check box that enables an amount edit and a list of count
 * kinds, laid out in a grid above the row of dialog buttons. The constructor fills the controls
 * from InitialWritingTargetChoice. OK checks the amount only when the box is checked, passes the
 * choice to ApplyWritingTargetChoice and asks the main form to update. RunWritingTargetDialog
 * shows the form modally for the active document.
 */
#include "dialogs/WritingTargetDialog.h"

#include "controls/DlgButtons.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "controls/WorkArea.h"
#include "dialogs/WritingTargetChoice.h"
#include "documents/DocDispatcher.h"
#include "foundation/Options.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int32_t HelpTopicWritingTarget = 20030;
// This is a minimum width; the form is made wider when its layout needs more.
constexpr int32_t ClientWidth = 400;
constexpr int32_t Margin = 10;
constexpr int32_t EditWidth = 90;
// Between the controls and the row of OK and Cancel.
constexpr int32_t RowGap = 14;
// The number steps by this much with the arrows.
constexpr int32_t Increment = 10;

// In the order of TWritingTarget::TKind.
constexpr const char* KindTexts[] { "characters (without spaces)", "characters (with spaces)",
                                    "words" };

} // namespace

TTargetForm::TTargetForm(TDoc* doc, QWidget* owner) : TStdDlgForm(owner), m_doc(doc)
{
    setWindowTitle(QStringLiteral("Writing Target"));
    // CustomizeWindowHint limits the frame to the hints listed here: a title, a system menu and a
    // close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpTopic(HelpTopicWritingTarget);

    m_chkBx = new QCheckBox(
        QStringLiteral("&Set the target amount of text that you want to add to the document:"),
        this);
    m_edt = new TUpDownEdit(this);
    // The edit takes whole numbers from 10 to 1000000 and the arrows step by 10, e.g. from 10 to
    // 20.
    m_edt->SetNrOfDigitsAfterSeparator(0);
    m_edt->SetMin(MinWritingTarget);
    m_edt->SetMax(MaxWritingTarget);
    m_edt->SetIncrement(Increment);
    m_edt->setFixedWidth(EditWidth);
    m_cmbBx = new QComboBox(this);
    // The items are added in KindTexts order, so a list index equals the kind value.
    for (const char* text : KindTexts)
        m_cmbBx->addItem(QString::fromLatin1(text));
    auto* noteLbl =
        new QLabel(QStringLiteral("Progress towards the target will be indicated through "
                                  "the corresponding section of the status bar."),
                   this);
    noteLbl->setWordWrap(true);

    auto* grid = new QGridLayout(this);
    const TDlgButtons& row = DlgButtons();
    // The button row is not part of the grid, so the bottom margin reserves its height, its bottom
    // margin and RowGap.
    grid->setContentsMargins(Margin, Margin, Margin, row.BottomMargin + row.ButtonHeight + RowGap);
    grid->setVerticalSpacing(8);
    grid->addWidget(m_chkBx, 0, 0);
    auto* amount = new QHBoxLayout;
    amount->setContentsMargins(20, 0, 0, 0);
    amount->addWidget(m_edt);
    // The spin button sits right of the box on the form itself.
    amount->addSpacing(m_edt->SpinButton()->sizeHint().width() + 6);
    amount->addWidget(m_cmbBx);
    amount->addStretch();
    grid->addLayout(amount, 1, 0);
    grid->addWidget(noteLbl, 2, 0);
    // The empty row 3 takes any extra height, which keeps the controls at the top.
    grid->setRowStretch(3, 1);

    const TWritingTargetChoice choice = InitialWritingTargetChoice(doc, GetOptions().Internal);
    m_chkBx->setChecked(choice.Set);
    m_edt->SetValue(choice.Amount);
    // InitialWritingTargetChoice has already clamped Kind, so it is a valid index in the
    // three-item list.
    m_cmbBx->setCurrentIndex(choice.Kind);
    // This is called once by hand so the enabled state matches the loaded choice before any click.
    ChkBxClick();
    // clicked, unlike toggled, comes from the user only.
    connect(m_chkBx, &QCheckBox::clicked, this, &TTargetForm::ChkBxClick);

    // The width is at least ClientWidth; the height follows the layout. The form is then centred
    // on the work area.
    resize(std::max(ClientWidth, sizeHint().width()), sizeHint().height());
    const QRect workArea = GetWorkArea();
    move(workArea.center() - QPoint(width() / 2, height() / 2));
}

void TTargetForm::ChkBxClick()
{
    const bool checked = m_chkBx->isChecked();
    m_edt->setEnabled(checked);
    m_cmbBx->setEnabled(checked);
}

void TTargetForm::DlgButtonClick(QObject* sender)
{
    // Senders outside the button row go to the base handler without any check.
    if (!qobject_cast<TDlgButton*>(sender)) {
        TStdDlgForm::DlgButtonClick(sender);
        return;
    }
    if (DlgButtons().LastClicked() != bkOk)
        return;
    const bool checked = m_chkBx->isChecked();
    // The amount is checked only when the box is checked, so an invalid number does not stop OK
    // from removing the target.
    if (checked && !m_edt->IsValid()) {
        SetModalResult(0);
        m_edt->ReportInvalid();
        return;
    }
    // Without a document, nothing is applied.
    if (!m_doc)
        return;
    m_edt->ReadValue();
    const TWritingTargetChoice choice {
        checked, m_edt->Value(), static_cast<uint8_t>(std::max(0, m_cmbBx->currentIndex()))
    };
    ApplyWritingTargetChoice(*m_doc, choice, GetOptions().Internal);
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
}

void RunWritingTargetDialog()
{
    TDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    // The form lives on the stack and has no owner; exec blocks until it closes.
    TTargetForm form(doc);
    form.exec();
}
