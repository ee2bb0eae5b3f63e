/*
 * Builds the Lists page of the Control Board as a Qt widget: a "Show" label, a filter combo box,
 * and a list box whose entries a delegate hands back to the page to draw. RefreshPage asks the
 * page model for a refresh plan, based on the active document, the filter option and the shown
 * view. ApplyPlan carries that plan out by refilling the entries, showing the placeholder, or just
 * moving the highlight and scroll position. SetPanelSize computes the layout with LayOutListsPage,
 * and ApplyLayout turns it into single-column or wrapped-column list settings. Hovering an entry
 * runs a selection preview of its list's paragraphs, and the shared m_updating flag keeps the
 * page's own control changes from being taken as the user's.
 */
#include "panels/ListManager.h"

#include "commandbars/FullListPreview.h"
#include "commandbars/FullListPreviewLayout.h"
#include "commandbars/ToolbarMetrics.h"
#include "commands/CommandManager.h"
#include "foundation/DrawingHelpers.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "foundation/ServiceTable.h"
#include "foundation/UiScale.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "model/DocumentHost.h"
#include "model/ListFormatDialog.h"
#include "model/ListSupport.h"
#include "model/MainFormServices.h"
#include "platform/ColorRef.h"
#include "platform/DeviceContext.h"
#include "platform/PixelRectQt.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

// Places at the user-interface font's base size.
constexpr int LabelLeft = 2;
constexpr int LabelTop = 7;
constexpr int FilterGap = 2;
constexpr int FilterTop = 3;
// Where an entry draws its title and its preview.
constexpr int EntryInset = 4;
constexpr int TitleTop = 2;
constexpr int TitlePointSize = 10;
constexpr int PlaceholderInset = 2;
// Qt's list starts a new column once an entry would end on the viewport's last pixel row
// or below it: this much more height keeps a column's rows together.
constexpr int ColumnWrapSlack = 2;
// The full preview's button stands this far in from the entry's lower right corner.
constexpr int32_t FullPreviewButtonInset = 34;

// Combo index i and the ListManagerShowLists option value i are used interchangeably by ShowFilter
// and FilterChanged, so this order must follow the option's values.
constexpr const char* FilterItems[] = {
    "simple bulleted lists",
    "simple numbered lists",
    "outline lists",
    "lists of all types",
};
// The single item the list box holds when there is nothing to show; PaintEntry draws this text
// itself instead of the item's own text.
constexpr const char* Placeholder = "<No list in document>";
// The highlighted entry is framed in blue, kept readable on the window colour.
constexpr int32_t SelectedFrameColor = 0xFF0000;

QColor PanelColor()
{
    return ColorRefToQColor(ToolbarBackColor());
}

// Entry titles use a fixed Arial font at TitlePointSize: bold for "List n" and regular for the
// kind suffix. TitleHeight measures the bold one.
QFont TitleFont(bool bold)
{
    QFont font(QStringLiteral("Arial"), TitlePointSize);
    font.setBold(bold);
    return font;
}

// Asks the main form, when there is one, to update the interface so that command states follow the
// page.
void RequestInterfaceUpdate()
{
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
}

// Runs the command as a click through the command manager; it does nothing when there is no
// manager.
void RunCommandClick(int32_t command)
{
    if (TCommandManager* commands = GetCommandManager())
        commands->CommandClick(command, false);
}

// Draws each entry through the page, at the size the page's layout gives it.
class TListEntryDelegate : public QStyledItemDelegate
{
public:
    // The delegate is parented to the page, so Qt deletes it with the page.
    explicit TListEntryDelegate(TListManager& page) : QStyledItemDelegate(&page), m_page(page) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        m_page.PaintEntry(*painter, option.rect, index.row(),
                          (option.state & QStyle::State_Selected) != 0);
    }
    QSize sizeHint(const QStyleOptionViewItem& /*option*/,
                   const QModelIndex& /*index*/) const override
    {
        const TListsPageLayout& layout = m_page.Layout();
        // In columns each entry is one grid cell wide; in a single column it takes the viewport's
        // full width. The height is always ItemHeight, so a column holds exactly Rows entries.
        const int width =
            layout.Columns > 0 ? layout.ColumnWidth : m_page.ListBox()->viewport()->width();
        return { width, layout.ItemHeight };
    }

