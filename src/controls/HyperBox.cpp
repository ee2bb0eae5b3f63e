/*
 * Draws a byte-coded markup string as wrapped lines of text with links, check boxes, expand boxes,
 * pictures, colour swatches and rules. m_layout splits MarkupText into Lines and Links and
 * measures each byte. The widget draws those lines and handles mouse and scrolling. LayoutText
 * receives the owner's top-line variable, and later resizes and scroll bar moves write back to it.
 * Hot and pressed links are kept as indices into m_layout.Links. Clicks, hints, cursors and popup
 * commands go to the owner through callbacks, each of which is optional.
 */
#include "controls/HyperBox.h"

#include "controls/ScrollBar95.h"
#include "controls/SunkenEdge.h"
#include "controls/ToolTipText.h"
#include "foundation/MenuResources.h"
#include "foundation/UiScale.h"
#include "imaging/ColorReduction.h"
#include "imaging/SharedGlyphs.h"
#include "platform/Bitmap.h"
#include "platform/BitmapImage.h"
#include "platform/ColorRef.h"
#include "platform/Screen.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolTip>

namespace {

// Stand-in until the command-bar colours are built: their light panel colour.
constexpr uint32_t LightPanelColor = 0xFAF3EE;

// Scales a 96-dpi size to the screen. Example: at 144 pixels per inch, 16 becomes 16*144/96 = 24.
int32_t ScaledToScreen(int32_t size)
{
    return size * ScreenPixelsPerInch() / 96;
}

// Maps each markup byte to the character with the same code (0 to 255), the same way the width
// callback measures bytes.
QString Latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

THyperBox::THyperBox(QWidget* parent) : QWidget(parent), m_font(QStringLiteral("Arial"), 8)
{
    m_layout.BackgroundColor = static_cast<int32_t>(LightPanelColor);
    m_layout.LineHeight = QFontMetrics(m_font).height();
    m_layout.Metrics.ExpandBoxWidth = ScaleToUiFont(4) + 9;
    m_layout.Metrics.CheckBoxWidth = ScaleToUiFont(13) + 3;
    m_layout.Metrics.PictureWidth = ScaledToScreen(16);
    // The layout measures each byte through this callback, in the box's font, bold or not, with
    // the byte taken as a Latin-1 code point.
    m_layout.Metrics.CharWidth = [this](uint8_t ch, bool bold) {
        QFont font = m_font;
        font.setBold(bold);
        return static_cast<int32_t>(QFontMetrics(font).horizontalAdvance(QChar(ch)));
    };
    setFont(m_font);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_scrollBar = new TScrollBar95(Qt::Vertical, this);
    m_scrollBar->hide();
    m_scrollBar->OnChange = [this](QObject*) { ScrollChanged(); };
    // Sets the fixed height for one line; this needs the LineHeight set above.
    SetVisibleLines(1);
}

void THyperBox::SetBackgroundColor(uint32_t color)
{
    m_layout.BackgroundColor = static_cast<int32_t>(color);
    update();
}

void THyperBox::SetVisibleLines(int32_t lines)
{
    m_visibleLines = std::clamp(lines, 1, 10000);
    // Example: 3 visible lines with a line height of 14 give a height of 42 + 2*TopMargin.
    setFixedHeight(m_visibleLines * m_layout.LineHeight + 2 * hbm::TopMargin);
}

void THyperBox::LayoutText(int32_t& topLine)
{
    // Only the address is kept: the caller's variable must outlive this layout, because scrolling
    // and resizing write through it.
    m_topLine = &topLine;
    // Links are rebuilt: none stays pressed, and the hot one is found again below.
    m_pressedLink = -1;
    m_hotLink = -1;
    // Sync is off while the bar's parameters change, so the OnChange that SetParams may fire is
    // ignored by ScrollChanged.
    m_scrollSync = false;
    const int32_t barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const bool needsBar = m_layout.LayoutText(MarkupText, width() - 2 * hbm::LeftMargin, barWidth,
                                              m_visibleLines, topLine);
    if (needsBar) {
        const int32_t lines = static_cast<int32_t>(m_layout.Lines.size());
        // Example: 20 lines with 5 visible give a range of 0 to 19, a large change of 4 and a page
        // of 5. ScrollChanged then keeps the position at 15 or below.
        m_scrollBar->SetParams(topLine, 0, lines - 1);
        m_scrollBar->SetLargeChange(std::max(1, m_visibleLines - 1));
        m_scrollBar->SetPageSize(m_visibleLines);
        // Placed inside the right side of the 2-pixel border, over the full height less the
        // border.
        m_scrollBar->setGeometry(width() - barWidth - 2, 2, barWidth, height() - 4);
        m_scrollBar->show();
    } else {
        m_scrollBar->hide();
    }
    m_scrollSync = true;
    // The link indices were rebuilt, so the link under the mouse cursor is found again.
    UpdateHotLink();
    update();
}

void THyperBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width wraps the lines anew; the owner's position is kept.
    if (m_layout.LayoutWidth != width() - 2 * hbm::LeftMargin && !m_layout.Lines.empty())
        LayoutText(*m_topLine);
}

