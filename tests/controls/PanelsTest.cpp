// Panels, parent panels, splitters and scroll boxes built from structure files.
#include <QMouseEvent>
#include <QTest>

#include "ControlsFixture.h"
#include "controls/ScrollBox.h"
#include "controls/skPanel.h"
#include "controls/skParPanel.h"
#include "controls/skSplitter.h"
#include "structure/AnchorLayout.h"

namespace {

using PanelsTest = ControlsFixture;

// The client size is divided by 100 first and the remainder dropped: 950 gives 9 and 301 gives 3,
// so 50% is 9 * 50 = 450 and 10% is 3 * 10 = 30. Hence 100% is 900, not 950. Values without a
// percent sign are plain pixels.
TEST_F(PanelsTest, PercentSizesTakeWholeHundredthsOfTheParentsClientSize) {
  const struct {
    const char* width;
    const char* height;
    int expectedWidth;
    int expectedHeight;
  } cases[] = {{"50%", "10%", 450, 30},
               {"100%", "100%", 900, 300},
               {"120", "33", 120, 33},
               {"1%", "50%", 9, 150}};
  for (const auto& c : cases) {
    Build({"[host]", "type=parent_panel", "width=950", "height=301", "[p]", "type=panel", "master=host",
           QString("width=") + c.width, QString("height=") + c.height});
    auto* panel = Get<TSkPanel>("p");
    EXPECT_EQ(panel->size(), QSize(c.expectedWidth, c.expectedHeight)) << c.width << " " << c.height;
  }
}

TEST_F(PanelsTest, PercentKeysAreRememberedAndANumberThatIsNotOneFails) {
  Build({"[host]", "type=parent_panel", "width=800", "height=400", "[p]", "type=panel", "master=host",
         "width=25%", "height=80"});
  auto* panel = Get<TSkPanel>("p");
  EXPECT_EQ(panel->WidthPercent, 25);
  // A height given in pixels leaves the percentage at 0, which is how the two forms are told
  // apart.
  EXPECT_EQ(panel->HeightPercent, 0);
  EXPECT_THROW(panel->SetWidthText("abc%"), ConversionError);
  // The whole text has to be a number: 12px is refused, not read as 12.
  EXPECT_THROW(panel->SetHeightText("12px"), ConversionError);
}

TEST(PanelPercent, AParentWithoutClientSizeLeavesThePanelAsItWas) {
  QWidget parent;
  parent.resize(0, 0);
  TSkPanel panel(&parent);
  panel.resize(70, 40);
  // Half of a parent without width would be 0; the panel keeps its 70 instead. The percentage is
  // not saved up either: at a parent width of 400 it would give 200, yet the panel stays at 70.
  panel.SetWidthText("50%");
  EXPECT_EQ(panel.width(), 70);
  parent.resize(400, 200);
  EXPECT_EQ(panel.width(), 70) << "a panel applies its percentage once";
}

TEST(PanelPercent, AParentPanelFollowsItsParentWhenAskedAgain) {
  QWidget parent;
  parent.resize(400, 200);
  TParentPanel panel(&parent);
  // The size a parent panel starts with, before any percentage is set.
  EXPECT_EQ(panel.size(), QSize(100, 50));
  panel.SetWidthText("50%");
  EXPECT_EQ(panel.width(), 200);
  EXPECT_TRUE(panel.FollowsWindowSize());
  parent.resize(1000, 200);
  // The new width is worked out from the parent's present one, 1000 / 100 * 50 = 500, and not from
  // the panel's earlier 200.
  panel.ApplyPercentSize();
  EXPECT_EQ(panel.width(), 500);
}

TEST_F(PanelsTest, FreeAnchorFieldsCentreAPanel) {
  // With all four fields free the panel is centred both ways: (600 - 200) / 2 = 200 and (400 -
  // 100) / 2 = 150. The 10 in the second field of the other panel turns vertical centring off and
  // leaves x at (600 - 100) / 2 = 250.
  Build({"[host]", "type=parent_panel", "width=600", "height=400", "[both]", "type=panel", "master=host",
         "width=200", "height=100", "anchor=* * * *", "[horz]", "type=parent_panel", "master=host",
         "width=100", "height=50", "top=7", "anchor=* 10 * *"});
  auto* both = Get<TSkPanel>("both");
  EXPECT_TRUE(both->CenterHorz);
  EXPECT_TRUE(both->CenterVert);
  EXPECT_EQ(both->pos(), QPoint(200, 150));
  auto* horz = Get<TParentPanel>("horz");
  EXPECT_TRUE(horz->CenterHorz);
  EXPECT_FALSE(horz->CenterVert);
  EXPECT_EQ(horz->x(), 250);
  // Odd sizes show the rounding: (801 - 200) / 2 and (401 - 100) / 2 both end in a half and go
  // down to 300 and 150.
  Get<TParentPanel>("host")->resize(801, 401);
  both->ApplyCentering();
  EXPECT_EQ(both->pos(), QPoint(300, 150));
}

TEST_F(PanelsTest, ShowOrHideKeepsTheLeftAndTop) {
  TSkStract& stract =
      Build({"[p]", "type=panel", "left=40", "top=50", "width=10", "height=10", "[pp]", "type=parent_panel",
             "left=70", "top=80", "[sp]", "type=split", "align=none", "left=5", "top=6"});
  const struct {
    const char* command;
    const char* target;
  } cases[] = {{"panel_show_or_hide", "p"}, {"parpanel_show_or_hide", "pp"}, {"split_show_or_hide", "sp"}};
  for (const auto& c : cases) {
    QWidget* control = stract.GetControl(c.target);
    const QPoint place = control->pos();
    const QString action = QString::fromUtf8(c.command) + "*" + c.target;
    stract.RunAction(action);
    EXPECT_TRUE(control->isHidden()) << c.command;
    // Moved while hidden, so that the right place afterwards can only come from a remembered
    // position and not from the control having stayed put.
    control->move(0, 0);
    stract.RunAction(action);
    EXPECT_FALSE(control->isHidden()) << c.command;
    EXPECT_EQ(control->pos(), place) << c.command;
  }
}

TEST_F(PanelsTest, ShowOrHideTwicePutsALeftAlignedPanelBackAmongItsSiblings) {
  // The panels start at 0, 100 and 150, each where the one before it ends.
  TSkStract& stract =
      Build({"[host]",      "type=parent_panel", "width=600", "height=100", "[a]",        "type=panel",
             "master=host", "align=left",        "width=100", "[b]",        "type=panel", "master=host",
             "align=left",  "left=100",          "width=50",  "[c]",        "type=panel", "master=host",
             "align=left",  "left=150",          "width=70"});
  auto* a = Get<TSkPanel>("a");
  auto* b = Get<TSkPanel>("b");
  auto* c = Get<TSkPanel>("c");
  // The order the test relies on; without it the positions after hiding would say nothing about
  // the gap.
  ASSERT_EQ(b->x(), a->width());
  ASSERT_EQ(c->x(), a->width() + b->width());
  stract.RunAction("panel_show_or_hide*b");
  EXPECT_EQ(c->x(), a->width()) << "the others close the gap";
  stract.RunAction("panel_show_or_hide*b");
  // Back between its siblings at 100. Placed after the other two, it would stand at 100 + 70 =
  // 170.
  EXPECT_EQ(b->x(), a->width());
  EXPECT_EQ(c->x(), a->width() + b->width());
}

TEST_F(PanelsTest, VisibleExStartsAPanelHiddenWithItsPlaceRemembered) {
  // The value works against the key's name: 1 hides the panel and 0 leaves it shown. Text that is
  // neither counts as 1, so p3 is hidden too.
  TSkStract& stract = Build({"[p1]", "type=panel", "left=20", "top=30", "visible_ex=1", "[p2]", "type=panel",
                             "visible_ex=0", "[p3]", "type=panel", "visible_ex=perhaps"});
  EXPECT_TRUE(Get<TSkPanel>("p1")->isHidden());
  EXPECT_FALSE(Get<TSkPanel>("p2")->isHidden());
  EXPECT_TRUE(Get<TSkPanel>("p3")->isHidden()) << "the default is on";
  // The first toggle here shows the panel, so the place it goes to is the one from the left and
  // top keys, noted when visible_ex hid it.
  stract.RunAction("panel_show_or_hide*p1");
  EXPECT_EQ(Get<TSkPanel>("p1")->pos(), QPoint(20, 30));
}

TEST_F(PanelsTest, SizeConstraints) {
  // The sizes come before their limits, so each limit has to correct a size already set: 50 by 20
  // grows to 80 by 30, 300 shrinks to 120 and 20 grows to 45.
  Build({"[p]", "type=panel", "width=50", "height=20", "min_width=80", "min_height=30", "[q]", "type=panel",
         "width=300", "max_width=120", "[r]", "type=parent_panel", "width=20", "min_width=45",
         "max_width=0"});
  EXPECT_EQ(Get<TSkPanel>("p")->size(), QSize(80, 30));
  EXPECT_EQ(Get<TSkPanel>("q")->width(), 120);
  EXPECT_EQ(Get<TParentPanel>("r")->width(), 45);
  EXPECT_EQ(Get<TParentPanel>("r")->maximumWidth(), QWIDGETSIZE_MAX) << "0: no limit";
  EXPECT_THROW(Get<TSkPanel>("q")->ApplyKey(*stract_, "min_width", "wide"), ConversionError);
}

TEST_F(PanelsTest, DoubleClickRunsThePanelsAction) {
  Build({"[p]", "type=panel", "width=50", "height=50", "action=probe*p", "[pp]", "type=parent_panel",
         "action=probe*pp"});
  // A simulated double click also sends ordinary presses and releases; one entry per panel below
  // shows that these run nothing.
  QTest::mouseDClick(Get<TSkPanel>("p"), Qt::LeftButton);
  QTest::mouseDClick(Get<TParentPanel>("pp"), Qt::LeftButton);
  EXPECT_EQ(OwnerActions(), (QStringList{"probe*p", "probe*pp"}));
}

TEST_F(PanelsTest, ParentPanelColour) {
  Build({"[pp]", "type=parent_panel", "color=#102030"});
  auto* panel = Get<TParentPanel>("pp");
  EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(0x10, 0x20, 0x30));
  // Qt does not fill a child widget with its Window colour unless this flag is set, so the palette
  // entry alone would not be seen.
  EXPECT_TRUE(panel->autoFillBackground());
  EXPECT_THROW(panel->ApplyKey(*stract_, "color", "#zz"), ConversionError);
}

