/*
 * A one-line editor over a vector of UTF-16 codes, with codes 0 to 8 shown as numbered, coloured
 * placeholder cells. Every change to the text or caret goes through Relayout or MoveCaret.
 * Relayout rebuilds m_widths, ScrollToCaret moves m_firstVisible, and update repaints.
 * VisibleCount, CaretX, painting and mouse clicks all read m_widths from m_firstVisible on, so
 * m_widths must have as many entries as m_chars whenever any of them runs. Keys and input-method
 * commits insert one character at a time through InsertAtCaret, while a paste inserts its whole
 * text and then lays out once.
 */
#include "controls/LevelTextEdit.h"

#include "controls/DocCursors.h"
#include "docwindow/CursorNames.h"
#include "foundation/CodePages.h"
#include "foundation/DrawingHelpers.h"
#include "foundation/ScopeGuard.h"
#include "model/ClipboardAccess.h"
#include "model/FontManager.h"
#include "platform/ClipboardFormats.h"
#include "platform/ColorRef.h"

#include <algorithm>
#include <array>
#include <numeric>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {

// The text stands this far inside the box on either side.
constexpr int32_t TextMargin = 3;
// The box's width beyond the characters it shows.
constexpr int32_t BoxRoom = 2 * TextMargin;
// Characters below this code are placeholders for the numbers of levels 1 to 9.
constexpr char16_t PlaceholderEnd = 9;
// Typed and pasted characters start here; lower codes end a paste.
constexpr char16_t FirstTextCode = 32;
// The waiting time of a user's paste for the clipboard.
constexpr int32_t PasteTimeoutMs = 10000;
// The default width, in average characters.
constexpr int DefaultWidthChars = 20;

// The face that holds the most scripts where it is installed.
constexpr const char* WideCoverageFamily = "Arial Unicode MS";
// The face used when the wide-coverage face is not installed.
constexpr const char* PlainFamily = "Arial";

// Red, green and blue of each level's placeholders.
constexpr std::array<std::array<int, 3>, 9> LevelColors { {
    { 192, 192, 192 },
    { 255, 255, 0 },
    { 0, 255, 0 },
    { 255, 128, 255 },
    { 204, 153, 255 },
    { 153, 204, 255 },
    { 255, 166, 0 },
    { 153, 204, 0 },
    { 255, 204, 153 },
} };

bool IsPlaceholder(char16_t code)
{
    // Codes 0 to 8 are placeholders; the code itself is the level number, so code 0 shows as level
    // 1.
    return code < PlaceholderEnd;
}

// The clipboard's text: the program's clipboard when it offers some, else Qt's.
std::u16string ClipboardText()
{
    TClipboardAccess& clipboard = GetClipboardAccess();
    // Waits up to ten seconds for the program's clipboard. When it will not open, or holds neither
    // text format, Qt's clipboard is read instead.
    if (clipboard.Open(PasteTimeoutMs)) {
        // The guard closes the clipboard on every return path out of this block.
        const TScopeGuard close([&clipboard] { clipboard.Close(); });
        if (const std::optional<std::string> bytes = clipboard.GetData(CF_UNICODETEXT))
            return ClipboardUnicodeText(*bytes);
        if (const std::optional<std::string> bytes = clipboard.GetData(CF_TEXT)) {
            // 8-bit text ends at its first zero byte.
            const std::string_view text(bytes->data(), std::min(bytes->size(), bytes->find('\0')));
            return AnsiToWide(text, GetDefaultCodePage());
        }
    }
    if (const QClipboard* system = QGuiApplication::clipboard())
        return system->text().toStdU16String();
    return {};
}

bool IsPasteKey(const QKeyEvent& event)
{
    // The keypad flag is dropped so that Shift+Insert on the keypad also pastes; any other extra
    // modifier stops the key from counting as a paste.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_Insert && modifiers == Qt::ShiftModifier) ||
           (event.key() == Qt::Key_V && modifiers == Qt::ControlModifier);
}

bool IsEditingKey(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Shift may be held, but Ctrl or Alt makes these keys something other than editing keys.
        return (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
    default:
        return IsPasteKey(event);
    }
}

