/*
 * Converts between the edit box's plain text and std::u16string; setting leaves equal text
 * untouched.
 */
#include "controls/MemoW.h"

TMemoW::TMemoW(QWidget* owner) : QPlainTextEdit(owner) {}

std::u16string TMemoW::GetTextW() const
{
    return toPlainText().toStdU16String();
}

void TMemoW::SetTextW(const std::u16string& text)
{
    const QString newText = QString::fromStdU16String(text);
    if (newText == toPlainText())
        return;
    setPlainText(newText);
}
