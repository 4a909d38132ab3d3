// libFuzzer target: any bytes as the lines of a hot-key section ("Ctrl+M*form_mini"), each added on
// one of three pages. A shortcut read from a text reads back from the text the program writes for it,
// and a window finds the first entry of a shortcut for its page.
#include <cstdlib>

#include "FuzzCourse.h"
#include "structure/skHotKey.h"

namespace {

int PageOfLine(int line) { return line % 3 - 1; }  // -1: every page

void CheckEntry(const TSkHotKey& hotKeys, int i, const QString& line) {
  const std::uint16_t shortCut = hotKeys.ShortCutOf(i);
  if (shortCut != TextToShortCut(line.section(u'*', 0, 0))) std::abort();
  if (hotKeys.ActionOf(i) != (line.contains(u'*') ? line.section(u'*', 1) : QString())) std::abort();
  if (shortCut == 0) {
    if (hotKeys.Match(shortCut, hotKeys.PageOf(i)) != -1) std::abort();
    return;
  }
  if (TextToShortCut(ShortCutToText(shortCut)) != shortCut) std::abort();
  const int match = hotKeys.Match(shortCut, hotKeys.PageOf(i));
  if (match < 0 || match > i || hotKeys.ShortCutOf(match) != shortCut) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QStringList lines = InputLines(InputBytes(data, size));
  TSkHotKey hotKeys;
  for (int i = 0; i < lines.size(); ++i) hotKeys.Add(lines[i], PageOfLine(i));
  if (hotKeys.Count() != lines.size()) std::abort();
  for (int i = 0; i < lines.size(); ++i) CheckEntry(hotKeys, i, lines[i]);
  return 0;
}
