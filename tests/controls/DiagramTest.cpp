// Bar diagrams built from structure files, their data files and the bars they draw.
#include <QElapsedTimer>
#include <QImage>
#include <QTest>
#include <QToolTip>
#include <limits>

#include "ControlsFixture.h"
#include "controls/BarLayout.h"
#include "controls/skDiagram.h"
#include "controls/skPanel.h"
#include "pack/DiagramFile.h"
#include "platform/CodePage.h"

namespace {

// The colours a bar has when no colour key is given: background, bar and separator. The tests
// compare rendered pixels with them.
const QColor kGrey(128, 128, 128);
const QColor kRed(255, 0, 0);
const QColor kSilver(192, 192, 192);
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// One past the last column, whereas QRect::right() gives the last column itself. A bar at x 2 with
// width 294 therefore ends at 296.
int RightEdge(const QRect& rect) { return rect.x() + rect.width(); }

// grab() paints the widget even when it was never shown, so most of these tests need no visible
// window.
QImage Rendered(QWidget& widget) { return widget.grab().toImage(); }

TEST(BarLayout, EdgesFollowMarginSeparatorAndScale) {
  const struct {
    QSize size;
    // In order: value, maximum, margin and separator height. The scale is (width − 2 × margin) /
    // maximum, here (150 − 4) / 100 = 1.46. The bar ends at value × scale = 73, so from margin 2
    // it is 71 wide. The text starts 5 pixels after the margin and ends at width − 2 × margin. A
    // maximum of 0 gives a scale of 0, so nothing is divided by zero.
    RBarGeometry bar;
    double scale;
    QRect barRect;
    QRect textRect;
    QRect separatorRect;
  } cases[] = {
      // 146 px per 100: half the value ends at 73.
      {{150, 20}, {50, 100, 2, 2}, 1.46, {2, 2, 71, 14}, {7, 2, 139, 14}, {0, 18, 150, 2}},
      // The full value ends 2 × margin before the right edge.
      {{300, 30}, {10, 10, 4, 3}, 29.2, {4, 4, 288, 19}, {9, 4, 283, 19}, {0, 27, 300, 3}},
      {{300, 20}, {7, 0, 2, 2}, 0, {2, 2, 0, 14}, {7, 2, 289, 14}, {0, 18, 300, 2}},
      {{300, 20}, {-5, 10, 2, 2}, 29.6, {2, 2, 0, 14}, {7, 2, 289, 14}, {0, 18, 300, 2}},
      // A value beyond the maximum ends at the right edge, however large it is.
      {{150, 20}, {1e308, 100, 2, 2}, 1.46, {2, 2, 148, 14}, {7, 2, 139, 14}, {0, 18, 150, 2}},
      {{100, 10}, {1, 3, 0, 0}, 100.0 / 3, {0, 0, 33, 10}, {5, 0, 95, 10}, {0, 10, 100, 0}},
      // The smallest maximum there is: an infinite scale, and still a bar of the full length.
      {{300, 20}, {4.9e-324, 4.9e-324, 2, 2}, kInfinity, {2, 2, 294, 14}, {7, 2, 289, 14}, {0, 18, 300, 2}},
      // Too small for its margins: empty rectangles, never crossed edges.
      {{3, 3}, {1, 1, 2, 2}, -1, {2, 2, 0, 0}, {7, 2, 0, 0}, {0, 1, 3, 2}},
  };
  for (const auto& c : cases) {
    const RBarLayout layout = ComputeBarLayout(c.size, c.bar);
    const auto where = testing::Message()
                       << c.size.width() << "x" << c.size.height() << " value " << c.bar.value;
    // Allows for the last bits of a division such as 100 / 3; two equal infinities pass as well.
    EXPECT_DOUBLE_EQ(layout.scale, c.scale) << where;
    EXPECT_EQ(layout.barRect, c.barRect) << where;
    EXPECT_EQ(layout.textRect, c.textRect) << where;
    EXPECT_EQ(layout.separatorRect, c.separatorRect) << where;
  }
}

class DiagramTest : public ControlsFixture {
 protected:
  // A diagram section that loads data.txt of these lines; extra keys go before or after the load.
  TskDiagram* BuildDiagram(const QStringList& lines, const QStringList& before = {},
                           const QStringList& after = {}) {
    // The data file has to exist before Build, since the load key reads it while the structure is
    // loading.
    WriteFile("data.txt", lines);
    Build(QStringList{"[d]", "type=diagram", "width=300"} + before + QStringList{"load=data.txt"} + after);
    return Get<TskDiagram>("d");
  }

