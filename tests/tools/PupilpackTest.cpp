// The pack tool, run as course authors run it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <random>

#include "TempDir.h"
#include "pack/gPack.h"
#include "platform/CodePage.h"
#include "pupilpack/PackWriter.h"
#include "search/SearchIndex.h"

namespace {

// One finished run of a program. exitCode stays -1 when the process did not end normally, so it
// matches neither the 0 nor the 1 that the tests expect. out holds raw bytes because extract
// writes file contents there; err is decoded so that Russian messages compare as text.
struct ToolRun {
  int exitCode = -1;
  QByteArray out;
  QString err;
};

// The tool of the same build: PUPILBENCH_BIN under CTest, else beside the test program.
QString ToolPath() {
  const QString bin = qEnvironmentVariable("PUPILBENCH_BIN", QCoreApplication::applicationDirPath());
  return bin + QStringLiteral("/pupilpack");
}

// Waits up to 60 seconds. QProcess gathers both streams while it waits, so an extract of several
// megabytes does not block on a full pipe. The check is an EXPECT because ASSERT returns without a
// value and compiles only in void functions.
ToolRun Pupilpack(const QStringList& args) {
  QProcess process;
  process.start(ToolPath(), args);
  EXPECT_TRUE(process.waitForFinished(60000)) << args.join(' ').toStdString();
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
}

// The fixed seed gives the same bytes in each run, so a failure repeats. The bytes may take any
// value, zero and line ends included, which shows whether contents pass through the tool
// unchanged.
QByteArray RandomBytes(int size, unsigned seed) {
  std::mt19937 random(seed);
  QByteArray bytes(size, '\0');
  for (char& b : bytes) b = static_cast<char>(random());
  return bytes;
}

// One line on standard error, beginning with the tool's name.
void ExpectOneLineError(const ToolRun& run, const QString& part) {
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.startsWith(QStringLiteral("pupilpack: "))) << run.err.toStdString();
  // A second line, or a message without its line end, fails here.
  EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(part)) << run.err.toStdString() << " lacks " << part.toStdString();
}

// One line of the list command. offset counts from the start of the pack file, and flag is 1 for a
// scrambled entry.
struct Listed {
  qint64 size;
  qint64 offset;
  int flag;
};

// Fields are name, size, offset and flag, split by tabs. SkipEmptyParts drops the empty piece
// after the last line feed, so empty output gives no records.
std::vector<std::pair<QString, Listed>> ParseList(const QByteArray& out) {
  std::vector<std::pair<QString, Listed>> records;
  for (const QString& line : QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QStringList fields = line.split(QLatin1Char('\t'));
    EXPECT_EQ(fields.size(), 4) << line.toStdString();
    // A line of another shape has already failed the test; leaving it out keeps fields[3] within
    // the list.
    if (fields.size() == 4)
      records.push_back({fields[0], {fields[1].toLongLong(), fields[2].toLongLong(), fields[3].toInt()}});
  }
  return records;
}

// GoogleTest makes a new fixture object for each test, so each gets its own TempDir and no pack or
// course file carries over. Names are joined straight onto Path(), which therefore has to end with
// a slash.
class PupilpackTest : public ::testing::Test {
 protected:
  QString Pack() const { return dir.Path() + QStringLiteral("course.dat"); }
  QString Source() const { return dir.Path() + QStringLiteral("course/"); }
  TempDir dir;
};

