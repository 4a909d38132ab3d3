// TGridHtml, an HTML table built from cells: its size, its cells (read from a cell file) and the
// table's HTML, line by line in the fixed shape other views and the printer show.
#pragma once
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

struct RCellFile;

class TGridHtml {
 public:
  int TableWidth = 0;   // key width_table: 0 full width, negative none, positive pixels
  int TableHeight = 0;  // key height_table: the same rule
  int CellSpacing = 1;
  QString NotEvenColor = QStringLiteral("#CCCCCC");  // written into the HTML unchanged
  QString EvenColor = QStringLiteral("#FFFFFF");
  bool StripeByRow = true;
  int FirstColWidth = 0;
  int ColWidth = 0;

  int RowCount() const { return rowCount_; }
  int ColCount() const { return colCount_; }
  // RowCount rows of ColCount cells each.
  const QList<QStringList>& Rows() const { return rows_; }
  // What BuildHtml made last.
  const QString& Html() const { return html_; }

  // Sizes that are negative or would hold more than kMaxTableCells cells throw ConversionError.
  // New rows and new cells hold a single blank, so every row always holds ColCount cells.
  void SetRowCount(int count);
  void SetColCount(int count);
  void SetSize(int rowCount, int colCount);
  // Every cell becomes empty.
  void ClearCells();

  // A cell file; one that is empty or holds fewer cells than its size asks leaves the table as it
  // is. A bad size line throws ConversionError.
  void LoadFromLines(const QStringList& lines);
  void LoadFromStream(QIODevice& stream);
  void LoadCells(const RCellFile& file);

  // The table's HTML, its lines joined with CR LF; empty while a size is 0.
  const QString& BuildHtml();

 private:
  QString TableTag() const;
  QString WidthAttribute() const;
  QStringList FirstRowWidthParts() const;
  qsizetype RowsSizeBound(const QStringList& firstRowWidths) const;
  const QString& StripeColor(int row, int col) const;

  int rowCount_ = 0;
  int colCount_ = 0;
  QList<QStringList> rows_;
  QString html_;
};
