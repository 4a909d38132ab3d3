/*
 * Loads theme sheets from the content pack and makes them usable by Qt's style engine. The
 * TThemeLink constructor does the whole job once: it reads the text, checks that it really is a
 * style sheet, then copies the pack pictures it names to a cache folder on disk and points the
 * url(...) references there. TSkSkin keeps these links, one per file name, and hands them out by
 * path or name.
 */
#include "structure/skSkin.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QWidget>
#include <algorithm>

#include "pack/gPack.h"
#include "pack/gPackUtils.h"
#include "platform/AtomicFile.h"
#include "platform/LogicalNames.h"
#include "platform/Messages.h"
#include "structure/SheetPictures.h"

namespace {

// Keeps 16 hex digits, 64 bits of the digest: short enough for a file name and made only of
// characters that any file system accepts.
QString ShortHash(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(16));
}

// Pictures of the sheets of one pack, written where the style engine can load them by path.
QString PictureCacheFolder() {
  const TDatPack& pack = PackState();
  // A pack may be a single file or a folder; the path of whichever is in use picks the subfolder,
  // so pictures of different packs do not overwrite each other.
  const QString packPath = pack.packFileName.isEmpty() ? pack.packFolder : pack.packFileName;
  return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/pupilbench/skins/" +
         ShortHash(packPath.toUtf8()) + '/';
}

// Leaves a file with the same content untouched, so loading a theme again does not rewrite its
// pictures.
bool WriteIfChanged(const QString& path, const QByteArray& bytes) {
  QFile existing(path);
  if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes) return true;
  // Closed before writing, because Windows can refuse to replace a file that is still open.
  existing.close();
  return platform::WriteFileAtomically(path, bytes).isEmpty();
}

// The cached copy of a picture the pack (or the disk) holds; empty when it cannot be written.
QString CachePicture(const QString& logicalName) {
  const QString folder = PictureCacheFolder();
  if (!QDir().mkpath(folder)) return {};
  // The hash of the pack key keeps apart pictures that share a file name but lie in different
  // folders.
  const QString path = folder + SheetPictureFileName(ShortHash(PackKeyOf(logicalName)) + '_' +
                                                    platform::FileNameOfName(logicalName));
  const TPackBytes bytes = ReadPackBytes(logicalName);
  return WriteIfChanged(path, bytes.Borrowed()) ? path : QString();
}

// A picture the sheet names as it stands rather than under the sheet's folder: absolute, or starting
// with '\'.
bool TakenAsItStands(const QString& reference) {
  return platform::IsAbsoluteName(reference) || reference.startsWith(QLatin1Char('\\'));
}

// Qt resources and inline data do not come from the pack, so their references stay unchanged.
bool IsResourceUrl(const QString& reference) {
  return reference.startsWith(':') || reference.startsWith(QLatin1String("qrc:"), Qt::CaseInsensitive) ||
         reference.startsWith(QLatin1String("data:"), Qt::CaseInsensitive);
}

// Points every url(...) that names a picture of the pack at its cached copy; the others stay.
QString RewritePictureUrls(const QString& sheet, const QString& sheetFolder) {
  // Group 1 is the optional opening quote, which \1 requires again at the end; group 2 is the
  // reference. From url( "img/a.png" ) it takes img/a.png.
  static const QRegularExpression urlPattern(QStringLiteral(R"(url\(\s*(["']?)([^"')]*)\1\s*\))"),
                                             QRegularExpression::CaseInsensitiveOption);
  // Results by pack key, so a picture named many times is looked up and copied once. An empty path
  // is kept too, so a missing picture is not searched for again.
  QHash<QString, QString> cached;
  QString result;
  qsizetype copiedUpTo = 0;
  for (const QRegularExpressionMatch& match : urlPattern.globalMatch(sheet)) {
    const QString reference = match.captured(2).trimmed();
    if (reference.isEmpty() || IsResourceUrl(reference)) continue;
    // The folder and the reference are joined directly, so sheetFolder has to end with its
    // separator.
    const QString logicalName =
        TakenAsItStands(reference) ? reference : sheetFolder + platform::WithBackslashes(reference);
    const QString key = QString::fromLatin1(PackKeyOf(logicalName));
    if (!cached.contains(key))
      cached.insert(key, PackFileExists(logicalName) ? CachePicture(logicalName) : QString());
    const QString& path = cached[key];
    // copiedUpTo stays where it is, so the original url(...) is carried over with the next piece
    // copied.
    if (path.isEmpty()) continue;
    // Copies the text since the last replacement, then the new url. For a match spanning 20 to 35
    // with nothing replaced yet, characters 0 to 19 are copied and copying goes on from 35.
    result += QStringView(sheet).mid(copiedUpTo, match.capturedStart() - copiedUpTo);
    result += QStringLiteral("url(\"%1\")").arg(path);
    copiedUpTo = match.capturedEnd();
  }
  result += QStringView(sheet).mid(copiedUpTo);
  return result;
}

