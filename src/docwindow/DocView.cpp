#include "docwindow/DocView.h"

#include "model/Doc.h"
#include "platform/CurrentScreen.h"
#include "platform/DeviceContext.h"
#include "platform/PixelRectQt.h"
#include "platform/ServiceBitmap.h"

#include <algorithm>

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>

namespace {

// The off-screen bitmap that views paint into is this much larger than the screen.
constexpr int32_t BitmapMargin = 32;
constexpr int SmallScrollStep = 16;

QRegion ToQRegion(const TRegion& region)
{
    QRegion result;
    for (const TPixelRect& rect : region.Rects())
        result += ToQRect(rect);
    return result;
}

TRegion ToRegion(const QRegion& region)
{
    TRegion result;
    for (const QRect& rect : region)
        result.AddRect(
            { rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height() });
    return result;
}

// The shared bitmap covers the screen and the window, so that any view fits.
void GrowServiceBitmap(int32_t width, int32_t height)
{
    const TScreenRect screen = CurrentScreen();
    const int32_t needWidth = std::max(screen.Width, width) + BitmapMargin;
    const int32_t needHeight = std::max(screen.Height, height) + BitmapMargin;
    TServiceBitmap& bitmap = GetServiceBitmap();
    if (bitmap.Width() < needWidth || bitmap.Height() < needHeight)
        bitmap.Allocate(std::max(bitmap.Width(), needWidth), std::max(bitmap.Height(), needHeight));
}

} // namespace

TDocView::TDocView(TDoc& doc, QWidget* parent) : QWidget(parent), m_doc(doc), m_core(doc, *this)
{
    // The document paints every pixel of the view: nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    m_horizontal = new QScrollBar(Qt::Horizontal, this);
    m_vertical = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar* bar : { m_horizontal, m_vertical }) {
        bar->setSingleStep(SmallScrollStep);
        bar->setFocusPolicy(Qt::NoFocus);
    }
    // The document decides where the view goes and moves the bars there; while it does,
    // the bars are silenced (UpdateScrollBars), so a move here is always the user's.
    connect(m_horizontal, &QScrollBar::valueChanged, this, [this](int value) {
        m_doc.SetScrollPos({ value, m_doc.ScrollOrigin.Y });
    });
    connect(m_vertical, &QScrollBar::valueChanged, this,
            [this](int value) { m_doc.SetScrollY(value); });
    m_doc.DocForm = this;
    m_doc.SetFlag(dfHasWindow, true);
}

TDocView::~TDocView()
{
    if (m_doc.DocForm == this) {
        m_doc.DocForm = nullptr;
        m_doc.SetFlag(dfHasWindow, false);
    }
}

TPixelRect TDocView::ClientRect() const
{
    return { 0, 0, width(), height() };
}

void TDocView::ArrangeControls(const TPixelRect& clientRect)
{
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    m_vertical->setGeometry(clientRect.Right - extent, clientRect.Top, extent,
                            clientRect.Height() - extent);
    m_horizontal->setGeometry(clientRect.Left, clientRect.Bottom - extent,
                              clientRect.Width() - extent, extent);
}

void TDocView::SetViewRect(const TPixelRect& clientRect)
{
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    m_doc.ViewRect = { clientRect.Left, clientRect.Top,
                       std::max(clientRect.Left, clientRect.Right - extent),
                       std::max(clientRect.Top, clientRect.Bottom - extent) };
}

QScrollBar* TDocView::Bar(TScrollBarKind kind) const
{
    return kind == TScrollBarKind::Horizontal ? m_horizontal : m_vertical;
}

void TDocView::SetScrollBarRange(TScrollBarKind kind, int32_t maximum, int32_t largeChange)
{
    (kind == TScrollBarKind::Horizontal ? m_horizontalRange : m_verticalRange).Maximum = maximum;
    QScrollBar* bar = Bar(kind);
    const QSignalBlocker blocker(bar);
    bar->setPageStep(std::max(1, largeChange));
    ApplyScrollRange(kind);
}