// Text typed with the key: printable characters, not command keys.
bool IsTypedText(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers commandKeys = Qt::ControlModifier | Qt::MetaModifier;
    // Ctrl or Meta makes the key a command; Alt alone does not. Only the first character of the
    // key's text is checked against the control range.
    return (event.modifiers() & commandKeys) == 0 && !event.text().isEmpty() &&
           event.text().front().unicode() >= FirstTextCode;
}

} // namespace

QColor LevelPlaceholderColor(int32_t level)
{
    // Levels outside 0 to 8 are clamped: -1 takes the colour of level 0 and 12 that of level 8.
    const std::array<int, 3>& rgb =
        LevelColors[static_cast<size_t>(std::clamp<int32_t>(level, 0, LevelColors.size() - 1))];
    return { rgb[0], rgb[1], rgb[2] };
}

TLevelTextEdit::TLevelTextEdit(QWidget* owner) : QWidget(owner)
{
    // The wide-coverage face is chosen only when the font manager lists it.
    const bool wide = GetFontManager().IndexOfFamily(WideCoverageFamily) >= 0;
    QFont face = font();
    face.setFamily(QString::fromLatin1(wide ? WideCoverageFamily : PlainFamily));
    setFont(face);
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute Qt sends no input-method events, so composed text would never arrive.
    setAttribute(Qt::WA_InputMethodEnabled);
    // Painting fills the whole rect itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The program's cursor 9: the text cursor.
    setCursor(DocCursor(CursorNames::NormCar));
}

QSize TLevelTextEdit::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    // For example, an average character width of 6 gives 6 * 20 + 6 = 126 pixels.
    return { metrics.averageCharWidth() * DefaultWidthChars + BoxRoom, metrics.height() + BoxRoom };
}

// --- The text ---------------------------------------------------------------------------------

void TLevelTextEdit::SetText(const std::u16string& text, int32_t caretIndex)
{
    // Text beyond MaxChars is cut off. Setting the text lays it out but does not run OnTextChange.
    m_chars.assign(text.begin(), text.begin() + std::min<size_t>(text.size(), MaxChars));
    // The caret may stand after the last character, so its range is 0 to size().
    m_caretIndex = std::clamp(caretIndex, 0, static_cast<int32_t>(m_chars.size()));
    Relayout(m_firstVisible);
}

std::u16string TLevelTextEdit::Text() const
{
    return { m_chars.begin(), m_chars.end() };
}

int32_t TLevelTextEdit::IndexOf(char16_t code) const
{
    const auto found = std::find(m_chars.begin(), m_chars.end(), code);
    return found == m_chars.end() ? -1 : static_cast<int32_t>(found - m_chars.begin());
}

void TLevelTextEdit::RemoveAt(int32_t index)
{
    // An index out of range changes nothing: no beep and no OnTextChange.
    if (index < 0 || index >= static_cast<int32_t>(m_chars.size()))
        return;
    m_chars.erase(m_chars.begin() + index);
    // Only a caret after the removed character moves back; a caret before it keeps its index.
    if (m_caretIndex > index)
        --m_caretIndex;
    TextEdited();
}

bool TLevelTextEdit::InsertAtCaret(char16_t code)
{
    // Checked before inserting, so the text never grows past MaxChars.
    if (static_cast<int32_t>(m_chars.size()) >= MaxChars) {
        Beep();
        return false;
    }
    m_chars.insert(m_chars.begin() + m_caretIndex, code);
    ++m_caretIndex;
    TextEdited();
    return true;
}

bool TLevelTextEdit::InsertTyped(std::u16string_view text)
{
    bool inserted = false;
    for (const char16_t code : text) {
        // A control code ends the insertion instead of being skipped, so the rest of a multi-line
        // paste is dropped. The text stays within MaxChars.
        if (code < FirstTextCode || static_cast<int32_t>(m_chars.size()) >= MaxChars)
            break;
        m_chars.insert(m_chars.begin() + m_caretIndex, code);
        ++m_caretIndex;
        inserted = true;
    }
    // No layout here; the caller runs TextEdited after the whole text is in.
    return inserted;
}

void TLevelTextEdit::TextEdited()
{
    Relayout(m_firstVisible);
    if (OnTextChange)
        OnTextChange();
}

void TLevelTextEdit::Paste()
{
    std::u16string text = ClipboardText();
    // TextEdited runs once after insertion, even when nothing went in.
    text.resize(std::min<size_t>(text.size(), MaxChars));
    InsertTyped(text);
    TextEdited();
}

