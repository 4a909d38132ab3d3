// The stripes of grids and the HTML tables a grid prints as, without a grid.
#include <gtest/gtest.h>

#include "controls/GridPrintPage.h"
#include "util/uUtils.h"

namespace {

// A grid of the size whose cells say where they are ("r1c2").
QList<QStringList> NamedCells(int rowCount, int colCount) {
  // With 2 rows and 3 columns the second row reads "r1c0", "r1c1", "r1c2", so a printed text tells
  // which cell it came from; zero rows give an empty list.
  QList<QStringList> rows;
  for (int row = 0; row < rowCount; ++row) {
    QStringList cells;
    for (int col = 0; col < colCount; ++col) cells << QStringLiteral("r%1c%2").arg(row).arg(col);
    rows << cells;
  }
  return rows;
}

// The cells of the first row of each printed table, joined: the columns each table holds.
QStringList TableHeads(const QStringList& lines) {
  QStringList heads;
  // Set by a table's opening tag and cleared by the first closing row tag, so only one row per
  // table is gathered.
  bool inFirstRow = false;
  for (int i = 0; i < lines.size(); ++i) {
    if (lines[i].startsWith(QStringLiteral("<table"))) {
      heads << QString();
      // Each table tag starts a fresh entry, which keeps heads.last() valid below: the flag is
      // true only after an entry was added.
      inFirstRow = true;
    } else if (lines[i] == QStringLiteral("  </tr>")) {
      inFirstRow = false;
    } else if (inFirstRow && lines[i].startsWith(QStringLiteral("     <td")) && i + 1 < lines.size()) {
      // A cell's text stands on the line after its opening tag, hence the look at i + 1 and the
      // bound check. The "     <td" prefix matches both coloured and plain cells.
      heads.last() += (heads.last().isEmpty() ? QString() : QStringLiteral(" ")) + lines[i + 1];
    }
  }
  return heads;
}

TEST(GridStripes, FixedCellsAndStripesByRowOrColumn) {
  // Row 0 and column 0 are fixed whichever way the stripes run. Elsewhere the parity of the chosen
  // index decides: cell 1,2 is NotEven by row, because 1 is odd, and Even by column, because 2 is
  // even.
  const struct {
    int row;
    int col;
    bool stripeByRow;
    CellShade shade;
  } cases[] = {
      {0, 0, true, CellShade::Fixed},   {0, 3, true, CellShade::Fixed},    {4, 0, false, CellShade::Fixed},
      {1, 1, true, CellShade::NotEven}, {2, 1, true, CellShade::Even},     {2, 3, true, CellShade::Even},
      {1, 2, false, CellShade::Even},   {2, 1, false, CellShade::NotEven}, {3, 3, false, CellShade::NotEven},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << "," << c.col << (c.stripeByRow ? " by row" : " by column"));
    EXPECT_EQ(ShadeOfCell(c.row, c.col, c.stripeByRow), c.shade);
  }
}

TEST(GridStripes, EachShadeTakesItsOwnColourAndAnUnsetOneStaysUnset) {
  // The values stand in the order fixed, even, not even. Leaving the middle one empty shows that
  // an unset colour is passed on as unset and not replaced by a neighbour.
  const RGridColours colours{QColor(Qt::red), std::nullopt, QColor(Qt::blue)};
  EXPECT_EQ(ColourOfShade(colours, CellShade::Fixed), QColor(Qt::red));
  EXPECT_EQ(ColourOfShade(colours, CellShade::Even), std::nullopt);
  EXPECT_EQ(ColourOfShade(colours, CellShade::NotEven), QColor(Qt::blue));
}

TEST(GridPrintPage, ColoursAreWrittenRedGreenBlueInUppercase) {
  EXPECT_EQ(HtmlColourText(ParseColor(QStringLiteral("#d9cba8"))), "D9CBA8");
  // The "$" form holds blue first: A8 is blue, CB green and D9 red, so it gives the same text as
  // "#d9cba8" above.
  EXPECT_EQ(HtmlColourText(ParseColor(QStringLiteral("$A8CBD9"))), "D9CBA8") << "BBGGRR";
  EXPECT_EQ(HtmlColourText(QColor(0, 0, 0)), "000000");
}