void THyperBox::ScrollChanged()
{
    if (!m_scrollSync)
        return;
    m_scrollSync = false;
    const int32_t lines = static_cast<int32_t>(m_layout.Lines.size());
    // The bar allows positions up to lines - 1. This clamp keeps the last page full, and the
    // position is written back to the bar.
    const int32_t v = std::max(0, std::min(m_scrollBar->Position(), lines - m_visibleLines));
    m_scrollBar->SetPosition(v);
    if (v != *m_topLine) {
        *m_topLine = v;
        // Repaints at once, so the text follows the bar while it is being dragged.
        repaint();
    }
    m_scrollSync = true;
}

void THyperBox::wheelEvent(QWheelEvent* event)
{
    // The scroll bar is the wheel's target, shown or not.
    if (m_scrollBar->isVisible())
        QCoreApplication::sendEvent(m_scrollBar, event);
}

const THyperBoxHLink* THyperBox::LinkOfIndex(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(m_layout.Links.size()))
        return nullptr;
    return &m_layout.Links[static_cast<size_t>(index)];
}

int32_t THyperBox::IndexOfLink(const THyperBoxHLink* link) const
{
    if (!link)
        return -1;
    // Pointer arithmetic gives the index, so the link must point into m_layout.Links.
    return static_cast<int32_t>(link - m_layout.Links.data());
}

const THyperBoxHLink* THyperBox::LinkAtPoint(int32_t x, int32_t y) const
{
    return m_layout.LinkAtPoint(x, y, TopLine(), m_visibleLines);
}

void THyperBox::UpdateHotLink()
{
    const QPoint point = mapFromGlobal(QCursor::pos());
    // A mouse cursor outside the widget becomes (-1, -1), where no link is found, so the hot link
    // is cleared.
    UpdateHotLinkAt(rect().contains(point) ? point : QPoint(-1, -1));
}

void THyperBox::UpdateHotLinkAt(QPoint point)
{
    const int32_t hot = IndexOfLink(LinkAtPoint(point.x(), point.y()));
    // OnHotLinkChange fires only when the hot index really changes.
    if (hot == m_hotLink)
        return;
    m_hotLink = hot;
    if (OnHotLinkChange)
        OnHotLinkChange();
    update();
}

void THyperBox::UpdateCursor()
{
    const THyperBoxHLink* link = PressedLink();
    // A pressed link keeps its cursor even when the mouse leaves it; an inactive hot link keeps
    // the arrow.
    if (!link && HotLink() && !HotLink()->Inactive)
        link = HotLink();
    int32_t cursorNumber = 1;
    // OnLinkCursor maps the link's LinkId to a cursor number.
    if (link && OnLinkCursor)
        cursorNumber = OnLinkCursor(link->LinkId);
    // Stand-in until the application's cursor table is built: 1 is the arrow, any other
    // number the pointing hand.
    if (cursorNumber == 1)
        unsetCursor();
    else
        setCursor(Qt::PointingHandCursor);
}

void THyperBox::mouseMoveEvent(QMouseEvent* event)
{
    UpdateHotLinkAt(event->position().toPoint());
    UpdateCursor();
}

void THyperBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    UpdateHotLinkAt(event->position().toPoint());
    // A press outside any link stores -1, so the release that follows clicks nothing.
    m_pressedLink = m_hotLink;
    update();
}

void THyperBox::FinishClick(QPoint point)
{
    m_pressedLink = -1;
    UpdateHotLinkAt(point);
    UpdateCursor();
    update();
}

void THyperBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    UpdateHotLinkAt(point);
    const THyperBoxHLink* pressed = PressedLink();
    // A click needs the release to land on the same link as the press, and that link must be
    // active.
    if (OnLinkClick && pressed && m_hotLink == m_pressedLink && !pressed->Inactive) {
        // The owner may lay out a new text, which frees the link.
        const THyperBoxHLink link = *pressed;
        m_pressedLink = -1;
        OnLinkClick(link, point);
    }
    // The callback may have laid out a new text, so the press is cleared and the hot link is found
    // again at the release point.
    FinishClick(point);
}

void THyperBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    UpdateHotLinkAt(point);
    // A double click reaches inactive links too.
    if (OnLinkClick && HotLink()) {
        const THyperBoxHLink link = *HotLink();
        m_pressedLink = -1;
        OnLinkClick(link, point);
    }
    FinishClick(point);
}

void THyperBox::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (m_hotLink < 0)
        return;
    m_hotLink = -1;
    if (OnHotLinkChange)
        OnHotLinkChange();
    update();
}

QRect THyperBox::LinkRectAt(QPoint point) const
{
    // Example: with a line height of 14, a point 30 pixels below TopMargin is in row 2, whose
    // rectangle starts 28 pixels below it. The tooltip stays up while the mouse is in that
    // full-width row. The max avoids a division by zero.
    const int32_t index = (point.y() - hbm::TopMargin) / std::max(m_layout.LineHeight, 1);
    const int32_t top = index * m_layout.LineHeight + hbm::TopMargin;
    return { 0, top, width(), m_layout.LineHeight };
}

bool THyperBox::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
        // The mouse went elsewhere with the button down (a menu or a dialog came up): the
        // press is cancelled.
        if (m_pressedLink >= 0) {
            m_pressedLink = -1;
            update();
        }
        return QWidget::event(event);
    case QEvent::ToolTip:
        break;
    default:
        return QWidget::event(event);
    }
    auto* help = static_cast<QHelpEvent*>(event);
    const THyperBoxHLink* link = LinkAtPoint(help->pos().x(), help->pos().y());
    std::string hint;
    // A hint is asked for only over an active link when OnLinkHint is set. An empty hint hides any
    // shown tooltip and ignores the event.
    if (link && !link->Inactive && OnLinkHint)
        OnLinkHint(hint, link->LinkId, link->LinkParam);
    if (hint.empty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // Hints are plain UTF-8 text (they name the document's styles and fonts). Leaving the
    // link's row asks again.
    const int widest = OnLinkHintWidth ? OnLinkHintWidth(link->LinkId) : 0;
    QToolTip::showText(help->globalPos(), PlainToolTip(QString::fromStdString(hint), widest), this,
                       LinkRectAt(help->pos()));
    return true;
}

QFont THyperBox::LinkFont(int32_t position, const THyperBoxState& state, QColor& color) const
{
    // LookAt gives the colour and underline for this position from the state's text colour and the
    // hot and pressed links.
    const THyperBoxLinkLook look =
        m_layout.LookAt(position, state.TextColor, HotLink(), PressedLink());
    QFont font = m_font;
    font.setBold(state.Bold);
    font.setUnderline(look.Underline);
    color = ColorRefToQColor(static_cast<uint32_t>(look.Color));
    return font;
}

void THyperBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor background = ColorRefToQColor(BackgroundColor());
    painter.fillRect(rect(), background);

    const int32_t b = BorderWidth;
    const int32_t barWidth = m_scrollBar->isVisible() ? m_scrollBar->width() : 0;
    painter.save();
    // Clips inside twice the border width on each side and to the left of the scroll bar when it
    // is shown.
    painter.setClipRect(2 * b, 2 * b, width() - 4 * b - barWidth, height() - 4 * b);
    const int32_t top = TopLine();
    // Draws only the visible rows: from TopLine (at least 0) up to the visible count, capped at
    // the number of lines.
    const int32_t end =
        std::min<int32_t>(top + m_visibleLines, static_cast<int32_t>(m_layout.Lines.size()));
    for (int32_t i = std::max(top, 0); i < end; ++i) {
        const THyperBoxLine& line = m_layout.Lines[static_cast<size_t>(i)];
        const int32_t y = (i - top) * m_layout.LineHeight + hbm::TopMargin;
        // Each row is filled across the whole width with the background its line starts with
        // before its content is drawn.
        painter.fillRect(0, y, width(), m_layout.LineHeight,
                         ColorRefToQColor(static_cast<uint32_t>(line.StartState.BackColor)));
        DrawLine(painter, line, y);
    }
    painter.restore();

    // With no border width, no sunken edge is drawn.
    if (b == 0)
        return;
    DrawSunkenEdge(painter, rect(), background);
}

