/*
 * Shows the "Full preview" button over small list items and the pop-up window that draws one item
 * at full size. List controls register and unregister as hosts through the main window's parts.
 * Serve points the button form at a host and item. A click hides the button, closes any open
 * preview, maps the item's point to the screen, builds the rectangle with FullPreviewRect and fits
 * it into the work area of the screen under the item. It then opens a TFullListPreviewForm owned
 * by the host's window. The one open preview lives in a guarded pointer that the preview sets when
 * built and clears when hidden or destroyed.
 */
#include "commandbars/FullListPreview.h"

#include "commandbars/CommandBarButton.h"
#include "commandbars/FullListPreviewLayout.h"
#include "commandbars/MainWindowParts.h"
#include "commandbars/ToolbarImageStrip.h"
#include "commands/ToolbarImages.h"
#include "controls/WorkArea.h"
#include "platform/PixelRectQt.h"
#include "platform/Screen.h"

#include <algorithm>

#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>

namespace {

// The eye of the toolbar image strip's glyphs.
constexpr int32_t FullPreviewGlyph = 24;

// QPointer turns null when the preview is deleted, so FullListPreviewForm returns nullptr rather
// than a freed window; the form also clears it itself on hide and in its destructor.
QPointer<TFullListPreviewForm> OpenPreview; // forgets a preview that is freed

// Taken from the widget's palette, so the frame follows the current colour scheme.
QColor WindowFrameColor(const QWidget& widget)
{
    return widget.palette().color(QPalette::WindowText);
}

void PaintFrame(QWidget& widget)
{
    QPainter painter(&widget);
    painter.setPen(WindowFrameColor(widget));
    painter.setBrush(Qt::NoBrush);
    // The rectangle is shrunk by one pixel so that the one-pixel pen lies on the outermost row and
    // column, which is the FullListPreviewFrame reserved around the button and the preview.
    painter.drawRect(widget.rect().adjusted(0, 0, -1, -1));
}

// The work area of the screen that shows the point.
TPixelRect WorkAreaAt(const QPoint& point)
{
    // screenAt gives null for a point on no screen; the application's work area stands in then.
    const QScreen* screen = QGuiApplication::screenAt(point);
    const QRect area = screen ? screen->availableGeometry() : GetWorkArea();
    return FromQRect(area);
}

// Shown over the host's window, which may be a modal dialog: owned by that window, a
// pop-up window is not blocked by it.
void AdoptBy(QWidget& window, QWidget* owner)
{
    // Reparenting hides a widget, so it happens only when the owner changes; passing the current
    // flags keeps the form a separate window instead of making it a child of the owner.
    if (owner && window.parentWidget() != owner)
        window.setParent(owner, window.windowFlags());
}

} // namespace

void RegisterListPreviewHost(const TListPreviewHost& host)
{
    // Without a main window the host is simply not kept, so no button appears over its items.
    if (TMainWindowParts* parts = GetMainWindowParts())
        parts->AddListPreviewHost(host);
}

void UnregisterListPreviewHost(const QWidget* control)
{
    if (TMainWindowParts* parts = GetMainWindowParts())
        parts->RemoveListPreviewHost(control);
}

TFullListPreviewForm* FullListPreviewForm()
{
    return OpenPreview;
}

TCommandBarButton* MakePreviewButton(QWidget* parent, const QString& hint)
{
    // Sized for the screen's resolution, e.g. a 26-pixel side at 96 pixels per inch.
    const TPreviewButtonMetrics metrics = FullPreviewButtonMetrics(ScreenPixelsPerInch());
    auto* button = new TCommandBarButton(parent);
    button->Tag = static_cast<int32_t>(FirstGlyphImageId) + FullPreviewGlyph;
    // std::max keeps the image index at 0 or above.
    button->ImageIndex = std::max(0, GlyphImageIndex(FullPreviewGlyph));
    button->ImageWidth = metrics.GlyphWidth;
    button->ImageHeight = metrics.GlyphHeight;
    // Draws the eye glyph at the device's pixel ratio, scaled smoothly into the image rectangle,
    // so it stays sharp on high-density screens.
    button->OnPaintImage = [](QPainter& painter, const QRect& imageRect) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(imageRect),
                          GlyphImage(FullPreviewGlyph, painter.device()->devicePixelRatioF()));
    };
    button->setToolTip(hint);
    button->resize(metrics.ButtonSide, metrics.ButtonSide);
    return button;
}

