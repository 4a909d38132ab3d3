/*
 * Finds out what sort of drive holds a path by looking up its mount in /proc/self/mounts.
 * DriveKindOf resolves the path and reads the table, DriveKindFromMounts picks the mount, and
 * KindOfFileSystem judges it by file system type, then by device. The removable test is passed in
 * as a function, so the parsing works on any table without touching sysfs. With no readable table
 * or no matching mount the answer is kDriveFixed.
 */
#include "platform/Drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/DiskNames.h"
#include "platform/LogicalNames.h"

namespace platform {
namespace {

// A field of /proc/self/mounts: blanks, tabs, line breaks and backslashes are written as
// three-digit octal escapes ("\040").
QString UnescapeMountField(QByteArrayView field) {
  // Escapes stand for bytes, not characters, so the bytes are gathered first and decoded as UTF-8
  // together at the end.
  QByteArray out;
  out.reserve(field.size());
  for (qsizetype i = 0; i < field.size(); ++i) {
    const char c = field[i];
    if (c == '\\' && i + 3 < field.size()) {
      const char a = field[i + 1], b = field[i + 2], d = field[i + 3];
      // A first digit of at most 3 keeps the value within a byte: "\040" gives 0 * 64 + 4 * 8 + 0
      // = 32, a blank. A backslash without three such digits is copied as it stands.
      if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && d >= '0' && d <= '7') {
        out.append(static_cast<char>((a - '0') * 64 + (b - '0') * 8 + (d - '0')));
        i += 3;
        continue;
      }
    }
    out.append(c);
  }
  return QString::fromUtf8(out);
}

bool UnderMountPoint(const QString& path, const QString& mountPoint) {
  if (mountPoint == QLatin1String("/")) return path.startsWith(QLatin1Char('/'));
  if (!path.startsWith(mountPoint)) return false;
  // The prefix must end at a part boundary, or a mount at /mnt/cd would claim /mnt/cdrom/a. The
  // root is handled above because its own slash is already that boundary.
  return path.size() == mountPoint.size() || path[mountPoint.size()] == QLatin1Char('/');
}

int KindOfFileSystem(const QString& type, const QString& device,
                     const std::function<bool(const QString&)>& isRemovableDevice) {
  static const QStringList cdRom = {QStringLiteral("iso9660"), QStringLiteral("udf")};
  static const QStringList remote = {QStringLiteral("nfs"),       QStringLiteral("nfs4"),
                                     QStringLiteral("cifs"),      QStringLiteral("smb3"),
                                     QStringLiteral("smbfs"),     QStringLiteral("sshfs"),
                                     QStringLiteral("fuse.sshfs")};
  static const QStringList ram = {QStringLiteral("tmpfs"), QStringLiteral("ramfs")};
  // The type is tested before the device, so a removable disk formatted as iso9660 counts as a
  // CD-ROM.
  if (cdRom.contains(type)) return kDriveCdRom;
  if (remote.contains(type)) return kDriveRemote;
  if (ram.contains(type)) return kDriveRamDisk;
  // Sources outside /dev/ are not block devices to ask about, and calling an empty std::function
  // would throw.
  if (device.startsWith(QLatin1String("/dev/")) && isRemovableDevice && isRemovableDevice(device))
    return kDriveRemovable;
  return kDriveFixed;
}

// A file that does not open reads as empty, which the removable test takes as "no".
QByteArray ReadSmallFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// /sys/class/block/<name>/removable, or that of the whole disk for a partition.
bool IsRemovableBlockDevice(const QString& device) {
  QString real = QFileInfo(device).canonicalFilePath();  // /dev/disk/by-uuid/... -> /dev/sdb1
  if (real.isEmpty()) real = device;
  const QString name = QFileInfo(real).fileName();
  if (name.isEmpty()) return false;
  // The entry in /sys/class/block is a link; it must be resolved for the parent folder below to be
  // the whole disk.
  QString sysDir = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
  if (sysDir.isEmpty()) return false;
  // A partition's folder lies inside that of its disk, .../block/sdb/sdb1, and the removable flag
  // is kept by the disk.
  if (QFileInfo::exists(sysDir + QStringLiteral("/partition"))) sysDir = QFileInfo(sysDir).absolutePath();
  // The kernel ends the value with a line break, hence the trimming.
  return ReadSmallFile(sysDir + QStringLiteral("/removable")).trimmed() == "1";
}

}  // namespace

int DriveKindFromMounts(QByteArrayView mounts, const QString& path,
                        const std::function<bool(const QString& device)>& isRemovableDevice) {
  const QString cleanPath = QDir::cleanPath(path);
  qsizetype bestLength = -1;
  int bestKind = kDriveFixed;
  qsizetype lineStart = 0;
  while (lineStart < mounts.size()) {
    qsizetype lineEnd = lineStart;
    while (lineEnd < mounts.size() && mounts[lineEnd] != '\n') ++lineEnd;
    const QByteArrayView line = mounts.sliced(lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 1;

    // Device, mount point and file system type, in that order; the rest of the line is not needed.
    QByteArrayView fields[3];
    int count = 0;
    qsizetype i = 0;
    while (count < 3 && i < line.size()) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
      const qsizetype start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
      if (i > start) fields[count++] = line.sliced(start, i - start);
    }
    if (count < 3) continue;
    QString mountPoint = UnescapeMountField(fields[1]);
    // UnderMountPoint expects no trailing slash, except for the root itself.
    if (mountPoint.size() > 1 && mountPoint.endsWith(QLatin1Char('/'))) mountPoint.chop(1);
    if (!UnderMountPoint(cleanPath, mountPoint)) continue;
    // The longest mount point wins; of equal ones the later, which is mounted on top.
    if (mountPoint.size() >= bestLength) {
      // For /media/cd/a.htm the root scores 1 and /media/cd scores 9, so the second decides
      // whatever the order of the lines.
      bestLength = mountPoint.size();
      bestKind =
          KindOfFileSystem(UnescapeMountField(fields[2]), UnescapeMountField(fields[0]), isRemovableDevice);
    }
  }
  return bestKind;
}

int DriveKindOf(const QString& path) {
  QString found = FindOnDisk(path);
  if (found.isEmpty()) found = WithSlashes(path);
  // Links are resolved so that the mount where the file really lies is found; a path that does not
  // exist has no canonical form and is only made absolute.
  QString canonical = QFileInfo(found).canonicalFilePath();
  if (canonical.isEmpty()) canonical = QFileInfo(found).absoluteFilePath();
  QFile mounts(QStringLiteral("/proc/self/mounts"));
  if (!mounts.open(QIODevice::ReadOnly)) return kDriveFixed;
  // /proc files report no size: read until the end.
  const QByteArray table = mounts.readAll();
  return DriveKindFromMounts(table, canonical, IsRemovableBlockDevice);
}

}  // namespace platform
