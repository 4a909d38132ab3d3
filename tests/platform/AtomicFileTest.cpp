// Rewriting a file through a temporary file: a failed write of any kind leaves the old file as it was.
#include "platform/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>

#include "FullDisk.h"
#include "TempDir.h"

namespace {

using platform::FileWrite;
using platform::FileWriteSeam;
using platform::WriteFileAtomically;

const QByteArray kOld("{\"old\": \"content\"}\n");
// Longer than kOld and different from its first byte on, so a partly replaced file can't pass for
// either content.
const QByteArray kNew(10000, 'n');

class AtomicFile : public ::testing::Test {
 protected:
  QString File() const { return dir.Path() + QStringLiteral("registry.json"); }
  // A file that can't be opened gives a marker text instead of an empty array, so a lost file is
  // not mistaken for an emptied one.
  QByteArray Bytes() const {
    QFile file(File());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
  }
  // What the folder holds besides the file: a temporary file must never stay behind.
  QStringList Others() const {
    // Hidden and System are asked for because a temporary file may have a name starting with a
    // dot, which a plain listing leaves out.
    QStringList names = QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.removeAll(QStringLiteral("registry.json"));
    return names;
  }
  // Calls the system's write directly, so a replacement installed in FileWrite can still put real
  // bytes on the disk without going through itself.
  static ::ssize_t RealWrite(int fd, const char* data, qint64 size) {
    return ::write(fd, data, static_cast<size_t>(size));
  }

