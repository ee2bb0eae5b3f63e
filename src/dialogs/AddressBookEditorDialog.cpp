/*
 * Runs one dialog in two roles: editing the addresses of one book, or choosing one or several
 * addresses from any book but an excluded one. The constructor sets which controls are visible
 * from the mode. The choosing modes fill the book box through RefreshBooks, which then calls
 * LoadBook; edit mode calls LoadBook directly. Every change to the list goes through
 * ShowAddresses, which rebuilds the rows under m_updating and then calls UpdateControls once. The
 * dialogs it opens are function members, filled with the real ones at construction so a caller can
 * swap them before exec.
 */
#include "dialogs/AddressBookEditorDialog.h"

#include "controls/DlgButtons.h"
#include "controls/WorkArea.h"
#include "dialogs/AddressBookDialogs.h"
#include "dialogs/CsvImportDialog.h"
#include "dialogs/OpenFileDialog.h"
#include "foundation/MessageDialog.h"
#include "foundation/ScopeGuard.h"
#include "output/AddressBookFolder.h"

#include <algorithm>
#include <system_error>

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t ClientWidth = 460;
constexpr int32_t ListRows = 10;
// Edit mode has no hint line under the list: the list takes its room, two rows.
constexpr int32_t HintRows = 2;
constexpr int32_t Margin = 10;
constexpr int32_t RowGap = 14;
constexpr int32_t DeleteAddressesMessage = 21;

const char* const NoBooksText = "(No Address Books available)";
const char* const NoAddressesText = "(No Addresses in this Address Book)";
const char* const MultipleHint = "Hold Ctrl then click addresses to make multiple selections. "
                                 "Press Ctrl+A to select all addresses.";
const char* const NoOtherBookMessage =
    "Sorry but no other Pelorind Address Book is available. Note that you can only import "
    "addresses from proprietary Pelorind Address Books.";

std::optional<std::string> RunCsvOpenDialog(QWidget* owner)
{
    TExOpenDialog dialog(owner);
    dialog.Title = "Open CSV File";
    dialog.Filter = "Comma Separated Values Files (*.csv)|*.csv";
    dialog.DefaultExt = "csv";
    dialog.ShowPreview = false;
    if (!dialog.Execute())
        return std::nullopt;
    return dialog.FileName;
}

// Edit mode names the book in the caption, while the choosing modes use fixed captions. The final
// return is reached only by a value outside the three modes.
QString Caption(TEditAddrBookFrm::TMode mode, const std::string& book)
{
    switch (mode) {
    case TEditAddrBookFrm::TMode::Edit:
        return QStringLiteral("Edit Address Book - %1")
            .arg(QString::fromStdString(AddressBookName(book)));
    case TEditAddrBookFrm::TMode::ChooseOne:
        return QStringLiteral("Choose Address From Address Book");
    case TEditAddrBookFrm::TMode::ChooseMany:
        return QStringLiteral("Choose Addresses");
    }
    return {};
}

} // namespace

