/*
 * Builds a pack as a header, the data of the entries one after another, and a directory at the
 * end. PackWriter writes data while entries are added and keeps a record of each in memory; Finish
 * writes those records and then puts the directory's offset into the header, so it must come last.
 * Packing a folder first collects and sorts the files, adds a search index of the pages, and
 * streams everything through the writer into a file that replaces the target only on commit. The
 * first error stops the work and is the one reported.
 */
#include "pupilpack/PackWriter.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <memory>
#include <algorithm>
#include <limits>
#include <stdexcept>

#include "pack/gPack.h"
#include "platform/CodePage.h"
#include "platform/LogicalNames.h"
#include "search/SearchIndex.h"

namespace {

// Offsets and sizes are stored in four bytes, so no position may go past 4294967295.
constexpr std::int64_t kMaxPackOffset = std::numeric_limits<std::uint32_t>::max();
constexpr qint64 kCopyChunk = 1 << 20;

// Lowest byte first: 0x0102 in 4 bytes gives 02 01 00 00. Bits above the given width are dropped,
// and bytes may be at most 8.
QByteArray LittleEndian(std::uint64_t value, int bytes) {
  QByteArray out(bytes, '\0');
  for (int i = 0; i < bytes; ++i) out[i] = static_cast<char>(value >> (8 * i));
  return out;
}

// The offset is not known until all data is written, so the header goes out with 0 and Finish
// overwrites that field.
QByteArray Header(std::uint64_t directoryOffset) {
  return QByteArray(kPackSignature, sizeof kPackSignature) + QByteArray(4, '\0') +
         LittleEndian(directoryOffset, 8);
}

QString Printable(const QByteArray& name) { return platform::DecodeCp1251(name); }

// One file in three forms: name is the key in the pack's directory, relativePath serves the globs
// and messages, and path opens the file.
struct FolderFile {
  QByteArray name;
  QString relativePath;
  QString path;
};

// Each pattern has to match the whole relative path, so *.txt takes a.txt but not book/a.txt.
std::vector<QRegularExpression> GlobPatterns(const QStringList& globs) {
  std::vector<QRegularExpression> patterns;
  for (const QString& glob : globs)
    patterns.push_back(QRegularExpression::fromWildcard(glob, Qt::CaseInsensitive));
  return patterns;
}

bool MatchesAny(const std::vector<QRegularExpression>& patterns, const QString& relativePath) {
  return std::any_of(patterns.begin(), patterns.end(),
                     [&](const QRegularExpression& p) { return p.match(relativePath).hasMatch(); });
}

// The files under folder with their pack names, sorted by name; the pack itself is left out when it
// lies inside.
bool CollectFiles(const QString& folder, const QString& packPath, std::vector<FolderFile>& files,
                  QString& error) {
  const QDir root(QFileInfo(folder).absoluteFilePath());
  // Empty when the pack does not exist yet; there is then nothing to leave out, and the loop skips
  // the comparison.
  const QString packCanonical = QFileInfo(packPath).canonicalFilePath();
  QDirIterator it(root.path(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (!packCanonical.isEmpty() && QFileInfo(path).canonicalFilePath() == packCanonical) continue;
    FolderFile file{{}, root.relativeFilePath(path), path};
    if (!PackNameOf(file.relativePath, file.name, error)) return false;
    files.push_back(std::move(file));
  }
  // Sorting makes the pack's order independent of the disk's listing, puts equal names side by
  // side for the check below, and is what the binary search in AddSearchIndex relies on.
  std::sort(files.begin(), files.end(),
            [](const FolderFile& a, const FolderFile& b) { return a.name < b.name; });
  const auto same =
      std::adjacent_find(files.begin(), files.end(),
                         [](const FolderFile& a, const FolderFile& b) { return a.name == b.name; });
  // Names are lower-cased, so A.txt and a.txt on a case-sensitive disk both become a.txt and are
  // refused.
  if (same != files.end()) {
    error = QStringLiteral("%1 and %2 get the same pack name %3")
                .arg(same->relativePath, (same + 1)->relativePath, Printable(same->name));
    return false;
  }
  return true;
}

// The course of the folder as the index reads it: every file by its pack name, read from the disk.
CourseFiles FolderCourse(const std::vector<FolderFile>& files) {
  // Shared with the read function, which is still called after this function has returned.
  auto paths = std::make_shared<QHash<QString, QString>>();
  CourseFiles course;
  for (const FolderFile& file : files) {
    const QString name = platform::DecodeCp1251(file.name);
    course.names.append(name);
    paths->insert(name, file.path);
  }
  course.read = [paths](const QString& name) -> std::optional<QByteArray> {
    // An unknown name gives an empty path, which does not open, so it ends as nullopt like an
    // unreadable file.
    QFile file(paths->value(name));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
  };
  return course;
}

// Writes the search index of the course's pages into indexFile and adds it to files in name order; a
// course without pages gets none.
bool AddSearchIndex(std::vector<FolderFile>& files, const QString& indexFile, QString& error) {
  const std::vector<CoursePage> pages = CollectIndexedPages(FolderCourse(files));
  if (pages.empty()) return true;
  FolderFile index{QByteArray(kSearchIndexEntry), QString::fromLatin1(kSearchIndexEntry), indexFile};
  // Finds the first name not below the index's own: either a file that already has this name or
  // the place where the index keeps the order.
  const auto at = std::lower_bound(files.begin(), files.end(), index,
                                   [](const FolderFile& a, const FolderFile& b) { return a.name < b.name; });
  if (at != files.end() && at->name == index.name) {
    error = at->relativePath + QStringLiteral(": the pack keeps this name for its search index");
    return false;
  }
  if (!WriteSearchIndex(pages, indexFile, error)) return false;
  files.insert(at, std::move(index));
  return true;
}

}  // namespace

// Keeps the first reason, since later failures only follow from it, and returns false so that
// callers can return the call itself.
bool PackWriter::Fail(const QString& text) {
  if (error_.isEmpty()) error_ = text;
  return false;
}

bool PackWriter::Write(const QByteArray& bytes) {
  if (target_.write(bytes) != bytes.size())
    return Fail(QStringLiteral("cannot write: ") + target_.errorString());
  // Counts the bytes written since the start, so offsets are right only if the target is empty and
  // stands at position 0.
  position_ += bytes.size();
  return true;
}

bool PackWriter::CopyData(QIODevice& source, bool scramble) {
  QByteArray scrambled;
  while (!source.atEnd()) {
    // Read in pieces of 1 MiB, so a large file never has to fit in memory.
    const QByteArray chunk = source.read(kCopyChunk);
    if (chunk.isEmpty()) return Fail(QStringLiteral("cannot read: ") + source.errorString());
    if (scramble) {
      scrambled.resize(chunk.size());
      ScramblePackBytes(chunk.constData(), scrambled.data(), chunk.size());
    }
    if (!Write(scramble ? scrambled : chunk)) return false;
    // Checked after every piece, which is why the casts to 32 bits in Add cannot lose anything.
    // The bytes are already in the target by then, so a failed pack must be thrown away.
    if (position_ > kMaxPackOffset)
      return Fail(QStringLiteral("the pack would reach 4 GiB, more than its offsets hold"));
  }
  return true;
}

bool PackWriter::Add(const QByteArray& name, QIODevice& source, std::uint8_t flag) {
  // After one failure nothing more is added, so a caller may ignore single results and ask Finish.
  if (!error_.isEmpty()) return false;
  // The directory stores the length of a name in a single byte.
  if (name.size() > 255) return Fail(QStringLiteral("name longer than 255 bytes: ") + Printable(name));
  // The header waits for the first entry, so a pack that gets none stays an empty file.
  if (position_ == 0 && !Write(Header(0))) return false;
  // Taken after the header is written, so the first entry starts behind it and not at 0.
  const std::int64_t offset = position_;
  if (!CopyData(source, flag == kPackFlagScrambled)) return false;
  records_.push_back(
      Record{name, static_cast<std::uint32_t>(position_ - offset), static_cast<std::uint32_t>(offset), flag});
  return true;
}

bool PackWriter::Add(const QByteArray& name, const QByteArray& data, std::uint8_t flag) {
  QBuffer source;
  source.setData(data);
  source.open(QIODevice::ReadOnly);
  return Add(name, source, flag);
}

bool PackWriter::Finish() {
  if (!error_.isEmpty()) return false;
  if (records_.empty()) return true;
  const std::int64_t directoryOffset = position_;
  // An entry is the name's length, the name, size, offset and flag, 10 bytes more than the name:
  // a.txt takes 15. No count is written; the directory runs to the end of the pack.
  for (const Record& record : records_) {
    const QByteArray bytes = char(record.name.size()) + record.name + LittleEndian(record.size, 4) +
                             LittleEndian(record.offset, 4) + char(record.flag);
    if (!Write(bytes)) return false;
  }
  if (!target_.seek(kPackDirectoryOffsetAt))
    return Fail(QStringLiteral("cannot seek: ") + target_.errorString());
  // Bypasses Write, because this overwrites bytes already counted and position_ must stay at the
  // end.
  if (target_.write(LittleEndian(directoryOffset, 8)) != 8)
    return Fail(QStringLiteral("cannot write: ") + target_.errorString());
  return target_.seek(position_) || Fail(QStringLiteral("cannot seek: ") + target_.errorString());
}

QByteArray BuildPack(const std::vector<PackRecord>& records) {
  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  PackWriter writer(buffer);
  // The results of Add can be dropped: the first error is kept, and Finish then returns false.
  for (const PackRecord& record : records) writer.Add(record.name, record.data, record.flag);
  if (!writer.Finish()) throw std::invalid_argument(writer.Error().toStdString());
  return buffer.data();
}

bool PackNameOf(const QString& relativePath, QByteArray& name, QString& error) {
  const QString logical = platform::WithBackslashes(relativePath);
  name = platform::EncodeCp1251(logical);
  // A character the code page lacks does not survive the way there and back, so the texts differ.
  // Lower-casing comes only afterwards, or every name with a capital would fail here.
  if (platform::DecodeCp1251(name) != logical) {
    error = QStringLiteral("%1: the name has characters Windows-1251 cannot hold").arg(relativePath);
    return false;
  }
  if (name.size() > 255) {
    error = QStringLiteral("%1: the name is longer than 255 bytes").arg(relativePath);
    return false;
  }
  platform::LowerCp1251InPlace(name.data(), name.size());
  return true;
}

bool CreatePackFromFolder(const QString& folder, const QString& packPath, const QStringList& scrambleGlobs,
                          QString& error, PackCreated* created) {
  if (!QFileInfo(folder).isDir()) {
    error = folder + QStringLiteral(": no such folder");
    return false;
  }
  std::vector<FolderFile> files;
  if (!CollectFiles(folder, packPath, files, error)) return false;
  // Holds the index until it has been copied into the pack, and is removed with its content on
  // return.
  QTemporaryDir indexFolder;
  if (!AddSearchIndex(files, indexFolder.filePath(QStringLiteral("index")), error)) return false;
  // Opened only after the files are collected: QSaveFile keeps a temporary file beside the target,
  // which would be listed too if the pack lies inside the folder. A return before commit leaves an
  // existing pack as it was.
  QSaveFile pack(packPath);
  if (!pack.open(QIODevice::WriteOnly)) {
    error = packPath + QStringLiteral(": ") + pack.errorString();
    return false;
  }
  const std::vector<QRegularExpression> scrambled = GlobPatterns(scrambleGlobs);
  PackWriter writer(pack);
  PackCreated made;
  for (const FolderFile& file : files) {
    QFile source(file.path);
    if (!source.open(QIODevice::ReadOnly)) {
      error = file.path + QStringLiteral(": ") + source.errorString();
      return false;
    }
    // The index is read in place, so it is never scrambled.
    const bool scramble = file.name != kSearchIndexEntry && MatchesAny(scrambled, file.relativePath);
    const std::uint8_t flag = scramble ? kPackFlagScrambled : 0;
    if (!writer.Add(file.name, source, flag)) {
      error = file.path + QStringLiteral(": ") + writer.Error();
      return false;
    }
    ++made.entries;
    made.scrambled += scramble;
  }
  // The device buffers: a full disk shows only when the buffer goes out, which commit does not check.
  if (!writer.Finish() || !pack.flush() || !pack.commit()) {
    error =
        packPath + QStringLiteral(": ") + (writer.Error().isEmpty() ? pack.errorString() : writer.Error());
    return false;
  }
  // Read after commit, when the finished file stands under its final name.
  made.bytes = QFileInfo(packPath).size();
  if (created) *created = made;
  return true;
}
