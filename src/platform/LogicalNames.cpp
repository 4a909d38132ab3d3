/*
 * Splits and compares names as plain text, with '\' and '/' counting as the same separator. The
 * folder and file name parts both cut just after LastSeparator; its -1 for "none" becomes 0,
 * giving an empty folder and the whole name as file name. Comparisons go through SameSpelling,
 * whose callers must check the lengths first.
 */
#include "platform/LogicalNames.h"

namespace platform {
namespace {

qsizetype LastSeparator(const QString& name) {
  for (qsizetype i = name.size() - 1; i >= 0; --i)
    if (IsNameSeparator(name[i])) return i;
  return -1;
}

// Whether the first count characters of a and b (both at least that long) spell the same.
bool SameSpelling(const QString& a, const QString& b, qsizetype count) {
  for (qsizetype i = 0; i < count; ++i) {
    if (IsNameSeparator(a[i]) && IsNameSeparator(b[i])) continue;
    if (a[i].toCaseFolded() != b[i].toCaseFolded()) return false;
  }
  return true;
}

}  // namespace

bool IsNameSeparator(QChar c) { return c == QLatin1Char('\\') || c == QLatin1Char('/'); }

bool EndsWithSeparator(const QString& name) { return !name.isEmpty() && IsNameSeparator(name.back()); }

bool HasDriveLetter(const QString& name) { return name.size() >= 2 && name[1] == QLatin1Char(':'); }

bool IsAbsoluteName(const QString& name) { return HasDriveLetter(name) || name.startsWith(QLatin1Char('/')); }

QString FolderOfName(const QString& name) { return name.left(LastSeparator(name) + 1); }

QString FileNameOfName(const QString& name) { return name.mid(LastSeparator(name) + 1); }

QString LowerExtensionOf(const QString& name) {
  for (qsizetype i = name.size() - 1; i >= 0; --i) {
    const QChar c = name[i];
    if (c == QLatin1Char('.')) return name.mid(i).toLower();
    // Stops at the last part, so the dot in "a.b\c" is not taken for an extension.
    if (IsNameSeparator(c) || c == QLatin1Char(':')) break;
  }
  return {};
}

QString ParentFolderOf(const QString& folder) {
  if (folder.isEmpty()) return folder;
  // Dropping the closing separator exposes the one before it: "C:\a\b\" gives "C:\a\", while "C:\"
  // leaves "C:" with no separator and is returned unchanged.
  const QString above = FolderOfName(folder.chopped(1));
  return above.isEmpty() ? folder : above;
}

QString WithBackslashes(QString name) {
  name.replace(QLatin1Char('/'), QLatin1Char('\\'));
  return name;
}

QString WithSlashes(QString name) {
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return name;
}

bool SameFileName(const QString& a, const QString& b) {
  return a.size() == b.size() && SameSpelling(a, b, a.size());
}

bool StartsWithFolder(const QString& name, const QString& folder) {
  // The folder should end with its separator, since "ab\c" also begins with "a".
  return name.size() >= folder.size() && SameSpelling(name, folder, folder.size());
}

}  // namespace platform
