/*
 * Answers the requests of the player's URL scheme and builds the URLs that lead to them.
 * PlayerMovieUrl puts a disk path into a shared store of kept movies and writes the number it gets
 * into the URL. When that URL comes back, AnswerPlayerRequest chooses the driver, movie or page
 * branch by the path's prefix, and the movie branch looks the number up again. A request that
 * matches nothing, or a file that does not open, gets an answer with a null device. PlayerProfile
 * connects all this to the web profile.
 */
#include "html/PlayerScheme.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QWebEngineProfile>

#include "html/KeptItems.h"
#include "html/PackUrl.h"
#include "pack/SwfFrameControl.h"
#include "util/InstalledFolders.h"
#include "util/uUtils.h"

namespace {

const QString kPlayerHost = QStringLiteral("player");
const QString kDriverPrefix = QStringLiteral("/driver/");
const QString kMoviePrefix = QStringLiteral("/movie/");
constexpr size_t kKeptMovies = 16;

// The disk files of the movies handed to the player.
TKeptItems<QString>& ServedMovies() {
  static TKeptItems<QString> movies(kKeptMovies);
  return movies;
}

QUrl PlayerUrl(const QString& path) {
  QUrl url;
  url.setScheme(QString::fromLatin1(kPlayerScheme));
  url.setHost(kPlayerHost);
  // DecodedMode takes a percent sign in a file name literally, so a movie named "50%.swf" comes
  // back from the URL under the same name.
  url.setPath(path, QUrl::DecodedMode);
  return url;
}

// A plain file name: no folder part, nothing that climbs out.
bool IsPlainFileName(const QString& name) {
  return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
         name != u"." && name != u"..";
}

RPackAnswer FileAnswer(const QString& path, const QString& typeName) {
  auto file = std::make_unique<QFile>(path);
  // The device is handed on already open, for the engine to read from; a failed open leaves it
  // null.
  if (!file->open(QIODevice::ReadOnly)) return {};
  return RPackAnswer{std::move(file), ContentTypeOf(typeName)};
}

// The page's files are resources of the program; the web channel's script is Qt's own.
RPackAnswer PageFileAnswer(const QString& name) {
  if (!IsPlainFileName(name)) return {};
  const QString resource = name == u"qwebchannel.js" ? QStringLiteral(":/qtwebchannel/qwebchannel.js")
                                                     : QStringLiteral(":/flash/") + name;
  RPackAnswer answer = FileAnswer(resource, name);
  // Names the encoding so that the engine need not guess it; a failed answer has an empty type and
  // passes through unchanged.
  if (answer.contentType.startsWith("text/html")) answer.contentType = "text/html;charset=utf-8";
  return answer;
}

const QString kOriginalFolder = QStringLiteral("original/");

RPackAnswer BytesAnswer(const QByteArray& bytes, const QString& typeName) {
  auto buffer = std::make_unique<QBuffer>();
  // The buffer keeps its own hold on the bytes, so the caller's array may go; setData has to come
  // before open, as an open QBuffer refuses it.
  buffer->setData(bytes);
  buffer->open(QIODevice::ReadOnly);
  return RPackAnswer{std::move(buffer), ContentTypeOf(typeName)};
}

// The movie with the frame-control helper in it, or the file as it is when the helper cannot be
// added (the player then plays it without frame control). A movie of version 6 or 7 is served as a
// wrapper that loads the file itself from the original folder beside it.
RPackAnswer ControlledMovieAnswer(const QString& diskFile, const QUrl& url) {
  QFile file(diskFile);
  // A file over the size limit is served from disk without being read into memory.
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxSwfBytes) return FileAnswer(diskFile, diskFile);
  const QByteArray bytes = file.readAll();
  // Cuts the last path section: "/movie/3/a.swf" gives "/movie/3/", and the original's path
  // becomes "/movie/3/original/a.swf", which MovieAnswer recognizes.
  const QString folder = url.path(QUrl::FullyDecoded).section(QLatin1Char('/'), 0, -2) + QLatin1Char('/');
  QUrl original = url;
  original.setPath(folder + kOriginalFolder + QFileInfo(diskFile).fileName());
  const RSwfResult<RFrameControl> controlled = AddFrameControl(bytes, original.toString(QUrl::FullyEncoded));
  return BytesAnswer(controlled.Ok() ? controlled.value.movie : bytes, diskFile);
}

