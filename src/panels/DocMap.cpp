/*
 * Draws the document map's heading rows and turns Qt input into calls on m_core, the TDocMapCore
 * built on this widget, which keeps the items, rows, scroll position and drag state. The core asks
 * back through the methods of the second section: text metrics, scroll-bar settings, repaints,
 * cursor shape, level hints, pointer confinement and the autoscroll timer. The scroll bars report
 * their positions to the core, and paintEvent reads the rows and layout the core computed. The
 * page methods at the top pass the board's commands straight through to the core.
 */
#include "panels/DocMap.h"

#include "commands/CommandManager.h"
#include "controls/CommandMenuWidgets.h"
#include "controls/ControlCursor.h"
#include "controls/DocCursors.h"
#include "controls/ScrollBar95.h"
#include "foundation/MenuResources.h"
#include "foundation/Options.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"
#include "panels/PanelHintWindow.h"

#include <algorithm>

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QWheelEvent>

namespace G = DocMapGeometry;

namespace {

// The map's face where it is installed: it holds the most scripts. fontconfig answers
// every name with some match, so only the list of installed families tells.
constexpr const char* WideCoverageFamily = "Arial Unicode MS";
// The autoscroll timer's interval, milliseconds.
constexpr int AutoscrollInterval = 200;
// The scroll bars' large change is 90 percent of what shows: 20 visible rows page by 18, and never
// by less than 1.
constexpr int32_t LargeChangePercent = 90;
// Hints stand this far inside their frame.
constexpr int32_t HintTextInset = 2;

QString ToQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

bool CanMovePointer()
{
    // The real pointer is moved only on the X11 platform plugin; elsewhere a confined drag only
    // clamps the reported point.
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Shows the hint's text in the place, its left inset as the map's texts are, centred
// vertically.
void ShowHint(TPanelHintWindow& hint, const QString& text, const QFont& font, const QRect& place)
{
    // Vertical centring: a 22-pixel place with a 16-pixel font line puts the text at 3.
    const int top = (place.height() - QFontMetrics(font).height()) / 2;
    hint.ShowAt(text, font, place, QPoint(HintTextInset + 1, top));
}

} // namespace

TDocMap::TDocMap(QWidget* board)
    : QWidget(board), m_vertical(new TScrollBar95(Qt::Vertical, this)),
      m_horizontal(new TScrollBar95(Qt::Horizontal, this)), m_core(*this)
{
    setMouseTracking(true);
    // A click goes to a heading in the document, whose window keeps the keyboard: what
    // the user types next goes there.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_font = font();
    if (QFontDatabase::families().contains(QLatin1String(WideCoverageFamily)))
        m_font.setFamily(QLatin1String(WideCoverageFamily));
    m_vertical->hide();
    m_horizontal->hide();
    // Both bars reach the core only outside ApplyScrollBars, which raises m_applyingScrollBars
    // while it sets them, so its own changes are not handed back to the core.
    m_vertical->OnChange = [this](QObject*) {
        if (!m_applyingScrollBars)
            m_core.ScrollVertically(m_vertical->Position());
    };
    m_horizontal->OnChange = [this](QObject*) {
        if (!m_applyingScrollBars)
            m_core.ScrollHorizontally(m_horizontal->Position());
    };
    m_autoscrollTimer.setInterval(AutoscrollInterval);
    // The timer runs only between StartAutoscroll and StopAutoscroll, ticking the core every 200
    // milliseconds.
    connect(&m_autoscrollTimer, &QTimer::timeout, this, [this] { m_core.AutoscrollTick(); });
}

TDocMap::~TDocMap() = default;

// --- The page ----------------------------------------------------------------------------

void TDocMap::RefreshPage()
{
    m_core.RefreshPage();
}

QWidget* TDocMap::WheelTarget()
{
    // A wheel forwarded to this page goes to the map itself, whose wheelEvent hands it to the
    // vertical bar.
    return this;
}

void TDocMap::RepaintPage()
{
    update();
}

void TDocMap::Refresh(int32_t currentItem)
{
    m_core.Refresh(currentItem);
}

int32_t TDocMap::CurrentItem() const
{
    return m_core.CurrentItem();
}

void TDocMap::DropItems()
{
    m_core.DropItems();
}

int32_t TDocMap::ItemCount() const
{
    const TDocMapItems* items = m_core.Items();
    // Before any list exists the count is 0.
    return items ? items->Count() : 0;
}

void TDocMap::ExpandAll(bool expand)
{
    m_core.ExpandAll(expand);
}

bool TDocMap::CanShiftLevels(int32_t delta)
{
    return m_core.CanShiftLevels(delta);
}

void TDocMap::ShiftLevels(int32_t delta)
{
    m_core.ShiftLevels(delta);
}

void TDocMap::DeleteHeadings(bool withText)
{
    m_core.DeleteHeadings(withText);
}

void TDocMap::ConvertToBodyText()
{
    m_core.ConvertToBodyText();
}

void TDocMap::SelectHeadings(bool withText)
{
    m_core.SelectHeadings(withText);
}

void TDocMap::CopyOutline()
{
    m_core.CopyOutline();
}

QWidget* TDocMap::HeadingHint() const
{
    return m_headingHint;
}

// --- What the map's state asks of the control --------------------------------------------

void TDocMap::SetFontPointSize(int32_t points)
{
    m_font.setPointSize(points);
}

int32_t TDocMap::TextHeight() const
{
    return QFontMetrics(m_font).height();
}

int32_t TDocMap::TextWidth(std::u16string_view text) const
{
    return QFontMetrics(m_font).horizontalAdvance(ToQString(text));
}

int32_t TDocMap::ControlWidth() const
{
    return width();
}

int32_t TDocMap::ControlHeight() const
{
    return height();
}

int32_t TDocMap::ScrollBarThickness() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

void TDocMap::ApplyScrollBars(const TDocMapScrollLayout& layout, int32_t rowCount,
                              int32_t firstVisibleRow, int32_t horizontalScroll)
{
    m_applyingScrollBars = true;
    const int32_t thickness = ScrollBarThickness();
    if (layout.VerticalShown) {
        // The vertical bar stands right of the visible area inside the border, as tall as that
        // area. Its range runs over row indexes, with the first visible row as its position and a
        // page of the visible rows.
        m_vertical->setGeometry(G::BorderWidth + layout.VisibleWidth, G::BorderWidth, thickness,
                                layout.VisibleHeight);
        m_vertical->SetParams(firstVisibleRow, 0, std::max(rowCount - 1, 0));
        m_vertical->SetPageSize(layout.VisibleRows);
        m_vertical->SetSmallChange(1);
        m_vertical->SetLargeChange(std::max(layout.VisibleRows * LargeChangePercent / 100, 1));
    }
    if (layout.HorizontalShown) {
        m_horizontal->setGeometry(G::BorderWidth, G::BorderWidth + layout.VisibleHeight,
                                  layout.VisibleWidth, thickness);
        // The horizontal bar runs in pixels over the content width, stepping one level indent per
        // arrow click.
        m_horizontal->SetParams(horizontalScroll, 0, std::max(layout.ContentWidth - 1, 0));
        m_horizontal->SetPageSize(std::max(layout.VisibleWidth, 1));
        m_horizontal->SetSmallChange(G::LevelIndent);
        m_horizontal->SetLargeChange(std::max(layout.VisibleWidth * LargeChangePercent / 100, 1));
    }
    // Visibility is set last for both bars, so a bar the layout drops is hidden without its
    // settings being touched.
    m_vertical->setVisible(layout.VerticalShown);
    m_horizontal->setVisible(layout.HorizontalShown);
    m_applyingScrollBars = false;
}

void TDocMap::Repaint()
{
    update();
}

void TDocMap::SetCursorShape(TDocMapCursor cursor)
{
    // Only the hand shape maps to the finger cursor; any other shape gives the arrow.
    SetControlCursor(this, DocCursor(cursor == TDocMapCursor::Hand ? "Finger" : "arrow"));
}

void TDocMap::ShowLevelHint(const std::u16string& text, int32_t x, int32_t y)
{
    // The level hint is made on first use and reused. It takes the widget's font, not the map's,
    // and is sized to the text plus the inset and a pixel on each side.
    if (!m_levelHint)
        m_levelHint = new TPanelHintWindow(this);
    const QString shown = ToQString(text);
    const QFont& hintFont = font();
    const QFontMetrics metrics(hintFont);
    const QSize size(metrics.horizontalAdvance(shown) + 2 * (HintTextInset + 1),
                     metrics.height() + 2);
    ShowHint(*m_levelHint, shown, hintFont, QRect(mapToGlobal(QPoint(x, y)), size));
}

void TDocMap::HideLevelHint()
{
    if (m_levelHint)
        m_levelHint->hide();
}

void TDocMap::ConfinePointer(int32_t left, int32_t right, int32_t y)
{
    // This only records the band; ConfinedPoint applies it to moves and releases until
    // ReleasePointer.
    m_pointerConfined = true;
    m_confinedLeft = left;
    m_confinedRight = right;
    m_confinedY = y;
}

void TDocMap::ReleasePointer()
{
    m_pointerConfined = false;
}

void TDocMap::StartAutoscroll()
{
    m_autoscrollTimer.start();
}

void TDocMap::StopAutoscroll()
{
    m_autoscrollTimer.stop();
}

bool TDocMap::MayPreviewOnHover() const
{
    return ::MayPreviewOnHover(*this, false);
}

// --- Painting ----------------------------------------------------------------------------

void TDocMap::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colors = palette();
    // The whole control is filled first, then the square where both bars meet, which neither bar
    // covers.
    painter.fillRect(rect(), colors.color(QPalette::Window));
    const TDocMapScrollLayout& layout = m_core.ScrollLayout();
    if (layout.VerticalShown && layout.HorizontalShown) {
        const int32_t thickness = ScrollBarThickness();
        painter.fillRect(G::BorderWidth + layout.VisibleWidth,
                         G::BorderWidth + layout.VisibleHeight, thickness, thickness,
                         colors.color(QPalette::Button));
    }
    const QRect inner(G::BorderWidth, G::BorderWidth, layout.VisibleWidth, layout.VisibleHeight);
    // Rows are clipped to the visible area, so wide or late rows never draw over the bars or the
    // border.
    painter.setClipRect(inner);
    painter.setFont(m_font);
    const std::vector<int32_t>& rows = m_core.Rows();
    // Without a document nothing shows. The rows name items of the list shown, which the
    // activation of another document ends before the next refresh comes.
    if (!GetActiveDoc() || (!m_core.Items() && !rows.empty()))
        return;
    // An empty row list shows the no-heading text greyed, one line high at the top margin.
    if (rows.empty()) {
        painter.setPen(colors.color(QPalette::Disabled, QPalette::WindowText));
        const QRect text(G::LeftMargin + G::TextMargin / 2, G::TopMargin, TextWidth(NoHeadingText),
                         std::max(m_core.RowHeight(), TextHeight()));
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         ToQString(NoHeadingText));
        return;
    }
    const int32_t first = m_core.FirstVisibleRow();
    // Rows are drawn from the first visible one through one past what fits, capped at the last
    // row. With 190 pixels below the top margin and 18-pixel rows, 190 / 18 + 1 gives first + 11,
    // covering the partly shown row; the max with 1 avoids a division by zero.
    const int32_t last = std::min<int32_t>(
        static_cast<int32_t>(rows.size()) - 1,
        first + (layout.VisibleHeight - G::TopMargin) / std::max(m_core.RowHeight(), 1) + 1);
    for (int32_t row = first; row <= last; ++row)
        PaintRow(painter, row);
    // The drop mark is drawn after the rows so that it lies over them.
    PaintDropMark(painter);
}

