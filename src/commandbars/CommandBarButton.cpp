/*
 * Implements the flat picture button. Painting draws the picture into an off-screen image at the
 * device pixel ratio and tints its pixels by state. It then adds the colour bar, the format-brush
 * frame and the hover or press frame before copying the image to the screen. Mouse events keep
 * MouseInside and Pressed current and report hover to the owning bar. A release inside runs
 * OnClick and then, for a button with a menu, records it as the open-menu button and pops the
 * menu. While the button is greyed, DisabledHint's reason goes to the tooltip and the status bar.
 */
#include "commandbars/CommandBarButton.h"

#include "commandbars/ButtonPainting.h"
#include "commandbars/CommandBar.h"
#include "commandbars/CommandBarHintWindows.h"
#include "commandbars/ToolbarCustomization.h"
#include "commandbars/ToolbarImageStrip.h"
#include "commandbars/ToolbarManager.h"
#include "commandbars/ToolbarMetrics.h"
#include "commandbars/ToolbarPopupMenus.h"
#include "commands/CommandManager.h"
#include "commands/FormatBrush.h"
#include "foundation/CommandNumbers.h"
#include "foundation/MulDiv.h"
#include "foundation/Options.h"
#include "model/MainFormServices.h"
#include "platform/ColorRef.h"

#include <algorithm>
#include <span>
#include <string>

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QToolTip>

