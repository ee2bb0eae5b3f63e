/*
 * The single Go To tool window. It is kept in a QPointer, created by ShowGoToDialog and refreshed
 * when it is activated, when the number box changes, and when RefreshGoToDialog is called. Refresh
 * lists the kinds for the active document's view mode. It then shows either the number box or the
 * bookmark combo with its sort buttons, and sets the buttons from the place that FindGoToPlace
 * reports. Go and Previous hide the document caret, move it with GoToObject, GoToPreviousObject or
 * GoToBookmark, and then AfterMove shows the caret again and refreshes. m_updating silences the
 * signal handlers while the form writes its own controls.
 */
#include "dialogs/GoToDialog.h"

#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "controls/WorkArea.h"
#include "foundation/CodePages.h"
#include "foundation/CommandNumbers.h"
#include "foundation/CommandState.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "model/DocumentHost.h"
#include "model/MainFormServices.h"

#include <algorithm>
#include <limits>

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t Margin = 10;
constexpr int32_t Gap = 8;
constexpr int32_t KindListWidth = 130;
constexpr int32_t KindListHeight = 150;
constexpr int32_t NumberBoxWidth = 220;
// The window first shows with its bottom edge this many status-bar heights above the
// main window's bottom edge.
constexpr uint8_t StatusBarHeightsBelow = 1;
constexpr int KindRole = Qt::UserRole;

constexpr const char* InvalidNumberText = "The specified number is invalid.";

// A function-local QPointer becomes null by itself when the form is deleted. ShowGoToDialog then
// makes a new form, and RefreshGoToDialog and GoToFormInstance see nullptr.
QPointer<TGoToForm>& Instance()
{
    static QPointer<TGoToForm> form;
    return form;
}

QString Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Bookmark names are narrow strings; they are widened through the default code page here, and
// GoToBtnClick narrows the chosen name back through the same code page.
QString AnsiText(const std::string& text)
{
    const std::u16string wide = AnsiToWide(text, GetDefaultCodePage());
    return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

// The flag set means bookmarks are ordered by position, so a clear flag means by name.
bool BookmarksByName()
{
    return (GetOptions().Internal.Flags & TInternalOptions::ifBookmarksByPosition) == 0;
}

} // namespace

