/*
 * Shows the folder that holds the address books, lists the books in it and lets the user create,
 * edit and delete them. RefreshBooks re-reads the folder into m_books, whose rows match the list
 * widget's rows, and every button handler finishes by calling it so the list and the button states
 * follow the files. Creating a book goes through the AskNewBookPath callback and editing through
 * EditBook; the constructor sets both to the real dialogs, and callers may replace them before the
 * form runs. The standard button row is cut down to one Close button.
 */
#include "dialogs/AddressBookManagerDialog.h"

#include "controls/ControlTexts.h"
#include "controls/DlgButtons.h"
#include "controls/WorkArea.h"
#include "dialogs/AddressBookDialogs.h"
#include "dialogs/SaveFileDialog.h"
#include "foundation/CodePages.h"
#include "foundation/Folders.h"
#include "foundation/MessageDialog.h"
#include "output/AddressBook.h"
#include "output/AddressBookFolder.h"
#include "platform/LinkOpener.h"
#include "platform/ShellFolders.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

constexpr int32_t HelpTopicAddressBooks = 36500;
constexpr int32_t ClientWidth = 440;
constexpr int32_t ListHeight = 150;
constexpr int32_t Margin = 10;
constexpr int32_t RowGap = 14;

const char* const NoBooksText = "(No Address Books available)";
const char* const DeleteQuestion =
    "Are you sure that you want to delete the selected Address Book?";
const char* const WrongFolderMessage =
    "All Address Books should be saved to their assigned folder:\r\"%s\"";

// Returns the file name the user confirmed, or nullopt when the save dialog is cancelled; the
// dialog opens in the folder of the proposed path.
std::optional<std::string> RunNewBookDialog(QWidget* owner, const std::string& proposed)
{
    TExSaveDialog dialog(owner);
    dialog.Title = "Create New Address Book";
    dialog.Filter = "Text Files (*.txt)|*.txt";
    dialog.DefaultExt = "txt";
    dialog.InitialDir = std::filesystem::path(proposed).parent_path().string();
    dialog.FileName = proposed;
    dialog.ShowPreview = false;
    if (!dialog.Execute())
        return std::nullopt;
    return dialog.FileName;
}

// Appends ".txt" whenever the extension differs: "Work" becomes "Work.txt", and "list.text"
// becomes "list.text.txt".
std::string WithTextExtension(std::string path)
{
    if (std::filesystem::path(path).extension() != ".txt")
        path += ".txt";
    return path;
}

} // namespace

TManageAddrBookFrm::TManageAddrBookFrm(const std::string& folder, QWidget* owner)
    : TStdDlgForm(owner), m_folder(folder)
{
    // Captures this so the save dialog is owned by the form; both callbacks are public and can be
    // swapped before NewBtnClick or EditBtnClick run.
    AskNewBookPath = [this](const std::string& proposed) {
        return RunNewBookDialog(this, proposed);
    };
    EditBook = [](const std::string& path) { EditAddressBook(path); };

    setWindowTitle(QStringLiteral("Address Books"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpTopic(HelpTopicAddressBooks);

    // Side buttons are not auto-default, so focusing one of them does not take Enter away from the
    // Close button.
    const auto button = [this](const QString& caption) {
        auto* made = new QPushButton(caption, this);
        made->setAutoDefault(false);
        return made;
    };
    auto* fldrLbl = new QLabel(QStringLiteral("Address Book &folder:"), this);
    m_fldrEdt = new QLineEdit(QString::fromStdString(m_folder), this);
    m_fldrEdt->setReadOnly(true);
    m_fldrEdt->setCursorPosition(0);
    fldrLbl->setBuddy(m_fldrEdt);
    m_viewBtn = button(QStringLiteral("&View..."));
    auto* booksLbl = new QLabel(QStringLiteral("Available Address &Books:"), this);
    m_bookLstBx = new QListWidget(this);
    m_bookLstBx->setMinimumHeight(ListHeight);
    booksLbl->setBuddy(m_bookLstBx);
    m_newBtn = button(QStringLiteral("&New..."));
    m_editBtn = button(QStringLiteral("&Edit..."));
    m_delBtn = button(QStringLiteral("&Delete"));

    auto* grid = new QGridLayout(this);
    const TDlgButtons& row = DlgButtons();
    // Both sides use the button row's right margin, so the side buttons line up with the Close
    // button below them.
    grid->setContentsMargins(row.RightMargin, Margin, row.RightMargin,
                             row.BottomMargin + row.ButtonHeight + RowGap);
    grid->addWidget(fldrLbl, 0, 0, 1, 2);
    grid->addWidget(m_fldrEdt, 1, 0);
    grid->addWidget(m_viewBtn, 1, 1);
    grid->setRowMinimumHeight(2, Margin);
    grid->addWidget(booksLbl, 3, 0, 1, 2);
    // The list spans rows 4 to 7, and row 7 takes all extra height, which keeps the three side
    // buttons stacked at the top beside it.
    grid->addWidget(m_bookLstBx, 4, 0, 4, 1);
    grid->addWidget(m_newBtn, 4, 1);
    grid->addWidget(m_editBtn, 5, 1);
    grid->addWidget(m_delBtn, 6, 1);
    grid->setRowStretch(7, 1);
    grid->setColumnStretch(0, 1);

    // ButtonIndexes gets a single entry, the digit for bkCancel, and Rebuild recreates the row
    // from it, so only that button remains.
    DlgButtons().ButtonIndexes.assign(1, static_cast<char>('0' + bkCancel));
    DlgButtons().Rebuild();
    if (TDlgButton* close = DlgButtons().RowButtons()[bkCancel]) {
        close->setText(QStringLiteral("Close"));
        close->setDefault(true);
    }

    connect(m_viewBtn, &QPushButton::clicked, this, &TManageAddrBookFrm::ViewBtnClick);
    connect(m_newBtn, &QPushButton::clicked, this, &TManageAddrBookFrm::NewBtnClick);
    connect(m_editBtn, &QPushButton::clicked, this, &TManageAddrBookFrm::EditBtnClick);
    connect(m_delBtn, &QPushButton::clicked, this, &TManageAddrBookFrm::DelBtnClick);
    connect(m_bookLstBx, &QListWidget::itemDoubleClicked, this, [this] { EditBtnClick(); });
    // Books may have come or gone while the user was in another program.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive)
                    RefreshBooks();
            });

    RefreshBooks();
    resize(std::max(ClientWidth, sizeHint().width()), sizeHint().height());
    const QRect workArea = GetWorkArea();
    move(workArea.center() - QPoint(width() / 2, height() / 2));
}

