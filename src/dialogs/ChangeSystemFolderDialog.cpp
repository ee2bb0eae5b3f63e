/*
 * Builds the dialog that asks what becomes of the files in an old system folder: a text, three
 * radio buttons for ignore, copy and move with ignore checked at the start, and an overwrite check
 * box. The check box is enabled only while copy or move is chosen, and every toggle of a radio
 * button runs UpdateOverwrite again. AskChangeSystemFolder runs the form modally and turns the
 * checked button into a TSysFolderAction.
 */
#include "dialogs/ChangeSystemFolderDialog.h"

#include "controls/DlgButtons.h"
#include "controls/WorkArea.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// This is the smallest width; the dialog grows if the layout's size hint is wider.
constexpr int32_t ClientWidth = 390;

} // namespace

TChangeSysFolderFrm::TChangeSysFolderFrm(QWidget* owner) : TStdDlgForm(owner)
{
    setWindowTitle(QStringLiteral("Pelorind System Folders"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* text = new QLabel(
        QStringLiteral("You are changing the location of one of the system folders of "
                       "Pelorind.\n\nFiles present in the current Pelorind system folder can be "
                       "either ignored, copied, or moved to the new folder. Please specify which "
                       "action should be taken:"),
        this);
    text->setWordWrap(true);
    m_radBtn1 = new QRadioButton(QStringLiteral("&Ignore files from the current folder"), this);
    m_radBtn2 = new QRadioButton(QStringLiteral("&Copy files to the new folder"), this);
    m_radBtn3 = new QRadioButton(QStringLiteral("&Move files to the new folder"), this);
    m_overwriteChkBx =
        new QCheckBox(QStringLiteral("Over&write files in the new folder (if any)"), this);
    m_radBtn1->setChecked(true);

    auto* column = new QVBoxLayout(this);
    const TDlgButtons& row = DlgButtons();
    // The bottom margin leaves room for the standard button row below the layout.
    column->setContentsMargins(10, 10, 10, row.BottomMargin + row.ButtonHeight + 12);
    column->setSpacing(4);
    column->addWidget(text);
    column->addSpacing(8);
    // The three buttons have the form as their common parent, so Qt keeps them mutually exclusive.
    for (QRadioButton* button : { m_radBtn1, m_radBtn2, m_radBtn3 }) {
        column->addWidget(button);
        connect(button, &QRadioButton::toggled, this, &TChangeSysFolderFrm::UpdateOverwrite);
    }
    column->addSpacing(8);
    column->addWidget(m_overwriteChkBx);
    column->addStretch();

    // Called once by hand, because setChecked above ran before the toggled signals were connected.
    UpdateOverwrite();
    resize(std::max(ClientWidth, sizeHint().width()), sizeHint().height());
    const QRect workArea = GetWorkArea();
    move(workArea.center() - QPoint(width() / 2, height() / 2));
}

void TChangeSysFolderFrm::UpdateOverwrite()
{
    m_overwriteChkBx->setEnabled(!m_radBtn1->isChecked());
}

bool AskChangeSystemFolder(int32_t& action, bool& overwrite)
{
    TChangeSysFolderFrm form;
    if (form.exec() != mrOk)
        return false;
    // The third button is the fallback: when neither of the first two is checked, the result is
    // move.
    action = form.RadBtn1()->isChecked()   ? sfaIgnore
             : form.RadBtn2()->isChecked() ? sfaCopy
                                           : sfaMove;
    // The box's checked state is returned whether or not it is enabled.
    overwrite = form.OverwriteChkBx()->isChecked();
    return true;
}
