/*
 * Shows a frameless pop-up list of strings that the user browses with mouse, keys or a typed
 * prefix, and reports the chosen index through a callback. PopupLayout gives the sizes and
 * scroll-button rectangles. TPopupListState keeps the selection and top row. PrefixForSelection
 * and TypePrefixCharacter keep the typed prefix. This widget turns Qt events into calls on those
 * and paints the result. A static TPopupMemory carries the state from one pop-up to the next: the
 * constructor restores it and the destructor saves it. While open, the pop-up subscribes to the
 * main form's tick so that a held scroll button repeats.
 */
#include "dialogs/StringListPopup.h"

#include "controls/WorkArea.h"
#include "foundation/SystemSounds.h"
#include "model/MainFormServices.h"

#include <algorithm>

#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <qdrawutil.h>

namespace {

// The text stands this far in from the item's left and top.
constexpr int TextIndent = 17;
constexpr int TextTop = 3;
// The caret is this much shorter than the item height.
constexpr int ItemPadding = 6;
// The glyph cell of the scroll buttons, at 96 pixels per inch.
constexpr qreal GlyphWidth = 9;
constexpr qreal GlyphHeight = 10;
// The default beep: the desktop's bell.
constexpr uint32_t DefaultBeep = 0;

QRect ToQRect(const TListRect& r)
{
    return { r.X, r.Y, r.Width, r.Height };
}

QString Item(const std::string& text)
{
    return QString::fromStdString(text);
}

// The main form's screen, else the primary screen. The result can still be null.
QScreen* PopupScreen()
{
    if (QScreen* screen = MainFormScreen())
        return screen;
    return QGuiApplication::primaryScreen();
}

} // namespace

// One memory shared by every pop-up of this class.
TPopupMemory& TBrowseStrListForm::Memory()
{
    static TPopupMemory memory;
    return memory;
}

// With WA_DeleteOnClose each close() deletes the widget, so the destructor always gets to save the
// memory. The state set up here is replaced once the layout is known.
TBrowseStrListForm::TBrowseStrListForm(const std::vector<std::string>& strings, QPoint at,
                                       std::function<void(int32_t)> onChoose)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_strings(strings), m_onChoose(std::move(onChoose)), m_state(0, 1)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The click outside that closes the pop-up does nothing else (a click on the status
    // bar's position panel would open it again).
    setAttribute(Qt::WA_NoMouseReplay);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);

    const QFontMetrics metrics = fontMetrics();
    // The widest item's text width drives the layout's width.
    int widest = 0;
    for (const std::string& text : m_strings)
        widest = std::max(widest, metrics.horizontalAdvance(Item(text)));
    QScreen* screen = PopupScreen();
    // A fixed rectangle stands in when no screen is available.
    const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    m_layout = PopupLayout(static_cast<int32_t>(m_strings.size()), widest, metrics.height(),
                           screenRect.width(), screenRect.height());
    m_state = TPopupListState(static_cast<int32_t>(m_strings.size()), m_layout.VisibleRows);
    m_state.Restore(Memory(), m_strings);

    if (TMainFormServices* mainForm = GetMainForm()) {
        // The QPointer makes a tick that comes after deletion do nothing. m_subscribed tells the
        // destructor whether there is a subscription to clear.
        QPointer<TBrowseStrListForm> self(this);
        mainForm->SetTickSubscriber([self] {
            if (self)
                self->AutoRepeatStep();
        });
        m_subscribed = true;
    }

    resize(m_layout.Width, m_layout.Height);
    QPoint position;
    // The sentinel x value centres the pop-up over the main window's frame, or over the work area
    // when there is no main window. Any other point is passed to PopupPosition together with the
    // work area.
    if (at.x() == CentredOnMainWindow) {
        const QWidget* main = MainFormWidget();
        const QRect over = main ? main->frameGeometry() : GetWorkArea();
        position = over.center() - QPoint(m_layout.Width / 2, m_layout.Height / 2);
    } else {
        const QRect area = GetWorkArea();
        const TPoint p = PopupPosition({ at.x(), at.y() }, m_layout.Width, m_layout.Height,
                                       { area.x(), area.y(), area.width(), area.height() });
        position = { p.X, p.Y };
    }
    move(position);
}