TGoToForm::TGoToForm(QWidget* owner) : TFloatingNonModalForm(owner)
{
    setWindowTitle(QStringLiteral("Go To"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    SetHelpTopic(HelpTopicId);
    SetDockOffset(StatusBarHeightsBelow);
    CreateControls();
    // Placed before it first shows: it needs its size by then.
    adjustSize();
}

void TGoToForm::CreateControls()
{
    m_kindList = new QListWidget(this);
    m_kindList->setFixedWidth(KindListWidth);
    m_kindList->setMinimumHeight(KindListHeight);
    auto* kindLbl = new QLabel(QStringLiteral("G&o to:"), this);
    kindLbl->setBuddy(m_kindList);
    m_numEdt = new TUpDownEdit(this);
    m_numEdt->setMinimumWidth(NumberBoxWidth);
    m_numEdt->SetMin(1);
    m_numEdt->SetIncrement(1);
    // Steps of any size are clamped: the box itself checks no range.
    m_numEdt->SetRangeCheck(false);
    // The box may stay blank. A blank box is what GoToControlsFor gets as numberEmpty, and it is
    // the text that asks for the next object.
    m_numEdt->SetEmpty(true);
    m_numLbl = new QLabel(this);
    m_numLbl->setBuddy(m_numEdt);
    m_nameCmbBx = new QComboBox(this);
    m_nameCmbBx->setMinimumWidth(NumberBoxWidth);
    m_sortLbl = new QLabel(QStringLiteral("&Sort bookmarks by:"), this);
    m_byName = new QRadioButton(QStringLiteral("Na&me"), this);
    m_byLocation = new QRadioButton(QStringLiteral("&Location"), this);
    m_sortLbl->setBuddy(m_byName);
    m_prevBtn = new QPushButton(QStringLiteral("&Previous"), this);
    m_goBtn = new QPushButton(QStringLiteral("&Go"), this);
    m_goBtn->setDefault(true);
    m_closeBtn = new QPushButton(QStringLiteral("Close"), this);
    // Only Go is the default button, so Enter never presses Previous or Close.
    for (QPushButton* button : { m_prevBtn, m_closeBtn })
        button->setAutoDefault(false);

    auto* sortRow = new QHBoxLayout;
    sortRow->addWidget(m_byName);
    sortRow->addWidget(m_byLocation);
    sortRow->addStretch();
    // The spin button stands right of the number box, outside the layout.
    const int spinRoom = m_numEdt->SpinButton()->sizeHint().width() + Gap;
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(m_numEdt);
    numberRow->addSpacing(spinRoom);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(m_nameCmbBx);
    nameRow->addSpacing(spinRoom);
    auto* right = new QVBoxLayout;
    right->addWidget(m_numLbl);
    right->addLayout(numberRow);
    right->addLayout(nameRow);
    right->addSpacing(Gap);
    right->addWidget(m_sortLbl);
    right->addLayout(sortRow);
    right->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_prevBtn);
    buttons->addWidget(m_goBtn);
    buttons->addWidget(m_closeBtn);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(Margin, Margin, Margin, Margin);
    grid->setHorizontalSpacing(Margin + Gap);
    grid->addWidget(kindLbl, 0, 0);
    grid->addWidget(m_kindList, 1, 0);
    grid->addLayout(right, 1, 1);
    grid->addLayout(buttons, 2, 0, 1, 2);

    // Refresh sets rows itself through FillKinds while m_updating is set, and clear() reports row
    // -1; both are ignored. A choice by the user reads the kind from the item's KindRole data and
    // clears the number box.
    connect(m_kindList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_updating || row < 0)
            return;
        m_kind = static_cast<TGoToKind>(m_kindList->item(row)->data(KindRole).toInt());
        SetupForm();
    });
    // Each edit refreshes the form, so the go button switches between "&Next" and "&Go" and its
    // enabled state follows the typed text.
    connect(m_numEdt, &QLineEdit::textChanged, this, [this] {
        if (!m_updating)
            Refresh();
    });
    connect(m_byName, &QRadioButton::clicked, this, [this] { SortByRadBtnClick(true); });
    connect(m_byLocation, &QRadioButton::clicked, this, [this] { SortByRadBtnClick(false); });
    connect(m_prevBtn, &QPushButton::clicked, this, &TGoToForm::PrevBtnClick);
    connect(m_goBtn, &QPushButton::clicked, this, &TGoToForm::GoToBtnClick);
    connect(m_closeBtn, &QPushButton::clicked, this, &TGoToForm::CloseBtnClick);
}

// The items are rebuilt only when the kinds or their order differ from those shown, compared
// through each item's KindRole value. If m_kind is no longer listed, for example when a view
// change removes it, the first listed kind becomes the chosen one.
void TGoToForm::FillKinds(uint8_t viewMode)
{
    const std::vector<TGoToKind> kinds = GoToKindsForView(viewMode);
    const bool same =
        m_kindList->count() == static_cast<int>(kinds.size()) &&
        std::ranges::all_of(kinds, [this, row = 0](TGoToKind kind) mutable {
            return m_kindList->item(row++)->data(KindRole).toInt() == static_cast<int>(kind);
        });
    if (!same) {
        m_kindList->clear();
        for (TGoToKind kind : kinds) {
            auto* item = new QListWidgetItem(Text(GoToKindItem(kind)), m_kindList);
            item->setData(KindRole, static_cast<int>(kind));
        }
    }
    // The chosen kind stays chosen while it is listed.
    auto chosen = std::ranges::find(kinds, m_kind);
    if (chosen == kinds.end()) {
        chosen = kinds.begin();
        m_kind = *chosen;
    }
    // Refresh has m_updating set, so the currentRowChanged this may raise does not call SetupForm
    // again.
    m_kindList->setCurrentRow(static_cast<int>(chosen - kinds.begin()));
}

void TGoToForm::SelectKind(TGoToKind kind)
{
    m_kind = kind;
    Refresh();
}

// The box is cleared with m_updating set so that textChanged does not refresh mid-change; one
// Refresh follows.
void TGoToForm::SetupForm()
{
    {
        m_updating = true;
        const TScopeGuard reacting([this] { m_updating = false; });
        m_numEdt->clear();
    }
    Refresh();
}

