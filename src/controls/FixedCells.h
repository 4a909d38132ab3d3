#pragma once
// The first row and column of a table kept in place: views of the table's own cells laid over its
// top and left edges and their corner, scrolled with the table only along the edge they cover. The
// edges between their cells size the table's columns (in the row) and rows (in the column).
#include <QList>
#include <QMetaObject>
#include <functional>

class QAbstractItemDelegate;
class QObject;
class QTableView;
class TFixedCellsView;

class TFixedCells {
 public:
  // Each view paints its cells with a delegate of its own from makeDelegate (given the view).
  TFixedCells(QTableView* table, const std::function<QAbstractItemDelegate*(QObject* view)>& makeDelegate);
  ~TFixedCells();
  TFixedCells(const TFixedCells&) = delete;
  TFixedCells& operator=(const TFixedCells&) = delete;

  // After the table's default column width or row height changed.
  void FollowDefaultSizes();
  // Over the table's cell area as it is now; the table calls it when its geometries change.
  void Place();
  void Repaint();

 private:
  QTableView* table_;
  TFixedCellsView* column_;
  TFixedCellsView* row_;
  TFixedCellsView* corner_;
  // The table's signals reach this object only while it lives: a table goes on after its members.
  QList<QMetaObject::Connection> connections_;
};
