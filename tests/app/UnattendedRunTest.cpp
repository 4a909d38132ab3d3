// The program run unattended on small courses the tests write: nothing waits for a person, messages
// are lines on standard error, and modal windows the main window opens are recorded and closed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "TempDir.h"

namespace {

// PUPILBENCH_BIN, when set, names the folder of the program under test; without it the program is
// expected beside the test executable.
QString BinFolder() { return qEnvironmentVariable("PUPILBENCH_BIN", QCoreApplication::applicationDirPath()); }

// The main window's structure: a label, and the action of its form section.
QByteArray MainStructure(const QByteArray& action) {
  // The action goes in as it stands, so one value may hold several commands joined by "//". It has
  // to come before the label's section header, or it would belong to the label and not to the
  // form.
  return "[main]\ntype=form\nwidth=400\nheight=300\naction=" + action +
         "\n[lab_title]\ntype=label\ncaption=Главное\n";
}

const QByteArray kAboutStructure = "[about]\ntype=form\ncaption=О курсе\n[lab_about]\ntype=label\ncaption=Версия\n";

struct RProgramRun {
  bool finished = false;
  int exitCode = -1;
  QString errors;  // standard error
};

// Each test starts the real program as a separate process, so it can judge only what leaves that
// process: the exit code, standard error and the file written.
class UnattendedProgram : public testing::Test {
 protected:
  // Only the modal window's file is common to the tests; struct_main.txt differs in its action and
  // is written by each test or by Dump.
  void SetUp() override { course.Write("struct_about.txt", kAboutStructure); }

  RProgramRun Run(const QStringList& arguments) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Settings and data go to a temporary folder, so a run neither reads nor changes those of the
    // user running the tests.
    env.insert("XDG_CONFIG_HOME", home.Path() + "config");
    env.insert("XDG_DATA_HOME", home.Path() + "data");
    program.setProcessEnvironment(env);
    program.start(BinFolder() + "/pupilbench", QStringList{"--course", course.Path()} + arguments);
    RProgramRun run;
    // A program that waits for a person never ends by itself; the limit of 30 seconds turns that
    // into finished == false instead of a hung test.
    run.finished = program.waitForFinished(30000);
    if (!run.finished) {
      program.kill();
      // The second wait lets the killed process end before its output is read. The exit code means
      // nothing then, which is why tests assert finished first.
      program.waitForFinished();
    }
    run.exitCode = program.exitCode();
    run.errors = QString::fromUtf8(program.readAllStandardError());
    return run;
  }

  // Gives an empty array when no dump was written or it holds no JSON array; run tells the caller
  // how the program ended.
  QJsonArray Dump(const QByteArray& mainAction, RProgramRun& run) {
    course.Write("struct_main.txt", MainStructure(mainAction));
    const QString out = output.Path() + "dump.json";
    run = Run({"--dump-objects", out});
    QFile file(out);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).array();
  }

  static QJsonObject ModalRecord(const QJsonArray& records) {
    for (const QJsonValue& record : records)
      if (record.toObject().contains("modal")) return record.toObject();
    return {};
  }

  TempDir course;
  TempDir home;
  TempDir output;
};

TEST_F(UnattendedProgram, TheDumpRecordsAndClosesAModalWindowTheMainWindowOpens) {
  RProgramRun run;
  const QJsonArray records = Dump("form_show*struct_about.txt", run);
  ASSERT_TRUE(run.finished) << "the dump waited for a modal window";
  EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
  const QJsonObject modal = ModalRecord(records);
  EXPECT_EQ(modal["modal"].toString(), "struct_about.txt");
  EXPECT_EQ(modal["caption"].toString(), "О курсе");
  // The window file has two sections, but only the label is listed: the form itself is not among
  // its objects.
  const QJsonArray objects = modal["objects"].toArray();
  ASSERT_EQ(objects.size(), 1);
  EXPECT_EQ(objects[0].toObject()["section"].toString(), "lab_about");
  EXPECT_TRUE(run.errors.contains("warning: Окно «О курсе» закрыто без ответа: программа работает без пользователя\n"))
      << run.errors.toStdString();
  EXPECT_EQ(records.first().toObject()["section"].toString(), "lab_title");
}

TEST_F(UnattendedProgram, TheDumpEndsAfterTheMessageOfAMissingWindowFile) {
  RProgramRun run;
  const QJsonArray records = Dump("form_show*nosuch.txt", run);
  ASSERT_TRUE(run.finished) << "the dump waited for a blank window";
  EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
  EXPECT_TRUE(run.errors.contains("error: Не найден файл  | nosuch.txt\n")) << run.errors.toStdString();
  EXPECT_TRUE(ModalRecord(records).isEmpty());
}

TEST_F(UnattendedProgram, TheDumpFailsWhenTheMainStructureHoldsNothing) {
  // Written here and run directly, because Dump would overwrite the file with a valid structure.
  course.Write("struct_main.txt", "; nothing but a comment\n");
  const RProgramRun run = Run({"--dump-objects", output.Path() + "dump.json"});
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.errors.contains("Нету данных в struct_main.txt")) << run.errors.toStdString();
  EXPECT_FALSE(QFile::exists(output.Path() + "dump.json"));
}

// The screenshot is taken whatever the main window's action asks for: messages and modal windows
// are lines on standard error.
TEST_F(UnattendedProgram, AScreenshotIsTakenPastMessagesAndModalWindows) {
  // Only the first "*" ends the command name: "test*один*два" must give the message "один*два".
  // The second command then opens the modal window.
  course.Write("struct_main.txt", MainStructure("test*один*два//form_show*struct_about.txt"));
  const QString picture = output.Path() + "main.png";
  const RProgramRun run = Run({"--screenshot", picture});
  ASSERT_TRUE(run.finished) << "the screenshot waited for a window";
  EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
  // A picture that is missing or unreadable loads as a null image of size 0×0, so this also proves
  // that the file was written.
  EXPECT_EQ(QImage(picture).size(), QSize(400, 300));
  EXPECT_TRUE(run.errors.contains("message: один*два\n")) << run.errors.toStdString();
  EXPECT_TRUE(run.errors.contains("warning: Окно «О курсе» закрыто")) << run.errors.toStdString();
}

}  // namespace
