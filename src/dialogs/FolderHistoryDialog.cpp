/*
 * A modal editor for a folder history. The constructor copies the history's paths into a list
 * widget in case-folded alphabetical order and its lock into a check box. Add asks BrowseForFolder
 * for a folder, which by default is a non-native Qt folder dialog; it adds a trailing slash and
 * selects an exact existing match instead of inserting it twice. Remove deletes the current row
 * and keeps a neighbour selected. EditFolderHistory runs the dialog and calls ApplyTo only on OK,
 * so cancelling leaves the history untouched.
 */
#include "dialogs/FolderHistoryDialog.h"

#include "controls/DlgButtons.h"
#include "foundation/FileList.h"
#include "foundation/ProgramPaths.h"

#include <algorithm>

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>

namespace {

constexpr int32_t HelpTopicFolderHistory = 37400;
constexpr int32_t ClientWidth = 488;
constexpr int32_t ClientHeight = 239;

// Alphabetical as a reader expects it: case decides only between otherwise equal names.
bool ComesBefore(const QString& a, const QString& b)
{
    // A case-blind order comes first: "apple" sorts before "Banana". Only equal folded names fall
    // through to the case-sensitive compare, where "Apple" sorts before "apple" because 'A' has
    // the lower code.
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}

std::optional<std::string> BrowseWithFileDialog(QWidget* owner, const std::string& start)
{
    const QString chosen = QFileDialog::getExistingDirectory(
        owner, QStringLiteral("Choose a folder to add to the history list:"),
        QString::fromStdString(start),
        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.toStdString();
}

} // namespace

TEdtFldrHistoryLstFrm::TEdtFldrHistoryLstFrm(const TFileList& history, QWidget* owner)
    : TStdDlgForm(owner)
{
    // The default browser uses the dialog as its owner; a caller may replace BrowseForFolder after
    // construction.
    BrowseForFolder = [this](const std::string& start) {
        return BrowseWithFileDialog(this, start);
    };
    setWindowTitle(QStringLiteral("Edit Folder History List"));
    SetHelpTopic(HelpTopicFolderHistory);

    m_lstBx = new QListWidget(this);
    m_lstBx->setUniformItemSizes(true);
    m_addBtn = new QPushButton(QStringLiteral("&Add..."), this);
    m_delBtn = new QPushButton(QStringLiteral("&Remove"), this);
    m_lockChkBx = new QCheckBox(QStringLiteral("&Locked"), this);
    for (QPushButton* button : { m_addBtn, m_delBtn }) {
        button->setAutoDefault(false);
        button->setMinimumWidth(75);
    }

    auto* grid = new QGridLayout(this);
    const TDlgButtons& row = DlgButtons();
    grid->setContentsMargins(9, 9, 9, row.BottomMargin);
    grid->addWidget(m_lstBx, 0, 0);
    auto* actions = new QHBoxLayout;
    actions->addWidget(m_addBtn);
    actions->addWidget(m_delBtn);
    actions->addSpacing(20);
    actions->addWidget(m_lockChkBx);
    actions->addStretch();
    // The OK and Cancel row sits at the bottom right, beside these.
    actions->addSpacing(2 * 75 + 20);
    grid->addLayout(actions, 1, 0);
    resize(ClientWidth, ClientHeight);

    // The history's order is not relied on, because InsertSorted places each path. Duplicate paths
    // in the history are kept, since only Add checks for them.
    for (const std::string& folder : history.Paths)
        InsertSorted(QString::fromStdString(folder));
    if (m_lstBx->count() > 0)
        m_lstBx->setCurrentRow(0);
    m_lockChkBx->setChecked(history.Locked);
    m_delBtn->setEnabled(m_lstBx->count() > 0);

    connect(m_addBtn, &QPushButton::clicked, this, &TEdtFldrHistoryLstFrm::AddBtnClick);
    connect(m_delBtn, &QPushButton::clicked, this, &TEdtFldrHistoryLstFrm::DelBtnClick);
}

int TEdtFldrHistoryLstFrm::InsertSorted(const QString& folder)
{
    int row = 0;
    // The loop stops at the first row the folder comes before, so a new name goes after any equal
    // ones. For example, inserting "b/" into "a/", "c/" passes row 0 and stops at row 1.
    while (row < m_lstBx->count() && !ComesBefore(folder, m_lstBx->item(row)->text()))
        ++row;
    m_lstBx->insertItem(row, folder);
    return row;
}

void TEdtFldrHistoryLstFrm::AddBtnClick()
{
    if (!BrowseForFolder)
        return;
    const std::optional<std::string> chosen = BrowseForFolder(GetCurrentFolder());
    if (!chosen || chosen->empty())
        return;
    QString folder = QString::fromStdString(*chosen);
    // The trailing slash makes a chosen folder match the same folder already stored with a slash.
    if (!folder.endsWith(QLatin1Char('/')))
        folder.append(QLatin1Char('/'));
    // The match is exact and case-sensitive, so "/Docs/" and "/docs/" can both be listed.
    const QList<QListWidgetItem*> same =
        m_lstBx->findItems(folder, Qt::MatchExactly | Qt::MatchCaseSensitive);
    const int row = same.isEmpty() ? InsertSorted(folder) : m_lstBx->row(same.constFirst());
    m_lstBx->setCurrentRow(row);
    // The list has at least one row now, whether the folder was inserted or found.
    m_delBtn->setEnabled(true);
}

void TEdtFldrHistoryLstFrm::DelBtnClick()
{
    const int row = m_lstBx->currentRow();
    if (row < 0)
        return;
    // takeItem hands the item over without freeing it, hence the delete.
    delete m_lstBx->takeItem(row);
    if (m_lstBx->count() > 0)
        m_lstBx->setCurrentRow(std::min(m_lstBx->count() - 1, row));
    m_delBtn->setEnabled(m_lstBx->count() > 0);
}

void TEdtFldrHistoryLstFrm::ApplyTo(TFileList& history) const
{
    // The paths are replaced wholesale in the list's displayed order.
    history.Paths.clear();
    for (int row = 0; row < m_lstBx->count(); ++row)
        history.Paths.push_back(m_lstBx->item(row)->text().toStdString());
    history.Locked = m_lockChkBx->isChecked();
}

bool EditFolderHistory(TFileList& history, QWidget* owner)
{
    TEdtFldrHistoryLstFrm form(history, owner);
    // Cancel or closing the window returns false and leaves the history unchanged.
    if (form.exec() != mrOk)
        return false;
    form.ApplyTo(history);
    return true;
}