void THyperBox::DrawLine(QPainter& painter, const THyperBoxLine& line, int32_t y) const
{
    const std::string_view markup = MarkupText;
    const int32_t lineHeight = m_layout.LineHeight;
    // Each line starts from its stored state, so a line draws correctly without walking the lines
    // before it.
    THyperBoxState state = line.StartState;
    int32_t x = m_layout.LineLeft(line);
    QColor color;
    QFont font = LinkFont(line.StartPos, state, color);
    auto linkIsLit = [this](int32_t position) {
        const THyperBoxHLink* link = LinkAt(position);
        return link && !link->Inactive && (link == HotLink() || link == PressedLink());
    };

    const int32_t lineEnd = line.StartPos + line.ByteCount;
    // k is the byte offset inside the line. CharWidths has one entry per byte and is indexed by k.
    int32_t k = 0;
    while (k < line.ByteCount) {
        const int32_t pos = line.StartPos + k;
        const auto ch = static_cast<uint8_t>(markup[static_cast<size_t>(pos)]);
        const int32_t width = line.CharWidths[static_cast<size_t>(k)];
        // A byte usually steps one position. Bytes that open a parameter run set next to one past
        // the run's closing byte.
        int32_t next = pos + 1;
        switch (ch) {
        case hbm::Link:
            font = LinkFont(pos, state, color);
            break;
        case hbm::LinkTarget:
            // The target and hint runs draw nothing and are skipped up to and including their
            // closing byte.
            next = HyperBoxRunEnd(markup, pos + 1, hbm::LinkTargetEnd) + 1;
            break;
        case hbm::LinkHint:
            next = HyperBoxRunEnd(markup, pos + 1, hbm::LinkHint) + 1;
            break;
        case hbm::BackColor:
            // A background change mid-line colours only the lines after it.
            next = HyperBoxRunEnd(markup, pos + 1, hbm::BackColor) + 1;
            break;
        case hbm::Bold:
        case hbm::Grey:
        case hbm::TextColor:
            if (ch == hbm::Bold) {
                // Bold toggles; Grey switches between GreyColor and 0; TextColor reads its number
                // from the run.
                state.Bold = !state.Bold;
            } else if (ch == hbm::Grey) {
                state.TextColor = state.TextColor == hbm::GreyColor ? 0 : hbm::GreyColor;
            } else {
                const int32_t close = HyperBoxRunEnd(markup, pos + 1, hbm::TextColor);
                // Example: a TextColor byte, then "255", then the closing byte gives colour 255,
                // and next points just past the closer.
                state.TextColor = HyperBoxNumber(markup.substr(
                    static_cast<size_t>(pos + 1), static_cast<size_t>(close - pos - 1)));
                next = close + 1;
            }
            font = LinkFont(pos, state, color);
            break;
        case hbm::CollapseBox:
        case hbm::ExpandBox: {
            // Centres a 9-pixel box: with a line height of 15 its top is y+3. The 8x8 rectangle
            // outline covers 9 pixels. Both boxes get a minus bar, and ExpandBox adds a vertical
            // bar to make a plus.
            const int32_t top = y + (lineHeight - 9) / 2;
            painter.setPen(Qt::black);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(x, top, 8, 8);
            // A lit link gets a second frame one pixel further out.
            if (linkIsLit(pos))
                painter.drawRect(x - 1, top - 1, 10, 10);
            painter.fillRect(x + 2, top + 4, 5, 1, Qt::black);
            if (ch == hbm::ExpandBox)
                painter.fillRect(x + 4, top + 2, 1, 5, Qt::black);
            break;
        }
        case hbm::CheckBox:
        case hbm::CheckedBox: {
            const int32_t size = ScaleToUiFont(13);
            QStyleOptionButton option;
            option.initFrom(this);
            option.rect = QRect(x, y + (lineHeight - size) / 2, size, size);
            option.state = QStyle::State_Enabled |
                           (ch == hbm::CheckedBox ? QStyle::State_On : QStyle::State_Off);
            if (linkIsLit(pos))
                option.state |= QStyle::State_MouseOver;
            // The check box is drawn with the style's own indicator at a 13-pixel size scaled to
            // the UI font.
            style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);
            break;
        }
        case hbm::LineBreak:
            // A line break ends this line's drawing. A rule draws two strips across the layout
            // width and also ends the line.
            return;
        case hbm::Rule:
            painter.fillRect(x, y + lineHeight / 2, m_layout.LayoutWidth, 2,
                             ColorRefToQColor(0xFFC0C0));
            painter.fillRect(x + 1, y + lineHeight / 2 + 1, m_layout.LayoutWidth, 1,
                             ColorRefToQColor(0xE0E0E0));
            return;
        case hbm::Picture:
        case hbm::Swatch: {
            const int32_t close = HyperBoxRunEnd(markup, pos + 1, ch);
            const int32_t number = HyperBoxNumber(
                markup.substr(static_cast<size_t>(pos + 1), static_cast<size_t>(close - pos - 1)));
            next = close + 1;
            if (ch == hbm::Swatch) {
                // A swatch advances x by its own scaled size, not by the byte width, and k jumps
                // past its number run.
                const int32_t size = ScaledToScreen(12);
                const QRect square(x, y + (lineHeight - size) / 2, size - 1, size - 1);
                painter.fillRect(square, ColorRefToQColor(static_cast<uint32_t>(number)));
                painter.setPen(Qt::black);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(square);
                x += size;
                k = std::min(next, lineEnd) - line.StartPos;
                continue;
            }
            // Glyph numbers come from the owner's text: out of range draws nothing.
            if (number < SharedGlyphCount) {
                TBitmap bitmap;
                DrawSharedGlyph(number, bitmap, static_cast<uint32_t>(state.BackColor));
                if (linkIsLit(pos))
                    LightenBitmap(bitmap, 4);
                QImage image = BitmapToImage(bitmap);
                if (!image.isNull()) {
                    image = image.convertToFormat(QImage::Format_ARGB32);
                    // The colour of the top-left pixel counts as transparent: every pixel with
                    // that colour is cleared before drawing.
                    const QRgb transparent = image.pixel(0, 0);
                    for (int iy = 0; iy < image.height(); ++iy)
                        for (int ix = 0; ix < image.width(); ++ix)
                            if (image.pixel(ix, iy) == transparent)
                                image.setPixel(ix, iy, qRgba(0, 0, 0, 0));
                    painter.drawImage(x, y + (lineHeight - image.height()) / 2, image);
                }
            }
            break;
        }
        default:
            // Other bytes below 32 draw nothing and only advance x by their measured width.
            if (ch >= 32) {
                // A run of text up to the next control byte.
                int32_t runEnd = pos;
                int32_t runWidth = 0;
                // Collects the bytes from 32 upward inside this line and sums their measured
                // widths, so x stays in step with the layout.
                while (runEnd < lineEnd &&
                       static_cast<uint8_t>(markup[static_cast<size_t>(runEnd)]) >= 32) {
                    runWidth += line.CharWidths[static_cast<size_t>(runEnd - line.StartPos)];
                    ++runEnd;
                }
                QString text = Latin1(
                    markup.substr(static_cast<size_t>(pos), static_cast<size_t>(runEnd - pos)));
                // Non-breaking spaces are drawn as plain spaces.
                text.replace(QChar(0xA0), QLatin1Char(' '));
                // Trailing spaces are removed only when the run reaches the end of the line.
                if (runEnd == lineEnd) {
                    while (text.endsWith(QLatin1Char(' ')))
                        text.chop(1);
                }
                painter.setFont(font);
                painter.setPen(color);
                painter.drawText(x, y + QFontMetrics(font).ascent(), text);
                x += runWidth;
                k = runEnd - line.StartPos;
                continue;
            }
            break;
        }
        x += width;
        // Capped at lineEnd, so a run that goes past the end of the line stops the loop here.
        k = std::min(next, lineEnd) - line.StartPos;
    }
}

void THyperBox::UsePopupMenu(std::string_view resource)
{
    // The resource is only stored here; the menu is built on the first request.
    m_popupResource = resource;
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& point) { ShowPopupMenu(mapToGlobal(point)); });
}

void THyperBox::ShowPopupMenu(const QPoint& globalPos)
{
    // The menu is built once, on the first request, and reused after that.
    if (!m_popupMenu) {
        m_popupMenu = new QMenu(this);
        TMenuNode root;
        LoadMenuFromResource(root, m_popupResource);
        for (const TMenuNode& item : root.Children) {
            if (item.IsSeparator()) {
                m_popupMenu->addSeparator();
                continue;
            }
            // Each item's Tag is the command number that is passed to OnPopupCommand.
            const int32_t command = item.Tag;
            m_popupMenu->addAction(QString::fromStdString(item.Caption), this, [this, command] {
                if (OnPopupCommand)
                    OnPopupCommand(command);
            });
        }
    }
    m_popupMenu->popup(globalPos);
}
