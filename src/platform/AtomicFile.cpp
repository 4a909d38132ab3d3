#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <utility>

namespace platform {

FileWriteSeam FileWrite([](int fd, const char* data, qint64 size) -> qint64 {
  return ::write(fd, data, static_cast<size_t>(size));
});

namespace {

// A signal may interrupt a write again and again; past this many in a row the disk is taken as failing.
constexpr int kInterruptionLimit = 100;
// Temporary names tried before giving up, should others be taken.
constexpr int kNameAttempts = 100;

QString Reason(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return QStringLiteral("на диске нет места");
    case EACCES:
    case EPERM:
      return QStringLiteral("нет доступа");
    case EROFS:
      return QStringLiteral("диск доступен только для чтения");
    case ENOENT:
      return QStringLiteral("нет такой папки");
    case EISDIR:
      return QStringLiteral("на месте файла папка");
    default:
      return qt_error_string(error);
  }
}

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  // Closes now: close reports the write errors some file systems keep until then; 0 or errno.
  int Close() {
    const int result = ::close(std::exchange(fd_, -1));
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// The temporary file beside the target, made by us alone (O_EXCL); the mode follows the umask.
Descriptor CreateTemporary(const QByteArray& target, QByteArray& temporaryName) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    temporaryName = target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
    const int fd = ::open(temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return Descriptor(fd);
  }
  errno = EEXIST;
  return Descriptor();
}

// 0, or the errno of the write that failed.
int WriteAll(int fd, const QByteArray& bytes) {
  const char* data = bytes.constData();
  qint64 left = bytes.size();
  int interruptions = 0;
  while (left > 0) {
    const qint64 written = FileWrite(fd, data, left);
    if (written < 0 && errno == EINTR && ++interruptions < kInterruptionLimit) continue;
    if (written < 0) return errno;
    if (written == 0) return ENOSPC;  // no progress: nothing more fits
    interruptions = 0;
    data += written;
    left -= written;
  }
  return 0;
}

// The old file's permissions stay with the new one.
int KeepMode(int fd, const QByteArray& target) {
  struct stat old {};
  if (::stat(target.constData(), &old) != 0) return errno == ENOENT ? 0 : errno;
  return ::fchmod(fd, old.st_mode & 07777) == 0 ? 0 : errno;
}

// The rename is only durable once the folder's entry is on the disk. File systems that cannot sync
// a folder say EINVAL.
int SyncFolder(const QByteArray& folder) {
  const Descriptor dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() < 0) return errno;
  return ::fsync(dir.Get()) == 0 || errno == EINVAL ? 0 : errno;
}

// Writes the temporary file whole and puts it in the target's place; 0 or errno.
int Replace(const QByteArray& target, const QByteArray& folder, const QByteArray& bytes) {
  QByteArray temporary;
  Descriptor file = CreateTemporary(target, temporary);
  if (file.Get() < 0) return errno;
  int error = WriteAll(file.Get(), bytes);
  if (error == 0) error = KeepMode(file.Get(), target);
  if (error == 0 && ::fsync(file.Get()) != 0) error = errno;
  if (const int closed = file.Close(); error == 0) error = closed;
  if (error == 0 && ::rename(temporary.constData(), target.constData()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.constData());
    return error;
  }
  return SyncFolder(folder);
}

}  // namespace

QString WriteFileAtomically(const QString& path, const QByteArray& bytes) {
  // A link keeps pointing at the file it names; the file it names is the one rewritten.
  const QFileInfo info(path);
  const QFileInfo target(info.isSymLink() ? info.symLinkTarget() : path);
  const int error =
      Replace(QFile::encodeName(target.filePath()), QFile::encodeName(target.absolutePath()), bytes);
  if (error == 0) return {};
  return QDir::toNativeSeparators(path) + QStringLiteral(": ") + Reason(error);
}

}  // namespace platform
