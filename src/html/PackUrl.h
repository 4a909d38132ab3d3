#pragma once
// How the HTML engine names the files of a course: one URL scheme with a fixed host,
// pack://course/<path>, so that the engine resolves relative links, style sheets and pictures
// itself and every request comes back to the pack by name.
//
//   a name under the program folder   pack://course/<path relative to the program folder>
//                                     (content\img\a.gif -> pack://course/content/img/a.gif)
//   an absolute name elsewhere        pack://course/~abs/<the absolute path without its first '/'>
//                                     (/srv/extra/a.htm -> pack://course/~abs/srv/extra/a.htm,
//                                      C:\extra\a.htm -> pack://course/~abs/C:/extra/a.htm)
//
// Path parts are percent-encoded as URLs need (spaces, '#', '%', '?', Cyrillic as UTF-8); a top
// folder named "~abs" in the program folder is therefore out of reach of the engine.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QUrl>

#include "pack/PictureFormat.h"

inline constexpr char kPackScheme[] = "pack";
inline constexpr char kPackHost[] = "course";
// The Flash player's own files and the movies it plays (html/PlayerScheme.h).
inline constexpr char kPlayerScheme[] = "flash";

// name: relative to the program folder or absolute; "..\" parts are resolved first.
QUrl PackUrlOfName(const QString& name);
// The absolute logical name a URL of the scheme stands for ('\' separators under the program
// folder, "..\" parts resolved); empty for a URL of another scheme or host.
QString NameOfPackUrl(const QUrl& url);
bool IsPackUrl(const QUrl& url);
// Whether the URL names a file of the course: one in the pack or under the program folder.
bool IsCoursePackUrl(const QUrl& url);

// The name without the program folder in front, when it is under it.
QString StripProgramFolder(const QString& name);

// What a served file is, by its extension; pictures by their first bytes.
enum class ServedKind { Document, PlainText, StyleSheet, Script, Picture, Other };
ServedKind ServedKindOf(const QString& name);
QByteArray PictureTypeOf(PictureKind kind);  // "image/gif" and the like; empty for None
// The content type of a document or plain text from its first bytes: a page that declares its
// own charset, or starts with a byte-order mark, is left to say it; any other page gets the
// charset the course's content rule gives it (UTF-8 when its bytes are UTF-8, else Windows-1251).
QByteArray TextTypeOf(ServedKind kind, QByteArrayView firstBytes, bool wholeFile);
inline constexpr int kTextFirstSniffBytes = 4 * 1024;
inline constexpr int kTextSniffBytes = 64 * 1024;
// The content type by the extension alone.
QByteArray ContentTypeOf(const QString& name);
