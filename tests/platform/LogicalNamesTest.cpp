// The spelling of logical names: their parts, separators, absolute names and comparisons.
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "platform/LogicalNames.h"

using namespace platform;

// The folder part keeps its closing separator, so folder and file name joined give the name back
// unchanged. The extension is lowered and keeps its dot, while the other two parts keep their
// case.
TEST(LogicalNames, SplitIntoFolderFileAndExtension) {
  struct Case {
    QString name, folder, fileName, extension;
    bool drive, absolute;
  };
  // Both slashes separate, and the last one of either sort ends the folder: "content/css\main.css"
  // splits after the backslash. A dot counts only behind that point, so "C:\course.v2\readme" has
  // no extension. A drive letter alone makes a name absolute, even "c:a.htm", and so does a
  // leading slash, but a leading backslash does not.
  const Case cases[] = {
      {"", "", "", "", false, false},
      {"a", "", "a", "", false, false},
      {"a.htm", "", "a.htm", ".htm", false, false},
      {"content\\img\\A.GIF", "content\\img\\", "A.GIF", ".gif", false, false},
      {"content/css\\main.css", "content/css\\", "main.css", ".css", false, false},
      {"content\\img\\", "content\\img\\", "", "", false, false},
      {"\\content\\a.htm", "\\content\\", "a.htm", ".htm", false, false},
      {"./a", "./", "a", "", false, false},
      {"C:", "", "C:", "", true, true},
      {"C:\\", "C:\\", "", "", true, true},
      {"c:a.htm", "", "c:a.htm", ".htm", true, true},
      {"C:\\course.v2\\readme", "C:\\course.v2\\", "readme", "", true, true},
      {"/opt/course/a.b/x", "/opt/course/a.b/", "x", "", false, true},
      {"/", "/", "", "", false, true},
      {"archive.tar.GZ", "", "archive.tar.GZ", ".gz", false, false},
      {".htaccess", "", ".htaccess", ".htaccess", false, false},
      // ':' ends the search for a dot, and only a second character ':' is a drive letter.
      {"a.b:c", "", "a.b:c", "", false, false},
      {"content\\Глава 1\\Рис.JPG", "content\\Глава 1\\", "Рис.JPG", ".jpg", false, false},
      {"content\\УРОК.ХТМ", "content\\", "УРОК.ХТМ", ".хтм", false, false},
  };
  for (const Case& c : cases) {
    // The name goes into the failure text, as one loop body serves the whole table.
    const std::string name = c.name.toStdString();
    EXPECT_EQ(FolderOfName(c.name), c.folder) << name;
    EXPECT_EQ(FileNameOfName(c.name), c.fileName) << name;
    EXPECT_EQ(LowerExtensionOf(c.name), c.extension) << name;
    EXPECT_EQ(HasDriveLetter(c.name), c.drive) << name;
    EXPECT_EQ(IsAbsoluteName(c.name), c.absolute) << name;
  }
}

// The conversions change separators and nothing else: case, drive letter and Cyrillic letters stay
// as they are.
TEST(LogicalNames, SeparatorsAreSpelledOneWayOrTheOther) {
  struct Case {
    QString name, backslashed, slashed;
    bool endsWithSeparator;
  };
  // Mixed input is made uniform, so "content/img\a.gif" comes out with two backslashes or with two
  // slashes. A bare "C:" does not end with a separator, because the colon is not one.
  const Case cases[] = {
      {"", "", "", false},
      {"a.htm", "a.htm", "a.htm", false},
      {"content/img\\a.gif", "content\\img\\a.gif", "content/img/a.gif", false},
      {"content\\", "content\\", "content/", true},
      {"/opt/course/", "\\opt\\course\\", "/opt/course/", true},
      {"C:\\Курс\\Глава.htm", "C:\\Курс\\Глава.htm", "C:/Курс/Глава.htm", false},
      {"C:", "C:", "C:", false},
  };
  for (const Case& c : cases) {
    const std::string name = c.name.toStdString();
    EXPECT_EQ(WithBackslashes(c.name), c.backslashed) << name;
    EXPECT_EQ(WithSlashes(c.name), c.slashed) << name;
    EXPECT_EQ(EndsWithSeparator(c.name), c.endsWithSeparator) << name;
  }
}

TEST(LogicalNames, ParentFolderKeepsItsTrailingSeparator) {
  struct Case {
    QString folder, parent;
  };
  // The closing separator is set aside and the name is cut behind the one before it: "a/b\" loses
  // "b\" and gives "a/". The separator that stays keeps its own spelling. Where no earlier one
  // exists the input comes back, so a loop that climbs upwards must stop when the result equals
  // its argument.
  const Case cases[] = {
      {"C:\\Prog\\Sub\\", "C:\\Prog\\"},
      {"/base/sub/", "/base/"},
      {"a/b\\", "a/"},
      {"Курс\\Глава.1\\", "Курс\\"},
      // Nothing above in the name: a root, a drive, a bare folder and an empty name stay.
      {"/", "/"},
      {"C:\\", "C:\\"},
      {"content\\", "content\\"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ParentFolderOf(c.folder), c.parent) << c.folder.toStdString();
}

// Comparison ignores case, Cyrillic included, and treats the two slashes as one character.
TEST(LogicalNames, SpellingsOfOneFileCompareEqual) {
  struct Case {
    QString name, other;
    bool same, startsWithOther;
  };
  // The second name serves as a file name for SameFileName and as a prefix for StartsWithFolder.
  // "C:\P" is shorter than "C:\Prog\" and must simply fail to match, and an empty prefix matches
  // any of these names, the empty one too.
  const Case cases[] = {
      {"Content\\A.htm", "content/a.HTM", true, true},
      {"C:\\Prog\\Content\\a.htm", "c:/PROG/", false, true},
      {"/srv/prog\\content\\a.txt", "/srv/prog/", false, true},
      {"Глава\\Рис.gif", "глава/РИС.GIF", true, true},
      {"content\\a.htm", "content\\a.htmx", false, false},
      {"C:\\P", "C:\\Prog\\", false, false},
      {"D:\\Else\\content\\a.txt", "C:\\Prog\\", false, false},
      // ':' and '.' are no separators.
      {"a\\b", "a:b", false, false},
      {"a\\b", "a.b", false, false},
      {"content\\a.htm", "", false, true},
      {"", "", true, true},
  };
  for (const Case& c : cases) {
    const std::string pair = c.name.toStdString() + " / " + c.other.toStdString();
    EXPECT_EQ(SameFileName(c.name, c.other), c.same) << pair;
    // Equality is asked in both directions; the prefix test below has a direction and is asked
    // once.
    EXPECT_EQ(SameFileName(c.other, c.name), c.same) << pair;
    EXPECT_EQ(StartsWithFolder(c.name, c.other), c.startsWithOther) << pair;
  }
}
