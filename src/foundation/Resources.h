#pragma once

#include "foundation/ResourceTable.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The program's own resources (pictures, tables of texts, menus), compiled into the
// binary. Names and types compare ignoring the case of ASCII letters.

// The bytes of a resource, valid for the life of the program; nothing when there is no
// such resource. A text resource ("TXT") the program does not carry is read from the file
// "Language/<name>.txt" in the program's folder when there is one (language data kept
// out of the program for its licence).
std::optional<std::span<const uint8_t>> LoadResourceData(std::string_view name,
                                                         std::string_view type);

// Writes the resource's bytes to the file, created or replaced atomically. False, and the
// file untouched, when there is no such resource or the file cannot be written.
bool SaveResourceToFile(std::string_view name, std::string_view type, const std::string& fileName);

// Makes the readers look in another table instead of the program's own, for tests and
// fuzzing; an empty table brings the program's own back.
void ReplaceResourceTable(std::span<const TResourceEntry> table);
