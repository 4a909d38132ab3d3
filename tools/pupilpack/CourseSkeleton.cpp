/*
 * Copies the files built into the program as resources to a new or empty folder, keeping their
 * relative paths. Each file is read whole, converted if it is text, and written atomically; the
 * first failure ends the run with its reason in error.
 */
#include "pupilpack/CourseSkeleton.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "platform/AtomicFile.h"
#include "platform/CodePage.h"

namespace {

const QString kResourceRoot = QStringLiteral(":/skeleton/");

// The comparison is case-sensitive, so a name ending in .TXT counts as binary and is copied
// unchanged.
bool IsText(const QString& name) {
  for (const char* extension : {".txt", ".htm", ".xml", ".css"})
    if (name.endsWith(QLatin1String(extension))) return true;
  return false;
}

// The resource's bytes as the course stores them.
QByteArray CourseBytes(const QString& name, const QByteArray& resource) {
  if (!IsText(name)) return resource;
  QString text = QString::fromUtf8(resource);
  // CR LF is first reduced to LF; otherwise an existing CR LF would become CR CR LF.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return platform::EncodeCp1251(text);
}

bool WriteFile(const QString& path, const QByteArray& bytes, QString& error) {
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
    error = QFileInfo(path).absolutePath() + QStringLiteral(": cannot create the folder");
    return false;
  }
  error = platform::WriteFileAtomically(path, bytes);
  return error.isEmpty();
}

}  // namespace

bool WriteCourseSkeleton(const QString& folder, int& written, QString& error) {
  written = 0;
  const QDir target(folder);
  // Hidden files count as content too, so a folder holding only those is refused.
  if (target.exists() && !target.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
    error = folder + QStringLiteral(": the folder is not empty; give a new or empty folder");
    return false;
  }
  QDirIterator it(kResourceRoot, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString resource = it.next();
    const QString name = resource.mid(kResourceRoot.size());
    QFile source(resource);
    if (!source.open(QIODevice::ReadOnly)) {
      error = resource + QStringLiteral(": ") + source.errorString();
      return false;
    }
    if (!WriteFile(target.filePath(name), CourseBytes(name, source.readAll()), error)) return false;
    // Counts finished files only, so after a failure it tells how many were written.
    ++written;
  }
  return true;
}
