#pragma once

#include "foundation/MenuNode.h"

#include <cstdint>
#include <span>
#include <string_view>

// Reading the program's "_MENU" resources into menu trees. A resource is a sequence of
// records: an item is its caption length n (0 to 253), n bytes of caption in code page
// 1252 and the command as a signed 32-bit little-endian number; 254 opens the children of
// the item just before, 255 closes a level. The end of the data closes every open level.

// Appends the items of the records to the root's children. Bounded: a record cut short
// ends the reading, children of no item are read and dropped, and nesting deeper than any
// real menu ends the reading.
void ReadMenuRecords(std::span<const uint8_t> bytes, TMenuNode& root);

// Appends the items of the "_MENU" resource of that name to the root's children; nothing
// when there is no such resource.
void LoadMenuFromResource(TMenuNode& root, std::string_view name);

// Puts the top-level items of the "_MENU" resource of that name, in their order, in front
// of the item's children.
void LoadSubmenuFromResource(TMenuNode& item, std::string_view name);

// The first item carrying the command, searching depth first from the last child to the
// first, an item's children before the item, and the root last; nullptr when none.
TMenuNode* FindMenuItemByTag(TMenuNode& root, int32_t tag);

// Appends to the target a copy of the source item with all its states and children.
void CopyMenuItemTree(TMenuNode& target, const TMenuNode& source);
