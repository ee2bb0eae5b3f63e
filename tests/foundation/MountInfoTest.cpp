/*
 * Checks mount-point lookups against a mountinfo-style table whose fields are separated by spaces,
 * with spaces inside paths escaped as \040. A malformed line sits among the valid ones, and an
 * empty table is tried as well. MountPointOfPath should give the longest mount point holding the
 * path, and HasMountPoint should report whether the table lists one.
 */
#include "foundation/MountInfo.h"

#include <gtest/gtest.h>

namespace {

const char* const Table = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                          "40 22 8:17 / /media/usb rw - vfat /dev/sdb1 rw\n"
                          "41 22 8:33 / /media/usb\\040stick rw - vfat /dev/sdc1 rw\n"
                          "broken line\n"
                          "42 22 0:5 / /media/usbextra rw - tmpfs none rw";

// Matches follow whole path components, so /media/usbx falls back to "/" rather than to
// /media/usb. The escaped mount point is expected to read back with a real space.
TEST(MountInfo, TheLongestContainingMountPointHoldsThePath)
{
    struct
    {
        const char* Path;
        const char* MountPoint;
    } const cases[] = {
        { "/usr/bin/pelorind", "/" },
        { "/media/usb/pelorind", "/media/usb" },
        { "/media/usb", "/media/usb" },
        { "/media/usb stick/bin/pelorind", "/media/usb stick" },
        { "/media/usbextra/pelorind", "/media/usbextra" },
        { "/media/usbx/pelorind", "/" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MountPointOfPath(Table, c.Path), c.MountPoint) << c.Path;
    // With no entries at all, every path is expected to lie under the root.
    EXPECT_EQ(MountPointOfPath("", "/a/b"), "/");
}

TEST(MountInfo, AnUnmountedFilesystemIsMissingFromTheTable)
{
    EXPECT_TRUE(HasMountPoint(Table, "/media/usb stick"));
    EXPECT_TRUE(HasMountPoint(Table, "/media/usbextra"));
    EXPECT_FALSE(HasMountPoint(Table, "/media/gone"));
    EXPECT_FALSE(HasMountPoint("", "/media/usb"));
}

} // namespace
