/*
 * Tests how drives are identified. Lines of /proc/self/mountinfo are parsed into mount entries,
 * and a path is matched to the entry whose mount point contains it. A fake sysfs tree is queried
 * to sort block devices into external, removable or optical ones. DriveTypeOf turns the file
 * system type and that device into a drive type. The last test uses the real mount table.
 */
#include "platform/Drives.h"

#include "support/TempDir.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

TEST(MountInfo, ParsesFieldsAroundTheOptionalOnesAndUnescapesPaths)
{
    // Optional fields such as "shared:1 master:2" come before the lone "-" that separates them
    // from type, source and options. "\040" is mountinfo's octal escape for a space. The
    // unparseable line is dropped, which leaves three entries.
    const std::string text =
        "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
        "40 22 8:17 / /media/user/MY\\040STICK rw,nosuid shared:7 master:2 - vfat /dev/sdb1 rw\n"
        "broken line\n"
        "41 22 0:45 / /mnt/share rw - nfs4 server:/export rw\n";
    const std::vector<TMountEntry> mounts = ParseMountInfo(text);
    ASSERT_EQ(mounts.size(), 3u);
    EXPECT_EQ(mounts[1].MountPoint, "/media/user/MY STICK");
    EXPECT_EQ(mounts[1].FileSystemType, "vfat");
    EXPECT_EQ(mounts[1].Source, "/dev/sdb1");
    // Major and minor come from the "8:17" field.
    EXPECT_EQ(mounts[1].Major, 8u);
    EXPECT_EQ(mounts[1].Minor, 17u);
    EXPECT_EQ(mounts[2].FileSystemType, "nfs4");
    EXPECT_EQ(mounts[2].Source, "server:/export");
}

TEST(MountInfo, PathsBelongToTheLongestContainingMountPoint)
{
    // "/media" is mounted twice, and only the second entry, vfat, may answer for paths under it.
    const std::vector<TMountEntry> mounts =
        ParseMountInfo("1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                       "2 1 8:2 / /home rw - ext4 /dev/sda2 rw\n"
                       "3 2 8:17 / /home/user/usb rw - vfat /dev/sdb1 rw\n"
                       "4 1 0:50 / /media rw - tmpfs tmpfs rw\n"
                       "5 4 8:33 / /media rw - vfat /dev/sdc1 rw\n");
    const struct
    {
        std::string_view Path;
        std::string_view MountPoint;
        std::string_view Type;
    } cases[] = {
        { "/home/user/a.rtf", "/home", "ext4" },
        { "/home", "/home", "ext4" },
        { "/homework/a.rtf", "/", "ext4" },
        { "/home/user/usb/a.rtf", "/home/user/usb", "vfat" },
        { "/home/user/usbx", "/home", "ext4" },
        { "/media/a.rtf", "/media", "vfat" }, // the later mount hides the earlier one
    };
    for (const auto& c : cases) {
        const TMountEntry* mount = FindMountOf(mounts, c.Path);
        ASSERT_NE(mount, nullptr) << c.Path;
        EXPECT_EQ(mount->MountPoint, c.MountPoint) << c.Path;
        EXPECT_EQ(mount->FileSystemType, c.Type) << c.Path;
    }
    // An empty table finds no mount and yields null.
    EXPECT_EQ(FindMountOf({}, "/a"), nullptr);
}

// A small sysfs tree: block devices under their buses, reached through /dev/block links.
class FakeSysfs : public ::testing::Test
{
protected:
    // Adds a disk (and its partition 1 when numbers are given for it) below the device path.
    fs::path AddDisk(const std::string& devicePath, const std::string& name,
                     const std::string& diskNumbers, const std::string& partitionNumbers,
                     const std::string& removable)
    {
        // Mirrors the sysfs layout: devices/<bus path>/block/<disk>, with any partition as a
        // subfolder of its disk.
        const fs::path disk = Root() / "devices" / devicePath / "block" / name;
        fs::create_directories(disk);
        std::ofstream(disk / "removable") << removable << "\n";
        Link(diskNumbers, disk);
        if (!partitionNumbers.empty()) {
            fs::create_directories(disk / (name + "1"));
            // The "partition" file marks the subfolder as a partition, not a disk.
            std::ofstream(disk / (name + "1") / "partition") << "1\n";
            Link(partitionNumbers, disk / (name + "1"));
        }
        return disk;
    }

    void Link(const std::string& numbers, const fs::path& device)
    {
        fs::create_directories(Root() / "dev" / "block");
        // The link under dev/block is relative, as in sysfs, so it resolves inside the temporary
        // root.
        fs::create_directory_symlink(fs::relative(device, Root() / "dev" / "block"),
                                     Root() / "dev" / "block" / numbers);
    }

    TBlockDevice Query(uint32_t major, uint32_t minor) const
    {
        // The sysfs root is passed in, so no query reaches the real /sys.
        return QueryBlockDevice(Root().string(), major, minor);
    }

    fs::path Root() const { return m_dir.Path() / "sys"; }

    TempDir m_dir;
};

