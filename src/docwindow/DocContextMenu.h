#pragma once

#include <cstdint>
#include <optional>

#include <QPoint>
#include <QRect>

class QMenu;
class TDocView;
struct TMenuNode;

// The document window's context menus on screen. A right click (or the keyboard's menu
// key, standing for a click at the caret) decides its menu by ChooseContextPieces; the
// menu shows at the point and never covers the excluded rectangle (screen pixels): the
// word the spelling menu is about, or the caret line of the keyboard's menu.

// What the point of a context menu stands for.
enum class TMenuPoint : uint8_t
{
    Pointer, // where the right button went down
    Caret,   // the caret (the keyboard's menu)
};

// Runs the right click at the client point and shows its menu; the menu shown, or
// nullptr.
QMenu* ShowDocContextMenu(TDocView& view, QPoint clientPoint, TMenuPoint pointKind,
                          std::optional<QRect> excluded = std::nullopt);

// The spelling menu over the word the spell checker holds, for the click position; the
// keyboard's menu is for the caret itself, wherever beside it the menu's point lies.
QMenu* PopupSpellingMenu(TDocView& view, QPoint clientPoint,
                         TMenuPoint pointKind = TMenuPoint::Pointer);

// The keyboard's menu: the caret moves into the selection when it stands outside it, and
// the menu opens for a click just right of the caret's middle, kept off the caret's line.
QMenu* ShowKeyboardContextMenu(TDocView& view);

// Shows the tree as the window's context menu at the screen point, placed below (or above)
// the excluded rectangle; clicks run the items' handlers or the command manager's.
QMenu* ShowContextMenuTree(TDocView& view, TMenuNode tree, QPoint globalPoint,
                           const QRect& excluded);
