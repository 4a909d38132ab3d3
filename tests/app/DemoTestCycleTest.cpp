// The demo course's test from start to journal, in the main window the program builds from the
// packed demo course of this build.
#include <QDate>
#include <QLocale>
#include <QTest>

#include "TestCycleFixture.h"
#include "testengine/Countdown.h"
#include "testengine/QuestionFile.h"
#include "util/uArrayInt.h"

namespace {

// Takes a test from drawing its questions through the check to the journal, with most expected
// numbers read from the window's own TestConfig and Options. Scripts run through Js read what the
// page shows, while commands and Ctrl keys move the window from one page to the next. Time is
// moved on by calling TimerTimer, one call for each second, instead of waiting. TearDown fails on
// any message still held, so a test that provokes one has to clear it.
class DemoTestCycle : public TestCycleFixture {
 protected:
  void SetUp() override {
    SetProgramFolder(qEnvironmentVariable("PUPILBENCH_BIN", QCoreApplication::applicationDirPath()) + '/');
    // Set before the window opens, because the expected journal row formats its date with the
    // default locale; TearDown puts the system's back.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    OpenWindow();
    window->activateWindow();
    // A fatal failure here keeps the test body from running, so no key goes to an inactive window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
  void TearDown() override {
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
    QLocale::setDefault(QLocale::system());
    TestCycleFixture::TearDown();
  }

  // Adds Ctrl to the key and returns once the page has loaded, so the caller can read it at once.
  // A failed load is recorded, but the test goes on.
  void Press(int key) {
    QTest::keyClick(window.get(), static_cast<Qt::Key>(key), Qt::ControlModifier);
    EXPECT_TRUE(Html().WaitUntilLoaded());
  }
  // The question texts of the page, in page order.
  QStringList PageQuestions() {
    return Js("Array.from(document.querySelectorAll('p.qtext')).map(p => p.innerText)").toStringList();
  }
  // The questions of the group in the entries' files, in file order.
  QStringList QuestionsOfGroup(const char* group) const {
    // Goes through the entries of the test's configuration and lists the texts under the named
    // group in each entry's file. A file without that group adds nothing, since pugixml gives an
    // empty node with no children; a file named by two entries is listed twice.
    QStringList texts;
    const TArrayInt& config = window->TestConfig();
    for (int entry = 0; entry < config.Count(); ++entry) {
      const auto file = LoadQuestionFile(config.FileName(entry));
      for (const pugi::xml_node& question : file->Root().child(group).children())
        texts << file->Text(question.child("QUESTBLOCK1").child("TEXT"));
    }
    return texts;
  }
  int JournalRows() const { return JournalText().count(QStringLiteral("<tr align=\"center\">")); }
  void PlayThroughTheLink() {
    // The script gives an empty string when the page has no such link, so the assertion below
    // reports it instead of a script error. The link then goes straight to HandleLinkClick,
    // without a mouse click in the page.
    const QString href =
        Js("(a => a ? a.getAttribute('href') : '')(document.querySelector('a[href^=\"$play\"]'))").toString();
    ASSERT_FALSE(href.isEmpty());
    Html().HandleLinkClick(href);
  }
};

TEST_F(DemoTestCycle, FromTheStartPageThroughTheReportToTheJournal) {
  EXPECT_EQ(Html().DocumentTitle(), QStringLiteral("Как проходить тест"));
  EXPECT_FALSE(Button("but_test_go").isHidden());

  RunAndWait("go_examen");
  const TArrayInt& config = window->TestConfig();
  EXPECT_EQ(PageQuestions().size(), config.TotalCount());
  // In the demo's configuration entries 0 and 1 make part A and entries 2 and 3 part B; a change
  // to its entries has to be followed here.
  EXPECT_EQ(window->CurrentTest().partACount, config.Value(0) + config.Value(1));
  EXPECT_EQ(window->CurrentTest().partBCount, config.Value(2) + config.Value(3));
  // The option is in minutes: 20 would give 1200 seconds, shown as 00:20:00.
  EXPECT_EQ(Label("label_timer").FullCaption(), FormatCountdown(window->Options().timer * 60));

  // Ctrl+O fills in the right answers. A radio button is then checked exactly when its need is 1,
  // a list shows the needed text, and other fields are only required to hold something.
  Press(Qt::Key_O);
  for (const RPageControl& c : Controls()) {
    SCOPED_TRACE(c.id.toStdString());
    if (c.kind == "radio") {
      EXPECT_EQ(c.checked, c.need == "1");
    } else if (c.kind == "select") {
      EXPECT_EQ(c.shownText, c.need);
    } else {
      EXPECT_FALSE(c.value.isEmpty());
    }
  }
  for (int tick = 0; tick < 7; ++tick) window->TimerTimer();

  RunAndWait("test_examen");
  EXPECT_TRUE(Js("document.querySelectorAll('input, select').length === 0").toBool());
  const QString shown = Js("document.documentElement.outerHTML").toString();
  EXPECT_FALSE(shown.contains(window->Options().falseAnsv)) << "no answer is wrong";
  EXPECT_TRUE(shown.contains(window->Options().trueAnsv));
  EXPECT_TRUE(Js("document.images.length > 0 && Array.from(document.images).every(i => i.complete && "
                 "i.naturalWidth > 0)")
                  .toBool())
      << "every picture of the report is found";
  EXPECT_EQ(window->RightCount(), config.TotalCount());
  EXPECT_EQ(Js("document.querySelector('p.grade').innerText").toString(), QStringLiteral("Итоговая оценка: 5"));
  // One arg fills both places of %1, so with 8 questions the text ends in 8 из 8.
  EXPECT_TRUE(Js("document.querySelector('div.outcome').innerText").toString().contains(
      QStringLiteral("Верных ответов: %1 из %1").arg(config.TotalCount())));

  ASSERT_EQ(JournalRows(), 1);
  // The time is read back instead of taken as 7, and the same value goes into the expected row.
  const int elapsed = window->Countdown().ElapsedSeconds();
  EXPECT_GE(elapsed, 7);
  // With 8 questions and 7 seconds the row reads 8/8, then 5, the date and 00:00:07. The date and
  // the time are filled in by one call, so a percent sign in the first could not be taken for a
  // place.
  const QString row =
      QStringLiteral("<td>%1/%1</td> <td>5</td> <td>%2</td> <td>%3</td>")
          .arg(config.TotalCount())
          .arg(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat), FormatCountdown(elapsed));
  EXPECT_TRUE(JournalText().contains(row)) << row.toStdString();