// "<n>/<name>": the movie the player plays; "<n>/original/<name>": its file unchanged.
RPackAnswer MovieAnswer(const QString& rest, const QUrl& url) {
  const qsizetype slash = rest.indexOf(QLatin1Char('/'));
  bool isNumber = false;
  // For "3/original/a.swf" the number is 3 and the remainder starts with the original folder. The
  // number alone picks the file; the name behind it is not compared with the disk file's.
  const int number = rest.left(slash).toInt(&isNumber);
  const QString* diskFile = isNumber ? ServedMovies().Find(number) : nullptr;
  if (!diskFile) return {};
  if (rest.mid(slash + 1).startsWith(kOriginalFolder)) return FileAnswer(*diskFile, *diskFile);
  return ControlledMovieAnswer(*diskFile, url);
}

QString DriverFolderOf(const QString& folder) {
  // cleanPath folds a doubled slash but also drops a trailing one, so the slash is put back:
  // callers append file names directly.
  return QDir::cleanPath(folder + QStringLiteral("/driver")) + '/';
}

bool HoldsPlayer(const QString& folder) { return QFileInfo::exists(folder + QLatin1String(kPlayerScript)); }

// A function-local static exists from its first use, whatever the order in which files initialize
// their globals.
QString& FirstDriverFolder() {
  static QString folder;
  return folder;
}

// Looks at the disk anew on each call, so a folder set later or a player copied in later is found.
QString DefaultDriverFolder() {
  const QString first = FirstDriverFolder().isEmpty()
                            ? DriverFolderOf(QDir::fromNativeSeparators(ProgramFolder()))
                            : FirstDriverFolder();
  if (HoldsPlayer(first)) return first;
  for (const QString& runtimeFolder : {ExecutableFolder(), InstalledDataFolder()}) {
    const QString runtimeDriver = DriverFolderOf(runtimeFolder);
    if (HoldsPlayer(runtimeDriver)) return runtimeDriver;
  }
  return first;
}

}  // namespace

DriverFolderSeam FlashDriverFolder(DefaultDriverFolder);

void SetFirstDriverFolder(const QString& folder) {
  // Adds the slash that HoldsPlayer and the driver branch rely on; an empty folder stays empty and
  // brings back the program folder's default.
  FirstDriverFolder() =
      folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

bool FlashPlayerInstalled() { return HoldsPlayer(FlashDriverFolder()); }

QWebEngineProfile* PlayerProfile() {
  static QPointer<QWebEngineProfile> installedIn;
  QWebEngineProfile* profile = PackProfile();
  // The QPointer turns null when its profile is destroyed, so a new profile gets its handler even
  // if it reuses the old address; the same profile gets it only once.
  if (installedIn != profile) {
    InstallSchemeHandler(*profile, kPlayerScheme, AnswerPlayerRequest);
    installedIn = profile;
  }
  return profile;
}

QUrl PlayerPageUrl() { return PlayerUrl(QStringLiteral("/player.htm")); }

QUrl PlayerMovieUrl(const QString& diskFile) {
  const int number = ServedMovies().Add(diskFile);
  return PlayerUrl(kMoviePrefix + QString::number(number) + QLatin1Char('/') +
                   QFileInfo(diskFile).fileName());
}

RPackAnswer AnswerPlayerRequest(const QUrl& url) {
  if (url.scheme() != QLatin1String(kPlayerScheme) || url.host() != kPlayerHost) return {};
  // Decoding comes before the name checks, so an encoded slash counts as a slash and "a%2Fb.js" is
  // refused as a driver file.
  const QString path = url.path(QUrl::FullyDecoded);
  if (path.startsWith(kDriverPrefix)) {
    const QString name = path.mid(kDriverPrefix.size());
    return IsPlainFileName(name) ? FileAnswer(FlashDriverFolder() + name, name) : RPackAnswer{};
  }
  if (path.startsWith(kMoviePrefix)) return MovieAnswer(path.mid(kMoviePrefix.size()), url);
  return PageFileAnswer(path.mid(1));
}
