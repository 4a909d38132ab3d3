/*
 * Loads options.txt into the settings and the test configuration, and fills the format texts that
 * such settings hold. Both targets are emptied before they are filled, so nothing of an earlier
 * load remains. A colour that cannot be parsed costs a message, not the load.
 */
#include "testengine/Options.h"

#include "pack/gPack.h"
#include "platform/Messages.h"
#include "util/uArrayInt.h"
#include "util/uKeepData.h"
#include "util/uUtils.h"

namespace {

QColor ReadColor(const QString& text, const QColor& fallback) {
  if (text.isEmpty()) return fallback;
  try {
    return ParseColor(text);
  } catch (const ConversionError& error) {
    platform::ShowMessage(platform::MessageKind::Error,
                          QStringLiteral("options.txt, color_text: ") + QString::fromUtf8(error.what()));
    return fallback;
  }
}

QString WithoutLeadingBracket(const QString& text) {
  // Takes off one bracket at most: "<b>%s" becomes "b>%s".
  return text.startsWith(QLatin1Char('<')) ? text.mid(1) : text;
}

void ReadTestEntries(const TKeepData& data, TArrayInt& config) {
  config.Clear();
  config.ReadCounts(data.ReadString(QStringLiteral("count_test")));
  config.ReadFileNames(data.ReadString(QStringLiteral("file_test")));
  config.ReadTypes(data.ReadString(QStringLiteral("type_test")));
  config.ReadNeedTitles(data.ReadString(QStringLiteral("need_title")));
  config.ReadFroms(data.ReadString(QStringLiteral("from_test")));
  config.ReadTos(data.ReadString(QStringLiteral("to_test")));
}

}  // namespace

void ReadOptions(ROptions& options, TArrayInt& testConfig) {
  TPack file(QStringLiteral("options.txt"));
  TKeepData data;
  data.LoadFromStream(file);
  auto read = [&data](const char* name) { return data.ReadString(QLatin1String(name)); };

  // The reset comes before the reads because colorText serves as its own fallback below: it has to
  // be black again, not the colour of an earlier load.
  options = ROptions();
  options.colorTrue = read("color_true");
  options.colorFalse = read("color_false");
  options.dirInfo = read("dir_info");
  options.dirTest = read("dir_test");
  options.dirJournal = read("dir_journal");
  options.colorText = ReadColor(read("color_text"), options.colorText);
  options.beforeTest = read("before_test");
  options.cReadLink = read("cReadLink");
  options.cSoundLink = read("cSoundLink");
  options.cAnsverTemplate = WithoutLeadingBracket(read("cAnsverTemplate"));
  options.defTextAnsver = read("defTextAnsver");
  // With the key missing or empty, these three paths are the program folder itself, not an empty
  // text.
  options.trueAnsv = ProgramFolder() + read("true_ansv");
  options.falseAnsv = ProgramFolder() + read("false_ansv");
  options.defAnsv = ProgramFolder() + read("def_ansv");
  options.timer = data.ReadInteger(QStringLiteral("timer"));
  ReadTestEntries(data, testConfig);
}

// One pass over the format, so inserted text is not scanned again: "%s: 5%%" with the argument
// "a%s" gives "a%s: 5%".
QString FormatOptionText(const QString& format, const QStringList& arguments) {
  QString text;
  text.reserve(format.size() + 64);
  qsizetype next = 0;
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar c = format[i];
    // A null character stands in after the last one, so a "%" at the end is copied as it is.
    const QChar following = i + 1 < format.size() ? format[i + 1] : QChar();
    if (c == QLatin1Char('%') && following == QLatin1Char('s')) {
      // value() gives an empty text past the end of the list, so missing arguments need no check.
      text += arguments.value(next++);
      ++i;
    } else if (c == QLatin1Char('%') && following == QLatin1Char('%')) {
      text += c;
      ++i;
    } else {
      text += c;
    }
  }
  return text;
}
