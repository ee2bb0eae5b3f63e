#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Whole-file reading and writing. File names are UTF-8 paths.

// Reads the whole file. Throws std::system_error naming the file when it cannot be
// opened or read, or when it is larger than a 32-bit size can hold.
std::string ReadWholeFile(const std::string& fileName);

// Whether the path is a regular file that can be opened and holds at least one byte: what
// a library that aborts or misreads on an empty or unreadable file is given.
bool IsReadableNonEmptyFile(const std::string& path);

// Writes the bytes to a temporary file in the target's folder, flushes it and renames
// it over the target, so that a failure leaves the old file untouched; through a symbolic
// link the file it names is replaced. A read-only target is refused, and so is one that
// is no regular file (a FIFO, a device): it stays what it is. Throws std::system_error
// naming the file on failure.
void WriteFileAtomically(const std::string& fileName, std::string_view bytes);

// Ranged reading and writing for files that hold many pieces: the file is opened only for
// the call, so that thousands of pieces cost no open files between calls.
// Reads length bytes at offset of the file; fewer when the file is shorter or a read fails,
// none when it cannot be opened.
std::vector<uint8_t> ReadFileRange(const std::string& fileName, int64_t offset, int64_t length);
// Writes the bytes at offset of an existing file, which is neither created nor truncated;
// false when it cannot be opened or not every byte was written.
bool WriteFileRange(const std::string& fileName, int64_t offset, std::span<const uint8_t> bytes);

// Far above any settings file the program writes: a larger one is no settings file.
inline constexpr size_t MaxSettingsFileBytes = size_t { 64 } * 1024 * 1024;

enum class TSettingsFileRead : uint8_t
{
    Read,
    Missing,
    NotAFile, // a FIFO, a device, a folder, or a link to one
    TooLarge, // beyond MaxSettingsFileBytes
    Failed,   // could not be opened or read; errno says why
};

// Reads a settings file without ever waiting on it: it is opened without blocking and
// read only when it is a regular file of at most MaxSettingsFileBytes. The content is
// set only for Read.
TSettingsFileRead ReadSettingsFile(const std::string& fileName, std::string& content);

// Renames a damaged file to "NAME.corrupt-YYYY-MM-DD" (today, local time; "-2", "-3", ...
// added when that name is taken), so that no later write replaces what it held. Returns
// the new name, or an empty text when the file could not be renamed.
std::string SetFileAside(const std::string& fileName);

// What tells a file apart from the same file rewritten in place: a preview keeps what it
// loaded, and a save in place writes over what it read, only while all of it is unchanged.
// The modification time is kept at the file system's full resolution, so that a rewrite
// within the same second still counts.
struct TFileStamp
{
    bool Exists { false };
    int64_t Size { -1 };
    int64_t Modified { 0 };

    bool operator==(const TFileStamp&) const = default;
};
// The stamp of a regular file; one that does not exist when there is none.
TFileStamp ReadFileStamp(const std::string& fileName);
