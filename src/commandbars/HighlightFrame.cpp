#include "commandbars/HighlightFrame.h"

#include "commandbars/CommandBarBand.h"
#include "commandbars/DocBar.h"
#include "commands/PersonalizeHighlight.h"
#include "foundation/UiScale.h"

#include <QEvent>
#include <QPainter>
#include <QRect>
#include <QWidget>

namespace {
// Pure red: the frame has to stand out against any toolbar colour.
const QColor HighlightFrameColor(255, 0, 0);
constexpr int32_t HighlightFrameWidth = 3;
} // namespace

void DrawHighlightFrame(QPainter& painter, const QRect& rect)
{
    painter.save();
    painter.setPen(HighlightFrameColor);
    painter.setBrush(Qt::NoBrush);
    const int frames = ScaleToUiFont(HighlightFrameWidth) + 1;
    for (int i = 0; i < frames; ++i) {
        const QRect frame = rect.adjusted(i, i, -i - 1, -i - 1);
        if (frame.width() < 0 || frame.height() < 0)
            break;
        painter.drawRect(frame);
    }
    painter.restore();
}

namespace {

// A transparent layer over an element and its children, showing only while the element's
// blink bit is set; the mouse goes through it, and it keeps the element's size.
class THighlightOverlay : public QWidget
{
public:
    THighlightOverlay(QWidget& element, uint8_t bit) : QWidget(&element), m_bit(bit)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
        element.installEventFilter(this);
    }

    void Follow()
    {
        const bool shown = (PersonalizeHighlight() & m_bit) != 0;
        setVisible(shown);
        if (!shown)
            return;
        setGeometry(parentWidget()->rect());
        raise();
        update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
            setGeometry(parentWidget()->rect());
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        DrawHighlightFrame(painter, rect());
    }

private:
    uint8_t m_bit;
};

} // namespace

void InstallPersonalizeHighlight(QWidget& element, uint8_t bit)
{
    new THighlightOverlay(element, bit);
}

void InstallPersonalizeHighlights(TCommandBarBand& band, TDocBar& docBar)
{
    InstallPersonalizeHighlight(band, phToolbarBand);
    InstallPersonalizeHighlight(docBar, phDocBar);
}

void InvalidateHighlighted(QWidget& element)
{
    element.update();
    // No meta-object of its own: a plain cast tells the overlay from the other children.
    for (QObject* child : element.children()) {
        if (auto* overlay = dynamic_cast<THighlightOverlay*>(child))
            overlay->Follow();
    }
}
