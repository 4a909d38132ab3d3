#include "pack/PackDevice.h"

#include <QFile>
#include <algorithm>
#include <cstring>

#include "pack/gPack.h"
#include "platform/DiskNames.h"

namespace {

std::unique_ptr<QIODevice> OpenEntry(int index) {
  const std::optional<QByteArrayView> stored = PackEntryStoredBytes(index);
  if (!stored) return nullptr;
  const bool scrambled = PackState().directory[static_cast<size_t>(index)].flag == kPackFlagScrambled;
  auto device = std::make_unique<TPackEntryDevice>(*stored, scrambled);
  device->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  return device;
}

std::unique_ptr<QIODevice> OpenDiskFile(const QString& path) {
  auto file = std::make_unique<QFile>(path);
  if (!file->open(QIODevice::ReadOnly)) return nullptr;
  return file;
}

}  // namespace

TPackEntryDevice::TPackEntryDevice(QByteArrayView stored, bool scrambled)
    : stored_(stored), scrambled_(scrambled) {}

qint64 TPackEntryDevice::readData(char* data, qint64 maxSize) {
  const qint64 at = pos();
  const qint64 count = std::min(maxSize, stored_.size() - at);
  if (count <= 0) return 0;
  if (scrambled_)
    ScramblePackBytes(stored_.data() + at, data, count);
  else
    std::memcpy(data, stored_.data() + at, static_cast<size_t>(count));
  return count;
}

std::unique_ptr<QIODevice> OpenPackDevice(const QString& name) {
  if (name.isEmpty()) return nullptr;
  const QString packFolder = PackState().packFolder;
  const QString relative = StripPackFolder(name, packFolder);
  const int index = FindPackEntry(relative);
  if (index >= 0) return OpenEntry(index);
  QString path = platform::FindDiskFile(name);
  if (path.isEmpty()) path = platform::FindDiskFile(ResolveDiskPath(relative, packFolder));
  return path.isEmpty() ? nullptr : OpenDiskFile(path);
}
