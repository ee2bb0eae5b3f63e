/*
 * Turns cursor names into QCursors, trying a desktop shape from the table first, then the
 * middle-button scrolling pictures, then a picture from DrawCursorImage, and the arrow last.
 * DocCursor keeps each result per name and device pixel ratio and hands out a reference to it,
 * while MakeDocCursor builds a new cursor on each call.
 */
#include "controls/DocCursors.h"

#include "controls/AutoscrollImages.h"
#include "controls/CursorImages.h"
#include "docwindow/CursorNames.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <utility>

#include <QGuiApplication>

namespace {

using namespace CursorNames;

// A name missing from this table falls through to the program's own pictures, in the order
// MakeDocCursor tries them.
constexpr std::array<std::pair<std::string_view, Qt::CursorShape>, 11> Shapes { {
    { Arrow, Qt::ArrowCursor },
    { SizeNWSE, Qt::SizeFDiagCursor },
    { SizeNESW, Qt::SizeBDiagCursor },
    { SizeNS, Qt::SizeVerCursor },
    { SizeWE, Qt::SizeHorCursor },
    { Hand, Qt::OpenHandCursor },
    { Fist, Qt::ClosedHandCursor },
    { Finger, Qt::PointingHandCursor },
    { NormCar, Qt::IBeamCursor },
    // A table's bottom border moves up or down; its side borders move sideways.
    { HSplit, Qt::SplitVCursor },
    { VSplit, Qt::SplitHCursor },
} };

// The cursors of middle-button scrolling come from its own pictures.
std::optional<QCursor> AutoscrollImageCursor(std::string_view name, qreal pixelRatio)
{
    // The origin picture's hot spot lies AutoscrollMarkOffset pixels in from the top left in both
    // directions. Every other name is compared against the nine direction cells, three rows by
    // three columns.
    if (name == WhlScl11Stat)
        return QCursor(AutoscrollOriginImage(pixelRatio), AutoscrollMarkOffset,
                       AutoscrollMarkOffset);
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t column = 0; column < 3; ++column) {
            if (AutoscrollCursorName({ row, column }) == name)
                return AutoscrollCursor({ row, column }, pixelRatio);
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<Qt::CursorShape> DocCursorShape(std::string_view name)
{
    const auto* shape = std::find_if(Shapes.begin(), Shapes.end(),
                                     [&](const auto& entry) { return entry.first == name; });
    if (shape == Shapes.end())
        return std::nullopt;
    return shape->second;
}

QCursor MakeDocCursor(std::string_view name, qreal pixelRatio)
{
    if (const auto shape = DocCursorShape(name))
        return QCursor(*shape);
    if (auto cursor = AutoscrollImageCursor(name, pixelRatio))
        return *cursor;
    if (const auto drawn = DrawCursorImage(name, pixelRatio))
        return QCursor(drawn->Image, drawn->HotSpot.x(), drawn->HotSpot.y());
    return QCursor(Qt::ArrowCursor);
}

const QCursor& DocCursor(std::string_view name)
{
    // Drawn once per name and screen density; a map keeps the references it hands out valid.
    static std::map<std::pair<std::string, qreal>, QCursor, std::less<>> drawn;
    static const QCursor arrow(Qt::ArrowCursor);
    // A name outside All gets the shared arrow and never enters the map, so unknown names cannot
    // make it grow.
    if (std::find(All.begin(), All.end(), name) == All.end())
        return arrow;
    // Without a QGuiApplication there is no screen to ask, so the ratio falls back to 1.0.
    const qreal pixelRatio = qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
    std::pair<std::string, qreal> key { std::string(name), pixelRatio };
    // The ratio is part of the key, so a second density draws a second cursor instead of replacing
    // the first one.
    auto found = drawn.find(key);
    if (found == drawn.end())
        found = drawn.emplace(std::move(key), MakeDocCursor(name, pixelRatio)).first;
    return found->second;
}
