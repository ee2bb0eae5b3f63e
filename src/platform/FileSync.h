#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Writing a file so that a failure part-way never costs the file that was there:
// the new content goes to a temporary file beside the target, reaches the disk, and
// only then replaces the target by a rename.

// The folder of a path: "." for a bare name, "/" for a file at the root.
std::string FolderOf(const std::string& path);
// Gives a file that is to replace target the target's permissions, or a new file's usual
// ones when there is no target yet: a rename would otherwise leave mkstemp's 0600.
void TakePermissionsOf(const std::string& target, int fileDescriptor);
// Makes an empty temporary file in the folder of target; returns its descriptor
// (-1 on failure) and its path in tempPath.
int CreateTempFileBeside(const std::string& target, std::string& tempPath);
// Writes all bytes, continuing after short writes and interruptions.
bool WriteWholeFile(int fileDescriptor, const uint8_t* data, size_t count);
// Forces the file's data to the disk.
bool SyncFile(int fileDescriptor);
// Closes and syncs the temporary file, then renames it over target (and syncs the
// folder so the rename itself survives a crash). On failure the temporary file is
// removed and target is left as it was.
bool CommitTempFile(int fileDescriptor, const std::string& tempPath, const std::string& target);
// Closes and removes a temporary file that will not be used.
void DiscardTempFile(int fileDescriptor, const std::string& tempPath);
