// libFuzzer target: any bytes as names of course files and as URLs the HTML engine asks for, a line
// each, and as the first bytes of a served page. A name's URL is one of the pack scheme and names a
// file whose URL it is again; a URL of the scheme names a file the scheme reaches; every page gets a
// content type.
#include <cstdlib>

#include "FuzzCourse.h"
#include "html/PackUrl.h"

namespace {

void CheckName(const QString& name) {
  const QUrl url = PackUrlOfName(name);
  if (!url.isValid() || !IsPackUrl(url)) std::abort();
  if (PackUrlOfName(NameOfPackUrl(url)) != url) std::abort();
}

void CheckRequest(const QString& text) {
  const QString name = NameOfPackUrl(QUrl(text));
  if (!name.isEmpty() && !IsPackUrl(PackUrlOfName(name))) std::abort();
}

void CheckContentType(QByteArrayView bytes) {
  for (const ServedKind kind : {ServedKind::Document, ServedKind::PlainText})
    for (const bool wholeFile : {false, true})
      if (TextTypeOf(kind, bytes.first(std::min<qsizetype>(bytes.size(), kTextSniffBytes)), wholeFile).isEmpty())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzCourse::Instance();
  for (const QString& line : InputLines(InputBytes(data, size))) {
    CheckName(line);
    CheckRequest(line);
  }
  CheckContentType(InputBytes(data, size));
  return 0;
}
