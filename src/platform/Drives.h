#pragma once
// Drive kinds: what holds a path (CD-ROM, remote, RAM disk, removable, fixed).
#include <QByteArrayView>
#include <QString>
#include <functional>

namespace platform {

enum DriveKind { kDriveFixed = 0, kDriveCdRom = 1, kDriveRemovable = 2, kDriveRemote = 3, kDriveRamDisk = 4 };

// The kind of the mount that holds the path, from /proc/self/mounts.
int DriveKindOf(const QString& path);
// The same from a mounts table; isRemovableDevice tells whether a block device (/dev/sdb1) is removable.
int DriveKindFromMounts(QByteArrayView mounts, const QString& path,
                        const std::function<bool(const QString& device)>& isRemovableDevice);

}  // namespace platform
