/*
 * Decides which folder the program runs as its course, or why there is none. ChooseCourse takes a
 * named path strictly and searches the program's and then the installed folder only when no path
 * is given. Both ways rest on HoldsCourse and IsPackFile, which look at the disk without opening
 * the pack as a course.
 */
#include "app/CourseFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>

#include "pack/gPack.h"
#include "platform/DiskNames.h"

namespace {

const QString kPackName = QStringLiteral("interface.dat");

// A file shorter than the signature fails the size test, so memcmp never reads past what was read.
// A file that cannot be opened counts as no pack.
bool IsPackFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray head = file.read(sizeof kPackSignature);
  return head.size() == sizeof kPackSignature && std::memcmp(head.constData(), kPackSignature, head.size()) == 0;
}

QString WithTrailingSlash(const QString& folder) { return QDir::cleanPath(folder) + QLatin1Char('/'); }

RCourseChoice Course(const QString& folder) { return {WithTrailingSlash(QFileInfo(folder).absoluteFilePath()), {}}; }

RCourseChoice Refusal(const QString& message) { return {{}, message}; }

// The file's folder becomes the course, so the file must bear the pack's name, in any letter case,
// as well as its signature.
RCourseChoice CourseOfFile(const QFileInfo& file) {
  if (file.fileName().compare(kPackName, Qt::CaseInsensitive) == 0 && IsPackFile(file.filePath()))
    return Course(file.absolutePath());
  return Refusal(QStringLiteral("Файл %1 не является пакетом курса (interface.dat)")
                     .arg(QDir::toNativeSeparators(file.absoluteFilePath())));
}

}  // namespace

bool HoldsCourse(const QString& folder) {
  const QString pack = platform::FindDiskFile(WithTrailingSlash(folder) + kPackName);
  // A pack that is present decides alone: with a wrong signature the folder holds no course, even
  // if struct_main.txt lies beside it.
  if (!pack.isEmpty()) return IsPackFile(pack);
  return !platform::FindDiskFile(WithTrailingSlash(folder) + QStringLiteral("struct_main.txt")).isEmpty();
}

RCourseChoice ChooseCourse(const QString& given, const QString& programFolder, const QString& installedFolder) {
  if (given.isEmpty()) {
    if (HoldsCourse(programFolder)) return Course(programFolder);
    if (HoldsCourse(installedFolder)) return Course(installedFolder);
    return Refusal(QStringLiteral("Курс не найден: в папке программы %1 нет пакета interface.dat")
                       .arg(QDir::toNativeSeparators(programFolder)));
  }
  // From here on there is no fallback: a wrong path is refused with a message instead of quietly
  // starting another course.
  const QFileInfo info(given);
  if (!info.exists()) return Refusal(QStringLiteral("Папка курса не найдена: %1").arg(given));
  if (!info.isDir()) return CourseOfFile(info);
  if (HoldsCourse(given)) return Course(given);
  return Refusal(QStringLiteral("В папке %1 нет курса: ни пакета interface.dat, ни файла struct_main.txt")
                     .arg(QDir::toNativeSeparators(info.absoluteFilePath())));
}
