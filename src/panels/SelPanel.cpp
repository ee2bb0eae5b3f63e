/*
 * Builds the Selection page of the Control Board in Qt: a caption label above a list whose rows
 * the page paints itself from the texts in its model. RefreshPage asks the model to refresh from
 * the active document and, only when that returns true, ShowRows sets the caption and resizes the
 * list to the model's row count. Moving the mouse over the list previews the hovered row's
 * fragment in the document; leaving the list, or hovering where no preview applies, ends a running
 * preview. Double-clicking a row moves the caret to its fragment and focuses the document window.
 */
#include "panels/SelPanel.h"

#include "documents/CommandTarget.h"
#include "foundation/UiScale.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"
#include "model/MainFormServices.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// The page's layout: the label and the list inset by this much, the list below the label.
constexpr int32_t PageInset = 2;
// Both the caption's height and the list's top edge; LayOut scales it to the UI font.
constexpr int32_t ListTop = 17;
// The row's texts stand this far from the row's sides and from each other.
constexpr int32_t RowTextGap = 3;

// Passes an explicit length, so the view needs no terminating zero.
QString ToQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Hands painting and sizing back to the page, so every row is the full list width and RowHeight
// tall.
class TSelRowDelegate : public QStyledItemDelegate
{
public:
    explicit TSelRowDelegate(TSelPanel& panel) : QStyledItemDelegate(&panel), m_panel(panel) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // Saving and restoring keeps the pen and fonts set by PaintRow from carrying over to the
        // next item drawn.
        painter->save();
        m_panel.PaintRow(*painter, option, index.row());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return { option.rect.width(), m_panel.RowHeight() };
    }

private:
    TSelPanel& m_panel;
};

// A page that does not preview while a header or footer is edited, when it lists locked
// fragments (they lie in the main text).
bool PreviewBlocked(const TDoc& doc)
{
    // Blocks only when both hold: locked fragments are listed and a header or footer is being
    // edited.
    return !doc.LockedFields.empty() && doc.EditedHeaderFooter != nullptr;
}

void EndPreview(TDoc& doc)
{
    // A zero state means no preview is running, so repeated calls with no preview do nothing.
    if (doc.SelectionPreviewState != 0)
        doc.RestorePreviewedSelection();
}

} // namespace

// --- The list -------------------------------------------------------------------------

TSelListBox::TSelListBox(TSelPanel& panel) : QListWidget(&panel), m_panel(panel)
{
    setMouseTracking(true);
    // Matches the delegate, which gives every row the same height.
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new TSelRowDelegate(panel));
}

void TSelListBox::mouseMoveEvent(QMouseEvent* event)
{
    QListWidget::mouseMoveEvent(event);
    TDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    // The field list is brought up to date before the blocking test and the row's range read it.
    doc->UpdateFieldList();
    if (MayPreviewOnHover(*this, PreviewBlocked(*doc))) {
        const int row = indexAt(event->position().toPoint()).row();
        TTextRange range;
        // indexAt gives row -1 off any item; only a previewable row returns here, and every other
        // path ends the preview.
        if (row >= 0 && SelectionRowPreviewRange(*doc, row, range)) {
            doc->PreviewSelection(range, TDoc::TNeedsSymbols::No);
            return;
        }
    }
    EndPreview(*doc);
}

void TSelListBox::leaveEvent(QEvent* event)
{
    QListWidget::leaveEvent(event);
    if (TDoc* doc = GetActiveDoc())
        EndPreview(*doc);
}

// --- The page -------------------------------------------------------------------------

TSelPanel::TSelPanel(QWidget* board) : QWidget(board)
{
    m_caption = new QLabel(this);
    m_caption->setTextFormat(Qt::PlainText);
    m_list = new TSelListBox(*this);
    m_list->hide();
    m_caption->setText(QString::fromStdString(SelectionPageCaption(m_model.Rows())));

    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        // Set by ShowRows while it rebuilds the list, so its own selection changes ask the main
        // form for no update.
        if (m_updating)
            return;
        // The page's commands act on the highlighted fragments.
        if (TMainFormServices* mainForm = GetMainForm())
            mainForm->RequestUpdate();
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { GoToFragment(m_list->row(item)); });
}

TSelPanel::~TSelPanel() = default;

void TSelPanel::RefreshPage()
{
    TDoc* doc = GetActiveDoc();
    // With no document, or when Refresh returns false, the list keeps what it shows.
    if (!doc || !m_model.Refresh(*doc))
        return;
    ShowRows();
}

