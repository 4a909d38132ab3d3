// The pack archive: opening, look-up, reading from the pack or the disk.
#include <QFile>
#include <algorithm>
#include <functional>
#include <random>

#include "PackFixture.h"
#include "QtPrinters.h"
#include "pack/PackDevice.h"
#include "platform/CodePage.h"

namespace {

// Tests the pack, an archive with a header, the entries' bytes and a directory of names, sizes and
// offsets. Most tests write an archive through the fixture, open it and read by name: the name
// becomes a lower-case key, the directory is searched for it, and the disk is tried when the pack
// has no such key. The open pack is shared state seen through PackState, so the order of OpenPack,
// OpenPackOnce and ClosePack decides what a later read finds. Errors arrive as texts in messages,
// which is cleared where a test counts them afresh.
const QString kCrLf = QStringLiteral("\r\n");

QByteArray Cp1251(const char* utf8) { return platform::EncodeCp1251(QString::fromUtf8(utf8)); }

// Byte i is i * 7 + 3 cut to eight bits: 3, 10, 17 and on to 255 at i = 36, then 6. As 7 is odd,
// 256 bytes in a row all differ, so shifted or swapped data shows up.
QByteArray Pattern(int size) {
  QByteArray bytes(size, '\0');
  for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + 3);
  return bytes;
}

// Writes the low byte first, so 0x20 becomes 20 00 00 00. It overwrites in place: the four bytes
// from at on must already exist.
void PutLittleEndian32(QByteArray& bytes, qsizetype at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

QString NotFound(const QString& name) { return QStringLiteral("Не найден файл ") + kCrLf + name; }
QString Damaged(const QString& pack, const QString& what) {
  return QStringLiteral("Архив повреждён: ") + pack + kCrLf + what;
}

using PackArchiveTest = PackFixture;

TEST_F(PackArchiveTest, EntriesComeBackAsStoredOrUnscrambled) {
  struct Case {
    const char* name;
    QByteArray data;
    std::uint8_t flag;
  };
  // Flag 2 differs from the scrambled flag, and its entry comes back just as it is stored. The
  // empty entry checks that unscrambling copes with no bytes.
  const Case cases[] = {
      {"plain.bin", Pattern(200), 0},
      {"scrambled.bin", Pattern(200), kPackFlagScrambled},  // whole blocks and a tail
      {"short.bin", Pattern(5), kPackFlagScrambled},
      {"flag2.bin", Pattern(70), 2},
      {"empty.bin", QByteArray(), kPackFlagScrambled},
  };
  std::vector<PackRecord> records;
  for (const Case& c : cases) records.push_back({c.name, c.data, c.flag});
  QFile file(OpenFixturePack(records));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The raw file is kept beside the read results, to show what was really stored.
  const QByteArray image = file.readAll();

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(QString::fromLatin1(c.name)), c.data);
    const TData& record = PackState().directory[FindPackEntry(QString::fromLatin1(c.name))];
    QByteArray stored = c.data;
    // XOR with the same mask undoes itself, so applying it to the plain bytes gives the stored
    // ones.
    if (c.flag == kPackFlagScrambled)
      for (char& b : stored) b = static_cast<char>(b ^ kPackScrambleMask);
    // Reading back alone would also pass if nothing were ever scrambled, so the bytes in the file
    // are compared too.
    EXPECT_EQ(image.mid(record.offset, record.size), stored);
  }
  EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(PackArchiveTest, LaterRecordHidesEarlierOne) {
  OpenFixturePack({{"a.txt", "first"}, {"b.txt", "other"}, {"a.txt", "second"}});
  // Indexes count from 0 in record order, so the second a.txt is 2. The hidden first one still
  // counts as an entry.
  EXPECT_EQ(FindPackEntry(QStringLiteral("a.txt")), 2);
  EXPECT_EQ(Read(QStringLiteral("a.txt")), "second");
  EXPECT_EQ(PackState().entryCount, 3);
}

