#include "dialogs/ClipLibOptionsDialog.h"

#include "controls/ControlTexts.h"
#include "controls/DlgButtons.h"
#include "controls/WorkArea.h"
#include "documents/ClipLibrary.h"
#include "foundation/CodePages.h"
#include "foundation/Folders.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "platform/LinkOpener.h"

#include <algorithm>

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int32_t HelpTopicClipLibOptions = 37200;
// Wide enough for the library's path in a home folder of ordinary length.
constexpr int32_t ClientWidth = 480;
constexpr int32_t Margin = 10;
// Between the folder row and the check box, which belong to different subjects.
constexpr int32_t GroupGap = 10;
// Between the check box and the Close button row.
constexpr int32_t RowGap = 14;

// The clip library folder as the user reads it: without the "/" that marks it as a folder.
std::string ClipLibraryFolderText()
{
    std::string folder = GetClipLibraryFolder();
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

} // namespace

TOrganizeClipLibForm::TOrganizeClipLibForm(QWidget* owner) : TStdDlgForm(owner)
{
    setWindowTitle(QStringLiteral("Clip Library Options"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpTopic(HelpTopicClipLibOptions);

    auto* fldrLbl = new QLabel(QStringLiteral("Clip Library &Folder:"), this);
    m_fldrEdt = new QLineEdit(QString::fromStdString(ClipLibraryFolderText()), this);
    m_fldrEdt->setReadOnly(true);
    // A long path shows its beginning; the hint gives the rest.
    m_fldrEdt->setCursorPosition(0);
    m_fldrEdt->installEventFilter(this);
    fldrLbl->setBuddy(m_fldrEdt);
    m_viewFldrBtn = new QPushButton(QStringLiteral("&View..."), this);
    m_viewFldrBtn->setAutoDefault(false);
    m_rplcChkBx = new QCheckBox(QStringLiteral("&Replace clip names As-You-Type"), this);
    m_rplcChkBx->setChecked(
        (GetOptions().ClipLibrary.Flags & TClipLibraryOptions::clReplaceAsYouType) != 0);

    auto* grid = new QGridLayout(this);
    const TDlgButtons& row = DlgButtons();
    // The right edge lines up with the Close button's, the left mirrors it.
    grid->setContentsMargins(row.RightMargin, Margin, row.RightMargin,
                             row.BottomMargin + row.ButtonHeight + RowGap);
    grid->addWidget(fldrLbl, 0, 0, 1, 2);
    grid->addWidget(m_fldrEdt, 1, 0);
    grid->addWidget(m_viewFldrBtn, 1, 1);
    grid->setRowMinimumHeight(2, GroupGap);
    grid->addWidget(m_rplcChkBx, 3, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(4, 1);

    // Everything here takes effect at once: the only button closes, and comes last in the
    // tab order, after the controls above.
    DlgButtons().ButtonIndexes.assign(1, static_cast<char>('0' + bkCancel));
    DlgButtons().Rebuild();
    if (TDlgButton* close = CloseBtn()) {
        close->setText(QStringLiteral("Close"));
        close->setDefault(true);
    }

    // clicked, unlike toggled, comes from the user only: the state set above is no click.
    connect(m_rplcChkBx, &QCheckBox::clicked, this, &TOrganizeClipLibForm::RplcChkBxClick);
    connect(m_viewFldrBtn, &QPushButton::clicked, this, &TOrganizeClipLibForm::ViewFldrBtnClick);

    resize(std::max(ClientWidth, sizeHint().width()), sizeHint().height());
    const QRect workArea = GetWorkArea();
    move(workArea.center() - QPoint(width() / 2, height() / 2));
}

TDlgButton* TOrganizeClipLibForm::CloseBtn() const
{
    return DlgButtons().RowButtons()[bkCancel];
}

bool TOrganizeClipLibForm::eventFilter(QObject* watched, QEvent* event)
{
    // Whether the path fits depends on the edit's own width, whatever changed it.
    if (watched == m_fldrEdt && event->type() == QEvent::Resize)
        UpdateClippedTextHint(*m_fldrEdt);
    return TStdDlgForm::eventFilter(watched, event);
}

void TOrganizeClipLibForm::ViewFldrBtnClick()
{
    const std::string folder = GetClipLibraryFolder();
    if (!ForceDirectories(folder)) {
        ShowError(FormatMessageText("Cannot create folder \"%s\".", { ClipLibraryFolderText() }));
        return;
    }
    GetLinkOpener().OpenFile(Utf8ToWide(folder));
}

void TOrganizeClipLibForm::RplcChkBxClick()
{
    uint8_t& flags = GetOptions().ClipLibrary.Flags;
    flags = m_rplcChkBx->isChecked() ? flags | TClipLibraryOptions::clReplaceAsYouType
                                     : flags & ~TClipLibraryOptions::clReplaceAsYouType;
}

void RunClipLibOptionsDialog()
{
    TOrganizeClipLibForm form;
    form.exec();
}
