/*
 * Checks which folder ChooseCourse picks from a place given by the user, the program's folder and
 * the installed demo. The fixture writes small sample folders into a temporary directory, and the
 * tests compare the chosen folder or the reason for refusing. A given place is final, while
 * without one the program's folder is tried first and the installed demo second.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "app/CourseFolder.h"

namespace {

// Four folders: a packed course, a course of loose files, a folder with no course, and one whose
// interface.dat is not a pack; "installed" holds the installed demo.
class CourseFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hex escape ends at "r", which is no hex digit; a letter from a to f there would become
    // part of the escape.
    temp_.Write("packed/interface.dat", QByteArrayLiteral("BMA\x01rest of the pack"));
    temp_.Write("loose/struct_main.txt", "[form]\n");
    temp_.Write("empty/notes.txt", "nothing here");
    temp_.Write("junk/interface.dat", "plain text, not a pack");
    temp_.Write("installed/INTERFACE.DAT", QByteArrayLiteral("BMA\x01"));
  }
  QString Path(const QString& relative) const { return temp_.Path() + relative; }
  RCourseChoice Choose(const QString& given, const QString& program) const {
    return ChooseCourse(given, Path(program), Path("installed"));
  }

  TempDir temp_;
};

TEST_F(CourseFolderTest, GivenFolderOrPackFileIsTheCourse) {
  struct Case {
    const char* given;
    const char* folder;
  };
  // The expected folder ends in one slash whether the place was given with a slash, without one or
  // as the pack file inside it.
  for (const Case& c : {Case{"packed", "packed/"}, Case{"packed/", "packed/"}, Case{"loose", "loose/"},
                        Case{"packed/interface.dat", "packed/"}, Case{"installed/INTERFACE.DAT", "installed/"}}) {
    const RCourseChoice choice = Choose(Path(c.given), "empty");
    EXPECT_EQ(choice.folder, Path(c.folder)) << c.given;
    EXPECT_TRUE(choice.error.isEmpty()) << c.given << ": " << choice.error.toStdString();
  }
}

TEST_F(CourseFolderTest, GivenPlaceWithoutCourseIsRefusedWithReason) {
  struct Case {
    const char* given;
    const char* reason;
  };
  for (const Case& c : {Case{"missing", "Папка курса не найдена"}, Case{"empty", "нет курса"},
                        Case{"junk", "нет курса"}, Case{"junk/interface.dat", "не является пакетом курса"},
                        Case{"empty/notes.txt", "не является пакетом курса"}}) {
    // The program's folder holds a valid course here, so an empty result shows that a bad given
    // place does not fall back to it.
    const RCourseChoice choice = Choose(Path(c.given), "packed");
    EXPECT_TRUE(choice.folder.isEmpty()) << c.given;
    EXPECT_TRUE(choice.error.contains(QString::fromUtf8(c.reason))) << c.given << ": " << choice.error.toStdString();
  }
}

TEST_F(CourseFolderTest, WithoutArgumentProgramFolderComesBeforeInstalledDemo) {
  EXPECT_EQ(Choose({}, "packed").folder, Path("packed/"));
  EXPECT_EQ(Choose({}, "empty").folder, Path("installed/"));
  // "junk" stands in for the installed demo, so neither place has a course and the error must say
  // so.
  const RCourseChoice none = ChooseCourse({}, Path("empty"), Path("junk"));
  EXPECT_TRUE(none.folder.isEmpty());
  EXPECT_TRUE(none.error.contains(QStringLiteral("Курс не найден"))) << none.error.toStdString();
}

}  // namespace
