#pragma once

#include <functional>
#include <span>

#include <QSize>

class QMenu;
class QPainter;
class QRect;
class QWidgetAction;
struct TMenuNode;

// Menu items that are pictures instead of captions (underline samples, column layouts,
// table previews): the painter draws the whole item, highlight included; a click runs
// the node's own click and closes the menu.
using TPaintMenuPicture =
    std::function<void(QPainter& painter, const QRect& area, bool highlighted)>;
QWidgetAction* AddPictureMenuItem(QMenu& menu, const TMenuNode& node, QSize size,
                                  TPaintMenuPicture paint);

// The items as one block of columns: an item whose BreakColumn is set starts the next
// column. The painter of each item is made by `painterOf`.
void AddPictureMenuColumns(QMenu& menu, std::span<const TMenuNode> items, QSize size,
                           const std::function<TPaintMenuPicture(const TMenuNode&)>& painterOf);