TEditAddrBookFrm::TEditAddrBookFrm(TMode mode, const std::string& folder, const std::string& book,
                                   const std::string& excludedBook, const std::u16string& lastTitle,
                                   QWidget* owner)
    : TStdDlgForm(owner), m_mode(mode), m_folder(folder), m_book(book),
      m_excludedBook(excludedBook), m_lastTitle(lastTitle)
{
    // The dialog members are assigned before any control exists that could trigger them.
    MakeDefaultDialogs();
    setWindowTitle(Caption(mode, book));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    // These buttons are not auto-default, so a focused one never takes Enter away from the
    // dialog's default button.
    const auto button = [this](const QString& caption) {
        auto* made = new QPushButton(caption, this);
        made->setAutoDefault(false);
        return made;
    };
    auto* bookLbl = new QLabel(QStringLiteral("Address &Book:"), this);
    m_bookCmbBx = new QComboBox(this);
    bookLbl->setBuddy(m_bookCmbBx);
    auto* addrLbl = new QLabel(QStringLiteral("&Addresses:"), this);
    m_addrLstBx = new QListWidget(this);
    m_addrLstBx->setSelectionMode(mode == TMode::ChooseMany ? QAbstractItemView::ExtendedSelection
                                                            : QAbstractItemView::SingleSelection);
    // Edit mode gives the hint line's room to the list: 10 + 2 = 12 rows. With a 16-pixel font
    // that is 12 * 16 + 6 = 198 pixels; the choosing modes get 10 rows, or 166 pixels.
    const int32_t rows = ListRows + (Choosing() ? 0 : HintRows);
    m_addrLstBx->setMinimumHeight(rows * m_addrLstBx->fontMetrics().height() + 6);
    addrLbl->setBuddy(m_addrLstBx);
    m_hintLbl = new QLabel(QString::fromLatin1(MultipleHint), this);
    m_hintLbl->setWordWrap(true);
    auto* selLbl = new QLabel(QStringLiteral("&Selected Address:"), this);
    m_selAddrMemo = new QPlainTextEdit(this);
    m_selAddrMemo->setReadOnly(true);
    m_selAddrMemo->setTabChangesFocus(true);
    selLbl->setBuddy(m_selAddrMemo);
    m_newBtn = button(QStringLiteral("&New..."));
    m_modifyBtn = button(QStringLiteral("&Modify..."));
    m_delBtn = button(QStringLiteral("&Delete"));
    m_importBtn = button(QStringLiteral("Import Addresses"));
    auto* importMenu = new QMenu(m_importBtn);
    importMenu->addAction(QStringLiteral("From another &Pelorind Address Book..."), this,
                          &TEditAddrBookFrm::ImportFromBook);
    importMenu->addAction(QStringLiteral("From a CSV file..."), this,
                          &TEditAddrBookFrm::ImportFromCsv);
    m_importBtn->setMenu(importMenu);
    m_manageBtn = button(QStringLiteral("&Manage Address Books..."));

    auto* grid = new QGridLayout(this);
    const TDlgButtons& row = DlgButtons();
    // The bottom margin keeps the dialog's button row free below the grid.
    grid->setContentsMargins(Margin, Margin, Margin, row.BottomMargin + row.ButtonHeight + RowGap);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->addWidget(bookLbl, 0, 0, 1, 2);
    grid->addWidget(m_bookCmbBx, 1, 0);
    grid->addWidget(addrLbl, 2, 0);
    grid->addWidget(selLbl, 2, 1);
    grid->addWidget(m_addrLstBx, 3, 0);
    auto* right = new QVBoxLayout;
    right->addWidget(m_selAddrMemo, 1);
    auto* editing = new QGridLayout;
    editing->addWidget(m_newBtn, 0, 0);
    editing->addWidget(m_modifyBtn, 0, 1);
    editing->addWidget(m_delBtn, 1, 0);
    editing->addWidget(m_importBtn, 1, 1);
    right->addLayout(editing);
    right->addWidget(m_manageBtn);
    // Row 3 pairs the list with one column holding the selected address, the edit buttons in a 2
    // by 2 grid, and the manager button.
    grid->addLayout(right, 3, 1);
    grid->addWidget(m_hintLbl, 4, 0, 1, 2);

    const bool choosing = Choosing();
    bookLbl->setVisible(choosing);
    m_bookCmbBx->setVisible(choosing);
    m_hintLbl->setVisible(mode == TMode::ChooseMany);
    // The editing buttons exist in every mode but are shown only when editing.
    for (QPushButton* editButton : { m_newBtn, m_modifyBtn, m_delBtn, m_importBtn })
        editButton->setVisible(!choosing);
    // The button is hidden while the manager runs, so an editor opened from the manager cannot
    // open another manager.
    m_manageBtn->setVisible(!AddressBookManagerOpen());

    connect(m_newBtn, &QPushButton::clicked, this, &TEditAddrBookFrm::NewBtnClick);
    connect(m_modifyBtn, &QPushButton::clicked, this, &TEditAddrBookFrm::ModifyBtnClick);
    connect(m_delBtn, &QPushButton::clicked, this, &TEditAddrBookFrm::DelBtnClick);
    connect(m_manageBtn, &QPushButton::clicked, this, &TEditAddrBookFrm::ManageBtnClick);
    connect(m_bookCmbBx, &QComboBox::currentIndexChanged, this, &TEditAddrBookFrm::BookCmbBxChange);
    // Both signals drive UpdateControls: the single-selection modes follow the current row, and
    // the multiple mode follows the selection.
    connect(m_addrLstBx, &QListWidget::itemSelectionChanged, this,
            &TEditAddrBookFrm::UpdateControls);
    connect(m_addrLstBx, &QListWidget::currentRowChanged, this, &TEditAddrBookFrm::UpdateControls);
    connect(m_addrLstBx, &QListWidget::itemDoubleClicked, this,
            &TEditAddrBookFrm::AddrLstBxDblClick);

    // RefreshBooks calls LoadBook itself once the books are listed.
    if (choosing)
        RefreshBooks();
    else
        LoadBook();
    // The form is at least 460 pixels wide and is centred on the work area of the main window's
    // screen.
    resize(std::max(ClientWidth, sizeHint().width()), sizeHint().height());
    const QRect workArea = GetWorkArea();
    move(workArea.center() - QPoint(width() / 2, height() / 2));
}

