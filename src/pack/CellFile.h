#pragma once
// The cell file of tables: a size line "rows#columns", then one line per cell, row by row.
#include <QStringList>
#include <optional>

// More cells than a table of any course needs; a bigger size is refused rather than built.
inline constexpr qint64 kMaxTableCells = 1'000'000;

struct RCellFile {
  int rows = 0;
  int cols = 0;
  QStringList cells;  // rows × cols of them, row by row
};

// Throws ConversionError when a table of that size would hold more than kMaxTableCells cells.
void CheckTableSize(qint64 rows, qint64 cols);

// The table the lines hold; nullopt for an empty file or one with fewer cell lines than its size
// asks (such a file is ignored whole). Lines beyond rows × cols are dropped. A size whose numbers
// are not non-negative integers, or that holds more than kMaxTableCells cells, throws
// ConversionError; anything after a second "#" is ignored.
std::optional<RCellFile> ReadCellFile(const QStringList& lines);
// The cell file of that name read through the pack (a missing file: the pack's message, and
// nullopt); a ConversionError names the file.
std::optional<RCellFile> ReadPackCellFile(const QString& fileName);