// Control characters do not occur in a text sheet, apart from tab, line breaks and form feed; the
// replacement character shows that bytes could not be decoded as text.
bool HasBinaryJunk(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) {
    return (c.unicode() < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') ||
           c == QChar::ReplacementCharacter;
  });
}

// Braces outside comments and quoted strings open and close in pairs.
bool BracesBalance(const QString& text) {
  int depth = 0;
  QChar quote;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (!quote.isNull()) {
      // An escaped character is skipped, so \" does not end the string.
      if (c == '\\')
        ++i;
      else if (c == quote)
        quote = QChar();
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
      if (end < 0) return false;
      i = end + 1;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '{') {
      // Checking the depth at each closing brace, not just at the end, rejects "}{", whose counts
      // are equal.
      ++depth;
    } else if (c == '}' && --depth < 0) {
      return false;
    }
  }
  return depth == 0 && quote.isNull();
}

// File-level state, because a Qt message handler is a plain function with no place for a context
// pointer. StyleEngineParses sets both variables before each check.
bool parseFailed = false;
QtMessageHandler handlerBeforeCheck = nullptr;

// Swallows the parse warning, which is reported to the user in another form, and passes other
// messages on to the handler that was installed before.
void NoteParseFailure(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains(QLatin1String("Could not parse"))) {
    parseFailed = true;
  } else if (handlerBeforeCheck) {
    handlerBeforeCheck(type, context, message);
  }
}

// Applies the sheet to a scratch widget: the style engine warns when it cannot parse it.
bool StyleEngineParses(const QString& sheet) {
  parseFailed = false;
  handlerBeforeCheck = qInstallMessageHandler(NoteParseFailure);
  {
    QWidget scratch;
    scratch.setStyleSheet(sheet);
    // The scratch widget is never shown, so polishing is forced here to make the style engine
    // process the sheet while the handler is in place.
    scratch.ensurePolished();
  }
  qInstallMessageHandler(handlerBeforeCheck);
  return !parseFailed;
}

bool IsStyleSheet(const QString& text) {
  // The text checks come first, so the scratch widget, which needs a running QApplication, is
  // created only for text that passes them.
  return !HasBinaryJunk(text) && BracesBalance(text) && StyleEngineParses(text);
}

}  // namespace

// Each early return leaves the sheet empty and valid_ false, so callers can tell from IsValid
// whether there is something to apply.
TThemeLink::TThemeLink(const QString& path) : path_(path) {
  const QString text = LoadPackText(path);
  if (text.isEmpty() && !PackFileExists(path)) return;  // the pack has reported the missing file
  if (!IsStyleSheet(text)) {
    platform::ShowMessage(platform::MessageKind::Warning,
                          QStringLiteral("Файл оформления %1 не является таблицей стилей; "
                                         "вид окна не изменён.")
                              .arg(path));
    return;
  }
  sheet_ = RewritePictureUrls(text, platform::FolderOfName(path));
  valid_ = true;
}

// True means registered, not usable: a link whose sheet failed to load is kept as well. Only the
// file name counts, so a second skin of the same name from another folder is refused.
bool TSkSkin::AddSkin(const QString& path) {
  if (path.isEmpty() || FindLink(path)) return false;
  engines_.push_back({platform::FileNameOfName(path), std::make_unique<TThemeLink>(path)});
  return true;
}

const TThemeLink* TSkSkin::FindLink(const QString& pathOrName) const {
  const QString name = platform::FileNameOfName(pathOrName);
  // The returned link stays valid when more skins are added, since the vector moves the unique_ptr
  // and not the link it points to.
  for (const AExEngine& engine : engines_)
    if (engine.name.compare(name, Qt::CaseInsensitive) == 0) return engine.link.get();
  return nullptr;
}
