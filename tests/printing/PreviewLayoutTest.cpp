// The preview's arithmetic: zoom choices, the page layout in the scroll box, the click steps of
// both zoom modes, the page number's place and the label formats.
#include <gtest/gtest.h>

#include <cmath>

#include "QtPrinters.h"
#include "printing/PreviewLayout.h"

namespace {

// Checks the pure arithmetic behind the print preview, with plain numbers going in and no widget
// shown. Most tests walk a table of cases, and SCOPED_TRACE names the failing row. The layout test
// chains two functions as the preview would: the zoom picked for the box goes into the page
// layout, so a wrong zoom shows up in the rectangles too. The click tests feed a step function its
// own result until it stands still, which proves that the limits end the zooming.
constexpr int kScreen = 96;
// Paper is a size in printer pixels plus its pixels per inch. On the 96 per inch screen A4 is 2480
// * 96 / 300 = 793.6 wide and 1122.56 high at 100%, and the layout cuts the fractions off: 793 by
// 1122.
const RPaper kA4{{2480, 3508}, 300, 300};  // at 300 pixels per inch
const RPaper kA4Landscape{{3508, 2480}, 300, 300};
// A margin of 10 on either side leaves 743 by 400 for the page. The whole page fit is therefore
// 400 / 1122.56 = 0.3563, and the page width fit 743 / 793.6 = 0.9362.
const QSize kClient(763, 420);

struct RLayoutCase {
  const char* name;
  // In order: whether there is a selector, its item index, and the manual zoom. Index 0 fits the
  // whole page, 1 fits the width, 2 takes the manual zoom, and 3 to 11 are the fixed percentages.
  RZoomChoice choice;
  bool twoPages;
  QSize client;
  RPaper paper;
  double zoom;
  // The expected places match half the box less one, minus half the page, both halves cut to whole
  // numbers, but at least 10. Landscape A4 is 565 wide here: 762 / 2 - 565 / 2 = 381 - 282 = 99.
  QRect page1;
  // Expected even when one page shows: it stands 20 to the right of the first page, as in 240 +
  // 282 + 20 = 542.
  QRect page2;
  // The larger of the box less one and the pages with their margins. At 400% two pages need 10 +
  // 3174 + 20 + 3174 + 10 = 6388.
  QSize area;
};

// One case a row, so the cases read as the table they are.
// clang-format off
const RLayoutCase kLayoutCases[] = {
    {"whole page, the height decides", {true, 0, 1}, false, kClient, kA4, 0.3563283922462942,
     {240, 10, 282, 400}, {542, 10, 282, 400}, {762, 420}},
    {"whole page, the width decides", {true, 0, 1}, false, {300, 900}, kA4, 0.35282258064516125,
     {10, 251, 279, 396}, {309, 251, 279, 396}, {299, 899}},
    {"page width, taller than the box", {true, 1, 1}, false, kClient, kA4, 0.9362399193548386,
     {10, 10, 743, 1050}, {773, 10, 743, 1050}, {763, 1070}},
    {"manual keeps the zoom", {true, 2, 1.5}, false, kClient, kA4, 1.5,
     {10, 10, 1190, 1683}, {1220, 10, 1190, 1683}, {1210, 1703}},
    {"fixed 100%", {true, 6, 0.3}, false, kClient, kA4, 1,
     {10, 10, 793, 1122}, {823, 10, 793, 1122}, {813, 1142}},
    {"two pages at 25% are centred together", {true, 3, 1}, true, kClient, kA4, 0.25,
     {173, 69, 198, 280}, {391, 69, 198, 280}, {762, 419}},
    {"two pages at 400%", {true, 11, 1}, true, kClient, kA4, 4,
     {10, 10, 3174, 4490}, {3204, 10, 3174, 4490}, {6388, 4510}},
    {"an index without an item is 100%", {true, 12, 0.3}, false, kClient, kA4, 1,
     {10, 10, 793, 1122}, {823, 10, 793, 1122}, {813, 1142}},
    {"without a selector the whole page fits", {false, 6, 0.3}, false, kClient, kA4, 0.3563283922462942,
     {240, 10, 282, 400}, {542, 10, 282, 400}, {762, 420}},
    {"landscape paper", {true, 0, 1}, false, kClient, kA4Landscape, 0.5040322580645161,
     {99, 10, 565, 400}, {684, 10, 565, 400}, {762, 420}},
    {"paper without a size keeps the zoom", {true, 0, 0.7}, false, kClient, {{0, 0}, 300, 300}, 0.7,
     {381, 209, 0, 0}, {401, 209, 0, 0}, {762, 419}},
    {"paper with a width only fits the width", {true, 0, 0.7}, false, kClient, {{2480, 0}, 300, 300},
     0.9362399193548386, {10, 209, 743, 0}, {773, 209, 743, 0}, {763, 419}},
    {"page width of paper without a width keeps the zoom", {true, 1, 0.7}, false, kClient,
     {{0, 3508}, 300, 300}, 0.7, {381, 10, 0, 785}, {401, 10, 0, 785}, {762, 805}},
};
// clang-format on

TEST(PreviewLayout, ZoomAndPagePlacesFollowTheFormulas) {
  for (const RLayoutCase& c : kLayoutCases) {
    SCOPED_TRACE(c.name);
    const double zoom = ChooseZoom(c.choice, c.client, kScreen, c.paper);
    EXPECT_DOUBLE_EQ(zoom, c.zoom);
    const RPreviewLayout layout = LayoutPages(zoom, c.twoPages, c.client, kScreen, c.paper);
    EXPECT_EQ(layout.page1, c.page1);
    EXPECT_EQ(layout.page2, c.page2);
    EXPECT_EQ(layout.area, c.area);
  }
}

TEST(PreviewLayout, SelectorHasTwelveItemsWithTheirZooms) {
  const QStringList items = ZoomSelectorItems();
  ASSERT_EQ(items.size(), 12);
  EXPECT_EQ(items.mid(0, 3), QStringList({"Страница целиком", "По ширине страницы", "Вручную"}));
  // The fixed zooms start at item 3, after the three modes, hence the shift by 3 below; item 6 is
  // 100%.
  const double zooms[] = {0.25, 0.5, 0.75, 1, 1.25, 1.5, 2, 3, 4};
  for (int index = 3; index < 12; ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(items[index], QString::number(zooms[index - 3] * 100) + "%");
    EXPECT_DOUBLE_EQ(FixedZoomOf(index), zooms[index - 3]);
  }
  // Indexes without a fixed zoom fall back to 1: no selection, the three modes, and one past the
  // end.
  for (const int other : {-1, 0, 1, 2, 12}) EXPECT_DOUBLE_EQ(FixedZoomOf(other), 1) << other;
}

// Clicks until nothing changes any more; returns the zoom reached and the number of changes.
template <class Step>
std::pair<double, int> ClickUntilStill(double start, Step step) {
  double value = start;
  // The bound keeps a step function without a limit from hanging the test; -1 then reports that it
  // did not settle.
  for (int changes = 0; changes < 1000; ++changes) {
    const double next = step(value);
    // Exact comparison is right here, because a step at its limit hands back the very value it was
    // given.
    if (next == value) return {value, changes};
    value = next;
  }
  return {value, -1};
}

TEST(PreviewLayout, ScreenZoomStepsStopAtTheirLimits) {
  // The limit is tested before the step, so the last one may overshoot it: 1.25 to the 13th is
  // 18.19, still under 20, and the 14th click gives 22.737. Downwards, the tenth click gives 0.107
  // and the eleventh 0.0859.
  const auto [largest, enlargements] = ClickUntilStill(1, [](double z) { return NextScreenZoom(z, true); });
  EXPECT_EQ(enlargements, 14);
  EXPECT_NEAR(largest, 22.737, 0.001);
  const auto [smallest, reductions] = ClickUntilStill(1, [](double z) { return NextScreenZoom(z, false); });
  EXPECT_EQ(reductions, 11);
  EXPECT_NEAR(smallest, 0.0859, 0.0001);
  EXPECT_DOUBLE_EQ(NextScreenZoom(19.9, true), 19.9 * 1.25);
  EXPECT_DOUBLE_EQ(NextScreenZoom(20, true), 20);
  EXPECT_DOUBLE_EQ(NextScreenZoom(0.1, false), 0.1);
}

TEST(PreviewLayout, PrintSizeStepsStopBetweenFiftyAndOneHundredFiftyPercent) {
  struct RStep {
    double scale;
    bool enlarge;
    // Empty when the click is refused. The scale runs against the print size, which is 100 / scale
    // percent, so enlarging multiplies the scale by 0.8. The current size decides: 125% may still
    // grow to 156.25%, which then refuses, and 51.2% may shrink to 40.96%, while exactly 50%
    // refuses.
    std::optional<double> next;
  };
  const RStep steps[] = {
      {1, true, 0.8},
      {0.8, true, 0.64},
      {0.64, true, std::nullopt},
      {1, false, 1.25},
      {1.5625, false, 1.953125},
      {1.953125, false, 2.44140625},
      {2.44140625, false, std::nullopt},
      {2, false, std::nullopt},
      {2, true, 1.6},
  };
  for (const RStep& step : steps) {
    SCOPED_TRACE(testing::Message() << step.scale << (step.enlarge ? " enlarged" : " shrunk"));
    const std::optional<double> next = NextPrintScale(step.scale, step.enlarge);
    ASSERT_EQ(next.has_value(), step.next.has_value());
    if (next) {
      EXPECT_DOUBLE_EQ(*next, *step.next);
    }
  }
  EXPECT_DOUBLE_EQ(PrintSizePercent(0.64), 156.25);
}

TEST(PreviewLayout, PageNumberStandsRightAlignedBelowTheTop) {
  struct RCase {
    double pageWidth;
    double textWidth;
    double printScale;
    RPageNumberPlace place;
  };
  // The numbers fit x = width - 5 - round(text width * scale) and y = 10 + round(30 * scale). At
  // scale 1.25 that is 718 - 5 - 8 = 705 and 10 + 38 = 48. A page of no width gives a negative x,
  // which is not clamped.
  const RCase cases[] = {
      {718, 6, 1, {707, 40}},     // right end 5 units plus the text width left of the width; top 40
      {718, 12.4, 1, {701, 40}},  // the text width is rounded
      {718, 6, 1.25, {705, 48}},  // 7.5 and 37.5 round up
      {718, 6, 0.8, {708, 34}},   // 4.8 and 24
      {0, 6, 1, {-11, 40}},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pageWidth << " " << c.textWidth << " " << c.printScale);
    EXPECT_EQ(PlacePageNumber(c.pageWidth, c.textWidth, c.printScale), c.place);
  }
}

