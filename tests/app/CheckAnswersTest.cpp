// The check of a test page in the main window: whatever starts it, it reads the learner's answers or
// says it cannot; the journal row it writes counts the questions the test had; a full disk leaves the
// journal as it was.
#include <QDate>
#include <QElapsedTimer>
#include <QFile>

#include "FullDisk.h"
#include "SmallCourse.h"
#include "testengine/TestInProgress.h"

namespace {

class CheckAnswers : public SmallCourse {
 protected:
  // The test page carries a link that checks it, as a course may put one beside its questions.
  void SetUp() override {
    SmallCourse::SetUp();
    WriteCourseFile("test/header.htm",
                    "<html><head><title>test</title></head><body>\n"
                    "<p><a id=\"check\" href=\"$test_examen\">Проверить</a></p>\n");
  }

  // A test of the first variant with every answer right.
  void AnswerTheFirstVariantRight() {
    window->KeyboardAction(0)->trigger();
    ASSERT_TRUE(Html().WaitUntilLoaded());
    ASSERT_EQ(PageShown(), "test");
    window->KeyboardAction(9)->trigger();  // Ctrl+O
  }
  // Waits, within a bound, for the report page the check shows.
  bool WaitForReport() {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 15000) {
      if (!window->TestOpen() && Html().WaitUntilLoaded() && PageShown() == "report") return true;
      RunEvents(20);
    }
    return false;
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

TEST_F(CheckAnswers, ALinkInTheTestPageChecksTheAnswersGiven) {
  OpenWindow();
  AnswerTheFirstVariantRight();
  Js("document.getElementById('check').click(), true");
  ASSERT_TRUE(WaitForReport());
  EXPECT_EQ(window->RightCount(), 3);
  const QString shown = PageHtml();
  EXPECT_EQ(shown.count(QStringLiteral("<img src=\"") + window->Options().trueAnsv), 3);
  EXPECT_EQ(shown.count(QStringLiteral("<img src=\"") + window->Options().falseAnsv), 0);
  EXPECT_TRUE(JournalText().contains(Row("3/3", "5"))) << JournalText().toStdString();
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
}

TEST_F(CheckAnswers, AnswersThatCannotBeReadAreSaidAndNeverGraded) {
  OpenWindow();
  AnswerTheFirstVariantRight();
  {
    const THtmlEx::FormReadSeam::Override silentPage(THtmlEx::FormRead, [](QWebEnginePage&) {
      return std::optional<QList<RPageControl>>();
    });
    Run("test_examen");
  }
  EXPECT_EQ(messages.Texts(),
            QStringList{QStringLiteral("Не удалось прочитать ответы теста: страница не ответила. "
                                       "Тест не проверен, в журнал ничего не записано.")});
  EXPECT_FALSE(JournalExists(window->Options().dirJournal));
  // The test stays open with its countdown, and checks once the page answers.
  EXPECT_EQ(PageShown(), "test");
  EXPECT_TRUE(window->TestOpen());
  EXPECT_TRUE(window->Countdown().IsRunning());
  EXPECT_FALSE(Button("but_test_examen").isHidden());
  EXPECT_TRUE(window->ProgressWindow()->isHidden());
  RunEvents(800);
  EXPECT_TRUE(ReadTestInProgress(window->Options().dirJournal).has_value()) << "the unchecked test is kept";
  messages.Clear();
  RunAndWait("test_examen");
  EXPECT_EQ(PageShown(), "report");
  EXPECT_EQ(window->RightCount(), 3);
  EXPECT_TRUE(JournalText().contains(Row("3/3", "5"))) << JournalText().toStdString();
  EXPECT_FALSE(ReadTestInProgress(window->Options().dirJournal).has_value());
}

TEST_F(CheckAnswers, TheJournalRowCountsTheQuestionsTheTestHad) {
  // Part B has no questions in the first variant.
  WriteCourseFile("test/testb1.xml",
                  QStringLiteral(
                      "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
                      "<LISTDATA title=\"b_title.htm\" template=\"b_test.htm\" rep_title=\"b_rtitle.htm\" "
                      "rep_body=\"b_report.htm\">\n"
                      "<variant1></variant1>\n"
                      "<variant2><q><QUESTBLOCK1><TEXT>Шестой вопрос</TEXT></QUESTBLOCK1><QUESTBLOCK2/>"
                      "<RIGHTANSWER separ=\",\">$1а,б</RIGHTANSWER></q></variant2>\n"
                      "</LISTDATA>\n"));
  OpenWindow();
  AnswerTheFirstVariantRight();
  ASSERT_EQ(window->CurrentTest().partBCount, 0);
  RunAndWait("test_examen");
  EXPECT_EQ(window->RightCount(), 2);
  EXPECT_TRUE(JournalText().contains(Row("2/2", "5"))) << JournalText().toStdString();
}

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
