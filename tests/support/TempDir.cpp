/*
 * Lays out test files in a temporary folder; a failed open or short write ends the whole process
 * through qFatal, so callers check nothing.
 */
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempDir::TempDir() = default;

QString TempDir::Path() const { return dir_.path() + '/'; }

QString TempDir::Write(const QString& relative, const QByteArray& bytes) const {
  const QString full = Path() + relative;
  QDir().mkpath(QFileInfo(full).absolutePath());
  QFile file(full);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    qFatal("cannot write %s", qPrintable(full));
  return full;
}