  TempDir dir;
};

TEST_F(AtomicFile, ReplacesTheFileWholeAndKeepsItsPermissions) {
  EXPECT_EQ(WriteFileAtomically(File(), kOld), QString());
  EXPECT_EQ(Bytes(), kOld);
  // Mode 0640 has to be carried over from the old file to the new one. The User flags expected
  // below are those of the running process, which owns the file.
  ASSERT_EQ(::chmod(QFile::encodeName(File()).constData(), 0640), 0);
  EXPECT_EQ(WriteFileAtomically(File(), kNew), QString());
  EXPECT_EQ(Bytes(), kNew);
  EXPECT_EQ(QFileInfo(File()).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ReadUser | QFileDevice::WriteUser |
                                                 QFileDevice::ReadGroup);
  EXPECT_TRUE(Others().isEmpty()) << Others().join(' ').toStdString();
}

TEST_F(AtomicFile, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  struct Case {
    const char* name;
    std::function<qint64(int, const char*, qint64)> write;
    QString reason;
  };
  const auto failing = [](int error) {
    return [error](int, const char*, qint64) -> qint64 {
      errno = error;
      return -1;
    };
  };
  // The first write goes through in part, as on a disk that fills while it is written.
  int calls = 0;
  // Given all 10000 bytes at once, the first call writes 5000 and the next fails with ENOSPC. This
  // leaves a partly written temporary file to clean up, which the cases failing at once do not.
  const auto fillsHalfWay = [&calls](int fd, const char* data, qint64 size) -> qint64 {
    if (++calls == 1) return RealWrite(fd, data, size / 2);
    errno = ENOSPC;
    return -1;
  };
  // A write that returns 0 sets no errno, yet has to be reported as a full disk like ENOSPC and
  // EDQUOT. EIO stands for the other errors, which keep the system's own text.
  const Case cases[] = {
      {"full disk", failing(ENOSPC), QStringLiteral("на диске нет места")},
      {"quota", failing(EDQUOT), QStringLiteral("на диске нет места")},
      {"filled half-way", fillsHalfWay, QStringLiteral("на диске нет места")},
      {"nothing more fits", [](int, const char*, qint64) -> qint64 { return 0; },
       QStringLiteral("на диске нет места")},
      {"device error", failing(EIO), qt_error_string(EIO)},
  };
  ASSERT_EQ(WriteFileAtomically(File(), kOld), QString());
  for (const Case& c : cases) {
    // fillsHalfWay writes only when the counter reaches 1, so a count left from an earlier case
    // would make it fail at once.
    calls = 0;
    const FileWriteSeam::Override write(FileWrite, c.write);
    EXPECT_EQ(WriteFileAtomically(File(), kNew).toStdString(),
              (File() + QStringLiteral(": ") + c.reason).toStdString())
        << c.name;
    EXPECT_EQ(Bytes(), kOld) << c.name;
    EXPECT_TRUE(Others().isEmpty()) << c.name << ": " << Others().join(' ').toStdString();
  }
  // Without an old file, none is made.
  QFile::remove(File());
  const FileWriteSeam::Override full(FileWrite, failing(ENOSPC));
  EXPECT_FALSE(WriteFileAtomically(File(), kNew).isEmpty());
  EXPECT_FALSE(QFileInfo::exists(File()));
  EXPECT_TRUE(Others().isEmpty()) << Others().join(' ').toStdString();
}

TEST_F(AtomicFile, InterruptedAndShortWritesGoOnUntilEverythingIsWritten) {
  int calls = 0;
  // Every second call is interrupted and the others take at most 777 bytes, so 10000 bytes need at
  // least 13 successful writes with 12 interruptions between them. Going on from a wrong offset
  // after either would change the content.
  const FileWriteSeam::Override write(FileWrite, [&calls](int fd, const char* data, qint64 size) -> qint64 {
    if (++calls % 2 == 0) {
      errno = EINTR;
      return -1;
    }
    return RealWrite(fd, data, std::min<qint64>(size, 777));
  });
  EXPECT_EQ(WriteFileAtomically(File(), kNew), QString());
  EXPECT_EQ(Bytes(), kNew);
}

TEST_F(AtomicFile, AWriteInterruptedForeverGivesUp) {
  ASSERT_EQ(WriteFileAtomically(File(), kOld), QString());
  int calls = 0;
  const FileWriteSeam::Override write(FileWrite, [&calls](int, const char*, qint64) -> qint64 {
    ++calls;
    errno = EINTR;
    return -1;
  });
  EXPECT_FALSE(WriteFileAtomically(File(), kNew).isEmpty());
  // The exact number of retries is left open; the bound only requires that EINTR is not retried
  // without end.
  EXPECT_LE(calls, 100);
  EXPECT_EQ(Bytes(), kOld);
}

TEST_F(AtomicFile, WhatCannotBeWrittenSaysWhy) {
  const QString missing = dir.Path() + QStringLiteral("no/such/folder/file.txt");
  EXPECT_EQ(WriteFileAtomically(missing, kNew), missing + QStringLiteral(": нет такой папки"));
  // Makes a folder under the very name of the file. It must still be a folder after the refused
  // write.
  QDir().mkpath(File());
  EXPECT_EQ(WriteFileAtomically(File(), kNew), File() + QStringLiteral(": на месте файла папка"));
  EXPECT_TRUE(QFileInfo(File()).isDir());
}

TEST_F(AtomicFile, ALinkStaysALinkToTheRewrittenFile) {
  const QString real = dir.Write(QStringLiteral("real/registry.json"), kOld);
  ASSERT_TRUE(QFile::link(real, File()));
  EXPECT_EQ(WriteFileAtomically(File(), kNew), QString());
  // Renaming a temporary file over the link's own name would put a plain file in its place.
  // Bytes() opens the name through the link, so it can't tell the difference and the link is
  // checked separately.
  EXPECT_TRUE(QFileInfo(File()).isSymLink());
  EXPECT_EQ(Bytes(), kNew);
}

TEST_F(AtomicFile, AFullDiskLeavesTheOldFileByteForByte) {
  const QString folder = dir.Path() + QStringLiteral("small");
  FullDisk disk(folder);
  const QString file = folder + QStringLiteral("/registry.json");
  ASSERT_EQ(WriteFileAtomically(file, kOld), QString());
  // Filling comes after the first write, which needs room for the old content.
  disk.Fill();
  EXPECT_EQ(WriteFileAtomically(file, kNew), file + QStringLiteral(": на диске нет места"));
  QFile written(file);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), kOld);
  // The listing is sorted by name, so filler comes first. When the small disk is not mounted,
  // mid(1) drops that name and only the registry file is expected.
  EXPECT_EQ(
      QDir(folder).entryList(QDir::Files | QDir::Hidden),
      QStringList({QStringLiteral("filler"), QStringLiteral("registry.json")}).mid(disk.Mounted() ? 0 : 1));
}

}  // namespace