private:
    TListManager& m_page;
};

} // namespace

// --- The list box ----------------------------------------------------------------------------

TListManListBox::TListManListBox(TListManager& page) : QListWidget(&page), m_page(page)
{
    // The box starts as one downward column that steps by whole entries with no horizontal bar;
    // ApplyLayout later switches wrapping and scroll bar policies for columns.
    setItemDelegate(new TListEntryDelegate(page));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFlow(QListView::TopToBottom);
    setResizeMode(QListView::Adjust);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSpacing(0);
    setMouseTracking(true);
    // Tracking on the viewport delivers mouse moves with no button held, which the hover preview
    // depends on.
    viewport()->setMouseTracking(true);
    setDragEnabled(false);
}

void TListManListBox::mouseMoveEvent(QMouseEvent* event)
{
    QListWidget::mouseMoveEvent(event);
    // indexAt gives row -1 over empty space, and PreviewEntry treats that as the end of the
    // preview.
    m_page.PreviewEntry(indexAt(event->position().toPoint()).row());
}

void TListManListBox::mousePressEvent(QMouseEvent* event)
{
    QListWidget::mousePressEvent(event);
    // A click may change the highlight, so command states are refreshed afterwards.
    RequestInterfaceUpdate();
}

void TListManListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListWidget::mouseDoubleClickEvent(event);
    // Only a left double click on an actual entry, while lists are shown, runs the command; the
    // placeholder item never does.
    if (event->button() == Qt::LeftButton && m_page.ShowsLists() &&
        indexAt(event->position().toPoint()).isValid())
        RunCommandClick(DoubleClickCommand);
}

void TListManListBox::leaveEvent(QEvent* event)
{
    // Ending the preview here brings the document's own selection back once the mouse is no longer
    // over an entry.
    m_page.EndPreview();
    QListWidget::leaveEvent(event);
}

void TListManListBox::hideEvent(QHideEvent* event)
{
    m_page.EndPreview();
    QListWidget::hideEvent(event);
}

// --- The page --------------------------------------------------------------------------------

TListManager::TListManager(QWidget* board)
    : QWidget(board), m_showLabel(new QLabel(QStringLiteral("Show"), this)),
      m_filterBox(new QComboBox(this)), m_list(new TListManListBox(*this))
{
    setFont(QFont(QStringLiteral("Arial"), font().pointSize()));
    for (const char* item : FilterItems)
        m_filterBox->addItem(QString::fromLatin1(item));
    // Each connection drops signals while m_updating is set, so only user changes reach
    // FilterChanged, RememberHighlight and the stored scroll position.
    connect(m_filterBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_updating)
            FilterChanged(index);
    });
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_updating)
            RememberHighlight();
    });
    for (QScrollBar* bar : { m_list->verticalScrollBar(), m_list->horizontalScrollBar() })
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            // The first visible row is written to the document's panel state on every scroll;
            // ShownDocument is null while the placeholder shows, so nothing is stored then.
            if (TDoc* doc = m_updating ? nullptr : ShownDocument())
                doc->Panels.ListFirstRow = FirstVisibleRow();
        });
    ShowFilter();
    // Installs the page as the current TListsPageCommands; the destructor removes it only if it is
    // still the installed one.
    SetServiceTable<TListsPageCommands>(this);
    TListPreviewHost host;
    // The full-preview host works on the list's viewport: HitTest asks FullPreviewAt for a button
    // under the cursor, and Draw paints the row kept in the item's Value.
    host.Control = m_list->viewport();
    host.HitTest = [this](const QPoint& cursor) { return FullPreviewAt(cursor); };
    host.Draw = [this](QPainter& painter, const QRect& clientRect, const TListPreviewItem& item) {
        PaintFullPreview(painter, clientRect, item.Value);
    };
    RegisterListPreviewHost(host);
}