TEST_F(PackArchiveTest, RequestsAreLowerCasedButRecordsAreNot) {
  dir.Write(QStringLiteral("prog/Content/Upper.txt"), "disk");
  OpenFixturePack(
      {{"content\\a.txt", "a"}, {"Content\\Upper.txt", "pack"}, {Cp1251("глава\\текст.htm"), "cyrillic"}});
  EXPECT_EQ(Read(QStringLiteral("CONTENT\\A.Txt")), "a");
  EXPECT_EQ(Read(QStringLiteral("Глава\\ТЕКСТ.htm")), "cyrillic");
  EXPECT_EQ(FindPackEntry(QStringLiteral("Content\\Upper.txt")), -1);
  EXPECT_EQ(Read(QStringLiteral("Content\\Upper.txt")), "disk");
  EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(PackArchiveTest, AbsoluteRequestUnderPackFolderUsesRelativeKey) {
  OpenFixturePack({{"content\\img\\a.gif", "gif"}});
  const QString name = Prog() + QStringLiteral("Content\\Img\\A.gif");
  EXPECT_EQ(PackKeyOf(name), "content\\img\\a.gif");
  EXPECT_EQ(Read(name), "gif");
  // The folder is matched without regard to case before it is cut off.
  EXPECT_EQ(Read(Prog().toUpper() + QStringLiteral("content\\img\\a.gif")), "gif");
}

TEST(StripPackFolder, RemovesFolderOnlyFromAbsoluteNamesUnderIt) {
  struct Case {
    const char* name;
    const char* folder;
    const char* expected;
  };
  const Case cases[] = {
      {"C:\\Prog\\Content\\Img\\A.gif", "C:\\Prog\\", "Content\\Img\\A.gif"},
      {"c:\\PROG\\a.txt", "C:\\Prog\\", "a.txt"},
      {"/srv/prog/content\\a.txt", "/srv/prog/", "content\\a.txt"},
      {"/srv/prog\\content\\a.txt", "/srv/prog/", "content\\a.txt"},
      {"content\\a.txt", "C:\\Prog\\", "content\\a.txt"},
      {"C:\\P", "C:\\Prog\\", "C:\\P"},
      {"C:\\a.txt", "", "C:\\a.txt"},
      {"", "C:\\Prog\\", ""},
      // Same length, other folder: cutting would name the pack's content\a.txt.
      {"D:\\Else\\content\\a.txt", "C:\\Prog\\", "D:\\Else\\content\\a.txt"},
      {"/srv/else/content\\a.txt", "/srv/prog/", "/srv/else/content\\a.txt"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StripPackFolder(QString::fromUtf8(c.name), QString::fromUtf8(c.folder)),
              QString::fromUtf8(c.expected))
        << c.name << " in " << c.folder;
}

TEST_F(PackArchiveTest, AbsoluteNameOutsidePackFolderIsReadFromDisk) {
  const QString outside = dir.Write(QStringLiteral("else/content/a.txt"), "outside");
  OpenFixturePack({{"content\\a.txt", "pack"}});
  // else/ and prog/ are equally long, so a cut by length alone would leave content\a.txt and
  // wrongly give the pack's bytes. The check keeps that trap in place if the folders are renamed.
  ASSERT_EQ(Prog().size(), (dir.Path() + QStringLiteral("else/")).size());
  EXPECT_EQ(Read(dir.Path() + QStringLiteral("else/content\\a.txt")), "outside");
  EXPECT_EQ(Read(outside), "outside");
}

TEST(ResolveDiskPath, JoinsRelativeNamesToTheBase) {
  struct Case {
    const char* name;
    const char* base;
    const char* expected;
  };
  const Case cases[] = {
      {"content\\a.txt", "C:\\Prog\\", "C:\\Prog\\content\\a.txt"},
      {"content/img/a.gif", "C:\\Prog", "C:\\Prog\\content\\img\\a.gif"},
      {"..\\a.txt", "C:\\Prog\\Sub\\", "C:\\Prog\\a.txt"},
      {"..\\..\\a.txt", "C:\\Prog\\Sub\\", "C:\\a.txt"},
      {"../a.txt", "C:\\Prog\\Sub\\", "C:\\Prog\\a.txt"},
      // Only the text after the last "..\" is kept.
      {"x\\..\\a.txt", "C:\\Prog\\Sub\\", "C:\\Prog\\a.txt"},
      // A "..\" that ends the name is not counted.
      {"a\\..\\", "C:\\Prog\\", "C:\\Prog\\a\\..\\"},
      {"C:\\abs.txt", "C:\\Prog\\", "C:\\abs.txt"},
      {"/abs/a.txt", "/base/", "/abs/a.txt"},
      {"content\\a.txt", "/base/", "/base/content\\a.txt"},
      {"..\\a.txt", "/base/sub/", "/base/a.txt"},
      {"..\\..\\..\\a.txt", "/base/", "/a.txt"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ResolveDiskPath(QString::fromUtf8(c.name), QString::fromUtf8(c.base)),
              QString::fromUtf8(c.expected))
        << c.name << " from " << c.base;
}

TEST_F(PackArchiveTest, ResolveDiskPathWithoutBaseUsesProgramFolder) {
  EXPECT_EQ(ResolveDiskPath(QStringLiteral("a\\b.txt"), {}), Prog() + QStringLiteral("a\\b.txt"));
}

TEST_F(PackArchiveTest, ForwardSlashesMissThePackButFindTheDisk) {
  OpenFixturePack({{"content\\a.txt", "pack"}});
  // Keys are compared with their separators as given, and the record has a backslash.
  EXPECT_EQ(FindPackEntry(QStringLiteral("content/a.txt")), -1);
  EXPECT_TRUE(Read(QStringLiteral("content/a.txt")).isEmpty());
  EXPECT_EQ(messages.Texts(), QStringList{NotFound(QStringLiteral("content/a.txt"))});
  // The same request now succeeds from the disk, although the file's name there has capitals.
  dir.Write(QStringLiteral("prog/Content/A.txt"), "disk");
  EXPECT_EQ(Read(QStringLiteral("content/a.txt")), "disk");
}

TEST_F(PackArchiveTest, LeadingParentPartReadsFromAboveThePackFolder) {
  dir.Write(QStringLiteral("Other.txt"), "above");
  OpenFixturePack({{"a.txt", "pack"}});
  // The climb starts at the pack's folder, prog, and so lands where Other.txt was written.
  EXPECT_EQ(Read(QStringLiteral("..\\other.txt")), "above");
}

TEST_F(PackArchiveTest, PackIsPreferredAndDiskServesTheRest) {
  dir.Write(QStringLiteral("prog/a.txt"), "disk a");
  dir.Write(QStringLiteral("prog/b.txt"), "disk b");
  OpenFixturePack({{"a.txt", "pack a"}});
  EXPECT_EQ(Read(QStringLiteral("a.txt")), "pack a");
  // An absolute name under the pack's folder does not bypass the pack, even though that very file
  // is on the disk.
  EXPECT_EQ(Read(Prog() + QStringLiteral("a.txt")), "pack a");
  EXPECT_EQ(Read(QStringLiteral("b.txt")), "disk b");
  // With the pack closed, the name that it served a moment ago is read from the disk.
  ClosePack();
  EXPECT_EQ(Read(QStringLiteral("a.txt")), "disk a");
  EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(PackArchiveTest, MissingFileShowsMessageAndGivesEmptyStream) {
  OpenFixturePack({{"a.txt", "pack"}});
  EXPECT_TRUE(Read(QStringLiteral("Missing\\File.txt")).isEmpty());
  EXPECT_TRUE(Read(QString()).isEmpty());
  // Only one message for two reads: an empty name gives an empty result silently. The message
  // keeps the request's own spelling, not the lower-case key.
  EXPECT_EQ(messages.Texts(), QStringList{NotFound(QStringLiteral("Missing\\File.txt"))});
  EXPECT_EQ(messages.Messages().front().kind, platform::MessageKind::Error);
}

TEST_F(PackArchiveTest, FolderIsNotAFile) {
  dir.Write(QStringLiteral("prog/folder/inner.txt"), "x");
  EXPECT_TRUE(Read(QStringLiteral("folder")).isEmpty());
  EXPECT_EQ(messages.Texts(), QStringList{NotFound(QStringLiteral("folder"))});
  EXPECT_FALSE(PackFileExists(QStringLiteral("folder")));
}

TEST_F(PackArchiveTest, ReadingIntoABufferReplacesItsContent) {
  OpenFixturePack({{"a.txt", "first file"}, {"b.txt", "second"}});
  QBuffer buffer;
  ReadPackFile(buffer, QStringLiteral("a.txt"));
  // Moves the position to 3, so that the check for 0 below means something.
  buffer.read(3);
  // This copy shares its storage with the buffer, so a reader that reused that storage for the
  // next file would change it.
  const QByteArray taken = buffer.data();
  ReadPackFile(buffer, QStringLiteral("b.txt"));
  EXPECT_EQ(buffer.pos(), 0);
  EXPECT_EQ(buffer.readAll(), "second");
  EXPECT_EQ(taken, "first file");  // bytes taken from the buffer before are not written over
}

TEST_F(PackArchiveTest, EntryRunningPastTheEndReadsAsNotFoundAndThePackIsSaidDamagedOnce) {
  struct Case {
    const char* what;
    std::uint32_t offset;
    std::uint32_t size;
  };
  const QByteArray built = BuildPack({{"big.bin", Pattern(100)}});
  const auto fileSize = static_cast<std::uint32_t>(built.size());
  // The directory follows the header and the entry's 100 bytes, so its only record begins here.
  const qsizetype recordAt = kPackHeaderSize + 100;
  // Skips the length byte and the seven characters of big.bin. The size stands here and the offset
  // four bytes further on.
  const qsizetype sizeAt = recordAt + 1 + 7;
  // The first case ends at fileSize + 1. In the third, 0xFFFFFFF0 + 0x20 wraps to 0x10 in 32 bits,
  // which would look like a place inside the file, so the check has to add in a wider type or
  // subtract.
  const Case cases[] = {
      {"one byte too many", kPackHeaderSize, fileSize - kPackHeaderSize + 1},
      {"offset beyond the end", fileSize + 10, 1},
      {"sum beyond 32 bits", 0xFFFFFFF0u, 0x20u},
      {"both at their maximum", 0xFFFFFFFFu, 0xFFFFFFFFu},
  };
  // This copy must not be used: an entry that is in the directory but broken reads as not found,
  // without a fall back to the disk.
  dir.Write(QStringLiteral("prog/big.bin"), "disk copy");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QByteArray pack = built;
    PutLittleEndian32(pack, sizeAt, c.size);
    PutLittleEndian32(pack, sizeAt + 4, c.offset);
    const QString path = dir.Write(QStringLiteral("prog/interface.dat"), pack);
    // A record with impossible bounds does not keep the pack from opening; it is found out when
    // the entry is read.
    ASSERT_TRUE(OpenPack(path));
    messages.Clear();
    // Read twice on purpose: the damage is told at the first read only, the missing file at both.
    EXPECT_TRUE(Read(QStringLiteral("big.bin")).isEmpty());
    EXPECT_TRUE(Read(QStringLiteral("big.bin")).isEmpty());
    const QString notFound = NotFound(QStringLiteral("big.bin"));
    EXPECT_EQ(messages.Texts(),
              QStringList({Damaged(path, QStringLiteral("запись big.bin выходит за конец файла")), notFound,
                           notFound}));
  }
}

TEST_F(PackArchiveTest, EntryEndingAtTheEndOfTheFileIsRead) {
  QByteArray pack = BuildPack({{"tail.bin", Pattern(10)}});
  // After the header and ten data bytes come the length byte and the eight characters of tail.bin,
  // then the size to overwrite.
  const qsizetype sizeAt = kPackHeaderSize + 10 + 1 + 8;
  // The entry covers its own bytes and the whole directory after them.
  PutLittleEndian32(pack, sizeAt, static_cast<std::uint32_t>(pack.size() - kPackHeaderSize));
  ASSERT_TRUE(OpenPack(dir.Write(QStringLiteral("prog/interface.dat"), pack)));
  // Offset plus size equals the file's length exactly, the largest end that is still accepted.
  EXPECT_EQ(Read(QStringLiteral("tail.bin")), pack.mid(kPackHeaderSize));
  EXPECT_TRUE(messages.Texts().isEmpty());
}

// An archive image with the outcome of opening it. The messages are compared as a whole list, so
// an extra one fails the case as a missing one does.
struct OpenCase {
  const char* what;
  QByteArray bytes;
  bool opens;
  QStringList messages;
};

// Builds the signature, four zero bytes and the directory offset with its low byte first, 3 + 4 +
// 8 = 15 bytes. No directory is added; the cases append their own.
QByteArray HeaderWithOffset(std::uint64_t offset) {
  QByteArray header = QByteArray("BMA") + QByteArray(4, '\0');
  for (int i = 0; i < 8; ++i) header.append(static_cast<char>(offset >> (8 * i)));
  return header;
}

QByteArray RandomBytes(int size, unsigned seed) {
  std::mt19937 random(seed);
  QByteArray bytes(size, '\0');
  for (char& b : bytes) b = static_cast<char>(random());
  // Makes sure that chance cannot produce the signature, whatever the seed. The size must be at
  // least 1.
  bytes[0] = 'X';
  return bytes;
}

TEST_F(PackArchiveTest, BadPackFilesDoNotOpen) {
  const QString badSignature = QStringLiteral("Неверная сигнатура архива");
  // Known before the file is written because the damage messages quote the path.
  const QString packPath = Prog() + QStringLiteral("interface.dat");
  const QString cutShort = Damaged(packPath, QStringLiteral("каталог выходит за конец файла"));
  // A whole record: the length 5, the name and nine zero bytes, so size and offset are 0. The
  // literal is split because the a would otherwise be read as another digit of the \x escape.
  const QByteArray record = QByteArray(
                                "\x05"
                                "a.txt",
                                6) +
                            QByteArray(9, '\0');
  QByteArray wrongSignature = BuildPack({{"a.txt", "x"}});
  // Spoils one byte of the signature in an otherwise whole pack.
  wrongSignature[2] = 'X';
  // An empty file opens as a pack without entries and says nothing, but a header with no directory
  // after it is refused. Only the low 32 bits of the directory offset count, so the last case
  // opens despite its high half.
  const OpenCase cases[] = {
      {"empty file", QByteArray(), true, {}},
      {"directory offset at the end", HeaderWithOffset(kPackHeaderSize), false, {cutShort}},
      {"directory offset beyond the end", HeaderWithOffset(100) + record, false, {cutShort}},
      {"shorter than the header",
       QByteArray("BMA\0", 4),
       false,
       {Damaged(packPath, QStringLiteral("файл короче заголовка"))}},
      {"record cut short", HeaderWithOffset(kPackHeaderSize) + record.left(8), false, {cutShort}},
      {"name length past the end",
       HeaderWithOffset(kPackHeaderSize) + QByteArray("\xFF"
                                                      "abc",
                                                      4),
       false,
       {cutShort}},
      {"wrong signature", wrongSignature, false, {badSignature}},
      {"random bytes", RandomBytes(4000, 7), false, {badSignature}},
      {"high half of the directory offset ignored",
       HeaderWithOffset(0x1234567800000000ull | kPackHeaderSize) + record,
       true,
       {}},
  };
  dir.Write(QStringLiteral("prog/a.txt"), "disk");
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.what);
    messages.Clear();
    const QString path = dir.Write(QStringLiteral("prog/interface.dat"), c.bytes);
    ASSERT_EQ(path, packPath);
    EXPECT_EQ(OpenPack(path), c.opens);
    EXPECT_EQ(messages.Texts(), c.messages);
    EXPECT_EQ(PackState().packFileName, c.opens ? path : QString());
    EXPECT_EQ(PackState().entryCount, static_cast<int>(PackState().directory.size()));
    // Where the record was loaded, a.txt is its zero-size entry and hides the disk file. A refused
    // or empty pack has no such entry, and the disk answers.
    EXPECT_EQ(Read(QStringLiteral("a.txt")),
              c.opens && !c.bytes.isEmpty() ? QByteArray() : QByteArray("disk"));
    // Lets the next case start with no pack open, so its result does not hang on this one.
    ClosePack();
  }
}

TEST_F(PackArchiveTest, PackFileExistsLooksInPackAndOnDisk) {
  dir.Write(QStringLiteral("prog/On_Disk.txt"), "disk");
  dir.Write(QStringLiteral("elsewhere/abs.txt"), "abs");
  OpenFixturePack({{"content\\in_pack.txt", "pack"}});
  struct Case {
    QString name;
    bool exists;
  };
  // A leading backslash does not stop a disk file from being found. content/in_pack.txt fails
  // because its slash misses the record and the disk has no copy.
  const Case cases[] = {
      {QStringLiteral("content\\in_pack.txt"), true},
      {QStringLiteral("CONTENT\\IN_PACK.TXT"), true},
      {QStringLiteral("on_disk.txt"), true},
      {QStringLiteral("\\on_disk.txt"), true},
      {Prog() + QStringLiteral("Content\\In_Pack.txt"), true},
      {Prog() + QStringLiteral("on_disk.txt"), true},
      {dir.Path() + QStringLiteral("elsewhere/abs.txt"), true},
      {QStringLiteral("content/in_pack.txt"), false},
      {QStringLiteral("nowhere.txt"), false},
      {Prog() + QStringLiteral("nowhere.txt"), false},
      {QString(), false},
  };
  for (const Case& c : cases) EXPECT_EQ(PackFileExists(c.name), c.exists) << c.name.toStdString();
  // Unlike a read, asking whether a file exists shows no message for a missing one.
  EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(PackArchiveTest, OpeningAnotherPackReplacesTheOpenOne) {
  const QString first = OpenFixturePack({{"a.txt", "first"}});
  EXPECT_EQ(PackState().packFolder, Prog());

  // A file that cannot be opened leaves the current pack in use, as the next two lines check.
  EXPECT_FALSE(OpenPack(dir.Path() + QStringLiteral("missing.dat")));
  EXPECT_EQ(PackState().packFileName, first);
  EXPECT_EQ(Read(QStringLiteral("a.txt")), "first");

  const QString second = OpenFixturePack({{"b.txt", "second"}}, QStringLiteral("other/pack.dat"));
  EXPECT_EQ(PackState().packFileName, second);
  EXPECT_EQ(PackState().packFolder, dir.Path() + QStringLiteral("other/"));
  EXPECT_EQ(FindPackEntry(QStringLiteral("a.txt")), -1);
  EXPECT_EQ(Read(QStringLiteral("b.txt")), "second");

  ClosePack();
  EXPECT_TRUE(PackState().packFileName.isEmpty());
  EXPECT_TRUE(PackState().directory.empty());
  // Closing drops the file name and the directory but keeps the folder.
  EXPECT_EQ(PackState().packFolder, dir.Path() + QStringLiteral("other/"));
}

TEST_F(PackArchiveTest, ReopeningThePackReadsItAfresh) {
  const QString path = OpenFixturePack({{"a.txt", "old"}, {"b.txt", "b"}});
  // Written over the file that is still open as the pack, under the same path.
  dir.Write(QStringLiteral("prog/interface.dat"), BuildPack({{"a.txt", "new"}}));
  ASSERT_TRUE(OpenPack(path));
  EXPECT_EQ(PackState().entryCount, 1);
  EXPECT_EQ(PackState().directory.size(), 1u);
  EXPECT_EQ(Read(QStringLiteral("a.txt")), "new");
}

// The start-up opens the pack before the main window does: the second opening neither reads the
// pack again nor says its damage again, until the pack is closed.
TEST_F(PackArchiveTest, OpeningOnceReadsAndSaysDamageOnceUntilClosed) {
  const QString path = OpenFixturePack({{"a.txt", "old"}, {"b.txt", "b"}});
  dir.Write(QStringLiteral("prog/interface.dat"), BuildPack({{"a.txt", "new"}}));
  EXPECT_TRUE(OpenPackOnce(path));
  // Two is the count from the first opening; the file now holds one entry, so the pack was not
  // read again.
  EXPECT_EQ(PackState().entryCount, 2);
  ClosePack();
  EXPECT_TRUE(OpenPackOnce(path));
  EXPECT_EQ(PackState().entryCount, 1);

  const QString other = dir.Write(QStringLiteral("other/pack.dat"), BuildPack({{"c.txt", "c"}}));
  // A different path is opened at once, with no need to close the current pack.
  EXPECT_TRUE(OpenPackOnce(other));
  EXPECT_EQ(PackState().packFileName, other);

  QByteArray wrongSignature = BuildPack({{"a.txt", "x"}});
  wrongSignature[2] = 'X';
  dir.Write(QStringLiteral("prog/interface.dat"), wrongSignature);
  messages.Clear();
  EXPECT_FALSE(OpenPackOnce(path));
  // A failure is remembered as well: the second call returns false without repeating the message.
  EXPECT_FALSE(OpenPackOnce(path));
  EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Неверная сигнатура архива")});
  ClosePack();
  EXPECT_FALSE(OpenPackOnce(path));
  // Closing cleared what was remembered, so the same file was tried again and its message came a
  // second time.
  EXPECT_EQ(messages.Texts().size(), 2);

  const QString missing = dir.Path() + QStringLiteral("missing.dat");
  EXPECT_FALSE(OpenPackOnce(missing));
  EXPECT_FALSE(OpenPackOnce(missing));
}

// Packs with many repeated names: the index must give the backward scan's answer for every name.
TEST_F(PackArchiveTest, IndexAgreesWithBackwardScan) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    // Besides the random names, the set has the empty name and one of 255 characters, the most a
    // one-byte length can give.
    std::vector<QByteArray> names = {QByteArray(), QByteArray(255, 'z'), Cp1251("глава\\текст.htm")};
    for (int i = 0; i < 400; ++i) {
      QByteArray name(static_cast<int>(random() % 40), '\0');
      for (char& c : name) c = static_cast<char>("ab\\.\xe0\xff"[random() % 6]);
      names.push_back(name);
    }
    std::vector<PackRecord> records;
    // With 3000 records drawn from 403 names, a name comes up about seven times on average.
    for (int i = 0; i < 3000; ++i) records.push_back({names[random() % names.size()], QByteArray::number(i)});
    OpenFixturePack(records);

    int hidden = 0;
    for (const QByteArray& name : names) {
      // The scan is the reference: it goes by the records themselves, and the index must agree
      // with it.
      const int byScan = FindPackEntryByScan(name);
      EXPECT_EQ(FindPackEntryKey(name), byScan) << name.toHex().toStdString();
      const auto first =
          std::find_if(records.begin(), records.end(), [&](const PackRecord& r) { return r.name == name; });
      // Counts the names whose first record is not the one found, that is, names where a later
      // record hides an earlier.
      if (first != records.end() && first - records.begin() != byScan) ++hidden;
      // No name in the set contains a q, so the longer name must be missed by both ways of
      // searching.
      EXPECT_EQ(FindPackEntryKey(name + 'q'), -1);
      EXPECT_EQ(FindPackEntryByScan(name + 'q'), -1);
    }
    EXPECT_GT(hidden, 100);  // the packs really do repeat names
  }
}

