// The journal of results in the per-user data folder.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "TestEngineFixture.h"
#include "testengine/Journal.h"

namespace {

// Checks where the journal lives, how rows are added, how it is cleared and shown, and what
// failures report. SetUp puts kTemplate into the course; the first AddJournalRow for a folder
// starts the journal from it, and later ones go on from the saved file. AddJournalRow and
// ClearJournal return an empty string on success and an error text otherwise, while a missing
// template is reported through messages. Bytes reads what was saved, and WithRows gives the text
// it should hold.
const QString kTemplate = QStringLiteral(
    "<html><h1><img src=\"img/arrow-read.gif\"> Журнал</h1>\r\n"
    "<table>\r\n"
    "<insert>\r\n"
    "</table><img src=\"img/arrow-read.gif\"></html>\r\n");

// The row brings its own insert marker, since it takes the place of the one in the journal. Row(1)
// and then Row(2) leave row 1, row 2 and one marker, ready for a third row.
QString Row(int n) { return QStringLiteral("<tr><td>%1</td></tr>\r\n<insert>").arg(n); }

class JournalTest : public TestEngineFixture {
 protected:
  void SetUp() override {
    TestEngineFixture::SetUp();
    WriteCourseFile(QStringLiteral("content/Journal.htm"), kTemplate);
  }
  static QByteArray Bytes(const QString& path) {
    QFile file(path);
    // A failed open is recorded but does not stop the test; readAll then gives an empty array.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
  }
  static QString WithRows(const QString& rows) {
    // replace changes its string in place, so it works on a copy of kTemplate.
    return QString(kTemplate).replace(QStringLiteral("<insert>"), rows + QStringLiteral("<insert>"));
  }
};

TEST_F(JournalTest, LivesInTheDataFolderUnderDirJournal) {
  EXPECT_EQ(JournalFolder(QStringLiteral("Pupilbench")), DataHome() + QStringLiteral("/Pupilbench/"));
  EXPECT_EQ(JournalFolder(QStringLiteral("a\\b")), DataHome() + QStringLiteral("/a/b/"));
  // An empty dirJournal puts the file straight into the data folder.
  EXPECT_EQ(JournalFile(QString()), DataHome() + QStringLiteral("/Journal.htm"));
}

TEST_F(JournalTest, FirstRowsGoWhereTheMarkerWasAndTheMarkerStaysLast) {
  const QString dirJournal = QStringLiteral("Pupilbench");
  EXPECT_FALSE(JournalExists(dirJournal));
  EXPECT_EQ(AddJournalRow(dirJournal, Row(1)), QString());
  EXPECT_TRUE(JournalExists(dirJournal));
  // Saved in the template's Windows-1251.
  EXPECT_EQ(Bytes(JournalFile(dirJournal)),
            platform::EncodeCp1251(WithRows(QStringLiteral("<tr><td>1</td></tr>\r\n"))));
  // The second row goes into the saved journal, not into a new copy of the template, so both rows
  // must be there.
  EXPECT_EQ(AddJournalRow(dirJournal, Row(2)), QString());
  EXPECT_EQ(platform::DecodeCp1251(Bytes(JournalFile(dirJournal))),
            WithRows(QStringLiteral("<tr><td>1</td></tr>\r\n<tr><td>2</td></tr>\r\n")));
  EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(JournalTest, KeepsTheEncodingOfAUtf8Template) {
  // Written as raw bytes over SetUp's template. EF BB BF is the UTF-8 byte order mark, which the
  // saved journal must keep.
  dir.Write(QStringLiteral("prog/content/Journal.htm"), "\xEF\xBB\xBF" + kTemplate.toUtf8());
  EXPECT_EQ(AddJournalRow(QString(), Row(1)), QString());
  EXPECT_EQ(Bytes(DataHome() + QStringLiteral("/Journal.htm")),
            "\xEF\xBB\xBF" + WithRows(QStringLiteral("<tr><td>1</td></tr>\r\n")).toUtf8());
}

TEST_F(JournalTest, ClearWritesTheTemplateAndThePageShowsItWithTheArrowFound) {
  const QString dirJournal = QStringLiteral("J");
  ASSERT_EQ(AddJournalRow(dirJournal, Row(1)), QString());
  EXPECT_EQ(ClearJournal(dirJournal), QString());
  // Clearing does not delete the journal: a file stays, holding the template without rows.
  EXPECT_TRUE(JournalExists(dirJournal));
  const RJournalPage page = JournalPageText(dirJournal);
  EXPECT_EQ(page.error, QString());
  // Only the first picture gets the program folder.
  EXPECT_EQ(page.text,
            QStringLiteral("<html><h1><img src=\"") + Prog() +
                QStringLiteral("Content\\img\\arrow-read.gif\"> Журнал</h1>\r\n"
                               "<table>\r\n<insert>\r\n</table><img src=\"img/arrow-read.gif\"></html>\r\n"));
}

TEST_F(JournalTest, PageIsTheTemplateWhileThereIsNoJournal) {
  EXPECT_TRUE(JournalPageText(QStringLiteral("none")).text.contains(QStringLiteral("<insert>")));
  // Showing the page must not create the journal.
  EXPECT_FALSE(JournalExists(QStringLiteral("none")));
}

TEST_F(JournalTest, JournalWithoutMarkerIsKeptAndSaysSo) {
  const QString file = DataHome() + QStringLiteral("/J/Journal.htm");
  dir.Write(QStringLiteral("data/J/Journal.htm"),
            platform::EncodeCp1251(QStringLiteral("<p>старый журнал</p>\r\n")));
  EXPECT_EQ(AddJournalRow(QStringLiteral("J"), Row(1)),
            QStringLiteral("В журнале %1 нет метки <insert>: результат теста в него не добавлен").arg(file));
  // With no marker there is no place for the row, so the old text must stay as it was.
  EXPECT_EQ(platform::DecodeCp1251(Bytes(file)), QStringLiteral("<p>старый журнал</p>\r\n"));
}

TEST_F(JournalTest, MissingTemplateGivesThePackMessageAndAnEmptyJournal) {
  QFile::remove(Prog() + QStringLiteral("content/Journal.htm"));
  EXPECT_EQ(ClearJournal(QStringLiteral("J")), QString());
  EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Не найден файл \r\ncontent\\Journal.htm")});
  // The clear still succeeds, and the file it writes is empty.
  EXPECT_EQ(Bytes(JournalFile(QStringLiteral("J"))), QByteArray());
}

TEST_F(JournalTest, FailuresAreReportedAndLoseNothing) {
  // A file where the folder should be.
  dir.Write(QStringLiteral("data/blocked"), "x");
  EXPECT_EQ(
      AddJournalRow(QStringLiteral("blocked\\J"), Row(1)),
      QStringLiteral("Не удалось создать папку журнала %1").arg(DataHome() + QStringLiteral("/blocked/J/")));
  EXPECT_EQ(ClearJournal(QStringLiteral("blocked\\J")), QStringLiteral("Не удалось создать папку журнала %1")
                                                            .arg(DataHome() + QStringLiteral("/blocked/J/")));
  // A journal that cannot be read is not replaced by the template.
  QDir().mkpath(DataHome() + QStringLiteral("/D/Journal.htm"));
  // Journal.htm is a folder here, so it cannot be read as a file whatever the user's rights. Only
  // the start of the message is compared.
  const QString unreadable = AddJournalRow(QStringLiteral("D"), Row(1));
  EXPECT_TRUE(unreadable.startsWith(QStringLiteral("Не удалось прочитать журнал ") + DataHome() +
                                    QStringLiteral("/D/Journal.htm")))
      << unreadable.toStdString();
  EXPECT_TRUE(QFileInfo(DataHome() + QStringLiteral("/D/Journal.htm")).isDir());
  EXPECT_FALSE(JournalPageText(QStringLiteral("D")).error.isEmpty());
}

TEST_F(JournalTest, WriteFailureIsReported) {
  // Nobody, not even the superuser, creates files in /proc.
  ScopedEnv procHome("XDG_DATA_HOME", "/proc/self/fdinfo");
  // The folder exists already, so the failure comes from saving the file and not from creating the
  // folder.
  const QString error = AddJournalRow(QString(), Row(1));
  EXPECT_TRUE(error.startsWith(QStringLiteral("Не удалось сохранить журнал: /proc/self/fdinfo/Journal.htm: ")))
      << error.toStdString();
}

}  // namespace
