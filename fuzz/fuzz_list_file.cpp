// libFuzzer target: any bytes as a thumbnail list file ("image=name;hint" lines), read into the
// strip's items and written as the strip's page. Every non-blank line gives an item with absolute,
// lower-case paths, and the page has its fixed lines around three lines per item.
#include <cstdlib>

#include "FuzzCourse.h"
#include "html/StripPage.h"
#include "platform/LogicalNames.h"

namespace {

bool AbsoluteLowerCase(const QString& path) {
  return path.isEmpty() || (platform::IsAbsoluteName(path) && path == path.toLower());
}

qsizetype NonBlankLines(const QStringList& lines) {
  return std::count_if(lines.cbegin(), lines.cend(), [](const QString& line) { return !line.trimmed().isEmpty(); });
}

RStripState StripOf(const QList<RStripItem>& items) {
  RStripState strip;
  strip.items = items;
  strip.currentIndex = static_cast<int>(items.size() / 2);
  strip.currentName = items.value(strip.currentIndex).name;
  strip.centered = items.size() % 2 == 1;
  strip.prevImage = QStringLiteral("prev.bmp");
  strip.nextImage = QStringLiteral("next.bmp");
  strip.prevImageStart = QStringLiteral("prev_start.bmp");
  return strip;
}

void CheckPage(const RStripState& strip) {
  const QString page = StripHtml(strip);
  if (strip.items.isEmpty()) {
    if (!page.isEmpty()) std::abort();
    return;
  }
  const qsizetype fixedLines = 9 + (strip.centered ? 2 : 0);  // with both arrows
  if (page.count(QStringLiteral("\r\n")) + 1 != fixedLines + 3 * strip.items.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzCourse::Instance();
  const QStringList lines = InputLines(InputBytes(data, size));
  const QList<RStripItem> items = NormalizeList(lines);
  if (items.size() != std::min<qsizetype>(NonBlankLines(lines), kMaxStripItems)) std::abort();
  for (const RStripItem& item : items)
    if (!AbsoluteLowerCase(item.name) || !AbsoluteLowerCase(item.image)) std::abort();
  CheckPage(StripOf(items));
  return 0;
}