TEST(GridPrintPage, ATableIsWrittenLineByLine) {
  RGridPage page;
  page.rows = {{"Месяц", "Осадки, <b>мм</b>"}, {"Январь", ""}};
  // The last colour, for odd stripes, is unset. Cell 1,1 is odd by row and by column, so it gets a
  // plain "<td>", and its empty text prints as "&nbsp". The markup in the heading goes through
  // unescaped.
  page.colours = {QColor(0xD9, 0xCB, 0xA8), QColor(Qt::white), std::nullopt};
  const QStringList expected = {
      R"(<table width=100% border="1" cellpadding="2" cellspacing="0">)",
      "  <tr>",
      R"(     <td bgcolor="#D9CBA8">)",
      "Месяц",
      "      </td>",
      R"(     <td bgcolor="#D9CBA8">)",
      "Осадки, <b>мм</b>",
      "      </td>",
      "  </tr>",
      "  <tr>",
      R"(     <td bgcolor="#D9CBA8">)",
      "Январь",
      "      </td>",
      "     <td>",
      "&nbsp",
      "      </td>",
      "  </tr>",
      "</table><p>",
  };
  EXPECT_EQ(GridPrintLines(page), expected);
}

TEST(GridPrintPage, StripesOfThePrintFollowTheRowOrTheColumn) {
  const QString fixed = R"(     <td bgcolor="#000000">)";
  const QString even = R"(     <td bgcolor="#FFFFFF">)";
  const QString notEven = R"(     <td bgcolor="#FF0000">)";
  const struct {
    int row;
    int col;
    bool stripeByRow;
    QString opening;
  } cases[] = {
      {0, 2, true, fixed}, {2, 0, false, fixed},   {1, 1, true, notEven}, {1, 2, true, notEven},
      {2, 1, true, even},  {1, 1, false, notEven}, {1, 2, false, even},   {2, 1, false, notEven},
  };
  // One page serves all the cases; only stripeByRow changes between them, so the lines keep their
  // positions and just the colours move.
  RGridPage page;
  page.rows = NamedCells(3, 3);
  page.colours = {QColor(Qt::black), QColor(Qt::white), QColor(Qt::red)};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << "," << c.col << (c.stripeByRow ? " by row" : " by column"));
    page.stripeByRow = c.stripeByRow;
    const QStringList lines = GridPrintLines(page);
    // One table: its tag, then per row "<tr>", three lines per cell and "</tr>".
    const int opening = 1 + c.row * (2 + 3 * 3) + 1 + 3 * c.col;
    // Stops before an index past the end if the print is shorter than the formula expects.
    ASSERT_LT(opening + 1, lines.size());
    // Checks the formula itself first: if the text belongs to another cell, the colour compared
    // next would mean nothing.
    EXPECT_EQ(lines[opening + 1], QStringLiteral("r%1c%2").arg(c.row).arg(c.col));
    EXPECT_EQ(lines[opening], c.opening);
  }
}

TEST(GridPrintPage, DataColumnsAreSplitIntoGroupsBesideColumnZero) {
  // Column 0 is repeated in each table and is not counted in the group size. Six columns leave
  // five data columns, which groups of 2 split into 2, 2 and 1. A size of zero, a negative one, or
  // one not below the data columns gives a single table, as does a grid with column 0 alone.
  const struct {
    int colCount;
    int printColumns;
    QStringList tables;
  } cases[] = {
      {6, 2, {"r0c0 r0c1 r0c2", "r0c0 r0c3 r0c4", "r0c0 r0c5"}},
      {6, 0, {"r0c0 r0c1 r0c2 r0c3 r0c4 r0c5"}},
      {6, 5, {"r0c0 r0c1 r0c2 r0c3 r0c4 r0c5"}},
      {6, 9, {"r0c0 r0c1 r0c2 r0c3 r0c4 r0c5"}},
      {6, -1, {"r0c0 r0c1 r0c2 r0c3 r0c4 r0c5"}},
      {1, 0, {"r0c0"}},
      {1, 2, {"r0c0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.colCount << " columns, print_column " << c.printColumns);
    RGridPage page;
    page.rows = NamedCells(4, c.colCount);
    page.printColumns = c.printColumns;
    const QStringList lines = GridPrintLines(page);
    EXPECT_EQ(TableHeads(lines), c.tables);
    // The groups split columns, not rows: three tables of four rows have 12 row openings.
    EXPECT_EQ(lines.count("  <tr>"), 4 * c.tables.size()) << "every table holds every row";
  }
}

TEST(GridPrintPage, UpToFiveHundredRowsAndColumnsPrint) {
  // The limit is inclusive and holds for each dimension by itself, so one row or one column too
  // many is enough to refuse. An empty grid still counts as printable.
  const struct {
    int rows;
    int cols;
    bool printable;
  } cases[] = {{500, 500, true}, {501, 500, false}, {500, 501, false}, {1, 1, true}, {0, 0, true}};
  for (const auto& c : cases)
    EXPECT_EQ(IsPrintableGridSize(c.rows, c.cols), c.printable) << c.rows << " × " << c.cols;
}

}  // namespace
