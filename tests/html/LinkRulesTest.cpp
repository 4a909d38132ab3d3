// What a click on a link decides, from the href as the page writes it.
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "html/LinkRules.h"
#include "util/uUtils.h"

namespace {

// One row of the table: the href, the two settings of the view, and the expected fields of the
// decision. An empty text means that the decision asks for nothing of that kind.
struct LinkCase {
  const char* src;
  const char* prefix;
  bool pictureWindow;
  const char* action;
  bool handled;
  bool pictureOpens;
  const char* syncTree;
  const char* shell;
};

// The dollar sign is looked at before the extension, so $a.jpg is an action and not a picture. A
// prefix is put in front with a star: tree_go*tree1 and $5 give tree_go*tree1*5. Flash links
// ignore the prefix and resolve against the page, so ../clips/b.swf from C:\prog\ch1 becomes
// C:\prog\clips\b.swf. The extension .jpeg is not a picture here and goes to the shell, as does
// a.b/readme, where the dot belongs to a folder.
TEST(LinkRulesTest, EachKindOfLinkFollowsItsRule) {
  const LinkCase cases[] = {
      // src                      prefix           picWin  action                      handled pic    sync
      // shell
      {"$run*setup.exe", "", true, "run*setup.exe", false, false, "", ""},
      {"$5", "tree_go*tree1", true, "tree_go*tree1*5", false, false, "", ""},
      {"$chapter.htm", "", true, "chapter.htm", false, false, "", ""},
      {"$a.jpg", "", true, "a.jpg", false, false, "", ""},
      {"pic/a.JPG", "", true, "", true, true, "", ""},
      {"pic/a.JPG", "", false, "pic/a.JPG", true, false, "", ""},
      {"pic/a.JPG", "strip*s1", false, "strip*s1*pic/a.JPG", true, false, "", ""},
      {"img/b.png#zoom", "", false, "img/b.png#zoom", true, false, "", ""},
      {"c.gif", "", true, "", true, true, "", ""},
      {"d.BMP", "", true, "", true, true, "", ""},
      {"film.swf", "pre", true, "swf*C:\\prog\\ch1\\film.swf", false, false, "", ""},
      {"../clips/b.swf", "", true, "swf*C:\\prog\\clips\\b.swf", false, false, "", ""},
      {"ch2.htm#sec2", "pre", true, "", false, false, "ch2.htm", ""},
      {"CH3.HTML", "", true, "", false, false, "CH3.HTML", ""},
      {"#top", "", true, "", false, false, "", "#top"},
      {"page.jpeg", "", true, "", false, false, "", "page.jpeg"},
      {"notes.pdf", "pre", true, "", false, false, "", "notes.pdf"},
      {"mailto:a@b.ru", "", true, "", false, false, "", "mailto:a@b.ru"},
      {"a.b/readme", "", true, "", false, false, "", "a.b/readme"},
  };
  for (const LinkCase& c : cases) {
    const RLinkDecision d =
        DecideLinkClick(QString::fromUtf8(c.src),
                        {QString::fromUtf8(c.prefix), c.pictureWindow, "C:\\prog\\ch1\\p.htm"});
    // Names the href in any failure below, since the checks themselves do not say which row they
    // belong to.
    SCOPED_TRACE(c.src);
    EXPECT_EQ(d.action, QString::fromUtf8(c.action));
    EXPECT_EQ(d.handled, c.handled);
    EXPECT_EQ(d.openPictureWindow, c.pictureOpens);
    EXPECT_EQ(d.syncTreeFile, QString::fromUtf8(c.syncTree));
    EXPECT_EQ(d.shellOpen, QString::fromUtf8(c.shell));
  }
}

// With an empty page name there is no page folder to start from, so film.swf is looked for in the
// program folder.
TEST(LinkRulesTest, AFlashLinkOfAPageWithoutFileResolvesInTheProgramFolder) {
  EXPECT_EQ(DecideLinkClick("film.swf", {"", true, ""}).action, "swf*" + ProgramFolder() + "film.swf");
}

}  // namespace
