#pragma once

#include <cstdint>
#include <functional>
#include <string>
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
    // Removes the character; the caret moves back when it stood after it.
    void RemoveAt(int32_t index);
    // Inserts the character at the caret, which moves past it; false (and a beep) when the
    // text is full.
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

private:
    std::vector<char16_t> m_chars;
    int32_t m_caretIndex { 0 };
    int32_t m_firstVisible { 0 };
};

// The colour that marks the placeholders of a level (0-8) in the editor and in the
// dialog's insert-level-number box.
QColor LevelPlaceholderColor(int32_t level);
