#include "html/PackUrl.h"

#include <QDir>

#include "pack/gPack.h"
#include "platform/CodePage.h"
#include "platform/LogicalNames.h"
#include "util/uUtils.h"

namespace {

const QString kOutsidePrefix = QStringLiteral("/~abs/");

bool StartsWithBom(QByteArrayView bytes) {
  return bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

// Letters only: the word is in lower case.
bool EqualIgnoringCase(QByteArrayView bytes, qsizetype at, QByteArrayView lowerWord) {
  if (bytes.size() - at < lowerWord.size()) return false;
  for (qsizetype i = 0; i < lowerWord.size(); ++i)
    if ((bytes[at + i] | 0x20) != lowerWord[i]) return false;
  return true;
}

// Where the body starts (the head's end), or the end of the bytes.
qsizetype HeadEnd(QByteArrayView bytes) {
  for (qsizetype at = bytes.indexOf('<'); at >= 0; at = bytes.indexOf('<', at + 1))
    if (EqualIgnoringCase(bytes, at + 1, "body")) return at;
  return bytes.size();
}

qsizetype IndexOfIgnoringCase(QByteArrayView bytes, QByteArrayView lowerWord) {
  for (qsizetype at = 0; at + lowerWord.size() <= bytes.size(); ++at)
    if (EqualIgnoringCase(bytes, at, lowerWord)) return at;
  return -1;
}

// Whether the head of a page names its charset (a meta element or its http-equiv form). The
// engine looks for it in the head, so the search stops where the body starts.
bool DeclaresCharset(QByteArrayView bytes) {
  constexpr qsizetype kHeadLimit = 8 * 1024;
  return IndexOfIgnoringCase(bytes.first(std::min(HeadEnd(bytes), kHeadLimit)), "charset") >= 0;
}

// The bytes without a UTF-8 sequence that the cut at the end left incomplete.
QByteArrayView WholeUtf8Prefix(QByteArrayView bytes) {
  qsizetype lead = bytes.size();
  while (lead > 0 && bytes.size() - lead < 3 && (static_cast<uchar>(bytes[lead - 1]) & 0xC0) == 0x80) --lead;
  if (lead == 0) return bytes;
  const auto first = static_cast<uchar>(bytes[lead - 1]);
  const qsizetype length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
  return bytes.size() - (lead - 1) < length ? bytes.first(lead - 1) : bytes;
}

// Separators in a row are one, as Windows reads them; the URL's path would keep them as empty segments
// and name another file.
QString WithSingleSlashes(QString path) {
  qsizetype kept = 0;
  for (qsizetype i = 0; i < path.size(); ++i)
    if (path[i] != u'/' || kept == 0 || path[kept - 1] != u'/') path[kept++] = path[i];
  path.truncate(kept);
  return path;
}

bool HasParentStep(const QString& path) {
  return path.contains(QLatin1String("..")) &&
         platform::WithSlashes(path).split(u'/').contains(QLatin1String(".."));
}

// A path relative to the program folder as a logical name. The engine resolves "../" itself; one left
// here was written with escaped separators, and may climb out of the folder.
QString UnderProgramFolder(const QString& relative) {
  if (!HasParentStep(relative)) return ProgramFolder() + platform::WithBackslashes(relative);
  const QString folder = platform::WithSlashes(ProgramFolder());
  const QString cleaned = QDir::cleanPath(folder + platform::WithSlashes(relative));
  if (cleaned.startsWith(folder))
    return ProgramFolder() + platform::WithBackslashes(cleaned.mid(folder.size()));
  return platform::HasDriveLetter(cleaned) ? platform::WithBackslashes(cleaned) : cleaned;
}

}  // namespace

QUrl PackUrlOfName(const QString& name) {
  const QString absolute = platform::IsAbsoluteName(name) ? name : ResolveDiskPath(name, ProgramFolder());
  const QString relative = StripProgramFolder(absolute);
  QString path;
  if (!platform::IsAbsoluteName(relative))
    path = QLatin1Char('/') + relative;
  else
    path = kOutsidePrefix + (relative.startsWith(QLatin1Char('/')) ? relative.mid(1) : relative);
  QUrl url;
  url.setScheme(QString::fromLatin1(kPackScheme));
  url.setHost(QString::fromLatin1(kPackHost));
  url.setPath(WithSingleSlashes(platform::WithSlashes(path)), QUrl::DecodedMode);
  return url.adjusted(QUrl::NormalizePathSegments);
}

bool IsPackUrl(const QUrl& url) {
  return url.scheme() == QLatin1String(kPackScheme) && url.host() == QLatin1String(kPackHost);
}

QString NameOfPackUrl(const QUrl& url) {
  if (!IsPackUrl(url)) return {};
  const QString path = url.path(QUrl::FullyDecoded);
  if (path.startsWith(kOutsidePrefix)) {
    const QString outside = path.mid(kOutsidePrefix.size());
    if (platform::HasDriveLetter(outside)) return platform::WithBackslashes(outside);
    return QLatin1Char('/') + outside;
  }
  QString relative = path.mid(1);
  // Pages the program builds name some pictures by their absolute path under the program folder
  // (the report's answer pictures, the journal's arrow); the engine reads such a path from the top
  // of the course.
  const QString programPath = platform::WithSlashes(ProgramFolder()).mid(1);
  if (ProgramFolder().startsWith(QLatin1Char('/')) && relative.startsWith(programPath))
    relative.remove(0, programPath.size());
  return UnderProgramFolder(relative);
}

bool IsCoursePackUrl(const QUrl& url) {
  const QString name = NameOfPackUrl(url);
  return !name.isEmpty() && !platform::IsAbsoluteName(StripProgramFolder(name));
}

QString StripProgramFolder(const QString& name) { return StripPackFolder(name, ProgramFolder()); }

ServedKind ServedKindOf(const QString& name) {
  const QString extension = platform::LowerExtensionOf(name);
  if (extension == u".htm" || extension == u".html") return ServedKind::Document;
  if (extension == u".txt") return ServedKind::PlainText;
  if (extension == u".css") return ServedKind::StyleSheet;
  if (extension == u".js") return ServedKind::Script;
  for (const char* picture : {".png", ".gif", ".jpg", ".jpeg", ".bmp"})
    if (extension == QLatin1String(picture)) return ServedKind::Picture;
  return ServedKind::Other;
}

QByteArray PictureTypeOf(PictureKind kind) {
  switch (kind) {
    case PictureKind::Gif89:
    case PictureKind::Gif87:
      return "image/gif";
    case PictureKind::Bitmap:
      return "image/bmp";
    case PictureKind::Png:
      return "image/png";
    case PictureKind::Jpeg:
      return "image/jpeg";
    case PictureKind::None:
      break;
  }
  return {};
}

QByteArray TextTypeOf(ServedKind kind, QByteArrayView firstBytes, bool wholeFile) {
  const QByteArray type = kind == ServedKind::Document ? "text/html" : "text/plain";
  if (StartsWithBom(firstBytes) || (kind == ServedKind::Document && DeclaresCharset(firstBytes))) return type;
  const QByteArrayView checked = wholeFile ? firstBytes : WholeUtf8Prefix(firstBytes);
  return type + (platform::DetectEncoding(checked) == platform::TextEncoding::Utf8 ? ";charset=utf-8"
                                                                                   : ";charset=windows-1251");
}

QByteArray ContentTypeOf(const QString& name) {
  static const std::pair<const char*, const char*> kTypes[] = {
      {".css", "text/css"},          {".js", "text/javascript"}, {".swf", "application/x-shockwave-flash"},
      {".svg", "image/svg+xml"},     {".xml", "text/xml"},       {".ico", "image/x-icon"},
      {".wasm", "application/wasm"}, {".htm", "text/html"},      {".html", "text/html"},
      {".txt", "text/plain"}};
  const QString extension = platform::LowerExtensionOf(name);
  for (const auto& [suffix, type] : kTypes)
    if (extension == QLatin1String(suffix)) return type;
  return "application/octet-stream";
}
