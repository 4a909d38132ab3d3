#pragma once
// A folder on a full disk. Where this process may mount one, a small tmpfs is mounted on the folder
// and Fill() fills it; where mounting is refused (an unprivileged container), Fill() makes every write
// of the atomic writer fail with ENOSPC instead. The test's output says which of the two ran.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/AtomicFile.h"

class FullDisk {
 public:
  // The folder is made when missing; what it held is hidden while the tmpfs is mounted.
  explicit FullDisk(const QString& folder) : folder_(QFile::encodeName(folder)) {
    QDir().mkpath(folder);
    mounted_ = ::mount("tmpfs", folder_.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=128k") == 0;
    if (!mounted_) refusal_ = errno;
  }
  ~FullDisk() {
    if (mounted_) ::umount2(folder_.constData(), MNT_DETACH);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  bool Mounted() const { return mounted_; }

  void Fill() {
    if (mounted_) {
      FillTmpfs();
      std::printf("[ full disk ] a 128 KiB tmpfs on %s, filled\n", folder_.constData());
      return;
    }
    injected_.emplace(platform::FileWrite, [](int, const char*, qint64) -> qint64 {
      errno = ENOSPC;
      return -1;
    });
    std::printf("[ full disk ] mounting a tmpfs was refused (%s): writes fail with ENOSPC by injection\n",
                std::strerror(refusal_));
  }

 private:
  void FillTmpfs() const {
    const QByteArray filler = folder_ + "/filler";
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    const QByteArray block(4096, '\0');
    // A 128 KiB disk is full after 32 blocks; the bound only guards against a disk that never fills.
    for (int i = 0; i < 1024 && ::write(fd, block.constData(), block.size()) > 0; ++i) {
    }
    ::close(fd);
    struct statvfs disk {};
    ASSERT_EQ(::statvfs(folder_.constData(), &disk), 0);
    ASSERT_EQ(disk.f_bavail, 0u) << "the tmpfs did not fill";
  }

  QByteArray folder_;
  bool mounted_ = false;
  int refusal_ = 0;
  std::optional<platform::FileWriteSeam::Override> injected_;
};
