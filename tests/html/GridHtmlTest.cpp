// TGridHtml: the table's size and cells, the cell file, and the HTML lines it builds.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>

#include "html/uGridHtml.h"
#include "platform/CodePage.h"
#include "util/uUtils.h"

namespace {

// Fills tables from cell files, a "rows#columns" line followed by one line per cell, row by row,
// and compares the stored rows and the built HTML with the expected ones. TableOf loads the table,
// a test then changes its properties or size, and BuiltLines builds it and splits the text into
// lines, so changes have to come before the build. With one-line cells a table gives an opening
// line, the columns plus two lines for each row, and a closing line; tests pick lines by index on
// that ground. Sizes that are refused throw ConversionError and leave the table as it was.
QStringList Utf8Lines(std::initializer_list<const char*> texts) {
  QStringList lines;
  for (const char* text : texts) lines << QString::fromUtf8(text);
  return lines;
}

// Splitting an empty text would give a list of one empty string; the check turns a table that
// builds nothing into a list without lines.
QStringList BuiltLines(TGridHtml& table) {
  const QString html = table.BuildHtml();
  return html.isEmpty() ? QStringList() : html.split(QStringLiteral("\r\n"));
}

// The list needs at least rows times columns texts after its size line. With fewer, the load
// changes nothing and throws nothing, and the test would go on with an empty table.
TGridHtml TableOf(std::initializer_list<const char*> cellFile) {
  TGridHtml table;
  table.LoadFromLines(Utf8Lines(cellFile));
  return table;
}

// The opening tag of a table whose properties are untouched; a width and height of 0 give the same
// one.
const char* const kDefaultTag =
    R"(<table width="100%" height="100%" border="0" cellpadding="5" cellspacing="1">)";

TEST(GridHtml, TwoByTwoWithDefaultsBuildsTheTenLines) {
  TGridHtml table = TableOf({"2#2", "a", "b", "", "d"});
  // Ten lines: the table's two and four for each row. The first row has the odd colour, the second
  // the even one, and the empty third cell is built as &nbsp;.
  EXPECT_EQ(BuiltLines(table), Utf8Lines({kDefaultTag, "<tr>", R"(<td bgcolor="#CCCCCC">a</td>)",
                                          R"(<td bgcolor="#CCCCCC">b</td>)", "</tr>", "<tr>",
                                          R"(<td bgcolor="#FFFFFF">&nbsp;</td>)",
                                          R"(<td bgcolor="#FFFFFF">d</td>)", "</tr>", "</table>"}));
  const QString first = table.Html();
  EXPECT_EQ(table.BuildHtml(), first) << "a second build makes the same text";
}

TEST(GridHtml, ATableWithoutRowsOrColumnsBuildsNothing) {
  // A zero count is a valid size that builds nothing, while a negative one is refused with an
  // exception.
  for (const auto& [rows, cols] : {std::pair{0, 0}, {0, 3}, {3, 0}}) {
    TGridHtml table;
    table.SetSize(rows, cols);
    EXPECT_TRUE(table.BuildHtml().isEmpty()) << rows << "x" << cols;
  }
}

TEST(GridHtml, CellsGoIntoTheHtmlUnchanged) {
  // Cells are taken as HTML and not escaped, so whoever fills them has to write an ampersand as an
  // entity, and even a closing table tag passes through.
  TGridHtml table = TableOf({"1#3", "<b>x</b>", "</table>", "a &amp; b"});
  const QStringList lines = BuiltLines(table);
  ASSERT_EQ(lines.size(), 7);
  EXPECT_EQ(lines.mid(2, 3),
            Utf8Lines({R"(<td bgcolor="#CCCCCC"><b>x</b></td>)", R"(<td bgcolor="#CCCCCC"></table></td>)",
                       R"(<td bgcolor="#CCCCCC">a &amp; b</td>)"}));
  EXPECT_EQ(lines.last(), "</table>");
}

TEST(GridHtml, StripesFollowRowsOrColumnsStartingWithTheOddColour) {
  struct Case {
    bool byRow;
    QStringList colours;  // of the cells row by row
  };
  // In three rows of two, stripes by row colour cells 1 and 2 odd, 3 and 4 even, 5 and 6 odd
  // again; stripes by column make the first cell of each row odd and the second even.
  const Case cases[] = {
      {true, {"odd", "odd", "even", "even", "odd", "odd"}},
      {false, {"odd", "even", "odd", "even", "odd", "even"}},
  };
  for (const Case& c : cases) {
    TGridHtml table = TableOf({"3#2", "1", "2", "3", "4", "5", "6"});
    table.StripeByRow = c.byRow;
    table.NotEvenColor = "odd";
    table.EvenColor = "even";
    QStringList colours;
    // The colour is the text between the first two quotes, which holds only while no cell width is
    // set, as a Width attribute would come before it.
    for (const QString& line : BuiltLines(table))
      if (line.startsWith("<td ")) colours << line.section('"', 1, 1);
    EXPECT_EQ(colours, c.colours) << "by row: " << c.byRow;
  }
}

TEST(GridHtml, TableWidthAndHeightGiveFullSizeNoneOrPixels) {
  struct Case {
    int width, height;
    const char* tag;
  };
  // Each side follows its own value: 0 gives 100%, a negative number of whatever size leaves the
  // attribute out, and a positive one is written in pixels.
  const Case cases[] = {
      {0, 0, kDefaultTag},
      {-1, -5, R"(<table border="0" cellpadding="5" cellspacing="1">)"},
      {640, 0, R"(<table width="640" height="100%" border="0" cellpadding="5" cellspacing="1">)"},
      {-1, 300, R"(<table height="300" border="0" cellpadding="5" cellspacing="1">)"},
  };
  for (const Case& c : cases) {
    TGridHtml table = TableOf({"1#1", "x"});
    table.TableWidth = c.width;
    table.TableHeight = c.height;
    EXPECT_EQ(BuiltLines(table).first(), QString::fromUtf8(c.tag)) << c.width << ", " << c.height;
  }
  TGridHtml spaced = TableOf({"1#1", "x"});
  spaced.CellSpacing = 7;
  EXPECT_TRUE(BuiltLines(spaced).first().endsWith(R"( cellspacing="7">)"));
}

TEST(GridHtml, CellWidthsSetTheTableWidthAndOnlyTheFirstRowCarriesThem) {
  struct Case {
    int firstColWidth, colWidth;
    const char* tableWidth;
    QStringList firstRowCells;
  };
  // The table's width is the sum of its columns: 100 + 50 + 50 = 200. A first width of 0 falls
  // back to the common one, 3 × 40 = 120, and with only the first set the others add nothing, so
  // 90.
  const Case cases[] = {
      {100,
       50,
       R"(width="200")",
       {R"(<td Width="100" bgcolor="#CCCCCC">a</td>)", R"(<td Width="50" bgcolor="#CCCCCC">b</td>)",
        R"(<td Width="50" bgcolor="#CCCCCC">c</td>)"}},
      {0,
       40,
       R"(width="120")",
       {R"(<td Width="40" bgcolor="#CCCCCC">a</td>)", R"(<td Width="40" bgcolor="#CCCCCC">b</td>)",
        R"(<td Width="40" bgcolor="#CCCCCC">c</td>)"}},
      {90,
       0,
       R"(width="90")",
       {R"(<td Width="90" bgcolor="#CCCCCC">a</td>)", R"(<td bgcolor="#CCCCCC">b</td>)",
        R"(<td bgcolor="#CCCCCC">c</td>)"}},
  };
  for (const Case& c : cases) {
    TGridHtml table = TableOf({"2#3", "a", "b", "c", "d", "e", "f"});
    table.TableWidth = -1;  // the cells' width wins over it
    table.FirstColWidth = c.firstColWidth;
    table.ColWidth = c.colWidth;
    const QStringList lines = BuiltLines(table);
    ASSERT_EQ(lines.size(), 12);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("<table ") + c.tableWidth + " height="))
        << lines[0].toStdString();
    EXPECT_EQ(lines.mid(2, 3), c.firstRowCells);
    EXPECT_EQ(lines.mid(7, 3),
              Utf8Lines({R"(<td bgcolor="#FFFFFF">d</td>)", R"(<td bgcolor="#FFFFFF">e</td>)",
                         R"(<td bgcolor="#FFFFFF">f</td>)"}));
  }
}

TEST(GridHtml, RowCountCutsOrAddsRowsOfBlankCells) {
  TGridHtml table = TableOf({"5#2", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j"});
  table.SetRowCount(3);
  EXPECT_EQ(table.RowCount(), 3);
  EXPECT_EQ(table.Rows(), (QList<QStringList>{{"a", "b"}, {"c", "d"}, {"e", "f"}}));
  // Rows added once the column count is set hold as many cells as every other row.
  table.SetRowCount(4);
  EXPECT_EQ(table.Rows().last(), QStringList({" ", " "}));
  EXPECT_EQ(BuiltLines(table).size(), 1 + 4 * 4 + 1);
}

TEST(GridHtml, ColCountCutsOrPadsEveryRowWithABlankThatShowsAsABlank) {
  TGridHtml table = TableOf({"2#2", "a", "b", "c", ""});
  table.SetColCount(4);
  EXPECT_EQ(table.Rows(), (QList<QStringList>{{"a", "b", " ", " "}, {"c", "", " ", " "}}));
  const QStringList lines = BuiltLines(table);
  EXPECT_EQ(lines[4], R"(<td bgcolor="#CCCCCC"> </td>)");
  EXPECT_EQ(lines[9], R"(<td bgcolor="#FFFFFF">&nbsp;</td>)") << "an empty cell of the file";
  table.SetColCount(1);
  EXPECT_EQ(table.Rows(), (QList<QStringList>{{"a"}, {"c"}}));
}

TEST(GridHtml, ColumnsBeforeRowsStillGiveFullRows) {
  TGridHtml table;
  // The column count is kept while there are no rows yet, so the rows added next get three cells
  // each.
  table.SetColCount(3);
  table.SetRowCount(2);
  EXPECT_EQ(table.Rows(), (QList<QStringList>(2, {" ", " ", " "})));
  // Clearing keeps the size but leaves empty texts, not the spaces that new cells start with.
  table.ClearCells();
  EXPECT_EQ(table.Rows(), (QList<QStringList>(2, {"", "", ""})));
}

TEST(GridHtml, AShortOrEmptyCellFileLeavesTheTableAsItWas) {
  const QList<QStringList> before{{"x"}};
  struct Case {
    QStringList file;
    QList<QStringList> rows;
  };
  // A 2#3 file needs six cells: five change nothing, and the surplus of eight is ignored. In the
  // size line, whatever follows a second # is ignored too, and an empty line counts as a cell.
  const Case cases[] = {
      {Utf8Lines({"2#3", "a", "b", "c", "d", "e"}), before},
      {{}, before},
      {Utf8Lines({"2#3", "a", "b", "c", "d", "e", "f"}), {{"a", "b", "c"}, {"d", "e", "f"}}},
      {Utf8Lines({"2#3", "a", "b", "c", "d", "e", "f", "g", "h"}), {{"a", "b", "c"}, {"d", "e", "f"}}},
      {Utf8Lines({"1#2#notes", "a", ""}), {{"a", ""}}},
  };
  for (const Case& c : cases) {
    TGridHtml table = TableOf({"1#1", "x"});
    table.LoadFromLines(c.file);
    EXPECT_EQ(table.Rows(), c.rows) << c.file.join('|').toStdString();
    EXPECT_EQ(table.RowCount(), c.rows.size());
    EXPECT_EQ(table.ColCount(), c.rows.first().size());
  }
}

TEST(GridHtml, AStreamIsReadAsTheTextOfACellFile) {
  // The bytes are in code page 1251 and mix both kinds of line end, so neither the Cyrillic text
  // nor a stray carriage return may spoil a cell.
  QByteArray bytes = platform::EncodeCp1251(QStringLiteral("1#2\r\nМесяц\nОсадки, мм\r\n"));
  QBuffer stream(&bytes);
  ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
  TGridHtml table;
  table.LoadFromStream(stream);
  EXPECT_EQ(table.Rows(), (QList<QStringList>{{QStringLiteral("Месяц"), QStringLiteral("Осадки, мм")}}));
}

TEST(GridHtml, NegativeOrTooLargeSizesAreRefusedBeforeAnythingIsBuilt) {
  using Step = std::function<void(TGridHtml&)>;
  struct Case {
    Step setUp;
    Step refused;
  };
  const Step none = [](TGridHtml&) {};
  // Both the product and each count are bounded: 2,000,000,000 × 0 has no cells and is still
  // refused, as is 1001 × 1000, while 0 × 1,000,000 is accepted and one column more is not.
  // Changing one count is checked against the other already set.
  const Case cases[] = {
      {none, [](TGridHtml& t) { t.SetRowCount(-1); }},
      {none, [](TGridHtml& t) { t.SetColCount(-2); }},
      {none, [](TGridHtml& t) { t.SetSize(3, -1); }},
      {none, [](TGridHtml& t) { t.SetSize(10000, 10000); }},
      {none, [](TGridHtml& t) { t.SetSize(2'000'000'000, 0); }},
      {none, [](TGridHtml& t) { t.LoadFromLines({"10000#10000"}); }},
      {[](TGridHtml& t) { t.SetRowCount(10000); }, [](TGridHtml& t) { t.SetColCount(10000); }},
      {[](TGridHtml& t) { t.SetColCount(1000); }, [](TGridHtml& t) { t.SetRowCount(1001); }},
      {[](TGridHtml& t) { t.SetSize(0, 1'000'000); }, [](TGridHtml& t) { t.SetColCount(1'000'001); }},
  };
  QElapsedTimer timer;
  timer.start();
  for (const Case& c : cases) {
    TGridHtml table = TableOf({"1#1", "x"});
    // The set-up stands outside the expected throw, so its sizes have to be accepted, and the
    // state to be kept is read only after it.
    c.setUp(table);
    const QList<QStringList> before = table.Rows();
    const int colsBefore = table.ColCount();
    EXPECT_THROW(c.refused(table), ConversionError);
    EXPECT_EQ(table.Rows(), before);
    EXPECT_EQ(table.ColCount(), colsBefore);
  }
  EXPECT_LT(timer.elapsed(), 2000) << "nothing of the refused sizes is built";
}

TEST(GridHtml, TheSumOfWideColumnsDoesNotOverflow) {
  TGridHtml table;
  table.SetSize(1, 3);
  // With no first width set, all three columns take this one: 3 × 2,000,000,000 = 6,000,000,000,
  // beyond the 2,147,483,647 that a 32-bit int holds.
  table.ColWidth = 2'000'000'000;
  EXPECT_TRUE(table.BuildHtml().startsWith(R"(<table width="6000000000" )"));
}

}  // namespace
