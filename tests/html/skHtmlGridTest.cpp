// The html_grid object of structure files: its keys, the page its view gets, and what ends the load.
#include <QElapsedTimer>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineSettings>

#include "html/PackScheme.h"
#include "html/skHtmlGrid.h"
#include "skHTMLFixture.h"

namespace {

// A refused key reports the structure file, the section and then the key, so each test appends
// only the key name and the reason it expects.
const QString kTableError = QStringLiteral("s.txt\r\nОшибка в разделе [table], ключ ");

class SkHtmlGridTest : public SkHtmlFixture {
 protected:
  // The table "table" with these keys, in a window with the other sections; the cell file is
  // content\data\t.txt of the pack.
  TskHtmlGrid& BuildTable(const QByteArray& cellFile, const QStringList& keys,
                          const QStringList& others = {}) {
    // The pack has to stand before the window is built, because load= is carried out during the
    // build: the tests of refused keys find their message as soon as this method returns.
    MakePack({{"content\\data\\t.txt", cellFile}});
    // The keys follow the [table] lines directly and so belong to that section; others must open
    // with a section header of its own, or its lines would count as keys of the table.
    BuildWindow(QStringList{"[table]", "type=html_grid", "left=0", "top=0", "width=600", "height=400"} +
                keys + others);
    TskHtmlGrid* table = stract_->Get<TskHtmlGrid>("table");
    if (!table) ADD_FAILURE() << "no html_grid object";
    return *table;
  }

  // The generated pages are numbered in the order they are made.
  static int GeneratedPageNumber(const QUrl& url) {
    // Takes the value of the first query item whatever its name; a URL without a query, or with a
    // value that is no number, gives 0.
    return QUrlQuery(url).queryItems().value(0).second.toInt();
  }

