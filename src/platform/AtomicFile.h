#pragma once
// Files the program rewrites: the new bytes go to a temporary file in the same folder, every write
// checked and the file flushed to the disk, and only then it takes the old file's place, so that a
// full disk or a crash leaves the old file as it was.
#include <QByteArray>
#include <QString>

#include "platform/Seam.h"

namespace platform {

// Empty on success; else "<file>: <why>". Whatever fails before the new file takes the old one's
// place leaves the old file (or its absence) untouched; only the folder's sync comes after.
QString WriteFileAtomically(const QString& path, const QByteArray& bytes);

// The write step, like ::write: the bytes written, or -1 with errno set. Tests fill the disk with it.
using FileWriteSeam = Seam<qint64(int fd, const char* data, qint64 size)>;
extern FileWriteSeam FileWrite;

}  // namespace platform
