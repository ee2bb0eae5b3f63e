#include "docwindow/DocView.h"

#include "commands/HotKeys.h"
#include "controls/KeyEventInput.h"
#include "controls/KeyStateTracker.h"
#include "docwindow/ClipNameQuery.h"
#include "docwindow/RoduzIdodPopupLayout.h"
#include "docwindow/DocContextMenu.h"
#include "foundation/EventGuard.h"
#include "foundation/InputState.h"
#include "foundation/ScopeGuard.h"
#include "layout/CaretKeys.h"
#include "model/Doc.h"

#include <algorithm>
#include <optional>
#include <string>

#include <QFontMetrics>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>

namespace {

// The preedit's font follows the caret's height, within reason.
constexpr int MinPreeditPixels = 6;
constexpr int MaxPreeditPixels = 400;

// The code points of a text, a surrogate pair as one; a stray surrogate names no character
// and is dropped, as are the control characters (below 32, and 127).
std::u32string TypedCharacters(const QString& text)
{
    std::u32string result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        char32_t character = unit.unicode();
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            character = QChar::surrogateToUcs4(unit, text[i + 1]);
            ++i;
        } else if (unit.isSurrogate()) {
            continue;
        }
        if (character < 32 || character == 127)
            continue;
        result.push_back(character);
    }
    return result;
}

// Ctrl and Alt make a key a command, never typing; AltGr types.
bool IsCommandStroke(const TKeyInput& key)
{
    return (key.ShiftState & (skCtrl | skAlt)) != 0 && !key.RightAltDown;
}

bool IsMovementKey(int32_t virtualKey)
{
    return virtualKey >= vkPageUp && virtualKey <= vkDown;
}

// What a keypad key shows of Num Lock: digits and the decimal point come with it on, the
// navigation keys and Clear with it off; Enter and the operators come either way.
std::optional<bool> NumLockShownBy(const TKeyInput& key)
{
    if (!key.Keypad)
        return std::nullopt;
    if ((key.VirtualKey >= vk::Numpad0 && key.VirtualKey <= vk::Numpad9) || key.VirtualKey == vk::Decimal)
        return true;
    if (IsMovementKey(key.VirtualKey) || key.VirtualKey == vk::Clear || key.VirtualKey == vk::Insert ||
        key.VirtualKey == vk::Delete)
        return false;
    return std::nullopt;
}

// The keys the window itself takes whatever the hot keys say: caret movement (Alt with the
// arrows excepted), and Tab, Enter, Backspace and Esc without Ctrl or Alt.
bool IsWindowKey(const TKeyInput& key)
{
    if (IsMovementKey(key.VirtualKey)) {
        const bool arrow = key.VirtualKey >= vkLeft;
        return !(arrow && (key.ShiftState & skAlt) != 0);
    }
    if (IsCommandStroke(key))
        return false;
    return key.VirtualKey == vk::Tab || key.VirtualKey == vk::Return || key.VirtualKey == vk::Back ||
           key.VirtualKey == vk::Escape;
}

} // namespace

template <typename F>
void TDocView::TakingKeys(F fn)
{
    ++m_takingKeys;
    TScopeGuard done([this] { --m_takingKeys; });
    fn();
}

void TDocView::EnableInput()
{
    setAttribute(Qt::WA_InputMethodEnabled);
    // The window's logic asks whether keys other than modifiers are held down.
    TKeyStateTracker::Install();
}

bool TDocView::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Menu mnemonics and stray shortcuts would otherwise win over the document's keys.
        auto* key = static_cast<QKeyEvent*>(event);
        bool use = false;
        RunGuarded([&] { use = WouldUseKey(*key); });
        key->setAccepted(use);
        return use;
    }
    case QEvent::KeyPress:
        // Ahead of QWidget's handling, which spends Tab and Backtab on focus changes.
        TakingKeys([&] { keyPressEvent(static_cast<QKeyEvent*>(event)); });
        return true;
    case QEvent::Paint: {
        // The preedit and the middle-button origin mark lie over whatever the document
        // painted, however the paint came.
        const bool result = QWidget::event(event);
        if (!m_preedit.isEmpty() || m_core.IsAutoscrollOriginDrawn()) {
            QPainter painter(this);
            PaintInputOverlay(painter);
            PaintAutoscrollOrigin(painter);
        }
        return result;
    }
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        if (!ShowDocHint(help->pos(), help->globalPos()))
            event->ignore();
        return true;
    }
    case QEvent::KeyRelease:
    case QEvent::InputMethod: {
        bool result = false;
        TakingKeys([&] { result = QWidget::event(event); });
        return result;
    }
    case QEvent::FocusOut:
        // Its release goes to whichever widget has the focus then.
        m_altGrDown = false;
        // The clip-name and completion lists belong to the typing here (they never take the
        // focus themselves).
        RunGuarded([] {
            HideClipNamePopup();
            HideRoduzIdodPopup();
        });
        return QWidget::event(event);
    default:
        if (event->type() == DeferredPaintEventType()) {
            RunGuarded([this] { RunDeferredPaint(); });
            return true;
        }
        return QWidget::event(event);
    }
}

