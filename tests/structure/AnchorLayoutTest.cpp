/*
 * Checks the layout rules for child widgets, first as plain calculations and then on live widgets.
 * The calculations turn align names, four-part margin texts and size texts into values, and throw
 * ConversionError on bad margins or sizes. The widget tests give children an align or a set of
 * anchors, then resize, hide or move something and read the geometry at once, with no event loop
 * between. Bounds and the parent's size are set before SetAnchors, because the margins to keep are
 * measured from them.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "structure/AnchorLayout.h"
#include "util/uUtils.h"

namespace {

TEST(AlignText, NamesAreComparedWithoutCase) {
  // Names are not trimmed, so " client" is as unknown as "centre". Both give None instead of an
  // error.
  const std::pair<const char*, TAlign> table[] = {{"top", TAlign::Top},       {"Bottom", TAlign::Bottom},
                                                  {"LEFT", TAlign::Left},     {"right", TAlign::Right},
                                                  {"Client", TAlign::Client}, {"custom", TAlign::Custom},
                                                  {"none", TAlign::None},     {"", TAlign::None},
                                                  {"centre", TAlign::None},   {" client", TAlign::None}};
  for (const auto& [text, align] : table) EXPECT_EQ(ParseAlign(text), align) << text;
}

TEST(AlignText, TextAlignmentIsCentredUnlessLeftOrRight) {
  EXPECT_EQ(ParseTextAlignment("left"), Qt::AlignLeft);
  EXPECT_EQ(ParseTextAlignment("Right"), Qt::AlignRight);
  EXPECT_EQ(ParseTextAlignment("center"), Qt::AlignHCenter);
  EXPECT_EQ(ParseTextAlignment("justify"), Qt::AlignHCenter);
  EXPECT_EQ(ParseTextAlignment(""), Qt::AlignHCenter);
}

// One row of the anchor table. The value holds the left, top, right and bottom margins, and "*"
// leaves a side free.
struct AnchorCase {
  const char* value;
  QRect expected;
  int anchors;
  bool centreHorz;
  bool centreVert;
};

// The rows run under the suite name "Table/Anchor", which keeps them apart from the plain Anchor
// tests further down.
class Anchor : public testing::TestWithParam<AnchorCase> {};

// A 400 by 300 client area and a control at 5,20 of 50 by 30.
TEST_P(Anchor, ComputesBoundsFromMargins) {
  const AnchorCase& c = GetParam();
  const RAnchorResult result = ComputeAnchor(c.value, QSize(400, 300), QRect(5, 20, 50, 30));
  EXPECT_EQ(result.bounds, c.expected) << c.value;
  EXPECT_EQ(result.anchors, c.anchors) << c.value;
  EXPECT_EQ(result.centreHorz, c.centreHorz) << c.value;
  EXPECT_EQ(result.centreVert, c.centreVert) << c.value;
}

constexpr int L = kAnchorLeft, T = kAnchorTop, R = kAnchorRight, B = kAnchorBottom;

// A margin on both sides stretches: "10 * 10 *" gives a width of 400 - 10 - 10 = 380. A far margin
// alone moves the control: "* * 10 20" gives left 400 - 10 - 50 = 340 and top 300 - 20 - 30 = 250.
// With both sides of an axis free the position stays as it was and only the centre flag is set.
INSTANTIATE_TEST_SUITE_P(Table, Anchor,
                         testing::Values(
                             // stretched between 10-pixel margins, top kept
                             AnchorCase{"10 * 10 *", QRect(10, 20, 380, 30), L | R, false, true},
                             AnchorCase{"* * * *", QRect(5, 20, 50, 30), 0, true, true},
                             AnchorCase{"1 2 * *", QRect(1, 2, 50, 30), L | T, false, false},
                             AnchorCase{"* * 10 20", QRect(340, 250, 50, 30), R | B, false, false},
                             AnchorCase{"0 0 0 0", QRect(0, 0, 400, 300), L | T | R | B, false, false},
                             AnchorCase{"* 5 * 5", QRect(5, 5, 50, 290), T | B, true, false},
                             AnchorCase{"-5 * 0 *", QRect(-5, 20, 405, 30), L | R, false, true}));

TEST(Anchor, BadValuesAreConversionErrors) {
  // These are too few or too many parts, a letter, a doubled blank, an empty text, a fraction, and
  // numbers just past 100000 or at the ends of int, where subtracting the margins could overflow.
  for (const char* value : {"10 * 10", "10 * 10 * 5", "a * * *", "10  * * *", "", "* * * 1.5",
                            "2147483647 -2147483648 2147483647 2147483647", "100001 * * *", "* * * -100001"})
    EXPECT_THROW(ComputeAnchor(value, QSize(400, 300), QRect(0, 0, 10, 10)), ConversionError) << value;
}

TEST(Anchor, MarginsUpToTheLimitAreKept) {
  const RAnchorResult result =
      ComputeAnchor("-100000 100000 -100000 *", QSize(400, 300), QRect(0, 0, 10, 10));
  // The limit itself is still allowed, and negative margins widen the control: 400 + 100000 +
  // 100000 = 200400.
  EXPECT_EQ(result.bounds, QRect(-100000, 100000, 200400, 10));
}

// The client size is divided by 100 before it is multiplied, so the remainder is lost: 801 / 100 *
// 50 is 8 * 50 = 400, and 33% of 99 is 0. A plain number ignores the client and reports a
// percentage of 0.
TEST(SizeText, PercentOfTheClientAfterWholeNumberDivision) {
  const struct {
    const char* value;
    int client;
    int pixels;
    int percent;
  } table[] = {{"50%", 801, 400, 50}, {"100%", 799, 700, 100}, {"33%", 99, 0, 33},
               {"120", 801, 120, 0},  {"0", 801, 0, 0},        {"25%%", 400, 100, 25}};
  for (const auto& c : table) {
    const RSizeText size = ParseSizeText(c.value, c.client);
    EXPECT_EQ(size.pixels, c.pixels) << c.value;
    EXPECT_EQ(size.percent, c.percent) << c.value;
  }
  // The limit of 100000 holds for the number before the percent sign and again for the result. In
  // the last check 2000 is allowed, but 167772 * 2000 pixels is not.
  for (const char* bad : {"x%", "%", "abc", "", "100001", "100001%", "2147483647%", "-2147483648%"})
    EXPECT_THROW(ParseSizeText(bad, 100), ConversionError) << bad;
  // a percentage of a wide client that gives more pixels than the limit
  EXPECT_THROW(ParseSizeText("2000%", 16'777'215), ConversionError);
}

// A parent with children added in order; each child gets the align or anchors of its row.
class LayoutFixture : public testing::Test {
 protected:
  // The child belongs to parent, which deletes it at the end of the test. It is not shown here, so
  // a test that depends on visibility must call show itself.
  QWidget* Child(const QRect& bounds) {
    auto* child = new QWidget(&parent);
    child->setGeometry(bounds);
    return child;
  }
  QWidget parent;
};

// The tops take 50 and 25 pixels from above and the bottom takes 40, so left and right get a
// height of 300 - 75 - 40 = 185, and the client is left with 400 - 30 - 20 = 350 in width.
// Controls of the same align stack in the order they were made. The client is aligned first, so
// its final bounds also show that later calls lay out the earlier children again.
TEST_F(LayoutFixture, AlignOrderIsTopBottomLeftRightClient) {
  parent.resize(400, 300);
  // made in an order other than the align order
  QWidget* client = Child({0, 0, 10, 10});
  QWidget* right = Child({0, 0, 20, 10});
  QWidget* top1 = Child({0, 0, 10, 50});
  QWidget* left = Child({0, 0, 30, 10});
  QWidget* bottom = Child({0, 0, 10, 40});
  QWidget* top2 = Child({0, 0, 10, 25});
  SetAlign(client, TAlign::Client);
  SetAlign(right, TAlign::Right);
  SetAlign(top1, TAlign::Top);
  SetAlign(left, TAlign::Left);
  SetAlign(bottom, TAlign::Bottom);
  SetAlign(top2, TAlign::Top);
  EXPECT_EQ(top1->geometry(), QRect(0, 0, 400, 50));
  EXPECT_EQ(top2->geometry(), QRect(0, 50, 400, 25));
  EXPECT_EQ(bottom->geometry(), QRect(0, 260, 400, 40));
  EXPECT_EQ(left->geometry(), QRect(0, 75, 30, 185));
  EXPECT_EQ(right->geometry(), QRect(380, 75, 20, 185));
  EXPECT_EQ(client->geometry(), QRect(30, 75, 350, 185));
  EXPECT_EQ(LayoutOf(top2).align, TAlign::Top);
}

TEST_F(LayoutFixture, HiddenAlignedControlsTakeNoRoomAndGetItBackWhenShown) {
  parent.resize(400, 300);
  // A child made under a visible parent stays hidden until it is shown itself, so both are shown
  // before they are aligned.
  parent.show();
  QWidget* top = Child({0, 0, 10, 50});
  QWidget* client = Child({0, 0, 10, 10});
  top->show();
  client->show();
  SetAlign(top, TAlign::Top);
  SetAlign(client, TAlign::Client);
  EXPECT_EQ(client->geometry(), QRect(0, 50, 400, 250));
  top->hide();
  EXPECT_EQ(client->geometry(), QRect(0, 0, 400, 300));
  top->show();
  EXPECT_EQ(client->geometry(), QRect(0, 50, 400, 250));
  // a new height of an aligned control by program makes the others move
  top->resize(top->width(), 80);
  EXPECT_EQ(client->geometry(), QRect(0, 80, 400, 220));
}

// The margins come from the 400 by 300 parent. The right margin of rightOnly is 400 - 340 - 50 =
// 10, so at a width of 600 it moves to 600 - 10 - 50 = 540. The control called tall is held at top
// and bottom and grows to 400 - 130 - 10 = 260.
TEST_F(LayoutFixture, AnchorsKeepTheirMarginsWhenTheParentIsResized) {
  parent.resize(400, 300);
  parent.show();
  QWidget* stretched = Child({10, 10, 380, 20});
  QWidget* rightOnly = Child({340, 40, 50, 20});
  QWidget* bottomRight = Child({340, 260, 50, 30});
  QWidget* fixed = Child({10, 100, 50, 20});
  QWidget* tall = Child({10, 130, 20, 160});
  SetAnchors(stretched, kAnchorLeft | kAnchorTop | kAnchorRight);
  SetAnchors(rightOnly, kAnchorTop | kAnchorRight);
  SetAnchors(bottomRight, kAnchorRight | kAnchorBottom);
  SetAnchors(tall, kAnchorLeft | kAnchorTop | kAnchorBottom);
  parent.resize(600, 400);
  EXPECT_EQ(stretched->geometry(), QRect(10, 10, 580, 20));
  EXPECT_EQ(rightOnly->geometry(), QRect(540, 40, 50, 20));
  EXPECT_EQ(bottomRight->geometry(), QRect(540, 360, 50, 30));
  EXPECT_EQ(fixed->geometry(), QRect(10, 100, 50, 20));
  EXPECT_EQ(tall->geometry(), QRect(10, 130, 20, 260));
  // This control never had SetAnchors called, so it reports the default anchors and stays where it
  // was.
  EXPECT_EQ(AnchorsOf(fixed), kDefaultAnchors);
  // Shrinking below the first size must give the same margins again, so errors cannot add up from
  // one resize to the next.
  parent.resize(300, 200);
  EXPECT_EQ(stretched->geometry(), QRect(10, 10, 280, 20));
  EXPECT_EQ(bottomRight->geometry(), QRect(240, 160, 50, 30));
}

TEST_F(LayoutFixture, AMoveByProgramSetsNewMargins) {
  parent.resize(400, 300);
  parent.show();
  QWidget* rightOnly = Child({340, 40, 50, 20});
  rightOnly->show();
  SetAnchors(rightOnly, kAnchorTop | kAnchorRight);
  rightOnly->move(300, 40);  // 50 from the right edge now
  // With the new margin the left edge is 500 - 50 - 50 = 400. The old margin of 10 would give 440.
  parent.resize(500, 300);
  EXPECT_EQ(rightOnly->geometry(), QRect(400, 40, 50, 20));
  EXPECT_EQ(LayoutOf(rightOnly).rightMargin, 50);
}

TEST_F(LayoutFixture, AParentResizedBeforeItIsShownLaysOutWhenShown) {
  parent.resize(400, 300);
  QWidget* stretched = Child({10, 10, 380, 20});
  SetAnchors(stretched, kAnchorLeft | kAnchorTop | kAnchorRight);
  // Qt holds back the resize event of a widget that is not yet shown, so the geometry is read only
  // after show. The margins of 10 measured at a width of 400 must last until then: 500 - 10 - 10 =
  // 480.
  parent.resize(500, 300);
  parent.show();
  EXPECT_EQ(stretched->geometry(), QRect(10, 10, 480, 20));
}

TEST_F(LayoutFixture, NestedAlignedParentsFollowEachOther) {
  parent.resize(400, 300);
  parent.show();
  QWidget* panel = Child({0, 0, 10, 10});
  auto* inner = new QWidget(panel);
  inner->setGeometry(0, 0, 10, 30);
  panel->show();
  inner->show();
  SetAlign(panel, TAlign::Client);
  SetAlign(inner, TAlign::Bottom);
  EXPECT_EQ(inner->geometry(), QRect(0, 270, 400, 30));
  // Only the outer widget is resized. The panel fills it, and that change must in turn move inner
  // to 100 - 30 = 70 and narrow it to 200.
  parent.resize(200, 100);
  EXPECT_EQ(panel->geometry(), QRect(0, 0, 200, 100));
  EXPECT_EQ(inner->geometry(), QRect(0, 70, 200, 30));
}

}  // namespace
