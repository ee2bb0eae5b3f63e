#include "docwindow/DocView.h"

#include "docwindow/RulerWidget.h"
#include "model/Doc.h"
#include "platform/PixelRectQt.h"

#include <QPainter>

#include <algorithm>

// The dotted guide lines a ruler drag draws across the document: kept as overlay state
// and painted last over the page, like the drag feedback of the view's own drags.

namespace {

// Every this many pixels along a guide line, its dots repeat.
constexpr int GuidePeriod = 8;
// A main line inverts the pixels at these offsets of each period, a thin one the first.
constexpr int MainGuideDots[] { 0, 2, 4 };

} // namespace

void TDocView::InvertRulerGuide(bool vertical, int32_t clientCoordinate, bool thin)
{
    const TRulerGuide guide { vertical, clientCoordinate, thin };
    const auto shown = std::find(m_rulerGuides.begin(), m_rulerGuides.end(), guide);
    if (shown != m_rulerGuides.end())
        m_rulerGuides.erase(shown);
    else
        m_rulerGuides.push_back(guide);
    update(RulerGuideRect(guide));
}

QRect TDocView::RulerGuideRect(const TRulerGuide& guide) const
{
    const QRect view = ToQRect(m_doc.ViewRect);
    if (guide.Vertical)
        return { guide.At, view.top(), 1, view.height() };
    return { view.left(), guide.At, view.width(), 1 };
}

void TDocView::PaintRulerGuides(QPainter& painter)
{
    if (m_rulerGuides.empty())
        return;
    painter.save();
    // Inverting keeps the line visible on any page colour and on the text under it.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(Qt::white);
    for (const TRulerGuide& guide : m_rulerGuides) {
        const QRect line = RulerGuideRect(guide).intersected(ToQRect(m_doc.ViewRect));
        const int length = guide.Vertical ? line.height() : line.width();
        for (int along = 0; along < length; along += GuidePeriod) {
            for (const int dot : MainGuideDots) {
                if (guide.Thin && dot != 0)
                    break;
                if (along + dot >= length)
                    break;
                if (guide.Vertical)
                    painter.drawPoint(line.left(), line.top() + along + dot);
                else
                    painter.drawPoint(line.left() + along + dot, line.top());
            }
        }
    }
    painter.restore();
}

void TDocView::EndRulerDragFeedback()
{
    for (TRulerWidget* widget : { m_horRuler, m_verRuler }) {
        if (!widget)
            continue;
        TRuler& ruler = widget->Ruler();
        if (!ruler.IsDragging())
            continue;
        ruler.EraseGuideLines();
        ruler.HideDragHint();
    }
}

void TDocView::CancelRulerDrags()
{
    for (TRulerWidget* widget : { m_horRuler, m_verRuler }) {
        if (widget)
            widget->Ruler().CancelMode();
    }
}

TRulerWidget* TDocView::DraggedRuler() const
{
    for (TRulerWidget* widget : { m_horRuler, m_verRuler }) {
        if (widget && widget->Ruler().IsDragging())
            return widget;
    }
    return nullptr;
}

void TDocView::RepaintRulers()
{
    for (TRulerWidget* widget : { m_horRuler, m_verRuler }) {
        if (widget)
            widget->update();
    }
}
