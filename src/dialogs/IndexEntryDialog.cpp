/*
 * Builds the Mark/Modify Index Entry dialog from an XE instruction and hands back the edited one.
 * The constructor lays out the controls and fills them through ShowState from the core's record;
 * State reads them back into a record, which CheckIndexEntry judges when Mark or Mark All is
 * pressed, and Instruction builds the new text from the same record. An event filter ties focus to
 * the reference type: entering the cross-reference or bookmark box checks that box's radio button.
 * EditIndexEntry runs the form modally on the active document and maps its modal result to the
 * field services' codes.
 */
#include "dialogs/IndexEntryDialog.h"

#include "commands/FieldDialogServices.h"
#include "controls/WorkArea.h"
#include "foundation/CodePages.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The help topic is this value plus the mode, so Mark and Modify have neighbouring topics.
constexpr int32_t HelpTopicIndexEntry = 37650;
constexpr int32_t Margin = 10;
constexpr int32_t DefaultWidth = 420;
// The edits beside the reference types start this far right of the radio buttons' column.
constexpr int32_t SubControlIndent = 20;

// The bookmark names in the order the Bookmarks page lists them.
QStringList BookmarkNames(TDoc& doc)
{
    doc.UpdateFieldList();
    // An internal option flag chooses between the document's own order of bookmarks and its sorted
    // list.
    const bool byPosition =
        (GetOptions().Internal.Flags & TInternalOptions::ifBookmarksByPosition) != 0;
    const int32_t codePage = GetDefaultCodePage();
    QStringList names;
    for (const TBookmarkName& bookmark : byPosition ? doc.BookmarkNames : doc.SortedBookmarkNames)
        names.push_back(QString::fromStdU16String(AnsiToWide(bookmark.Name, codePage)));
    return names;
}

bool IsKeyboardEntry(const QFocusEvent& event)
{
    // Tab and mnemonic shortcuts count here. Shift+Tab arrives as Qt::BacktabFocusReason and a
    // mouse click as Qt::MouseFocusReason, so the event filter carries neither on into the box.
    return event.reason() == Qt::TabFocusReason || event.reason() == Qt::ShortcutFocusReason;
}

} // namespace

