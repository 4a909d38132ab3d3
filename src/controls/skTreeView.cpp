/*
 * Shows a tree of linked nodes, remembers the visited ones and raises a click that runs the node's
 * action. LoadContent fills the tree and the records that tie items to links. Each selection
 * change goes through NodeChanged, which extends the history and refreshes the next and previous
 * buttons; MoveTo selects first and clicks second, so EventAction finds the new node's link. The
 * records and the history hold bare item pointers, so they must be emptied whenever the items are.
 */
#include "controls/skTreeView.h"

#include <QStyledItemDelegate>

#include "controls/skSpeedButton.h"
#include "pack/gPackUtils.h"
#include "structure/skCommand.h"
#include "structure/skUseStract.h"
#include "util/uUtils.h"

namespace {
// Draws the selected node in the tree's selected font; its colours come from the tree's palette.
class TSelectedNodeDelegate : public QStyledItemDelegate {
 public:
  explicit TSelectedNodeDelegate(TSkTree& tree) : QStyledItemDelegate(&tree), tree_(tree) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // Read from the tree at each painting, so a new selected font needs only a repaint.
    if (option->state & QStyle::State_Selected) option->font = tree_.SelectedFont();
  }

 private:
  const TSkTree& tree_;
};

void SetColourInAllGroups(QWidget& widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = widget.palette();
  palette.setColor(role, colour);  // every group: the selection looks the same without focus
  widget.setPalette(palette);
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
}  // namespace

TSkTree::TSkTree(QWidget* parent)
    : TSkTreeWidget(parent),
      selectedColor_(palette().color(QPalette::Active, QPalette::Highlight)),
      selectedFont_(font()) {
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setAllColumnsShowFocus(true);
  SetBorder(false);
  // The tree as parent owns the delegate, since setItemDelegate does not take ownership.
  setItemDelegate(new TSelectedNodeDelegate(*this));
  SetSelectedColor(selectedColor_);
  SetSelectedFont(selectedFont_, selectedFontColor_);
  connect(this, &QTreeWidget::itemSelectionChanged, this, &TSkTree::NodeChanged);
  connect(this, &QTreeWidget::itemClicked, this, &TSkTree::Click);
}

void TSkTree::LoadContent(const QString& fileName) {
  clear();
  records_.Clear();
  ClearHistory();
  ContentFile = fileName;
  const QStringList lines = LoadPackList(fileName);
  const TUpdateSuspender suspended(*this);
  BuildContent(lines, [this](QTreeWidgetItem* item, const QString& link) { records_.Attach(item, link); });
  // Nodes loaded into an open block are open too: without expand buttons they could not be reached.
  if (openBlock_) expandAll();
}

void TSkTree::ClearHistory() {
  historyNodes_.clear();
  historyCaptions_.clear();
  historyPos_ = 0;
}

QTreeWidgetItem* TSkTree::SelectedNode() const {
  const QList<QTreeWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? nullptr : selected.first();
}

QString TSkTree::SelectedLink() const {
  const RNodeRecord* record = records_.Of(SelectedNode());
  return record ? record->link : QString();
}

int TSkTree::SelectedTag() const {
  const RNodeRecord* record = records_.Of(SelectedNode());
  return record ? record->tag : 0;
}

void TSkTree::SelectNode(QTreeWidgetItem* node) {
  // Null leaves neither a selected nor a current node.
  if (!node) clearSelection();
  setCurrentItem(node);
}

// Used for moves that should act like a click. A null node, as itemBelow gives after the last
// visible one, changes nothing and raises no click.
void TSkTree::MoveTo(QTreeWidgetItem* node) {
  if (!node) return;
  SelectNode(node);
  Click();
}

void TSkTree::SelectNext() {
  // itemBelow follows the rows on display, so the children of a collapsed node are passed over.
  if (QTreeWidgetItem* node = SelectedNode()) MoveTo(itemBelow(node));
}

void TSkTree::SelectPrev() {
  if (QTreeWidgetItem* node = SelectedNode()) MoveTo(itemAbove(node));
}

void TSkTree::ShowOrHide() { ShowOrHideKeepingPlace(this, savedPosition_); }

