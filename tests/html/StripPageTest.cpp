// The thumbnail strip's page without a view: the list file's lines as items, and the HTML against
// the plain steps.
#include <gtest/gtest.h>

#include "StripLiteralSteps.h"
#include "html/StripPage.h"
#include "util/uUtils.h"

namespace {

// NormalizeList resolves relative paths against the program folder, which is global state. The
// destructor sets it back to empty so that tests run later don't inherit it.
class StripListTest : public ::testing::Test {
 protected:
  StripListTest() { SetProgramFolder("/Course/Book"); }
  ~StripListTest() override { SetProgramFolder(QString()); }
};

TEST_F(StripListTest, LinesBecomeItemsWithAbsoluteLowerCasePathsAndTheirHints) {
  struct Case {
    const char* line;
    RStripItem item;
  };
  // A line splits at its first '=' into picture and name, and the name ends at the first ';'. So
  // "t7.gif=a=b.jpg;x" gives the name a=b.jpg and the hint x, and later semicolons stay in the
  // hint. Paths come out in lower case, and ".." climbs from /Course/Book to /course. A missing
  // name stays empty instead of turning into the bare folder.
  const Case cases[] = {
      {"img/Small1.GIF=Big/One.JPG;The First One",
       {"/course/book/big\\one.jpg", "/course/book/img\\small1.gif", "The First One"}},
      {"thumbs\\t2.gif=..\\Pictures\\Two.jpg;Hint; with ;semicolons",
       {"/course/pictures\\two.jpg", "/course/book/thumbs\\t2.gif", "Hint; with ;semicolons"}},
      {"C:\\Disk\\T3.gif=C:\\Disk\\Big3.JPG;", {"c:\\disk\\big3.jpg", "c:\\disk\\t3.gif", ""}},
      {"t4.gif=big4.jpg", {"/course/book/big4.jpg", "/course/book/t4.gif", ""}},
      {"Lone.gif", {"", "/course/book/lone.gif", ""}},
      {"t6.gif=;only a hint", {"", "/course/book/t6.gif", "only a hint"}},
      {"t7.gif=a=b.jpg;x", {"/course/book/a=b.jpg", "/course/book/t7.gif", "x"}},
  };
  for (const Case& c : cases) {
    const QList<RStripItem> items = NormalizeList({c.line});
    // Must stop the test on a wrong size, because items[0] is read next.
    ASSERT_EQ(items.size(), 1) << c.line;
    EXPECT_EQ(items[0].name, c.item.name) << c.line;
    EXPECT_EQ(items[0].image, c.item.image) << c.line;
    EXPECT_EQ(items[0].hint, c.item.hint) << c.line;
  }
}

TEST_F(StripListTest, BlankLinesAreSkippedAndALongListIsCutAtItsLimit) {
  EXPECT_EQ(NormalizeList({"", "  ", "a.gif=b.jpg", "\t"}).size(), 1);
  // Five lines over the limit, all alike, so the count also shows that repeated lines are not
  // merged.
  const QStringList many(kMaxStripItems + 5, QStringLiteral("a.gif=b.jpg;h"));
  EXPECT_EQ(NormalizeList(many).size(), kMaxStripItems);
}

// Sets the items alone; selection, arrows and centring keep their defaults until a test fills them
// in. The order matters, as currentIndex 0 and 2 are the ends where the arrows change.
RStripState ThreeItems() {
  RStripState s;
  s.items = {{"c:\\b\\one.jpg", "c:\\t\\one.gif", "One"},
             {"c:\\b\\two.jpg", "c:\\t\\two.gif", "Two"},
             {"c:\\b\\three.jpg", "c:\\t\\three.gif", "Three"}};
  return s;
}

TEST(StripHtmlTest, FollowsThePlainStepsForEverySelectionArrowAndCentring) {
  struct Case {
    const char* what;
    const char* currentName;
    int currentIndex;
    bool centered;
    const char* prev;
    const char* prevStart;
    const char* next;
    const char* nextEnd;
  };
  const char* two = "c:\\b\\two.jpg";
  const char* three = "c:\\b\\three.jpg";
  // The name picks the framed item while the index picks the arrow's picture, so the two are given
  // separately: a row can have no selected name and still stand at the first item. The middle row
  // sets the start and end pictures too, to show that they are ignored away from the ends.
  const Case cases[] = {
      {"nothing selected, no arrows", "", 0, false, "", "", "", ""},
      {"centred", "", 0, true, "", "", "", ""},
      {"middle selected, both arrows", two, 1, false, "img\\prev.gif", "img\\p0.gif", "Img\\Next.gif",
       "img\\n0.gif"},
      {"first: the start picture", "c:\\b\\one.jpg", 0, false, "img\\prev.gif", "img\\p0.gif", "", ""},
      {"first without a start picture: the active arrow", "", 0, false, "img\\prev.gif", "", "", ""},
      {"last: the end picture", three, 2, false, "", "", "img\\next.gif", "img\\n0.gif"},
      {"last without an end picture: the active arrow", three, 2, false, "", "", "img\\next.gif", ""},
  };
  for (const Case& c : cases) {
    RStripState s = ThreeItems();
    s.currentName = c.currentName;
    s.currentIndex = c.currentIndex;
    s.centered = c.centered;
    s.prevImage = c.prev;
    s.prevImageStart = c.prevStart;
    s.nextImage = c.next;
    s.nextImageEnd = c.nextEnd;
    EXPECT_EQ(StripHtml(s), LiteralStripHtml(s)) << c.what;
  }
}

TEST(StripHtmlTest, NamelessAndRepeatedItemsFollowThePlainSteps) {
  RStripState s = ThreeItems();
  // The order becomes one, nameless, two, three and one again. The nameless item needs a picture
  // but gets neither frame nor link.
  s.items.insert(1, RStripItem{"", "c:\\t\\plain.gif", ""});
  // A repeated name shows the first one's picture; both are framed red.
  s.items.append(RStripItem{"c:\\b\\one.jpg", "c:\\t\\other.gif", "again"});
  s.currentName = "c:\\b\\one.jpg";
  const QString html = StripHtml(s);
  EXPECT_EQ(html, LiteralStripHtml(s));
  EXPECT_TRUE(html.contains("<td>\r\n<img src=\"c:\\t\\plain.gif\">\r\n</td>"));
  // The repeated item's own picture must not appear anywhere, since its cell shows one.gif.
  EXPECT_FALSE(html.contains("other.gif"));
}

TEST(StripHtmlTest, TheSelectedItemIsFramedRedWithoutALinkAndOthersWhiteWithOne) {
  RStripState s = ThreeItems();
  s.currentName = "c:\\b\\two.jpg";
  const QString html = StripHtml(s);
  EXPECT_EQ(html.count("bordercolor=\"#FF0000\""), 1);
  EXPECT_EQ(html.count("bordercolor=\"#FFFFFF\""), 2);
  EXPECT_FALSE(html.contains("<a href=\"c:\\b\\two.jpg\">"));
  // Checks the nesting as well: the link closes before the cell and the frame around it.
  EXPECT_TRUE(html.contains("<a href=\"c:\\b\\one.jpg\"><img src=\"c:\\t\\one.gif\"></a></td></tr></table>"));
}

TEST(StripHtmlTest, EveryPictureGoesThroughTheSourceAndLinksStayAsTheyAre) {
  RStripState s = ThreeItems();
  s.currentIndex = 1;
  s.prevImage = "img\\prev.gif";
  s.nextImage = "img\\next.gif";
  // The second argument maps each picture's name to the source written in the page. Links must
  // bypass it, because they carry the item's name or the $prev and $next commands.
  const QString html = StripHtml(s, [](const QString& name) { return "pack:" + name; });
  // Three thumbnails and two arrows make five. The same count with and without the prefix proves
  // that no picture skipped the mapping.
  EXPECT_EQ(html.count("src=\"pack:"), 5);
  EXPECT_EQ(html.count("src=\""), 5);
  EXPECT_TRUE(html.contains("<a href=\"c:\\b\\one.jpg\"><img src=\"pack:c:\\t\\one.gif\">"));
  EXPECT_TRUE(html.contains("<a href=\"$prev\"><img src=\"pack:img\\prev.gif\" Active>"));
}

TEST(StripHtmlTest, AnEmptyListBuildsNothing) {
  RStripState s;
  // An arrow is set on purpose: without items it must not be enough to produce a page.
  s.nextImage = "img\\next.gif";
  EXPECT_TRUE(StripHtml(s).isEmpty());
}

}  // namespace
