#include "controls/FixedCells.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QWheelEvent>
#include <algorithm>
#include <optional>

namespace {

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

// The table's own cells in a view laid over its top or left edge (or the corner of both), unscrolled
// in the direction it covers.
class TFixedCellsView : public QTableView {
 public:
  TFixedCellsView(QTableView* table, Qt::Orientations fixed)
      : QTableView(table), table_(table), fixed_(fixed) {
    setModel(table->model());
    setSelectionModel(table->selectionModel());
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
    if (!(fixed & Qt::Horizontal)) LinkScrollBars(horizontalScrollBar(), table->horizontalScrollBar());
    if (!(fixed & Qt::Vertical)) LinkScrollBars(verticalScrollBar(), table->verticalScrollBar());
    connect(table->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int col, int, int width) { setColumnWidth(col, width); });
    connect(table->verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int height) { setRowHeight(row, height); });
    FollowDefaultSizes();
  }

  // Sections the table adds later take the same sizes here.
  void FollowDefaultSizes() {
    horizontalHeader()->setDefaultSectionSize(table_->horizontalHeader()->defaultSectionSize());
    verticalHeader()->setDefaultSectionSize(table_->verticalHeader()->defaultSectionSize());
  }

  void Place(const QRect& area) {
    setGeometry(area);
    setVisible(table_->model()->rowCount() > 0 && table_->model()->columnCount() > 0);
    // The bars' ranges may have grown since the table's bars last moved.
    if (!(fixed_ & Qt::Horizontal)) horizontalScrollBar()->setValue(table_->horizontalScrollBar()->value());
    if (!(fixed_ & Qt::Vertical)) verticalScrollBar()->setValue(table_->verticalScrollBar()->value());
  }

  // A click on a fixed cell scrolls nothing; the wheel scrolls the table.
  void scrollTo(const QModelIndex&, ScrollHint) override {}

 protected:
  void wheelEvent(QWheelEvent* event) override { QApplication::sendEvent(table_->viewport(), event); }

  // The edges between the cells of the first row size the columns; those of the first column, the rows.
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
      table_->setColumnWidth(edge.section, std::max(at.x() - edge.start, kMinSectionSize));
    else
      table_->setRowHeight(edge.section, std::max(at.y() - edge.start, kMinSectionSize));
  }

  QTableView* table_;
  Qt::Orientations fixed_;
  std::optional<RSectionEdge> sizing_;  // the edge a drag moves
};

TFixedCells::TFixedCells(QTableView* table,
                         const std::function<QAbstractItemDelegate*(QObject* view)>& makeDelegate)
    : table_(table),
      column_(new TFixedCellsView(table, Qt::Horizontal)),
      row_(new TFixedCellsView(table, Qt::Vertical)),
      corner_(new TFixedCellsView(table, Qt::Horizontal | Qt::Vertical)) {
  for (TFixedCellsView* view : {column_, row_, corner_}) view->setItemDelegate(makeDelegate(view));
  for (QHeaderView* header : {table->horizontalHeader(), table->verticalHeader()})
    connections_ << QObject::connect(header, &QHeaderView::sectionResized, table, [this](int section) {
      if (section == 0) Place();
    });
}

TFixedCells::~TFixedCells() {
  for (const QMetaObject::Connection& connection : connections_) QObject::disconnect(connection);
}

void TFixedCells::FollowDefaultSizes() {
  for (TFixedCellsView* view : {column_, row_, corner_}) view->FollowDefaultSizes();
}

void TFixedCells::Place() {
  const QRect area = table_->viewport()->geometry();
  const int width = std::min(table_->columnWidth(0), area.width());
  const int height = std::min(table_->rowHeight(0), area.height());
  column_->Place(QRect(area.topLeft(), QSize(width, area.height())));
  row_->Place(QRect(area.topLeft(), QSize(area.width(), height)));
  corner_->Place(QRect(area.topLeft(), QSize(width, height)));
}

void TFixedCells::Repaint() {
  for (TFixedCellsView* view : {column_, row_, corner_}) view->viewport()->update();
}