TBrowseStrListForm::~TBrowseStrListForm()
{
    Memory() = m_state.Remember(m_strings);
    if (m_subscribed) {
        if (TMainFormServices* mainForm = GetMainForm())
            mainForm->SetTickSubscriber({});
    }
}

// x is the width of the selected item's first typed-length characters, plus the list's left edge
// and TextIndent, so the caret sits right after the typed part. With prefix "ab" and item "abc", x
// = advance("ab") + List.X + 17. With no selection the rectangle is empty.
QRect TBrowseStrListForm::CaretRect() const
{
    const int32_t selected = m_state.Selected();
    if (selected < 0)
        return {};
    const qsizetype typed = Item(m_prefix).size();
    const QString item = Item(m_strings[static_cast<size_t>(selected)]);
    const int x = fontMetrics().horizontalAdvance(item.left(typed)) +
                  m_layout.List.X + TextIndent;
    const int y = (selected - m_state.Top()) * m_layout.ItemHeight + m_layout.List.Y + TextTop;
    return { x, y, 1, m_layout.ItemHeight - ItemPadding };
}

int32_t TBrowseStrListForm::ButtonAt(QPoint p) const
{
    // Without scrolling there are no buttons, so no point hits one.
    if (!m_layout.Scrolling)
        return pbNone;
    for (int32_t b = pbFirst; b <= pbLast; ++b) {
        if (m_layout.Buttons[static_cast<size_t>(b)].Contains({ p.x(), p.y() }))
            return b;
    }
    return pbNone;
}

bool TBrowseStrListForm::InList(QPoint p) const
{
    return m_layout.List.Contains({ p.x(), p.y() });
}

void TBrowseStrListForm::SelectItem(int32_t index)
{
    // The prefix is fitted to the new index first. When Select reports true, it is fitted again to
    // the index the state actually holds.
    m_prefix = PrefixForSelection(m_strings, index, m_prefix);
    if (m_state.Select(index))
        m_prefix = PrefixForSelection(m_strings, m_state.Selected(), m_prefix);
    update();
}

void TBrowseStrListForm::RunButton(int32_t button)
{
    if (m_state.Scroll(button))
        update();
}

void TBrowseStrListForm::Choose()
{
    const int32_t chosen = m_state.Selected();
    // The choice may open a window of its own: the pop-up is gone by then.
    const std::function<void(int32_t)> onChoose = m_onChoose;
    close();
    if (onChoose && chosen >= 0)
        onChoose(chosen);
}

// Each tick counts only while a button is held and the mouse is still over it. The first counted
// tick does nothing, and scrolling starts from the second one.
void TBrowseStrListForm::AutoRepeatStep()
{
    if (m_pressed == pbNone || ButtonAt(m_mouse) != m_pressed)
        return;
    ++m_repeats;
    if (m_repeats >= 2)
        RunButton(m_pressed);
}

// A press in the list selects the row under it. A press on a scroll button only records the
// button; it acts on release or through auto-repeat.
void TBrowseStrListForm::Press(QPoint p)
{
    m_mouse = p;
    if (InList(p)) {
        SelectItem(m_state.RowAt(p.y() - m_layout.List.Y, m_layout.ItemHeight));
        return;
    }
    const int32_t button = ButtonAt(p);
    if (button != pbNone) {
        m_pressed = button;
        m_repeats = 0;
    }
}

void TBrowseStrListForm::mousePressEvent(QMouseEvent* event)
{
    // A Qt::Popup widget also receives the click that falls outside it.
    if (!rect().contains(event->position().toPoint())) {
        // A click outside closes the pop-up without a choice.
        close();
        return;
    }
    Press(event->position().toPoint());
}

void TBrowseStrListForm::mouseDoubleClickEvent(QMouseEvent* event)
{
    Press(event->position().toPoint());
}

void TBrowseStrListForm::mouseMoveEvent(QMouseEvent* event)
{
    m_mouse = event->position().toPoint();
    // Hovering selects items, but not while a scroll button is held.
    if (m_pressed == pbNone && InList(m_mouse))
        SelectItem(m_state.RowAt(m_mouse.y() - m_layout.List.Y, m_layout.ItemHeight));
}

