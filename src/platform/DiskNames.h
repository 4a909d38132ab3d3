#pragma once
// Logical names (platform/LogicalNames.h) found on a case-sensitive disk.
#include <QString>

namespace platform {

// The existing file or folder the name denotes: separators '\' and '/' both accepted, every part
// matched case-insensitively when the exact spelling does not exist (of several spellings, the first
// by name). A relative name starts at the current folder and the result stays relative; a name with a
// drive letter is found only as it is spelled. Empty when nothing matches.
QString FindOnDisk(const QString& name);
// The same for a file only: empty when the name denotes a folder or nothing.
QString FindDiskFile(const QString& name);
// Whether the name denotes an existing file (not a folder), as the platform's FileExists.
bool DiskFileExists(const QString& name);

}  // namespace platform
