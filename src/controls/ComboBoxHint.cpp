/*
 * Shows a preview window beside the open list of a TAdvComboBox. The constructor takes over the
 * box's drop-down and close callbacks, and ShowBesideList sizes and places the window. Highlighted
 * repaints it for each newly highlighted item, and paintEvent hands the page-coloured window to
 * the owner's painter. g_shownPreview keeps one preview on screen at a time.
 */
#include "controls/ComboBoxHint.h"

#include "controls/AdvComboBox.h"
#include "model/Colors.h"
#include "platform/ColorRef.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QScreen>

namespace {

// The preview on screen; showing another hides it first.
TComboBoxHint* g_shownPreview = nullptr;

// Previews are painted into a bounded window whatever size the owner asks for.
constexpr int32_t MaxPreviewSide = 4096;

} // namespace

// Sizes are clamped to 1..4096, so a width of 0 becomes 1. The window never takes activation or
// mouse input. Setting OnDropDown and OnListClose replaces any callbacks already on the box.
TComboBoxHint::TComboBoxHint(TAdvComboBox& combo, TPaintPreview onPaintPreview, int32_t height,
                             int32_t width)
    : QWidget(nullptr, Qt::ToolTip | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint),
      m_combo(combo), m_onPaintPreview(std::move(onPaintPreview)),
      m_previewWidth(std::clamp(width, 1, MaxPreviewSide)),
      m_previewHeight(std::clamp(height, 1, MaxPreviewSide))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    combo.OnDropDown = [this](QObject*) { ShowBesideList(); };
    combo.OnListClose = [this](QObject*) { HideWithList(); };
    connect(&combo, qOverload<int>(&QComboBox::highlighted), this, &TComboBoxHint::Highlighted);
    connect(&combo, &QObject::destroyed, this, [this] { HideWithList(); });
}

TComboBoxHint::~TComboBoxHint()
{
    if (g_shownPreview == this)
        g_shownPreview = nullptr;
}

QPoint TComboBoxHint::PreviewPosition(const QRect& boxRect, int32_t listWidth, QSize previewSize,
                                      const QRect& monitor)
{
    // The preview starts at the list's right edge, level with the box's bottom. E.g. box left
    // 1700, list 300 and preview 200 on a monitor spanning 0..1919: 2200 passes the edge and the
    // box lies right of centre, so left becomes 1500.
    int32_t left = boxRect.left() + listWidth;
    // Measured against the monitor's own centre, so that a monitor right of another
    // one is judged by its own half.
    if (left + previewSize.width() > monitor.right() + 1 &&
        boxRect.center().x() > monitor.center().x())
        left = boxRect.left() - previewSize.width();
    return { left, boxRect.top() + boxRect.height() };
}

void TComboBoxHint::ShowBesideList()
{
    if (g_shownPreview && g_shownPreview != this)
        g_shownPreview->HideWithList();
    QPalette colours = palette();
    colours.setColor(QPalette::Window,
                     ColorRefToQColor(GetColorManager().ActivePalette().Color(psPageBackground)));
    setPalette(colours);
    resize(m_previewWidth, m_previewHeight);
    const QWidget* mainWindow = m_combo.window();
    const QScreen* screen = mainWindow->screen() ? mainWindow->screen() : m_combo.screen();
    const QRect monitor = screen ? screen->geometry() : QRect();
    const QRect boxRect(m_combo.mapToGlobal(QPoint(0, 0)), m_combo.size());
    // The open list's window, frame included.
    const int32_t listWidth = std::max(m_combo.view()->window()->width(), m_combo.DropDownWidth());
    // The list width is whichever is larger, the list window's current width or DropDownWidth.
    move(PreviewPosition(boxRect, listWidth, size(), monitor));
    // The preview first draws the current item.
    m_lastIndex = m_combo.currentIndex();
    g_shownPreview = this;
    show();
    update();
}

void TComboBoxHint::HideWithList()
{
    if (g_shownPreview == this)
        g_shownPreview = nullptr;
    hide();
}

void TComboBoxHint::Highlighted(int index)
{
    // Repaints happen only while shown and only for a different item.
    if (!isVisible() || index == m_lastIndex)
        return;
    m_lastIndex = index;
    update();
}

void TComboBoxHint::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    if (m_onPaintPreview) {
        m_onPaintPreview(*this, painter, m_lastIndex);
        return;
    }
    // With no painter, the window title is drawn centred.
    painter.drawText(rect(), Qt::AlignCenter, windowTitle());
}
