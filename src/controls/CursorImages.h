#pragma once

#include <optional>
#include <string_view>

#include <QPixmap>
#include <QPoint>

// The pictures of the cursors the desktop has no shape for, drawn here: black figures with a
// white rim, so that they show on any page and any selection colour.
inline constexpr int CursorImageSize = 32;

struct TCursorImage
{
    QPixmap Image;
    // Where the pointer acts, in logical pixels from the top left.
    QPoint HotSpot;
};

// A transparent square of side logical pixels, for a cursor's picture.
QPixmap BlankCursorImage(int side, qreal pixelRatio);

// The picture of the named cursor (CursorNames) of CursorImageSize logical pixels a side,
// drawn with pixelRatio device pixels per logical one; nothing for a name the program draws
// no picture for.
std::optional<TCursorImage> DrawCursorImage(std::string_view name, qreal pixelRatio);
