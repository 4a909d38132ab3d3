/*
 * Runs ShellExecute against real scripts and a recorded desktop handler, so that its effects are
 * seen from outside. Programs are shell scripts in a temporary folder that leave their working
 * folder and arguments in out.txt, which the test then waits for. Documents, folders and URLs
 * arrive at a UrlRecorder, which a UrlHandler registers with QDesktopServices for one scheme.
 * Changes to the environment and the registration are tied to objects, so they end with the scope
 * that made them.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QUrl>

#include "ScopedEnv.h"
#include "TempDir.h"
#include "platform/Shell.h"

using namespace platform;

namespace {

// Receives the URLs the desktop would open, so no real application starts.
class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> urls;
 public slots:
  // QDesktopServices calls this slot by the name given to setUrlHandler, so renaming it still
  // compiles but no URL would arrive.
  void Open(const QUrl& url) { urls.append(url); }
};

// Ties the registration for one scheme to a scope. It applies to the whole process, so without the
// destructor a later test's URLs would still go to this recorder. Tests declare the recorder
// first, so that it outlives the handler.
class UrlHandler {
 public:
  UrlHandler(const QString& scheme, UrlRecorder* recorder) : scheme_(scheme) {
    QDesktopServices::setUrlHandler(scheme, recorder, "Open");
  }
  ~UrlHandler() { QDesktopServices::unsetUrlHandler(scheme_); }

 private:
  QString scheme_;
};

// A script that writes its working folder and its arguments, one a line, to out.txt beside itself.
QString WriteRecorderScript(const TempDir& dir, const QString& name = QStringLiteral("Record.sh")) {
  const QString out = dir.Path() + "out.txt";
  // The script fills out.txt.tmp and renames it last, so out.txt appears complete and a waiting
  // test can't read half of it. The single arg call fills every %1.
  const QString script =
      dir.Write(name, QStringLiteral("#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > '%1.tmp'\n"
                                     "mv '%1.tmp' '%1'\n")
                          .arg(out)
                          .toUtf8());
  // The system refuses to run the script as a program without the execute permission.
  QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return script;
}

// What the script wrote, once it has: waits up to ten seconds.
QStringList WaitForOutput(const TempDir& dir) {
  QFile file(dir.Path() + "out.txt");
  QElapsedTimer timer;
  // The script is a separate process and may finish after ShellExecute has returned, so the file
  // is polled every 20 ms.
  timer.start();
  while (!file.exists() && timer.elapsed() < 10000) QThread::msleep(20);
  // After a timeout there is no file to open; the empty list then fails the caller's check.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

}  // namespace

TEST(Shell, OpenStartsAProgramWithItsParameters) {
  TempDir dir;
  const QString script = WriteRecorderScript(dir);
  QDir().mkpath(dir.Path() + "work");
  ASSERT_TRUE(ShellExecute(script, QStringLiteral("one \"two three\" 'four'"), QStringLiteral("open"),
                           dir.Path() + "work"));
  // Split as a command line is: double quotes group, single quotes are ordinary characters.
  EXPECT_EQ(WaitForOutput(dir), (QStringList{dir.Path() + "work", "one", "two three", "'four'"}));
}

TEST(Shell, AProgramIsFoundByItsLogicalName) {
  TempDir dir;
  WriteRecorderScript(dir, QStringLiteral("Tools/Record.sh"));
  // The folder and file differ from Tools/Record.sh in case and in the kind of slash, and the name
  // still has to lead to the script.
  const QString logical = dir.Path() + "tools\\RECORD.SH";
  ASSERT_TRUE(ShellExecute(logical, QString(), QStringLiteral("Open"), dir.Path()));
  const QStringList output = WaitForOutput(dir);
  // Even without arguments the script writes its working folder, so any output proves that it ran.
  ASSERT_FALSE(output.isEmpty());
}

TEST(Shell, EditRunsTheEditorFromTheEnvironment) {
  TempDir dir;
  const QString script = WriteRecorderScript(dir);
  const QString page = dir.Write("Content/Page.htm", "<html>");
  // VISUAL may hold a command with arguments of its own. They come before the page: the three
  // lines are the working folder, --wait and the page.
  ScopedEnv visual("VISUAL", (script + " --wait").toUtf8());
  ASSERT_TRUE(ShellExecute(dir.Path() + "content\\page.htm", QString(), QStringLiteral("edit"), dir.Path()));
  const QStringList output = WaitForOutput(dir);
  ASSERT_EQ(output.size(), 3);
  EXPECT_EQ(output[1], QStringLiteral("--wait"));
  // The editor receives the path as dir.Write returned it, not the content\page.htm spelling of
  // the call.
  EXPECT_EQ(output[2], page);
}

TEST(Shell, EditFallsBackToEditorThenToOpen) {
  TempDir dir;
  const QString script = WriteRecorderScript(dir);
  const QString page = dir.Write("page.htm", "<html>");
  {
    ScopedEnv visual("VISUAL", "");
    // EDITOR holds the script alone, so two lines are expected: the working folder and the page.
    ScopedEnv editor("EDITOR", script.toUtf8());
    ASSERT_TRUE(ShellExecute(page, QString(), QStringLiteral("edit"), dir.Path()));
    const QStringList output = WaitForOutput(dir);
    ASSERT_EQ(output.size(), 2);
    EXPECT_EQ(output[1], page);
  }
  // With neither variable set, edit ends where open does for a document, in the desktop handler.
  ScopedEnv visual = ScopedEnv::Unset("VISUAL");
  ScopedEnv editor = ScopedEnv::Unset("EDITOR");
  UrlRecorder recorder;
  UrlHandler handler(QStringLiteral("file"), &recorder);
  ASSERT_TRUE(ShellExecute(page, QString(), QStringLiteral("edit")));
  EXPECT_EQ(recorder.urls, QList<QUrl>{QUrl::fromLocalFile(page)});
}

TEST(Shell, DocumentsAndFoldersOpenInTheDesktopHandler) {
  TempDir dir;
  const QString pdf = dir.Write("Docs/Manual.pdf", "%PDF-1.4");
  UrlRecorder recorder;
  UrlHandler handler(QStringLiteral("file"), &recorder);
  EXPECT_TRUE(
      ShellExecute(dir.Path() + "docs\\manual.PDF", QStringLiteral("ignored"), QStringLiteral("open")));
  // A null verb opens the folder too. Both URLs carry the names as they were written to disk, Docs
  // and not docs, and the parameter "ignored" appears in neither.
  EXPECT_TRUE(ShellExecute(dir.Path() + "docs", QString(), QString()));
  EXPECT_EQ(recorder.urls, (QList<QUrl>{QUrl::fromLocalFile(pdf), QUrl::fromLocalFile(dir.Path() + "Docs")}));
}

TEST(Shell, UrlsOpenInTheDesktopHandler) {
  UrlRecorder recorder;
  UrlHandler handler(QStringLiteral("https"), &recorder);
  EXPECT_TRUE(
      ShellExecute(QStringLiteral("https://example.org/course?a=1"), QString(), QStringLiteral("open")));
  EXPECT_EQ(recorder.urls, QList<QUrl>{QUrl(QStringLiteral("https://example.org/course?a=1"))});
}

TEST(Shell, NothingToStart) {
  TempDir dir;
  UrlRecorder recorder;
  UrlHandler handler(QStringLiteral("file"), &recorder);
  // Each call fails for a different reason: no such file, no name, no program of that name on the
  // PATH and, last, a verb that is refused although the page exists. None of them may reach the
  // handler.
  EXPECT_FALSE(ShellExecute(dir.Path() + "missing.exe", QString(), QStringLiteral("open")));
  EXPECT_FALSE(ShellExecute(QString(), QString(), QStringLiteral("open")));
  EXPECT_FALSE(ShellExecute(QStringLiteral("pupilbench-no-such-program"), QString(), QStringLiteral("open")));
  const QString page = dir.Write("page.htm", "<html>");
  EXPECT_FALSE(ShellExecute(page, QString(), QStringLiteral("print")));
  EXPECT_TRUE(recorder.urls.isEmpty());
}

TEST(Shell, ABareProgramNameIsLookedUpOnThePath) {
  TempDir dir;
  WriteRecorderScript(dir, QStringLiteral("bin/pupilbench-recorder"));
  // The old PATH stays behind the new folder because the script itself needs mv; without it
  // out.txt would not appear.
  ScopedEnv path("PATH", (dir.Path() + "bin:" + qEnvironmentVariable("PATH")).toUtf8());
  ASSERT_TRUE(ShellExecute(QStringLiteral("pupilbench-recorder"), QStringLiteral("x"), QStringLiteral("open"),
                           dir.Path()));
  const QStringList output = WaitForOutput(dir);
  ASSERT_EQ(output.size(), 2);
  EXPECT_EQ(output[1], QStringLiteral("x"));
}

#include "ShellTest.moc"
