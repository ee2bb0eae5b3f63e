/*
 * Answers questions about the file system under a path: its mount point, its drive type code,
 * whether it sits on an external or removable device, and its block size. Each query reads
 * /proc/self/mountinfo afresh, parses it into entries and picks the entry with the longest mount
 * point containing the resolved path. For device questions it follows the mount's device number
 * into sysfs. There it merges the removable and external-bus flags of the device and of the
 * devices stacked below it. No state is kept between calls.
 */
#include "platform/Drives.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

namespace fs = std::filesystem;

namespace {

// Bounds the descent through "slaves" folders of stacked devices; at this depth a device's own
// flags are returned without looking lower.
constexpr int MaxDeviceStackDepth = 4;

// The kernel writes blanks, tabs, newlines and backslashes in paths as octal escapes ("\040").
std::string UnescapeMountField(std::string_view field)
{
    std::string text;
    for (size_t i = 0; i < field.size(); ++i) {
        // An escape is a backslash and three octal digits: "\040" gives 4 * 8 + 0 = 32, a blank.
        const bool octal = field[i] == '\\' && i + 3 < field.size() &&
                           std::all_of(field.begin() + i + 1, field.begin() + i + 4,
                                       [](char c) { return c >= '0' && c <= '7'; });
        if (octal) {
            text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                      (field[i + 3] - '0'));
            // Skips the three digits; the loop's increment passes the last one.
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

bool ParseDeviceNumbers(const std::string& text, TMountEntry& entry)
{
    unsigned majorNumber = 0;
    unsigned minorNumber = 0;
    char colon = 0;
    std::istringstream in(text);
    // "8:1" reads 8, ':' and 1; any other separator or a missing number fails the line.
    if (!(in >> majorNumber >> colon >> minorNumber) || colon != ':')
        return false;
    entry.Major = majorNumber;
    entry.Minor = minorNumber;
    return true;
}

bool ParseMountLine(const std::string& line, TMountEntry& entry)
{
    std::istringstream in(line);
    std::vector<std::string> fields;
    for (std::string field; in >> field;)
        fields.push_back(field);
    // id, parent, major:minor, root, mount point, options, optional fields..., "-", type, source
    const auto separator =
        std::find(fields.begin() + std::min<size_t>(fields.size(), 6), fields.end(), "-");
    // The search for "-" starts after the six fixed fields, so optional fields are passed over;
    // type and source must follow it, hence at least three fields from the separator.
    if (fields.size() < 6 || separator == fields.end() || fields.end() - separator < 3)
        return false;
    if (!ParseDeviceNumbers(fields[2], entry))
        return false;
    entry.MountPoint = UnescapeMountField(fields[4]);
    entry.FileSystemType = UnescapeMountField(*(separator + 1));
    entry.Source = UnescapeMountField(*(separator + 2));
    // A line with an empty mount point is dropped.
    return !entry.MountPoint.empty();
}

bool Contains(std::string_view mountPoint, std::string_view path)
{
    // The root contains every absolute path; any other mount point must be followed by '/' or the
    // end, so "/mnt/a" does not contain "/mnt/ab".
    if (mountPoint == "/")
        return path.starts_with('/');
    return path.starts_with(mountPoint) &&
           (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

std::string ReadAttribute(const fs::path& file)
{
    std::ifstream in(file);
    std::string value;
    std::getline(in, value);
    // A missing or unreadable attribute gives an empty string, which matches no flag value.
    while (!value.empty() && (value.back() == ' ' || value.back() == '\r'))
        value.pop_back();
    return value;
}

// "usb2", "fw0": a bus or controller name followed by its number.
bool IsNumberedName(const std::string& name, std::string_view prefix)
{
    // At least one digit must follow the prefix: "usb" alone fails, "usb2" matches.
    return name.size() > prefix.size() && name.starts_with(prefix) &&
           std::all_of(name.begin() + prefix.size(), name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

bool RunsThroughExternalBus(const fs::path& devicePath)
{
    // Any single path component that names a USB or FireWire bus or controller marks the device as
    // external.
    for (const fs::path& part : devicePath) {
        const std::string name = part.string();
        if (IsNumberedName(name, "usb") || IsNumberedName(name, "fw") ||
            name.find("ieee1394") != std::string::npos ||
            name.find("firewire") != std::string::npos)
            return true;
    }
    return false;
}

// devicePath: the device's folder in sysfs with links resolved; relative: the same below the
// sysfs root, which is where the bus names are looked for.
TBlockDevice QueryDevicePath(const fs::path& devicePath, const fs::path& sysfsRoot, int depth)
{
    TBlockDevice device;
    device.Found = true;
    std::error_code error;
    // A partition's folder holds a "partition" entry; the flags are read from its disk, the parent
    // folder.
    const fs::path disk =
        fs::exists(devicePath / "partition", error) ? devicePath.parent_path() : devicePath;
    device.RemovableMedia =
        ReadAttribute(disk / "removable") == "1" || ReadAttribute(disk / "device" / "type") == "SD";
    device.OpticalDrive = disk.filename().string().starts_with("sr");
    // Only the part below the sysfs root is searched, so components of the root itself cannot
    // match.
    device.ExternalBus = RunsThroughExternalBus(devicePath.lexically_relative(sysfsRoot));

    if (depth >= MaxDeviceStackDepth)
        return device;
    // A missing "slaves" folder sets the error and leaves the loop empty; a lower device whose
    // link cannot be resolved is skipped. The optical flag is not merged upward.
    for (const fs::directory_entry& slave : fs::directory_iterator(disk / "slaves", error)) {
        const fs::path below = fs::canonical(slave.path(), error);
        if (error)
            continue;
        const TBlockDevice lower = QueryDevicePath(below, sysfsRoot, depth + 1);
        device.ExternalBus = device.ExternalBus || lower.ExternalBus;
        device.RemovableMedia = device.RemovableMedia || lower.RemovableMedia;
    }
    return device;
}

bool IsRemoteFileSystem(std::string_view type)
{
    static constexpr std::array<std::string_view, 13> remote {
        "nfs",  "nfs4",      "cifs", "smb3",  "smbfs",  "ncpfs", "afs",
        "ceph", "glusterfs", "9p",   "davfs", "lustre", "fuse"
    };
    // Every "fuse." subtype counts as remote, as does plain "fuse".
    return type.starts_with("fuse.") || std::ranges::find(remote, type) != remote.end();
}

bool IsVirtualFileSystem(std::string_view type)
{
    static constexpr std::array<std::string_view, 21> kernel {
        "proc",    "sysfs",       "devtmpfs", "devpts",   "cgroup", "cgroup2",    "securityfs",
        "debugfs", "tracefs",     "configfs", "pstore",   "bpf",    "mqueue",     "hugetlbfs",
        "autofs",  "binfmt_misc", "fusectl",  "efivarfs", "nsfs",   "rpc_pipefs", "selinuxfs",
    };
    return std::ranges::find(kernel, type) != kernel.end();
}

std::vector<TMountEntry> ReadMountTable()
{
    std::ifstream in("/proc/self/mountinfo");
    std::stringstream text;
    text << in.rdbuf();
    return ParseMountInfo(text.str());
}

// The path as the file system sees it: absolute, links resolved as far as it exists.
std::string ResolvedPath(const std::string& path)
{
    std::error_code error;
    // weakly_canonical resolves the existing leading part and keeps the rest; on failure the
    // normalized absolute path is used.
    fs::path resolved = fs::weakly_canonical(fs::absolute(path, error), error);
    if (error)
        resolved = fs::absolute(path, error).lexically_normal();
    std::string text = resolved.string();
    // Trailing slashes go, except the root's, so "/mnt/a/" matches the mount point "/mnt/a".
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

TBlockDevice BlockDeviceOf(const TMountEntry& mount)
{
    uint32_t majorNumber = mount.Major;
    uint32_t minorNumber = mount.Minor;
    // Some file systems (btrfs) report a device number of their own; their source names the disk.
    struct stat source
    {};
    // A major number of 0 is taken from the source's device node, but only when that node is a
    // block device.
    if (majorNumber == 0 && mount.Source.starts_with("/dev/") &&
        ::stat(mount.Source.c_str(), &source) == 0 && S_ISBLK(source.st_mode)) {
        majorNumber = major(source.st_rdev);
        minorNumber = minor(source.st_rdev);
    }
    // Still no device: a default TBlockDevice, so the drive type rests on the file system type
    // alone.
    if (majorNumber == 0)
        return {};
    return QueryBlockDevice("/sys", majorNumber, minorNumber);
}

} // namespace

std::vector<TMountEntry> ParseMountInfo(std::string_view text)
{
    std::vector<TMountEntry> mounts;
    std::istringstream in { std::string(text) };
    for (std::string line; std::getline(in, line);) {
        TMountEntry entry;
        if (ParseMountLine(line, entry))
            mounts.push_back(std::move(entry));
    }
    return mounts;
}

const TMountEntry* FindMountOf(const std::vector<TMountEntry>& mounts, std::string_view path)
{
    // With ">=", a later entry for the same mount point replaces an earlier one.
    const TMountEntry* best = nullptr;
    for (const TMountEntry& entry : mounts)
        if (Contains(entry.MountPoint, path) &&
            (!best || entry.MountPoint.size() >= best->MountPoint.size()))
            best = &entry;
    return best;
}

TBlockDevice QueryBlockDevice(const std::string& sysfsRoot, uint32_t major, uint32_t minor)
{
    std::error_code error;
    // The root is resolved so that the device path, also resolved, can be made relative to it.
    const fs::path root = fs::canonical(sysfsRoot, error);
    if (error)
        return {};
    const fs::path link =
        root / "dev" / "block" / (std::to_string(major) + ":" + std::to_string(minor));
    const fs::path devicePath = fs::canonical(link, error);
    if (error)
        return {};
    return QueryDevicePath(devicePath, root, 0);
}

int32_t DriveTypeOf(const TMountEntry& mount, const TBlockDevice& device)
{
    const std::string& type = mount.FileSystemType;
    // The order decides overlaps: a remote or RAM type wins over the device's optical flag, and
    // kernel file systems report dtUnknown before the removable check.
    if (IsRemoteFileSystem(type))
        return dtRemote;
    if (type == "tmpfs" || type == "ramfs")
        return dtRamDisk;
    if (type == "iso9660" || type == "udf" || device.OpticalDrive)
        return dtCdRom;
    if (IsVirtualFileSystem(type))
        return dtUnknown;
    return device.RemovableMedia ? dtRemovable : dtFixed;
}

std::string GetPathMountPoint(const std::string& path)
{
    const std::vector<TMountEntry> mounts = ReadMountTable();
    const TMountEntry* mount = FindMountOf(mounts, ResolvedPath(path));
    return mount ? mount->MountPoint : std::string();
}

int32_t GetPathDriveType(const std::string& path)
{
    const std::vector<TMountEntry> mounts = ReadMountTable();
    const TMountEntry* mount = FindMountOf(mounts, ResolvedPath(path));
    // A path under no mount point, such as a relative path that cannot be made absolute, reports
    // dtNoRootDir.
    if (!mount)
        return dtNoRootDir;
    return DriveTypeOf(*mount, BlockDeviceOf(*mount));
}

bool IsExternalDrive(const std::string& path)
{
    const std::vector<TMountEntry> mounts = ReadMountTable();
    const TMountEntry* mount = FindMountOf(mounts, ResolvedPath(path));
    if (!mount)
        return false;
    const TBlockDevice device = BlockDeviceOf(*mount);
    return device.ExternalBus || device.RemovableMedia;
}

int64_t GetClusterSize(const std::string& folder)
{
    struct statvfs info
    {};
    if (::statvfs(folder.c_str(), &info) != 0)
        return 0;
    // The fragment size is preferred; when it is 0 the block size is used, and a failing statvfs
    // gives 0.
    return static_cast<int64_t>(info.f_frsize ? info.f_frsize : info.f_bsize);
}
