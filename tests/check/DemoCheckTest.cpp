// The demo course, packed as the build packs it, passes the real program's check clean.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "QtPrinters.h"

namespace {

QString BinFolder() { return qEnvironmentVariable("PUPILBENCH_BIN", QCoreApplication::applicationDirPath()); }

TEST(DemoCheck, PrintsNothingAndExitsWithZero) {
  QProcess program;
  program.start(BinFolder() + "/pupilbench", {"--check"});
  ASSERT_TRUE(program.waitForFinished(60000));
  EXPECT_EQ(QString::fromLocal8Bit(program.readAllStandardOutput()), QString());
  EXPECT_EQ(QString::fromLocal8Bit(program.readAllStandardError()), QString());
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
}

// A fault gives its line and exit code 1; the course is the folder --course names.
TEST(DemoCheck, ABrokenCourseExitsWithOne) {
  QTemporaryDir course;
  QFile main(course.filePath("struct_main.txt"));
  ASSERT_TRUE(main.open(QIODevice::WriteOnly));
  main.write("[main]\r\ntype=form\r\naction=fly_away\r\n");
  main.close();
  QProcess program;
  program.start(BinFolder() + "/pupilbench", {"--check", "--course", course.path()});
  ASSERT_TRUE(program.waitForFinished(60000));
  EXPECT_TRUE(QString::fromLocal8Bit(program.readAllStandardOutput())
                  .startsWith("struct_main.txt:3: error: команда fly_away неизвестна\n"));
  EXPECT_EQ(program.exitCode(), 1);
}

}  // namespace
