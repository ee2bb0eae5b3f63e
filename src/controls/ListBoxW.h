#pragma once

#include "controls/NonFlickListBox.h"
#include "foundation/WideStringList.h"

// A list box filled with UTF-16 texts; each item keeps its object in Qt::UserRole.
class TListBoxW : public TNonFlickListBox
{
    Q_OBJECT

public:
    explicit TListBoxW(QWidget* owner = nullptr);

    // Replaces the items by the list, each with its object, in list order. Filling
    // selects nothing and reports no change.
    void SetItemsW(const TWideStringList& list);
};
