/*
 * Shows a Control Board list page in a Qt list widget and passes the user's actions back to the
 * document. RefreshList asks the field list model for a plan, and ApplyRefreshPlan carries it out:
 * it fills the rows, moves the highlight and scrolls, or it shows one disabled placeholder row.
 * m_applying marks these changes made by the code, so the signal handlers don't store them. The
 * user's own highlight and scrolling are stored in the listed document's view state. Hovering
 * previews a field's range in the document and shows a hint for rows too wide to read, and keys
 * drive type-ahead, navigation and deletion.
 */
#include "panels/BoardListPanel.h"

#include "foundation/CommandState.h"
#include "foundation/ScopeGuard.h"
#include "foundation/UiScale.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "model/DocumentHost.h"
#include "model/TextPosition.h"
#include "panels/PanelHintWindow.h"

#include <algorithm>

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

// Where a row's text stands in the row.
constexpr int TextLeft = 3;
// TextLeft and TextTop also place the hint's text, so that it covers the row's text exactly.
constexpr int TextTop = 1;
// The room between a hint's frame and its text.
constexpr int HintMargin = 2;
// The row height at the user-interface font's base size.
constexpr int BaseRowHeight = 20;
// A row narrower than its text and this much room is shown whole by the hint.
constexpr int TextRoom = 6;
constexpr int ListFontSize = 9;

bool IsNavigationKey(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
           key == Qt::Key_PageDown || key == Qt::Key_Home || key == Qt::Key_End;
}

// Shift and Ctrl extend or keep the selection as the list moves; other modifiers belong
// to the hot keys.
bool OnlySelectionModifiers(Qt::KeyboardModifiers modifiers)
{
    // The keypad modifier is allowed as well, so the keypad's arrows, Home and End count as
    // navigation.
    return (modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier | Qt::KeypadModifier)) == 0;
}

bool IsTypedCharacter(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers commandKeys =
        Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // Ctrl, Alt or Meta make a key a command rather than type-ahead; the text must also pass the
    // type-ahead rule, so Enter, Tab and the blank are left out.
    return (event.modifiers() & commandKeys) == 0 &&
           TTypeAhead::IsTypeAheadCharacter(event.text().toStdU16String());
}

