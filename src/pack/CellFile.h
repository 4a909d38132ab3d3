#pragma once
// The cell file of tables: a size line "rows#columns", then one line per cell, row by row.
#include <QStringList>
#include <optional>

struct RCellFile {
  int rows = 0;
  int cols = 0;
  QStringList cells;  // rows × cols of them, row by row
};

// The table the lines hold; nullopt for an empty file or one with fewer cell lines than its size
// asks (such a file is ignored whole). Lines beyond rows × cols are dropped. A size whose numbers
// are not non-negative integers throws ConversionError; anything after a second "#" is ignored.
std::optional<RCellFile> ReadCellFile(const QStringList& lines);