void TSelPanel::ShowRows()
{
    const TSelectionRows& rows = m_model.Rows();
    QFont captionFont = font();
    captionFont.setBold(rows.Source != TSelectionSource::None);
    m_caption->setFont(captionFont);
    m_caption->setText(QString::fromStdString(SelectionPageCaption(rows)));
    if (rows.Source == TSelectionSource::None) {
        m_list->hide();
        return;
    }
    m_updating = true;
    m_list->setUpdatesEnabled(false);
    // Only locked fragments can be highlighted several at once, for the page's commands.
    m_list->setSelectionMode(rows.Source == TSelectionSource::Locked
                                 ? QAbstractItemView::ExtendedSelection
                                 : QAbstractItemView::SingleSelection);
    const int count = static_cast<int>(rows.Texts.size());
    // Items stay blank because PaintRow draws from the model, so only the count matters: with 5
    // items and 3 rows, items 4 and then 3 are removed from the end.
    while (m_list->count() > count)
        delete m_list->takeItem(m_list->count() - 1);
    while (m_list->count() < count)
        m_list->addItem(QString());
    m_list->setUpdatesEnabled(true);
    // Reused items do not change, so the viewport is repainted to pick up the model's new texts.
    m_list->viewport()->update();
    m_updating = false;
    m_list->show();
}

QWidget* TSelPanel::WheelTarget()
{
    return m_list;
}

std::vector<int32_t> TSelPanel::HighlightedRows() const
{
    std::vector<int32_t> rows;
    for (const QModelIndex& index : m_list->selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    return rows;
}

bool TSelPanel::HasSelectedLockedFragment() const
{
    return !ChosenLockedFragments().empty();
}

std::vector<TField*> TSelPanel::ChosenLockedFragments() const
{
    TDoc* doc = GetActiveDoc();
    // A hidden list means the rows' source is None, so nothing counts as chosen.
    if (!doc || !m_model.ReadFrom(*doc) || m_list->isHidden())
        return {};
    return LockedFragmentsOfRows(*doc, m_model.Rows(), HighlightedRows());
}

int TSelPanel::RowHeight() const
{
    return 2 * fontMetrics().height();
}

void TSelPanel::PaintRow(QPainter& painter, const QStyleOptionViewItem& option, int row) const
{
    const QRect& rect = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& colours = m_list->palette();
    painter.fillRect(rect, colours.color(selected ? QPalette::Highlight : QPalette::Base));
    const std::vector<std::u16string>& texts = m_model.Rows().Texts;
    // The background is still filled for a row the model has no text for.
    if (row < 0 || static_cast<size_t>(row) >= texts.size())
        return;
    painter.setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));

    // Row 2 shows as "3. ", numbering from 1.
    const QString number = QString::number(row + 1) + QStringLiteral(". ");
    painter.setFont(font());
    const int numberLeft = rect.left() + RowTextGap;
    const int numberWidth = painter.fontMetrics().horizontalAdvance(number);
    painter.drawText(QRect(numberLeft, rect.top(), numberWidth, rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, number);

    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    const QFontMetrics boldMetrics(bold);
    const int textLeft = numberLeft + numberWidth + RowTextGap;
    // With rect.right() 199, a 20-pixel number and a gap of 3: textLeft is 3 + 20 + 3 = 26 and
    // room is 199 - 3 - 26 = 170. A narrow list can make room negative, so the text rectangle's
    // width is clamped at 0.
    const int room = rect.right() - RowTextGap - textLeft;
    const std::u16string fitted =
        FitSelectionRowText(texts[static_cast<size_t>(row)], room, [&](std::u16string_view text) {
            return static_cast<int32_t>(boldMetrics.horizontalAdvance(ToQString(text)));
        });
    painter.drawText(QRect(textLeft, rect.top(), std::max(0, room), rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, ToQString(fitted));
}

void TSelPanel::GoToFragment(int row)
{
    TDoc* doc = GetActiveDoc();
    // A negative row comes from an item the list no longer holds.
    if (!doc || row < 0)
        return;
    GoToSelectionRow(*doc, row);
    FocusDocumentWindow(*doc);
}

void TSelPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOut();
}

void TSelPanel::LayOut()
{
    const int inset = ScaleToUiFont(PageInset);
    const int listTop = ScaleToUiFont(ListTop);
    // Widths and the list's height are clamped at 0 so that a page smaller than its insets gets no
    // negative geometry.
    m_caption->setGeometry(inset, 0, std::max(0, width() - 2 * inset), listTop);
    m_list->setGeometry(inset, listTop, std::max(0, width() - 2 * inset),
                        std::max(0, height() - listTop - inset));
}