TXEForm::TXEForm(const std::u16string& instruction, int32_t mode, TDoc* doc, QWidget* owner)
    : TFormEx(owner), m_doc(doc)
{
    // Any mode other than IndexEntryModeModify is shown as Mark.
    const bool modify = mode == IndexEntryModeModify;
    setWindowTitle(modify ? QStringLiteral("Modify Index Entry")
                          : QStringLiteral("Mark Index Entry"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpTopic(HelpTopicIndexEntry + mode);

    m_entry = new QLineEdit(this);
    auto* entryLbl = new QLabel(QStringLiteral("Index &entry:"), this);
    entryLbl->setBuddy(m_entry);
    auto* noteLbl = new QLabel(QStringLiteral("Separate subentries with colons. For example, "
                                              "\"mammals:bears\" or \"mammals:bears:brown bear\""),
                               this);
    noteLbl->setWordWrap(true);

    auto* referenceBox = new QGroupBox(QStringLiteral("Reference type:"), this);
    m_currentPage = new QRadioButton(QStringLiteral("Current &page"), referenceBox);
    m_crossRef = new QRadioButton(QStringLiteral("&Cross-reference:"), referenceBox);
    m_crossRefEdt = new QLineEdit(referenceBox);
    m_pageRange = new QRadioButton(QStringLiteral("Page &range"), referenceBox);
    m_bookmark = new QComboBox(referenceBox);
    m_bookmark->setEditable(true);
    // NoInsert keeps a typed name out of the list; the name stays in the edit, and State reads it
    // from currentText.
    m_bookmark->setInsertPolicy(QComboBox::NoInsert);
    // A typed name stays as typed: no completion from the list.
    m_bookmark->setCompleter(nullptr);
    // Without a document the list stays empty, and only a typed name can be given.
    if (m_doc)
        m_bookmark->addItems(BookmarkNames(*m_doc));
    auto* bookmarkLbl = new QLabel(QStringLiteral("Book&mark:"), referenceBox);
    bookmarkLbl->setBuddy(m_bookmark);
    auto* referenceGrid = new QGridLayout(referenceBox);
    referenceGrid->addWidget(m_currentPage, 0, 0, 1, 3);
    referenceGrid->addWidget(m_crossRef, 1, 0, 1, 2);
    referenceGrid->addWidget(m_crossRefEdt, 1, 2);
    referenceGrid->addWidget(m_pageRange, 2, 0, 1, 3);
    referenceGrid->addWidget(bookmarkLbl, 3, 1);
    referenceGrid->addWidget(m_bookmark, 3, 2);
    // Column 0 holds only the indent. The radio buttons span it, the bookmark label starts in
    // column 1, and the boxes fill the stretching column 2.
    referenceGrid->setColumnMinimumWidth(0, SubControlIndent);
    referenceGrid->setColumnStretch(2, 1);

    auto* formatBox = new QGroupBox(QStringLiteral("Format page number in"), this);
    m_bold = new QCheckBox(QStringLiteral("&bold"), formatBox);
    m_italic = new QCheckBox(QStringLiteral("&italic"), formatBox);
    auto* formatRow = new QHBoxLayout(formatBox);
    formatRow->addWidget(m_bold);
    formatRow->addWidget(m_italic);
    formatRow->addStretch();

    m_markBtn = new QPushButton(modify ? QStringLiteral("OK") : QStringLiteral("Mark"), this);
    // Enter presses Mark, and the other two buttons do not take over the default when they receive
    // focus.
    m_markBtn->setDefault(true);
    m_markAllBtn = new QPushButton(QStringLiteral("Mark &All"), this);
    m_markAllBtn->setAutoDefault(false);
    // Modifying one entry has nothing to mark elsewhere; OK takes Mark All's place.
    m_markAllBtn->setVisible(!modify);
    m_cancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelBtn->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_markBtn);
    buttons->addWidget(m_markAllBtn);
    buttons->addWidget(m_cancelBtn);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Margin, Margin, Margin, Margin);
    column->addWidget(entryLbl);
    column->addWidget(m_entry);
    column->addWidget(noteLbl);
    column->addSpacing(Margin / 2);
    column->addWidget(referenceBox);
    column->addWidget(formatBox);
    column->addStretch();
    column->addSpacing(Margin / 2);
    column->addLayout(buttons);

    ShowState(IndexEntryStateFromInstruction(instruction));

    // Both the combo box and its line edit are watched, so focus reaching either one chooses the
    // page range.
    for (QObject* watched : std::initializer_list<QObject*> {
             m_crossRefEdt, m_bookmark, m_bookmark->lineEdit(), m_crossRef, m_pageRange })
        watched->installEventFilter(this);
    // A click on either button also moves focus into its box, where the filter checks the button
    // again.
    connect(m_crossRef, &QRadioButton::clicked, this, [this] { m_crossRefEdt->setFocus(); });
    connect(m_pageRange, &QRadioButton::clicked, this, [this] { m_bookmark->setFocus(); });
    connect(m_markBtn, &QPushButton::clicked, this,
            [this] { MarkClick(TIndexEntryAction::Mark); });
    connect(m_markAllBtn, &QPushButton::clicked, this,
            [this] { MarkClick(TIndexEntryAction::MarkAll); });
    connect(m_cancelBtn, &QPushButton::clicked, this, [this] {
        SetModalResult(mrCancel);
        CloseWithModalResult();
    });

    m_entry->setFocus();
    // The window is at least DefaultWidth wide and as tall as the layout asks, and it is centred
    // on the work area.
    resize(std::max(DefaultWidth, sizeHint().width()), sizeHint().height());
    const QRect workArea = GetWorkArea();
    move(workArea.center() - QPoint(width() / 2, height() / 2));
}

void TXEForm::ShowState(const TIndexEntryState& state)
{
    m_entry->setText(QString::fromStdU16String(state.EntryText));
    m_crossRefEdt->setText(QString::fromStdU16String(state.CrossReference));
    // setCurrentText on the editable box sets the edit text even when the name is not in the list.
    m_bookmark->setCurrentText(QString::fromStdU16String(state.Bookmark));
    switch (state.Reference) {
    case TIndexEntryReference::CurrentPage:
        m_currentPage->setChecked(true);
        break;
    case TIndexEntryReference::CrossReference:
        m_crossRef->setChecked(true);
        break;
    case TIndexEntryReference::PageRange:
        m_pageRange->setChecked(true);
        break;
    }
    m_bold->setChecked(state.Bold);
    m_italic->setChecked(state.Italic);
}

