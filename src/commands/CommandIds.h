#pragma once

#include "foundation/CommandNumbers.h"

#include <cstdint>

// What a command identifier is. Plain commands run by their range's executor and are
// enabled by their range's rule; value commands are a plain command plus
// VarCommandOffset, run with a parameter; some numbers only ever stand in menus.

// The ranges of plain commands, each with an executor and an enabling rule.
enum class TCommandRange : uint8_t
{
    None,      // no executor: outside every range below
    File,      // 100-2999: file, document and tools
    Edit,      // 3000-5999: edit and insert
    View,      // 6000-8999
    Paragraph, // 9000-11999
    Font,      // 12000-14999
    Objects,   // 15000-17999: objects, sections, tables and the Format Palette
    Window,    // 90000-92999
    Help,      // 100000-102999
};
inline constexpr int32_t CommandRangeCount = 9;

constexpr bool InCommandRange(int32_t id, int32_t first, int32_t last)
{
    return static_cast<uint32_t>(id - first) <= static_cast<uint32_t>(last - first);
}

constexpr TCommandRange CommandRangeOf(int32_t id)
{
    if (InCommandRange(id, 100, 2999))
        return TCommandRange::File;
    if (InCommandRange(id, 3000, 5999))
        return TCommandRange::Edit;
    if (InCommandRange(id, 6000, 8999))
        return TCommandRange::View;
    if (InCommandRange(id, 9000, 11999))
        return TCommandRange::Paragraph;
    if (InCommandRange(id, 12000, 14999))
        return TCommandRange::Font;
    if (InCommandRange(id, 15000, 17999))
        return TCommandRange::Objects;
    if (InCommandRange(id, 90000, 92999))
        return TCommandRange::Window;
    if (InCommandRange(id, 100000, 102999))
        return TCommandRange::Help;
    return TCommandRange::None;
}

// Value commands: the base command plus this offset.
inline constexpr int32_t VarCommandOffset = 200000;
inline constexpr int32_t LastVarCommand = 217999;
constexpr bool IsVarCommand(int32_t id)
{
    return InCommandRange(id, VarCommandOffset, LastVarCommand);
}

// Pictures of the toolbar image strip that belong to no command: this plus n.
inline constexpr int32_t FirstCommandlessPicture = 1000000000;

constexpr bool IsGeneratedListPlaceholder(int32_t tag)
{
    return tag == cmFavoritesPlaceholder || tag == cmFavoritesEnd ||
           tag == cmRecentDocumentsPlaceholder || tag == cmRecentDocumentsEnd ||
           tag == cmWindowListPlaceholder || tag == cmWindowListEnd;
}
