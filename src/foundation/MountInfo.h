#pragma once

#include <string>
#include <string_view>

// Reading the kernel's table of mounted filesystems (the format of /proc/self/mountinfo),
// to notice when the filesystem that holds the program goes away.

// The mount point of the filesystem that holds the absolute path: the longest mount point
// that contains it; "/" when the table names none. Malformed lines are skipped.
std::string MountPointOfPath(std::string_view mountInfo, std::string_view path);

// Whether the table still lists a filesystem mounted at the mount point.
bool HasMountPoint(std::string_view mountInfo, std::string_view mountPoint);