void TLevelTextEdit::Beep()
{
    if (OnBeep)
        OnBeep();
    else
        QApplication::beep();
}

// --- Layout -----------------------------------------------------------------------------------

TLevelTextEdit::TPlaceholderLook TLevelTextEdit::PlaceholderLook(int32_t level) const
{
    // The owner's answer replaces the default colour and number for every placeholder.
    if (OnPlaceholderInfo)
        return OnPlaceholderInfo(level);
    return { LevelPlaceholderColor(level), QString::number(level + 1) };
}

int32_t TLevelTextEdit::MeasureChar(char16_t code) const
{
    const QFontMetrics metrics = fontMetrics();
    if (IsPlaceholder(code)) {
        const QString text = PlaceholderLook(code).Text;
        // A placeholder is as wide as its number's text; an empty text gives a zero-width cell.
        return text.isEmpty() ? 0 : metrics.horizontalAdvance(text);
    }
    return metrics.horizontalAdvance(QChar(code));
}

int32_t TLevelTextEdit::CharWidth(int32_t index) const
{
    return index >= 0 && index < static_cast<int32_t>(m_widths.size())
               ? m_widths[static_cast<size_t>(index)]
               : 0;
}

void TLevelTextEdit::Relayout(int32_t firstVisible)
{
    // One width per character, kept in step with m_chars on every layout.
    m_widths.resize(m_chars.size());
    std::transform(m_chars.begin(), m_chars.end(), m_widths.begin(),
                   [this](char16_t code) { return MeasureChar(code); });
    // The caller's scroll position comes first, and ScrollToCaret then corrects it.
    m_firstVisible = firstVisible;
    ScrollToCaret();
    update();
}

int32_t TLevelTextEdit::VisibleCount() const
{
    const int32_t count = static_cast<int32_t>(m_chars.size());
    const int32_t room = width() - BoxRoom;
    int32_t used = 0;
    int32_t visible = 0;
    for (int32_t i = std::max(m_firstVisible, 0); i < count; ++i) {
        used += m_widths[static_cast<size_t>(i)];
        // Counting stops at the first character that would overflow: with 94 pixels of room and
        // widths of 40, two characters show.
        if (used > room)
            break;
        ++visible;
    }
    // A lone character wider than the box still counts as one, so scrolling can always move
    // forward.
    return count > 0 ? std::max(visible, 1) : 0;
}

void TLevelTextEdit::ScrollToCaret()
{
    const int32_t count = static_cast<int32_t>(m_chars.size());
    m_firstVisible = std::max(m_firstVisible, 0);
    // Pulls the start back until it lies before the end. When there are characters it stops at
    // count - 1 or earlier, so at least one shows.
    while (m_firstVisible > 0 && m_firstVisible + VisibleCount() > count)
        --m_firstVisible;
    // A caret before the first visible character scrolls left until that character is the caret's.
    while (m_caretIndex < m_firstVisible)
        --m_firstVisible;
    // Scrolls right until the caret is within, or just after, the visible run. With 10 characters,
    // 2 visible and the caret at 10, m_firstVisible ends at 8.
    while (m_firstVisible + VisibleCount() < m_caretIndex)
        ++m_firstVisible;
}

int32_t TLevelTextEdit::CaretX() const
{
    // When the caret is before the first visible character, the sum is empty and the caret stands
    // at the margin.
    const auto first = m_widths.begin() + std::clamp<int32_t>(m_firstVisible, 0, m_caretIndex);
    return TextMargin + std::accumulate(first, m_widths.begin() + m_caretIndex, 0);
}

void TLevelTextEdit::MoveCaret(int32_t index)
{
    // Out-of-range targets are clamped, so Left at index 0 and Right at the end leave the caret
    // where it is.
    m_caretIndex = std::clamp(index, 0, static_cast<int32_t>(m_chars.size()));
    ScrollToCaret();
    update();
}

void TLevelTextEdit::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The new width changes how many characters fit, so the start is corrected again.
    ScrollToCaret();
}

// --- Painting ---------------------------------------------------------------------------------