TEST_F(PupilpackTest, CreateListExtractGiveBackEveryFile) {
  struct File {
    const char* path;  // relative to the course folder
    QByteArray bytes;
    // The relative path as the pack must hold it: lower case, Cyrillic letters included, with
    // backslashes for slashes.
    const char* packName;
    int flag;
  };
  const File files[] = {
      {"Content/Index.htm", "<html>index</html>", "content\\index.htm", 0},
      {"Content/Img/Pic.GIF", RandomBytes(100000, 1), "content\\img\\pic.gif", 1},
      {"Глава 1/Текст.HTM", QString::fromUtf8("Текст главы").toUtf8(), "глава 1\\текст.htm", 1},
      {"data/big.bin", RandomBytes(3 << 20, 2), "data\\big.bin", 0},  // more than one copy chunk
      {"empty.txt", QByteArray(), "empty.txt", 0},
      {".hidden", "h", ".hidden", 0},
  };
  for (const File& f : files) dir.Write(QStringLiteral("course/") + QString::fromUtf8(f.path), f.bytes);

  const ToolRun create = Pupilpack({QStringLiteral("create"), Source(), Pack(), QStringLiteral("--scramble"),
                                    QStringLiteral("content/*/*.gif"), QStringLiteral("--scramble"),
                                    QStringLiteral("ГЛАВА 1/*")});
  ASSERT_EQ(create.exitCode, 0) << create.err.toStdString();

  const ToolRun list = Pupilpack({QStringLiteral("list"), Pack()});
  ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
  const auto records = ParseList(list.out);
  ASSERT_EQ(records.size(), std::size(files));
  // The order is that of the Windows-1251 bytes, not of Unicode. The two differ for ё, which is
  // 0xB8 and sorts before а (0xE0), while in Unicode it comes after я.
  EXPECT_TRUE(std::is_sorted(records.begin(), records.end(), [](const auto& a, const auto& b) {
    return platform::EncodeCp1251(a.first) < platform::EncodeCp1251(b.first);
  }));
  QFile packFile(Pack());
  ASSERT_TRUE(packFile.open(QIODevice::ReadOnly));
  const QByteArray image = packFile.readAll();

  for (const File& f : files) {
    SCOPED_TRACE(f.path);
    const QString name = QString::fromUtf8(f.packName);
    const auto record =
        std::find_if(records.begin(), records.end(), [&](const auto& r) { return r.first == name; });
    // A missing name ends the test here, before the end iterator could be dereferenced.
    ASSERT_NE(record, records.end());
    EXPECT_EQ(record->second.size, f.bytes.size());
    EXPECT_EQ(record->second.flag, f.flag);
    const QByteArray stored = image.mid(record->second.offset, record->second.size);
    // Scrambling must change the stored bytes but not their number, and plain files are stored as
    // they are. An empty file has nothing to change, so it compares equal whatever its flag.
    EXPECT_EQ(stored == f.bytes, f.flag == 0 || f.bytes.isEmpty());

    // Extract takes no option for scrambled entries; it has to restore them from the flag in the
    // pack.
    const ToolRun extract = Pupilpack({QStringLiteral("extract"), Pack(), name});
    EXPECT_EQ(extract.exitCode, 0) << extract.err.toStdString();
    EXPECT_TRUE(extract.out == f.bytes);
  }

  // The name is given in upper case to show that lookup ignores case, and -o sends the bytes to a
  // file instead of standard output.
  const QString out = dir.Path() + QStringLiteral("pic.gif");
  const ToolRun toFile = Pupilpack({QStringLiteral("extract"), Pack(),
                                    QStringLiteral("CONTENT\\IMG\\PIC.GIF"), QStringLiteral("-o"), out});
  EXPECT_EQ(toFile.exitCode, 0) << toFile.err.toStdString();
  QFile extracted(out);
  ASSERT_TRUE(extracted.open(QIODevice::ReadOnly));
  EXPECT_TRUE(extracted.readAll() == files[1].bytes);

  EXPECT_EQ(Pupilpack({QStringLiteral("verify"), Pack()}).exitCode, 0);
}

TEST_F(PupilpackTest, PackInsideTheFolderIsNotPackedIntoItself) {
  dir.Write(QStringLiteral("course/a.txt"), "a");
  const QString inside = Source() + QStringLiteral("interface.dat");
  ASSERT_EQ(Pupilpack({QStringLiteral("create"), Source(), inside}).exitCode, 0);
  // The second run finds the first pack lying in the folder. If create did not leave its own
  // output out, the list below would also show interface.dat.
  ASSERT_EQ(Pupilpack({QStringLiteral("create"), Source(), inside}).exitCode, 0);
  const ToolRun list = Pupilpack({QStringLiteral("list"), inside});
  // The data starts right after the 15-byte header, hence offset 15 for the first entry.
  EXPECT_EQ(list.out, "a.txt\t1\t15\t0\n");
}

// A pack without entries is a file of zero bytes, without even a header, and both list and verify
// must accept it. A file of three bytes, by contrast, is refused as shorter than the header.
TEST_F(PupilpackTest, EmptyFolderGivesTheEmptyPack) {
  QDir().mkpath(Source());
  ASSERT_EQ(Pupilpack({QStringLiteral("create"), Source(), Pack()}).exitCode, 0);
  EXPECT_EQ(QFileInfo(Pack()).size(), 0);
  const ToolRun list = Pupilpack({QStringLiteral("list"), Pack()});
  EXPECT_EQ(list.exitCode, 0);
  EXPECT_TRUE(list.out.isEmpty());
  EXPECT_EQ(Pupilpack({QStringLiteral("verify"), Pack()}).exitCode, 0);
}