  RunAndWait("go_diary");
  EXPECT_TRUE(Js("document.documentElement.outerHTML").toString().contains(row));
  RunAndWait("clear_diary");
  EXPECT_EQ(JournalRows(), 0);
  EXPECT_FALSE(Js("document.documentElement.outerHTML").toString().contains(row));
  EXPECT_TRUE(Button("but_diary").isEnabled());
}

TEST_F(DemoTestCycle, CtrlTwoDrawsTheSecondVariantInFileOrderAndGoExamenDrawsAgain) {
  Press(Qt::Key_2);
  const QStringList expected = QuestionsOfGroup("variant2");
  const QStringList page = PageQuestions();
  // Fatal, because the loop below uses the same index in both lists.
  ASSERT_EQ(page.size(), expected.size());
  for (qsizetype i = 0; i < page.size(); ++i)
    EXPECT_TRUE(page[i].contains(expected[i])) << page[i].toStdString();
  EXPECT_FALSE(window->VariantMode());
  // A random draw takes its questions from every group; ten of them all from the second is as good as
  // impossible.
  bool drewElsewhere = false;
  for (int draw = 0; draw < 10 && !drewElsewhere; ++draw) {
    RunAndWait("go_examen");
    // The lists are compared in order, so the same questions in another order also count as a new
    // draw.
    drewElsewhere = PageQuestions() != page;
  }
  EXPECT_TRUE(drewElsewhere);
}

TEST_F(DemoTestCycle, TheCountdownChecksByItselfAtZero) {
  RunAndWait("go_examen");
  const int seconds = window->Options().timer * 60;
  // Counts from 1 and so stops one tick short: of 1200 seconds, 1199 pass and one is left with the
  // test still open. The single tick after it reaches zero and brings the report without any
  // command.
  for (int tick = 1; tick < seconds; ++tick) window->TimerTimer();
  EXPECT_EQ(Label("label_timer").FullCaption(), "00:00:01");
  EXPECT_TRUE(window->TestOpen());
  window->TimerTimer();
  ASSERT_TRUE(Html().WaitUntilLoaded());
  EXPECT_FALSE(window->TestOpen());
  EXPECT_FALSE(Button("but_rep_test").isHidden());
  // The whole time was used, so the row's last cell holds the full countdown.
  EXPECT_TRUE(JournalText().contains(QStringLiteral("<td>%1</td> </tr>").arg(FormatCountdown(seconds))));
}

TEST_F(DemoTestCycle, ASoundPlaysTwiceAndThenTheWarningShows) {
  Press(Qt::Key_1);  // the first variant holds the question with the sound
  // Each pass opens the sound window through the link and plays once with that window's own
  // button. The cast to a reference throws if another kind of window opened.
  for (int play = 0; play < 2; ++play)
    WithModal([&] { PlayThroughTheLink(); },
              [&](QWidget& modal) {
                auto& sound = dynamic_cast<TfrmSound&>(modal);
                sound.Structure().ControlEvent(sound.Structure().Get<TSkSpeedButton>("but_play"));
              });
  EXPECT_EQ(played.size(), 2);
  EXPECT_TRUE(played.value(0).endsWith("content/test/sound1.wav")) << played.value(0).toStdString();
  // The third use is made without WithModal, because only the message is expected and no window.
  PlayThroughTheLink();
  EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Количество прослушиваний закончилось")});
  // The message was expected; left in place it would fail TearDown.
  messages.Clear();
}

TEST_F(DemoTestCycle, TheReadingLinkOpensTheTextInTheReadingWindow) {
  Press(Qt::Key_1);  // the first variant holds the question with the text
  const QString href = Js("document.querySelector('a[href^=\"$read\"]').getAttribute('href')").toString();
  QString title;
  // The last function tells when the window is ready: its view exists, has stopped loading and has
  // a title. Only then is the title read and the window closed, which lets the link's handling
  // return.
  WithModal([&] { Html().HandleLinkClick(href); },
            [&](QWidget& modal) {
              title = modal.findChild<TSkHtml*>()->DocumentTitle();
              modal.close();
            },
            [](QWidget& modal) {
              auto* view = modal.findChild<TSkHtml*>();
              return view && !view->IsLoading() && !view->DocumentTitle().isEmpty();
            });
  EXPECT_EQ(title, QStringLiteral("Текст для чтения"));
}

}  // namespace
