// libFuzzer target: any bytes as the pack file, opened and read through the program's reader.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "pack/gPack.h"
#include "platform/Messages.h"

namespace {

QString& PackPath() {
  static QString path;
  return path;
}

void WriteFile(const QString& path, const std::uint8_t* data, std::size_t size) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static QTemporaryDir dir;
  if (!dir.isValid()) std::abort();
  PackPath() = dir.filePath(QStringLiteral("interface.dat"));
  platform::SetMessageSink([](const platform::MessageRequest&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString& path = PackPath();
  ClosePack();  // the file is rewritten below; nothing may stay mapped
  WriteFile(path, data, size);
  const PackDirectoryRead read = ReadPackDirectory(QByteArrayView(data, static_cast<qsizetype>(size)));
  const bool opened = OpenPack(path);
  if (opened != (read.status == PackDirectoryRead::Status::Ok)) std::abort();
  if (!opened) return 0;
  const TDatPack& pack = PackState();
  if (pack.directory.size() != read.records.size()) std::abort();
  for (std::size_t i = 0; i < pack.directory.size(); ++i) {
    const TData& record = pack.directory[i];
    if (FindPackEntryKey(record.name) != FindPackEntryByScan(record.name)) std::abort();
    QByteArray bytes;
    const bool inside = ReadPackEntry(static_cast<int>(i), bytes);
    if (inside != PackEntryInside(record, static_cast<std::int64_t>(size))) std::abort();
    if (inside && bytes.size() != static_cast<qsizetype>(record.size)) std::abort();
    const std::optional<TPackBytes> inPlace = ReadPackEntryBytes(static_cast<int>(i));
    if (inPlace.has_value() != inside || (inside && inPlace->View() != bytes)) std::abort();
  }
  return 0;
}
