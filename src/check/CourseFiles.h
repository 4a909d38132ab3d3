#pragma once
// Reading course files for the checker: through the pack (the pack first, the disk second), each
// at most a given number of bytes, so that a huge file is scanned only at its start.
#include <QByteArray>
#include <QSize>
#include <QString>
#include <optional>

// A file of the course with how much of it was read.
struct RCappedFile {
  QByteArray bytes;
  bool cut = false;  // the file is longer than what was read
};

// nullopt, without a message, when the file is found nowhere.
std::optional<RCappedFile> ReadCapped(const QString& name, qint64 cap);
// The size a picture's header gives; invalid when the file is no picture the program decodes.
QSize PictureSizeOf(const QString& name);
bool IsPictureName(const QString& name);