void TDocMap::PaintRow(QPainter& painter, int32_t row)
{
    const TDocMapItems& items = *m_core.Items();
    const int32_t index = m_core.Rows()[static_cast<size_t>(row)];
    // A row naming no item of the current list draws nothing.
    if (index < 0 || index >= items.Count())
        return;
    const TDocMapItem& item = items.Items[static_cast<size_t>(index)];
    const int32_t top = m_core.RowTop(row);
    const int32_t rowHeight = m_core.RowHeight();
    // The rectangle covers just the item's text, so the highlight and the focus frame fit the
    // heading, not the whole row.
    const QRect text(m_core.DrawnTextLeft(index), top, item.TextWidth, rowHeight);
    if (m_core.HasExpandBox(index))
        PaintExpandBox(painter, index, top);
    const QPalette& colors = palette();
    const bool highlighted = m_core.IsHighlighted(index);
    if (highlighted)
        painter.fillRect(text, colors.color(QPalette::Highlight));
    painter.setPen(colors.color(highlighted ? QPalette::HighlightedText : QPalette::WindowText));
    painter.drawText(text.adjusted(G::TextMargin / 2, 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ToQString(item.Text));
    // The current item gets a dotted frame in the text colour it was drawn with, so the frame also
    // shows on a highlighted row.
    if (index == items.CurrentItem) {
        QPen focus(colors.color(highlighted ? QPalette::HighlightedText : QPalette::WindowText));
        focus.setStyle(Qt::DotLine);
        painter.setPen(focus);
        painter.drawRect(text.adjusted(0, 0, -1, -1));
    }
}

void TDocMap::PaintExpandBox(QPainter& painter, int32_t item, int32_t top)
{
    const TDocMapItem& entry = m_core.Items()->Items[static_cast<size_t>(item)];
    // The box stands a gap left of the text, centred in the row.
    const int32_t left = m_core.DrawnTextLeft(item) - G::ExpandBoxGap - G::ExpandBoxSize;
    const int32_t boxTop = top + (m_core.RowHeight() - G::ExpandBoxSize) / 2;
    const QRect box(left, boxTop, G::ExpandBoxSize, G::ExpandBoxSize);
    painter.setPen(Qt::black);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    const int32_t middleX = left + G::ExpandBoxSize / 2;
    const int32_t middleY = boxTop + G::ExpandBoxSize / 2;
    // The horizontal stroke always shows; the vertical one, making a plus, shows only for a
    // collapsed heading.
    painter.drawLine(left + 2, middleY, left + G::ExpandBoxSize - 3, middleY);
    if (entry.Collapsed)
        painter.drawLine(middleX, boxTop + 2, middleX, boxTop + G::ExpandBoxSize - 3);
}

void TDocMap::PaintDropMark(QPainter& painter)
{
    const int32_t row = m_core.DropMarkRow();
    if (row == TDocMapCore::NoRow)
        return;
    constexpr int32_t MarkThickness = 2;
    const TDocMapScrollLayout& layout = m_core.ScrollLayout();
    // XOR makes the 2-pixel mark invert what lies under it across the visible width, centred on
    // the top edge of its row; the normal mode is restored for any later drawing.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(G::BorderWidth, m_core.RowTop(row) - MarkThickness / 2, layout.VisibleWidth,
                     MarkThickness, Qt::white);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// --- Size and pointer --------------------------------------------------------------------

void TDocMap::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The core is told only after the base class, once width() and height() report the new size.
    m_core.Resized();
}