TListManager::~TListManager()
{
    // The page's half is gone before its children: they may not call into it.
    m_updating = true;
    // Disconnecting every sender first means no signal raised while children are torn down can
    // reach a half-destroyed page.
    for (QObject* sender : std::initializer_list<QObject*> {
             m_list, m_list->verticalScrollBar(), m_list->horizontalScrollBar(), m_filterBox })
        sender->disconnect(this);
    UnregisterListPreviewHost(m_list->viewport());
    if (InstalledServiceTable<TListsPageCommands>() == this)
        SetServiceTable<TListsPageCommands>(nullptr);
    // Restores any selection preview still running in the active document, so it does not outlive
    // the page.
    EndPreview();
}

QWidget* TListManager::WheelTarget()
{
    return m_list;
}

void TListManager::RepaintPage()
{
    m_list->viewport()->update();
}

// --- Layout ----------------------------------------------------------------------------------

void TListManager::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Every resize lays the page out again; SetPanelSize itself defers the work while the page is
    // hidden or no document is open.
    SetPanelSize(width(), height());
}

void TListManager::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Performs a layout that was deferred while the page was hidden.
    if (m_layoutPending)
        SetPanelSize(width(), height());
}

void TListManager::SetPanelSize(int32_t width, int32_t height)
{
    // m_layoutPending stays set until a layout actually runs, so showEvent and RefreshPage can
    // retry it later.
    if (!isVisible() || !GetActiveDoc()) {
        m_layoutPending = true;
        return;
    }
    m_layoutPending = false;
    const QSize label = m_showLabel->sizeHint();
    m_showLabel->setGeometry(ScaleToUiFont(LabelLeft), ScaleToUiFont(LabelTop), label.width(),
                             label.height());
    // The filter box starts one pixel right of the label plus a scaled gap and ends that gap short
    // of the right edge, with a width of at least 1. Example: label right edge 30, gap 2 and page
    // width 200 give left 33, right 198 and width 165.
    const int filterLeft = m_showLabel->geometry().right() + 1 + ScaleToUiFont(FilterGap);
    const int filterRight = width - ScaleToUiFont(FilterGap);
    m_filterBox->setGeometry(filterLeft, ScaleToUiFont(FilterTop),
                             std::max(filterRight - filterLeft, 1),
                             m_filterBox->sizeHint().height());
    // The frame counts on both sides. The layout gets the width inside it, plus the scroll bar's
    // extent in case columns need a horizontal bar.
    const int frame = 2 * m_list->frameWidth();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list);
    m_layout = LayOutListsPage(height, m_filterBox->geometry().bottom() + 1, width - frame,
                               scrollBar, frame);
    ApplyLayout();
}

