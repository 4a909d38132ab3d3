// Pack entries read in place through a device, and the disk behind the pack.
#include <gtest/gtest.h>

#include <QtEndian>

#include "QtPrinters.h"
#include "TempDir.h"
#include "pack/PackDevice.h"
#include "pack/gPack.h"
#include "platform/Messages.h"
#include "pupilpack/PackWriter.h"
#include "util/uUtils.h"

namespace {

// Gives each test a program folder of its own, where it can place loose files and a pack, and
// reads them back through OpenPackDevice. The pack and the program folder are global state, so the
// destructor has to reset both for the next test.
class PackDeviceTest : public ::testing::Test {
 protected:
  PackDeviceTest() { SetProgramFolder(dir_.Path()); }
  ~PackDeviceTest() override {
    // dir_ is destroyed after this body, so the pack is closed while its folder still exists.
    ClosePack();
    SetProgramFolder(QString());
  }
  void Open(const QByteArray& pack) {
    dir_.Write("interface.dat", pack);
    // A failed assertion leaves this helper and not the test that called it; the test runs on
    // without an open pack.
    ASSERT_TRUE(OpenPack(dir_.Path() + "interface.dat"));
  }
  static QByteArray ReadAll(const QString& name) {
    const std::unique_ptr<QIODevice> device = OpenPackDevice(name);
    // A missing device would otherwise look like an empty file, because both give an empty array
    // in the return below.
    EXPECT_NE(device, nullptr) << name.toStdString();
    return device ? device->readAll() : QByteArray();
  }
  TempDir dir_;
  platform::MessageCapture messages_;
};

// Fifty-six plain ASCII bytes, each one character, so positions in the text are also byte offsets.
const QByteArray kText = "The quick brown fox jumps over the lazy dog, 0123456789.";

// Covers a plain entry, a scrambled one, one with the flag value 2, which reads as plain text, and
// an empty one. Names match in any case and also with the program folder in front.
TEST_F(PackDeviceTest, EntriesReadAsStoredOrUnscrambledWithTheirExactSize) {
  Open(BuildPack({{"content\\plain.txt", kText, 0},
                  {"content\\mixed.txt", kText, kPackFlagScrambled},
                  {"content\\flag2.txt", kText, 2},
                  {"content\\empty.txt", {}, 0}}));
  for (const char* name : {"content\\plain.txt", "Content\\Mixed.TXT", "content\\flag2.txt"}) {
    const std::unique_ptr<QIODevice> device = OpenPackDevice(QString::fromLatin1(name));
    ASSERT_NE(device, nullptr) << name;
    EXPECT_FALSE(device->isSequential());
    EXPECT_EQ(device->size(), kText.size()) << name;
    EXPECT_EQ(device->readAll(), kText) << name;
  }
  EXPECT_EQ(ReadAll("content\\empty.txt"), QByteArray());
  EXPECT_EQ(ReadAll(ProgramFolder() + "content\\mixed.txt"), kText);
}

// Reads of 7 bytes take the 56 bytes in eight pieces, so unscrambling has to give the right bytes
// from any offset and not just from the start.
TEST_F(PackDeviceTest, ReadsInPiecesAndAfterSeeks) {
  Open(BuildPack({{"a.bin", kText, kPackFlagScrambled}}));
  const std::unique_ptr<QIODevice> device = OpenPackDevice("a.bin");
  ASSERT_NE(device, nullptr);
  QByteArray pieces;
  while (!device->atEnd()) pieces += device->read(7);
  EXPECT_EQ(pieces, kText);
  // Offset 4 is the q of "quick". Reading five bytes moves to 9; the peek there does not move the
  // position, so the next read returns the same six bytes.
  ASSERT_TRUE(device->seek(4));
  EXPECT_EQ(device->read(5), "quick");
  EXPECT_EQ(device->peek(6), " brown");
  EXPECT_EQ(device->read(6), " brown");
  EXPECT_FALSE(device->isWritable());
}

TEST_F(PackDeviceTest, FirstBytesAreWhatAReadGivesAndLeaveTheDeviceWhereItIs) {
  Open(BuildPack({{"plain.txt", kText, 0}, {"scrambled.txt", kText, kPackFlagScrambled}}));
  for (const char* name : {"plain.txt", "scrambled.txt"}) {
    const std::unique_ptr<QIODevice> device = OpenPackDevice(QString::fromLatin1(name));
    // FirstBytes belongs to the pack entry device and not to QIODevice, so the cast also proves
    // that the name was served from the pack.
    const auto* entry = dynamic_cast<const TPackEntryDevice*>(device.get());
    ASSERT_NE(entry, nullptr) << name;
    QByteArray buffer;
    // Nothing, a part, the exact size and 100 bytes too many: the last two both give the whole 56
    // bytes.
    for (const qint64 count : {qint64(0), qint64(9), kText.size(), kText.size() + 100}) {
      EXPECT_EQ(entry->FirstBytes(count, buffer), kText.first(std::min(count, kText.size())))
          << name << " " << count;
    }
    // The readAll below gives the whole text only if none of the four calls has moved the device.
    EXPECT_EQ(device->pos(), 0);
    EXPECT_EQ(device->readAll(), kText) << name;
  }
}

TEST_F(PackDeviceTest, NoFirstBytesOnceThePackFileIsWrittenOver) {
  Open(BuildPack({{"scrambled.txt", kText, kPackFlagScrambled}, {"plain.txt", kText, 0}}));
  const std::unique_ptr<QIODevice> device = OpenPackDevice("plain.txt");
  const auto* entry = dynamic_cast<const TPackEntryDevice*>(device.get());
  ASSERT_NE(entry, nullptr);
  // The device was opened on the full pack; now the file holds three bytes, and the entry's place
  // lies beyond its end. The result is empty, not a shortened piece.
  dir_.Write("interface.dat", "cut");
  QByteArray buffer;
  EXPECT_TRUE(entry->FirstBytes(kText.size(), buffer).isEmpty());
}

// A name found in both places gives the pack's bytes. The disk is searched without regard to case,
// for relative and full names alike, and a name found nowhere, or an empty one, gives a null
// device.
TEST_F(PackDeviceTest, ThePackComesFirstAndTheDiskSecond) {
  dir_.Write("content/in-both.txt", "disk");
  dir_.Write("Loose/Only-Disk.TXT", "loose");
  Open(BuildPack({{"content\\in-both.txt", "pack"}}));
  EXPECT_EQ(ReadAll("content\\in-both.txt"), "pack");
  EXPECT_EQ(ReadAll("loose\\only-disk.txt"), "loose");
  EXPECT_EQ(ReadAll(ProgramFolder() + "LOOSE\\only-disk.txt"), "loose");
  EXPECT_EQ(OpenPackDevice("content\\nowhere.txt"), nullptr);
  EXPECT_EQ(OpenPackDevice(""), nullptr);
}

TEST_F(PackDeviceTest, AnEntryRunningPastTheEndOfThePackGivesNoDeviceAndThePacksMessage) {
  QByteArray pack = BuildPack({{"a.txt", kText}});
  // The record's size field follows its length byte and name.
  const auto directory = qFromLittleEndian<quint32>(pack.constData() + kPackDirectoryOffsetAt);
  // The pack has one record, so it starts at the directory offset: one length byte and the five
  // letters of a.txt put the size field 6 bytes in. A size of 1000000 is far more than the file
  // holds.
  qToLittleEndian<quint32>(1000000, pack.data() + directory + 1 + 5);
  // The pack still opens with the bad record; the fault is reported when that entry is asked for.
  Open(pack);
  EXPECT_EQ(OpenPackDevice("a.txt"), nullptr);
  EXPECT_EQ(messages_.Texts(), QStringList{"Архив повреждён: " + dir_.Path() +
                                           "interface.dat\r\nзапись a.txt выходит за конец файла"});
}

}  // namespace
