#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Drives: the file system that holds a path, what kind of storage lies under it, and its
// allocation unit. A "drive" is the mount point of a file system.

// Drive types, numbered as the rest of the program and its settings know them.
enum TDriveType : int32_t
{
    dtUnknown = 0,
    dtNoRootDir = 1, // no file system holds the path
    dtRemovable = 2,
    dtFixed = 3,
    dtRemote = 4,
    dtCdRom = 5,
    dtRamDisk = 6,
};

// One line of the kernel's mount table (/proc/self/mountinfo).
struct TMountEntry
{
    uint32_t Major { 0 }; // the device number that files on it report
    uint32_t Minor { 0 };
    std::string MountPoint;
    std::string FileSystemType; // "ext4", "nfs4", "fuse.sshfs"...
    std::string Source;         // "/dev/sdb1", "server:/export"...
};

// Reads the mount table in the kernel's text form; malformed lines are skipped.
std::vector<TMountEntry> ParseMountInfo(std::string_view text);

// The entry of the file system that holds an absolute, normal path: the one with the longest
// mount point that contains it, the later one where two share a mount point (a later mount
// hides an earlier one). Null when none does.
const TMountEntry* FindMountOf(const std::vector<TMountEntry>& mounts, std::string_view path);

// What the kernel's device tree tells of a block device.
struct TBlockDevice
{
    bool Found { false };
    bool RemovableMedia { false }; // the disk says its medium can be taken out, or an SD card
    bool ExternalBus { false };    // attached through USB or IEEE 1394, or built on such a disk
    bool OpticalDrive { false };
};

// Looks the block device up in a sysfs tree (normally "/sys"; tests pass a fake tree). A
// partition answers for its whole disk; a mapped device (LVM, encryption) for the disks below.
TBlockDevice QueryBlockDevice(const std::string& sysfsRoot, uint32_t major, uint32_t minor);

// The drive type of a mounted file system with the block device under it (not Found when it
// has none). Network and virtual file systems are never removable.
int32_t DriveTypeOf(const TMountEntry& mount, const TBlockDevice& device);

// The mount point of the file system that holds the path (symbolic links in the existing part
// of it resolved, relative paths taken from the current folder); empty when unknown.
std::string GetPathMountPoint(const std::string& path);

// The drive type of the file system that holds the path.
int32_t GetPathDriveType(const std::string& path);

// True when the block device under the path's file system is attached through USB or
// IEEE 1394, or reports removable media.
bool IsExternalDrive(const std::string& path);

// Bytes of the file system's allocation unit for the folder; 0 when unknown.
int64_t GetClusterSize(const std::string& folder);
