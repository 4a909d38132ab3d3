/*
 * Turns parsed content lines into tree items and gives both navigation trees shared walking,
 * scrolling and drawing helpers. BuildContent parses each line, lets TTreeBuilder place it where
 * its shape says, and passes a non-empty link to the caller's sink together with the item.
 * Counting and indexing share one depth-first walk, so their order is a parent, then its children,
 * then its next sibling.
 */
#include "controls/TreeContent.h"

#include <QHeaderView>

#include "structure/skUseStract.h"

QTreeWidgetItem* TTreeBuilder::AddUnder(QTreeWidgetItem* parent, const QString& caption) {
  auto* item = new QTreeWidgetItem(QStringList{caption});
  if (parent)
    parent->addChild(item);
  else
    tree_.addTopLevelItem(item);
  return item;
}

QTreeWidgetItem* TTreeBuilder::Place(const RTreeLine& line) {
  const RTreePlace place = shape_.Place(line.level);
  if (!place.newItem) return items_[place.item];
  // Appending keeps items_ in step with the shape's numbering; a later line finds its parent by
  // that number, so nothing else may add to or reorder the list.
  items_.append(AddUnder(place.parent < 0 ? nullptr : items_[place.parent], line.caption));
  return items_.back();
}

TSkTreeWidget::TSkTreeWidget(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(1);
  setHeaderHidden(true);
  header()->setStretchLastSection(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setExpandsOnDoubleClick(false);
}

void TSkTreeWidget::BuildContent(const QStringList& lines, const LinkSink& linkFound) {
  TTreeBuilder builder(*this);
  for (const QString& line : lines) {
    const RTreeLine parsed = ParseTreeLine(line);
    QTreeWidgetItem* item = builder.Place(parsed);
    if (!parsed.link.isEmpty()) linkFound(item, parsed.link);
  }
}

namespace {
void VisitChildren(QTreeWidgetItem* parent, const std::function<void(QTreeWidgetItem*)>& visit) {
  for (int i = 0; i < parent->childCount(); ++i) {
    visit(parent->child(i));
    VisitChildren(parent->child(i), visit);
  }
}
}  // namespace

void TSkTreeWidget::ForEachItem(const std::function<void(QTreeWidgetItem*)>& visit) const {
  VisitChildren(invisibleRootItem(), visit);
}

int TSkTreeWidget::ItemCount() const {
  int count = 0;
  ForEachItem([&count](QTreeWidgetItem*) { ++count; });
  return count;
}

// The walk runs to its end even after a match, and -1 comes back for null or an item of another
// tree. With roots A and B, where A holds A1 and A2, B gets 3.
int TSkTreeWidget::AbsoluteIndex(const QTreeWidgetItem* item) const {
  int index = 0;
  int found = -1;
  ForEachItem([&](QTreeWidgetItem* other) {
    if (other == item) found = index;
    ++index;
  });
  return found;
}

void TSkTreeWidget::BringIntoView(QTreeWidgetItem* item) {
  QList<QTreeWidgetItem*> ancestors;
  // Prepending puts the outermost ancestor first. A top-level item has no ancestors and is only
  // scrolled to; null is not accepted.
  for (QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent()) ancestors.prepend(parent);
  for (QTreeWidgetItem* ancestor : ancestors) ancestor->setExpanded(true);
  scrollToItem(item);
}

void TSkTreeWidget::SetExpandButtonsShown(bool on) {
  expandButtons_ = on;
  // This setting covers the top level only; drawBranches checks the flag for the deeper ones,
  // hence the repaint.
  setRootIsDecorated(on);
  viewport()->update();
}

void TSkTreeWidget::SetBorder(bool on) { setFrameShape(on ? QFrame::StyledPanel : QFrame::NoFrame); }

void TSkTreeWidget::LinkHtml(TSkStract& stract, const QString& htmlName, ViewFollows follows) {
  if (auto* view = stract.Get<ISkLinkedView>(htmlName, Kind::Html)) (view->*follows)(this);
}

QString TSkTreeWidget::CurrentCaption() const {
  const QTreeWidgetItem* item = currentItem();
  return item ? item->text(0) : QString();
}

void TSkTreeWidget::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
  if (expandButtons_) QTreeWidget::drawBranches(painter, rect, index);
}