// m_updating stays set for the whole rebuild, and the guard clears it on every return path.
// Without an active document, view mode 0 is used, the list is disabled and both buttons are off.
void TGoToForm::Refresh()
{
    m_updating = true;
    const TScopeGuard reacting([this] { m_updating = false; });
    TDoc* doc = GetActiveDoc();
    FillKinds(doc ? doc->ViewMode : 0);
    const bool bookmarks = m_kind == TGoToKind::Bookmark;
    m_numLbl->setText(Text(GoToKindPrompt(m_kind)));
    // The label's mnemonic moves focus to whichever control is visible.
    m_numLbl->setBuddy(bookmarks ? static_cast<QWidget*>(m_nameCmbBx) : m_numEdt);
    m_numEdt->setVisible(!bookmarks);
    m_numEdt->PlaceSpinButton();
    m_nameCmbBx->setVisible(bookmarks);
    m_sortLbl->setVisible(bookmarks);
    m_byName->setVisible(bookmarks);
    m_byLocation->setVisible(bookmarks);
    // The radio buttons are rewritten from the options on each refresh, so they follow the flag
    // even when it changes elsewhere.
    m_byName->setChecked(BookmarksByName());
    m_byLocation->setChecked(!BookmarksByName());
    m_kindList->setEnabled(doc != nullptr);
    if (!doc) {
        m_prevBtn->setEnabled(false);
        m_goBtn->setEnabled(false);
    } else if (bookmarks) {
        RefreshBookmarks(*doc);
    } else {
        RefreshNumbered(*doc);
    }
}

// The combo is refilled only when the names differ, which keeps the user's selection across
// refreshes; a refill selects the first name, or nothing when there are none. Previous is always
// off for bookmarks.
void TGoToForm::RefreshBookmarks(TDoc& doc)
{
    QStringList names;
    for (const std::string& name : GoToBookmarkNames(doc))
        names.push_back(AnsiText(name));
    QStringList shown;
    for (int i = 0; i < m_nameCmbBx->count(); ++i)
        shown.push_back(m_nameCmbBx->itemText(i));
    if (shown != names) {
        m_nameCmbBx->clear();
        m_nameCmbBx->addItems(names);
        m_nameCmbBx->setCurrentIndex(names.isEmpty() ? -1 : 0);
    }
    m_prevBtn->setEnabled(false);
    m_goBtn->setText(QStringLiteral("&Go"));
    m_goBtn->setEnabled(!names.isEmpty());
}

void TGoToForm::RefreshNumbered(TDoc& doc)
{
    // The edit holds int32 values, so the maximum is clamped to 1..INT32_MAX. A place with Maximum
    // 0 gives 1, and 5,000,000,000 gives 2,147,483,647; range checking is off, so the text itself
    // is not limited.
    const TGoToPlace place = FindGoToPlace(doc, m_kind);
    m_numEdt->SetMax(static_cast<int32_t>(
        std::clamp<int64_t>(place.Maximum, 1, std::numeric_limits<int32_t>::max())));
    const TGoToControls controls = GoToControlsFor(m_kind, place, m_numEdt->text().isEmpty());
    m_prevBtn->setEnabled(controls.PreviousEnabled);
    m_goBtn->setText(controls.GoIsNext ? QStringLiteral("&Next") : QStringLiteral("&Go"));
    m_goBtn->setEnabled(controls.GoEnabled);
}

// Returns early when no document is active or the button is disabled. The caret is hidden while it
// moves and is shown again only if this window is active.
void TGoToForm::GoToBtnClick()
{
    TDoc* doc = GetActiveDoc();
    if (!doc || !m_goBtn->isEnabled())
        return;
    if (m_kind == TGoToKind::Bookmark) {
        const QString name = m_nameCmbBx->currentText();
        if (name.isEmpty())
            return;
        ShowDocumentCaret(false);
        doc->GoToBookmark(WideToAnsi(name.toStdU16String(), GetDefaultCodePage()), false, nullptr);
        ShowDocumentCaret(isActiveWindow());
        // A bookmark jump refreshes the form and returns focus to the combo instead of going
        // through AfterMove.
        Refresh();
        m_nameCmbBx->setFocus();
        return;
    }
    ShowDocumentCaret(false);
    const TGoToOutcome outcome = GoToObject(*doc, m_kind, m_numEdt->text().toStdU16String());
    // On Invalid the caret is shown again, a warning appears and the text is selected for
    // retyping. Nothing and Moved both go through AfterMove.
    if (outcome == TGoToOutcome::Invalid) {
        ShowDocumentCaret(isActiveWindow());
        ShowWarning(InvalidNumberText);
        m_numEdt->setFocus();
        m_numEdt->selectAll();
        return;
    }
    AfterMove();
}

