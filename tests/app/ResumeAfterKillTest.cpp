// End to end: the real program is killed in the middle of a test with answers given, started again,
// and told yes when it offers the test; it shows the same answers with the time the test had left.
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <csignal>

#include "SmallCourse.h"
#include "testengine/TestInProgress.h"

namespace {

constexpr int kStartLimitMs = 60000;  // the sanitizer builds start slowly
const QString kTypedAnswer = QStringLiteral("42abc");

// The start page opens the test by itself, as the learner would with its link.
const char kStartingPage[] =
    "<html><head><title>start</title></head><body><a id=\"go\" href=\"$go_examen\">Тест</a>\n"
    "<script>addEventListener('load', function () {\n"
    "  setTimeout(function () { document.getElementById('go').click(); }, 300);\n"
    "});</script></body></html>\n";
// The test page's script answers once the countdown has run a little: a text and a radio button.
const char kAnsweringScript[] =
    "addEventListener('load', function () { setTimeout(function () {\n"
    "  var text = document.querySelector('input[type=text]');\n"
    "  text.value = '42abc';\n"
    "  text.dispatchEvent(new Event('input', { bubbles: true }));\n"
    "  var radios = document.querySelectorAll('input[type=radio]');\n"
    "  radios[radios.length - 1].checked = true;\n"
    "  radios[radios.length - 1].dispatchEvent(new Event('change', { bubbles: true }));\n"
    "}, 2500); });\n";

class ResumeAfterKill : public SmallCourse {
 protected:
  void SetUp() override {
    SmallCourse::SetUp();
    WriteCourse(20);
    WriteCourseFile("test/header.htm",
                    "<html><head><title>test</title><script src=\"fill.js\"></script></head><body>\n");
  }
  void TearDown() override {
    for (QProcess* run : {&first, &second}) Kill(*run);
    SmallCourse::TearDown();
  }

  void Start(QProcess& run, bool answerYes) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_DATA_HOME", dir.Path() + "data");
    env.insert("XDG_CONFIG_HOME", dir.Path() + "config");
    if (answerYes) env.insert("PUPILBENCH_ANSWER_QUESTIONS", "yes");
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::SeparateChannels);
    run.start(qEnvironmentVariable("PUPILBENCH_BIN", QCoreApplication::applicationDirPath()) + "/pupilbench",
              {"--course", Prog()});
    ASSERT_TRUE(run.waitForStarted(10000));
  }
  static void Kill(QProcess& run) {
    if (run.state() == QProcess::NotRunning) return;
    ::kill(static_cast<pid_t>(run.processId()), SIGKILL);
    run.waitForFinished(10000);
  }
  QString SaveFile() const { return TestInProgressFile(QStringLiteral("Results")); }
  std::optional<RTestInProgress> SavedNow() const {
    QFile file(SaveFile());
    return file.open(QIODevice::ReadOnly) ? TestInProgressOf(file.readAll()) : std::nullopt;
  }
  // Waits, servicing the process, until the save is one the condition accepts.
  std::optional<RTestInProgress> WaitForSave(QProcess& run,
                                             const std::function<bool(const RTestInProgress&)>& condition) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kStartLimitMs && run.state() == QProcess::Running) {
      if (std::optional<RTestInProgress> saved = SavedNow(); saved && condition(*saved)) return saved;
      run.waitForReadyRead(100);
    }
    ADD_FAILURE() << "no such save; the program said: " << run.readAllStandardError().toStdString();
    return std::nullopt;
  }
  static bool HoldsTheTypedAnswer(const RTestInProgress& saved) {
    return std::any_of(saved.answers.begin(), saved.answers.end(),
                       [](const RFormControl& c) { return c.value == kTypedAnswer; });
  }

  QProcess first;
  QProcess second;
};

TEST_F(ResumeAfterKill, TheAnswersAndTheTimeLeftComeBackAfterSigkill) {
  WriteCourseFile("test/before.htm", kStartingPage);
  WriteCourseFile("test/fill.js", kAnsweringScript);
  Start(first, false);
  const std::optional<RTestInProgress> before = WaitForSave(first, HoldsTheTypedAnswer);
  ASSERT_TRUE(before.has_value());
  Kill(first);
  ASSERT_LT(before->remainingSeconds, 20 * 60) << "the countdown had run";

  // The next start neither opens a test by itself nor answers anything.
  WriteCourseFile("test/before.htm", "<html><head><title>start</title></head><body></body></html>\n");
  WriteCourseFile("test/fill.js", "\n");
  const QDateTime killedAt = QFileInfo(SaveFile()).lastModified();
  Start(second, true);
  const std::optional<RTestInProgress> after = WaitForSave(second, [&](const RTestInProgress&) {
    return QFileInfo(SaveFile()).lastModified() > killedAt;
  });
  ASSERT_TRUE(after.has_value());
  EXPECT_TRUE(second.readAllStandardError().contains("question: Продолжить незаконченный тест?"));
  EXPECT_EQ(after->test, before->test);
  EXPECT_EQ(after->answers, before->answers) << "the answers the page shows after the start";
  EXPECT_LE(after->remainingSeconds, before->remainingSeconds);
  EXPECT_GE(after->remainingSeconds, before->remainingSeconds - 10);
}

}  // namespace
