/*
 * Builds QMenus of TMenuItems from menu-node trees or named resources, and copies the actions of
 * existing menus into one temporary pop-up. Node trees recurse through AppendMenuItems, with
 * ApplyMenuNodeStates setting each item's states, while copies recurse through CopyMenuItemTree.
 * Both paths add items through AddItem, which makes a default item its menu's default action. The
 * file-scope LastMergedMenu keeps one merged menu at a time, so MergeMenus schedules the previous
 * menu's deletion before it builds the next.
 */
#include "controls/MenuWidgets.h"

#include "controls/MenuItem.h"
#include "foundation/MenuResources.h"

#include <QMenu>
#include <QPointer>

namespace {

// The merged menu of the last call, freed by the next one.
QPointer<QMenu> LastMergedMenu;

// Separators are TMenuItems too, so they carry a tag like any item; the menu owns them.
TMenuItem* AddSeparator(QMenu& menu, int32_t tag)
{
    auto* item = new TMenuItem(&menu);
    item->setSeparator(true);
    item->SetTag(tag);
    menu.addAction(item);
    return item;
}

// The default flag is read only here, as the item joins the menu, so it must be set before this
// call.
void AddItem(QMenu& menu, TMenuItem* item)
{
    menu.addAction(item);
    if (item->IsDefault())
        menu.setDefaultAction(item);
}

} // namespace

void ApplyMenuNodeStates(TMenuItem& item, const TMenuNode& node)
{
    item.setVisible(node.Visible);
    if (node.IsSeparator())
        return;
    item.setText(QString::fromStdString(node.Caption));
    item.SetDefault(node.Default);
    // Menus show a check mark only on checked items, as the program's menus always did.
    item.setCheckable(node.Checked);
    item.setChecked(node.Checked);
    item.setEnabled(node.Enabled);
}

void AppendMenuItems(QMenu& menu, const TMenuNode& root)
{
    for (const TMenuNode& node : root.Children) {
        if (node.IsSeparator()) {
            // A separator keeps only its tag and visibility; the node's caption and other states
            // are ignored.
            AddSeparator(menu, node.Tag)->setVisible(node.Visible);
            continue;
        }
        auto* item = new TMenuItem(&menu);
        item->SetTag(node.Tag);
        ApplyMenuNodeStates(*item, node);
        // A node with children gets a submenu owned by this menu, filled by recursion before the
        // item is added.
        if (!node.Children.empty()) {
            auto* submenu = new QMenu(&menu);
            AppendMenuItems(*submenu, node);
            item->setMenu(submenu);
        }
        AddItem(menu, item);
    }
}

void LoadMenuFromResource(QMenu& menu, std::string_view name)
{
    TMenuNode root;
    LoadMenuFromResource(root, name);
    AppendMenuItems(menu, root);
}

TMenuItem* CopyMenuItemTree(QMenu& target, const QAction& source)
{
    auto* copy = new TMenuItem(&target);
    copy->setText(source.text());
    copy->setSeparator(source.isSeparator());
    copy->setCheckable(source.isCheckable());
    copy->setChecked(source.isChecked());
    copy->setEnabled(source.isEnabled());
    copy->setVisible(source.isVisible());
    // A TMenuItem's handler is copied as a function, so it runs with the copy, not the source, as
    // its argument.
    if (const auto* item = qobject_cast<const TMenuItem*>(&source)) {
        copy->SetTag(item->Tag());
        copy->SetDefault(item->IsDefault());
        copy->OnClick = item->OnClick;
    } else {
        // A plain action's handlers are its own connections: triggering the copy
        // triggers it.
        QPointer<QAction> original(const_cast<QAction*>(&source));
        QObject::connect(copy, &QAction::triggered, copy, [original] {
            if (original)
                original->trigger();
        });
    }
    if (const QMenu* sourceMenu = source.menu()) {
        auto* submenu = new QMenu(&target);
        for (QAction* child : sourceMenu->actions())
            CopyMenuItemTree(*submenu, *child);
        copy->setMenu(submenu);
    }
    AddItem(target, copy);
    return copy;
}

QMenu* MergeMenus(QWidget* owner, std::span<QMenu* const> menus)
{
    // Deferred: the call may come from a handler of the previous menu's own items.
    if (LastMergedMenu)
        LastMergedMenu->deleteLater();
    auto* merged = new QMenu(owner);
    LastMergedMenu = merged;

    size_t count = menus.size();
    // Trailing nullptr entries are trimmed first, so no separator ends the menu; for example {a,
    // nullptr, b, nullptr} keeps three entries.
    while (count > 0 && !menus[count - 1])
        --count;
    for (QMenu* menu : menus.first(count)) {
        if (!menu) {
            AddSeparator(*merged, 0);
            continue;
        }
        // Emitted directly, so the source menu updates its items before they are copied, although
        // that menu itself is never shown.
        emit menu->aboutToShow();
        for (QAction* action : menu->actions())
            CopyMenuItemTree(*merged, *action);
    }
    return merged;
}

void PopupMergedMenus(QWidget* owner, QPoint globalPos, std::span<QMenu* const> menus,
                      const std::function<void(QMenu&)>& update)
{
    QMenu* merged = MergeMenus(owner, menus);
    if (update)
        update(*merged);
    merged->exec(globalPos);
}