void TEditAddrBookFrm::MakeDefaultDialogs()
{
    // With the book choice hidden, the address dialog edits only the title and text, and noBook is
    // thrown away.
    EditOneAddress = [](std::u16string& title, std::u16string& address) {
        std::string noBook;
        return EditAddress(title, address, noBook, TBookChoice::Hidden);
    };
    // Excluding m_book keeps the book being edited out of the books offered for import.
    ChooseFromOtherBook = [this](std::vector<TEnvAddress>& chosen) {
        return ChooseAddresses(m_book, chosen, TAddressChoice::Multiple);
    };
    AskCsvFile = [this] { return RunCsvOpenDialog(this); };
    ImportCsv = [](const std::string& path) { return ImportCsvAddresses(path); };
    ManageBooks = [] { ShowAddressBookManager(); };
}

std::vector<TEnvAddress> TEditAddrBookFrm::SelectedAddresses() const
{
    std::vector<TEnvAddress> selected;
    // A disabled list holds only the placeholder row, so nothing counts as selected.
    if (!m_addrLstBx->isEnabled())
        return selected;
    // The list rows are in the same order as m_addresses, so row i is address i.
    for (size_t i = 0; i < m_addresses.size(); ++i) {
        const QListWidgetItem* item = m_addrLstBx->item(static_cast<int>(i));
        if (item && item->isSelected())
            selected.push_back(m_addresses[i]);
    }
    return selected;
}

void TEditAddrBookFrm::RefreshBooks()
{
    m_books = ListAddressBooks(m_folder);
    // The excluded book is removed before the shown one is looked up, so it can never be shown.
    if (const int32_t excluded = FindAddressBook(m_books, m_excludedBook); excluded >= 0)
        m_books.erase(m_books.begin() + excluded);
    // The book shown stays by path, else by name, else the first.
    int32_t shown = FindAddressBook(m_books, m_book);
    if (shown < 0)
        shown = FindAddressBookByName(m_books, AddressBookName(m_book));
    const bool any = !m_books.empty();
    // For example, with books X and Y and m_book matching neither by path nor by name, shown
    // becomes 0 and X is shown. With no books, shown is -1 and m_book becomes empty.
    shown = any ? std::max(0, shown) : -1;
    m_book = any ? m_books[static_cast<size_t>(shown)] : std::string();
    {
        // clear, addItem and setCurrentIndex all emit currentIndexChanged. m_updating makes
        // BookCmbBxChange ignore them, so LoadBook runs only once, afterwards.
        const bool wasUpdating = std::exchange(m_updating, true);
        const TScopeGuard restore([this, wasUpdating] { m_updating = wasUpdating; });
        m_bookCmbBx->clear();
        for (const std::string& book : m_books)
            m_bookCmbBx->addItem(QString::fromStdString(AddressBookName(book)));
        if (!any)
            m_bookCmbBx->addItem(QString::fromLatin1(NoBooksText));
        m_bookCmbBx->setEnabled(any);
        // With no books, index 0 is the placeholder row.
        m_bookCmbBx->setCurrentIndex(std::max(0, shown));
    }
    LoadBook();
}

void TEditAddrBookFrm::BookCmbBxChange()
{
    if (m_updating)
        return;
    const int32_t index = m_bookCmbBx->currentIndex();
    // The placeholder row has no book behind it, and -1 arrives while the box is cleared; both are
    // ignored.
    if (index < 0 || index >= static_cast<int32_t>(m_books.size()))
        return;
    m_book = m_books[static_cast<size_t>(index)];
    LoadBook();
}