void TDocMap::mousePressEvent(QMouseEvent* event)
{
    HideHeadingHint();
    // A right press cancels any drag and reaches the core as no click; the menu comes through
    // contextMenuEvent.
    if (event->button() == Qt::RightButton) {
        m_core.CancelDrag();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        m_core.LeftButtonDown(at.x(), at.y());
    }
}

QPoint TDocMap::ConfinedPoint(const QPoint& point) const
{
    if (!m_pointerConfined)
        return point;
    // While the pointer is confined, x is clamped to the band and y is pinned to its line: a point
    // at (300, 57) in a band from 10 to 200 at y 40 becomes (200, 40).
    return { std::clamp(point.x(), m_confinedLeft, m_confinedRight), m_confinedY };
}

void TDocMap::mouseMoveEvent(QMouseEvent* event)
{
    QPoint at = event->position().toPoint();
    if (m_pointerConfined) {
        const QPoint kept = ConfinedPoint(at);
        // The real pointer is moved back only when the point strayed and the platform allows it;
        // the core always gets the clamped point.
        if (kept != at && CanMovePointer())
            QCursor::setPos(mapToGlobal(kept));
        at = kept;
    }
    const bool leftDown = (event->buttons() & Qt::LeftButton) != 0;
    m_core.MouseMove(at.x(), at.y(), leftDown);
    // No heading hint shows while a drag runs or the left button is held.
    if (m_core.IsDragging() || leftDown)
        HideHeadingHint();
    else
        UpdateHeadingHint(at);
}

