#include "controls/LevelTextEdit.h"

#include <algorithm>

// Stand-in until the level text editor is built: it keeps the text and the caret only.

TLevelTextEdit::TLevelTextEdit(QWidget* owner) : QWidget(owner) {}

void TLevelTextEdit::SetText(const std::u16string& text, int32_t caretIndex)
{
    m_chars.assign(text.begin(), text.end());
    m_caretIndex = std::clamp(caretIndex, 0, static_cast<int32_t>(m_chars.size()));
}

std::u16string TLevelTextEdit::Text() const
{
    return { m_chars.begin(), m_chars.end() };
}

void TLevelTextEdit::Relayout(int32_t firstVisible)
{
    m_firstVisible = firstVisible;
}

int32_t TLevelTextEdit::IndexOf(char16_t code) const
{
    const auto found = std::find(m_chars.begin(), m_chars.end(), code);
    return found == m_chars.end() ? -1 : static_cast<int32_t>(found - m_chars.begin());
}

void TLevelTextEdit::RemoveAt(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(m_chars.size()))
        return;
    m_chars.erase(m_chars.begin() + index);
    if (m_caretIndex > index)
        --m_caretIndex;
}

bool TLevelTextEdit::InsertAtCaret(char16_t code)
{
    if (static_cast<int32_t>(m_chars.size()) >= MaxChars)
        return false;
    m_chars.insert(m_chars.begin() + m_caretIndex, code);
    ++m_caretIndex;
    return true;
}

QColor LevelPlaceholderColor(int32_t /*level*/)
{
    return Qt::lightGray;
}