namespace {

// The QPointer turns null when its button is destroyed, so OpenMenuButton never hands out a freed
// button.
QPointer<TCommandBarButton> MenuButton; // forgets a button that is freed

constexpr uint32_t NoColor = 0x80000000;
constexpr uint32_t AutomaticColor = 0xFF000000;
constexpr uint32_t AutomaticPageColor = 0xFFFFFF;
constexpr uint32_t AutomaticTextColor = 0x000000;
constexpr uint32_t ColorBarFrame = 0xE2E2E2;
constexpr uint32_t FormatBrushFrameColor = 0x0000FF;
constexpr int32_t FormatBrushFrameWidth = 2;
constexpr int32_t HintDistance = 5; // between a button and its hint
// The colour bar under the pictures of the two colour commands, on a 24-pixel grid.
constexpr int32_t ColorBarGrid = 24;
// The bar spans grid units 2 to 22 across and 18 to 22 down, scaled to the image size. At size 24
// it runs from (2, 18) to (21, 21), plus the centring offset.
constexpr int32_t ColorBarLeft = 2;
constexpr int32_t ColorBarTop = 18;
constexpr int32_t ColorBarEnd = 22;
const QColor StripeColor(CheckedTintRed, CheckedTintGreen, CheckedTintBlue);

bool Customizing()
{
    return ToolbarCustomization().Active;
}

bool EnabledLook(const TCommandBarButton& button)
{
    // While customizing, every button looks enabled except the band's two scroll buttons.
    return button.isEnabled() ||
           (Customizing() && button.Tag != cmBandScrollBack && button.Tag != cmBandScrollForward);
}

bool IsHot(const TCommandBarButton& button)
{
    // The hover look needs the flag set by enterEvent, the cursor really inside, and an active
    // application, so a stale MouseInside after switching away draws no hover.
    return button.MouseInside && button.rect().contains(button.mapFromGlobal(QCursor::pos())) &&
           QGuiApplication::applicationState() == Qt::ApplicationActive;
}

TButtonTint TintOf(const TCommandBarButton& button, bool hot)
{
    TButtonTint tint;
    if (TToolbarManager* manager = GetToolbarManager())
        tint.IconBrightness = manager->CurrentSettings().IconBrightness;
    tint.EnabledLook = EnabledLook(button);
    tint.State = button.State;
    tint.Framed = button.Framed;
    tint.Hot = hot;
    tint.Captured = button.Pressed;
    const TToolbarColors& colors = ToolbarColors();
    tint.BlendFactor = colors.BlendFactor;
    tint.BackRed = colors.Red;
    tint.BackGreen = colors.Green;
    tint.BackBlue = colors.Blue;
    return tint;
}

void DrawPicture(TCommandBarButton& button, QPainter& painter, qreal dpr)
{
    // The picture is centred, and integer division rounds an odd leftover down.
    const QRect imageRect((button.width() - button.ImageWidth) / 2,
                          (button.height() - button.ImageHeight) / 2, button.ImageWidth,
                          button.ImageHeight);
    if (button.OnPaintImage) {
        button.OnPaintImage(painter, imageRect);
        return;
    }
    const QImage picture = ToolbarImage(button.ImageIndex, dpr);
    // The source rectangle is in the strip image's device pixels, so the picture lands sharp in
    // the logical image rectangle.
    const QRectF source(0, 0, button.ImageWidth * dpr, button.ImageHeight * dpr);
    painter.drawImage(QRectF(imageRect), picture, source);
}

uint32_t CommandColor(int32_t command)
{
    const TInternalOptions& options = GetOptions().Internal;
    const auto value =
        static_cast<uint32_t>(command == cmHighlight ? options.HighlightColor : options.FontColor);
    // The automatic setting resolves per command: highlight to the page colour, font colour to the
    // text colour.
    if (value == AutomaticColor)
        return command == cmHighlight ? AutomaticPageColor : AutomaticTextColor;
    return value;
}

// The colour the two colour commands apply, as a bar under their picture.
void DrawColorBar(const TCommandBarButton& button, QPainter& painter)
{
    const int32_t size = ToolbarImageSize();
    const int32_t offset = (button.width() - button.ImageWidth) / 2;
    const QRect bar(QPoint(offset + size * ColorBarLeft / ColorBarGrid,
                           offset + size * ColorBarTop / ColorBarGrid),
                    QPoint(offset + MulDiv(ColorBarEnd, size, ColorBarGrid) - 1,
                           offset + MulDiv(ColorBarEnd, size, ColorBarGrid) - 1));
    const uint32_t color = CommandColor(button.Tag);
    if (color == NoColor) {
        // Diagonal stripes two pixels wide, in the painter's own pixels at any ratio.
        for (int32_t y = bar.top(); y <= bar.bottom(); ++y)
            for (int32_t x = bar.left(); x <= bar.right(); ++x)
                painter.fillRect(x, y, 1, 1, InDiagonalStripe(y, x) ? StripeColor : Qt::white);
    } else {
        // Any other value fills the bar plainly with that colour.
        painter.fillRect(bar, ColorRefToQColor(color));
    }
    painter.setPen(ColorRefToQColor(ColorBarFrame));
    painter.setBrush(Qt::NoBrush);
    // The frame rectangle is grown one pixel up and to the left of the filled bar.
    painter.drawRect(bar.adjusted(-1, -1, 0, 0));
}

void DrawFrame(QPainter& painter, const QRect& rect, uint32_t color, int32_t width)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::NoBrush);
    const QColor c = ColorRefToQColor(color);
    // The frame is four strips, width pixels thick, laid inside rect along its top, bottom, left
    // and right edges.
    painter.fillRect(rect.left(), rect.top(), rect.width(), width, c);
    painter.fillRect(rect.left(), rect.bottom() - width + 1, rect.width(), width, c);
    painter.fillRect(rect.left(), rect.top(), width, rect.height(), c);
    painter.fillRect(rect.right() - width + 1, rect.top(), width, rect.height(), c);
}

bool ShowsFormatBrushFrame(const TCommandBarButton& button)
{
    // The red frame marks only the main part of a format-brush command, and only while the brush
    // is on and the toolbar is not being customized.
    return IsFormatBrushOn() && !Customizing() && !button.IsDropDownPart &&
           IsFormatBrushCommand(button.Tag);
}

} // namespace

TCommandBarButton* OpenMenuButton()
{
    return MenuButton;
}

void SetOpenMenuButton(TCommandBarButton* button)
{
    MenuButton = button;
}

