#include "controls/ListBoxW.h"

#include <QSignalBlocker>

TListBoxW::TListBoxW(QWidget* owner) : TNonFlickListBox(owner) {}

void TListBoxW::SetItemsW(const TWideStringList& list)
{
    const QSignalBlocker quiet(this);
    // Unsorted, so that each item's row is its index in the list.
    setSortingEnabled(false);
    clear();
    for (const TWideStringItem& entry : list) {
        auto* item = new QListWidgetItem(QString::fromStdU16String(entry.Text));
        item->setData(Qt::UserRole, QVariant::fromValue(entry.Object));
        addItem(item);
    }
}
