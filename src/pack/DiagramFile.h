#pragma once
// The data file of diagrams: lines "caption=value", read from the disk, and the bars they give.
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

// Bounds on what a diagram reads: more than a chart shows in any course.
inline constexpr qint64 kMaxDiagramFileBytes = 4 * 1024 * 1024;
inline constexpr qsizetype kMaxDiagramLines = 10'000;

// A diagram file that cannot be used; the text names the file.
class DiagramFileError : public std::runtime_error {
 public:
  explicit DiagramFileError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// The lines of the file on disk (not in the pack), a relative name taken from the program folder,
// decoded as UTF-8 or Windows-1251. Throws DiagramFileError for a file that is missing or unreadable,
// larger than kMaxDiagramFileBytes or of more than kMaxDiagramLines lines.
QStringList ReadDiagramFile(const QString& fileName);

// Values are plain numbers whose decimal separator is the system's: digits, signs and the exponent
// are the same everywhere, and no group separators (in a system that writes "2,5", "1,500" is one and
// a half and "1.5" is no number).
// A value; a text that is none, and NaN or an infinity, give 0.
double ReadBarValue(const QString& text);
// The shortest general form: the fewest digits that read back as the value, plain from 0.0001 to below
// 1e15 ("2.5", "100000"), with an exponent beyond ("1e-05", "1e+308").
QString BarNumberText(double value);

struct RDiagramRow {
  QString caption;
  double value = 0;
};

// One row per line, empty lines included. The caption is the text before the first "="; the value is
// that of the first line of the same caption, whatever its case (a line without "=" gives none), and 0
// when that is not a number.
QList<RDiagramRow> DiagramRows(const QStringList& lines);
// The largest value of the rows, and 0 when none is above it.
double LargestValue(const QList<RDiagramRow>& rows);