void TEditAddrBookFrm::LoadBook()
{
    m_addresses.clear();
    m_unreadable = false;
    if (!m_book.empty()) {
        // Read errors arrive as std::system_error. The book is then marked unreadable so that edit
        // mode cannot confirm it.
        try {
            ReadAddressBook(m_book, m_addresses);
        } catch (const std::system_error& error) {
            m_unreadable = true;
            ShowError(error.what());
        }
    }
    int32_t highlighted = 0;
    // The last row whose title matches wins: with titles A, B, A and last title A, row 2 is
    // highlighted. With no match, row 0 is highlighted.
    for (size_t i = 0; i < m_addresses.size(); ++i) {
        if (!m_lastTitle.empty() && m_addresses[i].Title == m_lastTitle)
            highlighted = static_cast<int32_t>(i);
    }
    ShowAddresses(highlighted);
}

void TEditAddrBookFrm::ShowAddresses(int32_t highlighted)
{
    {
        // Clearing and refilling the list emits selection signals, and the flag keeps
        // UpdateControls out until all rows are in place.
        const bool wasUpdating = std::exchange(m_updating, true);
        const TScopeGuard restore([this, wasUpdating] { m_updating = wasUpdating; });
        m_addrLstBx->clear();
        for (const TEnvAddress& address : m_addresses)
            m_addrLstBx->addItem(QString::fromStdU16String(address.Title));
        const bool any = !m_addresses.empty();
        // An empty list gets one placeholder row and is disabled, so the placeholder can be
        // neither selected nor edited.
        if (!any) {
            const bool noBooks = Choosing() && m_books.empty();
            m_addrLstBx->addItem(QString::fromLatin1(noBooks ? NoBooksText : NoAddressesText));
        }
        m_addrLstBx->setEnabled(any);
        if (any) {
            // A requested row outside the list is pulled in: 7 with three addresses gives row 2,
            // and -1 gives row 0. ClearAndSelect leaves that row as the only selection.
            const int32_t row =
                std::clamp(highlighted, 0, static_cast<int32_t>(m_addresses.size()) - 1);
            m_addrLstBx->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
            m_addrLstBx->scrollToItem(m_addrLstBx->item(row));
        }
    }
    UpdateControls();
}

void TEditAddrBookFrm::UpdateControls()
{
    if (m_updating)
        return;
    const std::vector<TEnvAddress> selected = SelectedAddresses();
    // Edit and ChooseOne use single selection, so the current row is the one shown.
    const bool single = m_mode != TMode::ChooseMany;
    const int32_t current = m_addrLstBx->currentRow();
    const bool hasCurrent = m_addrLstBx->isEnabled() && current >= 0 &&
                            current < static_cast<int32_t>(m_addresses.size());
    // In ChooseMany the address text appears only when exactly one row is selected. Two or more
    // rows leave it blank and disable Modify.
    const bool oneShown = single ? hasCurrent : selected.size() == 1;
    m_selAddrMemo->setPlainText(
        oneShown
            ? QString::fromStdU16String(single ? m_addresses[static_cast<size_t>(current)].Address
                                               : selected.front().Address)
            : QString());
    m_selAddrMemo->setEnabled(oneShown);
    m_modifyBtn->setEnabled(oneShown);
    m_delBtn->setEnabled(!selected.empty());
    if (TDlgButton* ok = DlgButtons().RowButtons()[bkOk])
        ok->setEnabled(Choosing() ? !m_addresses.empty() : !m_unreadable);
}

void TEditAddrBookFrm::AddrLstBxDblClick()
{
    if (Choosing()) {
        // While choosing, a double click confirms through the OK button, but only when OK is
        // enabled.
        if (TDlgButton* ok = DlgButtons().RowButtons()[bkOk]; ok && ok->isEnabled())
            ok->click();
        return;
    }
    ModifyBtnClick();
}

void TEditAddrBookFrm::NewBtnClick()
{
    if (!EditOneAddress)
        return;
    std::u16string title;
    std::u16string address;
    if (!EditOneAddress(title, address))
        return;
    // Nothing is written here. PlaceAddress returns the row the new entry went to, and that row is
    // highlighted.
    const size_t placed =
        PlaceAddress(m_addresses, m_addresses.size(), { std::move(title), std::move(address) });
    ShowAddresses(static_cast<int32_t>(placed));
}