void TDocMap::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The release is clamped like the moves, and the core gets Ctrl and Shift as its two modifier
    // flags.
    const QPoint at = ConfinedPoint(event->position().toPoint());
    const Qt::KeyboardModifiers keys = event->modifiers();
    m_core.LeftButtonUp(at.x(), at.y(),
                        { (keys & Qt::ControlModifier) != 0, (keys & Qt::ShiftModifier) != 0 });
}

void TDocMap::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    HideHeadingHint();
    const QPoint at = event->position().toPoint();
    m_core.DoubleClick(at.x(), at.y());
}

void TDocMap::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    HideHeadingHint();
    m_core.MouseLeft();
}

void TDocMap::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    m_core.CancelDrag();
}

void TDocMap::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The program lost the focus to another window: a drag ends as with a focus loss.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        m_core.CancelDrag();
}

void TDocMap::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Hiding ends any drag and hover and hides the hint, so none of them outlives the hidden map.
    m_core.CancelDrag();
    m_core.MouseLeft();
    HideHeadingHint();
}

void TDocMap::wheelEvent(QWheelEvent* event)
{
    // The wheel scrolls rows only through a shown vertical bar; otherwise it is ignored, so Qt
    // offers it to the parent.
    if (m_vertical->isVisible())
        QApplication::sendEvent(m_vertical, event);
    else
        event->ignore();
}

