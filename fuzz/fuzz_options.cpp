// libFuzzer target: any bytes as options.txt, read into the settings and the test configuration, whose
// format texts are then filled as the test pages fill them. Reading again replaces what was read, and
// the configuration's total is the sum of its counts.
#include <cstdlib>
#include <limits>

#include "FuzzCourse.h"
#include "testengine/Options.h"
#include "util/uArrayInt.h"

namespace {

bool SameEntries(const TArrayInt& a, const TArrayInt& b) {
  if (a.Count() != b.Count()) return false;
  for (int i = 0; i < a.Count(); ++i)
    if (a.Value(i) != b.Value(i) || a.Type(i) != b.Type(i) || a.FileName(i) != b.FileName(i) ||
        a.NeedTitle(i) != b.NeedTitle(i) || a.From(i) != b.From(i) || a.To(i) != b.To(i))
      return false;
  return true;
}

void CheckTotal(const TArrayInt& config) {
  qint64 sum = 0;
  for (int i = 0; i < config.Count(); ++i) sum += config.Value(i);
  if (sum >= std::numeric_limits<int>::min() && sum <= std::numeric_limits<int>::max() &&
      config.TotalCount() != sum)
    std::abort();
}

QChar UnusedIn(const QString& text) {
  char16_t c = 0xE000;  // private use
  while (text.contains(QChar(c))) ++c;
  return QChar(c);
}

// A field takes its argument as it stands: an argument that looks like a field is not filled again.
void CheckFormat(const QString& format) {
  const QString field = QStringLiteral("%s");
  const QChar marker = UnusedIn(format);
  const QString marked = FormatOptionText(format, {marker, marker});
  if (QString(marked).replace(marker, field) != FormatOptionText(format, {field, field})) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzCourse& course = FuzzCourse::Instance();
  course.Write(QStringLiteral("options.txt"), InputBytes(data, size));
  ROptions options;
  TArrayInt config;
  ReadOptions(options, config);
  ROptions again;
  TArrayInt configAgain;
  configAgain.Add(1);
  ReadOptions(again, configAgain);
  if (!SameEntries(config, configAgain) || again.dirTest != options.dirTest || again.timer != options.timer)
    std::abort();
  CheckTotal(config);
  for (const QString& format : {options.cReadLink, options.cSoundLink, options.cAnsverTemplate}) CheckFormat(format);
  return 0;
}
