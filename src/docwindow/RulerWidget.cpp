#include "docwindow/RulerWidget.h"

// Stand-in until the rulers' painting is built: the widget stays blank.

TRulerWidget::TRulerWidget(TDocFormCore& window, bool vertical, QWidget* parent)
    : QWidget(parent), m_ruler(window, *this, vertical)
{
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

void TRulerWidget::Present(const TServiceBitmap& /*bitmap*/) {}

void TRulerWidget::Invalidate()
{
    update();
}

void TRulerWidget::paintEvent(QPaintEvent* /*event*/) {}