void TDocMap::contextMenuEvent(QContextMenuEvent* event)
{
    m_core.CancelDrag();
    HideHeadingHint();
    ShowPopupMenu(event->globalPos());
}

void TDocMap::ShowPopupMenu(const QPoint& globalPos)
{
    // The menu is built on first use from the DOCMAP resource and prepared by the command manager
    // when there is one; each showing updates it before it pops up.
    if (!m_popup) {
        m_menu = std::make_unique<TCommandMenu>(TMenuKind::Other);
        m_popup = new QMenu(this);
        LoadMenuFromResource(m_menu->Root(), "DOCMAP");
        if (TCommandManager* manager = GetCommandManager())
            manager->PrepareMenu(m_menu->Root());
        m_menu->BuildInto(*m_popup);
    }
    m_menu->Update();
    m_popup->popup(globalPos);
}

// --- Hints -------------------------------------------------------------------------------

void TDocMap::UpdateHeadingHint(const QPoint& point)
{
    TDocMapHint hint;
    // Where the core has no hint, the hint is hidden.
    if (!m_core.HintAt(point.x(), point.y(), hint)) {
        HideHeadingHint();
        return;
    }
    if (!m_headingHint)
        m_headingHint = new TPanelHintWindow(this);
    const QString text = ToQString(hint.Text);
    // A shown hint with the same text stays as it is while the pointer moves within its heading.
    if (m_headingHint->isVisible() && m_headingHint->Text() == text)
        return;
    // The hint covers the place the core gave, mapped to screen coordinates, in the map's own
    // font.
    ShowHint(*m_headingHint, text, m_font,
             QRect(mapToGlobal(QPoint(hint.Left, hint.Top)), QSize(hint.Width, hint.Height)));
}

void TDocMap::HideHeadingHint()
{
    if (m_headingHint)
        m_headingHint->hide();
}
