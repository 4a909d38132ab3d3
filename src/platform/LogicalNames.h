#pragma once
// Logical names: the Windows-style names by which the program knows course files
// ("content\img\A.gif", "C:\course\a.htm", "/opt/course/a.htm"). Either separator is accepted and
// case does not count. These functions look at the spelling only, never at the disk.
#include <QString>

namespace platform {

bool IsNameSeparator(QChar c);  // '\' or '/'
bool EndsWithSeparator(const QString& name);
// The second character is ':' ("C:\a.txt", "c:a.txt", "C:").
bool HasDriveLetter(const QString& name);
// A name is absolute when it has a drive letter or starts with '/'.
bool IsAbsoluteName(const QString& name);

// The folder part with its trailing separator; empty when the name has none.
QString FolderOfName(const QString& name);
// The last part of a name, without its folders.
QString FileNameOfName(const QString& name);
// The extension with its dot, lower-cased; empty when the last part of the name has none.
QString LowerExtensionOf(const QString& name);
// The folder above a folder that ends with a separator, with its trailing separator; a root, or a
// folder with nothing above it in the name, stays as it is.
QString ParentFolderOf(const QString& folder);

// The name spelled with '\' only, as the pack stores names.
QString WithBackslashes(QString name);
// The name spelled with '/' only, as the disk wants it.
QString WithSlashes(QString name);

// Equal, or beginning with the folder, ignoring case and the kind of separator: on this disk the same
// file goes by all these spellings. Case is folded one UTF-16 unit at a time.
bool SameFileName(const QString& a, const QString& b);
bool StartsWithFolder(const QString& name, const QString& folder);

}  // namespace platform
