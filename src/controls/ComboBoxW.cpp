/*
 * Turns a combo box's text into UTF-16 strings and back, and copies its items in and out, each
 * with an object kept as an intptr_t in Qt::UserRole.
 */
#include "controls/ComboBoxW.h"

#include <QSignalBlocker>

TComboBoxW::TComboBoxW(QWidget* owner) : QComboBox(owner) {}

std::u16string TComboBoxW::GetTextW() const
{
    return currentText().toStdU16String();
}

void TComboBoxW::SetTextW(const std::u16string& text)
{
    const QString newText = QString::fromStdU16String(text);
    // An equal text returns here, so the box is left untouched.
    if (newText == currentText())
        return;
    setCurrentText(newText);
}

void TComboBoxW::GetItemsW(TWideStringList& list) const
{
    list.clear();
    list.reserve(static_cast<size_t>(count()));
    for (int i = 0; i < count(); ++i)
        list.push_back(
            { itemText(i).toStdU16String(), itemData(i, Qt::UserRole).value<intptr_t>() });
}

void FillComboBoxW(QComboBox& box, const TWideStringList& list)
{
    // The blocker silences the box's signals through clearing, every addItem and the index reset.
    const QSignalBlocker quiet(box);
    box.clear();
    for (const TWideStringItem& item : list)
        box.addItem(QString::fromStdU16String(item.Text), QVariant::fromValue(item.Object));
    // Adding to an empty box selects its first item; -1 undoes that.
    box.setCurrentIndex(-1);
}