void TListManager::ApplyLayout()
{
    // The list moves its entries, not the user.
    const TScopeGuard done([this, updating = m_updating] { m_updating = updating; });
    // The guard restores the earlier value instead of clearing it, because ShowPlaceholder reaches
    // here through SetPanelSize while ApplyPlan already holds m_updating set.
    m_updating = true;
    const bool columns = m_layout.Columns > 0;
    // With columns, the list wraps into a grid of ColumnWidth by ItemHeight cells and scrolls only
    // sideways; a single column scrolls only downward.
    m_list->setGeometry(0, m_layout.ListTop, width(),
                        m_layout.ListHeight + (columns ? ColumnWrapSlack : 0));
    m_list->setWrapping(columns);
    m_list->setGridSize(columns ? QSize(m_layout.ColumnWidth, m_layout.ItemHeight) : QSize());
    m_list->setHorizontalScrollBarPolicy(columns ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(columns ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // Lays the entries out at once, so that the scroll bar ranges match the new settings.
    m_list->doItemsLayout();
}

int32_t TListManager::FirstVisibleRow() const
{
    // indexAt gives -1 when the top left is empty space, which is reported as row 0.
    return std::max(0, m_list->indexAt(QPoint(0, 0)).row());
}

void TListManager::SetFirstVisibleRow(int32_t row)
{
    // Both scroll bars step by entries: down a single column, across whole columns.
    m_list->PlaceEntriesNow();
    // Example: with 3 rows per column, row 7 lies in column 2, so the horizontal bar goes to 7 / 3
    // = 2; in one column the vertical bar goes straight to 7.
    if (m_layout.Columns > 0)
        m_list->horizontalScrollBar()->setValue(row / std::max(m_layout.Rows, 1));
    else
        m_list->verticalScrollBar()->setValue(row);
}

// --- Refresh ---------------------------------------------------------------------------------

TListsView TListManager::ShownView() const
{
    // A Columns value of 0 (a single column) is reported as 1, and the last field tells the model
    // whether the list box holds any item at all.
    return { HighlightedRow(), FirstVisibleRow(), m_layout.Rows, std::max(m_layout.Columns, 1),
             m_list->count() > 0 };
}

void TListManager::RefreshPage()
{
    TakePanelColor(*m_list);
    ShowFilter();
    TDoc* doc = GetActiveDoc();
    if (!doc) {
        // Without a document the page shows nothing, and everything again once there is one.
        m_model.ForceRebuild();
        if (m_list->count() > 0) {
            const TScopeGuard done([this] { m_updating = false; });
            m_updating = true;
            m_list->clear();
            m_showsLists = false;
        }
        return;
    }
    if (m_layoutPending)
        SetPanelSize(width(), height());
    // Refresh works on a local copy of the main form's ListsChanged flag, and the value it leaves
    // there is stored back afterwards.
    TPanelRefreshFlags* flags = GetMainForm() ? GetMainForm()->PanelRefreshFlags() : nullptr;
    bool listsChanged = flags && flags->ListsChanged;
    ApplyPlan(
        m_model.Refresh(*doc, GetOptions().View.ListManagerShowLists, listsChanged, ShownView()));
    if (flags)
        flags->ListsChanged = listsChanged;
}

void TListManager::ApplyPlan(const TListsRefreshPlan& plan)
{
    // A None plan leaves the box alone. Placeholder replaces the entries, Items refills them, and
    // any other change only moves the highlight and scroll position.
    if (plan.Change == TListChange::None)
        return;
    const TScopeGuard done([this] { m_updating = false; });
    m_updating = true;
    if (plan.Change == TListChange::Placeholder) {
        ShowPlaceholder();
        return;
    }
    if (plan.Change == TListChange::Items)
        FillEntries();
    // A negative HighlightRow unsets the current row and also clears the selection, so
    // HighlightedRow then reads -1.
    m_list->setCurrentRow(plan.HighlightRow);
    if (plan.HighlightRow < 0)
        m_list->clearSelection();
    SetFirstVisibleRow(plan.FirstVisibleRow);
    m_list->viewport()->update();
}

void TListManager::FillEntries()
{
    // A refill drops the cached paragraph ranges and gives every row a fresh metrics record, until
    // PaintEntry draws the row and fills it in.
    m_list->clear();
    m_ranges.Clear();
    const int32_t count = static_cast<int32_t>(m_model.Lists().size());
    for (int32_t row = 0; row < count; ++row)
        m_list->addItem(QString::fromStdString(ListEntryTitle(row)));
    m_metrics.assign(static_cast<size_t>(count), {});
    m_showsLists = true;
}

void TListManager::ShowPlaceholder()
{
    // The preview ends first because the hovered rows are about to disappear; clearing the metrics
    // means FullPreviewAt finds no button afterwards.
    EndPreview();
    m_list->clear();
    m_list->addItem(QString::fromLatin1(Placeholder));
    m_metrics.clear();
    m_showsLists = false;
    SetPanelSize(width(), height());
}

void TListManager::ShowFilter()
{
    // Option values above ListFilterAll show as ListFilterAll. The combo box is set only when its
    // index differs, with m_updating set so FilterChanged does not run.
    const int filter = std::min<int>(GetOptions().View.ListManagerShowLists, ListFilterAll);
    if (m_filterBox->currentIndex() == filter)
        return;
    const TScopeGuard done([this] { m_updating = false; });
    m_updating = true;
    m_filterBox->setCurrentIndex(filter);
}

void TListManager::FilterChanged(int index)
{
    // The combo box reports -1 when it has no current item; that is stored as filter 0.
    GetOptions().View.ListManagerShowLists = static_cast<uint8_t>(std::max(index, 0));
    // With a main form the whole interface updates, which includes this page; without one, only
    // the page refreshes itself.
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->UpdateUI();
    else
        RefreshPage();
    // Focus goes to the list when it shows lists, otherwise back to the document's view.
    if (m_showsLists) {
        m_list->setFocus(Qt::OtherFocusReason);
    } else if (TDoc* doc = GetActiveDoc(); doc && doc->DocForm) {
        doc->DocForm->FocusView();
    }
}

// The user's highlight is the document's choice on the page; the commands follow it.
void TListManager::RememberHighlight()
{
    // Stores the highlighted list's id in the document's panel state, or 0 when no row is
    // highlighted or the row's list is gone.
    TDoc* doc = ShownDocument();
    if (!doc)
        return;
    const TAutoList* list = ListOfRow(*doc, HighlightedRow());
    doc->Panels.CurrentList = list ? list->Id : 0;
    RequestInterfaceUpdate();
}

int32_t TListManager::HighlightedRow() const
{
    // The list's current row without its selection is only where the keyboard would start.
    const QListWidgetItem* item = m_showsLists ? m_list->currentItem() : nullptr;
    return item && item->isSelected() ? m_list->row(item) : -1;
}

TDoc* TListManager::ShownDocument() const
{
    return m_showsLists ? GetActiveDoc() : nullptr;
}

const TAutoList* TListManager::ListOfRow(const TDoc& doc, int32_t row) const
{
    const std::vector<TShownList>& lists = m_model.Lists();
    if (row < 0 || row >= static_cast<int32_t>(lists.size()))
        return nullptr;
    const TShownList& shown = lists[static_cast<size_t>(row)];
    // The list is found by id and must still be the very object the model recorded, so a row whose
    // list was replaced or removed since the refresh gives nullptr.
    const TAutoList* list = doc.ListById(shown.Use.ListId);
    return list == shown.Object ? list : nullptr;
}

// --- The page's commands ---------------------------------------------------------------------

int32_t TListManager::SelectedList() const
{
    const TDoc* doc = ShownDocument();
    const TAutoList* list = doc ? ListOfRow(*doc, HighlightedRow()) : nullptr;
    // -1 means no list; SelectListInDocument acts only on positive ids.
    return list ? list->Id : -1;
}

void TListManager::SelectListInDocument()
{
    TDoc* doc = ShownDocument();
    const int32_t list = SelectedList();
    if (doc && list > 0)
        ::SelectListInDocument(*doc, list);
}

void TListManager::ForgetListSelection(TDoc& doc)
{
    // Any document's remembered list is cleared, but the list box is touched only when that
    // document is the one shown.
    doc.Panels.CurrentList = 0;
    if (&doc != ShownDocument())
        return;
    const TScopeGuard done([this] { m_updating = false; });
    m_updating = true;
    m_list->setCurrentRow(-1);
    m_list->clearSelection();
}

// --- Drawing ---------------------------------------------------------------------------------

const TListPreviewMetrics* TListManager::EntryMetrics(int32_t row) const
{
    // A row outside the records, including -1, gives nullptr.
    return row >= 0 && row < static_cast<int32_t>(m_metrics.size())
               ? &m_metrics[static_cast<size_t>(row)]
               : nullptr;
}

int TListManager::TitleHeight() const
{
    return QFontMetrics(TitleFont(true)).height();
}

TGenerateListPreviewOptions TListManager::PreviewOptions(const TDoc& doc,
                                                         const TAutoList& list) const
{
    TGenerateListPreviewOptions options;
    options.PreviewList = &list;
    options.SampleStyles = ListSampleStyles(doc, list);
    return options;
}

// The list with the indents its paragraphs use, drawn on the panel colour.
void TListManager::DrawList(TDoc& doc, const TAutoList& list, QPainter& painter, const QRect& rect,
                            TListPreviewMetrics* metrics)
{
    // Draws a copy that carries the original's Id, so TakeIndentsInUse can change the indents
    // without touching the document's list.
    TAutoList shown;
    shown.Assign(list);
    shown.Id = list.Id;
    TakeIndentsInUse(doc, shown);
    // The device context works at the document's base resolution and is flushed once
    // DrawListPreview has drawn through it.
    TDeviceContext dc(painter, doc.BaseResolution, doc.BaseResolution);
    // When metrics is given, it receives what the preview found, such as Truncated and the needed
    // size that FullPreviewAt later reads.
    DrawListPreview({ .List = &shown }, ListPreviewNoLevel, doc, dc, FromQRect(rect),
                    ListPreviewAllLevels, 0, PreviewOptions(doc, list), metrics,
                    static_cast<int32_t>(ToolbarBackColor()));
    dc.Flush();
}

void TListManager::PaintEntry(QPainter& painter, const QRect& rect, int32_t row, bool selected)
{
    painter.fillRect(rect, PanelColor());
    TDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    // While the placeholder shows, every item draws the placeholder text on the panel colour.
    if (!m_showsLists) {
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(rect.adjusted(PlaceholderInset, PlaceholderInset, 0, 0),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         QString::fromLatin1(Placeholder));
        return;
    }
    const TAutoList* list = ListOfRow(*doc, row);
    // This check runs before m_metrics is indexed, so a row without a live list draws only the
    // background fill.
    if (!list) {
        // The document's lists changed since the refresh: the next one shows them.
        RequestInterfaceUpdate();
        return;
    }
    // The entry is drawn into an off-screen image at the device pixel ratio and copied in one
    // drawImage call at the end.
    QImage image(rect.size() * devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio());
    image.fill(PanelColor());
    QPainter entry(&image);
    const int inset = ScaleToUiFont(EntryInset);
    const int titleHeight = TitleHeight();
    const QFont bold = TitleFont(true);
    entry.setPen(palette().color(QPalette::Text));
    entry.setFont(bold);
    const QString title = QString::fromStdString(ListEntryTitle(row));
    const int baseline = ScaleToUiFont(TitleTop) + QFontMetrics(bold).ascent();
    entry.drawText(inset, baseline, title);
    // The list's kind follows the bold title only when lists of every kind are shown together.
    if (GetOptions().View.ListManagerShowLists == ListFilterAll) {
        entry.setFont(TitleFont(false));
        entry.drawText(
            inset + QFontMetrics(bold).horizontalAdvance(title), baseline,
            QStringLiteral(" (%1)").arg(QString::fromLatin1(ListKindName(list->Kind()))));
    }
    TListPreviewMetrics& metrics = m_metrics[static_cast<size_t>(row)];
    metrics.ItemIndex = row;
    // The preview is inset on every side and sits below the title. Example: a 200 by 150 entry
    // with inset 4 and title height 16 gives a preview at (4, 20) sized 192 by 126.
    const QRect preview(inset, titleHeight + inset, rect.width() - 2 * inset,
                        rect.height() - titleHeight - 2 * inset);
    // A preview with no area is skipped, and its metrics record keeps only ItemIndex.
    if (preview.width() > 0 && preview.height() > 0)
        DrawList(*doc, *list, entry, preview, &metrics);

    const QColor buttonFace = palette().color(QPalette::Button);
    entry.setPen(buttonFace);
    entry.setBrush(Qt::NoBrush);
    // The button-face outline lies one pixel outside the preview on the top and left.
    entry.drawRect(preview.adjusted(-1, -1, 0, 0));
    const QRect edge(0, 0, rect.width() - 1, rect.height() - 1);
    if (selected) {
        const auto window = static_cast<int32_t>(QColorToColorRef(palette().color(QPalette::Base)));
        entry.setPen(
            ColorRefToQColor(static_cast<uint32_t>(ContrastColor(SelectedFrameColor, window))));
        entry.drawRect(edge);
    } else if (row % std::max(m_layout.Rows, 1) == 0) {
        entry.drawRect(edge);
    } else {
        // The line above is the bottom of the entry above: neighbours share it.
        entry.drawPolyline(
            QPolygon({ edge.topLeft(), edge.bottomLeft(), edge.bottomRight(), edge.topRight() }));
    }
    entry.end();
    painter.drawImage(rect.topLeft(), image);
}

void TListManager::PaintFullPreview(QPainter& painter, const QRect& clientRect, int32_t row)
{
    // When the row's list is gone, the full preview shows only the background.
    painter.fillRect(clientRect, PanelColor());
    TDoc* doc = ShownDocument();
    if (const TAutoList* list = doc ? ListOfRow(*doc, row) : nullptr)
        DrawList(*doc, *list, painter, clientRect, nullptr);
}

std::optional<TListPreviewItem> TListManager::FullPreviewAt(const QPoint& cursor) const
{
    const int32_t row = m_showsLists ? m_list->indexAt(cursor).row() : -1;
    const TListPreviewMetrics* metrics = EntryMetrics(row);
    // Only an entry whose last drawn preview was truncated offers the button.
    if (!metrics || !metrics->Truncated)
        return std::nullopt;
    const QRect rect = m_list->visualRect(m_list->model()->index(row, 0));
    const int32_t inset = ScaleToUiFont(FullPreviewButtonInset);
    TListPreviewItem item;
    // The button sits the scaled inset in from the lower right corner. Example: with rect right
    // 199, bottom 149 and inset 34, it is at (166, 116).
    item.ButtonPoint = { rect.right() + 1 - inset, rect.bottom() + 1 - inset };
    // ItemPoint is the preview's top left, placed as PaintEntry placed it.
    item.ItemPoint = { rect.left() + ScaleToUiFont(EntryInset),
                       rect.top() + TitleHeight() + ScaleToUiFont(EntryInset) };
    item.PlacementOffset = metrics->ScrollOffset;
    item.ItemWidth = metrics->NeededWidth;
    item.ItemHeight = metrics->NeededHeight;
    item.Value = row;
    return item;
}

// --- Selection preview -----------------------------------------------------------------------

void TListManager::PreviewEntry(int32_t row)
{
    TDoc* doc = ShownDocument();
    const TAutoList* list = doc ? ListOfRow(*doc, row) : nullptr;
    // A preview runs only if the row has a live list, hover previews are allowed, the cache finds
    // paragraphs, and PreviewsListRanges agrees. Any failed check ends a running preview instead.
    if (!list || !MayPreviewOnHover(*m_list, doc->EditedHeaderFooter != nullptr)) {
        EndPreview();
        return;
    }
    const TCompoundFragment* ranges = m_ranges.Find(*doc, list->Id);
    if (!ranges || !PreviewsListRanges(*doc, *ranges)) {
        EndPreview();
        return;
    }
    // The ranges stay owned by the cache, which keeps them until the document's stamp changes.
    doc->PreviewSelection(*ranges, TDoc::TNeedsSymbols::No);
}

void TListManager::EndPreview()
{
    TDoc* doc = GetActiveDoc();
    // Restores only when a preview is running; otherwise the selection is left alone.
    if (doc && doc->SelectionPreviewState != 0)
        doc->RestorePreviewedSelection();
}
