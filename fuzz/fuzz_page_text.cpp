// libFuzzer target: any bytes as a course page, read for the index; the texts come out trimmed, with
// single spaces, and the links stay within their bound.
#include <cstdint>
#include <cstdlib>

#include "search/PageText.h"

namespace {

bool Simplified(const QString& text) { return text == text.simplified(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const PageText page =
      ExtractPageText(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  if (page.links.size() > kMaxPageLinks) std::abort();
  if (!Simplified(page.title) || !Simplified(page.body)) std::abort();
  for (const QString& heading : page.headings)
    if (heading.isEmpty() || !Simplified(heading)) std::abort();
  return 0;
}
