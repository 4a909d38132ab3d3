#include "html/uGridHtml.h"

#include <QStringBuilder>
#include <algorithm>

#include "pack/CellFile.h"
#include "pack/gPackUtils.h"
#include "platform/CodePage.h"
#include "util/uUtils.h"

namespace {

const QString kBlankCell = QStringLiteral(" ");
const QString kEmptyCell = QStringLiteral("&nbsp;");

void CheckNotNegative(int count) {
  if (count < 0)
    throw ConversionError(
        QStringLiteral("%1 — размер таблицы не может быть отрицательным").arg(count).toStdString());
}

// Rows are made while there are no columns yet, so neither size alone may pass the bound either.
void CheckSize(int rowCount, int colCount) {
  CheckNotNegative(rowCount);
  CheckNotNegative(colCount);
  CheckTableSize(std::max(rowCount, 1), std::max(colCount, 1));
}

// " name=\"value\"" by the rule of width_table and height_table, for a size the cells do not set.
QString SizeAttribute(const QString& name, int size) {
  if (size < 0) return {};
  const QString value = size == 0 ? QStringLiteral("100%") : QString::number(size);
  return QStringLiteral(" %1=\"%2\"").arg(name, value);
}

}  // namespace

void TGridHtml::SetRowCount(int count) {
  CheckSize(count, colCount_);
  rowCount_ = count;
  rows_.resize(count, QStringList(colCount_, kBlankCell));
}

void TGridHtml::SetColCount(int count) {
  CheckSize(rowCount_, count);
  colCount_ = count;
  for (QStringList& row : rows_) row.resize(count, kBlankCell);
}

void TGridHtml::SetSize(int rowCount, int colCount) {
  CheckSize(rowCount, colCount);  // before either changes
  SetRowCount(rowCount);
  SetColCount(colCount);
}

void TGridHtml::ClearCells() {
  for (QStringList& row : rows_) row.fill(QString());
}

void TGridHtml::LoadFromLines(const QStringList& lines) {
  if (const std::optional<RCellFile> file = ReadCellFile(lines)) LoadCells(*file);
}

void TGridHtml::LoadFromStream(QIODevice& stream) {
  LoadFromLines(SplitTextLines(platform::DecodeContentText(stream.readAll())));
}

// The file holds every cell, so each row is its slice of them.
void TGridHtml::LoadCells(const RCellFile& file) {
  SetSize(file.rows, file.cols);
  for (int row = 0; row < rowCount_; ++row)
    rows_[row] = file.cells.mid(qsizetype(row) * colCount_, colCount_);
}

// One text with a line per tag and cell: the page takes the lines joined anyway, and a string per
// line would cost an allocation per cell.
const QString& TGridHtml::BuildHtml() {
  html_.resize(0);  // keeps its capacity for the next build
  if (rowCount_ == 0 || colCount_ == 0) return html_;
  const QStringList firstRowWidths = FirstRowWidthParts();
  const QString tableTag = TableTag();
  html_.reserve(tableTag.size() + RowsSizeBound(firstRowWidths));
  html_ += tableTag;
  for (int row = 0; row < rowCount_; ++row) {
    html_ += u"\r\n<tr>";
    const QStringList& cells = rows_[row];
    for (int col = 0; col < colCount_; ++col) {
      const QStringView text = cells[col].isEmpty() ? QStringView(kEmptyCell) : QStringView(cells[col]);
      const QStringView width = row == 0 ? QStringView(firstRowWidths[col]) : QStringView();
      html_ += u"\r\n<td " % width % u"bgcolor=\"" % StripeColor(row, col) % u"\">" % text % u"</td>";
    }
    html_ += u"\r\n</tr>";
  }
  html_ += u"\r\n</table>";
  return html_;
}

// At least the length of what follows the table tag, so that the text is allocated once.
qsizetype TGridHtml::RowsSizeBound(const QStringList& firstRowWidths) const {
  const qsizetype cellFrame = QStringView(u"\r\n<td bgcolor=\"\"></td>").size() +
                              std::max(EvenColor.size(), NotEvenColor.size()) + kEmptyCell.size();
  const qsizetype rowFrame = QStringView(u"\r\n<tr>\r\n</tr>").size();
  qsizetype size = QStringView(u"\r\n</table>").size() + rowCount_ * rowFrame +
                   qsizetype(rowCount_) * colCount_ * cellFrame;
  for (const QString& width : firstRowWidths) size += width.size();
  for (const QStringList& cells : rows_)
    for (const QString& text : cells) size += text.size();
  return size;
}

QString TGridHtml::TableTag() const {
  return u"<table" % WidthAttribute() % SizeAttribute(QStringLiteral("height"), TableHeight) %
         u" border=\"0\" cellpadding=\"5\" cellspacing=\"" % QString::number(CellSpacing) % u"\">";
}

// Widths given for the cells add up to the table's width; otherwise width_table decides. The sum
// is taken in 64 bits: a million columns of a wide cell overflow an int.
QString TGridHtml::WidthAttribute() const {
  const qint64 width =
      FirstColWidth != 0 ? FirstColWidth + qint64(colCount_ - 1) * ColWidth : qint64(colCount_) * ColWidth;
  if (width != 0) return QStringLiteral(" width=\"%1\"").arg(width);
  return SizeAttribute(QStringLiteral("width"), TableWidth);
}

// Only the cells of the first row carry a width.
QStringList TGridHtml::FirstRowWidthParts() const {
  QStringList parts;
  parts.reserve(colCount_);
  for (int col = 0; col < colCount_; ++col) {
    const int width = col == 0 && FirstColWidth != 0 ? FirstColWidth : ColWidth;
    parts.append(width == 0 ? QString() : QStringLiteral("Width=\"%1\" ").arg(width));
  }
  return parts;
}

// Rows and columns count from 1 here, so the first row (or column) is odd.
const QString& TGridHtml::StripeColor(int row, int col) const {
  const int number = (StripeByRow ? row : col) + 1;
  return number % 2 == 0 ? EvenColor : NotEvenColor;
}
