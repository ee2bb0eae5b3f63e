#pragma once

#include <optional>
#include <string_view>

#include <QCursor>

// The document window's cursors by name (CursorNames): the desktop's own shape where it has
// one that means the same, else the program's picture, drawn for the densest screen. A name
// the table does not know gives the arrow.
const QCursor& DocCursor(std::string_view name);

// The same cursor, drawn with pixelRatio device pixels per logical one and not kept.
QCursor MakeDocCursor(std::string_view name, qreal pixelRatio);

// The desktop's shape that stands for the named cursor, if it has one.
std::optional<Qt::CursorShape> DocCursorShape(std::string_view name);
