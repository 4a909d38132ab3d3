#pragma once
// The stripes of grids and the grid's printed page: which colour a cell takes, on screen and in
// print, and the HTML tables a grid prints as, one per group of its columns.
#include <QColor>
#include <QList>
#include <QStringList>
#include <optional>

// The colours of a striped grid; an unset one has no value.
struct RGridColours {
  std::optional<QColor> fixed;
  std::optional<QColor> even;
  std::optional<QColor> notEven;
};

// Row 0 and column 0 are fixed; the others take the even colour when their row (striped by row) or
// else their column counts even from 0.
enum class CellShade { Fixed, Even, NotEven };
CellShade ShadeOfCell(int row, int col, bool stripeByRow);
const std::optional<QColor>& ColourOfShade(const RGridColours& colours, CellShade shade);

// What a grid prints: its cells row by row (every row as long as the first), the colours, how many
// data columns each printed table holds (0: all in one) and the stripe direction.
struct RGridPage {
  QList<QStringList> rows;
  RGridColours colours;
  int printColumns = 0;
  bool stripeByRow = true;
};

// A grid with more rows or columns than this is not printed.
inline constexpr int kMaxPrintedGridSize = 500;
bool IsPrintableGridSize(int rowCount, int colCount);

// A colour as HTML writes it, six uppercase hexadecimal digits red, green, blue ("D9CBA8").
QString HtmlColourText(const QColor& colour);
// The tables of the page: column 0 and then each group of data columns, each table with every row.
// Cell texts go in unchanged, so they may hold markup.
QStringList GridPrintLines(const RGridPage& page);
