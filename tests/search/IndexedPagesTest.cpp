/*
 * Checks which pages of a course get indexed, under what names and at what place in the tree.
 * LinkedPageName is tried alone on a table of links, while the other tests build a SmallCourse,
 * pass its Files() to CollectIndexedPages and look at the pages returned. Two of them replace a
 * file through Add first, so the collection runs on the changed course.
 */
#include <gtest/gtest.h>

#include "SearchFixture.h"
#include "search/IndexedPages.h"

namespace {

TEST(IndexedPagesTest, LinkedPageNames) {
  // An empty name means that the link gives no page: it climbs above the root, has a scheme, or is
  // a picture, a command or a bare anchor. For " ./Sub//x/../B.htm?q#a " the blanks, query and
  // anchor go, "x" and ".." cancel, and "sub\b.htm" in lower case lands beside a.htm.
  const struct {
    const char* from;
    const char* href;
    const char* name;
  } cases[] = {
      {"", "content\\ch1.htm#trees", "content\\ch1.htm"},
      {"content\\ch1.htm", "ch2.htm", "content\\ch2.htm"},
      {"content\\ch1.htm", "Sub/Page.HTML?x=1", "content\\sub\\page.html"},
      {"content\\sub\\a.htm", "../b.htm", "content\\b.htm"},
      {"content\\a.htm", "../../b.htm", ""},
      {"content\\a.htm", "$treeex_next*contents", ""},
      {"content\\a.htm", "http://example.org/a.htm", ""},
      {"content\\a.htm", "pic/big.jpg", ""},
      {"content\\a.htm", "#top", ""},
      {"content\\a.htm", " ./Sub//x/../B.htm?q#a ", "content\\sub\\b.htm"},
      {"content\\a.htm", "/Top.htm", "top.htm"},
      {"content\\a.htm", "\\sub\\..\\..\\b.htm", ""},
      {"content\\sub\\a.htm", "..\\..\\b.htm", "b.htm"},
      {"", "./b.htm", "b.htm"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LinkedPageName(QString::fromUtf8(c.from), QString::fromUtf8(c.href)), QString::fromUtf8(c.name))
        << c.from << " " << c.href;
}

TEST(IndexedPagesTest, TreesAndLinksReachThePagesButNeverTheTestsOrTheJournal) {
  SmallCourse course;
  QStringList names;
  for (const CoursePage& page : CollectIndexedPages(course.Files())) names.append(page.name);
  EXPECT_EQ(names, (QStringList{QStringLiteral("content\\ch1.htm"), QStringLiteral("content\\ch2.htm"),
                                QStringLiteral("content\\ch5.htm"), QStringLiteral("content\\glossary.htm")}));
}

TEST(IndexedPagesTest, PlaceIsTheTreePath) {
  SmallCourse course;
  const std::vector<CoursePage> pages = CollectIndexedPages(course.Files());
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_EQ(pages[1].place, QStringLiteral("Раздел 1. Лес › Глава 2. Ёжик"));
  EXPECT_EQ(pages[2].place, QStringLiteral("Глава 5. Поле"));
  EXPECT_EQ(pages[3].place, QString());  // reached by a link only
}

TEST(IndexedPagesTest, TreeFilesAreFoundWhateverTheirCaseAndSeparators) {
  SmallCourse course;
  // Add replaces the structure file of the same name. The path to the tree now differs from the
  // stored name in case and slash.
  course.Add(QStringLiteral("struct_main.txt"), "[Contents]\nTYPE=Tree_Ex\nload=Content/Contents.TXT\n");
  EXPECT_EQ(CollectIndexedPages(course.Files()).size(), 4u);
}

TEST(IndexedPagesTest, PagesLinkingInACircleAreReadOnce) {
  SmallCourse course;
  // ch5 now links to itself and back to ch1, so a page counted again would push the total past
  // four.
  course.Add(QStringLiteral("content\\ch5.htm"),
             Page(QStringLiteral("Поле"), QStringLiteral("<a href=\"ch5.htm\">я</a><a href=\"ch1.htm\">1</a>")));
  EXPECT_EQ(CollectIndexedPages(course.Files()).size(), 4u);
}

}  // namespace
