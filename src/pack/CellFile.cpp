/*
 * Turns the lines of a table file into a table. The size line is parsed and bounded first, and
 * only then are the cell lines counted against it and copied. Too few cells give nullopt, while a
 * negative or oversized table throws.
 */
#include "pack/CellFile.h"

#include "pack/gPackUtils.h"
#include "util/uUtils.h"

namespace {

int SizeNumber(const QString& text) {
  const int number = ParseInteger(text);
  if (number < 0)
    throw ConversionError(QStringLiteral("\"%1\" — размер таблицы не может быть отрицательным").arg(text));
  return number;
}

}  // namespace

void CheckTableSize(qint64 rows, qint64 cols) {
  // The 64-bit product of two int sizes cannot overflow: 100000 × 100000 gives 10000000000 and is
  // refused.
  if (rows * cols > kMaxTableCells)
    throw ConversionError(QStringLiteral("Слишком большая таблица: %1 × %2 ячеек, можно не больше %3")
                              .arg(rows)
                              .arg(cols)
                              .arg(kMaxTableCells)
                              .toStdString());
}

std::optional<RCellFile> ReadCellFile(const QStringList& lines) {
  if (lines.isEmpty()) return std::nullopt;
  const QStringList size = lines.first().split(QLatin1Char('#'));
  if (size.size() < 2)
    throw ConversionError(QStringLiteral("\"%1\" — нужен размер таблицы: строки#столбцы").arg(lines.first()));
  RCellFile table{SizeNumber(size[0]), SizeNumber(size[1]), {}};
  CheckTableSize(table.rows, table.cols);
  const qint64 cellCount = qint64(table.rows) * table.cols;
  // The size line is not a cell: "2#3" asks for 6 cells, so at least 7 lines.
  if (lines.size() - 1 < cellCount) return std::nullopt;
  table.cells = lines.mid(1, qsizetype(cellCount));
  return table;
}

std::optional<RCellFile> ReadPackCellFile(const QString& fileName) {
  const QStringList lines = LoadPackList(fileName);
  try {
    return ReadCellFile(lines);
  } catch (const ConversionError& error) {
    throw ConversionError((fileName + QStringLiteral(": ")).toStdString() + error.what());
  }
}
