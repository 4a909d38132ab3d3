#pragma once
// TMappedFile, a file mapped read-only and shared by everything that reads it in place: the mapping
// lives as long as its last holder, and a file cut short under it reads as zeros past the cut instead
// of ending the process with SIGBUS.
#include <QByteArrayView>
#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

#include <sys/stat.h>

namespace platform {

class TMappedFile {
 public:
  // Null when the file does not open or cannot be mapped; an empty file maps to no bytes.
  static std::shared_ptr<const TMappedFile> Open(const QString& path);
  ~TMappedFile();
  TMappedFile(const TMappedFile&) = delete;
  TMappedFile& operator=(const TMappedFile&) = delete;

  QByteArrayView Bytes() const { return QByteArrayView(data_, size_); }
  // False once the file on disk is no longer what was mapped or a read fell past its end; it stays
  // false. A file cut short, or cut and written again, is seen at once: its last bytes (unless they
  // were zeros) no longer read as they did. Any other change (grown, written over in place with the same end) is seen within
  // kIdentityInterval, the file's size and time being asked at most that often, since asking costs
  // more than copying many kilobytes. A file renamed over the path is not a change: the mapping keeps
  // the one that was opened.
  bool Intact() const;
  static constexpr std::chrono::milliseconds kIdentityInterval{2};

 private:
  TMappedFile(int descriptor, const struct stat& identity);
  bool Map();
  std::uint64_t TailWord() const;
  bool SameIdentity() const;

  int descriptor_;
  struct stat identity_;
  const char* data_ = nullptr;
  qsizetype size_ = 0;
  int guardSlot_ = -1;
  std::uint64_t tail_ = 0;  // the last bytes when the file was mapped
  mutable std::atomic<bool> changed_{false};
  mutable std::atomic<std::int64_t> identityAskedAt_{0};  // steady clock, nanoseconds
};

}  // namespace platform