  // The text the view was served for the page it shows.
  static QString ServedPage(THtmlEx& view) {
    // Asks for the answer to the page's own URL again, so the tests compare the generated text and
    // not the markup as the engine has parsed it. No device gives an empty string.
    RPackAnswer answer = AnswerPackRequest(view.Page()->url());
    return answer.device ? QString::fromUtf8(answer.device->readAll()) : QString();
  }
};

TEST_F(SkHtmlGridTest, TheViewGetsTheTableOfAllItsKeysBuiltOnce) {
  // This page is made only to read the counter. If the grid made a page for each key, its number
  // would lie further than one above this.
  const int before = GeneratedPageNumber(AddGeneratedPage({}, {}));
  // The first line gives rows#columns, then comes one cell per line, row by row: a and b fill row
  // 1, the empty line and d fill row 2. Colours placed after load= must still reach the page.
  TskHtmlGrid& table =
      BuildTable("2#2\r\na\r\nb\r\n\r\nd\r\n", {"load=content\\data\\t.txt", "color_even=#EEEEEE",
                                                "width_table=-1", "color_noteven=#DDDDDD"});
  ASSERT_TRUE(table.WaitUntilLoaded());
  EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join('\n').toStdString();
  EXPECT_EQ(GeneratedPageNumber(table.Page()->url()), before + 1) << "one page for the whole section";
  // Rows count from 1, so the first takes color_noteven and the second color_even. The empty cell
  // becomes &nbsp;, and width_table=-1 leaves the width attribute out.
  EXPECT_EQ(ServedPage(table),
            QStringList({R"(<table height="100%" border="0" cellpadding="5" cellspacing="1">)", "<tr>",
                         R"(<td bgcolor="#DDDDDD">a</td>)", R"(<td bgcolor="#DDDDDD">b</td>)", "</tr>",
                         "<tr>", R"(<td bgcolor="#EEEEEE">&nbsp;</td>)", R"(<td bgcolor="#EEEEEE">d</td>)",
                         "</tr>", "</table>"})
                .join("\r\n"));
  EXPECT_EQ(table.DumpFacts(), (QVariantMap{{"rows", 2}, {"cols", 2}}));
}

TEST_F(SkHtmlGridTest, SizeWidthAndStripeKeysShapeTheTable) {
  // Without load= the size comes from line and row, here one row of three cells. With color_line=0
  // the stripes alternate by column instead of by row.
  TskHtmlGrid& table = BuildTable("", {"line=1", "row=3", "width_one_row=100", "width_row=50",
                                       "height_table=200", "size_bordur=3", "color_line=0",
                                       "color_even=#EEEEEE", "font_name=Verdana", "font_size=12"});
  ASSERT_TRUE(table.WaitUntilLoaded());
  // The first column takes width_one_row and the others width_row, which agrees with the table's
  // width: 100 + 2 * 50 = 200.
  EXPECT_EQ(ServedPage(table),
            QStringList({R"(<table width="200" height="200" border="0" cellpadding="5" cellspacing="3">)",
                         "<tr>", R"(<td Width="100" bgcolor="#CCCCCC"> </td>)",
                         R"(<td Width="50" bgcolor="#EEEEEE"> </td>)",
                         R"(<td Width="50" bgcolor="#CCCCCC"> </td>)", "</tr>", "</table>"})
                .join("\r\n"));
  QWebEngineSettings* settings = table.Page()->settings();
  EXPECT_EQ(settings->fontFamily(QWebEngineSettings::StandardFont), "Verdana");
  // The key is in points and the engine's setting in pixels: 12 * 96 / 72 = 16.
  EXPECT_EQ(settings->fontSize(QWebEngineSettings::DefaultFontSize), 16) << "12 points";
}

TEST_F(SkHtmlGridTest, ACentredTableStandsInTheMiddleOfTheView) {
  TskHtmlGrid& table = BuildTable("1#1\r\n<span id=c>x</span>\r\n", {"load=content\\data\\t.txt", "center=1",
                                                                     "width_table=-1", "height_table=-1"});
  ASSERT_TRUE(table.WaitUntilLoaded());
  EXPECT_TRUE(
      ServedPage(table).startsWith(R"(<table width="100%" height="100%" border="0"><tr><td align="center")"));
  // The span is measured on the laid-out page, since the wrapper's markup alone does not show that
  // the content ends up in the middle.
  const QPoint centre = CentreOf(table, "#c");
  EXPECT_NEAR(centre.x(), table.Viewer()->width() / 2, 10);
  EXPECT_NEAR(centre.y(), table.Viewer()->height() / 2, 10);
}

TEST_F(SkHtmlGridTest, ABadSizeLineEndsTheLoadNamingTheSectionAndTheFile) {
  BuildTable("2x2\r\na\r\nb\r\nc\r\nd\r\n", {"load=content\\data\\t.txt"});
  ASSERT_EQ(messages_.Texts().size(), 1);
  EXPECT_EQ(messages_.Texts()[0],
            kTableError + "load: content\\data\\t.txt: \"2x2\" — нужен размер таблицы: строки#столбцы");
}

TEST_F(SkHtmlGridTest, ATableOfAHundredMillionCellsIsRefusedAtOnce) {
  QElapsedTimer timer;
  timer.start();
  // 10000 * 10000 is 100,000,000 cells. The error names row, since line=10000 alone is still
  // acceptable and only the second key makes the product too large.
  TskHtmlGrid& table = BuildTable("", {"line=10000", "row=10000"});
  EXPECT_LT(timer.elapsed(), 5000);
  ASSERT_EQ(messages_.Texts().size(), 1);
  EXPECT_TRUE(messages_.Texts()[0].startsWith(kTableError + "row: Слишком большая таблица"))
      << messages_.Texts()[0].toStdString();
  EXPECT_EQ(table.Table.ColCount(), 0);
}

TEST_F(SkHtmlGridTest, ADollarLinkOfTheTableSendsNothingWhereAViewsLinkIsSent) {
  const QByteArray link = "<a id=go href=\"$tell_owner\">go</a>";
  Write("p.htm", link);
  // The html view carries the same link as a control: its click must arrive, which shows that the
  // link and the way of clicking work and that the table's silence is its own.
  TskHtmlGrid& table = BuildTable("1#1\r\n" + link + "\r\n", {"load=content\\data\\t.txt"},
                                  QStringList{"[html]", "type=html", "left=0", "top=400", "width=600",
                                              "height=100", "load=p.htm"});
  ASSERT_TRUE(table.WaitUntilLoaded());
  ASSERT_TRUE(View().WaitUntilLoaded());
  Click(table, "#go");
  // Nothing signals that a message will not come, so the events run for a fixed time before the
  // check.
  RunEvents(300);
  EXPECT_TRUE(owner_.isEmpty()) << owner_.join('|').toStdString();
  Click(View(), "#go");
  EXPECT_TRUE(WaitFor([this] { return !owner_.isEmpty(); }));
  // Exactly one entry is expected, so a late message from the table's click would show up here
  // too.
  EXPECT_EQ(owner_, QStringList({"tell_owner"}));
}

}  // namespace
