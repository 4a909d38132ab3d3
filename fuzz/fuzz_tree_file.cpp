// libFuzzer target: any bytes as the content file of a tree or an extended tree, each line parsed
// and placed. A line's parts give it back, and every item stands on its line's level (the first on
// the top level), under an earlier item, one level deeper than the item before at most.
#include <QList>
#include <cstdlib>

#include "FuzzCourse.h"
#include "pack/TreeLine.h"

namespace {

int Indentation(const QString& line) {
  int level = 0;
  while (level < line.size() && (line[level] == u'\t' || line[level] == u' ')) ++level;
  return level;
}

void CheckLine(const QString& line, const RTreeLine& parsed) {
  if (parsed.level != Indentation(line) || parsed.caption.contains(u';')) std::abort();
  const QString text = parsed.caption + (parsed.link.isNull() ? QString() : u';' + parsed.link);
  if (text != line.mid(parsed.level)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TTreeShape shape;
  QList<int> depths;  // by item number
  for (const QString& line : InputLines(InputBytes(data, size))) {
    const RTreeLine parsed = ParseTreeLine(line);
    CheckLine(line, parsed);
    const RTreePlace place = shape.Place(parsed.level);
    if (!place.newItem) {
      if (depths.isEmpty() || place.item != depths.size() - 1 || parsed.level <= depths.back() + 1) std::abort();
      continue;
    }
    if (place.item != depths.size() || place.parent >= place.item) std::abort();
    const int depth = place.parent < 0 ? 0 : depths[place.parent] + 1;
    if (depth != (depths.isEmpty() ? 0 : parsed.level)) std::abort();
    if (!depths.isEmpty() && depth > depths.back() + 1) std::abort();
    depths.append(depth);
  }
  return 0;
}
