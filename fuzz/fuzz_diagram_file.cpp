// libFuzzer target: any bytes as a diagram data file, decoded, split into lines and read into rows.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "pack/DiagramFile.h"
#include "pack/gPackUtils.h"
#include "platform/CodePage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString text = platform::DecodeContentText(QByteArrayView(data, static_cast<qsizetype>(size)));
  const QStringList lines = SplitTextLines(text);
  const QList<RDiagramRow> rows = DiagramRows(lines);
  if (rows.size() != lines.size()) std::abort();
  const double max = LargestValue(rows);
  if (!std::isfinite(max) || max < 0) std::abort();
  for (const RDiagramRow& row : rows)
    if (!std::isfinite(row.value) || row.value > max) std::abort();
  return 0;
}
