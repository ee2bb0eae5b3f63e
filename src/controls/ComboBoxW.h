#pragma once

#include "foundation/WideStringList.h"

#include <string>

#include <QComboBox>

// A combo box read and written as UTF-16 text; each item keeps its object in
// Qt::UserRole.
class TComboBoxW : public QComboBox
{
    Q_OBJECT

public:
    explicit TComboBoxW(QWidget* owner = nullptr);

    // The edit text of an editable box, else the text of the current item.
    std::u16string GetTextW() const;
    // Equal text changes nothing. An editable box takes any text; a list-only box
    // selects the item of that text, when there is one.
    void SetTextW(const std::u16string& text);
    // Every item's text and object, in list order.
    void GetItemsW(TWideStringList& list) const;
};

// Replaces the items of any combo box by the list, each with its object, in list order.
// Filling selects nothing and reports no change.
void FillComboBoxW(QComboBox& box, const TWideStringList& list);
