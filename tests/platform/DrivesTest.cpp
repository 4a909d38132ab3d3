/*
 * Checks how a path is matched to a drive kind from a table in the format of /proc/mounts, and
 * then on the machine that runs the test. DriveKindFromMounts gets the table text, the path and a
 * callback that says whether a device is removable, so the table tests need no real drives. The
 * last test asks DriveKindOf about real paths, so it compares answers with each other or with a
 * range instead of fixed values.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <QDir>

#include "platform/Drives.h"

using namespace platform;

namespace {

// Each line has the device, the mount point and the file system type, then fields the cases do not
// depend on. A space in a mount point is written as the octal escape \040, so the disk is found as
// "COURSE DISK". The malformed line has to be passed over without losing the two /mnt/stack lines
// after it.
const char kMounts[] =
    "sysfs /sys sysfs rw,nosuid 0 0\n"
    "/dev/sda2 / ext4 rw,relatime 0 0\n"
    "tmpfs /tmp tmpfs rw 0 0\n"
    "/dev/sr0 /media/user/COURSE\\040DISK iso9660 ro 0 0\n"
    "/dev/sr1 /media/dvd udf ro 0 0\n"
    "/dev/sdb1 /media/user/STICK vfat rw 0 0\n"
    "/dev/sdc1 /media/user/BIGDISK ext4 rw 0 0\n"
    "server:/export /mnt/nfs nfs4 rw 0 0\n"
    "server:/old /mnt/nfs3 nfs rw 0 0\n"
    "//server/share /mnt/smb cifs rw 0 0\n"
    "//server/s3 /mnt/smb3 smb3 rw 0 0\n"
    "user@host:/ /mnt/ssh fuse.sshfs rw 0 0\n"
    "none /mnt/ram ramfs rw 0 0\n"
    "/dev/sda3 /home ext4 rw 0 0\n"
    "tmpfs /home/user/scratch tmpfs rw 0 0\n"
    "malformed-line\n"
    "/dev/sdd1 /mnt/stack ext4 rw 0 0\n"
    "tmpfs /mnt/stack tmpfs rw 0 0\n";

// STICK and BIGDISK are both /dev devices under /media/user; this answer alone makes the first
// removable and leaves the second fixed.
bool OnlySdbIsRemovable(const QString& device) { return device == QLatin1String("/dev/sdb1"); }

}  // namespace

TEST(Drives, KindFromMounts) {
  struct Case {
    const char* path;
    int kind;
  };
  const Case cases[] = {
      {"/usr/bin/pupilbench", kDriveFixed},
      {"/", kDriveFixed},
      {"/tmp/course/interface.dat", kDriveRamDisk},
      {"/tmpfoo/x", kDriveFixed},  // a prefix of the name is not a mount point
      {"/media/user/COURSE DISK/pupilbench", kDriveCdRom},
      {"/media/user/COURSE DISK", kDriveCdRom},
      {"/media/user/COURSE", kDriveFixed},
      {"/media/dvd/a", kDriveCdRom},
      {"/media/user/STICK/course", kDriveRemovable},
      {"/media/user/BIGDISK/course", kDriveFixed},
      {"/mnt/nfs/a", kDriveRemote},
      {"/mnt/nfs3/a", kDriveRemote},
      {"/mnt/smb/a", kDriveRemote},
      {"/mnt/smb3/a", kDriveRemote},
      {"/mnt/ssh/a", kDriveRemote},
      {"/mnt/ram/a", kDriveRamDisk},
      {"/home/user/course", kDriveFixed},
      {"/home/user/scratch/course", kDriveRamDisk},  // the longest mount point wins
      {"/home/user/scratch/../course", kDriveFixed},
      {"/mnt/stack/a", kDriveRamDisk},  // of equal mount points the later one
  };
  // The path is streamed into the failure text because the loop runs through the table on one
  // source line.
  for (const Case& c : cases)
    EXPECT_EQ(DriveKindFromMounts(kMounts, QString::fromUtf8(c.path), OnlySdbIsRemovable), c.kind) << c.path;
}

TEST(Drives, NoMountsMeansFixed) {
  EXPECT_EQ(DriveKindFromMounts("", QStringLiteral("/a"), {}), kDriveFixed);
  // With an empty callback nothing can be called removable, so even a vfat /dev/sdb1 counts as
  // fixed.
  EXPECT_EQ(DriveKindFromMounts("/dev/sdb1 / vfat rw 0 0\n", QStringLiteral("/a"), {}), kDriveFixed);
  // The last line of the table counts even without a closing line break.
  EXPECT_EQ(DriveKindFromMounts("/dev/sdb1 / vfat rw 0 0", QStringLiteral("/a"), OnlySdbIsRemovable),
            kDriveRemovable);
}

TEST(Drives, ThisMachine) {
  // Whatever holds the root is one of the kinds; a missing path is judged by where it would be.
  const int kind = DriveKindOf(QStringLiteral("/"));
  // The range check rests on the numeric order of the kind constants, so renumbering them changes
  // what passes here.
  EXPECT_GE(kind, kDriveFixed);
  EXPECT_LE(kind, kDriveRamDisk);
  EXPECT_EQ(DriveKindOf(QStringLiteral("/proc/self")), DriveKindOf(QStringLiteral("/proc/self/nothing")));
  // A system without /dev/shm has no such mount, so the expected value is chosen at run time.
  EXPECT_EQ(DriveKindOf(QStringLiteral("/dev/shm/pupilbench-none")),
            QDir(QStringLiteral("/dev/shm")).exists() ? DriveKindOf(QStringLiteral("/dev/shm"))
                                                      : kDriveFixed);
}