TEST_F(FakeSysfs, TellsExternalAndRemovableDisksFromInternalOnes)
{
    AddDisk("pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0", "sda", "8:0", "8:1", "0");
    // Here only the bus path differs from the internal ata disk: a usb segment makes it external.
    AddDisk("pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0", "sdb", "8:16",
            "8:17", "0");
    // An ata disk whose removable file holds 1 counts as removable media, not as external.
    AddDisk("pci0000:00/0000:00:17.0/ata2/host1/target1:0:0/1:0:0:0", "sdc", "8:32", "8:33", "1");
    AddDisk("pci0000:00/0000:05:00.0/fw1/fw1.0/host7/target7:0:0/7:0:0:0", "sdd", "8:48", "", "0");
    AddDisk("pci0000:00/0000:00:17.0/ata3/host2/target2:0:0/2:0:0:0", "sr0", "11:0", "", "1");
    const fs::path sd =
        AddDisk("platform/mmc_host/mmc0/mmc0:0001", "mmcblk0", "179:0", "179:1", "0");
    // For mmc devices the device/type file decides: "SD" is removable and "MMC" is fixed.
    fs::create_directories(sd / "device");
    std::ofstream(sd / "device" / "type") << "SD\n";
    const fs::path emmc = AddDisk("platform/mmc_host/mmc1/mmc1:0001", "mmcblk1", "179:8", "", "0");
    fs::create_directories(emmc / "device");
    std::ofstream(emmc / "device" / "type") << "MMC\n";
    // An encrypted volume on the USB stick's partition.
    const fs::path mapped = AddDisk("virtual", "dm-0", "254:0", "", "0");
    // The slaves link points dm-0 at the USB partition, so the mapped volume is classed by that
    // partition's bus.
    fs::create_directories(mapped / "slaves");
    fs::create_directory_symlink(fs::relative(Root() / "dev/block/8:17", mapped / "slaves"),
                                 mapped / "slaves" / "sdb1");

    const struct
    {
        uint32_t Major;
        uint32_t Minor;
        bool External;
        bool Removable;
        bool Optical;
    } cases[] = {
        { 8, 1, false, false, false },   // internal SATA partition
        { 8, 17, true, false, false },   // USB disk partition
        { 8, 16, true, false, false },   // the USB disk itself
        { 8, 33, false, true, false },   // card reader: removable media
        { 8, 48, true, false, false },   // IEEE 1394 disk
        { 11, 0, false, true, true },    // optical drive
        { 179, 1, false, true, false },  // SD card
        { 179, 8, false, false, false }, // soldered eMMC
        { 254, 0, true, false, false },  // mapped onto the USB partition
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Major) + ":" + std::to_string(c.Minor));
        const TBlockDevice device = Query(c.Major, c.Minor);
        EXPECT_TRUE(device.Found);
        EXPECT_EQ(device.ExternalBus, c.External);
        EXPECT_EQ(device.RemovableMedia, c.Removable);
        EXPECT_EQ(device.OpticalDrive, c.Optical);
    }
    // Numbers that have no dev/block link, and a root that does not exist, both give Found false.
    EXPECT_FALSE(Query(9, 9).Found);
    EXPECT_FALSE(QueryBlockDevice((m_dir.Path() / "nothing").string(), 8, 1).Found);
}

// An unfound device leaves disk file systems fixed. Network, RAM and pseudo file systems are
// classed by type alone.
TEST(DriveTypeOf, NetworkRamAndVirtualFileSystemsAreNeverRemovable)
{
    TBlockDevice removable;
    removable.Found = true;
    removable.RemovableMedia = true;
    TBlockDevice fixed;
    fixed.Found = true;
    TBlockDevice optical = removable;
    optical.OpticalDrive = true;
    const TBlockDevice none;
    const struct
    {
        std::string Type;
        TBlockDevice Device;
        int32_t DriveType;
    } cases[] = {
        { "vfat", removable, dtRemovable }, { "ext4", fixed, dtFixed },
        { "btrfs", none, dtFixed },         { "overlay", none, dtFixed },
        { "iso9660", removable, dtCdRom },  { "udf", optical, dtCdRom },
        { "nfs4", none, dtRemote },         { "cifs", none, dtRemote },
        { "fuse.sshfs", none, dtRemote },   { "tmpfs", none, dtRamDisk },
        { "proc", none, dtUnknown },        { "sysfs", none, dtUnknown },
    };
    for (const auto& c : cases) {
        TMountEntry mount;
        mount.FileSystemType = c.Type;
        EXPECT_EQ(DriveTypeOf(mount, c.Device), c.DriveType) << c.Type;
    }
}

TEST(Drives, ThePathsFileSystemIsLookedUpInTheMountTable)
{
    // This runs against the live mount table: /proc is the proc file system, which maps to
    // dtUnknown.
    EXPECT_EQ(GetPathMountPoint("/proc/self/status"), "/proc");
    EXPECT_EQ(GetPathDriveType("/proc/self/status"), dtUnknown);
    EXPECT_FALSE(IsExternalDrive("/proc"));
    TempDir dir;
    EXPECT_GT(GetClusterSize(dir.Path().string()), 0);
    // A path that does not exist has a cluster size of 0.
    EXPECT_EQ(GetClusterSize(dir.File("missing")), 0);
}

} // namespace
