/*
 * Two favourites dialogs and the services object that opens them. TAddToFavFrm lists the
 * favourites folder (an empty string) and its subfolders, indented by depth, with the last-used
 * one preselected. ChooseFavoritesFolder runs it modally and stores the pick in the options, where
 * the next run finds it. TOrgFavForm shows the folder path read-only, with a tooltip only when it
 * is cut off, and can open the folder, add documents, or remove obsolete links through the command
 * manager. FavoritesDialogServices hands out one static object that forwards to these functions.
 */
#include "dialogs/FavoritesDialogs.h"

#include "commands/CommandManager.h"
#include "commands/FavoritesDialogServices.h"
#include "commands/FavoritesFolders.h"
#include "controls/DlgButtons.h"
#include "controls/WorkArea.h"
#include "documents/DocumentDialogServices.h"
#include "foundation/CodePages.h"
#include "foundation/Folders.h"
#include "foundation/Options.h"
#include "foundation/ProgramFolders.h"
#include "platform/LinkOpener.h"

#include <algorithm>
#include <filesystem>

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t HelpTopicOrganizeFavorites = 2700;
// The indent FolderItemText adds for each folder level.
constexpr int32_t SpacesPerLevel = 5;

// The favourites folder without its trailing "/", as the user sees it.
std::string FavoritesFolderText()
{
    std::string folder = GetFavoritesFolder();
    // The size > 1 test keeps a lone "/" intact. Without the strip, filename() of a path ending in
    // "/" would be empty.
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// How a folder shows in the chooser: the favourites folder by its name, a subfolder by its
// last name after five spaces per level.
QString FolderItemText(const std::string& folder)
{
    // An empty entry stands for the favourites folder itself and shows the last component of its
    // path.
    if (folder.empty())
        return QString::fromStdString(
            std::filesystem::path(FavoritesFolderText()).filename().string());
    // Levels are the slashes plus one. For example, "Work/Letters" has 2 levels, so it shows as 10
    // spaces then "Letters".
    const auto levels = std::count(folder.begin(), folder.end(), '/') + 1;
    const std::string name = std::filesystem::path(folder).filename().string();
    return QString(static_cast<qsizetype>(levels * SpacesPerLevel), QLatin1Char(' ')) +
           QString::fromStdString(name);
}

void MoveToCentre(QWidget& form)
{
    const QRect workArea = GetWorkArea();
    // Centring uses the current size, so it must come after resize().
    form.move(workArea.center() - QPoint(form.width() / 2, form.height() / 2));
}

class TFavoritesDialogServicesImpl final : public TFavoritesDialogServices
{
public:
    bool ChooseFavoritesFolder(const std::vector<std::string>& folders) override
    {
        // The :: prefix calls the free function of the same name instead of this override.
        return ::ChooseFavoritesFolder(folders);
    }
    bool HasOrganizeFavorites() const override { return true; }
    void ShowOrganizeFavorites() override { ::ShowOrganizeFavorites(); }
};

} // namespace

TAddToFavFrm::TAddToFavFrm(const std::vector<std::string>& folders, QWidget* owner)
    : TStdDlgForm(owner), m_folders(folders)
{
    // An empty list gets one empty entry, so the list always has a row and ChosenFolder's front()
    // always has an element.
    if (m_folders.empty())
        m_folders.emplace_back();
    setWindowTitle(QStringLiteral("Add to Favorites"));
    auto* label = new QLabel(QStringLiteral("Choose a &folder:"), this);
    m_lstBx = new QListWidget(this);
    label->setBuddy(m_lstBx);
    const std::string& last = GetOptions().Internal.LastFavoritesSubfolder;
    // Row 0 is used unless the last-used subfolder is listed. If it appears more than once, the
    // last match is selected.
    int selected = 0;
    for (size_t index = 0; index < m_folders.size(); ++index) {
        m_lstBx->addItem(FolderItemText(m_folders[index]));
        if (m_folders[index] == last)
            selected = static_cast<int>(index);
    }
    m_lstBx->setCurrentRow(selected);
    connect(m_lstBx, &QListWidget::itemDoubleClicked, this, [this] { DlgButtonClick(m_lstBx); });

    auto* layout = new QVBoxLayout(this);
    const TDlgButtons& row = DlgButtons();
    // Reserves the DlgButtons row at the bottom, the same way the print dialog does.
    layout->setContentsMargins(10, 10, 10, row.BottomMargin + row.ButtonHeight + 14);
    layout->addWidget(label);
    layout->addWidget(m_lstBx, 1);
    resize(320, 300);
    MoveToCentre(*this);
}

std::string TAddToFavFrm::ChosenFolder() const
{
    const int row = m_lstBx->currentRow();
    // With no current row (-1) or a row past the end, the first folder is returned.
    if (row < 0 || static_cast<size_t>(row) >= m_folders.size())
        return m_folders.front();
    return m_folders[static_cast<size_t>(row)];
}

