// libFuzzer target: any bytes as the pack file, opened and read through the program's reader.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "FuzzCourse.h"
#include "pack/gPack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString path = FuzzCourse::Instance().Path(QStringLiteral("interface.dat"));
  ClosePack();  // the file is rewritten below; nothing may stay mapped
  WriteFile(path, InputBytes(data, size));
  // Parsing the same bytes from memory gives the result that opening the file must match, both in
  // status and in number of records.
  const PackDirectoryRead read = ReadPackDirectory(InputBytes(data, size));
  const bool opened = OpenPack(path);
  if (opened != (read.status == PackDirectoryRead::Status::Ok)) std::abort();
  if (!opened) return 0;
  const TDatPack& pack = PackState();
  if (pack.directory.size() != read.records.size()) std::abort();
  for (std::size_t i = 0; i < pack.directory.size(); ++i) {
    const TData& record = pack.directory[i];
    // The two lookups are compared with each other, not with i, because records with duplicate
    // names may resolve to a different index.
    if (FindPackEntryKey(record.name) != FindPackEntryByScan(record.name)) std::abort();
    QByteArray bytes;
    const bool inside = ReadPackEntry(static_cast<int>(i), bytes);
    // The input's size is the file's size, so a read must succeed exactly when the record lies
    // within it.
    if (inside != PackEntryInside(record, static_cast<std::int64_t>(size))) std::abort();
    if (inside && bytes.size() != static_cast<qsizetype>(record.size)) std::abort();
    const std::optional<TPackBytes> inPlace = ReadPackEntryBytes(static_cast<int>(i));
    // Testing inside first keeps the empty optional from being dereferenced when both reads refuse
    // the record.
    if (inPlace.has_value() != inside || (inside && inPlace->View() != bytes)) std::abort();
  }
  return 0;
}
