/*
 * Checks how course paths are resolved, joined and written as text, with expected results for a
 * system that uses forward slashes. The program folder is state of the whole process, so tests
 * that change it hold a guard that resets it. Tests of the user's folders point XDG_DATA_HOME into
 * a temporary folder before they ask for a path.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "QtPrinters.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "util/uUtils.h"

namespace {

// Restores the executable's folder as the program folder.
class ProgramFolderGuard {
 public:
  // An empty string selects the default folder, and a destructor runs however the test ends.
  ~ProgramFolderGuard() { SetProgramFolder(QString()); }
};

}  // namespace

TEST(ProgramFolder, IsTheExecutablesFolderByDefault) {
  SetProgramFolder(QString());
  EXPECT_EQ(ProgramFolder(), QCoreApplication::applicationDirPath() + '/');
  EXPECT_TRUE(ProgramFolder().endsWith('/'));
}

TEST(ProgramFolder, CanBeSetForACourseElsewhere) {
  ProgramFolderGuard guard;
  SetProgramFolder(QStringLiteral("/opt/courses/physics"));
  EXPECT_EQ(ProgramFolder(), QStringLiteral("/opt/courses/physics/"));
  SetProgramFolder(QStringLiteral("/opt/courses/physics/"));
  EXPECT_EQ(ProgramFolder(), QStringLiteral("/opt/courses/physics/"));
  // The folder is made absolute, its .. parts are resolved, and it ends with exactly one slash.
  SetProgramFolder(QStringLiteral("/opt/courses/../chemistry"));
  EXPECT_EQ(ProgramFolder(), QStringLiteral("/opt/chemistry/"));
  SetProgramFolder(QStringLiteral("relative/course"));
  EXPECT_EQ(ProgramFolder(), QDir::currentPath() + "/relative/course/");
  SetProgramFolder(QString());
  EXPECT_EQ(ProgramFolder(), QCoreApplication::applicationDirPath() + '/');
}

TEST(ResolveProgramPath, Cases) {
  ProgramFolderGuard guard;
  SetProgramFolder(QStringLiteral("/opt/course"));
  struct Case {
    QString name, path;
  };
  // A leading slash or a drive letter, even in d:a.htm, marks a path that is kept as it is.
  // Backslashes inside the name are not converted.
  const Case cases[] = {
      {"content\\a.htm", "/opt/course/content\\a.htm"},
      {"\\content\\a.htm", "/opt/course/content\\a.htm"},
      {"\\\\content\\a.htm", "/opt/course/\\content\\a.htm"},  // only one backslash is dropped
      {"C:\\course\\a.htm", "C:\\course\\a.htm"},
      {"d:a.htm", "d:a.htm"},
      {"/srv/other/a.htm", "/srv/other/a.htm"},
      {"a.htm", "/opt/course/a.htm"},
      {"content/img/a.gif", "/opt/course/content/img/a.gif"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveProgramPath(c.name), c.path) << c.name.toStdString();
}

TEST(Backslashes, AddAndRemove) {
  struct Case {
    QString path, added;
  };
  // A slash at the end counts as a separator, so none is added. An empty path stays empty.
  const Case adds[] = {
      {"", ""},       {"content", "content\\"}, {"content\\", "content\\"}, {"/opt/pb/", "/opt/pb/"},
      {"c:", "c:\\"}, {"a\\b", "a\\b\\"}};
  for (const Case& c : adds) EXPECT_EQ(AddBackslash(c.path), c.added) << c.path.toStdString();
  // Here added holds the path after removal: one backslash goes, a slash stays.
  const Case removes[] = {
      {"content\\", "content"}, {"content\\\\", "content\\"}, {"content", "content"}, {"\\", ""}, {"", ""},
      {"/opt/pb/", "/opt/pb/"}};
  for (const Case& c : removes) EXPECT_EQ(RemoveBackslash(c.path), c.added) << c.path.toStdString();
}

TEST(SpecialFolderPath, AppDataIsTheUserDataFolder) {
  TempDir dir;
  ScopedEnv env("XDG_DATA_HOME", (dir.Path() + "data").toUtf8());
  EXPECT_EQ(SpecialFolderPath(kCsidlAppData), dir.Path() + "data");
  EXPECT_EQ(SpecialFolderPath(0x1A), dir.Path() + "data");
  EXPECT_EQ(SpecialFolderPath(0x05), QString());  // My Documents: none here
  EXPECT_EQ(SpecialFolderPath(0), QString());
}

TEST(WindowsFolder, IsThePupilbenchDataFolder) {
  TempDir dir;
  ScopedEnv env("XDG_DATA_HOME", (dir.Path() + "data").toUtf8());
  EXPECT_EQ(WindowsFolder(), dir.Path() + "data/pupilbench/");
  // The temporary folder starts without it, so WindowsFolder has to create it.
  EXPECT_TRUE(QFileInfo(dir.Path() + "data/pupilbench").isDir());
}

TEST(WindowPlacementText, Cases) {
  // The numbers are x, y, width and height, not the right and bottom edges.
  EXPECT_EQ(WindowPlacementText(false, QRect(10, 20, 800, 600)), QStringLiteral("0#10#20#800#600"));
  EXPECT_EQ(WindowPlacementText(true, QRect(-8, -8, 1296, 1010)), QStringLiteral("1#-8#-8#1296#1010"));
  EXPECT_EQ(WindowPlacementText(false, QRect()), QStringLiteral("0#0#0#0#0"));
}
