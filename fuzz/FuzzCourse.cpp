/*
 * Cuts a fuzzer's raw bytes into views, lines or parts, and gives the targets one temporary course
 * folder per process. The first Instance() call points the program's global state at that folder,
 * so it must precede any code that reads course files.
 */
#include "FuzzCourse.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>

#include "pack/gPack.h"
#include "pack/gPackUtils.h"
#include "platform/CodePage.h"
#include "platform/Messages.h"
#include "util/uUtils.h"

namespace {
// The line feeds belong to the separator, so "@@@@" on the very first line or before a carriage
// return does not split.
constexpr QByteArrayView kPartSeparator = "\n@@@@\n";
}  // namespace

QByteArrayView InputBytes(const std::uint8_t* data, std::size_t size) {
  return QByteArrayView(data, static_cast<qsizetype>(size));
}

QStringList InputLines(QByteArrayView input) { return SplitTextLines(platform::DecodeContentText(input)); }

QList<QByteArrayView> InputParts(QByteArrayView input, qsizetype count) {
  QList<QByteArrayView> parts;
  while (parts.size() < count - 1) {
    const qsizetype at = input.indexOf(kPartSeparator);
    if (at < 0) break;
    parts.append(input.first(at));
    input = input.sliced(at + kPartSeparator.size());
  }
  parts.append(input);
  // Pads with empty views: for count 3, "a\n@@@@\nb" gives "a", "b" and an empty part. The parts
  // point into the input and must not outlive it.
  parts.resize(count);
  return parts;
}

FuzzCourse& FuzzCourse::Instance() {
  static FuzzCourse course;
  return course;
}

FuzzCourse::FuzzCourse() {
  if (!dir_.isValid()) std::abort();
  // The per-user folders (journal, registry) lie in the same temporary folder.
  qputenv("XDG_DATA_HOME", Path(QStringLiteral("data")).toUtf8());
  qputenv("XDG_CONFIG_HOME", Path(QStringLiteral("config")).toUtf8());
  ClosePack();
  SetProgramFolder(Path(QStringLiteral("prog/")));
  platform::SetMessageSink([](const platform::MessageRequest&) {});
}

void WriteFile(const QString& path, QByteArrayView bytes) {
  QFile file(path);
  // A short write aborts too, so a target doesn't go on with a truncated file.
  if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(bytes.data(), bytes.size()) != bytes.size())
    std::abort();
}

void FuzzCourse::Write(const QString& relative, QByteArrayView bytes) const {
  WriteFile(Path(QStringLiteral("prog/") + relative), bytes);
}

QString FuzzCourse::Path(const QString& relative) const { return dir_.path() + QLatin1Char('/') + relative; }
