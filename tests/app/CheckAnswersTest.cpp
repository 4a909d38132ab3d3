// The check of a test page in the main window and the journal row it writes: a full disk leaves the
// journal as it was.
#include <QDate>
#include <QFile>

#include "FullDisk.h"
#include "SmallCourse.h"

namespace {

class CheckAnswers : public SmallCourse {
 protected:
  // A test of the first variant with every answer right.
  void AnswerTheFirstVariantRight() {
    window->KeyboardAction(0)->trigger();
    ASSERT_TRUE(Html().WaitUntilLoaded());
    ASSERT_EQ(PageShown(), "test");
    window->KeyboardAction(9)->trigger();  // Ctrl+O
  }
  QString Row(const QString& marks, const QString& grade) const {
    return QStringLiteral("<tr align=\"center\"> <td>%1</td> <td>%2</td> <td>%3</td> <td>00:00:00</td> </tr>")
        .arg(marks, grade, QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
  }
  QByteArray JournalBytes() const {
    QFile file(JournalFile(window->Options().dirJournal));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
};

TEST_F(CheckAnswers, AFullDiskLeavesTheJournalByteForByteAndSaysSo) {
  FullDisk disk(dir.Path() + QStringLiteral("data"));
  OpenWindow();
  AnswerTheFirstVariantRight();
  RunAndWait("test_examen");
  const QByteArray before = JournalBytes();
  ASSERT_TRUE(platform::DecodeContentText(before).contains(Row("3/3", "5")));
  disk.Fill();
  const QString failure = QStringLiteral("Не удалось сохранить журнал: %1: на диске нет места")
                              .arg(JournalFile(window->Options().dirJournal));

  RunAndWait("go_examen");
  RunAndWait("test_examen");
  EXPECT_EQ(PageShown(), "report");
  EXPECT_EQ(JournalBytes(), before);
  EXPECT_EQ(messages.Texts(), QStringList{failure});

  messages.Clear();
  Run("clear_diary");
  EXPECT_EQ(JournalBytes(), before);
  EXPECT_EQ(messages.Texts(), QStringList{failure});
}

}  // namespace
