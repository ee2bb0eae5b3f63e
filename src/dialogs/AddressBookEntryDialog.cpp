/*
 * Shows a modal form for one address: its title, its multi-line text and, when the caller asks for
 * the book choice, a combo box of the address books found in a folder. The constructor builds the
 * layout, fills the combo and hooks two signals: typing in the memo trims the text to the allowed
 * length, and the program becoming active again lists the books anew. Callers read Title, Address
 * and BookPath after the dialog closes. The OK click is checked in DlgButtonClick, which keeps the
 * form open while the title or the address is empty.
 */
#include "dialogs/AddressBookEntryDialog.h"

#include "controls/DlgButtons.h"
#include "controls/WorkArea.h"
#include "foundation/MessageDialog.h"
#include "foundation/ScopeGuard.h"
#include "output/AddressBook.h"
#include "output/AddressBookFolder.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

constexpr int32_t ClientWidth = 420;
constexpr int32_t MemoHeight = 96;
constexpr int32_t Margin = 10;
constexpr int32_t RowGap = 14;

const char* const NoBooksText = "(No Address Books available)";
const char* const ExampleAddress =
    "Example:\nJohn Smith\n12 Main Street\nSpringfield, IL 62704\nUSA";

} // namespace

TEditAddrForm::TEditAddrForm(const std::u16string& title, const std::u16string& address,
                             TBookChoice bookChoice, const std::string& folder, QWidget* owner)
    : TStdDlgForm(owner), m_folder(folder), m_bookChoice(bookChoice == TBookChoice::Shown)
{
    // An empty incoming title is taken to mean a new entry, so the caption depends only on it and
    // not on the address text.
    setWindowTitle(title.empty() ? QStringLiteral("New Address")
                                 : QStringLiteral("Modify Address"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* titleLbl = new QLabel(
        QStringLiteral("Address &Title (e.g., \"Milky Way Co.\" or \"My Home Address\"):"), this);
    m_titleEdt = new QLineEdit(QString::fromStdU16String(title), this);
    m_titleEdt->setMaxLength(static_cast<int>(MaxAddressTitleLength));
    titleLbl->setBuddy(m_titleEdt);
    auto* addrLbl = new QLabel(QStringLiteral("&Address:"), this);
    m_addrMemo = new QPlainTextEdit(this);
    m_addrMemo->setPlainText(QString::fromStdU16String(address));
    m_addrMemo->setTabChangesFocus(true);
    m_addrMemo->setFixedHeight(MemoHeight);
    addrLbl->setBuddy(m_addrMemo);
    auto* exampleLbl = new QLabel(QString::fromLatin1(ExampleAddress), this);
    exampleLbl->setEnabled(false);
    exampleLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* grid = new QGridLayout(this);
    const TDlgButtons& row = DlgButtons();
    // The bottom margin leaves room for the standard button row below the grid, so the layout
    // never runs under the buttons.
    grid->setContentsMargins(Margin, Margin, Margin, row.BottomMargin + row.ButtonHeight + RowGap);
    grid->addWidget(titleLbl, 0, 0, 1, 2);
    grid->addWidget(m_titleEdt, 1, 0, 1, 2);
    // Rows 2 and 5 hold no widgets and act as fixed gaps between groups of controls.
    grid->setRowMinimumHeight(2, Margin / 2);
    grid->addWidget(addrLbl, 3, 0, 1, 2);
    grid->addWidget(m_addrMemo, 4, 0);
    grid->addWidget(exampleLbl, 4, 1);
    // Only the memo column stretches, so the example label keeps its natural width beside it.
    grid->setColumnStretch(0, 1);
    if (m_bookChoice) {
        auto* bookLbl = new QLabel(QStringLiteral("Address &Book:"), this);
        m_bookCmbBx = new QComboBox(this);
        bookLbl->setBuddy(m_bookCmbBx);
        grid->setRowMinimumHeight(5, Margin / 2);
        grid->addWidget(bookLbl, 6, 0, 1, 2);
        grid->addWidget(m_bookCmbBx, 7, 0);
        // Connected only with the book choice, since RefreshBooks has no combo box to fill
        // otherwise.
        connect(qApp, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state == Qt::ApplicationActive)
                        RefreshBooks();
                });
        RefreshBooks();
    }

    connect(m_addrMemo, &QPlainTextEdit::textChanged, this, &TEditAddrForm::LimitAddressLength);

    // The width is at least ClientWidth but grows when the layout needs more; the height is the
    // layout's own.
    resize(std::max(ClientWidth, sizeHint().width()), sizeHint().height());
    const QRect workArea = GetWorkArea();
    move(workArea.center() - QPoint(width() / 2, height() / 2));
}

