// libFuzzer target: any bytes as a structure file, decoded, split into lines and parsed as INI.
#include <cstdint>
#include <cstdlib>

#include "pack/gPackUtils.h"
#include "pack/uIniFiles.h"
#include "platform/CodePage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString text = platform::DecodeContentText(QByteArrayView(data, static_cast<qsizetype>(size)));
  TIniText ini;
  ini.SetLines(SplitTextLines(text));
  for (const QString& section : ini.Sections()) {
    if (!ini.SectionExists(section)) std::abort();
    const QStringList keys = ini.Keys(section);
    if (ini.SectionValues(section).size() != keys.size()) std::abort();
    for (const QString& key : keys)
      if (!ini.ValueExists(section, key)) std::abort();
  }
  return 0;
}
