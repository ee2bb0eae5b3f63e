/*
 * A QLabel that takes and returns its text as UTF-16 and always shows it as plain text.
 */
#include "controls/LabelW.h"

TLabelW::TLabelW(QWidget* owner) : QLabel(owner)
{
    // Plain text stops Qt from reading rich-text markup in the label.
    setTextFormat(Qt::PlainText);
}

std::u16string TLabelW::GetTextW() const
{
    return text().toStdU16String();
}

void TLabelW::SetTextW(const std::u16string& text)
{
    const QString newText = QString::fromStdU16String(text);
    // Skipping equal text avoids setText and the repaint it would bring.
    if (newText == QLabel::text())
        return;
    setText(newText);
}