std::u16string TEditAddrForm::Title() const
{
    return m_titleEdt->text().toStdU16String();
}

std::u16string TEditAddrForm::Address() const
{
    // The memo's paragraphs come back separated by LF; the books keep CR LF.
    return BlankEmptyAddressLines(m_addrMemo->toPlainText().toStdU16String());
}

std::string TEditAddrForm::BookPath() const
{
    // With no book choice the combo box was never created.
    if (!m_bookCmbBx)
        return {};
    const int32_t index = m_bookCmbBx->currentIndex();
    // When no books exist the combo box shows one placeholder item at index 0 while m_books is
    // empty, so this range check returns an empty path for it.
    if (index < 0 || index >= static_cast<int32_t>(m_books.size()))
        return {};
    return m_books[static_cast<size_t>(index)];
}

void TEditAddrForm::RefreshBooks()
{
    if (!m_bookCmbBx)
        return;
    // The old path is read before m_books is replaced, because BookPath indexes into the current
    // list.
    const std::string selected = BookPath();
    m_books = ListAddressBooks(m_folder);
    m_bookCmbBx->clear();
    for (const std::string& book : m_books)
        m_bookCmbBx->addItem(QString::fromStdString(AddressBookName(book)));
    const bool any = !m_books.empty();
    if (!any)
        m_bookCmbBx->addItem(QString::fromLatin1(NoBooksText));
    m_bookCmbBx->setEnabled(any);
    // OK is disabled while no book exists, so the dialog cannot be confirmed without a target
    // book.
    if (TDlgButton* ok = DlgButtons().RowButtons()[bkOk])
        ok->setEnabled(any);
    // A book that is missing from the new list, or no earlier choice at all, gives -1, and max
    // turns that into the first row.
    const int32_t kept = selected.empty() ? -1 : FindAddressBook(m_books, selected);
    m_bookCmbBx->setCurrentIndex(std::max(0, kept));
}

void TEditAddrForm::LimitAddressLength()
{
    const QString text = m_addrMemo->toPlainText();
    if (text.size() <= static_cast<qsizetype>(MaxAddressLength))
        return;
    // Blocks textChanged while the text is replaced, so this handler is not run again by its own
    // change.
    const QSignalBlocker quiet(m_addrMemo);
    m_addrMemo->setPlainText(
        QString::fromStdU16String(CutText(text.toStdU16String(), MaxAddressLength)));
    // Replacing the text puts the cursor back at the start; moving it to the end lets typing go on
    // where it was cut.
    m_addrMemo->moveCursor(QTextCursor::End);
}

void TEditAddrForm::DlgButtonClick(QObject* sender)
{
    // Only clicks of the dialog-row buttons are checked here; any other sender goes to the base
    // handler.
    if (!qobject_cast<TDlgButton*>(sender)) {
        TStdDlgForm::DlgButtonClick(sender);
        return;
    }
    if (DlgButtons().LastClicked() != bkOk)
        return;
    if (m_titleEdt->text().isEmpty()) {
        // Setting the modal result to 0 is what refuses the OK, so the user can fill in the
        // missing field that gets the focus.
        SetModalResult(0);
        ShowWarning("Please specify address title.");
        m_titleEdt->setFocus();
        return;
    }
    if (IsEmptyAddress(m_addrMemo->toPlainText().toStdU16String())) {
        SetModalResult(0);
        ShowWarning("Please specify address.");
        m_addrMemo->setFocus();
    }
}
