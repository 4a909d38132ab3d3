/*
 * Lets the user drag a thin bar to resize a neighbour. A left press looks up the sibling just
 * beyond the bar and notes its size and the mouse position; each move computes a new size from
 * those, caps it with RoomFor and realigns the parent's children; a release of whichever button
 * ends the drag. The bar's own alignment decides the axis, the neighbour and which way the
 * neighbour grows.
 */
#include "controls/skSplitter.h"

#include <QMouseEvent>

#include "structure/AnchorLayout.h"

TSkSplitter::TSkSplitter(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_StyledBackground);
  resize(3, 100);
  setCursor(Qt::SplitHCursor);
  SetAlign(this, TAlign::Left);
}

void TSkSplitter::ShowOrHide() { ShowOrHideKeepingPlace(this, savedPosition_); }

bool TSkSplitter::Horizontal() const {
  const TAlign align = LayoutOf(this).align;
  return align != TAlign::Top && align != TAlign::Bottom;
}

QWidget* TSkSplitter::ResizedControl() const {
  if (!parentWidget()) return nullptr;
  QPoint probe;
  switch (LayoutOf(this).align) {
    case TAlign::Right:
      // right() is the last column inside the bar: at x 200 with width 3 it is 202, so the probe
      // lands on 203, the first pixel beyond.
      probe = QPoint(geometry().right() + 1, y());
      break;
    case TAlign::Top:
      probe = QPoint(x(), y() - 1);
      break;
    case TAlign::Bottom:
      probe = QPoint(x(), geometry().bottom() + 1);
      break;
    default:
      probe = QPoint(x() - 1, y());
      break;
  }
  const auto siblings = parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  for (QWidget* sibling : siblings)
    if (sibling != this && IsShown(sibling) && sibling->isEnabled() && sibling->geometry().contains(probe))
      return sibling;
  return nullptr;
}

// The largest size the control can take without pushing the other aligned siblings out.
int TSkSplitter::RoomFor(const QWidget* control) const {
  const bool horizontal = Horizontal();
  const QSize client = parentWidget()->contentsRect().size();
  int room = horizontal ? client.width() : client.height();
  const auto siblings = parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  for (const QWidget* sibling : siblings) {
    // Only the control itself is left out; the splitter's own thickness counts. With 800 of width,
    // a 3 wide splitter and a 200 wide right-aligned panel, 597 remains.
    if (sibling == control || !IsShown(sibling)) continue;
    const TAlign align = LayoutOf(sibling).align;
    if (horizontal && (align == TAlign::Left || align == TAlign::Right)) room -= sibling->width();
    if (!horizontal && (align == TAlign::Top || align == TAlign::Bottom)) room -= sibling->height();
  }
  return room;
}

void TSkSplitter::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  dragged_ = ResizedControl();
  // Global coordinates, because the bar itself moves under the mouse during the drag.
  dragStart_ = event->globalPosition().toPoint();
  if (dragged_) startSize_ = Horizontal() ? dragged_->width() : dragged_->height();
}

void TSkSplitter::mouseMoveEvent(QMouseEvent* event) {
  if (!dragged_) return QWidget::mouseMoveEvent(event);
  // Measured from the press, not from the last move, so going beyond a limit and back leaves no
  // offset. A right-aligned bar inverts it: 30 to the left turns 200 into 230.
  const QPoint moved = event->globalPosition().toPoint() - dragStart_;
  const TAlign align = LayoutOf(this).align;
  const bool growsWithMouse = align != TAlign::Right && align != TAlign::Bottom;
  const int delta = Horizontal() ? moved.x() : moved.y();
  // The control's own size limits hold by themselves.
  const int size = qMin(startSize_ + (growsWithMouse ? delta : -delta), RoomFor(dragged_));
  if (Horizontal())
    dragged_->resize(size, dragged_->height());
  else
    dragged_->resize(dragged_->width(), size);
  RealignChildren(parentWidget());
}

void TSkSplitter::mouseReleaseEvent(QMouseEvent* event) {
  dragged_ = nullptr;
  QWidget::mouseReleaseEvent(event);
}

const KeyTable<TSkSplitter>& TSkSplitter::Keys() {
  using S = TSkSplitter;
  static const KeyTable<S> keys = {
      {QStringLiteral("action"), ActionKey<S>},
      {QStringLiteral("skin"), SkinObjectKey<S>},
  };
  return keys;
}

void TSkSplitter::ApplyKey(TSkStract& stract, const QString& key, const QString& value) {
  RunKey(Keys(), *this, stract, key, value);
}

void TSkSplitter::AfterKeys(TSkStract&, const QString&) {
  // The alignment may have changed since the constructor; a cursor other than its default is left
  // alone.
  if (!Horizontal() && cursor().shape() == Qt::SplitHCursor) setCursor(Qt::SplitVCursor);
}

QVariantMap TSkSplitter::DumpFacts() const { return {{QStringLiteral("action"), ActionText()}}; }