// Selects without a click, so no action runs, yet NodeChanged still records a newly selected node.
void TSkTree::SelectLink(const QString& link) { SelectNode(FindByLink(link)); }

void TSkTree::GoToLink(const QString& link) {
  setFocus();
  SelectLink(link);
}

void TSkTree::ExpandAll() {
  {
    const TUpdateSuspender suspended(*this);
    expandAll();
  }
  if (QTreeWidgetItem* node = SelectedNode()) scrollToItem(node);
}

void TSkTree::CollapseAll() {
  const TUpdateSuspender suspended(*this);
  collapseAll();
}

void TSkTree::SetOpenBlock(bool on) {
  // Kept for LoadContent too, so the open_block and load keys work in either order. Turning it off
  // brings the expand buttons back but collapses nothing.
  openBlock_ = on;
  if (on) {
    const TUpdateSuspender suspended(*this);
    expandAll();
  }
  SetExpandButtonsShown(!on);
}

QTreeWidgetItem* TSkTree::HistoryNode(int n) const {
  // Nodes are stored oldest first but counted from the newest: with 5 visits, n 0 reads index 4
  // and n 4 reads index 0.
  return n >= 0 && n < HistoryCount() ? historyNodes_[HistoryCount() - 1 - n] : nullptr;
}

bool TSkTree::IsHistoryNodeSelected(int index) const {
  const QTreeWidgetItem* node = HistoryNode(index);
  return node && node == SelectedNode();
}

QString TSkTree::FavoriteValue() const {
  const QTreeWidgetItem* node = SelectedNode();
  return node ? ActionText() + u'*' + QString::number(AbsoluteIndex(node)) : QString();
}

QString TSkTree::FavoriteEntry() const {
  const QTreeWidgetItem* node = SelectedNode();
  return node ? node->text(0) + u'=' + FavoriteValue() : QString();
}

void TSkTree::NodeChanged() {
  if (recording_) {
    // A selection change returns the position to the newest entry, even when the selection has
    // become empty and nothing is added.
    historyPos_ = 0;
    if (QTreeWidgetItem* node = SelectedNode()) {
      historyNodes_.append(node);
      historyCaptions_.prepend(node->text(0));
      if (HistoryCount() > kHistoryLimit) {
        // The two lists run in opposite directions, so the oldest visit is first in one and last
        // in the other. The 21st visit drops it from both; a node visited twice has two entries.
        historyNodes_.removeFirst();
        historyCaptions_.removeLast();
      }
    }
  }
  UpdateNavButtons();
}

void TSkTree::GoHistory(int n) {
  if (topLevelItemCount() == 0 || n < 0 || n >= HistoryCount()) return;
  // Going back must not count as a visit: NodeChanged would otherwise append the node and reset
  // historyPos_ to 0. Recording resumes only after MoveTo, so selection changes made by a directly
  // connected click handler stay out as well.
  recording_ = false;
  historyPos_ = n;
  if (QTreeWidgetItem* node = HistoryNode(n)) MoveTo(node);
  recording_ = true;
}

void TSkTree::AdoptClaimingButtons() {
  if (!stract_) return;
  for (const QPointer<QObject>& object : stract_->Objects(Kind::SpButton)) {
    auto* button = qobject_cast<TSkSpeedButton*>(object.data());
    if (!button) continue;
    // A claiming button replaces one set by but_next; of several claiming ones the last in the
    // list wins.
    if (SameName(button->NextTreeName, objectName())) NextButton = button;
    if (SameName(button->PrevTreeName, objectName())) PrevButton = button;
  }
}

void TSkTree::UpdateNavButtons() {
  const QTreeWidgetItem* node = SelectedNode();
  // Without a selection the buttons keep their last state.
  if (!node) return;
  // Looked up again each time, so a button built after the tree is found too.
  AdoptClaimingButtons();
  if (NextButton) NextButton->setEnabled(itemBelow(node) != nullptr);
  if (PrevButton) PrevButton->setEnabled(itemAbove(node) != nullptr);
}

void TSkTree::SetSelectedColor(const QColor& colour) {
  selectedColor_ = colour;
  SetColourInAllGroups(*this, QPalette::Highlight, colour);
}