TOrgFavForm::TOrgFavForm(QWidget* owner) : TFormEx(owner), Manager(GetCommandManager())
{
    // By default the folder goes to the link opener as UTF-16. ViewBtnClick skips the call when
    // OpenFolder is unset.
    OpenFolder = [](const std::string& folder) { GetLinkOpener().OpenFile(Utf8ToWide(folder)); };

    setWindowTitle(QStringLiteral("Organize Favorites"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpTopic(HelpTopicOrganizeFavorites);

    // autoDefault is off, so focusing one of these buttons does not make it take Enter. Close is
    // made the default below.
    const auto button = [this](const QString& caption) {
        auto* made = new QPushButton(caption, this);
        made->setAutoDefault(false);
        return made;
    };
    auto* folderLbl = new QLabel(QStringLiteral("Favorites &folder:"), this);
    m_fldrEdt = new QLineEdit(this);
    m_fldrEdt->setReadOnly(true);
    folderLbl->setBuddy(m_fldrEdt);
    m_viewBtn = button(QStringLiteral("&View..."));
    auto* note = new QLabel(QStringLiteral("Note: the Pelorind Favorites folder does not contain "
                                           "actual documents but only links to your favorite "
                                           "documents."),
                            this);
    note->setWordWrap(true);
    m_addBtn = button(QStringLiteral("&Add Documents..."));
    m_rmvBtn = button(QStringLiteral("&Remove Obsolete"));
    m_closeBtn = button(QStringLiteral("Close"));
    m_closeBtn->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setVerticalSpacing(8);
    grid->addWidget(folderLbl, 0, 0, 1, 2);
    grid->addWidget(m_fldrEdt, 1, 0);
    grid->addWidget(m_viewBtn, 1, 1);
    grid->addWidget(note, 2, 0, 1, 2);
    auto* actions = new QHBoxLayout;
    actions->addWidget(m_addBtn);
    actions->addWidget(m_rmvBtn);
    actions->addStretch();
    grid->addLayout(actions, 3, 0, 1, 2);
    auto* closing = new QHBoxLayout;
    closing->addStretch();
    closing->addWidget(m_closeBtn);
    // Row 4 stays empty as a gap of at least 6 pixels above Close.
    grid->setRowMinimumHeight(4, 6);
    grid->addLayout(closing, 5, 0, 1, 2);
    grid->setColumnStretch(0, 1);

    connect(m_viewBtn, &QPushButton::clicked, this, &TOrgFavForm::ViewBtnClick);
    connect(m_addBtn, &QPushButton::clicked, this, &TOrgFavForm::AddBtnClick);
    connect(m_rmvBtn, &QPushButton::clicked, this, &TOrgFavForm::RmvBtnClick);
    // Closing with Close still reports mrOk.
    connect(m_closeBtn, &QPushButton::clicked, this, [this] {
        SetModalResult(mrOk);
        CloseWithModalResult();
    });

    resize(std::max(440, sizeHint().width()), sizeHint().height());
    // ShowFolder runs after resize, so the fit test measures the edit at its real width.
    ShowFolder();
    MoveToCentre(*this);
}

void TOrgFavForm::resizeEvent(QResizeEvent* event)
{
    TFormEx::resizeEvent(event);
    // Each resize repeats the fit test, so the tooltip appears and disappears as the path gets cut
    // off or fits again.
    ShowFolder();
}

void TOrgFavForm::ShowFolder()
{
    const QString folder = QString::fromStdString(FavoritesFolderText());
    m_fldrEdt->setText(folder);
    // Cursor at 0 keeps the start of a long path in view.
    m_fldrEdt->setCursorPosition(0);
    // For example, a contents width of 300 gives room 292. A path 295 pixels wide does not fit, so
    // its full text becomes the tooltip.
    const int room = m_fldrEdt->contentsRect().width() - 8;
    const bool fits = m_fldrEdt->fontMetrics().horizontalAdvance(folder) <= room;
    m_fldrEdt->setToolTip(fits ? QString() : folder);
}

void TOrgFavForm::ViewBtnClick()
{
    const std::string folder = GetFavoritesFolder();
    // Does nothing for an empty setting. The folder is opened only when ForceDirectories returns
    // true.
    if (!folder.empty() && ForceDirectories(folder) && OpenFolder)
        OpenFolder(folder);
}

void TOrgFavForm::AddBtnClick()
{
    const std::vector<std::string> files =
        GetDocumentDialogServices().ShowOpenDialogTitled("Add Documents To Favorites");
    // A cancelled open dialog (no files) or a missing manager does nothing.
    if (files.empty() || !Manager)
        return;
    AddFilesToFavorites(*Manager, files);
}

void TOrgFavForm::RmvBtnClick()
{
    if (Manager)
        RemoveObsoleteFavorites(*Manager);
    // The button stays disabled for the rest of this dialog, whether or not a manager was present.
    m_rmvBtn->setEnabled(false);
}

bool ChooseFavoritesFolder(const std::vector<std::string>& folders)
{
    TAddToFavFrm form(folders);
    // Only OK stores the pick. It becomes LastFavoritesSubfolder, which the next TAddToFavFrm
    // preselects.
    if (form.exec() != mrOk)
        return false;
    GetOptions().Internal.LastFavoritesSubfolder = form.ChosenFolder();
    return true;
}

void ShowOrganizeFavorites()
{
    ExecuteModalForm<TOrgFavForm>();
}

TFavoritesDialogServices& FavoritesDialogServices()
{
    // A function-local static: built on the first call and shared by every caller after that.
    static TFavoritesDialogServicesImpl services;
    return services;
}