TCommandBarButton::TCommandBarButton(QWidget* owner) : QWidget(owner)
{
    ImageWidth = ImageHeight = ToolbarImageSize();
    setCursor(Qt::ArrowCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TCommandBar* TCommandBarButton::Bar() const
{
    return qobject_cast<TCommandBar*>(parentWidget());
}

void TCommandBarButton::paintEvent(QPaintEvent*)
{
    // The whole button is drawn off screen at the device pixel ratio, tinted pixel by
    // pixel, and copied in one piece.
    const qreal dpr = devicePixelRatioF();
    // The image has the physical pixel size, and Format_RGB32 makes each pixel one uint32_t for
    // the tinting below.
    QImage image(QSize(qRound(width() * dpr), qRound(height() * dpr)), QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::white);
    const bool hot = IsHot(*this);
    {
        // This painter is scoped so that it ends before the raw pixels are tinted directly.
        QPainter painter(&image);
        DrawPicture(*this, painter, dpr);
    }
    const auto pixels = std::span(reinterpret_cast<uint32_t*>(image.bits()),
                                  static_cast<size_t>(image.sizeInBytes()) / sizeof(uint32_t));
    TintButtonPixels(pixels, image.width(), image.height(),
                     static_cast<int32_t>(image.bytesPerLine() / 4), TintOf(*this, hot));

    QPainter painter(&image);
    const bool enabledLook = EnabledLook(*this);
    // The colour bar and the frames are drawn after tinting, so they keep their true colours.
    if ((Tag == cmHighlight || Tag == cmFontColor) && enabledLook && !IsDropDownPart &&
        !Customizing())
        DrawColorBar(*this, painter);
    const bool brushFrame = ShowsFormatBrushFrame(*this);
    if (brushFrame)
        DrawFrame(painter, rect(), FormatBrushFrameColor, FormatBrushFrameWidth);

    QWidget* grabber = QWidget::mouseGrabber();
    TButtonFrameInput frameInput;
    frameInput.Framed = Framed;
    frameInput.HoldsCapture = Pressed;
    // The button counts as captured while its own press is held, or while it grabs the mouse
    // itself.
    frameInput.CapturedOrDragged = Pressed || grabber == this;
    frameInput.EnabledLook = enabledLook;
    frameInput.Hot = hot;
    // Any grab anywhere, the button's own press or any held mouse button counts as a capture in
    // progress.
    frameInput.AnyCapture =
        grabber != nullptr || Pressed || QApplication::mouseButtons() != Qt::NoButton;
    frameInput.FormatBrushFrame = brushFrame;
    frameInput.GrayFrame = GrayFrame;
    frameInput.BackColor = ToolbarBackColor();
    const TButtonFrame frame = ChooseButtonFrame(frameInput);
    if (frame.Outer)
        DrawFrame(painter, rect(), *frame.Outer, 1);
    if (frame.Inner)
        DrawFrame(painter, rect().adjusted(1, 1, -1, -1), InnerFrameColor, 1);
    painter.end();

    // The image carries the device pixel ratio, so drawing it at the origin covers the button at
    // its logical size.
    QPainter(this).drawImage(0, 0, image);
}

void TCommandBarButton::ShowDisabledHint(bool show)
{
    TMainFormServices* mainForm = GetMainForm();
    if (!mainForm)
        return;
    std::string text;
    if (show && !isEnabled() && DisabledHint)
        text = DisabledHint();
    // With nothing to show and nothing shown, the status bar is left alone; otherwise an empty
    // text clears the earlier reason.
    if (text.empty() && !m_disabledHintShown)
        return;
    mainForm->ShowCommandHint(text);
    m_disabledHintShown = !text.empty();
}

void TCommandBarButton::enterEvent(QEnterEvent*)
{
    ShowDisabledHint(true);
    // While a menu is active, the hover state stays as it is, though the status hint still follows
    // the pointer.
    if (IsMenuActive())
        return;
    MouseInside = true;
    // Only main parts report hover to the bar.
    if (TCommandBar* bar = Bar(); bar && !IsDropDownPart)
        bar->NoteHover(this);
    update();
}

void TCommandBarButton::leaveEvent(QEvent*)
{
    ShowDisabledHint(false);
    if (IsMenuActive())
        return;
    MouseInside = false;
    if (TCommandBar* bar = Bar())
        bar->CancelHover();
    update();
}

void TCommandBarButton::mousePressEvent(QMouseEvent* event)
{
    // Only a left press arms a click, but any press repaints and cancels the bar's hover.
    if (event->button() == Qt::LeftButton)
        Pressed = true;
    update();
    if (TCommandBar* bar = Bar())
        bar->CancelHover();
}

void TCommandBarButton::mouseDoubleClickEvent(QMouseEvent*)
{
    // The second press of a double click is no click of its own.
    update();
    if (TCommandBar* bar = Bar())
        bar->CancelHover();
}

void TCommandBarButton::mouseReleaseEvent(QMouseEvent* event)
{
    update();
    const bool inside = rect().contains(event->position().toPoint());
    // A click needs a press that started here, a release inside and the left button. Pressing,
    // dragging out and releasing elsewhere clicks nothing but still clears Pressed.
    const bool clicked = Pressed && inside && event->button() == Qt::LeftButton;
    Pressed = false;
    // A menu command's button runs its command first and then drops its menu; when the
    // command rebuilt the bar, this button is on its way out and drops nothing.
    const QPointer<TCommandBarButton> alive(this);
    // A drop-down part never runs OnClick; it only drops the menu below.
    if (clicked && !IsDropDownPart && OnClick)
        OnClick(*this);
    if (!alive || isHidden())
        return;
    if (clicked && DropDownMenu != TToolbarMenu::None) {
        if (Customizing()) {
            // While customizing, the menu does not open; the command manager gets the click
            // instead.
            if (TCommandManager* manager = GetCommandManager())
                manager->CommandClick(Tag, false);
        } else {
            // Pending non-input events, such as repaints, run before the menu's own loop starts.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            // What ran meanwhile may have rebuilt or hidden the bar.
            if (!alive || isHidden())
                return;
            // The button is kept hot while its menu is open, because enter and leave events are
            // ignored while a menu is active.
            MouseInside = true;
            SetOpenMenuButton(this);
            PopupToolbarMenu(*this);
        }
        return;
    }
    // After a plain click inside, hover is reported again, since the press cancelled it.
    if (TCommandBar* bar = Bar();
        bar && inside && QGuiApplication::applicationState() == Qt::ApplicationActive)
        bar->NoteHover(this);
}

bool TCommandBarButton::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    // When there is no hint or the bar shows a rich tooltip, the event is ignored but counted as
    // handled, so no plain tooltip appears.
    if (toolTip().isEmpty() || RichTooltipShowsFor(Bar())) {
        event->ignore();
        return true;
    }
    const QString text = TooltipText();
    // Beside the button at its top, or to its left where the screen ends.
    QPoint at = mapToGlobal(QPoint(width() + HintDistance, 0));
    if (const QScreen* screen = this->screen()) {
        const QFontMetrics metrics(QToolTip::font());
        int32_t hintWidth = 0;
        // The hint's width is that of its widest line plus a margin on each side.
        for (const QString& line : text.split(QChar('\n')))
            hintWidth = std::max<int32_t>(hintWidth, metrics.horizontalAdvance(line));
        hintWidth += 2 * HintDistance;
        // A hint that would pass the screen's right edge is placed left of the button instead,
        // HintDistance pixels clear of it.
        if (at.x() + hintWidth > screen->geometry().right())
            at = mapToGlobal(QPoint(-HintDistance - hintWidth, 0));
    }
    QToolTip::showText(at, text, this);
    return true;
}

QString TCommandBarButton::TooltipText() const
{
    QString text = toolTip();
    // The reason is added on a line of its own, and only a non-empty answer is added.
    if (!isEnabled() && DisabledHint) {
        if (const std::string why = DisabledHint(); !why.empty())
            text += QChar('\n') + QString::fromStdString(why);
    }
    return text;
}
