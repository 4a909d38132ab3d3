/*
 * A table widget with two ways of painting: the default one until a stripe colour is set, then
 * PaintCell, reached through a delegate. The same delegate type serves the main view and the views
 * of the fixed cells, so both follow the grid's fonts, colours and striped state. Keys change that
 * state, LoadCells replaces size and contents, and PrintPage copies the cells and settings for
 * printing.
 */
#include "controls/skGrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include "pack/CellFile.h"
#include "util/uUtils.h"

namespace {

// The string grid's own size before a file fills it.
constexpr int kInitialRows = 5;
constexpr int kInitialCols = 5;
constexpr int kInitialColWidth = 64;

// Paints the cells of a striped grid its own way; the grid's default painting until then.
class TStripedCellDelegate : public QStyledItemDelegate {
 public:
  TStripedCellDelegate(const TSkGrid* grid, QObject* parent) : QStyledItemDelegate(parent), grid_(grid) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Asked at each paint, so switching to stripes needs a repaint but no new delegate.
    if (!grid_->Striped()) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    painter->save();
    // PaintCell shifts its text by a few pixels and wraps it, so long text would otherwise run
    // into the neighbouring cells.
    painter->setClipRect(option.rect);
    // The selection state in the option is not passed on, so a selected cell of a striped grid
    // looks like the others.
    grid_->PaintCell(*painter, option.rect, index.row(), index.column());
    painter->restore();
  }

 private:
  const TSkGrid* grid_;
};

}  // namespace

// The fonts and text colours start from the widget's own, so text is readable before any font key.
// The function given to fixedCells_ makes a separate delegate for a view, with that view as its
// parent.
TSkGrid::TSkGrid(QWidget* parent)
    : QTableWidget(kInitialRows, kInitialCols, parent),
      FixedFont(font()),
      FixedFontColor(palette().color(QPalette::Text)),
      CellFont(font()),
      CellFontColor(palette().color(QPalette::Text)),
      fixedCells_(this, [this](QObject* view) { return new TStripedCellDelegate(this, view); }) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setDefaultSectionSize(kInitialColWidth);
  setShowGrid(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setItemDelegate(new TStripedCellDelegate(this, this));
  fixedCells_.FollowDefaultSizes();
}

// The fixed cells are placed after the base class has settled the geometry of the main view.
void TSkGrid::updateGeometries() {
  QTableWidget::updateGeometries();
  fixedCells_.Place();
}

void TSkGrid::SetFixedColWidth(int width) {
  FixedColWidth = width;
  setColumnWidth(0, width);
}

void TSkGrid::SetCellWidth(int width) {
  horizontalHeader()->setDefaultSectionSize(width);
  fixedCells_.FollowDefaultSizes();
  // Column 0 gets its own width back, so the two width keys work in either order: a fixed width of
  // 40 and a cell width of 90 give 40 for column 0 and 90 for the others.
  if (FixedColWidth != 0) setColumnWidth(0, FixedColWidth);
}

void TSkGrid::SetStriped() {
  striped_ = true;
  viewport()->update();
  fixedCells_.Repaint();
}

void TSkGrid::LoadCells(const QString& fileName) {
  const std::optional<RCellFile> table = ReadPackCellFile(fileName);
  // Left before anything is cleared, which keeps the old contents when there is no usable table.
  if (!table) return;
  clearContents();
  setRowCount(table->rows);
  setColumnCount(table->cols);
  // The cells lie in one list, row after row: with 3 columns, row 2 and column 1 is entry 2 * 3 +
  // 1 = 7. The table owns the items it is given.
  for (int row = 0; row < table->rows; ++row)
    for (int col = 0; col < table->cols; ++col)
      setItem(row, col, new QTableWidgetItem(table->cells[row * table->cols + col]));
  // A column 0 made anew by the size change takes the default width.
  if (FixedColWidth != 0) setColumnWidth(0, FixedColWidth);
}

// A position without an item, as in a grid not yet loaded, reads as empty text.
QString TSkGrid::CellText(int row, int col) const {
  const QTableWidgetItem* cell = item(row, col);
  return cell ? cell->text() : QString();
}

