#include "util/uKeepData.h"

#include "platform/CodePage.h"
#include "util/uUtils.h"

void TKeepData::LoadFromStream(QIODevice& stream) {
  const QString text = platform::DecodeContentText(stream.readAll());
  // The platform's string list: a line ends at CR LF, LF or CR; a last line break adds no line.
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = text[i];
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      lines.append(text.mid(start, i - start));
      if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  if (start < n) lines.append(text.mid(start));
  lines_ = std::move(lines);
}

QString TKeepData::ReadString(const QString& name) const {
  const int index = IndexOf(name);
  return index < 0 ? QString() : lines_[index].mid(lines_[index].indexOf(QLatin1Char('=')) + 1).trimmed();
}

int TKeepData::IndexOf(const QString& name) const {
  for (int i = 0; i < lines_.size(); ++i) {
    const qsizetype at = lines_[i].indexOf(QLatin1Char('='));
    // Blanks around "=" are allowed, as in structure files.
    if (at >= 0 && QStringView(lines_[i]).left(at).trimmed().compare(name, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

int TKeepData::ReadInteger(const QString& name) const {
  try {
    return ParseInteger(ReadString(name));
  } catch (const ConversionError&) {
    return 0;
  }
}