void TGoToForm::PrevBtnClick()
{
    TDoc* doc = GetActiveDoc();
    if (!doc || m_kind == TGoToKind::Bookmark)
        return;
    ShowDocumentCaret(false);
    // The outcome is not checked; AfterMove runs in every case.
    GoToPreviousObject(*doc, m_kind);
    AfterMove();
}

// The main window is asked to update its interface after the caret moved. Refresh then recomputes
// the place, so Previous and Next follow the new position.
void TGoToForm::AfterMove()
{
    ShowDocumentCaret(isActiveWindow());
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
    Refresh();
    m_numEdt->setFocus();
}

void TGoToForm::CloseBtnClick()
{
    hide();
}

void TGoToForm::SortByRadBtnClick(bool byName)
{
    // Refresh's setChecked calls arrive with m_updating set, and a click on the order already in
    // force changes nothing; both are ignored.
    if (m_updating || byName == BookmarksByName())
        return;
    // The order is written to the shared options, the main window's interface is updated, and
    // Refresh then reorders the combo through GoToBookmarkNames.
    uint32_t& flags = GetOptions().Internal.Flags;
    if (byName)
        flags &= ~TInternalOptions::ifBookmarksByPosition;
    else
        flags |= TInternalOptions::ifBookmarksByPosition;
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->UpdateUI();
    Refresh();
}

void TGoToForm::ShowDocumentCaret(bool shown)
{
    TDoc* doc = GetActiveDoc();
    // Acts on the active document's form only when it has one.
    if (doc && doc->DocForm)
        doc->DocForm->ShowCaretWithoutFocus(shown);
}

bool TGoToForm::event(QEvent* event)
{
    switch (event->type()) {
    // The active document or its layout may have changed while this window was inactive, so
    // activation refreshes the form and shows the document caret without taking focus;
    // deactivation hides it.
    case QEvent::WindowActivate:
        Refresh();
        ShowDocumentCaret(true);
        break;
    case QEvent::WindowDeactivate:
        ShowDocumentCaret(false);
        break;
    default:
        break;
    }
    return TFloatingNonModalForm::event(event);
}

void ShowGoToDialog(uint8_t objectKind)
{
    const TDoc* doc = GetActiveDoc();
    // An edited header or footer is left through its command before the window is used.
    if (doc && doc->EditedHeaderFooter)
        ExecuteCommand(cmHeaderFooter);
    QPointer<TGoToForm>& form = Instance();
    if (!form)
        form = new TGoToForm(MainFormWidget());
    // A kind the list does not know chooses its first item, as an unlisted one does.
    form->SelectKind(objectKind < GoToKindCount ? static_cast<TGoToKind>(objectKind)
                                                : TGoToKind::Page);
    // SelectKind has already refreshed the form. A visible window is only raised and activated,
    // while a hidden one is shown floating at its docked place.
    if (form->isVisible()) {
        form->raise();
        form->activateWindow();
    } else {
        form->ShowFloating();
    }
    // Focus goes to the control that the chosen kind shows.
    if (form->Kind() == TGoToKind::Bookmark)
        form->NameCmbBx()->setFocus();
    else
        form->NumUpDnEdt()->setFocus();
}

TGoToForm* GoToFormInstance()
{
    return Instance().data();
}

void RefreshGoToDialog()
{
    if (TGoToForm* form = Instance().data(); form && form->isVisible())
        form->Refresh();
}

void FreeGoToForm()
{
    // Deleting through the QPointer nulls it; when no form exists this deletes nullptr and does
    // nothing.
    delete Instance().data();
}
