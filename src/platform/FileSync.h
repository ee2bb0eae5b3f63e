#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Writing a file so that a failure part-way never costs the file that was there:
// the new content goes to a temporary file beside the target, reaches the disk, and
// only then replaces the target by a rename.

// The folder of a path: "." for a bare name, "/" for a file at the root.
std::string FolderOf(const std::string& path);
// Gives a file that is to replace target the target's permissions, and its owner and group
// where the user may set them, or a new file's usual permissions when there is no target
// yet: a rename would otherwise leave mkstemp's 0600 and the user's own group.
void TakePermissionsOf(const std::string& target, int fileDescriptor);
// The file a path names after following symbolic links (a link to a link too; relative
// links count from the link's folder): writing replaces that file, not the link. A link
// to nothing gives the name it points to; a loop gives the path as it was.
std::string ResolveSymbolicLinks(const std::string& path);
// The mark in the name of every temporary file made beside a target: target + mark + six
// unique characters.
inline constexpr std::string_view TempBesideMark = ".~Kyv";
// Makes an empty temporary file in the folder of target; returns its descriptor
// (-1 on failure, with errno saying why) and its path in tempPath. A target that exists
// but may not be written (no write permission at all, or none for this user) is refused
// with EACCES: replacing it by a rename would otherwise overwrite a read-only file.
int CreateTempFileBeside(const std::string& target, std::string& tempPath);
// Writes all bytes, continuing after short writes and interruptions.
bool WriteWholeFile(int fileDescriptor, const uint8_t* data, size_t count);
// Forces the file's data to the disk.
bool SyncFile(int fileDescriptor);
// Closes and syncs the temporary file, then renames it over target (and syncs the
// folder so the rename itself survives a crash). On failure the temporary file is
// removed, target is left as it was and errno says why.
bool CommitTempFile(int fileDescriptor, const std::string& tempPath, const std::string& target);
// Closes and removes a temporary file that will not be used.
void DiscardTempFile(int fileDescriptor, const std::string& tempPath);