QColor TSkGrid::ScreenColour(int row, int col) const {
  return ColourOfShade(Colours(), ShadeOfCell(row, col, StripeByRow))
      .value_or(palette().color(QPalette::Base));
}

void TSkGrid::PaintCell(QPainter& painter, const QRect& rect, int row, int col) const {
  const bool fixed = ShadeOfCell(row, col, StripeByRow) == CellShade::Fixed;
  painter.fillRect(rect, ScreenColour(row, col));
  painter.setFont(fixed ? FixedFont : CellFont);
  painter.setPen(fixed ? FixedFontColor : CellFontColor);
  // The rectangle is moved, not made smaller, so its right and bottom edges pass the cell by 3
  // pixels and 1 pixel; the delegate's clip cuts that off.
  painter.drawText(rect.translated(3, 1), Qt::TextWordWrap, CellText(row, col));
}

// Row 0 and column 0 are included. Unset colours stay unset here, while ScreenColour replaces them
// with the base colour.
RGridPage TSkGrid::PrintPage() const {
  RGridPage page{{}, Colours(), PrintColumns, StripeByRow};
  page.rows.reserve(rowCount());
  for (int row = 0; row < rowCount(); ++row) {
    QStringList cells;
    cells.reserve(columnCount());
    for (int col = 0; col < columnCount(); ++col) cells << CellText(row, col);
    page.rows << cells;
  }
  return page;
}

// One colour is enough to turn the stripes on. SetStriped runs for every colour, also on a grid
// already striped, because it asks for the repaint that shows the new one.
void TSkGrid::SetColour(std::optional<QColor>& field, const QString& text) {
  SetStriped();
  field = ParseColor(text);
}

const KeyTable<TSkGrid>& TSkGrid::Keys() {
  using G = TSkGrid;
  static const KeyTable<G> keys = {
      {QStringLiteral("anchor"), AnchorKey<G>},
      {QStringLiteral("font_fix"),
       [](G& g, TSkStract&, const QString& v) { ApplyFontSpec(g.FixedFont, g.FixedFontColor, v); }},
      {QStringLiteral("font_cell"),
       [](G& g, TSkStract&, const QString& v) { ApplyFontSpec(g.CellFont, g.CellFontColor, v); }},
      {QStringLiteral("color_noteven"),
       [](G& g, TSkStract&, const QString& v) { g.SetColour(g.NotEvenColor, v); }},
      {QStringLiteral("color_even"), [](G& g, TSkStract&, const QString& v) { g.SetColour(g.EvenColor, v); }},
      {QStringLiteral("color_fix"), [](G& g, TSkStract&, const QString& v) { g.SetColour(g.FixedColor, v); }},
      {QStringLiteral("draw_line"),
       [](G& g, TSkStract&, const QString& v) { g.StripeByRow = ParseBool(v, false); }},
      {QStringLiteral("width_fix"),
       [](G& g, TSkStract&, const QString& v) { g.SetFixedColWidth(ParseInteger(v)); }},
      {QStringLiteral("print_column"),
       [](G& g, TSkStract&, const QString& v) { g.PrintColumns = ParseInteger(v); }},
      {QStringLiteral("width_cell"),
       [](G& g, TSkStract&, const QString& v) { g.SetCellWidth(ParseInteger(v)); }},
      {QStringLiteral("load"), [](G& g, TSkStract&, const QString& v) { g.LoadCells(v); }},
      {QStringLiteral("skin"), SkinObjectKey<G>},
  };
  return keys;
}

void TSkGrid::ApplyKey(TSkStract& stract, const QString& key, const QString& value) {
  RunKey(Keys(), *this, stract, key, value);
}

std::optional<RHelpAction> TSkGrid::EventAction(TSkStract&) { return std::nullopt; }

QVariantMap TSkGrid::DumpFacts() const {
  return {{QStringLiteral("rowCount"), rowCount()},
          {QStringLiteral("colCount"), columnCount()},
          {QStringLiteral("striped"), striped_}};
}
