#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QColor>
#include <QString>
#include <QWidget>

// The one-line editor of a list level's text. Characters 0 to 8 are placeholders for the
// numbers of levels 1 to 9: each shows as the number it will produce, on its level's
// colour, and is typed over, pasted around and deleted as one character.
class TLevelTextEdit : public QWidget
{
    Q_OBJECT

public:
    // The most characters a level text holds.
    static constexpr int32_t MaxChars = 255;

    explicit TLevelTextEdit(QWidget* owner = nullptr);

    // The level text, one character per item; the caret goes before character caretIndex.
    void SetText(const std::u16string& text, int32_t caretIndex);
    std::u16string Text() const;
    int32_t CaretIndex() const { return m_caretIndex; }
    // Widths again after the placeholders' texts changed, then scrolls from firstVisible
    // so that the caret shows.
    void Relayout(int32_t firstVisible);
    int32_t FirstVisible() const { return m_firstVisible; }

    // The index of the first character with the code; -1 when absent.
    int32_t IndexOf(char16_t code) const;
    // Removes the character; the caret moves back when it stood after it. Like every
    // edit it lays the text out again and runs OnTextChange.
    void RemoveAt(int32_t index);
    // Inserts the character at the caret, which moves past it; false (and a beep) when the
    // text is full. Like every edit it lays the text out again and runs OnTextChange.
    bool InsertAtCaret(char16_t code);

    // How a placeholder shows: the level's colour and the number's text.
    struct TPlaceholderLook
    {
        QColor Background;
        QString Text;
    };
    std::function<TPlaceholderLook(int32_t level)> OnPlaceholderInfo;
    // Run after every insertion or deletion.
    std::function<void()> OnTextChange;
    // The answer to a key that cannot edit: the desktop's beep unless replaced.
    std::function<void()> OnBeep;

    // The characters shown from FirstVisible on: those whose widths fit in the box, at
    // least one while there are characters.
    int32_t VisibleCount() const;
    // Where the caret stands, in the control's pixels from the left.
    int32_t CaretX() const;
    // The width a character takes; 0 for a placeholder whose number has no text.
    int32_t CharWidth(int32_t index) const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TPlaceholderLook PlaceholderLook(int32_t level) const;
    int32_t MeasureChar(char16_t code) const;
    // FirstVisible moved so that the caret shows.
    void ScrollToCaret();
    void MoveCaret(int32_t index);
    // Inserts typed or pasted text at the caret up to its first control character or
    // until the text is full; true when anything went in.
    bool InsertTyped(std::u16string_view text);
    // After an insertion or deletion: the layout again, then the change event.
    void TextEdited();
    void Paste();
    void Beep();

    std::vector<char16_t> m_chars;
    std::vector<int32_t> m_widths;
    int32_t m_caretIndex { 0 };
    int32_t m_firstVisible { 0 };
};

// The colour that marks the placeholders of a level (0-8) in the editor and in the
// dialog's insert-level-number box.
QColor LevelPlaceholderColor(int32_t level);