// Names are turned into keys and hashed eight characters at a time: every length and the characters
// on either side of the letters must find what the key finds.
TEST_F(PackArchiveTest, NamesInAnyCaseFindTheRecordOfTheirKeyAtEveryLength) {
  // @ and [ stand just outside A to Z, and the backquote and { just outside a to z. A range check
  // off by one would add 0x20 to @ (0x40) and make it a backquote (0x60), finding the wrong key.
  const QString alphabet = QStringLiteral("@AMZ[`amz{\\.09_~\x7f");
  std::mt19937 random(5);
  std::vector<QString> names;
  // Lengths 0 to 40 give from none to five whole groups of eight, with each possible remainder of
  // 0 to 7.
  for (int length = 0; length <= 40; ++length) {
    QString name;
    for (int i = 0; i < length; ++i) name += alphabet[random() % alphabet.size()];
    names.push_back(name);
  }
  names.push_back(QStringLiteral("Глава\\Текст%1.HTM").arg(QString(20, QLatin1Char('X'))));
  std::vector<PackRecord> records;
  // Records are not lower-cased when a pack is read, so they have to be stored as keys for the
  // requests to match.
  for (const QString& name : names) records.push_back({platform::LowerCp1251(platform::EncodeCp1251(name)), "x"});
  OpenFixturePack(records);
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i].toStdString());
    QString mixed = names[i];
    for (QChar& c : mixed) c = random() % 2 ? c.toUpper() : c.toLower();
    // Compared with the scan and not with i, because short names can coincide and then the later
    // record wins.
    EXPECT_EQ(FindPackEntry(mixed), FindPackEntryByScan(records[i].name));
    EXPECT_EQ(FindPackEntry(mixed + QLatin1Char('q')), FindPackEntryByScan(records[i].name + 'q'));
  }
}

