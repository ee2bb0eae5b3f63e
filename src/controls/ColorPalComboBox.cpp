/*
 * A combo box that opens a colour grid instead of a list. showPopup rebuilds the grid and places
 * its pop-up form below the box, kept on the screen. A selection in the grid hides the form,
 * repaints the box and emits changed. paintEvent draws the styled box with its text and icon
 * cleared, then the sample and caption of the selected colour.
 */
#include "controls/ColorPalComboBox.h"

#include "controls/ColorPal.h"
#include "controls/ColorPalForm.h"
#include "platform/ColorRef.h"

#include <QScreen>
#include <QStyleOptionComboBox>
#include <QStylePainter>

TColorPalComboBox::TColorPalComboBox(QWidget* parent)
    : QComboBox(parent), m_popupForm(new TColorPalForm(this))
{
    connect(ColorPal(), &TColorPal::colorSelected, this, [this] {
        m_popupForm->hide();
        update();
        emit changed();
    });
}

TColorPalComboBox::~TColorPalComboBox()
{
    delete m_popupForm; // a top-level window, not a child
}

TColorPal* TColorPalComboBox::ColorPal() const
{
    return m_popupForm->ColorPal();
}

void TColorPalComboBox::showPopup()
{
    ColorPal()->Rebuild();
    QPoint at = mapToGlobal(QPoint(0, height()));
    // Kept on the screen: a combo box near the bottom opens its grid above itself.
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // E.g. with the screen bottom at 1079, the box bottom at 1000 and a form 200 tall, 1200
        // passes the bottom, so the form's top goes 200 above the box's top.
        if (at.y() + m_popupForm->height() > area.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - m_popupForm->height());
        // The form's right edge is kept on the screen. The outer max keeps the range valid when
        // the form is wider than the screen, pinning it to the left edge.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 -
                                                                        m_popupForm->width())));
    }
    m_popupForm->move(at);
    m_popupForm->show();
    update();
}

void TColorPalComboBox::hidePopup()
{
    m_popupForm->hide();
    update();
}

void TColorPalComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    if (m_popupForm->isVisible())
        option.state |= QStyle::State_On;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);

    const TColorPal& pal = *ColorPal();
    const uint32_t color = pal.SelectedColor;
    // 0 or 1 when the colour equals a shown special value, otherwise -1.
    const int special = pal.ShowSpecial1 && color == pal.SpecialValue[0]   ? 0
                        : pal.ShowSpecial2 && color == pal.SpecialValue[1] ? 1
                                                                          : -1;
    // An unset colour draws nothing unless it is the first special's value. So with the default
    // second special value, selecting it leaves the field empty.
    if (color == UnsetColorValue && special != 0)
        return;
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const int side = field.height() - 2;
    const uint32_t sample = special >= 0 ? pal.SpecialSample[static_cast<size_t>(special)] : color;
    // A special value gets a square sample; any other colour stretches its sample to two pixels
    // before the field's right edge.
    QRect sampleRect(field.left() + 1, field.top() + 1, side, side);
    if (special < 0)
        sampleRect.setRight(field.right() - 2);
    if (sample != AnyColorValue) {
        const QColor fill = sample == AutomaticColorValue ? palette().color(QPalette::WindowText)
                                                          : ColorRefToQColor(sample);
        painter.fillRect(sampleRect.adjusted(1, 1, -1, -1), fill);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(sampleRect.adjusted(0, 0, -1, -1));
    }
    if (special >= 0) {
        painter.setPen(palette().color(QPalette::WindowText));
        // The caption starts seven pixels right of the square sample.
        painter.drawText(field.adjusted(side + 1 + 7, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         pal.SpecialCaption[static_cast<size_t>(special)]);
    }
}
