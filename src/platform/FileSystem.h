#pragma once

#include <cstdint>
#include <optional>
#include <string>

// File-system services that standard C++ does not give: the program's own path, file
// birth times, exclusive creation and private folders. Paths are UTF-8.

// The running program's full path, with symbolic links resolved; empty when unknown.
std::string GetExecutablePath();

// Times of a file in seconds since 1970-01-01 UTC.
struct TFileTimes
{
    int64_t Created { 0 }; // the birth time where the file system keeps one, else Modified
    int64_t Modified { 0 };
};

// The times of the file (links followed); none when it cannot be examined.
std::optional<TFileTimes> GetFileTimes(const std::string& path);

enum class TCreateResult
{
    Created,
    Exists, // something of that name was already there: try another name
    Failed,
};

// Creates an empty file only when no entry of that name exists, atomically, so that two
// processes never both get it. A symbolic link of that name counts as existing.
TCreateResult CreateNewFile(const std::string& path);

// Creates a folder only when no entry of that name exists, atomically.
TCreateResult CreateNewFolder(const std::string& path);

// Makes sure that the folder is a real folder (not a symbolic link) that belongs to this user
// and that no one else may enter, creating it with its parents when missing and taking the
// rights of group and others away when they were granted. False when that cannot be made so.
bool EnsurePrivateFolder(const std::string& path);

// The name of this user's private folder inside the system's temporary folder.
std::string PrivateTempFolderName();

// Moves the position of an open file to its start; false when that fails.
bool RewindFile(int fileDescriptor);

// The system's own words for an error number ("Permission denied", "No space left on
// device"), for messages that say why a file operation failed.
std::string SystemErrorText(int error);

// A new file, named prefix + six unique characters, whose exclusive lock the returned
// descriptor holds until it is closed: others see by LockFileIfFree that its owner still
// runs. The descriptor appends; -1 on failure.
int CreateHeldFile(const std::string& prefix, std::string& path);

// Takes the lock of an existing file (never through a symbolic link) without waiting.
// Returns the descriptor that now holds it (the caller closes it), or -1 with held true
// when another open descriptor holds it, false when the file could not be opened.
int LockFileIfFree(const std::string& path, bool& held);
