/*
 * Gives the checker a size-capped read of a pack file and the dimensions of a picture, each
 * through a device of its own that is released on return. A file that does not open gives nullopt
 * or an invalid size.
 */
#include "check/CourseFiles.h"

#include <QImageReader>
#include <QSize>

#include "pack/PackDevice.h"
#include "platform/LogicalNames.h"

std::optional<RCappedFile> ReadCapped(const QString& name, qint64 cap) {
  const std::unique_ptr<QIODevice> device = OpenPackDevice(name);
  if (!device) return std::nullopt;
  RCappedFile file;
  // Read asks for a buffer of the size it is given: never more than the file holds.
  file.bytes = device->read(qMin(cap, device->size()));
  // Also true when the read stopped short of the file's end below the cap.
  file.cut = device->size() > file.bytes.size();
  return file;
}

QSize PictureSizeOf(const QString& name) {
  const std::unique_ptr<QIODevice> device = OpenPackDevice(name);
  if (!device) return {};
  QImageReader reader(device.get());
  return reader.size();
}

bool IsPictureName(const QString& name) {
  const QString extension = platform::LowerExtensionOf(name);
  return extension == u".bmp" || extension == u".jpg" || extension == u".jpeg" || extension == u".png" ||
         extension == u".gif";
}
