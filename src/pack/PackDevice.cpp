/*
 * Opens a named file for reading, from the pack when it holds the entry and otherwise from the
 * disk. A pack entry becomes a device over the mapped bytes, which are copied or unscrambled on
 * each read; the mapping is checked after the bytes are taken, so a change during the copy is
 * noticed too.
 */
#include "pack/PackDevice.h"

#include <QFile>
#include <algorithm>
#include <cstring>

namespace {

std::unique_ptr<QIODevice> OpenEntry(int index) {
  std::optional<RStoredEntry> stored = PackEntryStored(index);
  if (!stored) return nullptr;
  auto device = std::make_unique<TPackEntryDevice>(std::move(*stored));
  device->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  return device;
}

std::unique_ptr<QIODevice> OpenDiskFile(const QString& path) {
  auto file = std::make_unique<QFile>(path);
  if (!file->open(QIODevice::ReadOnly)) return nullptr;
  return file;
}

}  // namespace

TPackEntryDevice::TPackEntryDevice(RStoredEntry stored) : stored_(std::move(stored)) {}

qint64 TPackEntryDevice::readData(char* data, qint64 maxSize) {
  const qint64 at = pos();
  // At offset 90 of a 100-byte entry, a request for 64 bytes is cut to 10; at 100 nothing is left
  // and the read gives 0.
  const qint64 count = std::min(maxSize, stored_.bytes.size() - at);
  if (count <= 0) return 0;
  if (stored_.scrambled)
    ScramblePackBytes(stored_.bytes.data() + at, data, count);
  else
    std::memcpy(data, stored_.bytes.data() + at, static_cast<size_t>(count));
  // What was copied from a file changed meanwhile may be zeros or another file's bytes.
  if (stored_.mapping->Intact()) return count;
  setErrorString(QStringLiteral("Файл архива изменён во время чтения"));
  return -1;
}

QByteArrayView TPackEntryDevice::FirstBytes(qint64 count, QByteArray& buffer) const {
  const QByteArrayView first = stored_.bytes.first(std::clamp<qint64>(count, 0, stored_.bytes.size()));
  if (stored_.scrambled) {
    buffer.resize(first.size());
    ScramblePackBytes(first.data(), buffer.data(), first.size());
  }
  if (!stored_.mapping->Intact()) return {};
  // A plain result points into the mapping and a scrambled one into buffer, so the caller keeps
  // the device or the buffer alive while using it.
  return stored_.scrambled ? QByteArrayView(buffer) : first;
}

std::unique_ptr<QIODevice> OpenPackDevice(const QString& name) {
  const RPackLocation location = LocatePackFile(name);
  if (location.entry >= 0) return OpenEntry(location.entry);
  return location.diskPath.isEmpty() ? nullptr : OpenDiskFile(location.diskPath);
}