// The vector, streaming and byte-wise parts of the XOR meet at block, line and size bounds: every
// byte comes out once, and the bytes around the target stay as they were.
TEST(ScramblePackBytes, XorsEveryByteAtEveryAlignmentAndSize) {
  // The sizes lie on both sides of 64, 128 and the streaming threshold, where one way of copying
  // hands over to another.
  const std::int64_t sizes[] = {0, 1, 7, 63, 64, 127, 128, 129, 1000, kPackStreamingFrom - 1,
                                kPackStreamingFrom, kPackStreamingFrom + 77};
  const int targetOffsets[] = {0, 1, 63};
  constexpr int kGuard = 64;
  std::mt19937_64 random(7);
  // Room for the longest size and for the five bytes by which the source is shifted.
  QByteArray source(kPackStreamingFrom + 77 + 5, Qt::Uninitialized);
  for (char& b : source) b = static_cast<char>(random());
  for (const std::int64_t size : sizes)
    for (const int offset : targetOffsets) {
      SCOPED_TRACE(testing::Message() << "size " << size << ", target offset " << offset);
      const char* from = source.constData() + 5;
      // The target is filled with a known byte and has at least 64 spare bytes at each end, so a
      // write outside the range leaves a trace.
      QByteArray target(size + offset + 2 * kGuard, '\x5C');
      ScramblePackBytes(from, target.data() + kGuard + offset, size);
      QByteArray expected(target.size(), '\x5C');
      char* scrambled = expected.data() + kGuard + offset;
      for (std::int64_t i = 0; i < size; ++i) scrambled[i] = static_cast<char>(from[i] ^ kPackScrambleMask);
      // Compares the whole arrays, spare bytes included. Given as a truth value, a mismatch does
      // not print the large contents.
      EXPECT_TRUE(target == expected);
    }
}