// ---- splitter

class SplitterTest : public PanelsTest {
 protected:
  // Sends the events straight to the bar, with dx and dy counted from its centre. The release
  // repeats the local point of the move, but by then the bar may have moved, so its global
  // position lies farther on. The expected sizes therefore hold only if the move does the resizing
  // and the release adds nothing.
  void Drag(QWidget* bar, int dx, int dy) {
    const QPoint start = bar->rect().center();
    const QPoint end = start + QPoint(dx, dy);
    const auto send = [bar](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
      QMouseEvent event(type, at, bar->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
      QApplication::sendEvent(bar, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(QEvent::MouseMove, end, Qt::LeftButton);
    // Qt's button state on a release no longer includes the button let go.
    send(QEvent::MouseButtonRelease, end, Qt::NoButton);
  }
};

TEST_F(SplitterTest, DraggingResizesTheControlItTouchesWithinItsLimits) {
  Build({"[host]",      "type=parent_panel", "width=600",  "height=300",    "[tree]",        "type=panel",
         "master=host", "align=left",        "width=150",  "min_width=100", "max_width=400", "[bar]",
         "type=split",  "master=host",       "align=left", "left=150",      "[page]",        "type=panel",
         "master=host", "align=client"});
  auto* tree = Get<TSkPanel>("tree");
  auto* bar = Get<TSkSplitter>("bar");
  auto* page = Get<TSkPanel>("page");
  ASSERT_EQ(bar->ResizedControl(), tree);
  // Each drag starts where the last one ended: 150 + 40 = 190, then 190 - 200 is raised to
  // min_width 100, then 100 + 500 is cut to max_width 400.
  const struct {
    int dx;
    int width;
  } steps[] = {{40, 190}, {-200, 100}, {500, 400}};
  for (const auto& step : steps) {
    Drag(bar, step.dx, 0);
    EXPECT_EQ(tree->width(), step.width) << step.dx;
    // The neighbours have to follow in the same drag: the bar stays against the tree's right edge
    // and the client-aligned page begins where the bar ends.
    EXPECT_EQ(bar->x(), tree->width()) << step.dx;
    EXPECT_EQ(page->x(), tree->width() + bar->width()) << step.dx;
  }
}

TEST_F(SplitterTest, DraggingLeavesRoomForTheOtherAlignedSiblings) {
  Build({"[host]", "type=parent_panel", "width=600", "height=300", "[tree]", "type=panel", "master=host",
         "align=left", "width=150", "[bar]", "type=split", "master=host", "align=left", "[tools]",
         "type=panel", "master=host", "align=right", "width=50"});
  Drag(Get<TSkSplitter>("bar"), 1000, 0);
  // The tree has no max_width, so the host sets the limit: its 600 less the bar's 3 and the 50 of
  // the right-aligned tools.
  EXPECT_EQ(Get<TSkPanel>("tree")->width(), 600 - 3 - 50);
}

TEST_F(SplitterTest, ABottomSplitterResizesTheControlBelowIt) {
  // The log fills y 300 to 400. The bar's top of 290 lies above that, which puts it on the log's
  // upper edge and makes the log the control it resizes.
  Build({"[host]", "type=parent_panel", "width=300", "height=400", "[log]", "type=panel", "master=host",
         "align=bottom", "height=100", "[bar]", "type=split", "master=host", "align=bottom", "top=290",
         "height=4"});
  auto* log = Get<TSkPanel>("log");
  auto* bar = Get<TSkSplitter>("bar");
  ASSERT_EQ(bar->ResizedControl(), log);
  EXPECT_EQ(bar->cursor().shape(), Qt::SplitVCursor);
  // Dragging up enlarges the control below, so the sign turns round: -30 makes the height 100 + 30
  // = 130.
  Drag(bar, 0, -30);
  EXPECT_EQ(log->height(), 130);
  EXPECT_EQ(bar->y() + bar->height(), log->y());
}

TEST_F(SplitterTest, ASplitterTouchingNothingDragsNothing) {
  Build({"[host]", "type=parent_panel", "width=300", "height=200", "[bar]", "type=split", "master=host",
         "align=left"});
  auto* bar = Get<TSkSplitter>("bar");
  EXPECT_EQ(bar->ResizedControl(), nullptr);
  // With no neighbour to resize, the drag has to pass without effect; the bar does not move by
  // itself.
  Drag(bar, 50, 0);
  EXPECT_EQ(bar->x(), 0);
}

// ---- scroll box

TEST_F(PanelsTest, ScrollBoxPageHoldsItsChildren) {
  Build({"[box]", "type=scroll_box", "width=200", "height=150", "color=#FFFFFF", "[far]", "type=panel",
         "master=box", "left=500", "top=20", "width=100", "height=400"});
  form_->show();
  auto* box = Get<TSkScrollBox>("box");
  auto* far = Get<TSkPanel>("far");
  EXPECT_EQ(far->parentWidget(), box->Page());
  // The panel reaches to 500 + 100 = 600 and 20 + 400 = 420. These are lower bounds, as the page
  // may be larger when the view is.
  EXPECT_GE(box->Page()->width(), 600);
  EXPECT_GE(box->Page()->height(), 420);
  EXPECT_EQ(box->viewport()->palette().color(QPalette::Window), QColor(Qt::white));
  // The panel now needs only 10 by 10, but the page does not go below the size of the viewport.
  far->setGeometry(0, 0, 10, 10);
  EXPECT_EQ(box->Page()->size(), box->viewport()->size()) << "the page shrinks back to the view";
}

}  // namespace