// --- The button ----------------------------------------------------------------------

TFullListPreviewButtonForm::TFullListPreviewButtonForm(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowDoesNotAcceptFocus)
{
    // Shown without activation and never focusable, so the list under the cursor keeps the
    // keyboard.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    m_button = MakePreviewButton(this, QStringLiteral("Full preview"));
    // The button sits inside the one-pixel frame; the form's side is the button plus two frames,
    // e.g. 26 + 2 = 28.
    m_button->move(FullListPreviewFrame, FullListPreviewFrame);
    m_button->OnClick = [this](TCommandBarButton&) { OpenFullPreview(); };
    const int32_t side = m_button->width() + 2 * FullListPreviewFrame;
    setFixedSize(side, side);
}

void TFullListPreviewButtonForm::Serve(const TListPreviewHost& host, const TListPreviewItem& item)
{
    m_host = host;
    m_item = item;
    // Owned by the host's top-level window, which may be a modal dialog, so that dialog does not
    // block the button.
    AdoptBy(*this, host.Control ? host.Control->window() : nullptr);
}

void TFullListPreviewButtonForm::OpenFullPreview()
{
    // Hidden first, so the button never stays over the preview, and a host that is gone leaves
    // nothing shown.
    hide();
    QWidget* control = m_host.Control;
    if (!control || !m_host.Draw)
        return;
    // Only one preview at a time: closing the old one hides it, and its hide handler frees it.
    if (TFullListPreviewForm* open = FullListPreviewForm())
        open->close();
    // ItemPoint is in the control's pixels; the preview's rectangle needs screen pixels.
    const QPoint itemPoint = control->mapToGlobal(QPoint(m_item.ItemPoint.X, m_item.ItemPoint.Y));
    const TPixelRect wanted = FullPreviewRect(FromQPoint(itemPoint), m_item);
    const TPixelRect placed = KeepInsideWorkArea(wanted, WorkAreaAt(itemPoint));
    // Owned by the host's window for the same reason as the button; it frees itself once closed or
    // hidden.
    auto* preview = new TFullListPreviewForm(m_host, m_item, control->window());
    preview->setGeometry(ToQRect(placed));
    preview->show();
}

void TFullListPreviewButtonForm::paintEvent(QPaintEvent*)
{
    PaintFrame(*this);
}

bool TFullListPreviewButtonForm::event(QEvent* event)
{
    // If the window system activates the button form anyway, activation goes back to the host's
    // window.
    if (event->type() == QEvent::WindowActivate && m_host.Control)
        m_host.Control->window()->activateWindow();
    return QWidget::event(event);
}

// --- The full preview -------------------------------------------------------------------

TFullListPreviewForm::TFullListPreviewForm(const TListPreviewHost& host,
                                           const TListPreviewItem& item, QWidget* owner)
    // A pop-up closes by itself when the user clicks elsewhere or turns to another program.
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint), m_host(host), m_item(item)
{
    // A closed preview is freed; hideEvent also frees it when the pop-up hides by itself.
    setAttribute(Qt::WA_DeleteOnClose);
    OpenPreview = this;
}

TFullListPreviewForm::~TFullListPreviewForm()
{
    // A newer preview may already have registered, so the pointer is cleared only when it still
    // names this one.
    if (OpenPreview == this)
        OpenPreview = nullptr;
}

void TFullListPreviewForm::paintEvent(QPaintEvent*)
{
    {
        // The inner scope ends this painter before PaintFrame opens its own, since a widget takes
        // only one active painter at a time.
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Base));
        // The host may be gone: its drawing would reach freed objects.
        if (m_host.Control && m_host.Draw)
            m_host.Draw(painter, rect(), m_item);
    }
    PaintFrame(*this);
}

void TFullListPreviewForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Hidden is gone: the idle work may offer the button again at once.
    if (OpenPreview == this)
        OpenPreview = nullptr;
    // deleteLater frees the form once control is back in the event loop, not during its own hide
    // handling.
    deleteLater();
}