TEST(PreviewLayout, PagesAndNavigationStayWithinTheDocument) {
  struct RCase {
    // Counted from 0, so the last of 4 pages is 3. An empty document still yields page 0.
    int wanted;
    int count;
    int shown;
    RNavigation navigation;  // first, previous, next, last, go to
  };
  const RCase cases[] = {
      {0, 1, 0, {false, false, false, false, false}},  // one page: everything off
      {5, 1, 0, {false, false, false, false, false}}, {-3, 4, 0, {false, false, true, true, true}},
      {1, 4, 1, {true, true, true, true, true}},      {3, 4, 3, {true, true, false, false, true}},
      {9, 4, 3, {true, true, false, false, true}},     // beyond the end: the last page
      {0, 0, 0, {false, false, false, false, false}},  // nothing formatted
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wanted << " of " << c.count);
    const int shown = ClampPage(c.wanted, c.count);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(NavigationOf(shown, c.count), c.navigation);
  }
}

TEST(PreviewLayout, LabelFormatsTakeTheirValues) {
  struct RCase {
    const char* format;
    QVariantList values;
    const char* text;
  };
  // Values are used up in order by the specifiers that are known; an unknown one takes none, so
  // the 5 goes to %d and not to %x. A bare %f gives two decimals here, unlike C's six.
  const RCase cases[] = {
      {"Страница %d из %d", {3, 12}, "Страница 3 из 12"},
      {"Масштаб %.0f", {156.25}, "Масштаб 156"},
      {"%.2f", {156.25}, "156.25"},
      {"%f", {35.632839}, "35.63"},
      {"[%5.1f]", {7.26}, "[  7.3]"},
      {"[%-6d]", {42}, "[42    ]"},
      {"%.3d", {7}, "007"},
      {"%g%%", {80.0}, "80%"},
      {"%d of %d", {3}, "3 of %d"},    // a specifier without a value stays
      {"%x and %d", {5}, "%x and 5"},  // so does one this does not know
      {"100%", {}, "100%"},
      {"", {1}, ""},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(FormatValues(QString::fromUtf8(c.format), c.values), QString::fromUtf8(c.text));
  }
}

}  // namespace
