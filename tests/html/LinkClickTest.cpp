// Clicks on the links of a page in a real view: the action sent, the tree, the shell and what the
// engine then shows.
#include "skHTMLFixture.h"

namespace {

// Runs clicks through a real view and reads the results from the fixture's records: owner_ for
// actions sent, shell_ for shell calls, the tree's selected list and the captured messages. Each
// test first calls BuildChapter, then clicks, then waits on a condition, because the effects
// arrive through the event loop and are not there when Click returns.
class LinkClickTest : public SkHtmlFixture {
 protected:
  // Writes two chapters and two pictures, builds a structure with a tree and an html view tied to
  // it, and loads chapter one. The caller's keys join the html section, which is how a test gives
  // the view an action prefix.
  TSkHtml& BuildChapter(const QStringList& keys = {}) {
    // The first tall block puts the end anchor 3000 pixels down, and the second leaves room below
    // it to scroll it to the top. A zero margin lets the top anchor sit at position 0.
    Write("content/ch1.htm",
          "<html><head><title>One</title></head><body style=\"margin:0\">"
          "<a id=top name=top>Top</a><p><a id=cmd href=\"$probe*x\">command</a>"
          "<a id=pic href=\"img/a.png\">picture</a><a id=next href=\"ch2.htm#sec2\">next</a>"
          "<a id=jpeg href=\"img/big.jpeg\">jpeg</a><a id=swf href=\"film.swf\">film</a>"
          "<a id=pdf href=\"notes.pdf\">notes</a><a id=same href=\"#end\">end</a>"
          "<a id=gone href=\"missing.htm\">gone</a></p><div style=\"height:3000px\"></div>"
          "<a id=end name=end>End</a> <a id=back href=\"#top\">back</a><div style=\"height:3000px\"></div>"
          "</body></html>");
    Write("content/ch2.htm",
          "<html><head><title>Two</title></head><body><div style=\"height:2000px\"></div>"
          "<a name=sec2>Section 2</a><div style=\"height:2000px\"></div></body></html>");
    // The two pictures differ in width, 5 and 33 pixels, so a test can tell from the width which
    // one the engine shows.
    Write("content/img/a.png", PictureBytes("PNG", 5, 5));
    Write("content/img/big.jpeg", PictureBytes("JPG", 33, 5));
    TSkHtml& view =
        Build(QStringList{"[toc]", "type=tree_ex"} + HtmlSection(QStringList{"link_tree_ex=toc"} + keys));
    RunAndWait("html_load*html*content\\ch1.htm");
    // Empties the tree's record after the first load, so a selection found later comes from the
    // test's own click.
    Tree("toc").selected.clear();
    return view;
  }
  // Gives the full name with backslashes, the form in which CurrentFile reports a page.
  QString Chapter(int n) const { return ProgramFolder() + QStringLiteral("content\\ch%1.htm").arg(n); }
};

TEST_F(LinkClickTest, ACommandLinkSendsItsCommandAndThePageStays) {
  TSkHtml& view = BuildChapter();
  Click("#cmd");
  ASSERT_TRUE(WaitFor([&] { return !owner_.isEmpty(); }));
  EXPECT_EQ(owner_, QStringList{"probe*x"});
  // Leaves time for an unwanted navigation to show itself; without it the checks below could pass
  // before one had begun.
  RunEvents(100);
  EXPECT_EQ(view.CurrentFile(), Chapter(1));
  EXPECT_EQ(view.History().Count(), 1);
}

TEST_F(LinkClickTest, ADocumentLinkSelectsTheTreeThenLoadsAndScrollsToItsAnchor) {
  TSkHtml& view = BuildChapter();
  Click("#next");
  // Waits for the end of loading as well as for the new name, since the title and the scroll
  // position are read straight afterwards.
  ASSERT_TRUE(WaitFor([&] { return view.CurrentFile() == Chapter(2) && !view.IsLoading(); }));
  EXPECT_EQ(Tree("toc").selected, QStringList{"content\\ch2.htm"});
  EXPECT_EQ(view.History().Count(), 2);
  // The block above the anchor is 2000 pixels high, and chapter two sets no margin of its own, so
  // the default 8 pixels are added: 2008.
  EXPECT_EQ(view.DocPosition(), 2000 + 8);  // the body's margin
  EXPECT_EQ(view.DocumentTitle(), "Two");
}

// First checks both flag values with no opener installed, where the link becomes an action, then
// installs an opener and checks that it takes the link instead.
TEST_F(LinkClickTest, PictureLinksAreHandledAndNeverShownByTheEngine) {
  TSkHtml& view = BuildChapter({"action=strip*s1"});
  // Until there is a picture window, the link is sent as an action whatever the flag says.
  for (bool pictureWindow : {true, false}) {
    view.PictureWindow = pictureWindow;
    // Cleared in each round, or the wait below would be satisfied by the action of the round
    // before.
    owner_.clear();
    Click("#pic");
    ASSERT_TRUE(WaitFor([&] { return !owner_.isEmpty(); }));
    // The action is the view's prefix, a star and the href as the page writes it: strip*s1 and
    // img/a.png.
    EXPECT_EQ(owner_, QStringList{"strip*s1*img/a.png"});
  }

  view.PictureWindow = true;
  // Declared before the override, whose function refers to it, so it is destroyed after the
  // override.
  QStringList opened;
  const TSkHtml::PictureWindowSeam::Override pictureWindow(TSkHtml::PictureWindowOpener,
                                                           [&](const QString& document,
                                                               const QString& picture) {
                                                             opened << document << picture;
                                                             return true;
                                                           });
  Click("#pic");
  ASSERT_TRUE(WaitFor([&] { return !opened.isEmpty(); }));
  EXPECT_EQ(opened, (QStringList{Chapter(1), "img/a.png"}));
  // The one entry is left from the last round of the loop, so the click that reached the opener
  // sent no action.
  EXPECT_EQ(owner_.size(), 1);
  RunEvents(100);
  EXPECT_EQ(view.CurrentFile(), Chapter(1));
  EXPECT_EQ(view.History().Count(), 1);
}

TEST_F(LinkClickTest, OtherLinksGoToTheShellAndTheEngineFollowsWhatItCan) {
  TSkHtml& view = BuildChapter();
  Click("#same");  // an anchor of the page: the shell first, then the scroll
  // The page starts at 0 and the anchor lies below 3000 pixels, so a position above 2000 can only
  // come from the jump.
  ASSERT_TRUE(WaitFor([&] { return view.DocPosition() > 2000 && !view.IsLoading(); }));
  EXPECT_EQ(shell_, (std::vector<RShellCall>{{"#end", "", "open"}}));
  Click("#back");
  ASSERT_TRUE(WaitFor([&] { return view.DocPosition() == 0 && !view.IsLoading(); }));
  EXPECT_EQ(shell_.back(), (RShellCall{"#top", "", "open"}));
  // Two jumps inside the page have added no history entry; the first page is still the only one.
  EXPECT_EQ(view.History().Count(), 1);

  Click("#pdf");
  ASSERT_TRUE(WaitFor([&] { return shell_.size() == 3; }));
  EXPECT_EQ(shell_.back(), (RShellCall{"notes.pdf", "", "open"}));

  Click("#jpeg");  // no picture of the view's own rules: the engine shows it alone
  ASSERT_TRUE(WaitFor([&] { return view.CurrentFile().endsWith("big.jpeg") && !view.IsLoading(); }));
  EXPECT_EQ(shell_.back(), (RShellCall{"img/big.jpeg", "", "open"}));
  // Asks the engine for the picture's real width, 33, which proves that the file was decoded and
  // not merely named as current.
  EXPECT_EQ(Js(view, "document.images[0].naturalWidth").toInt(), 33);
  EXPECT_EQ(view.History().Count(), 2);
  EXPECT_TRUE(owner_.isEmpty());
}

// The view has the prefix "pre", yet the action starts with swf. The relative href is resolved
// against the folder of the current page, which is content.
TEST_F(LinkClickTest, AFlashLinkSendsTheFullPathWithoutThePrefix) {
  BuildChapter({"action=pre"});
  Click("#swf");
  ASSERT_TRUE(WaitFor([&] { return !owner_.isEmpty(); }));
  EXPECT_EQ(owner_, QStringList{"swf*" + ProgramFolder() + "content\\film.swf"});
}

// The failed load leaves a message with the full name, and the view keeps chapter one as its
// current file.
TEST_F(LinkClickTest, ALinkToAMissingDocumentIsReported) {
  TSkHtml& view = BuildChapter();
  Click("#gone");
  ASSERT_TRUE(WaitFor([&] { return !messages_.Texts().isEmpty(); }));
  EXPECT_EQ(messages_.Texts(),
            QStringList{"Не найден файл (HtmlView): " + ProgramFolder() + "content\\missing.htm"});
  EXPECT_EQ(view.CurrentFile(), Chapter(1));
}

TEST_F(LinkClickTest, ANavigationThePageMakesItselfGoesThroughTheViewsHistory) {
  TSkHtml& view = BuildChapter();
  // The comma makes the script's value a plain 0 in place of the assigned address.
  Js(view, "location.href = 'ch2.htm#sec2', 0");
  ASSERT_TRUE(WaitFor([&] { return view.CurrentFile() == Chapter(2) && !view.IsLoading(); }));
  EXPECT_EQ(view.History().Count(), 2);
  EXPECT_EQ(Tree("toc").selected, QStringList{"content\\ch2.htm"});
  Js(view, "history.back(), 0");  // the engine's own history is not the view's
  RunEvents(200);
  EXPECT_EQ(view.CurrentFile(), Chapter(2));
  // CurrentFile is the view's own record, so the page itself is asked too: its title shows that
  // the engine has not gone back either.
  EXPECT_EQ(Js(view, "document.title").toString(), "Two");
}

}  // namespace
