/*
 * Loads a diagram's text from the disk and turns it into bars. The size in bytes is bounded before
 * decoding and the number of lines after splitting, and a file beyond either bound is refused
 * whole. A value that cannot be read becomes a bar of 0 rather than an error. Numbers are parsed
 * and printed by C rules, with the system's decimal separator swapped in or out around that.
 */
#include "pack/DiagramFile.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <cmath>

#include "pack/gPackUtils.h"
#include "platform/CodePage.h"
#include "platform/DiskNames.h"
#include "util/uUtils.h"

namespace {

const QString kPoint = QStringLiteral(".");

// Numbers as C writes them, without group separators.
QLocale PlainNumbers() {
  QLocale numbers = QLocale::c();
  // Where the point is the decimal separator, this makes "1,500" fail to parse and count as 0, not
  // as 1500.
  numbers.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
  return numbers;
}

QString SystemDecimalPoint() { return QLocale::system().decimalPoint(); }

QByteArray ReadBoundedFile(const QString& path, const QString& shownName) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw DiagramFileError(QStringLiteral("Не удалось прочитать файл диаграммы %1").arg(shownName));
  // Read one byte past the bound, so a file that grows while it is read is refused too.
  const QByteArray bytes = file.read(kMaxDiagramFileBytes + 1);
  if (bytes.size() > kMaxDiagramFileBytes)
    throw DiagramFileError(QStringLiteral("Файл диаграммы %1 больше %2 МБ")
                               .arg(shownName)
                               .arg(kMaxDiagramFileBytes / (1024 * 1024)));
  return bytes;
}

}  // namespace

double ReadBarValue(const QString& text) {
  const QString point = SystemDecimalPoint();
  QString plain = text.trimmed();
  if (point != kPoint) {
    // With a decimal comma, "1.5" has to stop here, since the C rules below would accept it; "2,5"
    // goes on as "2.5".
    if (plain.contains(kPoint)) return 0;
    plain.replace(point, kPoint);
  }
  bool ok = false;
  const double value = PlainNumbers().toDouble(plain, &ok);
  return ok && std::isfinite(value) ? value : 0;
}

QString BarNumberText(double value) {
  // The general form's rule: plain digits unless the exponent is below -4 or reaches 15 digits.
  const double size = std::abs(value);
  // Zero is below 1e-4, so without its own test it would be written with an exponent.
  const bool plain = value == 0 || (size >= 1e-4 && size < 1e15);
  return PlainNumbers()
      .toString(value, plain ? 'f' : 'e', QLocale::FloatingPointShortest)
      .replace(kPoint, SystemDecimalPoint());
}

QStringList ReadDiagramFile(const QString& fileName) {
  const QString wanted = ResolveProgramPath(fileName);
  const QString shownName = QDir::toNativeSeparators(wanted);
  const QString path = platform::FindDiskFile(wanted);
  if (path.isEmpty()) throw DiagramFileError(QStringLiteral("Не найден файл диаграммы %1").arg(shownName));
  const QStringList lines = SplitTextLines(platform::DecodeContentText(ReadBoundedFile(path, shownName)));
  if (lines.size() > kMaxDiagramLines)
    throw DiagramFileError(
        QStringLiteral("В файле диаграммы %1 больше %2 строк").arg(shownName).arg(kMaxDiagramLines));
  return lines;
}

QList<RDiagramRow> DiagramRows(const QStringList& lines) {
  QHash<QString, QString> firstValues;  // by case-folded caption
  QList<RDiagramRow> rows;
  rows.reserve(lines.size());
  for (const QString& line : lines) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    const QString caption = equals < 0 ? QString() : line.left(equals);
    const QString key = caption.toCaseFolded();
    // The first line of a caption wins: after "Tea=3", "TEA=9" is not stored and both rows get 3.
    if (equals >= 0 && !firstValues.contains(key)) firstValues.insert(key, line.mid(equals + 1));
    rows.append({caption, 0});
  }
  // Values are looked up once all lines are stored: a line without "=" has an empty caption, so it
  // takes the value of a line "=5" even when that comes later.
  for (RDiagramRow& row : rows) row.value = ReadBarValue(firstValues.value(row.caption.toCaseFolded()));
  return rows;
}

double LargestValue(const QList<RDiagramRow>& rows) {
  double largest = 0;
  for (const RDiagramRow& row : rows) largest = std::max(largest, row.value);
  return largest;
}
