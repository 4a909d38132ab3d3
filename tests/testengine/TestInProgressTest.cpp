// The save of a test in progress: written beside the journal, read back only for its own course, and
// dropped when it is damaged or foreign.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include "TestEngineFixture.h"
#include "pupilpack/PackWriter.h"
#include "testengine/Journal.h"
#include "testengine/TestInProgress.h"

namespace {

// WriteSave and the failed-write test spell this folder out in their paths, so a new name has to
// be changed there too.
const QString kDirJournal = QStringLiteral("Results");

class TestInProgressTest : public TestEngineFixture {
 protected:
  // The base class closes a pack before a test but not after it. Closing it here keeps a pack
  // opened by OpenPackOf from staying open after its test and its temporary folder are gone.
  void TearDown() override {
    ClosePack();
    TestEngineFixture::TearDown();
  }

  // Holds one control of each kind, Cyrillic text and quotes, so a field lost or garbled in the
  // JSON makes the comparison fail.
  static RTestInProgress Saved() {
    RTestInProgress saved;
    // The identity is that of the program folder and pack in use at the time of the call, so
    // Saved() gives another value after either changes.
    saved.course = CourseIdentity();
    saved.test.testPage = QStringLiteral("<html><body><input type=\"text\" id=\"3\"> «ответ»</body></html>");
    saved.test.reportPage = QStringLiteral("<html><body>отчёт</body></html>");
    saved.test.textAnswers = {{QStringLiteral("3"), QStringLiteral("сорок два")}};
    saved.test.partACount = 2;
    saved.test.partBCount = 1;
    saved.test.questionCount = 3;
    saved.test.lastAnswerId = 3;
    saved.answers = {{TFormControlKind::Radio, "1", "1", "", "", true, ""},
                     {TFormControlKind::Select, "2", "да", "", "", false, "нет"},
                     {TFormControlKind::Text, "3", "", "B", ",", false, "сорок"},
                     {TFormControlKind::Other, "", "", "", "", false, "x"}};
    saved.timerMinutes = 20;
    // Must fit the timer: 725 seconds are within 20 * 60 = 1200.
    saved.remainingSeconds = 725;
    return saved;
  }
  QString SaveFile() const { return TestInProgressFile(kDirJournal); }
  // Goes around SaveTestInProgress so that bytes it would never write can lie where the reader
  // looks.
  void WriteSave(const QByteArray& bytes) const {
    dir.Write(QStringLiteral("data/Results/TestInProgress.json"), bytes);
  }
  // The save's JSON with one member of the root (or of its test) replaced.
  static QByteArray With(const QString& key, const QJsonValue& value, bool inTest = false) {
    // Starts from a valid save, so a refusal can be due to the changed member alone.
    QJsonObject root = QJsonDocument::fromJson(TestInProgressBytes(Saved())).object();
    if (inTest) {
      // toObject() gives a copy, so the changed object has to be put back into the root.
      QJsonObject test = root.value("test").toObject();
      test.insert(key, value);
      root.insert("test", test);
    } else {
      root.insert(key, value);
    }
    return QJsonDocument(root).toJson();
  }
  // ASSERT_TRUE needs a function returning void, and its failure leaves this helper but not the
  // test that called it.
  void OpenPackOf(const QByteArray& content) const {
    dir.Write(QStringLiteral("prog/interface.dat"), BuildPack({{"options.txt", content}}));
    ASSERT_TRUE(OpenPack(Prog() + QStringLiteral("interface.dat")));
  }
};

TEST_F(TestInProgressTest, ASaveLiesBesideTheJournalAndReadsBackWhole) {
  EXPECT_EQ(QFileInfo(SaveFile()).absolutePath() + '/', JournalFolder(kDirJournal));
  EXPECT_EQ(ReadTestInProgress(kDirJournal), std::nullopt);
  ASSERT_TRUE(SaveTestInProgress(kDirJournal, Saved()));
  EXPECT_EQ(ReadTestInProgress(kDirJournal), Saved());
  RemoveTestInProgress(kDirJournal);
  EXPECT_FALSE(QFileInfo::exists(SaveFile()));
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
}

// Unlike a damaged save, a foreign one stays on the disk, and going back to its course makes it
// readable again.
TEST_F(TestInProgressTest, ASaveOfAnotherCourseIsNotOfferedAndIsKeptForIt) {
  ASSERT_TRUE(SaveTestInProgress(kDirJournal, Saved()));
  SetProgramFolder(dir.Path() + QStringLiteral("other/"));
  EXPECT_EQ(ReadTestInProgress(kDirJournal), std::nullopt);
  EXPECT_TRUE(QFileInfo::exists(SaveFile()));
  SetProgramFolder(Prog());
  EXPECT_NE(ReadTestInProgress(kDirJournal), std::nullopt);
}

TEST_F(TestInProgressTest, ASaveOfAnotherVersionOfThePackIsNotOffered) {
  OpenPackOf("timer=20\r\n");
  ASSERT_TRUE(SaveTestInProgress(kDirJournal, Saved()));
  EXPECT_NE(ReadTestInProgress(kDirJournal), std::nullopt);
  ClosePack();
  EXPECT_EQ(ReadTestInProgress(kDirJournal), std::nullopt) << "the same course without its pack";
  QThread::msleep(20);  // a new version is written later, whatever its size
  // Both contents are ten bytes long, so their size can't tell the two versions apart.
  OpenPackOf("timer=30\r\n");
  EXPECT_EQ(ReadTestInProgress(kDirJournal), std::nullopt);
}

TEST_F(TestInProgressTest, DamagedOrForeignSavesAreDroppedWithoutAWord) {
  const QByteArray whole = TestInProgressBytes(Saved());
  QJsonObject unknownKind = QJsonDocument::fromJson(whole).object();
  unknownKind.insert("answers", QJsonArray{QJsonObject{{"kind", "slider"}}});
  // Apart from broken JSON, the rows hold well-formed saves with one value out of range or of the
  // wrong type. A count given as "2" isn't converted, and 1202 seconds don't fit a timer of 1200.
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"empty", ""},
      {"cut short", whole.left(whole.size() / 2)},
      {"not JSON", "\x00\xff\xfe garbage"},
      {"a JSON array", "[1,2,3]"},
      {"another format", With("format", "something-else")},
      {"a later version", With("version", 2)},
      {"time beyond the timer", With("remainingSeconds", 20 * 60 + 2)},
      {"negative time", With("remainingSeconds", -5)},
      {"a timer of days", With("timerMinutes", 100000)},
      {"no test page", With("testPage", "", true)},
      {"a count as text", With("partACount", "2", true)},
      {"a huge count", With("lastAnswerId", 1e12, true)},
      {"an answer of an unknown kind", QJsonDocument(unknownKind).toJson()},
      {"larger than a save can be", QByteArray(kTestInProgressMaxBytes + 1, ' ')},
  };
  // The bytes are tried twice: the parser must refuse them, and the reader must also remove the
  // file that holds them.
  for (const auto& c : cases) {
    EXPECT_EQ(TestInProgressOf(c.bytes), std::nullopt) << c.what;
    WriteSave(c.bytes);
    EXPECT_EQ(ReadTestInProgress(kDirJournal), std::nullopt) << c.what;
    EXPECT_FALSE(QFileInfo::exists(SaveFile())) << c.what << ": a damaged save is removed";
  }
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
}

TEST_F(TestInProgressTest, AFailedWriteIsSaidOnce) {
  // The first path makes Results a file, so the folder can't be created. The second makes
  // TestInProgress.json a folder, so no file can be written under that name.
  for (const QString& inTheWay :
       {QStringLiteral("data/Results"), QStringLiteral("data/Results/TestInProgress.json/x")}) {
    // The first round leaves a file named Results, which would keep the second from creating its
    // folders.
    QDir(dir.Path() + QStringLiteral("data")).removeRecursively();
    dir.Write(inTheWay, "not a folder");
    // Cleared before saving, so the count below is that of one failed save.
    messages.Clear();
    EXPECT_FALSE(SaveTestInProgress(kDirJournal, Saved())) << inTheWay.toStdString();
    EXPECT_EQ(messages.Texts().size(), 1) << inTheWay.toStdString();
  }
}

}  // namespace
