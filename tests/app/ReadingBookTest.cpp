// A course that is only a book: a form, a table of contents and an HTML view, without a test, its
// auxiliary windows' structures or any of the test's named objects.
#include "TestCycleFixture.h"

#include "controls/skTreeView.h"

namespace {

class ReadingBook : public TestCycleFixture {
 protected:
  void SetUp() override {
    TestCycleFixture::SetUp();
    WriteCourseFile("struct_main.txt",
                    "[frmMain]\ntype=form\ncaption=Книга\nwidth=800\nheight=500\n\n"
                    "[tree]\ntype=tree\nalign=left\nwidth=200\nload=toc.txt\naction=html_load*html\n\n"
                    "[html]\ntype=html\nalign=client\nlink_tree=tree\nload=ch1.htm\n");
    WriteCourseFile("toc.txt", "Глава 1;ch1.htm\nГлава 2;content\\ch2.htm\n");
    WriteCourseFile("ch1.htm", "<html><head><title>Глава 1</title></head><body>Первая</body></html>\n");
    WriteCourseFile("content/ch2.htm", "<html><head><title>Глава 2</title></head><body>Вторая</body></html>\n");
  }
};

TEST_F(ReadingBook, OpensWithoutAnyMessageAndShowsItsPages) {
  OpenWindow();
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
  EXPECT_EQ(Html().DocumentTitle(), QStringLiteral("Глава 1"));
  RunAndWait("html_load*html*content/ch2.htm");
  EXPECT_EQ(Html().DocumentTitle(), QStringLiteral("Глава 2"));
  EXPECT_EQ(Stract().Get<TSkTree>("tree")->SelectedLink(), QStringLiteral("content\\ch2.htm"))
      << "a link written with '/' marks its chapter";
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
}

}  // namespace
