#pragma once

#include <string>
#include <string_view>

// Whole-file reading and writing. File names are UTF-8 paths.

// Reads the whole file. Throws std::system_error naming the file when it cannot be
// opened or read, or when it is larger than a 32-bit size can hold.
std::string ReadWholeFile(const std::string& fileName);

// Writes the bytes to a temporary file in the target's folder, flushes it and renames
// it over the target, so that a failure leaves the old file untouched; through a symbolic
// link the file it names is replaced. A read-only target is refused. Throws
// std::system_error naming the file on failure.
void WriteFileAtomically(const std::string& fileName, std::string_view bytes);