void TDocView::keyPressEvent(QKeyEvent* event)
{
    HandleKeyPress(*event);
}

void TDocView::keyReleaseEvent(QKeyEvent* event)
{
    HandleKeyRelease(*event);
}

void TDocView::inputMethodEvent(QInputMethodEvent* event)
{
    HandleInputMethod(*event);
}

TKeyInput TDocView::KeyInputOfEvent(const QKeyEvent& event) const
{
    TKeyInput key = KeyInputOf(event);
    key.RightAltDown = key.RightAltDown || m_altGrDown;
    key.NumLock = NumLockShownBy(key).value_or(m_numLock);
    return key;
}

bool TDocView::WouldUseKey(const QKeyEvent& event) const
{
    if (HasDesktopModifier(event))
        return false;
    const TKeyInput key = KeyInputOfEvent(event);
    if (!IsCommandStroke(key) && !TypedCharacters(event.text()).empty())
        return true;
    if (key.VirtualKey == 0)
        return false;
    if (IsWindowKey(key))
        return true;
    if (key.RightAltDown)
        return false;
    THotKeyManager& hotKeys = GetHotKeyManager();
    // Alt with keypad digits (or X, for a hexadecimal code) enters a character by its code.
    if (key.ShiftState == skAlt && key.NumLock &&
        ((key.VirtualKey >= vk::Numpad0 && key.VirtualKey <= vk::Numpad9) || key.VirtualKey == 'X' ||
         hotKeys.IsAltNumpadEntryActive()))
        return true;
    return hotKeys.WouldUseKey(key.ShiftState, key.VirtualKey);
}

void TDocView::HandleKeyPress(QKeyEvent& event)
{
    if (event.key() == Qt::Key_AltGr)
        m_altGrDown = true;
    if (HasDesktopModifier(event)) {
        event.ignore();
        return;
    }
    TKeyInput key = KeyInputOfEvent(event);
    m_numLock = key.NumLock;
    if (event.key() == Qt::Key_NumLock && !event.isAutoRepeat())
        m_numLock = !m_numLock;
    const std::u32string typed = TypedCharacters(event.text());
    RunGuarded([&] {
        TDocFormCore& core = *FormCore();
        const bool altStroke = (key.ShiftState & skAlt) != 0 && !key.RightAltDown;
        if (key.VirtualKey != 0) {
            if (altStroke) {
                core.WMSysKeyDown(key);
            } else {
                core.CNKeyDown(key);
                if (!key.Used)
                    core.WMKeyDown(key);
            }
        } else if (altStroke && !typed.empty()) {
            // A key the tables cannot name by its position (the window system told none):
            // its character names it through the keyboard layout.
            core.WMSysKeyDown(key);
            TKeyInput character = key;
            character.Character = typed.front();
            core.WMSysChar(character);
            key.Used = character.Used;
        }
        // Shift+F10 is the keyboard's other way to the context menu, unless a hot key took it.
        if (!key.Used && key.VirtualKey == vk::F10 && key.ShiftState == skShift) {
            ShowKeyboardContextMenu(*this);
            return;
        }
        // A key that did something types nothing, and neither do command strokes.
        if (key.Used || IsCommandStroke(key))
            return;
        for (const char32_t character : typed) {
            TKeyInput typedKey = key;
            typedKey.Character = character;
            typedKey.Used = false;
            core.CNChar(typedKey);
        }
    });
    // The hot-key manager has seen every key with a virtual key: the key stays here, so that
    // the windows around offer it no second time (a second offer could run a one-stroke key
    // that was the unbound second stroke of a two-stroke key).
    event.setAccepted(key.VirtualKey != 0 || !typed.empty());
}

