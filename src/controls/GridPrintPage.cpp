/*
 * Writes a grid as HTML tables and decides the stripe colour of each cell. GridPrintLines splits
 * the data columns into groups and writes one table for each, repeating column 0 at the left. A
 * cell's position gives its shade, the shade a colour, and an unset colour leaves the attribute
 * out.
 */
#include "controls/GridPrintPage.h"

#include <algorithm>

#include "util/uUtils.h"

namespace {

// The data columns of each printed table; one table of column 0 alone when there are none.
QList<QList<int>> ColumnGroups(int colCount, int printColumns) {
  const int dataColumns = std::max(colCount - 1, 0);
  const int groupSize = printColumns > 0 ? printColumns : std::max(dataColumns, 1);
  QList<QList<int>> groups;
  // Six columns printed two at a time give the groups 1 2, 3 4 and 5; the last one may be short.
  for (int first = 1; first < colCount; first += groupSize) {
    QList<int> group;
    for (int col = first; col < std::min(first + groupSize, colCount); ++col) group << col;
    groups << group;
  }
  if (groups.isEmpty()) groups << QList<int>();
  return groups;
}

QString ColourAttribute(const std::optional<QColor>& colour) {
  return colour ? QStringLiteral(" bgcolor=\"#%1\"").arg(HtmlColourText(*colour)) : QString();
}

void AppendCell(QStringList& lines, const QString& text, const std::optional<QColor>& colour) {
  lines << QStringLiteral("     <td") + ColourAttribute(colour) + QStringLiteral(">");
  lines << (text.isEmpty() ? QStringLiteral("&nbsp") : text);
  lines << QStringLiteral("      </td>");
}

void AppendTable(QStringList& lines, const RGridPage& page, const QList<int>& group) {
  lines << QStringLiteral("<table width=100% border=\"1\" cellpadding=\"2\" cellspacing=\"0\">");
  for (int row = 0; row < page.rows.size(); ++row) {
    const QStringList& cells = page.rows[row];
    lines << QStringLiteral("  <tr>");
    // value() gives an empty text past the end of a row, so a short row still fills its columns.
    AppendCell(lines, cells.value(0), page.colours.fixed);
    for (const int col : group)
      AppendCell(lines, cells.value(col),
                 ColourOfShade(page.colours, ShadeOfCell(row, col, page.stripeByRow)));
    lines << QStringLiteral("  </tr>");
  }
  lines << QStringLiteral("</table><p>");
}

}  // namespace

CellShade ShadeOfCell(int row, int col, bool stripeByRow) {
  if (row == 0 || col == 0) return CellShade::Fixed;
  // Cell (2, 3) is Even when striped by row and NotEven when striped by column.
  return IsEven(stripeByRow ? row : col) ? CellShade::Even : CellShade::NotEven;
}

// The reference points into colours, which must outlive its use.
const std::optional<QColor>& ColourOfShade(const RGridColours& colours, CellShade shade) {
  switch (shade) {
    case CellShade::Fixed:
      return colours.fixed;
    case CellShade::Even:
      return colours.even;
    case CellShade::NotEven:
      break;
  }
  return colours.notEven;
}

bool IsPrintableGridSize(int rowCount, int colCount) {
  return rowCount <= kMaxPrintedGridSize && colCount <= kMaxPrintedGridSize;
}

// name() gives "#d9cba8"; the sign is dropped here and put back by ColourAttribute.
QString HtmlColourText(const QColor& colour) { return colour.name(QColor::HexRgb).mid(1).toUpper(); }

QStringList GridPrintLines(const RGridPage& page) {
  // Taken from the first row alone: cells beyond that width in later rows are not printed.
  const int colCount = page.rows.isEmpty() ? 0 : static_cast<int>(page.rows.first().size());
  QStringList lines;
  for (const QList<int>& group : ColumnGroups(colCount, page.printColumns)) AppendTable(lines, page, group);
  return lines;
}