TIndexEntryState TXEForm::State() const
{
    TIndexEntryState state;
    state.EntryText = m_entry->text().toStdU16String();
    // Cross-reference is tested first, then page range; with neither checked, the record says
    // current page.
    state.Reference = m_crossRef->isChecked()    ? TIndexEntryReference::CrossReference
                      : m_pageRange->isChecked() ? TIndexEntryReference::PageRange
                                                 : TIndexEntryReference::CurrentPage;
    state.CrossReference = m_crossRefEdt->text().toStdU16String();
    state.Bookmark = m_bookmark->currentText().toStdU16String();
    state.Bold = m_bold->isChecked();
    state.Italic = m_italic->isChecked();
    return state;
}

bool TXEForm::eventFilter(QObject* watched, QEvent* event)
{
    // Only focus-in events are acted on. Every event still goes on to TFormEx, so none is consumed
    // here.
    if (event->type() != QEvent::FocusIn)
        return TFormEx::eventFilter(watched, event);
    // Entering a reference type's box chooses that type; entering the type's button from
    // the keyboard goes on into its box. Shift+Tab out of the box stops on the button, so
    // that the user can leave backwards.
    if (watched == m_crossRefEdt) {
        m_crossRef->setChecked(true);
    } else if (watched == m_bookmark || watched == m_bookmark->lineEdit()) {
        m_pageRange->setChecked(true);
    } else if (IsKeyboardEntry(*static_cast<QFocusEvent*>(event))) {
        if (watched == m_crossRef)
            m_crossRefEdt->setFocus(Qt::TabFocusReason);
        else if (watched == m_pageRange)
            m_bookmark->setFocus(Qt::TabFocusReason);
    }
    return TFormEx::eventFilter(watched, event);
}

void TXEForm::MarkClick(TIndexEntryAction action)
{
    const TIndexEntryVerdict verdict =
        CheckIndexEntry(State(), action, [this](const std::u16string& name) {
            return m_doc && m_doc->FindBookmark(name) != nullptr;
        });
    switch (verdict.Kind) {
    case TIndexEntryVerdict::TKind::Refuse:
        ShowInformation(verdict.Message);
        FocusControl(verdict.Control);
        return;
    case TIndexEntryVerdict::TKind::Ask:
        // Any answer but Yes keeps the dialog open and puts the focus on the bookmark box.
        if (MessageDialog(verdict.Message, mtConfirm, ButtonSet({ mbYes, mbNo })) != mrYes) {
            FocusControl(verdict.Control);
            return;
        }
        break;
    case TIndexEntryVerdict::TKind::Accept:
        break;
    }
    // Mark All closes with mrAll, and Mark or OK closes with mrOk; EditIndexEntry tells them apart
    // by this result.
    SetModalResult(action == TIndexEntryAction::MarkAll ? mrAll : mrOk);
    CloseWithModalResult();
}

void TXEForm::FocusControl(TIndexEntryControl control)
{
    switch (control) {
    case TIndexEntryControl::None:
        return;
    // A ReferenceType refusal comes only from Mark All with a cross-reference or page range
    // chosen, so one of these two buttons is checked.
    case TIndexEntryControl::ReferenceType:
        (m_crossRef->isChecked() ? m_crossRef : m_pageRange)->setFocus();
        return;
    case TIndexEntryControl::EntryText:
        m_entry->setFocus();
        // The entry text is selected so that typing replaces the refused text.
        m_entry->selectAll();
        return;
    case TIndexEntryControl::CrossReference:
        m_crossRefEdt->setFocus();
        return;
    case TIndexEntryControl::Bookmark:
        m_bookmark->setFocus();
        m_bookmark->lineEdit()->selectAll();
        return;
    }
}

int32_t EditIndexEntry(std::u16string& instruction, int32_t mode)
{
    // The form lives on the stack, so its controls still exist after exec returns, when
    // Instruction reads them.
    TXEForm form(instruction, mode, GetActiveDoc());
    const int32_t result = form.exec();
    // Any other result, Cancel included, leaves instruction untouched.
    if (result != mrOk && result != mrAll)
        return TFieldDialogServices::IndexEntryCancelled;
    instruction = form.Instruction();
    return result == mrAll ? TFieldDialogServices::IndexEntryMarkAll
                           : TFieldDialogServices::IndexEntryMark;
}