bool IsPlainDelete(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Delete &&
           (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

// Draws the rows: the text, a type-ahead prefix inverted, the highlighted row framed.
class TBoardListDelegate : public QStyledItemDelegate
{
public:
    explicit TBoardListDelegate(TBoardListPanel& panel)
        : QStyledItemDelegate(&panel), m_panel(panel)
    {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // The guard restores the painter on every return, the early one for a disabled list or the
        // placeholder included.
        painter->save();
        const TScopeGuard restore([painter] { painter->restore(); });
        const QPalette& colours = m_panel.palette();
        const bool enabled = m_panel.isEnabled();
        // A disabled list draws no selection and greys its text, which is how the placeholder
        // appears.
        const bool selected = enabled && (option.state & QStyle::State_Selected);
        const QColor background = colours.color(selected ? QPalette::Highlight : QPalette::Base);
        QColor ink = colours.color(selected ? QPalette::HighlightedText : QPalette::Text);
        if (!enabled)
            ink = colours.color(QPalette::Disabled, QPalette::Text);
        const QRect& rect = option.rect;
        painter->fillRect(rect, background);

        const QString text = index.data(Qt::DisplayRole).toString();
        const QFontMetrics metrics(m_panel.font());
        const QPoint origin(rect.left() + TextLeft, rect.top() + TextTop);
        painter->setFont(m_panel.font());
        painter->setPen(ink);
        const QRect textRect(origin, QPoint(rect.right(), rect.bottom()));
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
        painter->drawText(textRect, flags, text);

        // The placeholder row gets neither the type-ahead mark nor the highlight frame.
        if (!enabled || !m_panel.ShowsItems())
            return;
        const std::u16string& prefix = m_panel.m_typeAhead.Prefix();
        // The matched prefix is inverted over the first prefix.size() characters of the displayed
        // text; both strings count UTF-16 units, so the prefix "ap" inverts two characters.
        if (!prefix.empty() &&
            BeginsWithIgnoringCase(m_panel.m_model.RowText(index.row()), prefix)) {
            const QString head = text.left(static_cast<qsizetype>(prefix.size()));
            const QRect headRect(origin, QSize(metrics.horizontalAdvance(head), metrics.height()));
            painter->fillRect(headRect, ink);
            painter->setPen(background);
            painter->drawText(headRect, flags, head);
        }
        // The current row gets a dotted frame; adjusting by -1 keeps its right and bottom edges
        // inside the row.
        if (index.row() == m_panel.currentRow()) {
            QPen frame(ink);
            frame.setStyle(Qt::DotLine);
            painter->setPen(frame);
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(rect.adjusted(0, 0, -1, -1));
        }
    }

    // No width of its own: a row is as wide as the list shows it.
    QSize sizeHint(const QStyleOptionViewItem& /*option*/,
                   const QModelIndex& /*index*/) const override
    {
        // With uniform item sizes this one height serves every row, and VisibleRows divides by the
        // same value.
        return { 0, m_panel.RowHeight() };
    }

private:
    TBoardListPanel& m_panel;
};

TBoardListPanel::TBoardListPanel(QWidget* board, TFieldListModel& model, const char* placeholder,
                                 int32_t deleteCommand)
    : QListWidget(board), m_model(model), m_placeholder(QString::fromLatin1(placeholder)),
      m_deleteCommand(deleteCommand), m_hint(new TPanelHintWindow(this))
{
    setFont(QFont(QStringLiteral("Arial"), ListFontSize));
    setItemDelegate(new TBoardListDelegate(*this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setResizeMode(QListView::Adjust);
    // Scrolling per item makes the scroll bar's value a row number, which both the stored first
    // row and the plans use.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tracking on the widget and its viewport delivers mouse moves with no button held, which the
    // hover preview and the hints need.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setDragEnabled(false);
    // The user's highlight and scrolling are the document's view of the page.
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        // Moves made while a plan is applied are not remembered, nor are moves on the placeholder
        // or on a document other than the one the rows came from.
        TDoc* doc = m_applying || !m_showsItems ? nullptr : ListedActiveDocument();
        if (doc && row >= 0 && row < m_model.RowCount())
            m_model.RememberedField(*doc) = m_model.RowFieldId(row);
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int row) {
        if (TDoc* doc = m_applying || !m_showsItems ? nullptr : ListedActiveDocument())
            m_model.StoredFirstRow(*doc) = row;
    });
}

TBoardListPanel::~TBoardListPanel()
{
    // The page's half is gone: the list's own teardown must not call into it.
    m_applying = true;
    // The handlers are dropped before QListWidget's own teardown can emit the signals they hear.
    // Ending the preview gives the document its selection back.
    disconnect(this, nullptr, this, nullptr);
    verticalScrollBar()->disconnect(this);
    EndPreview();
}

QWidget* TBoardListPanel::WheelTarget()
{
    return this;
}

void TBoardListPanel::RepaintPage()
{
    viewport()->update();
}

int32_t TBoardListPanel::SelectedCount() const
{
    return m_showsItems ? static_cast<int32_t>(selectionModel()->selectedRows().size()) : 0;
}

int32_t TBoardListPanel::HighlightRow() const
{
    return m_showsItems ? currentRow() : -1;
}

int TBoardListPanel::RowHeight() const
{
    return ScaleToUiFont(BaseRowHeight);
}

int32_t TBoardListPanel::VisibleRows() const
{
    // Counts whole rows only: a 130-pixel viewport with 20-pixel rows holds 6. The count is never
    // less than 1.
    return std::max(1, viewport()->height() / RowHeight());
}

TListView TBoardListPanel::ShownView() const
{
    return { HighlightRow(), verticalScrollBar()->value(), VisibleRows() };
}

std::vector<bool> TBoardListPanel::SelectedRows() const
{
    // One entry for each row of the widget; empty while the placeholder shows.
    std::vector<bool> rows(static_cast<size_t>(m_showsItems ? count() : 0), false);
    if (!m_showsItems)
        return rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows[static_cast<size_t>(index.row())] = true;
    return rows;
}

void TBoardListPanel::ApplyRefreshPlan(const TListRefreshPlan& plan)
{
    if (plan.Change == TListChange::Placeholder) {
        ShowPlaceholder();
        return;
    }
    // A None plan touches nothing here, but the list may still be enabled below.
    if (plan.Change != TListChange::None) {
        m_applying = true;
        // The guard clears m_applying on every exit, so the user's later highlight and scrolling
        // are remembered again.
        const TScopeGuard applied([this] { m_applying = false; });
        HideHint();
        TakePanelColours();
        const bool itemsChanged = plan.Change == TListChange::Items;
        if (itemsChanged)
            FillRows();
        // A selection of several rows is the user's, and stays; one row follows the
        // highlight.
        MoveHighlight(plan.HighlightRow, itemsChanged || SelectedCount() <= 1);
        // The range of the scroll bar must follow new rows before the row is set.
        executeDelayedItemsLayout();
        verticalScrollBar()->setValue(plan.FirstVisibleRow);
    }
    // A list that an earlier placeholder disabled is enabled again once it shows items.
    if (m_showsItems && !isEnabled())
        setEnabled(true);
}

void TBoardListPanel::ShowPlaceholder()
{
    m_applying = true;
    const TScopeGuard applied([this] { m_applying = false; });
    HideHint();
    EndPreview();
    m_typeAhead.Clear();
    TakePanelColours();
    // The placeholder row is rebuilt only when items are shown or the row count isn't one, so
    // repeated calls leave the list alone.
    if (m_showsItems || count() != 1) {
        clear();
        addItem(m_placeholder);
        m_showsItems = false;
    }
    if (isEnabled())
        Disable();
}

void TBoardListPanel::Disable()
{
    // Focus leaves the list before it is disabled. It goes to the board when the list had it;
    // otherwise the active document's window takes the focus.
    if (hasFocus()) {
        if (QWidget* board = parentWidget())
            board->setFocus(Qt::OtherFocusReason);
    } else if (TDoc* doc = GetActiveDoc()) {
        FocusDocumentWindow(*doc);
    }
    setEnabled(false);
}

void TBoardListPanel::FillRows()
{
    clear();
    QStringList texts;
    const int32_t rows = m_model.RowCount();
    texts.reserve(rows);
    for (int32_t row = 0; row < rows; ++row)
        texts.push_back(RowLine(row));
    addItems(texts);
    m_showsItems = true;
}

void TBoardListPanel::MoveHighlight(int32_t row, bool selectionFollows)
{
    if (row < 0 || row >= count())
        return;
    // ClearAndSelect makes the highlighted row the only selection. Otherwise only the current
    // index moves, and NoUpdate keeps the user's selection of several rows.
    if (selectionFollows)
        setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    else
        selectionModel()->setCurrentIndex(model()->index(row, 0), QItemSelectionModel::NoUpdate);
}

// The list's background is the board's panel colour, also below the last row.
void TBoardListPanel::TakePanelColours()
{
    const QWidget* board = parentWidget();
    const QColor panel =
        (board ? board->palette() : QApplication::palette()).color(QPalette::Window);
    // Skipped when the colour already matches, so a refresh doesn't set the palette each time.
    if (palette().color(QPalette::Base) == panel)
        return;
    QPalette colours = palette();
    colours.setColor(QPalette::Base, panel);
    colours.setColor(QPalette::Window, panel);
    setPalette(colours);
}

QString TBoardListPanel::RowLine(int32_t row) const
{
    return QString::fromStdU16String(m_model.RowLine(row));
}

TDoc* TBoardListPanel::ListedActiveDocument() const
{
    TDoc* doc = GetActiveDoc();
    // Null unless the active document is the one the rows were taken from, so row numbers never
    // index another document's fields.
    return doc && doc == m_model.Document() ? doc : nullptr;
}

void TBoardListPanel::RefreshList()
{
    TDoc* doc = GetActiveDoc();
    if (doc) {
        ApplyRefreshPlan(m_model.Refresh(*doc, ShownView()));
        return;
    }
    // With no document, the next refresh must refill the rows whatever it finds. The placeholder
    // is shown only while items are shown or the list is still enabled.
    m_model.ForceRebuild();
    if (m_showsItems || isEnabled())
        ShowPlaceholder();
}

TField* TBoardListPanel::HighlightedField(TDoc*& doc) const
{
    doc = ListedActiveDocument();
    const int32_t row = HighlightRow();
    TField* field = doc && row >= 0 && row < m_model.RowCount()
                        ? doc->FieldById(m_model.RowFieldId(row))
                        : nullptr;
    // The document and the field are either both set or both null.
    if (!field)
        doc = nullptr;
    return field;
}

void TBoardListPanel::DeleteSelectedRows(TDeleteFields deleteFields)
{
    TDoc* doc = ListedActiveDocument();
    if (!doc)
        return;
    const std::vector<bool> selected = SelectedRows();
    std::vector<int32_t> fieldIds;
    for (size_t row = 0; row < selected.size(); ++row) {
        // The row check keeps a selection beyond the model's rows from indexing it.
        if (selected[row] && static_cast<int32_t>(row) < m_model.RowCount())
            fieldIds.push_back(m_model.RowFieldId(static_cast<int32_t>(row)));
    }
    if (fieldIds.empty())
        return;
    // The kept row is numbered as before the deletion, so its field id is taken now, while the
    // rows still match; the id is 0 when every row goes.
    const int32_t kept = RowKeptAfterDeletion(selected, HighlightRow());
    deleteFields(*doc, fieldIds,
                 kept >= 0 && kept < m_model.RowCount() ? m_model.RowFieldId(kept) : 0);
    RefreshPage();
}

void TBoardListPanel::FocusDocumentWindow(TDoc& doc)
{
    if (doc.DocForm)
        doc.DocForm->FocusView();
}

// --- Hover preview and hint -------------------------------------------------------------

void TBoardListPanel::EndPreview()
{
    // Only a preview this panel started is ended, and the selection is restored only while the
    // document is still previewing.
    if (!m_previewing)
        return;
    m_previewing = false;
    TDoc* doc = GetActiveDoc();
    if (doc && doc->SelectionPreviewState != 0)
        doc->RestorePreviewedSelection();
}

void TBoardListPanel::UpdateHoverPreview(int32_t row)
{
    TDoc* doc = ListedActiveDocument();
    if (!doc) {
        EndPreview();
        return;
    }
    // MayPreviewOnHover is also told whether a header or footer is being edited.
    const bool mayPreview = m_showsItems && row >= 0 && row < m_model.RowCount() &&
                            MayPreviewOnHover(*this, doc->EditedHeaderFooter != nullptr);
    TField* field = mayPreview ? doc->FieldById(m_model.RowFieldId(row)) : nullptr;
    TTextRange range;
    // With no field, or with the caret already at the range's start, any running preview ends
    // instead.
    if (!field || !HoverPreviewRange(*doc, *field, range)) {
        EndPreview();
        return;
    }
    doc->PreviewSelection(range, TDoc::TNeedsSymbols::No);
    m_previewing = true;
}

void TBoardListPanel::UpdateHint(int32_t row)
{
    if (!m_showsItems || row < 0 || row >= count()) {
        HideHint();
        return;
    }
    // Moving within the row whose hint is already showing keeps that hint.
    if (row == m_hintRow && m_hint->isVisible())
        return;
    const QString text = RowLine(row);
    // Only a row too wide for the viewport gets a hint. Text 200 pixels wide needs 206, so it gets
    // a hint in a 190-pixel viewport but none in a 210-pixel one.
    if (fontMetrics().horizontalAdvance(text) + TextRoom <= viewport()->width()) {
        HideHint();
        return;
    }
    const QRect rowRect = visualItemRect(item(row));
    const QRect global(viewport()->mapToGlobal(rowRect.topLeft()), rowRect.size());
    // The hint's text stands where the row shows its beginning.
    const int width = fontMetrics().horizontalAdvance(text) + 2 * HintMargin + 2;
    // With TextLeft 3 and HintMargin 2, the hint starts at the row's left edge, and its text,
    // offset 3 inside it, lands on the row's text. It starts one pixel above the row and is two
    // pixels taller.
    const QRect place(global.left() + TextLeft - 1 - HintMargin, global.top() - 1, width,
                      global.height() + 2);
    m_hint->ShowAt(text, font(), place, QPoint(1 + HintMargin, 1 + TextTop));
    m_hintRow = row;
}

void TBoardListPanel::HideHint()
{
    m_hintRow = -1;
    m_hint->hide();
}

// --- Keys and mouse ---------------------------------------------------------------------

bool TBoardListPanel::event(QEvent* event)
{
    // Accepting ShortcutOverride for Delete, navigation keys and typed characters makes Qt deliver
    // them here as key presses instead of to application shortcuts.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        const bool ours = IsPlainDelete(key) ||
                          (IsNavigationKey(key.key()) && OnlySelectionModifiers(key.modifiers())) ||
                          IsTypedCharacter(key);
        if (ours) {
            event->accept();
            return true;
        }
    }
    return QListWidget::event(event);
}

void TBoardListPanel::keyPressEvent(QKeyEvent* event)
{
    HideHint();
    if (IsPlainDelete(*event)) {
        // Delete runs the command number the page was built with.
        ExecuteCommand(m_deleteCommand);
        event->accept();
        return;
    }
    if (IsNavigationKey(event->key())) {
        // Navigation ends the type-ahead search before the list moves.
        ClearTypeAhead();
        QListWidget::keyPressEvent(event);
        return;
    }
    if (IsTypedCharacter(*event)) {
        TypeCharacter(event->text());
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void TBoardListPanel::TypeCharacter(const QString& text)
{
    if (!m_showsItems)
        return;
    const int32_t row = m_typeAhead.Type(
        text.toStdU16String(), m_model.RowCount(), [this](int32_t r) { return m_model.RowText(r); },
        HighlightRow());
    // -1 leaves the highlight where it is; the repaint still draws the new inverted prefix.
    if (row >= 0)
        setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    viewport()->update();
}

void TBoardListPanel::ClearTypeAhead()
{
    if (m_typeAhead.Prefix().empty())
        return;
    m_typeAhead.Clear();
    viewport()->update();
}

void TBoardListPanel::mousePressEvent(QMouseEvent* event)
{
    ClearTypeAhead();
    HideHint();
    QListWidget::mousePressEvent(event);
}

void TBoardListPanel::mouseMoveEvent(QMouseEvent* event)
{
    const int32_t row = indexAt(event->position().toPoint()).row();
    UpdateHoverPreview(row);
    UpdateHint(row);
    QListWidget::mouseMoveEvent(event);
}

void TBoardListPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListWidget::mouseDoubleClickEvent(event);
    // The default handling runs first. A left double click on a row, not on empty space, then goes
    // to the selection.
    if (event->button() == Qt::LeftButton && m_showsItems &&
        indexAt(event->position().toPoint()).isValid())
        GoToSelected();
}

void TBoardListPanel::leaveEvent(QEvent* event)
{
    // Leaving the list ends the preview, so the document shows its own selection again, and hides
    // the hint.
    EndPreview();
    HideHint();
    QListWidget::leaveEvent(event);
}

void TBoardListPanel::focusOutEvent(QFocusEvent* event)
{
    ClearTypeAhead();
    QListWidget::focusOutEvent(event);
}

void TBoardListPanel::hideEvent(QHideEvent* event)
{
    EndPreview();
    HideHint();
    QListWidget::hideEvent(event);
}

void TBoardListPanel::scrollContentsBy(int dx, int dy)
{
    // Rows move under the hint when the list scrolls, so the hint is hidden.
    HideHint();
    QListWidget::scrollContentsBy(dx, dy);
}
