/*
 * Tracks the depth of nested temporary status messages, saving the bar's kind and text only at the
 * outermost push so the final pop restores them.
 */
#include "commands/StatusTextStack.h"

void TStatusTextStack::Push(TStatusMessageKind currentKind, const std::string& currentText)
{
    if (m_depth == 0) {
        m_savedKind = currentKind;
        m_savedText = currentText;
    }
    ++m_depth;
}

bool TStatusTextStack::Pop()
{
    if (m_depth == 0)
        return false;
    --m_depth;
    return m_depth == 0;
}

void TStatusTextStack::Reset()
{
    m_depth = 0;
    m_savedKind = TStatusMessageKind::None;
    m_savedText.clear();
}
