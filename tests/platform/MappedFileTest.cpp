// A mapped file: read in place, and a file that changes under the mapping never ends the process.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "TempDir.h"
#include "platform/MappedFile.h"

namespace {

using platform::TMappedFile;

// Three full pages and 100 bytes, 12388 in all, where pages are 4 KiB: there are whole pages to
// lose as well as a last page that the file fills only in part.
constexpr qsizetype kFileSize = 3 * 4096 + 100;  // a page size of 4 KiB is the smallest there is

// Makes bytes that differ from page to page: the period of 251 does not divide 4096, so the second
// page starts 80 steps into the cycle and a page read from the wrong offset would show.
QByteArray Pattern(qsizetype size, char seed) {
  QByteArray bytes(size, '\0');
  for (qsizetype i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i % 251 + 1);
  return bytes;
}

// Every byte of the mapping read now, as a reader of the view would.
QByteArray ReadAll(const TMappedFile& file) { return file.Bytes().toByteArray(); }

// Truncating and writing through the same path keeps the file itself, so an existing mapping sees
// the change. A rename would not do that.
void Rewrite(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(MappedFile, ReadsTheFileInPlaceWhileItIsUnchanged) {
  TempDir dir;
  const QByteArray bytes = Pattern(kFileSize, 'a');
  const auto file = TMappedFile::Open(dir.Write(QStringLiteral("pack.dat"), bytes));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->Bytes(), bytes);
  // Asked twice, because the check must not use up or alter its own answer.
  EXPECT_TRUE(file->Intact());
  EXPECT_TRUE(file->Intact());

  // mmap refuses a length of zero, so an empty file is a case of its own: it opens, has no bytes
  // and is intact.
  const auto empty = TMappedFile::Open(dir.Write(QStringLiteral("empty.dat"), {}));
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->Bytes().isEmpty());
  EXPECT_TRUE(empty->Intact());

  // A missing file and a folder both give a null pointer, so callers must test the result before
  // use.
  EXPECT_EQ(TMappedFile::Open(dir.Path() + QStringLiteral("missing.dat")), nullptr);
  EXPECT_EQ(TMappedFile::Open(dir.Path()), nullptr);
}

TEST(MappedFile, AFileChangedUnderTheMappingReadsWithoutAFaultAndIsNoLongerIntact) {
  struct Case {
    const char* what;
    std::function<void(const QString& path)> change;
    // Zero for the file written over, as its new bytes replace the old ones from the start and
    // only the size of the view is compared.
    qsizetype keptBytes;  // bytes at the start that still read as they were
    // Shrinking shows at once, while growth leaves the mapped bytes readable and is noticed only
    // by the check made at intervals.
    bool seenAtOnce;      // else within the interval of the identity check
  };
  const QByteArray original = Pattern(kFileSize, 'a');
  // A cut to 1000 bytes takes away the later pages, where a plain mapping would raise SIGBUS. A
  // cut by one byte leaves the last page in place, so no fault comes and the change has to be
  // found in another way.
  const Case cases[] = {
      {"cut short", [](const QString& path) { ASSERT_TRUE(QFile::resize(path, 1000)); }, 1000, true},
      {"cut within the last page", [](const QString& path) { ASSERT_TRUE(QFile::resize(path, kFileSize - 1)); },
       kFileSize - 1, true},
      {"cut to nothing", [](const QString& path) { ASSERT_TRUE(QFile::resize(path, 0)); }, 0, true},
      {"written over in place by a shorter file",
       [](const QString& path) { Rewrite(path, Pattern(5000, 'z')); }, 0, true},
      {"grown", [](const QString& path) { ASSERT_TRUE(QFile::resize(path, 2 * kFileSize)); }, kFileSize, false},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = dir.Write(QStringLiteral("pack.dat"), original);
    const auto file = TMappedFile::Open(path);
    ASSERT_NE(file, nullptr);
    c.change(path);

    // Twice the interval, so that the next call is surely due to look at the file again.
    if (!c.seenAtOnce) std::this_thread::sleep_for(2 * TMappedFile::kIdentityInterval);
    EXPECT_FALSE(file->Intact());
    const QByteArray read = ReadAll(*file);
    // The view keeps the length it was opened with, whatever the file has become.
    ASSERT_EQ(read.size(), kFileSize);
    EXPECT_EQ(read.left(c.keptBytes), original.left(c.keptBytes));
    // Reading over the missing pages must not bring the file back to intact.
    EXPECT_FALSE(file->Intact());
  }
}

TEST(MappedFile, BytesPastACutReadAsZeros) {
  TempDir dir;
  const QString path = dir.Write(QStringLiteral("pack.dat"), Pattern(kFileSize, 'a'));
  const auto file = TMappedFile::Open(path);
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(QFile::resize(path, 10));
  // The ten bytes left share a page with zeros, and the pages behind it are gone from the file
  // altogether; both sorts must read as zeros.
  EXPECT_EQ(ReadAll(*file).mid(10), QByteArray(kFileSize - 10, '\0'));
}

TEST(MappedFile, AFileRenamedOverThePathLeavesTheMappingAsItWas) {
  TempDir dir;
  const QByteArray original = Pattern(kFileSize, 'a');
  const QString path = dir.Write(QStringLiteral("pack.dat"), original);
  const auto file = TMappedFile::Open(path);
  ASSERT_NE(file, nullptr);
  const QString update = dir.Write(QStringLiteral("update.dat"), Pattern(100, 'q'));
  // The rename gives the path to another file, while the mapped one lives on without a name until
  // it is unmapped. Intact must therefore go by the opened file and not by the path.
  ASSERT_EQ(::rename(QFile::encodeName(update).constData(), QFile::encodeName(path).constData()), 0);
  EXPECT_EQ(ReadAll(*file), original);
  EXPECT_TRUE(file->Intact());
}

// The guard covers pack mappings only: a fault in another mapping ends the process as before.
TEST(MappedFileDeathTest, AFaultOutsideAnyMappedFileStillEndsTheProcess) {
  // In this style the child process runs the test again from its start, so it has a guarded
  // mapping of its own when the fault comes.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TempDir dir;
  // Opened first so that the guard is in place; without it the test would only show the system's
  // usual behaviour.
  const auto guarded = TMappedFile::Open(dir.Write(QStringLiteral("pack.dat"), Pattern(kFileSize, 'a')));
  ASSERT_NE(guarded, nullptr);
  const QString path = dir.Write(QStringLiteral("other.dat"), Pattern(kFileSize, 'b'));
  // The second file is mapped directly and cut to nothing, so reading at 8192, the start of its
  // third 4 KiB page, raises SIGBUS. The pointer is volatile to keep the compiler from dropping a
  // read whose value is unused.
  EXPECT_DEATH(
      {
        const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        const auto* other = static_cast<const volatile char*>(
            mmap(nullptr, kFileSize, PROT_READ, MAP_SHARED, descriptor, 0));
        if (ftruncate(::open(QFile::encodeName(path).constData(), O_WRONLY), 0) == 0) (void)other[2 * 4096];
      },
      "");
}

}  // namespace
