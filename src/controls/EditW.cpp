/*
 * Wraps QLineEdit so its text is read and written as std::u16string, converting through QString in
 * both directions.
 */
#include "controls/EditW.h"

TEditW::TEditW(QWidget* owner) : QLineEdit(owner) {}

std::u16string TEditW::GetTextW() const
{
    return text().toStdU16String();
}

void TEditW::SetTextW(const std::u16string& text)
{
    const QString newText = QString::fromStdU16String(text);
    // Returning early here keeps the cursor and selection as they were and emits no text signal
    // when nothing changes.
    if (newText == QLineEdit::text())
        return;
    setText(newText);
}

void TEditW::ReplaceSelW(const std::u16string& text)
{
    insert(QString::fromStdU16String(text));
}
