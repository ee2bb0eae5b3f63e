#pragma once

#include "foundation/DateTime.h"

#include <cstdint>
#include <string>
#include <string_view>

// Small file routines: names, sizes, times and contents. Paths are UTF-8.

// Whether two paths name the same file by their text: file names on this system are
// case-sensitive, so they are compared exactly.
bool SamePath(std::string_view path1, std::string_view path2);

// The name without its extension (the part from the last "." of the file name on); a name
// that starts with its only "." (".profile") has none.
std::string RemoveFileExt(const std::string& fileName);

// The text without the characters that file names on some systems cannot hold:
// " * / : < > ? \ and |. Everything else stays, in order.
std::string RemoveInvalidFileNameChars(std::string_view text);

// True when both files can be read and hold the same bytes.
bool SameFileContents(const std::string& fileName1, const std::string& fileName2);

// The file's size in bytes; -1 when it is not a file that can be examined.
int64_t GetFileSizeByName(const std::string& fileName);

// The size rounded up to whole allocation units of the file's file system; -1 as above.
int64_t GetFileSizeOnDisk(const std::string& fileName);

// The file's creation time (its modification time where the file system keeps none) and its
// modification time, as local date-times to two seconds (odd seconds are rounded down, as the
// program's stored times have always been); the current date and time when there is no file.
TDateTime GetFileCreatedTime(const std::string& fileName);
TDateTime GetFileModifiedTime(const std::string& fileName);

// Writes the bytes to the file, created or replaced atomically. Throws std::system_error
// naming the file on failure, leaving an old file untouched.
void SaveStringToFile(const std::string& fileName, std::string_view text);

// A new GUID as text without braces; the current date and time in ISO form when none can be
// made.
std::string NewGuidText();
