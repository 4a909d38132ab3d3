#include "controls/skGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QWheelEvent>
#include <algorithm>
#include <optional>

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
  explicit TStripedCellDelegate(TSkGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!grid_->Striped()) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    painter->save();
    painter->setClipRect(option.rect);
    grid_->PaintCell(*painter, option.rect, index.row(), index.column());
    painter->restore();
  }

 private:
  TSkGrid* grid_;
};

// Either bar follows the other.
void LinkScrollBars(QScrollBar* a, QScrollBar* b) {
  QObject::connect(a, &QScrollBar::valueChanged, b, &QScrollBar::setValue);
  QObject::connect(b, &QScrollBar::valueChanged, a, &QScrollBar::setValue);
}

// How near an edge between two cells the pointer grabs it, and the least size a drag leaves.
constexpr int kEdgeGrip = 3;
constexpr int kMinSectionSize = 4;

// An edge between two rows or columns: the section it ends and where that section starts in the view.
struct RSectionEdge {
  Qt::Orientation orientation;
  int section;
  int start;
};

std::optional<RSectionEdge> EdgeOf(const QHeaderView& header, int position) {
  for (const int probe : {position - kEdgeGrip, position + kEdgeGrip}) {
    const int section = header.logicalIndexAt(probe);
    if (section < 0) continue;
    const int start = header.sectionViewportPosition(section);
    if (qAbs(start + header.sectionSize(section) - position) <= kEdgeGrip)
      return RSectionEdge{header.orientation(), section, start};
  }
  return std::nullopt;
}

}  // namespace

// The grid's own cells in a view laid over its top or left edge (or the corner of both), unscrolled
// in the direction it covers, so the fixed row and column stay in place while the others scroll.
class TFixedCellsView : public QTableView {
 public:
  TFixedCellsView(TSkGrid* grid, Qt::Orientations fixed) : QTableView(grid), grid_(grid), fixed_(fixed) {
    setModel(grid->model());
    setSelectionModel(grid->selectionModel());
    setItemDelegate(new TStripedCellDelegate(grid));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setFrameShape(QFrame::NoFrame);
    setShowGrid(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    setAutoScroll(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    viewport()->setMouseTracking(true);
    if (!(fixed & Qt::Horizontal)) LinkScrollBars(horizontalScrollBar(), grid->horizontalScrollBar());
    if (!(fixed & Qt::Vertical)) LinkScrollBars(verticalScrollBar(), grid->verticalScrollBar());
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int col, int, int width) { setColumnWidth(col, width); });
    connect(grid->verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int height) { setRowHeight(row, height); });
    FollowDefaultSizes();
  }

  // Sections the grid adds later take the same sizes here.
  void FollowDefaultSizes() {
    horizontalHeader()->setDefaultSectionSize(grid_->horizontalHeader()->defaultSectionSize());
    verticalHeader()->setDefaultSectionSize(grid_->verticalHeader()->defaultSectionSize());
  }

  void Place(const QRect& area) {
    setGeometry(area);
    setVisible(grid_->rowCount() > 0 && grid_->columnCount() > 0);
    // The bars' ranges may have grown since the grid's bars last moved.
    if (!(fixed_ & Qt::Horizontal)) horizontalScrollBar()->setValue(grid_->horizontalScrollBar()->value());
    if (!(fixed_ & Qt::Vertical)) verticalScrollBar()->setValue(grid_->verticalScrollBar()->value());
  }

  // A click on a fixed cell scrolls nothing; the wheel scrolls the grid.
  void scrollTo(const QModelIndex&, ScrollHint) override {}

 protected:
  void wheelEvent(QWheelEvent* event) override { QApplication::sendEvent(grid_->viewport(), event); }

  // The edges between the cells of the fixed row size the columns; those of the fixed column, the rows.
  void mousePressEvent(QMouseEvent* event) override {
    sizing_ = event->button() == Qt::LeftButton ? EdgeAt(event->position().toPoint()) : std::nullopt;
    if (!sizing_) QTableView::mousePressEvent(event);
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    const QPoint at = event->position().toPoint();
    if (sizing_) {
      Resize(*sizing_, at);
      return;
    }
    const std::optional<RSectionEdge> edge = EdgeAt(at);
    if (edge)
      viewport()->setCursor(edge->orientation == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
    else
      viewport()->unsetCursor();
    QTableView::mouseMoveEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (sizing_)
      sizing_.reset();
    else
      QTableView::mouseReleaseEvent(event);
  }

 private:
  std::optional<RSectionEdge> EdgeAt(QPoint at) const {
    std::optional<RSectionEdge> edge;
    if (fixed_ & Qt::Vertical) edge = EdgeOf(*horizontalHeader(), at.x());
    if (!edge && (fixed_ & Qt::Horizontal)) edge = EdgeOf(*verticalHeader(), at.y());
    return edge;
  }
  void Resize(const RSectionEdge& edge, QPoint at) {
    if (edge.orientation == Qt::Horizontal)
      grid_->setColumnWidth(edge.section, std::max(at.x() - edge.start, kMinSectionSize));
    else
      grid_->setRowHeight(edge.section, std::max(at.y() - edge.start, kMinSectionSize));
  }

  TSkGrid* grid_;
  Qt::Orientations fixed_;
  std::optional<RSectionEdge> sizing_;  // the edge a drag moves
};

