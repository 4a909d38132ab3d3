#pragma once
// TSkGrid, the striped grid of structure files: a string grid whose row 0 and column 0 are fixed
// (they stay in place while the other cells scroll), filled from a cell file, painted in stripes once
// a colour is given, and printed as HTML tables.
#include <QColor>
#include <QFont>
#include <QTableWidget>
#include <optional>

#include "controls/ControlKeys.h"
#include "controls/FixedCells.h"
#include "controls/GridPrintPage.h"

class QPainter;

class TSkGrid : public QTableWidget, public ISkControl {
  Q_OBJECT
 public:
  static constexpr Kind kKind = Kind::Grid;
  explicit TSkGrid(QWidget* parent);

  int FixedColWidth = 0;  // 0: not set
  int PrintColumns = 0;   // data columns per printed table; 0: all in one
  QFont FixedFont;
  QColor FixedFontColor;
  QFont CellFont;
  QColor CellFontColor;
  std::optional<QColor> NotEvenColor;
  std::optional<QColor> EvenColor;
  std::optional<QColor> FixedColor;
  bool StripeByRow = true;

  void SetFixedColWidth(int width);
  // Every column takes the width; column 0 keeps FixedColWidth when that is set.
  void SetCellWidth(int width);
  // From now on the cells are painted in stripes (PaintCell) instead of the grid's own way.
  void SetStriped();
  bool Striped() const { return striped_; }
  // The grid takes the size and cells of the cell file, row by row; a file too short for its size is
  // ignored and the grid stays as it was. A bad size line throws ConversionError.
  void LoadCells(const QString& fileName);
  QString CellText(int row, int col) const;
  RGridColours Colours() const { return {FixedColor, EvenColor, NotEvenColor}; }
  // The colour a cell is filled with on screen: an unset colour shows as the grid's base colour.
  QColor ScreenColour(int row, int col) const;
  // Fills the cell's rectangle and writes its text word-wrapped, 1 pixel down and 3 right.
  void PaintCell(QPainter& painter, const QRect& rect, int row, int col) const;
  // The cells, colours and column groups the grid prints with.
  RGridPage PrintPage() const;

  void ApplyKey(TSkStract& stract, const QString& key, const QString& value) override;
  // The keys of the kind, known without a control.
  static const KeyTable<TSkGrid>& Keys();
  std::optional<RHelpAction> EventAction(TSkStract& stract) override;
  QVariantMap DumpFacts() const override;

 protected:
  void updateGeometries() override;

 private:
  void SetColour(std::optional<QColor>& field, const QString& text);

  bool striped_ = false;
  TFixedCells fixedCells_;
};