  // The values in the order of the bars, which is the order of the lines in the file.
  static QList<double> Values(const TskDiagram& diagram) {
    QList<double> values;
    for (const TPoloska* bar : diagram.Bars) values << bar->Value;
    return values;
  }
};

// The maximum is 10 and the width 300, so the scale is 296 / 10 = 29.6. A ends at 296 and B at 5 ×
// 29.6 = 148, which makes 147 its last coloured column.
TEST_F(DiagramTest, ABarsLengthFollowsItsValueAndTextIsNoValue) {
  TskDiagram* diagram = BuildDiagram({"A=10", "B=5", "C=x"});
  ASSERT_EQ(diagram->Bars.size(), 3);
  EXPECT_EQ(diagram->Max, 10);
  EXPECT_EQ(Values(*diagram), QList<double>({10, 5, 0}));
  EXPECT_EQ(diagram->Bars[0]->Caption, "A");
  EXPECT_EQ(diagram->Bars[2]->Caption, "C");
  EXPECT_EQ(RightEdge(diagram->Bars[0]->BarRect), 296);
  EXPECT_EQ(RightEdge(diagram->Bars[1]->BarRect), 148);
  const QImage b = Rendered(*diagram->Bars[1]);
  EXPECT_EQ(b.pixelColor(147, 8), kRed) << "the last column of B's bar";
  EXPECT_EQ(b.pixelColor(148, 8), kGrey);
  EXPECT_EQ(BarNumberText(diagram->Bars[2]->Value), "0");
  EXPECT_EQ(Rendered(*diagram->Bars[2]).pixelColor(4, 8), kGrey) << "no coloured bar for a value of 0";
}

// The second line makes a bar of its own, but its 3 is dropped for the 10 found first under that
// caption.
TEST_F(DiagramTest, AllBarsOfACaptionShowItsFirstValue) {
  EXPECT_EQ(Values(*BuildDiagram({"A=10", "A=3"})), QList<double>({10, 10}));
}

// A negative value does not pull the maximum below 0, and a maximum of 0 makes the scale 0, so the
// bars have no length. The number is still written with its sign.
TEST_F(DiagramTest, ZeroAndNegativeValuesDrawNoBarButAreWritten) {
  TskDiagram* diagram = BuildDiagram({"A=0", "B=-5"});
  EXPECT_EQ(diagram->Max, 0);
  for (TPoloska* bar : diagram->Bars) {
    EXPECT_EQ(bar->Scale, 0);
    EXPECT_EQ(Rendered(*bar).pixelColor(4, 8), kGrey) << bar->Caption.toStdString();
  }
  EXPECT_EQ(BarNumberText(diagram->Bars[1]->Value), "-5");
}

// nan, inf and text count as 0, so one such line cannot spoil the maximum that the other bars are
// scaled by. The line break at the end of the file closes the seventh line and does not start an
// eighth.
TEST_F(DiagramTest, OddValuesMakeBarsOfTheirOwn) {
  TskDiagram* diagram = BuildDiagram({"big=1e308", "neg=-5", "n=nan", "t=x", "", "i=inf", ""});
  EXPECT_EQ(diagram->Bars.size(), 7) << "every line makes a bar, empty lines included";
  EXPECT_EQ(Values(*diagram), QList<double>({1e308, -5, 0, 0, 0, 0, 0}));
  EXPECT_EQ(diagram->Max, 1e308);
  EXPECT_EQ(RightEdge(diagram->Bars[0]->BarRect), 296);
  EXPECT_EQ(diagram->Bars[1]->BarRect.width(), 0);
  EXPECT_EQ(diagram->Bars[4]->Caption, "");
}

// A load sets the maximum to the largest value, 10, and wipes out a max key that came before it. A
// later max=50 raises it, and the bar of 10 then ends at 296 × 10 / 50 = 59.2, rounded to 59.
// max=5 would cut the bar short and is passed over. In the last row a later height_line lays the
// bars out again without bringing the earlier 100 back.
TEST_F(DiagramTest, TheMaxKeyOnlyRaisesTheMaximumALoadSets) {
  const struct {
    QStringList before;
    QStringList after;
    double max;
  } cases[] = {
      {{"max=100"}, {}, 10},
      {{}, {"max=50"}, 50},
      {{}, {"max=5"}, 10},
      {{"max=100"}, {"height_line=20"}, 10},
  };
  for (const auto& c : cases) {
    TskDiagram* diagram = BuildDiagram({"A=10", "B=5"}, c.before, c.after);
    EXPECT_EQ(diagram->Max, c.max) << testing::PrintToString(c.before + c.after);
    for (const TPoloska* bar : diagram->Bars) EXPECT_EQ(bar->Max, c.max);
    // The bars are laid out on the raised maximum at once.
    EXPECT_EQ(RightEdge(diagram->Bars[0]->BarRect), qRound(296 * 10 / c.max))
        << testing::PrintToString(c.before + c.after);
  }
}

TEST_F(DiagramTest, RowHeightIsTheSameBeforeAndAfterTheLoad) {
  for (const QStringList& keys : {QStringList{"height_line=30"}, QStringList{}}) {
    // Exactly one of the two lists holds the key, so the same 30 pixels are set once before the
    // load and once after it.
    const QStringList after = keys.isEmpty() ? QStringList{"height_line=30"} : QStringList{};
    TskDiagram* diagram = BuildDiagram({"A=1", "B=2", "C=3"}, keys, after);
    EXPECT_EQ(diagram->height(), 90) << testing::PrintToString(keys);
    for (qsizetype index = 0; index < diagram->Bars.size(); ++index)
      EXPECT_EQ(diagram->Bars[index]->geometry(), QRect(0, int(index) * 30, 300, 30))
          << testing::PrintToString(keys) << index;
  }
}

// Negative sizes become 0 and huge ones stop at kMaxRowHeight. 2147483647 is the largest int, so
// it is read as a valid number and then cut, not refused as a key error.
TEST_F(DiagramTest, PixelKeysAreCutToARowsReach) {
  constexpr int kTall = TskDiagram::kMaxRowHeight;
  const struct {
    const char* key;
    int rowHeight;
    int margin;
    int separatorHeight;
  } cases[] = {
      {"height_line=-5", 0, 2, 2},
      {"height_line=99999999", kTall, 2, 2},
      {"margin=-3", 20, 0, 2},
      {"separate=2147483647", 20, 2, kTall},
  };
  for (const auto& c : cases) {
    TskDiagram* diagram = BuildDiagram({"A=1", "B=2"}, {}, {c.key});
    EXPECT_EQ(diagram->RowHeight, c.rowHeight) << c.key;
    EXPECT_EQ(diagram->BarLook.margin, c.margin) << c.key;
    EXPECT_EQ(diagram->BarLook.separatorHeight, c.separatorHeight) << c.key;
    // The diagram is as tall as its rows together, so a row height of 0 leaves it with no height.
    EXPECT_EQ(diagram->height(), 2 * c.rowHeight) << c.key;
  }
}

TEST_F(DiagramTest, LoadingShowsADiagramDeclaredHidden) {
  // visible=0 stands before the load key, so the load has the last word.
  TskDiagram* diagram = BuildDiagram({"A=1"}, {"visible=0"});
  EXPECT_TRUE(IsShown(diagram));
  EXPECT_TRUE(messages_.Texts().isEmpty()) << testing::PrintToString(messages_.Texts());
}

TEST_F(DiagramTest, TheHintShowsOverItsBars) {
  TskDiagram* diagram = BuildDiagram({"A=1", "B=2"}, {"hint=Осадки по месяцам"});
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  TPoloska* bar = diagram->Bars[1];
  const QPoint over = bar->rect().center();
  // The event goes to the bar and not to the diagram, because the bars cover it and are what the
  // mouse meets. The hint key was given to the diagram, so its text has to reach them.
  QHelpEvent help(QEvent::ToolTip, over, bar->mapToGlobal(over));
  QApplication::sendEvent(bar, &help);
  EXPECT_EQ(QToolTip::text(), "Осадки по месяцам");
  // The tool tip is shared by the whole application and would otherwise outlast this test.
  QToolTip::hideText();
}

// Bars look their fonts up through a pointer, so a font key after the load changes bars that
// already exist. Colours are held in each bar from its making, so the later color_separat leaves
// this one silver.
TEST_F(DiagramTest, FontKeysReachEveryBarColourKeysOnlyLaterOnes) {
  TskDiagram* diagram = BuildDiagram({"A=1"}, {"color_polosa=#00FF00", "separate=4", "margin=3"},
                                     {"font_caption=Arial*12", "color_separat=#0000FF"});
  TPoloska* bar = diagram->Bars[0];
  EXPECT_EQ(bar->Look.captionFont->font.family(), "Arial");
  EXPECT_EQ(bar->Look.numberFont->font.family(), "Verdana");
  EXPECT_EQ(bar->Look.barColor, QColor(0, 255, 0));
  EXPECT_EQ(bar->Look.separatorColor, kSilver);
  EXPECT_EQ(bar->Look.separatorHeight, 4);
  EXPECT_EQ(bar->Look.margin, 3);
  diagram->ShowLines({"A=1"});
  // ShowLines makes new bars, so the bar is fetched from the list again instead of through the
  // earlier pointer.
  EXPECT_EQ(diagram->Bars[0]->Look.separatorColor, QColor(0, 0, 255)) << "bars made afterwards";
}

// This file is in code page 1251, while the other tests write theirs in UTF-8. The key also
// differs from the path on disk in case and in its slashes, and still finds the file.
TEST_F(DiagramTest, TheFileComesFromTheProgramFolderInEitherEncoding) {
  dir_.Write("content/data/rain.txt", platform::EncodeCp1251(u"Январь=53\r\nФевраль=44\r\n"));
  Build({"[d]", "type=diagram", "load=Content\\Data\\Rain.txt"});
  TskDiagram* diagram = Get<TskDiagram>("d");
  ASSERT_EQ(diagram->Bars.size(), 2) << testing::PrintToString(messages_.Texts());
  EXPECT_EQ(diagram->Bars[0]->Caption, "Январь");
  EXPECT_EQ(diagram->Bars[1]->Value, 44);
}

TEST_F(DiagramTest, AFileThatCannotBeUsedIsAKeyErrorNamingIt) {
  // One line over the limit, yet only about 40 KB, so the size limit is not what stops it. The
  // file below is one long line, so there the line limit is not.
  const QByteArray tooManyLines = QByteArray("A=1\n").repeated(kMaxDiagramLines + 1);
  const QByteArray tooLarge(kMaxDiagramFileBytes + 1, 'a');
  const struct {
    const char* name;
    QByteArray bytes;  // empty: no such file
    QString error;
  } cases[] = {
      {"missing.txt", {}, "Не найден файл диаграммы %1missing.txt"},
      {"long.txt", tooManyLines, "В файле диаграммы %1long.txt больше 10000 строк"},
      {"large.txt", tooLarge, "Файл диаграммы %1large.txt больше 4 МБ"},
  };
  for (const auto& c : cases) {
    if (!c.bytes.isEmpty()) dir_.Write(c.name, c.bytes);
    // Each case compares the whole list of messages, so those of the case before have to go.
    messages_.Clear();
    Build({"[before]", "type=panel", "[d]", "type=diagram", QString("load=") + c.name});
    EXPECT_EQ(messages_.Texts(), QStringList{StructureError("Ошибка в разделе [d], ключ load: " +
                                                            c.error.arg(ProgramFolder()))});
    // A refused file leaves the diagram in place with no bars instead of a part of the data.
    EXPECT_TRUE(Get<TskDiagram>("d")->Bars.isEmpty()) << c.name;
    EXPECT_NE(Get<TSkPanel>("before"), nullptr) << "the window is still built";
  }
}

TEST_F(DiagramTest, FiveThousandLinesMakeFiveThousandBars) {
  QStringList lines;
  // The values run from 0 to 96 and start again, so the maximum is 96 however many lines there
  // are.
  for (int index = 0; index < 5000; ++index) lines << QString("line %1=%2").arg(index).arg(index % 97);
  QElapsedTimer timer;
  timer.start();
  TskDiagram* diagram = BuildDiagram(lines);
  // The time goes into the test report and is not checked, so a slow machine cannot fail the test.
  RecordProperty("load_ms", int(timer.elapsed()));
  ASSERT_EQ(diagram->Bars.size(), 5000);
  EXPECT_EQ(diagram->Max, 96);
  EXPECT_EQ(diagram->height(), 5000 * 20);
  EXPECT_EQ(diagram->Bars.last()->geometry(), QRect(0, 4999 * 20, 300, 20));
  EXPECT_EQ(diagram->Bars[4998]->Caption, "line 4998");
}

TEST(PoloskaPaint, BackgroundBarAndSeparatorWhereTheyBelong) {
  TPoloska bar(nullptr);
  EXPECT_EQ(bar.size(), QSize(150, 20));
  // The caption is drawn over the bar and could cover the pixels that are read below.
  bar.Caption.clear();
  bar.SetValue(50);
  // Turns the new value into the rectangles that painting uses. On the default width of 150, the
  // value 50 ends at 73, so column 72 is red and 73 is grey. The separator takes the last two
  // rows, 18 and 19, and runs to the right edge without a margin.
  bar.Relayout();
  const QImage image = Rendered(bar);
  EXPECT_EQ(image.pixelColor(4, 8), kRed) << "inside the bar";
  EXPECT_EQ(image.pixelColor(72, 8), kRed) << "the bar's last column";
  EXPECT_EQ(image.pixelColor(73, 8), kGrey) << "past the bar";
  EXPECT_EQ(image.pixelColor(1, 8), kGrey) << "the margin";
  EXPECT_EQ(image.pixelColor(40, 17), kGrey) << "between bar and separator";
  EXPECT_EQ(image.pixelColor(40, 18), kSilver);
  EXPECT_EQ(image.pixelColor(149, 19), kSilver);
}

}  // namespace