void TEditAddrBookFrm::ModifyBtnClick()
{
    // A double click with Ctrl or Shift held is a selection, not a wish to edit.
    if (QApplication::keyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier))
        return;
    const int32_t row = m_addrLstBx->currentRow();
    // Modify must be enabled and the current row must be a real address, not the placeholder.
    if (!EditOneAddress || !m_modifyBtn->isEnabled() || row < 0 ||
        row >= static_cast<int32_t>(m_addresses.size()))
        return;
    // A copy is edited, so cancelling leaves the list untouched.
    TEnvAddress edited = m_addresses[static_cast<size_t>(row)];
    if (!EditOneAddress(edited.Title, edited.Address))
        return;
    ShowAddresses(static_cast<int32_t>(
        PlaceAddress(m_addresses, static_cast<size_t>(row), std::move(edited))));
}

void TEditAddrBookFrm::DelBtnClick()
{
    if (SelectedAddresses().empty())
        return;
    if (MessageDialogOptional("Are you sure that you want to delete the selected address(es)?",
                              mtConfirm, DeleteAddressesMessage) != mrYes)
        return;
    // first holds the lowest selected row, and RowAfterRemoval picks the row to highlight from it,
    // kept at 0 or above.
    int32_t first = -1;
    std::vector<TEnvAddress> kept;
    for (size_t i = 0; i < m_addresses.size(); ++i) {
        if (m_addrLstBx->item(static_cast<int>(i))->isSelected()) {
            if (first < 0)
                first = static_cast<int32_t>(i);
        } else {
            // Items are tested by row before anything is removed, so the indexes still match
            // m_addresses.
            kept.push_back(std::move(m_addresses[i]));
        }
    }
    m_addresses = std::move(kept);
    ShowAddresses(std::max(0, RowAfterRemoval(first, static_cast<int32_t>(m_addresses.size()))));
}

void TEditAddrBookFrm::AppendAddresses(const std::vector<TEnvAddress>& added)
{
    const int32_t current = m_addrLstBx->currentRow();
    // The title is remembered rather than the row, because appending and removing duplicates can
    // move rows.
    const std::u16string currentTitle =
        current >= 0 && current < static_cast<int32_t>(m_addresses.size())
            ? m_addresses[static_cast<size_t>(current)].Title
            : std::u16string();
    m_addresses.insert(m_addresses.end(), added.begin(), added.end());
    DeduplicateAddresses(m_addresses);
    int32_t highlighted = 0;
    for (size_t i = 0; i < m_addresses.size(); ++i) {
        // The last entry with that title wins. With no current row, the empty title is looked for,
        // and row 0 is the fallback.
        if (m_addresses[i].Title == currentTitle)
            highlighted = static_cast<int32_t>(i);
    }
    ShowAddresses(highlighted);
}

void TEditAddrBookFrm::ImportFromBook()
{
    // One book or none means only the edited book exists, so there is nothing to import from.
    if (ListAddressBooks(m_folder).size() <= 1) {
        ShowInformation(NoOtherBookMessage);
        return;
    }
    std::vector<TEnvAddress> chosen;
    if (ChooseFromOtherBook && ChooseFromOtherBook(chosen))
        AppendAddresses(chosen);
}

void TEditAddrBookFrm::ImportFromCsv()
{
    if (!AskCsvFile || !ImportCsv)
        return;
    const std::optional<std::string> path = AskCsvFile();
    if (!path)
        return;
    const std::optional<std::vector<TEnvAddress>> imported = ImportCsv(*path);
    if (!imported)
        return;
    AppendAddresses(*imported);
    // The count is of the addresses the import returned, before duplicates were dropped.
    ShowInformation(
        FillPlaceholder("Imported %d address(es).", "%d", std::to_string(imported->size())));
}

void TEditAddrBookFrm::ManageBtnClick()
{
    if (ManageBooks)
        ManageBooks();
    // The manager may have added, removed or renamed books, so the choosing modes reload the list.
    // Edit mode keeps its book.
    if (Choosing())
        RefreshBooks();
}
