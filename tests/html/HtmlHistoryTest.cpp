// The view's page history: newest first, twenty entries at most.
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "html/HtmlHistory.h"

namespace {

// Walks the history from index 0, the newest entry, so a test can compare the whole order in one
// list.
QStringList FilesOf(const THtmlHistory& history) {
  QStringList files;
  for (int i = 0; i < history.Count(); ++i) files << history.Entry(i).file;
  return files;
}

// p1 to p21 are added to a history that holds twenty: p1 falls out, p21 stands at index 0 and p2
// becomes the last entry at index 19.
TEST(HtmlHistoryTest, TheTwentyFirstPageDropsTheOldest) {
  THtmlHistory history;
  for (int i = 1; i <= 21; ++i) history.Add(QStringLiteral("p%1").arg(i));
  EXPECT_EQ(history.Count(), 20);
  EXPECT_EQ(history.Index(), 0);
  EXPECT_EQ(history.Entry(0).file, "p21");
  EXPECT_EQ(history.Entry(19).file, "p2");
}

// Four loads give the order d, c, b, a. Going back to index 2 and then adding e drops d and c,
// puts e in front of b and sets the index to 0 again.
TEST(HtmlHistoryTest, APageLoadedAfterGoingBackReplacesTheNewerPages) {
  THtmlHistory history;
  for (const char* file : {"a", "b", "c", "d"}) history.Add(file);
  ASSERT_TRUE(history.SetIndex(2));  // "b"
  history.Add("e");
  EXPECT_EQ(FilesOf(history), (QStringList{"e", "b", "a"}));
  EXPECT_EQ(history.Index(), 0);
}

// An empty history refuses even index 0. With two entries 0 and 1 are valid, so 2 is the first
// index past the end, and a refused call leaves the current index as it was.
TEST(HtmlHistoryTest, AnIndexOutsideTheEntriesChangesNothing) {
  THtmlHistory history;
  EXPECT_FALSE(history.SetIndex(0));
  history.Add("a");
  history.Add("b");
  for (int index : {-1, 2, 20}) {
    EXPECT_FALSE(history.SetIndex(index)) << index;
    EXPECT_EQ(history.Index(), 0) << index;
  }
  EXPECT_TRUE(history.SetIndex(1));
  EXPECT_EQ(history.Index(), 1);
}

TEST(HtmlHistoryTest, TitlesAndPositionsStayWithTheirEntries) {
  THtmlHistory history;
  history.Add("a");
  history.SetTitle(0, "A");
  history.SetPosition(0, {3, 40});
  history.Add("b");
  history.SetTitle(0, "B");
  history.SetTitle(5, "none");  // outside: ignored
  EXPECT_EQ(history.Entry(1).title, "A");
  EXPECT_EQ(history.Entry(1).position, QPoint(3, 40));
  EXPECT_EQ(history.Entry(0).title, "B");
  EXPECT_EQ(history.Entry(0).position, QPoint());
}

}  // namespace
