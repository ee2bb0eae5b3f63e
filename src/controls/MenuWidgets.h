#pragma once

#include "foundation/MenuNode.h"

#include <functional>
#include <span>
#include <string_view>

#include <QPoint>

class QAction;
class QMenu;
class QWidget;
class TMenuItem;

// Building Qt menus from menu trees and resources, and the merged pop-up menus of the
// context menus.

// Gives the item the node's caption, visible, enabled, checked and default states (a
// separator only its visibility).
void ApplyMenuNodeStates(TMenuItem& item, const TMenuNode& node);

// Appends the root's children to the menu as TMenuItems: "-" as separators, children as
// submenus, the default item as the menu's default action.
void AppendMenuItems(QMenu& menu, const TMenuNode& root);

// Appends the items of the "_MENU" resource of that name; nothing when there is none.
void LoadMenuFromResource(QMenu& menu, std::string_view name);

// Appends to the target a copy of the source item: caption, checked, enabled, visible and
// default states, tag, click handler (a plain QAction's triggering is passed on to it),
// then copies of its submenu's items, recursively.
TMenuItem* CopyMenuItemTree(QMenu& target, const QAction& source);

// The temporary menu of merged copies: for each entry, nullptr adds a separator, a menu
// first runs its pop-up signal (so that it can prepare its items) and then gives copies
// of its items; trailing nullptr entries are ignored. The previous merged menu is freed.
QMenu* MergeMenus(QWidget* owner, std::span<QMenu* const> menus);

// Shows the merged menu at the screen point; `update` (the command manager's pass over
// the items' states) runs on it first.
void PopupMergedMenus(QWidget* owner, QPoint globalPos, std::span<QMenu* const> menus,
                      const std::function<void(QMenu&)>& update = {});
