#pragma once
// TMappedFile, a file mapped read-only and shared by everything that reads it in place: the mapping
// lives as long as its last holder, and a file cut short under it reads as zeros past the cut instead
// of ending the process with SIGBUS.
#include <QByteArrayView>
#include <QString>
#include <atomic>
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
  // False once the file on disk is no longer what was mapped (cut short, grown or written over in
  // place) or a read fell past its end; it stays false. A file renamed over the path is not a change:
  // the mapping keeps the one that was opened.
  bool Intact() const;

 private:
  TMappedFile(int descriptor, const struct stat& identity);
  bool Map();

  int descriptor_;
  struct stat identity_;
  const char* data_ = nullptr;
  qsizetype size_ = 0;
  int guardSlot_ = -1;
  mutable std::atomic<bool> changed_{false};
};

}  // namespace platform