// The pressed state is cleared first. With no button held, a release inside the list chooses the
// item, so press, drag and release makes a choice.
void TBrowseStrListForm::mouseReleaseEvent(QMouseEvent* event)
{
    m_mouse = event->position().toPoint();
    const int32_t pressed = m_pressed;
    const int32_t repeats = m_repeats;
    m_pressed = pbNone;
    m_repeats = 0;
    if (pressed == pbNone) {
        if (InList(m_mouse))
            Choose();
        return;
    }
    // A line button that repeated has scrolled enough.
    const bool repeated = (pressed == pbLineUp || pressed == pbLineDown) && repeats >= 2;
    if (ButtonAt(m_mouse) == pressed && !repeated)
        RunButton(pressed);
}

void TBrowseStrListForm::keyPressEvent(QKeyEvent* event)
{
    using K = TPopupListState::TKey;
    // Navigation keys ask the state for their target row. Printable characters fall through to the
    // prefix search below.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Choose();
        return;
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_PageUp:
        SelectItem(m_state.KeyTarget(K::PageUp));
        return;
    case Qt::Key_PageDown:
        SelectItem(m_state.KeyTarget(K::PageDown));
        return;
    case Qt::Key_End:
        SelectItem(m_state.KeyTarget(K::End));
        return;
    case Qt::Key_Home:
        SelectItem(m_state.KeyTarget(K::Home));
        return;
    case Qt::Key_Up:
        SelectItem(m_state.KeyTarget(K::Up));
        return;
    case Qt::Key_Down:
        SelectItem(m_state.KeyTarget(K::Down));
        return;
    default:
        break;
    }
    const QString text = event->text();
    // Control characters and DEL go to the base class instead of the prefix search.
    if (text.isEmpty() || text.front().unicode() <= 31 || text.front().unicode() == 127) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Gives the new prefix, whether to beep, and an index to select (-1 for none). Select is used
    // instead of SelectItem so that the prefix from this step is kept.
    const TPrefixStep step =
        TypePrefixCharacter(m_strings, m_state.Selected(), m_prefix, text.toStdString());
    m_prefix = step.Prefix;
    if (step.Beep)
        PlaySystemSound(DefaultBeep);
    if (step.Select >= 0)
        m_state.Select(step.Select);
    update();
}

// Drops one character at a time until the text plus "..." fits. With a very narrow width the
// result can be "..." alone.
QString TBrowseStrListForm::FittedText(const QString& text, int width) const
{
    const QFontMetrics metrics = fontMetrics();
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    QString cut = text;
    while (!cut.isEmpty() && metrics.horizontalAdvance(cut + QStringLiteral("...")) > width)
        cut.chop(1);
    return cut + QStringLiteral("...");
}

void TBrowseStrListForm::DrawGlyph(QPainter& painter, int32_t button, const QRect& rect,
                                   bool enabled) const
{
    // Arrows on a 9 x 10 cell: "first" and "last" add a bar, the page buttons a second
    // arrow; drawn at the screen's resolution, centred in the button.
    const qreal scale = logicalDpiX() / 96.0;
    const qreal w = GlyphWidth * scale;
    const qreal h = GlyphHeight * scale;
    const QPointF origin(rect.x() + (rect.width() - w) / 2, rect.y() + (rect.height() - h) / 2);
    // Buttons numbered up to pbLineUp get upward arrows, the rest downward ones.
    const bool up = button <= pbLineUp;
    QPainterPath path;
    const auto arrow = [&](qreal top) {
        // A triangle 9 wide and 4.5 high whose tip points up or down.
        const qreal tipY = up ? top : top + 4.5;
        const qreal baseY = up ? top + 4.5 : top;
        path.moveTo(origin + QPointF(4.5, tipY) * scale);
        path.lineTo(origin + QPointF(9, baseY) * scale);
        path.lineTo(origin + QPointF(0, baseY) * scale);
        path.closeSubpath();
    };
    switch (button) {
    case pbFirst:
        // A bar from 1 to 3 with an arrow from 4.5 to 9 below it.
        path.addRect(QRectF(origin + QPointF(0, 1) * scale, QSizeF(9, 2) * scale));
        arrow(4.5);
        break;
    case pbLast:
        arrow(1);
        path.addRect(QRectF(origin + QPointF(0, 7) * scale, QSizeF(9, 2) * scale));
        break;
    case pbPageUp:
    case pbPageDown:
        // Two stacked arrows, from 0.5 to 5 and from 5 to 9.5.
        arrow(0.5);
        arrow(5);
        break;
    default:
        // A single arrow from 2.75 to 7.25, centred in the 10-unit-high cell.
        arrow(2.75);
        break;
    }
    painter.setPen(Qt::NoPen);
    if (enabled) {
        painter.fillPath(path, palette().color(QPalette::ButtonText));
        return;
    }
    // Disabled: etched, a light copy one pixel down and right under the grey glyph.
    painter.fillPath(path.translated(1, 1), palette().color(QPalette::Light));
    painter.fillPath(path, palette().color(QPalette::Disabled, QPalette::ButtonText));
}

void TBrowseStrListForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colors = palette();
    // Button-coloured background inside a raised Windows-style panel.
    painter.fillRect(rect(), colors.color(QPalette::Button));
    qDrawWinPanel(&painter, rect(), colors, false);

    if (m_layout.Scrolling) {
        painter.setRenderHint(QPainter::Antialiasing);
        for (int32_t b = pbFirst; b <= pbLast; ++b)
            DrawGlyph(painter, b, ToQRect(m_layout.Buttons[static_cast<size_t>(b)]),
                      m_state.ButtonEnabled(b));
        painter.setRenderHint(QPainter::Antialiasing, false);
    }

    const int32_t ih = m_layout.ItemHeight;
    const int32_t first = m_state.Top();
    const int32_t end = std::min(m_state.Count(), first + m_state.VisibleRows());
    // Items are inset 3 pixels on each side, inside the panel frame.
    const int itemWidth = width() - 6;
    for (int32_t i = first; i < end; ++i) {
        // When scrolling, the first row holds the buttons, so items move down one row. With ih 20,
        // first 5 and i 5, y = 20*1 + 3 = 23.
        const QRect item(3, ih * (i + (m_layout.Scrolling ? 1 : 0) - first) + 3, itemWidth, ih);
        const bool selected = i == m_state.Selected();
        painter.fillRect(item, colors.color(selected ? QPalette::Highlight : QPalette::Button));
        painter.setPen(colors.color(selected ? QPalette::HighlightedText : QPalette::ButtonText));
        const QRect textRect(item.x() + TextIndent, item.y() + TextTop,
                             item.width() - 2 * TextIndent, ih - TextTop);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         FittedText(Item(m_strings[static_cast<size_t>(i)]), textRect.width()));
    }

    const QRect caret = CaretRect();
    // The caret is drawn only while the selected row is on screen.
    if (!caret.isEmpty() && m_state.Selected() >= first && m_state.Selected() < end)
        painter.fillRect(caret, colors.color(QPalette::HighlightedText));
}

// Nothing is shown for an empty list, and the callback is never called. The pop-up deletes itself
// when it closes.
void ShowStringListPopup(const std::vector<std::string>& strings, QPoint at,
                         std::function<void(int32_t index)> onChoose)
{
    if (strings.empty())
        return;
    auto* popup = new TBrowseStrListForm(strings, at, std::move(onChoose));
    popup->show();
    popup->activateWindow();
    popup->setFocus();
}

// Blocks in a local event loop until the pop-up is destroyed. Returns -1 for an empty list or when
// the pop-up closes without a choice. Otherwise it returns the index the callback stored.
int32_t ShowStringListPopup(const std::vector<std::string>& items)
{
    if (items.empty())
        return -1;
    int32_t chosen = -1;
    QEventLoop loop;
    auto* popup = new TBrowseStrListForm(items, QPoint(TBrowseStrListForm::CentredOnMainWindow, 0),
                                         [&chosen](int32_t index) { chosen = index; });
    QObject::connect(popup, &QObject::destroyed, &loop, &QEventLoop::quit);
    popup->show();
    popup->activateWindow();
    popup->setFocus();
    loop.exec();
    return chosen;
}
