#include "platform/DiskNames.h"

#include <QDir>
#include <QFileInfo>

#include "platform/LogicalNames.h"

namespace platform {
namespace {

// A part appended to a disk path that may be empty (the current folder) or end with '/'.
QString JoinDiskPath(const QString& path, const QString& part) {
  return path.isEmpty() || path.endsWith(QLatin1Char('/')) ? path + part : path + QLatin1Char('/') + part;
}

// The entry of the folder whose name equals part without regard to case; empty when none does.
// Entries come sorted by name, so the choice among several spellings is always the same.
QString MatchEntry(const QString& folder, const QString& part) {
  const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
  const QStringList entries =
      dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& entry : entries)
    if (QString::compare(entry, part, Qt::CaseInsensitive) == 0) return entry;
  return {};
}

}  // namespace

QString FindOnDisk(const QString& name) {
  if (name.isEmpty()) return {};
  const QString slashed = WithSlashes(name);
  if (QFileInfo::exists(slashed)) return slashed;
  // A drive letter means nothing here: such a name exists only as it is spelled.
  if (HasDriveLetter(name)) return {};

  const bool absolute = slashed.startsWith(QLatin1Char('/'));
  const QStringList parts = slashed.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString path = absolute ? QStringLiteral("/") : QString();
  for (const QString& part : parts) {
    const QString joined = JoinDiskPath(path, part);
    if (part == QLatin1String(".") || part == QLatin1String("..") || QFileInfo::exists(joined)) {
      path = joined;
      continue;
    }
    const QString entry = MatchEntry(path, part);
    if (entry.isEmpty()) return {};
    path = JoinDiskPath(path, entry);
  }
  if (path.isEmpty() || !QFileInfo::exists(path)) return {};
  return path;
}

QString FindDiskFile(const QString& name) {
  const QString path = FindOnDisk(name);
  return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

bool DiskFileExists(const QString& name) { return !FindDiskFile(name).isEmpty(); }

}  // namespace platform
