#pragma once
// Logical Windows-style names ("content\img\A.gif") on a case-sensitive disk.
#include <QString>

namespace platform {

// A name is absolute when it has a drive letter (second character ':') or starts with '/'.
bool IsAbsoluteName(const QString& name);
// The existing file or folder the name denotes: separators '\' and '/' both accepted, every part
// matched case-insensitively when the exact spelling does not exist. Empty when nothing matches.
QString FindOnDisk(const QString& name);
bool DiskFileExists(const QString& name);

}  // namespace platform