void TSkTree::SetSelectedFont(const QFont& font, const QColor& colour) {
  selectedFont_ = font;
  selectedFontColor_ = colour;
  SetColourInAllGroups(*this, QPalette::HighlightedText, colour);
  viewport()->update();
}

void TSkTree::keyReleaseEvent(QKeyEvent* event) {
  TSkTreeWidget::keyReleaseEvent(event);
  // The key press has already moved the selection, so after an arrow key the click acts on the
  // node reached.
  Click();
}

void TSkTree::mouseDoubleClickEvent(QMouseEvent* event) {
  TSkTreeWidget::mouseDoubleClickEvent(event);
  QTreeWidgetItem* node = SelectedNode();
  if (!node) return;
  const TUpdateSuspender suspended(*this);
  node->setExpanded(!node->isExpanded());
}

const KeyTable<TSkTree>& TSkTree::Keys() {
  using T = TSkTree;
  static const KeyTable<T> keys = {
      {QStringLiteral("min_width"),
       [](T& t, TSkStract&, const QString& v) { t.setMinimumWidth(ParseInteger(v)); }},
      {QStringLiteral("min_height"),
       [](T& t, TSkStract&, const QString& v) { t.setMinimumHeight(ParseInteger(v)); }},
      {QStringLiteral("max_width"),
       [](T& t, TSkStract&, const QString& v) { t.setMaximumWidth(ParseInteger(v)); }},
      {QStringLiteral("max_height"),
       [](T& t, TSkStract&, const QString& v) { t.setMaximumHeight(ParseInteger(v)); }},
      {QStringLiteral("anchor"), AnchorKey<T>},
      {QStringLiteral("action"), ActionKey<T>},
      {QStringLiteral("load"), [](T& t, TSkStract&, const QString& v) { t.LoadContent(v); }},
      {QStringLiteral("bordur"), [](T& t, TSkStract&, const QString& v) { t.SetBorder(ParseBool(v, true)); }},
      {QStringLiteral("open_block"),
       [](T& t, TSkStract&, const QString& v) { t.SetOpenBlock(ParseBool(v, false)); }},
      {QStringLiteral("link_html"),
       [](T& t, TSkStract& s, const QString& v) { t.LinkHtml(s, v, &ISkLinkedView::SetLinkTree); }},
      {QStringLiteral("color"),
       [](T& t, TSkStract&, const QString& v) { SetColourInAllGroups(t, QPalette::Base, ParseColor(v)); }},
      {QStringLiteral("font"), FontKey<T, QPalette::Text>},
      {QStringLiteral("color_select"),
       [](T& t, TSkStract&, const QString& v) { t.SetSelectedColor(ParseColor(v)); }},
      {QStringLiteral("font_select"),
       [](T& t, TSkStract&, const QString& v) {
         // ApplyFontSpec works on copies; SetSelectedFont then brings the palette and the repaint
         // in line.
         QFont font = t.selectedFont_;
         QColor colour = t.selectedFontColor_;
         ApplyFontSpec(font, colour, v);
         t.SetSelectedFont(font, colour);
       }},
      {QStringLiteral("but_next"),
       [](T& t, TSkStract& s, const QString& v) { t.NextButton = s.Get<TSkSpeedButton>(v); }},
      {QStringLiteral("but_prev"),
       [](T& t, TSkStract& s, const QString& v) { t.PrevButton = s.Get<TSkSpeedButton>(v); }},
      {QStringLiteral("skin"), SkinObjectKey<T>},
  };
  return keys;
}

void TSkTree::ApplyKey(TSkStract& stract, const QString& key, const QString& value) {
  RunKey(Keys(), *this, stract, key, value);
}

void TSkTree::AfterKeys(TSkStract& stract, const QString&) { stract_ = &stract; }

std::optional<RHelpAction> TSkTree::EventAction(TSkStract&) {
  const QString link = SelectedLink();
  // A node without a link runs nothing, since tags stay 0 here.
  if (link.isEmpty() && SelectedTag() == 0) return std::nullopt;
  return RHelpAction{SubstituteValue(ActionText(), link, true), 0, 0, 0, this};
}

QVariantMap TSkTree::DumpFacts() const {
  return {{QStringLiteral("items"), ItemCount()}, {QStringLiteral("selectedLink"), SelectedLink()}};
}
