// The test in progress kept by the main window: saved as the learner answers and while the time runs,
// removed by the check and by refusing the test, offered again at the next start, and put back into a
// page whose render process died.
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <algorithm>
#include <csignal>

#include "SmallCourse.h"
#include "app/FormControls.h"
#include "testengine/Countdown.h"
#include "testengine/TestInProgress.h"

namespace {

// Types into the first text input and chooses the last radio button, as the learner does.
const char kAnswerScript[] = R"JS(
  (function () {
    var text = document.querySelector('input[type=text]');
    text.value = 'сорок два';
    text.dispatchEvent(new Event('input', { bubbles: true }));
    var radios = document.querySelectorAll('input[type=radio]');
    var radio = radios[radios.length - 1];
    radio.checked = true;
    radio.dispatchEvent(new Event('change', { bubbles: true }));
    return true;
  })()
)JS";

class TestInProgressCycle : public SmallCourse {
 protected:
  void SetUp() override {
    SmallCourse::SetUp();
    WriteCourse(20);
    OpenWindow();
  }
  QString DirJournal() const { return window->Options().dirJournal; }
  std::optional<RTestInProgress> Saved() const { return ReadTestInProgress(DirJournal()); }
  bool SaveExists() const { return QFileInfo::exists(TestInProgressFile(DirJournal())); }
  // Runs events until the save fulfils the condition, for at most the time given.
  bool WaitForSave(const std::function<bool(const RTestInProgress&)>& condition, int ms) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms) {
      if (const std::optional<RTestInProgress> saved = Saved(); saved && condition(*saved)) return true;
      RunEvents(50);
    }
    return false;
  }
  static bool HoldsTheAnswers(const RTestInProgress& saved) {
    return std::any_of(saved.answers.begin(), saved.answers.end(),
                       [](const RFormControl& c) { return c.value == QStringLiteral("сорок два"); });
  }
  // The test open with answers given, and saved.
  void AnswerTest() {
    RunAndWait("go_examen");
    ASSERT_TRUE(Js(kAnswerScript).toBool());
    ASSERT_TRUE(WaitForSave(HoldsTheAnswers, 3000)) << "no save after the answers";
  }
  QStringList AnswerStates() {
    QStringList states;
    for (const RPageControl& c : Controls()) states << c.id + ':' + (c.checked ? "1" : "0") + ':' + c.value;
    return states;
  }
  // A new main window, as at the next start of the program.
  void StartAgain() {
    window.reset();
    messages.Clear();
    OpenWindow();
  }
};

TEST_F(TestInProgressCycle, ANewTestAndEveryAnswerAreSavedSoonAfter) {
  RunAndWait("go_examen");
  ASSERT_TRUE(WaitForSave([](const RTestInProgress&) { return true; }, TfrmMain::kChangeDelayMs + 2000));
  const std::optional<RTestInProgress> fresh = Saved();
  EXPECT_EQ(fresh->test, window->CurrentTest());
  EXPECT_EQ(fresh->timerMinutes, 20);
  EXPECT_FALSE(HoldsTheAnswers(*fresh));
  ASSERT_TRUE(Js(kAnswerScript).toBool());
  EXPECT_TRUE(WaitForSave(HoldsTheAnswers, 3000));
  EXPECT_EQ(Saved()->answers, FormControlsOf(Controls()));
}

TEST_F(TestInProgressCycle, TheTimeLeftIsSavedWhileNothingChanges) {
  RunAndWait("go_examen");
  ASSERT_TRUE(WaitForSave([](const RTestInProgress&) { return true; }, TfrmMain::kChangeDelayMs + 2000));
  const int first = Saved()->remainingSeconds;
  EXPECT_TRUE(WaitForSave([&](const RTestInProgress& s) { return s.remainingSeconds <= first - 9; },
                          TfrmMain::kSaveIntervalMs + 2000));
}

TEST_F(TestInProgressCycle, CheckingOrRefusingTheTestRemovesTheSave) {
  for (const char* leave : {"test_examen", "test_go", "act_instruction"}) {
    SCOPED_TRACE(leave);
    AnswerTest();
    RunAndWait(QString::fromLatin1(leave));
    EXPECT_FALSE(SaveExists());
    RunEvents(TfrmMain::kChangeDelayMs + 200);
    EXPECT_FALSE(SaveExists()) << "a late save brought it back";
  }
}

TEST_F(TestInProgressCycle, AtTheNextStartYesTakesTheTestUpAgain) {
  AnswerTest();
  const RBuiltTest test = window->CurrentTest();
  const QStringList answers = AnswerStates();
  const int remaining = Saved()->remainingSeconds;
  StartAgain();
  EXPECT_EQ(PageShown(), "start");
  messages.AnswerQuestions(true);
  window->OfferTestInProgress();
  EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Продолжить незаконченный тест?")});
  EXPECT_TRUE(window->TestOpen());
  EXPECT_EQ(window->CurrentTest(), test);
  EXPECT_EQ(PageShown(), "test");
  EXPECT_EQ(AnswerStates(), answers);
  EXPECT_EQ(window->Countdown().RemainingSeconds(), remaining);
  EXPECT_EQ(Label("label_timer").FullCaption(), FormatCountdown(remaining));
  EXPECT_TRUE(window->Timer().isActive());
  EXPECT_TRUE(Button("but_test_examen").isVisible());
  // The check of the resumed test reads what was answered before the crash.
  RunAndWait("test_examen");
  EXPECT_EQ(PageShown(), "report");
  EXPECT_FALSE(SaveExists());
}

TEST_F(TestInProgressCycle, AtTheNextStartNoDiscardsTheSave) {
  AnswerTest();
  StartAgain();
  window->OfferTestInProgress();  // the capture answers No
  EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Продолжить незаконченный тест?")});
  EXPECT_FALSE(window->TestOpen());
  EXPECT_EQ(PageShown(), "start");
  EXPECT_FALSE(SaveExists());
  messages.Clear();
  window->OfferTestInProgress();
  EXPECT_TRUE(messages.Texts().isEmpty()) << "nothing is left to offer";
}

TEST_F(TestInProgressCycle, NoKeepsTheSaveOfATestBegunWhileTheQuestionWasOpen) {
  AnswerTest();
  StartAgain();
  // The start page's script begins a test while the learner reads the question.
  const platform::MessageSink previous = platform::SetMessageSink([this](const platform::MessageRequest& r) {
    RunAndWait("go_examen");
    r.answer(false);
  });
  window->OfferTestInProgress();
  platform::SetMessageSink(previous);
  EXPECT_TRUE(window->TestOpen());
  EXPECT_TRUE(WaitForSave([&](const RTestInProgress& s) { return s.test == window->CurrentTest(); },
                          TfrmMain::kChangeDelayMs + 2000));
  EXPECT_FALSE(HoldsTheAnswers(*Saved()));
}

TEST_F(TestInProgressCycle, AKilledRenderProcessGivesTheTestPageBackWithItsAnswers) {
  AnswerTest();
  const QStringList answers = AnswerStates();
  const qint64 pid = Html().Page()->renderProcessPid();
  ASSERT_GT(pid, 0);
  messages.Clear();
  QSignalSpy reloaded(&Html(), &THtmlEx::reloadedAfterCrash);
  ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
  ASSERT_TRUE(reloaded.wait(15000));
  EXPECT_NE(Html().Page()->renderProcessPid(), pid);
  EXPECT_EQ(PageShown(), "test");
  EXPECT_EQ(AnswerStates(), answers);
  EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Страница перестала отвечать и загружена заново.")});
  EXPECT_TRUE(window->TestOpen());
}

}  // namespace
