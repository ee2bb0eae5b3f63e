#include "docwindow/RulerWidget.h"

#include "commandbars/HighlightFrame.h"
#include "commands/PersonalizeHighlight.h"
#include "output/PrintEngine.h"
#include "platform/DeviceContext.h"
#include "platform/PixelRectQt.h"
#include "platform/ServiceBitmap.h"

#include <QPaintEvent>
#include <QPainter>

#include <utility>

TRulerWidget::TRulerWidget(TDocFormCore& window, bool vertical, QWidget* parent)
    : QWidget(parent), m_ruler(window, *this, vertical)
{
    // The ruler paints every pixel from its own picture: nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
}

TRulerWidget::~TRulerWidget() = default;

int32_t TRulerWidget::Width() const
{
    return width();
}

int32_t TRulerWidget::Height() const
{
    return height();
}

void TRulerWidget::Present(const TServiceBitmap& bitmap)
{
    const QSize size(width(), height());
    if (m_picture.size() != size)
        m_picture = QImage(size, QImage::Format_RGB32);
    {
        QPainter painter(&m_picture);
        TDeviceContext dc(painter, logicalDpiX(), logicalDpiY());
        dc.CopyBitmap({ 0, 0, size.width(), size.height() }, bitmap, 0, 0);
    }
    // A paint in progress draws the new picture itself.
    if (!m_painting) {
        m_presented = true;
        update();
    }
}

void TRulerWidget::Invalidate()
{
    update();
}

TPixelPoint TRulerWidget::OriginInWindow() const
{
    // The rulers are children of the document window, placed beside its view.
    return FromQPoint(pos());
}

void TRulerWidget::paintEvent(QPaintEvent* event)
{
    // A picture the ruler just presented is shown as it is; any other paint draws again,
    // but for a print job's length, when the ruler keeps what it showed before the job.
    const bool presented = std::exchange(m_presented, false);
    if (!IsPrintingDocument() && (!presented || m_picture.size() != size())) {
        m_painting = true;
        m_ruler.Paint();
        m_painting = false;
    }
    QPainter painter(this);
    if (m_picture.size() == size())
        painter.drawImage(event->rect(), m_picture, event->rect());
    else
        painter.fillRect(event->rect(), palette().window());
    if ((PersonalizeHighlight() & phRulers) != 0)
        DrawHighlightFrame(painter, rect());
}
