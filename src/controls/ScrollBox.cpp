/*
 * Keeps an inner page just large enough for the visible area and the children on it, and lets the
 * scroll area move it. The box filters the events of the page and of each child added to it, so a
 * child that comes, goes, moves, or changes size or visibility leads to FitPage, as does a resize
 * of the box.
 */
#include "controls/ScrollBox.h"

#include <QChildEvent>

#include "util/uUtils.h"

TSkScrollBox::TSkScrollBox(QWidget* parent) : QScrollArea(parent), page_(new QWidget) {
  page_->setObjectName(QStringLiteral("page"));
  setWidget(page_);
  // With automatic resizing on, QScrollArea would set the page's size itself and compete with
  // FitPage.
  setWidgetResizable(false);
  page_->installEventFilter(this);
}

void TSkScrollBox::SetColour(const QColor& colour) {
  for (QWidget* area : {viewport(), page_}) {
    QPalette colours = area->palette();
    colours.setColor(QPalette::Window, colour);
    area->setPalette(colours);
    area->setAutoFillBackground(true);
  }
}

// The page covers the visible area and every child in it.
void TSkScrollBox::FitPage() {
  QRect covered(QPoint(0, 0), viewport()->size());
  const auto children = page_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  for (const QWidget* child : children)
    if (IsShown(child)) covered |= child->geometry();
  // QRect's right and bottom are inclusive, hence the 1: in a view 200 wide, a child at x 150 and
  // 100 wide ends at 249 and makes the page 250 wide.
  const QSize size(covered.right() + 1, covered.bottom() + 1);
  if (page_->size() != size) page_->resize(size);
}

bool TSkScrollBox::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ChildAdded:
      if (watched == page_) static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
      FitPage();
      break;
    case QEvent::ChildRemoved:
      if (watched == page_) FitPage();
      break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
      // The page's own moves are scrolling and its resizes come from FitPage, so they are passed
      // over.
      if (watched != page_) FitPage();
      break;
    default:
      break;
  }
  // QScrollArea watches its widget through this same function to update the scroll bars, so the
  // event must go on.
  return QScrollArea::eventFilter(watched, event);
}

void TSkScrollBox::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  FitPage();
}

const KeyTable<TSkScrollBox>& TSkScrollBox::Keys() {
  using S = TSkScrollBox;
  static const KeyTable<S> keys = {
      {QStringLiteral("color"), [](S& s, TSkStract&, const QString& v) { s.SetColour(ParseColor(v)); }},
      {QStringLiteral("anchor"), AnchorKey<S>},
      {QStringLiteral("skin"), SkinObjectKey<S>},
  };
  return keys;
}

void TSkScrollBox::ApplyKey(TSkStract& stract, const QString& key, const QString& value) {
  RunKey(Keys(), *this, stract, key, value);
}