void TManageAddrBookFrm::resizeEvent(QResizeEvent* event)
{
    // The layout has sized the edit by now: whether the path fits is known.
    TStdDlgForm::resizeEvent(event);
    UpdateClippedTextHint(*m_fldrEdt);
}

void TManageAddrBookFrm::RefreshBooks(int32_t fallbackRow)
{
    // The selection is read as a path before the list is cleared, because row numbers change when
    // books come or go.
    const std::string selected = SelectedBook();
    ForceDirectories(m_folder);
    m_books = ListAddressBooks(m_folder);
    m_bookLstBx->clear();
    const bool any = !m_books.empty();
    // The placeholder is a real list item, so m_books is the only reliable count of books;
    // SelectBook relies on it.
    if (!any)
        m_bookLstBx->addItem(QString::fromLatin1(NoBooksText));
    for (const std::string& book : m_books)
        m_bookLstBx->addItem(QString::fromStdString(AddressBookName(book)));
    m_bookLstBx->setEnabled(any);
    m_editBtn->setEnabled(any);
    m_delBtn->setEnabled(any);
    const int32_t kept = selected.empty() ? -1 : FindAddressBook(m_books, selected);
    // With no books, SelectBook ignores the row it gets and nothing stays selected.
    SelectBook(kept >= 0 ? kept
                         : RowAfterRemoval(fallbackRow, static_cast<int32_t>(m_books.size())));
}

void TManageAddrBookFrm::SelectBook(int32_t row)
{
    if (row >= 0 && row < static_cast<int32_t>(m_books.size()))
        m_bookLstBx->setCurrentRow(row);
}

std::string TManageAddrBookFrm::SelectedBook() const
{
    const int32_t row = m_bookLstBx->currentRow();
    if (row < 0 || row >= static_cast<int32_t>(m_books.size()))
        return {};
    return m_books[static_cast<size_t>(row)];
}

void TManageAddrBookFrm::ViewBtnClick()
{
    // The folder is created first, because opening a folder that does not exist would fail.
    if (!ForceDirectories(m_folder)) {
        ShowError(FormatMessageText("Cannot create folder \"%s\".", { m_folder }));
        return;
    }
    GetLinkOpener().OpenFile(Utf8ToWide(m_folder));
}

void TManageAddrBookFrm::NewBtnClick()
{
    if (!AskNewBookPath)
        return;
    ForceDirectories(m_folder);
    // The first proposal is a free name inside the book folder; later rounds propose the file name
    // the user typed, moved into that folder.
    std::string proposed = FirstFreeAddressBookPath(m_folder);
    for (;;) {
        const std::optional<std::string> chosen = AskNewBookPath(proposed);
        if (!chosen || chosen->empty())
            return;
        const std::string path = WithTextExtension(*chosen);
        // A new book must sit directly in the book folder; a path elsewhere shows the folder and
        // asks again. For example, choosing "/tmp/Work" gives "/tmp/Work.txt", which is refused,
        // and the next proposal is the folder plus "/Work.txt".
        if (IsSameFolder(std::filesystem::path(path).parent_path().string(), m_folder)) {
            try {
                // Writes an empty book so the file exists before the list is re-read and the new
                // row can be selected by its path.
                WriteAddressBook(path, {});
            } catch (const std::system_error& error) {
                ShowError(error.what());
                return;
            }
            RefreshBooks();
            SelectBook(FindAddressBook(m_books, path));
            return;
        }
        ShowInformation(FillPlaceholder(WrongFolderMessage, "%s", m_folder));
        proposed = m_folder + "/" + std::filesystem::path(path).filename().string();
    }
}

void TManageAddrBookFrm::EditBtnClick()
{
    const std::string book = SelectedBook();
    if (book.empty() || !EditBook)
        return;
    EditBook(book);
    // The list is rebuilt after editing, keeping the edited book selected by its path.
    RefreshBooks();
}

void TManageAddrBookFrm::DelBtnClick()
{
    const std::string book = SelectedBook();
    if (book.empty())
        return;
    if (MessageDialog(DeleteQuestion, mtConfirm, ButtonSet({ mbYes, mbNo })) != mrYes)
        return;
    // The row is taken before deleting, since it is the fallback that RefreshBooks uses once the
    // path is gone.
    const int32_t row = m_bookLstBx->currentRow();
    // A failed move still refreshes the list, so the list shows whatever the folder now holds.
    if (!MoveToRecycleBin(book))
        ShowError(FormatMessageText("Cannot delete \"%s\".", { book }));
    // The deleted book is no longer there to keep: the same row, or the new last one.
    RefreshBooks(row);
}
