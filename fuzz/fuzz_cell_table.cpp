// libFuzzer target: any bytes as a cell file, loaded into an HTML table that is then built; the
// table keeps ColCount cells in every row, and its HTML has a line per tag and cell.
#include <QBuffer>
#include <cstdint>
#include <cstdlib>

#include "html/uGridHtml.h"
#include "pack/CellFile.h"
#include "util/uUtils.h"

namespace {

void CheckShape(TGridHtml& table) {
  if (table.Rows().size() != table.RowCount()) std::abort();
  for (const QStringList& row : table.Rows())
    if (row.size() != table.ColCount()) std::abort();
  if (qint64(table.RowCount()) * table.ColCount() > kMaxTableCells) std::abort();
  const QString html = table.BuildHtml();
  const qint64 lines = html.isEmpty() ? 0 : html.count(QStringLiteral("\r\n")) + 1;
  const qint64 expected = html.isEmpty() ? 0 : 2 + qint64(table.RowCount()) * (table.ColCount() + 2);
  if (lines != expected) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QBuffer stream(&bytes);
  stream.open(QIODevice::ReadOnly);
  TGridHtml table;
  table.SetSize(1, 2);  // what a short or refused file must leave as it is
  try {
    table.LoadFromStream(stream);
  } catch (const ConversionError&) {
    if (table.RowCount() != 1 || table.ColCount() != 2) std::abort();
  }
  CheckShape(table);
  return 0;
}