TEST_F(PackArchiveTest, ReadPackEntryRejectsIndexOutsideTheDirectory) {
  OpenFixturePack({{"a.txt", "a"}});
  QByteArray bytes = "stale";
  EXPECT_FALSE(ReadPackEntry(1, bytes));
  // A failed read must empty the caller's array, so that old bytes are not taken for the entry's.
  EXPECT_TRUE(bytes.isEmpty());
  EXPECT_FALSE(ReadPackEntry(-1, bytes));
  EXPECT_TRUE(ReadPackEntry(0, bytes));
  EXPECT_EQ(bytes, "a");
}

}  // namespace

namespace {

constexpr int kEntrySize = 5 * 4096;  // several pages, so that a cut leaves some of them unbacked

// A course update copied over the pack in place while the program runs: the next read says once that
// the pack has changed, every name it held reads as not found, and what was handed out before reads
// on without a fault.
TEST_F(PackArchiveTest, APackChangedUnderTheProgramReadsAsNotFoundWithoutAFault) {
  struct Case {
    const char* what;
    std::function<void(const QString& path)> change;
  };
  const Case cases[] = {
      {"cut short", [](const QString& path) { ASSERT_TRUE(QFile::resize(path, 100)); }},
      {"written over in place by a shorter pack",
       [](const QString& path) {
         QFile file(path);
         // The same file is emptied and filled again, not replaced by another, so what the program
         // still holds of it sees the change.
         ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
         const QByteArray update = BuildPack({{"a.bin", "new"}});
         ASSERT_EQ(file.write(update), update.size());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path =
        OpenFixturePack({{"a.bin", Pattern(kEntrySize)}, {"b.bin", Pattern(kEntrySize), kPackFlagScrambled}});
    // Both this and the device below are taken before the change, to be used after it.
    const TPackBytes handedOut = ReadPackBytes(QStringLiteral("a.bin"));
    const std::unique_ptr<QIODevice> device = OpenPackDevice(QStringLiteral("b.bin"));
    ASSERT_NE(device, nullptr);
    messages.Clear();
    c.change(path);

    EXPECT_TRUE(Read(QStringLiteral("a.bin")).isEmpty());
    EXPECT_TRUE(ReadPackBytes(QStringLiteral("b.bin")).IsEmpty());
    // Opening a device on a lost entry gives null without a message: the list below names a.bin
    // once, for Read, and b.bin once, for ReadPackBytes.
    EXPECT_EQ(OpenPackDevice(QStringLiteral("a.bin")), nullptr);
    EXPECT_EQ(messages.Texts(),
              QStringList({Damaged(path, QStringLiteral("файл архива изменён или укорочен во время работы программы")),
                           NotFound(QStringLiteral("a.bin")), NotFound(QStringLiteral("b.bin"))}));
    // Copying touches every page of the old bytes, including those cut from the file. Only the
    // size is checked, as the contents may have changed.
    EXPECT_EQ(handedOut.View().toByteArray().size(), kEntrySize);
    EXPECT_TRUE(device->readAll().isEmpty());
    // The bytes and the device are still alive here and are released only after the pack is
    // closed.
    ClosePack();
  }
}

TEST_F(PackArchiveTest, BytesHandedOutStayValidThroughClosingReopeningAndLaterReads) {
  const QByteArray plain = Pattern(kEntrySize);
  const QByteArray first = Pattern(300);
  // Starts with byte 139 where first starts with 3, so if the two shared a buffer, the comparison
  // of first at the end would fail.
  const QByteArray second = Pattern(kEntrySize).right(200);
  const QString path = OpenFixturePack({{"plain.bin", plain},
                                        {"first.bin", first, kPackFlagScrambled},
                                        {"second.bin", second, kPackFlagScrambled}});
  const TPackBytes inPlace = ReadPackBytes(QStringLiteral("plain.bin"));
  const TPackBytes unscrambled = ReadPackBytes(QStringLiteral("first.bin"));
  // The thread's buffer is held by the bytes above: the next scrambled entry goes elsewhere.
  EXPECT_EQ(ReadPackBytes(QStringLiteral("second.bin")).View(), second);
  ClosePack();
  ASSERT_TRUE(OpenPack(path));
  EXPECT_EQ(ReadPackBytes(QStringLiteral("second.bin")).View(), second);
  // From here on no pack is open, and the bytes held since before the first closing must still
  // read the same.
  ClosePack();
  EXPECT_EQ(inPlace.View(), plain);
  EXPECT_EQ(unscrambled.View(), first);
  EXPECT_EQ(unscrambled.Borrowed(), first);
  EXPECT_TRUE(messages.Texts().isEmpty());
}

}  // namespace
