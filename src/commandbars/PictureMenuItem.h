#pragma once

#include <functional>

#include <QSize>

class QMenu;
class QPainter;
class QRect;
class QWidgetAction;
struct TMenuNode;

// A menu item that is a picture instead of a caption (underline samples, table previews):
// the painter draws the whole item, highlight included; a click runs the node's own
// click and closes the menu.
using TPaintMenuPicture = std::function<void(QPainter& painter, const QRect& area, bool highlighted)>;
QWidgetAction* AddPictureMenuItem(QMenu& menu, const TMenuNode& node, QSize size,
                                  TPaintMenuPicture paint);
