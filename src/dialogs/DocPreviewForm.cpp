/*
 * Paints a document's arranged preview pages into an off-screen image sized to the area left of
 * the vertical bar and above the horizontal bar, then copies it to the window. Resizing rearranges
 * the pages for the new view and sets both bars' ranges and steps from the arranged size. Scroll
 * bar changes only request a repaint, and the keys move the bars directly. Positions are clamped
 * at paint time, so a bar may hold a position past the last full view.
 */
#include "dialogs/DocPreviewForm.h"

#include "controls/ScrollBar95.h"
#include "documents/DocPreviews.h"
#include "model/Colors.h"
#include "model/Doc.h"
#include "platform/ColorRef.h"
#include "platform/DeviceContext.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

namespace {

// Pages this close to the view are painted too, pixels.
constexpr int32_t PageReach = 10;

QColor PaletteQColor(int32_t slot)
{
    return ColorRefToQColor(static_cast<uint32_t>(GetColorManager().ActivePalette().Color(slot)));
}

int32_t ClampedPosition(const TScrollBar95& bar)
{
    // The range is 0 to Max minus PageSize, never negative: with Max 3000 and PageSize 800 a
    // position of 2900 paints as 2200, and a document shorter than the view always paints from 0.
    return std::clamp(bar.Position(), 0, std::max(0, bar.Max() - bar.PageSize()));
}

} // namespace

TDocPreviewForm::TDocPreviewForm(TDoc& doc, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint), m_doc(doc)
{
    // The image and the three child widgets cover the whole window, so Qt need not erase it before
    // painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    m_vertBar = new TScrollBar95(Qt::Vertical, this);
    m_horzBar = new TScrollBar95(Qt::Horizontal, this);
    m_vertBar->OnChange = [this](QObject*) { update(); };
    m_horzBar->OnChange = [this](QObject*) { update(); };
    // The bars never take focus, so the keys keep arriving at keyPressEvent.
    m_vertBar->setFocusPolicy(Qt::NoFocus);
    m_horzBar->setFocusPolicy(Qt::NoFocus);
    m_corner = new QWidget(this);
    // Fills the square where the two bars meet, which nothing else paints.
    m_corner->setAutoFillBackground(true);
}

TDocPreviewForm::~TDocPreviewForm() = default;

void TDocPreviewForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int32_t barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // At least 1, so a tiny window still gives a valid view and image size.
    const int32_t viewWidth = std::max(1, width() - barWidth);
    const int32_t viewHeight = std::max(1, height() - barWidth);
    m_horzBar->setGeometry(0, viewHeight, viewWidth, barWidth);
    m_vertBar->setGeometry(viewWidth, 0, barWidth, viewHeight);
    m_corner->setGeometry(viewWidth, viewHeight, barWidth, barWidth);
    // Pages are arranged for the new view size before the document extents are read for the bar
    // ranges.
    ArrangePreviewPages(m_doc, viewWidth, viewHeight);
    m_horzBar->SetParams(m_horzBar->Position(), 0, std::max(0, PreviewDocWidth(m_doc)));
    m_horzBar->SetPageSize(viewWidth);
    // A twentieth of the view per arrow step and nine tenths per page: a view 800 high scrolls by
    // 40 and by 720 pixels.
    m_horzBar->SetSmallChange(std::max(1, viewWidth / 20));
    m_horzBar->SetLargeChange(std::max(1, viewWidth * 9 / 10));
    m_vertBar->SetParams(m_vertBar->Position(), 0, std::max(0, PreviewDocHeight(m_doc)));
    m_vertBar->SetPageSize(viewHeight);
    m_vertBar->SetSmallChange(std::max(1, viewHeight / 20));
    m_vertBar->SetLargeChange(std::max(1, viewHeight * 9 / 10));
}

void TDocPreviewForm::paintEvent(QPaintEvent*)
{
    // The bars' positions mark the view's right and bottom edges, as placed in resizeEvent.
    const QSize size(std::max(1, m_vertBar->x()), std::max(1, m_horzBar->y()));
    if (m_paintBitmap.size() != size)
        m_paintBitmap = QImage(size, QImage::Format_RGB32);
    m_paintBitmap.fill(PaletteQColor(psInterpageSpace));
    {
        QPainter imagePainter(&m_paintBitmap);
        imagePainter.setRenderHint(QPainter::SmoothPixmapTransform);
        TDeviceContext dc(imagePainter, m_doc.BaseResolution, m_doc.BaseResolution);
        TPreviewPaintView view;
        view.Width = size.width();
        view.Height = size.height();
        view.ScrollX = ClampedPosition(*m_horzBar);
        view.ScrollY = ClampedPosition(*m_vertBar);
        view.Reach = PageReach;
        view.FramePages = true;
        const TColorPalette& colors = GetColorManager().ActivePalette();
        view.PageColor = colors.Color(psPageBackground);
        view.FrameColor = colors.Color(psPageBorder);
        PaintPreviewPages(m_doc, dc, view);
        dc.Flush();
    }
    QPainter painter(this);
    painter.drawImage(0, 0, m_paintBitmap);
}

void TDocPreviewForm::keyPressEvent(QKeyEvent* event)
{
    TScrollBar95& vert = *m_vertBar;
    TScrollBar95& horz = *m_horzBar;
    // The position each key moves to; none for the keys the window does not take.
    const auto target = [&]() -> std::optional<std::pair<TScrollBar95*, int32_t>> {
        switch (event->key()) {
        case Qt::Key_PageUp:
            return { { &vert, vert.Position() - vert.LargeChange() } };
        case Qt::Key_PageDown:
            return { { &vert, vert.Position() + vert.LargeChange() } };
        case Qt::Key_End:
            // Max may lie past the last full view; painting clamps it to the last page-full.
            return { { &vert, vert.Max() } };
        case Qt::Key_Home:
            return { { &vert, 0 } };
        case Qt::Key_Left:
            return { { &horz, horz.Position() - horz.SmallChange() } };
        case Qt::Key_Right:
            return { { &horz, horz.Position() + horz.SmallChange() } };
        case Qt::Key_Up:
            return { { &vert, vert.Position() - vert.SmallChange() } };
        case Qt::Key_Down:
            return { { &vert, vert.Position() + vert.SmallChange() } };
        default:
            return std::nullopt;
        }
    }();
    // Esc is handled here and returns, so the dialog's own Esc handling never runs.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (!target) {
        QDialog::keyPressEvent(event);
        return;
    }
    target->first->SetPosition(target->second);
}

// Any mouse button closes the window.
void TDocPreviewForm::mousePressEvent(QMouseEvent*)
{
    close();
}

void CreateDocPreviewForm(TDoc& doc)
{
    // Lives on the stack, so it is freed as soon as exec returns.
    TDocPreviewForm form(doc);
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
}