void TDocView::UpdateScrollPageSizes()
{
    ApplyScrollRange(TScrollBarKind::Horizontal);
    ApplyScrollRange(TScrollBarKind::Vertical);
}

// The bar runs over the positions of the view's top-left corner: the extent less the
// part the view shows.
void TDocView::ApplyScrollRange(TScrollBarKind kind)
{
    const bool horizontal = kind == TScrollBarKind::Horizontal;
    const int32_t shown = horizontal ? m_doc.ViewRect.Width() : m_doc.ViewRect.Height();
    const int32_t maximum = (horizontal ? m_horizontalRange : m_verticalRange).Maximum;
    QScrollBar* bar = Bar(kind);
    const QSignalBlocker blocker(bar);
    bar->setRange(0, std::max(0, maximum - shown));
}

void TDocView::UpdateScrollBars()
{
    const QSignalBlocker horizontal(m_horizontal);
    const QSignalBlocker vertical(m_vertical);
    m_horizontal->setValue(m_doc.ScrollOrigin.X);
    m_vertical->setValue(m_doc.ScrollOrigin.Y);
}

void TDocView::ScrollWindow(int32_t dx, int32_t dy)
{
    const QRect view = ToQRect(m_doc.ViewRect);
    scroll(dx, dy, view);
    m_exposed += QRegion(view) - QRegion(view.translated(dx, dy).intersected(view));
}

void TDocView::UpdateWindow()
{
    if (m_exposed.isEmpty())
        return;
    const QRegion exposed = m_exposed;
    m_exposed = QRegion();
    repaint(exposed);
}

void TDocView::PaintNow(const TRegion& clip, const std::function<void(TDeviceContext&)>& paint)
{
    if (m_activePainter) {
        TDeviceContext dc(*m_activePainter, Resolution(), Resolution());
        dc.SetClipRegion(clip);
        paint(dc);
        return;
    }
    if (!isVisible())
        return;
    m_pendingPaint = &paint;
    m_pendingClip = ToQRegion(clip);
    repaint(m_pendingClip);
    m_pendingPaint = nullptr;
    m_pendingClip = QRegion();
}

bool TDocView::IsShowing() const
{
    return isVisible();
}

bool TDocView::IsMinimized() const
{
    return window()->isMinimized();
}

bool TDocView::IsMaximized() const
{
    return window()->isMaximized();
}

void TDocView::Restore()
{
    window()->showNormal();
}

void TDocView::Maximize()
{
    window()->showMaximized();
}

void TDocView::BringToFront()
{
    raise();
    activateWindow();
}

int32_t TDocView::HintTextWidth(const std::u16string& text) const
{
    return fontMetrics().horizontalAdvance(QString::fromStdU16String(text));
}

int32_t TDocView::ScreenWidth() const
{
    return CurrentScreen().Width;
}

// Stand-in until the hint window is built: the hint is not shown.
void TDocView::ShowThumbHint(const std::u16string& /*text*/) {}
void TDocView::HideThumbHint() {}

int32_t TDocView::Resolution() const
{
    return m_doc.BaseResolution;
}

void TDocView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (m_pendingPaint) {
        TDeviceContext dc(painter, Resolution(), Resolution());
        dc.SetClipRegion(ToRegion(m_pendingClip));
        (*m_pendingPaint)(dc);
        // Other areas that waited came along: they get a paint of their own.
        const QRegion rest = event->region() - m_pendingClip;
        if (!rest.isEmpty())
            update(rest);
        return;
    }
    // The corner between the scroll bars is not the document's.
    const QRegion outside = event->region() - QRegion(ToQRect(m_doc.ViewRect));
    for (const QRect& rect : outside)
        painter.fillRect(rect, palette().window());

    m_activePainter = &painter;
    {
        TDeviceContext dc(painter, Resolution(), Resolution());
        m_doc.UpdateRegion = ToRegion(event->region());
        m_doc.Paint(&dc, nullptr);
    }
    m_activePainter = nullptr;
}

void TDocView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    GrowServiceBitmap(width(), height());
    m_doc.ArrangePages();
}