void TDocView::HandleKeyRelease(QKeyEvent& event)
{
    if (event.key() == Qt::Key_AltGr) {
        m_altGrDown = false;
        event.accept();
        return;
    }
    // X11 sends a release with every repeated press: the key is still down.
    if (event.isAutoRepeat()) {
        event.accept();
        return;
    }
    TKeyInput key = KeyInputOfEvent(event);
    RunGuarded([&] {
        TDocFormCore& core = *FormCore();
        if (key.VirtualKey == vk::Menu || (key.ShiftState & skAlt) != 0)
            core.WMSysKeyUp(key);
        else
            core.WMKeyUp(key);
        if (key.VirtualKey != vk::Menu)
            return;
        // Releasing Alt ends the Alt+numpad entry. No character follows it on Linux, so a
        // pending entry or key byte left behind would swallow the next typed character.
        THotKeyManager& hotKeys = GetHotKeyManager();
        if (hotKeys.IsAltNumpadEntryActive() || hotKeys.AltNumpadKey()) {
            THotKeyMessage message;
            message.VirtualKey = vk::Menu;
            message.ShiftState = key.ShiftState;
            message.NumLock = key.NumLock;
            hotKeys.WMSysKeyUp(message);
        }
    });
    event.accept();
}

void TDocView::HandleInputMethod(QInputMethodEvent& event)
{
    RunGuarded([&] {
        for (const char32_t character : TypedCharacters(event.commitString()))
            CommitCharacter(character);
    });
    int cursor = -1;
    for (const QInputMethodEvent::Attribute& attribute : event.attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor)
            cursor = attribute.length > 0 ? attribute.start : -1;
    }
    if (event.preeditString() != m_preedit || cursor != m_preeditCursor) {
        m_preedit = event.preeditString();
        m_preeditCursor = cursor;
        update(m_preeditArea);
        m_preeditArea = m_preedit.isEmpty() ? QRect() : PreeditArea();
        update(m_preeditArea);
    }
    event.accept();
}

void TDocView::CommitCharacter(char32_t character)
{
    FormCore()->ImeChar(character);
}

QVariant TDocView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return CaretClientRect();
    case Qt::ImFont:
        return PreeditFont();
    case Qt::ImSurroundingText:
    case Qt::ImTextBeforeCursor:
    case Qt::ImTextAfterCursor:
    case Qt::ImCurrentSelection:
        return QString();
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
        return 0;
    default:
        return QWidget::inputMethodQuery(query);
    }
}

QRect TDocView::CaretClientRect() const
{
    return { EngineCaretPoint(), QSize(std::max(1, m_doc.CaretWidth),
                                       std::max(1, m_doc.CaretHeight)) };
}

QFont TDocView::PreeditFont() const
{
    const int32_t fontHeight = m_doc.CaretFontAscent + m_doc.CaretFontDescent;
    QFont preeditFont = font();
    preeditFont.setPixelSize(std::clamp(fontHeight > 0 ? fontHeight : m_doc.CaretHeight,
                                        MinPreeditPixels, MaxPreeditPixels));
    return preeditFont;
}

QRect TDocView::PreeditArea() const
{
    const QFontMetrics metrics(PreeditFont());
    const QRect caret = CaretClientRect();
    // Room for the underline and the preedit's own cursor at its end.
    return { caret.left(), caret.top(), metrics.horizontalAdvance(m_preedit) + 3,
             std::max(metrics.height(), caret.height()) + 2 };
}

void TDocView::PaintInputOverlay(QPainter& painter)
{
    if (m_preedit.isEmpty())
        return;
    const QRect area = PreeditArea();
    // The caret moved or the view scrolled since the preedit was placed.
    if (area != m_preeditArea) {
        update(m_preeditArea);
        update(area);
        m_preeditArea = area;
    }
    const QFont preeditFont = PreeditFont();
    const QFontMetrics metrics(preeditFont);
    painter.save();
    painter.setClipRect(area);
    painter.fillRect(area, palette().base());
    painter.setFont(preeditFont);
    painter.setPen(palette().text().color());
    const int baseline = area.top() + metrics.ascent();
    painter.drawText(QPoint(area.left() + 1, baseline), m_preedit);
    const int underline = std::min(area.bottom(), baseline + metrics.descent());
    painter.drawLine(area.left(), underline, area.right(), underline);
    if (m_preeditCursor >= 0) {
        const int x = area.left() + 1 +
                      metrics.horizontalAdvance(
                          m_preedit.left(std::min<qsizetype>(m_preeditCursor, m_preedit.size())));
        painter.drawLine(x, area.top(), x, underline - 1);
    }
    painter.restore();
}