TEST_F(PupilpackTest, CreateRefusesNamesThePackCannotHold) {
  struct Case {
    const char* what;
    QStringList files;
    const char* error;  // empty: the pack is made
  };
  // 200 + 1 + 50 + 4 gives a path of 255 bytes, and one more f gives 256. The length is split
  // between folder and file because common Linux file systems allow at most 255 bytes in a single
  // name.
  const QString longFolder(200, QLatin1Char('d'));
  // The last case needs a case-sensitive file system, where Read.me and READ.ME are two files.
  // Both become read.me in the pack.
  const Case cases[] = {
      {"255 bytes", {longFolder + '/' + QString(50, 'f') + QStringLiteral(".txt")}, ""},
      {"256 bytes", {longFolder + '/' + QString(51, 'f') + QStringLiteral(".txt")}, "longer than 255 bytes"},
      {"outside Windows-1251", {QStringLiteral("снег ☃.txt")}, "Windows-1251"},
      {"same name in another case",
       {QStringLiteral("Read.me"), QStringLiteral("READ.ME")},
       "same pack name read.me"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Files of the previous case would be packed again, and the pack made by the 255-byte case
    // would break the later check that a refused create leaves no pack.
    QDir(Source()).removeRecursively();
    QFile::remove(Pack());
    for (const QString& file : c.files) dir.Write(QStringLiteral("course/") + file, "x");
    const ToolRun run = Pupilpack({QStringLiteral("create"), Source(), Pack()});
    if (*c.error == '\0') {
      EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
      continue;
    }
    ExpectOneLineError(run, QString::fromUtf8(c.error));
    EXPECT_FALSE(QFile::exists(Pack()));
  }
}

TEST_F(PupilpackTest, VerifyNamesTheFirstFault) {
  // BuildPack must keep the given order, because the position computed below counts on good.txt's
  // record coming first.
  QByteArray pastEnd = BuildPack({{"good.txt", "fine"}, {"bad.txt", "0123456789"}, {"worse.txt", "x"}});
  // bad.txt's size field: after the header, the data and good.txt's record.
  const qsizetype badSizeAt = kPackHeaderSize + 15 + (1 + 8 + 9) + 1 + 7;
  // The position is 15 + 15 + 18 + 1 + 7 = 56, the lowest byte of the size, so 10 becomes 240. The
  // data starts at 15 + 4 = 19 and would end at 259, in a file of 84 bytes.
  pastEnd[badSizeAt] = static_cast<char>(0xF0);
  QByteArray wrongSignature = BuildPack({{"a.txt", "a"}});
  wrongSignature[0] = 'C';
  // With 15 header bytes and one data byte the only record starts at byte 16, and it now lacks its
  // last byte.
  const QByteArray shortDirectory = BuildPack({{"a.txt", "a"}}).chopped(1);
  struct Case {
    const char* what;
    QByteArray bytes;
    const char* error;
  };
  const Case cases[] = {
      {"entry past the end", pastEnd, "entry bad.txt (offset 19, size 240) runs past the end"},
      {"wrong signature", wrongSignature, "wrong signature"},
      {"directory cut short", shortDirectory, "record at byte 16 runs past the end"},
      {"too short", QByteArray("BMA"), "shorter than the 15-byte header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write(QStringLiteral("course.dat"), c.bytes);
    ExpectOneLineError(Pupilpack({QStringLiteral("verify"), Pack()}), QString::fromUtf8(c.error));
  }
}

TEST_F(PupilpackTest, ReaderFailuresAreOneLineErrors) {
  QByteArray pastEnd = BuildPack({{"a.txt", "abc"}});
  // The size goes from 3 to 127, so the entry would end at byte 142 of a 33-byte file.
  pastEnd[kPackHeaderSize + 3 + 1 + 5] = static_cast<char>(0x7F);  // a.txt's size
  dir.Write(QStringLiteral("past.dat"), pastEnd);
  // These 17 bytes are enough for a header, so the signature is what fails, not the length.
  dir.Write(QStringLiteral("text.dat"), "not a pack at all");
  dir.Write(QStringLiteral("good.dat"), BuildPack({{"a.txt", "abc"}}));
  const QString past = dir.Path() + QStringLiteral("past.dat");
  struct Case {
    QStringList args;
    QString error;
  };
  const Case cases[] = {
      {{QStringLiteral("extract"), past, QStringLiteral("a.txt")},
       QStringLiteral("Архив повреждён: ") + past + QStringLiteral(" запись a.txt выходит за конец файла")},
      {{QStringLiteral("list"), dir.Path() + QStringLiteral("text.dat")},
       QStringLiteral("Неверная сигнатура архива")},
      {{QStringLiteral("extract"), dir.Path() + QStringLiteral("good.dat"), QStringLiteral("b.txt")},
       QStringLiteral("no entry b.txt")},
      {{QStringLiteral("list"), dir.Path() + QStringLiteral("none.dat")}, QStringLiteral("no such file")},
      {{QStringLiteral("create"), dir.Path() + QStringLiteral("no folder"), Pack()},
       QStringLiteral("no such folder")},
      {{QStringLiteral("list")}, QStringLiteral("list takes 1 arguments")},
      {{QStringLiteral("list"), QStringLiteral("--scramble"), QStringLiteral("x"), Pack()},
       QStringLiteral("unexpected option")},
      {{QStringLiteral("pack")}, QStringLiteral("unknown command pack")},
      {{}, QStringLiteral("no command")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const ToolRun run = Pupilpack(c.args);
    ExpectOneLineError(run, c.error);
    // Nothing may reach standard output on failure, or redirected output could pass for an
    // extracted file or a list.
    EXPECT_TRUE(run.out.isEmpty());
  }
}

TEST_F(PupilpackTest, HelpExplainsEveryCommand) {
  const ToolRun help = Pupilpack({QStringLiteral("--help")});
  EXPECT_EQ(help.exitCode, 0);
  for (const char* command :
       {"init DIR", "create DIR OUT [--scramble GLOB]", "list PACK", "extract PACK NAME [-o FILE]", "verify PACK"})
    EXPECT_TRUE(help.out.contains(command)) << command;
}

// The runtime of the same build, started on a course folder with folders of its own for the user's
// files; its messages go to standard error in an unattended run.
ToolRun Pupilbench(const QStringList& args, const QString& userFolder) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Both folders lie below userFolder, which must end with a slash, so a run leaves the settings
  // and data of whoever runs the tests alone. The offscreen platform lets it run without a
  // display.
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), userFolder + QStringLiteral("config"));
  env.insert(QStringLiteral("XDG_DATA_HOME"), userFolder + QStringLiteral("data"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  process.setProcessEnvironment(env);
  // The runtime is looked for beside the pack tool, so PUPILBENCH_BIN steers both.
  process.start(QFileInfo(ToolPath()).path() + QStringLiteral("/pupilbench"), args);
  EXPECT_TRUE(process.waitForFinished(60000)) << args.join(' ').toStdString();
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
}

TEST_F(PupilpackTest, InitWritesASkeletonCourseThatPacksAndOpensWithoutAMessage) {
  const ToolRun init = Pupilpack({QStringLiteral("init"), Source()});
  ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
  EXPECT_TRUE(init.out.contains("pupilbench --course")) << init.out.toStdString();
  for (const char* file : {"struct_main.txt", "options.txt", "content/contents.txt", "content/img/water.png",
                           "content/test/testa1.xml", "content/test/testb1.xml", "content/test/testb2.xml"})
    EXPECT_TRUE(QFileInfo::exists(Source() + QLatin1String(file))) << file;
  QFile options(Source() + QStringLiteral("options.txt"));
  ASSERT_TRUE(options.open(QIODevice::ReadOnly));
  EXPECT_TRUE(options.readAll().contains(platform::EncodeCp1251(u"(нет ответа)\r\n")))
      << "texts are written in Windows-1251 with CR LF";
  // The folder is now filled, and a second init must refuse it rather than write over an author's
  // work.
  ExpectOneLineError(Pupilpack({QStringLiteral("init"), Source()}), QStringLiteral("not empty"));

  // The pattern matches testa1.xml, testb1.xml and testb2.xml, hence the 3 in the message.
  const ToolRun create =
      Pupilpack({QStringLiteral("create"), Source(), Source() + QStringLiteral("interface.dat"),
                 QStringLiteral("--scramble"), QStringLiteral("content/test/*.xml")});
  ASSERT_EQ(create.exitCode, 0) << create.err.toStdString();
  EXPECT_TRUE(QString::fromUtf8(create.out).contains(QStringLiteral("3 of them scrambled")))
      << create.out.toStdString();

  const ToolRun check = Pupilbench({QStringLiteral("--check"), QStringLiteral("--course"), Source()}, dir.Path());
  EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
  EXPECT_FALSE(check.out.contains(": error:") || check.out.contains(": warning:")) << check.out.toStdString();
  EXPECT_TRUE(check.err.isEmpty()) << check.err.toStdString();

  const QString dump = dir.Path() + QStringLiteral("dump.json");
  const ToolRun run =
      Pupilbench({QStringLiteral("--course"), Source(), QStringLiteral("--dump-objects"), dump}, dir.Path());
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  // Only Cyrillic letters count as a message to the user here, so Latin-only lines on standard
  // error are tolerated. Ё and ё are listed apart because they lie outside the ranges А-Я and а-я.
  EXPECT_FALSE(run.err.contains(QRegularExpression(QStringLiteral("[А-Яа-яЁё]")))) << run.err.toStdString();
  QFile dumped(dump);
  ASSERT_TRUE(dumped.open(QIODevice::ReadOnly));
  EXPECT_TRUE(dumped.readAll().contains("\"but_test_go\""));
}

// A course whose tree reaches one chapter, with a test beside it.
class PupilpackIndexTest : public PupilpackTest {
 protected:
  // toc.txt names only ch1.htm. t.htm is linked from that chapter but is not in the tree, and it
  // lies beside a t.xml of the same name.
  void SetUp() override {
    dir.Write(QStringLiteral("course/struct_main.txt"), "[contents]\ntype=tree_ex\nload=content\\toc.txt\n");
    dir.Write(QStringLiteral("course/content/toc.txt"), platform::EncodeCp1251(u"Глава 1;content\\ch1.htm"));
    dir.Write(QStringLiteral("course/content/ch1.htm"),
              platform::EncodeCp1251(u"<title>Глава 1</title><p>Бобры строят плотины.</p>"
                                     u"<a href=\"test/t.htm\">тест</a>"));
    dir.Write(QStringLiteral("course/content/test/t.xml"), "<q/>");
    dir.Write(QStringLiteral("course/content/test/t.htm"), platform::EncodeCp1251(u"<p>Ответ: плотины бобров.</p>"));
  }
};

TEST_F(PupilpackIndexTest, TheIndexIsAnUnscrambledEntrySearchedInPlace) {
  ASSERT_EQ(Pupilpack({QStringLiteral("create"), Source(), Pack(), QStringLiteral("--scramble"), QStringLiteral("*")})
                .exitCode,
            0);
  const auto records = ParseList(Pupilpack({QStringLiteral("list"), Pack()}).out);
  const auto index = std::find_if(records.begin(), records.end(),
                                  [](const auto& record) { return record.first == QLatin1String(kSearchIndexEntry); });
  ASSERT_NE(index, records.end());
  // The pattern * asks for everything to be scrambled, yet the index must stay plain: TBookSearch
  // opens the pack file itself and reads the index at this offset.
  EXPECT_EQ(index->second.flag, 0);
  TBookSearch search;
  ASSERT_TRUE(search.Open(Pack(), index->second.offset)) << search.Error().toStdString();
  EXPECT_EQ(search.PageCount(), 1);
  // A page source that has no text to give; the hit below must be counted all the same.
  const auto noPage = [](const QString&) { return std::optional<QByteArray>(); };
  // The chapter has only the form плотины, so a search must also match other endings of a word.
  EXPECT_EQ(search.Search(QStringLiteral("плотина"), 10, noPage).size(), 1u);
  // The word stands in t.htm, so this shows that the linked test page stayed out of the index.
  EXPECT_TRUE(search.Search(QStringLiteral("ответ"), 10, noPage).empty());
}

// Create adds the index under this name itself, so a course file of the same name is refused
// rather than replaced.
TEST_F(PupilpackIndexTest, ACourseFileCannotTakeTheNameOfTheIndex) {
  dir.Write(QStringLiteral("course/search.idx"), "mine");
  ExpectOneLineError(Pupilpack({QStringLiteral("create"), Source(), Pack()}), QStringLiteral("search index"));
}

}  // namespace
