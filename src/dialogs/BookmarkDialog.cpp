/*
 * Implements the Bookmarks dialog: the constructor builds a name box above a list of the
 * document's bookmark names and a sort choice, fills the list through FillList and wires the list,
 * box and radio buttons to the private helpers. Typing in the box highlights the first name that
 * starts with the text. Up and Down pressed in the box move the highlight and copy that name into
 * the box, and a click in the list copies the clicked name. m_updating is raised while the form
 * sets the list's current row itself, so that currentRowChanged does not overwrite what the user
 * typed. OK or a double click runs NameAccepted against the list, and ShowBookmarkDialog hands
 * back the name in the document's code page.
 */
#include "dialogs/BookmarkDialog.h"

#include "controls/DlgButtons.h"
#include "controls/WorkArea.h"
#include "foundation/CodePages.h"
#include "foundation/CommandNumbers.h"
#include "foundation/CommandState.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "model/Doc.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

namespace {

constexpr int32_t Margin = 10;
constexpr int32_t RowGap = 14;
// The name box takes at most 40 characters.
constexpr int32_t MaxNameLength = 40;
constexpr int32_t DefaultWidth = 300;
constexpr int32_t DefaultHeight = 340;

constexpr std::string_view NoNameText = "Please specify a name for the bookmark.";
// FormatMessageText fills %s with the typed name.
constexpr std::string_view UnknownBookmarkText =
    "The \"%s\" bookmark could not be found in this document.";

// The order comes from one bit of the internal options: clear means by name, set means by position
// in the document.
bool SortedByName()
{
    return (GetOptions().Internal.Flags & TInternalOptions::ifBookmarksByPosition) == 0;
}

// Bookmark names are held as bytes in the default code page and are widened to UTF-16 for Qt;
// Name() converts back the same way.
QString NameText(const std::string& name)
{
    const std::u16string wide = AnsiToWide(name, GetDefaultCodePage());
    return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

// Bookmark names compare without regard to case, as the document looks them up.
int FindName(const QListWidget& list, const QString& name)
{
    // Gives the first matching row, or -1 when none matches; of names differing only in case, the
    // earlier row wins.
    for (int row = 0; row < list.count(); ++row) {
        if (list.item(row)->text().compare(name, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

} // namespace

TBookmarkForm::TBookmarkForm(TDoc& doc, const std::string& name, QWidget* owner)
    : TStdDlgForm(owner), m_doc(doc)
{
    setWindowTitle(QStringLiteral("Bookmarks"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    m_nameEdt = new QLineEdit(this);
    m_nameEdt->setMaxLength(MaxNameLength);
    auto* nameLbl = new QLabel(QStringLiteral("Bookmark &name:"), this);
    nameLbl->setBuddy(m_nameEdt);
    m_list = new QListWidget(this);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* sortLbl = new QLabel(QStringLiteral("Sort by:"), this);
    m_byName = new QRadioButton(QStringLiteral("Na&me"), this);
    m_byLocation = new QRadioButton(QStringLiteral("&Location"), this);
    auto* sortRow = new QHBoxLayout;
    sortRow->addWidget(sortLbl);
    sortRow->addWidget(m_byName);
    sortRow->addWidget(m_byLocation);
    sortRow->addStretch();

    auto* grid = new QGridLayout(this);
    const TDlgButtons& row = DlgButtons();
    // The bottom margin leaves room for the standard row of dialog buttons below the grid.
    grid->setContentsMargins(Margin, Margin, Margin, row.BottomMargin + row.ButtonHeight + RowGap);
    grid->addWidget(nameLbl, 0, 0);
    grid->addWidget(m_nameEdt, 1, 0);
    grid->addWidget(m_list, 2, 0);
    grid->addLayout(sortRow, 3, 0);
    grid->setRowStretch(2, 1);

    (SortedByName() ? m_byName : m_byLocation)->setChecked(true);
    m_nameEdt->setText(NameText(name));
    // FillList highlights the given name when the list holds it, else row 0.
    FillList(m_nameEdt->text());
    // With no bookmarks at all OK starts disabled.
    DlgButtons().RowButtons()[bkOk]->setEnabled(m_list->count() > 0);

    // The filter sees Up and Down before the line edit does; see eventFilter.
    m_nameEdt->installEventFilter(this);
    connect(m_nameEdt, &QLineEdit::textEdited, this, &TBookmarkForm::NameEdited);
    // A click, or a move with the keys inside the list, puts the name into the box.
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { CopyItem(m_list->row(item)); });
    // Skipped while m_updating, so a highlight made while typing leaves the typed prefix in the
    // box.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int current) {
        if (!m_updating)
            CopyItem(current);
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        CopyItem(m_list->row(item));
        // With the list as sender, DlgButtonClick takes the double-click path, which checks the
        // name and calls accept itself.
        DlgButtonClick(m_list);
    });
    connect(m_byName, &QRadioButton::clicked, this, [this] { SortClick(true); });
    connect(m_byLocation, &QRadioButton::clicked, this, [this] { SortClick(false); });

    m_nameEdt->setFocus();
    // At least 300 by 340, more if the layout asks for it, then centred on the work area.
    resize(std::max(DefaultWidth, sizeHint().width()), std::max(DefaultHeight, sizeHint().height()));
    const QRect workArea = GetWorkArea();
    move(workArea.center() - QPoint(width() / 2, height() / 2));
}

std::string TBookmarkForm::Name() const
{
    return WideToAnsi(m_nameEdt->text().toStdU16String(), GetDefaultCodePage());
}

void TBookmarkForm::FillList(const QString& highlighted)
{
    m_updating = true;
    // The field list is updated before the name lists are read.
    m_doc.UpdateFieldList();
    m_list->clear();
    for (const TBookmarkName& bookmark :
         SortedByName() ? m_doc.SortedBookmarkNames : m_doc.BookmarkNames)
        m_list->addItem(NameText(bookmark.Name));
    m_updating = false;
    // An empty or unknown name makes FindName return -1, which becomes row 0; Highlight ignores
    // that row when the list is empty.
    Highlight(std::max(FindName(*m_list, highlighted), 0));
}

void TBookmarkForm::Highlight(int row)
{
    // Rows out of range are ignored. m_updating stops currentRowChanged from copying the row into
    // the box.
    if (row < 0 || row >= m_list->count())
        return;
    m_updating = true;
    m_list->setCurrentRow(row);
    m_list->scrollToItem(m_list->item(row));
    m_updating = false;
}

void TBookmarkForm::NameEdited(const QString& text)
{
    // The match is a case-insensitive prefix: with Alpha, Chapter1 and chart, typing "ch"
    // highlights Chapter1. An empty box matches every name and so highlights row 0. With no match
    // the highlight stays put, and the typed text is never replaced.
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->text().startsWith(text, Qt::CaseInsensitive)) {
            Highlight(row);
            return;
        }
    }
}

void TBookmarkForm::MoveHighlight(int delta)
{
    if (m_list->count() == 0)
        return;
    const int current = m_list->currentRow();
    // With no current row, row 0 is taken whatever the direction; otherwise the step is clamped,
    // so with 5 rows Down on row 4 gives clamp(5, 0, 4) = 4.
    const int row = current < 0 ? 0 : std::clamp(current + delta, 0, m_list->count() - 1);
    Highlight(row);
    // Highlight suppresses the copy, so the name is copied here on purpose.
    CopyItem(row);
}

void TBookmarkForm::CopyItem(int row)
{
    if (row < 0 || row >= m_list->count())
        return;
    m_nameEdt->setText(m_list->item(row)->text());
}

void TBookmarkForm::SortClick(bool byName)
{
    // Clicking the order already in force does nothing; otherwise the command runs and the list is
    // refilled in the order SortedByName then reports.
    if (byName == SortedByName())
        return;
    ExecuteCommand(byName ? cmSortBookmarksByName : cmSortBookmarksByLocation);
    // The current text is read before FillList clears the list, so the same name stays highlighted
    // after re-sorting.
    QListWidgetItem* current = m_list->currentItem();
    // The document keeps its names in both orders: its field list needs no rebuilding.
    FillList(current ? current->text() : QString());
}

bool TBookmarkForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_nameEdt && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Up and Down are consumed by returning true, so the line edit does not act on them; all
        // other events go to the base filter.
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            MoveHighlight(key->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    return TStdDlgForm::eventFilter(watched, event);
}

bool TBookmarkForm::NameAccepted()
{
    const QString name = m_nameEdt->text();
    std::string refusal;
    // The check runs against the list's rows, case-insensitively: "intro" is accepted when the
    // list holds "Intro".
    if (name.isEmpty())
        refusal = NoNameText;
    else if (FindName(*m_list, name) < 0)
        refusal = FormatMessageText(UnknownBookmarkText, { name.toStdString() });
    if (refusal.empty())
        return true;
    // Clears the OK result that a row-button press has already set, so the dialog stays open while
    // the message shows.
    SetModalResult(0);
    ShowInformation(refusal);
    m_nameEdt->setFocus();
    return false;
}

void TBookmarkForm::DlgButtonClick(QObject* sender)
{
    // A press of a row button has set the modal result already; a double click has not.
    const bool fromRow = qobject_cast<TDlgButton*>(sender) != nullptr;
    // Cancel closes without checking the name.
    if (fromRow && DlgButtons().LastClicked() == bkCancel)
        return;
    // For a row button, the modal result already set closes the dialog once the name passes; a
    // double click has to call accept itself.
    if (NameAccepted() && !fromRow)
        accept();
}

bool ShowBookmarkDialog(TDoc& doc, std::string& name)
{
    TBookmarkForm form(doc, name);
    if (form.exec() != mrOk)
        return false;
    // The caller's name changes only on OK.
    name = form.Name();
    return true;
}
