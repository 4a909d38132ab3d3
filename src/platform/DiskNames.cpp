#include "platform/DiskNames.h"

#include <QDir>
#include <QFileInfo>

namespace platform {
namespace {

bool HasDriveLetter(const QString& name) { return name.size() >= 2 && name[1] == QLatin1Char(':'); }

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

bool IsAbsoluteName(const QString& name) { return HasDriveLetter(name) || name.startsWith(QLatin1Char('/')); }

QString FindOnDisk(const QString& name) {
  if (name.isEmpty()) return {};
  QString slashed = name;
  slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (QFileInfo::exists(slashed)) return slashed;
  // A drive letter means nothing here: such a name exists only as it is spelled.
  if (HasDriveLetter(name)) return {};

  const bool absolute = slashed.startsWith(QLatin1Char('/'));
  const QStringList parts = slashed.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString path = absolute ? QStringLiteral("/") : QString();
  for (const QString& part : parts) {
    const QString joined = path.isEmpty() || path.endsWith(QLatin1Char('/')) ? path + part : path + '/' + part;
    if (part == QLatin1String(".") || part == QLatin1String("..") || QFileInfo::exists(joined)) {
      path = joined;
      continue;
    }
    const QString entry = MatchEntry(path, part);
    if (entry.isEmpty()) return {};
    path = path.isEmpty() || path.endsWith(QLatin1Char('/')) ? path + entry : path + '/' + entry;
  }
  if (path.isEmpty() || !QFileInfo::exists(path)) return {};
  return path;
}

bool DiskFileExists(const QString& name) {
  const QString path = FindOnDisk(name);
  return !path.isEmpty() && QFileInfo(path).isFile();
}

}  // namespace platform