void TLevelTextEdit::paintEvent(QPaintEvent*)
{
    // Drawn off-screen by Qt's back buffer and shown at once.
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    // Frame settings from the current style, so the box looks like a line edit.
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    painter.fillRect(rect(), palette().color(QPalette::Base));
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);

    const QFontMetrics metrics = fontMetrics();
    const int top = (height() - metrics.height()) / 2;
    // The base colour as a colour reference, so that ContrastColor can set each placeholder's
    // colour against it.
    const auto window = static_cast<int32_t>(QColorToColorRef(palette().color(QPalette::Base)));
    painter.setPen(palette().color(QPalette::Text));
    int x = TextMargin;
    for (int32_t i = m_firstVisible; i < static_cast<int32_t>(m_chars.size()); ++i) {
        const int w = m_widths[static_cast<size_t>(i)];
        // Only whole characters are drawn; the first one that would cross the right margin ends
        // the row.
        if (x + w > width() - TextMargin)
            break;
        const QRect cell(x, top, w, metrics.height());
        const char16_t code = m_chars[static_cast<size_t>(i)];
        if (IsPlaceholder(code)) {
            const TPlaceholderLook look = PlaceholderLook(code);
            const auto level = static_cast<int32_t>(QColorToColorRef(look.Background));
            painter.fillRect(cell,
                             ColorRefToQColor(static_cast<uint32_t>(ContrastColor(level, window))));
            painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, look.Text);
        } else {
            painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, QString(QChar(code)));
        }
        x += w;
    }
    // The caret: one pixel wide, while the editor has the keyboard.
    if (hasFocus())
        painter.fillRect(CaretX(), top, 1, metrics.height(), palette().color(QPalette::Text));
}

void TLevelTextEdit::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void TLevelTextEdit::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

// --- Mouse and keys ---------------------------------------------------------------------------

void TLevelTextEdit::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // Before the first visible character whose middle lies right of the click, else at the
    // end of what shows.
    const int clickX = event->position().toPoint().x();
    const int32_t visibleEnd = m_firstVisible + VisibleCount();
    int32_t index = visibleEnd;
    int left = TextMargin;
    for (int32_t i = m_firstVisible; i < visibleEnd; ++i) {
        const int w = m_widths[static_cast<size_t>(i)];
        if (left + w / 2 > clickX) {
            index = i;
            break;
        }
        left += w;
    }
    // A click gives the editor the keyboard as well as moving the caret.
    setFocus(Qt::MouseFocusReason);
    MoveCaret(index);
}

bool TLevelTextEdit::event(QEvent* event)
{
    // The editor's keys are its own, not the program's hot keys.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (IsEditingKey(key) || IsTypedText(key)) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void TLevelTextEdit::keyPressEvent(QKeyEvent* event)
{
    const int32_t count = static_cast<int32_t>(m_chars.size());
    if (IsPasteKey(*event)) {
        Paste();
        return;
    }
    if (!IsEditingKey(*event)) {
        // Other keys go to the base class and can reach the parent.
        if (!IsTypedText(*event)) {
            QWidget::keyPressEvent(event);
            return;
        }
        // Control characters in the text are skipped, and a full text beeps once and ends the
        // loop. Each insertion lays out again and runs OnTextChange.
        for (const QChar c : event->text()) {
            if (c.unicode() >= FirstTextCode && !InsertAtCaret(c.unicode()))
                break;
        }
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
        // Backspace at the start, or in an empty text, only beeps.
        if (count > 0 && m_caretIndex > 0)
            RemoveAt(m_caretIndex - 1);
        else
            Beep();
        break;
    case Qt::Key_Delete:
        if (count > 0 && m_caretIndex < count)
            RemoveAt(m_caretIndex);
        else
            Beep();
        break;
    case Qt::Key_Home:
        MoveCaret(0);
        break;
    case Qt::Key_End:
        MoveCaret(count);
        break;
    case Qt::Key_Left:
        MoveCaret(m_caretIndex - 1);
        break;
    // Key_Right is the only editing key that can reach this case, since the paste keys returned
    // earlier.
    default:
        MoveCaret(m_caretIndex + 1);
        break;
    }
}

void TLevelTextEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // Text composed by an input method arrives as its commit, like typed text.
    for (const QChar c : event->commitString()) {
        // Like typed text, control codes are skipped and a full text stops the commit; any preedit
        // string is not shown.
        if (c.unicode() >= FirstTextCode && !InsertAtCaret(c.unicode()))
            break;
    }
    // Accepted even when nothing went in, so the commit is not passed on.
    event->accept();
}