TSkGrid::TSkGrid(QWidget* parent)
    : QTableWidget(kInitialRows, kInitialCols, parent),
      FixedFont(font()),
      FixedFontColor(palette().color(QPalette::Text)),
      CellFont(font()),
      CellFontColor(palette().color(QPalette::Text)) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setDefaultSectionSize(kInitialColWidth);
  setShowGrid(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setItemDelegate(new TStripedCellDelegate(this));
  fixedColumn_ = new TFixedCellsView(this, Qt::Horizontal);
  fixedRow_ = new TFixedCellsView(this, Qt::Vertical);
  fixedCorner_ = new TFixedCellsView(this, Qt::Horizontal | Qt::Vertical);
  for (QHeaderView* header : {horizontalHeader(), verticalHeader()})
    connect(header, &QHeaderView::sectionResized, this, [this](int section) {
      if (section == 0) PlaceFixedCells();
    });
}

void TSkGrid::updateGeometries() {
  QTableWidget::updateGeometries();
  PlaceFixedCells();
}

void TSkGrid::PlaceFixedCells() {
  const QRect area = viewport()->geometry();
  const int width = std::min(columnWidth(0), area.width());
  const int height = std::min(rowHeight(0), area.height());
  fixedColumn_->Place(QRect(area.topLeft(), QSize(width, area.height())));
  fixedRow_->Place(QRect(area.topLeft(), QSize(area.width(), height)));
  fixedCorner_->Place(QRect(area.topLeft(), QSize(width, height)));
}

void TSkGrid::SetFixedColWidth(int width) {
  FixedColWidth = width;
  setColumnWidth(0, width);
}

void TSkGrid::SetCellWidth(int width) {
  horizontalHeader()->setDefaultSectionSize(width);
  for (TFixedCellsView* view : {fixedColumn_, fixedRow_, fixedCorner_}) view->FollowDefaultSizes();
  if (FixedColWidth != 0) setColumnWidth(0, FixedColWidth);
}

void TSkGrid::SetStriped() {
  striped_ = true;
  for (QAbstractItemView* view :
       std::initializer_list<QAbstractItemView*>{this, fixedColumn_, fixedRow_, fixedCorner_})
    view->viewport()->update();
}

void TSkGrid::LoadCells(const QString& fileName) {
  const std::optional<RCellFile> table = ReadPackCellFile(fileName);
  if (!table) return;
  clearContents();
  setRowCount(table->rows);
  setColumnCount(table->cols);
  for (int row = 0; row < table->rows; ++row)
    for (int col = 0; col < table->cols; ++col)
      setItem(row, col, new QTableWidgetItem(table->cells[row * table->cols + col]));
  // A column 0 made anew by the size change takes the default width.
  if (FixedColWidth != 0) setColumnWidth(0, FixedColWidth);
}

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
  painter.drawText(rect.translated(3, 1), Qt::TextWordWrap, CellText(row, col));
}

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

void TSkGrid::SetColour(std::optional<QColor>& field, const QString& text) {
  SetStriped();
  field = ParseColor(text);
}

void TSkGrid::ApplyKey(TSkStract& stract, const QString& key, const QString& value) {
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
  RunKey(keys, *this, stract, key, value);
}

std::optional<RHelpAction> TSkGrid::EventAction(TSkStract&) { return std::nullopt; }

QVariantMap TSkGrid::DumpFacts() const {
  return {{QStringLiteral("rowCount"), rowCount()},
          {QStringLiteral("colCount"), columnCount()},
          {QStringLiteral("striped"), striped_}};
}
