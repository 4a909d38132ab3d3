/*
 * Shows a tree whose branches open by selection, with optional check boxes and colours of its own.
 * Selecting a node runs ExpandSelected, and opening a top-level branch runs ItemExpanding, which
 * closes the others; SelectBeside turns the first step off while it moves. Check boxes are flipped
 * by a double click or by KeyAction, both through ToggleFocusedChecked. Colours collect in
 * colours_, from which ApplyColours builds the whole style sheet anew at each colour key and each
 * focus change.
 */
#include "controls/skTreeViewEx.h"

#include <QKeyEvent>

#include "pack/gPackUtils.h"
#include "structure/skCommand.h"
#include "structure/skHotKey.h"
#include "structure/skUseStract.h"
#include "util/uUtils.h"

namespace {
constexpr int kSpaceKeyCode = 32;

bool ShowsCheckBox(const QTreeWidgetItem* item) {
  // An item has a check box only when a check state is stored in it. A null item gives false, so
  // callers can pass currentItem() as it is.
  return item && item->data(0, Qt::CheckStateRole).isValid();
}

void SetCheckBox(QTreeWidgetItem* item, bool checked) {
  // Storing a state also gives a box to an item that had none, so callers that must not add boxes
  // test ShowsCheckBox first.
  item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

}  // namespace

TSkTreeEx::TSkTreeEx(QWidget* parent) : TSkTreeWidget(parent) {
  SetExpandButtonsShown(false);
  SetBorder(true);
  connect(this, &QTreeWidget::itemExpanded, this, &TSkTreeEx::ItemExpanding);
  connect(this, &QTreeWidget::itemSelectionChanged, this, &TSkTreeEx::ExpandSelected);
  connect(this, &QTreeWidget::itemDoubleClicked, this, &TSkTreeEx::ToggleFocusedChecked);
}

void TSkTreeEx::LoadContent(const QString& fileName) {
  clear();
  links_.Clear();
  const QStringList lines = LoadPackList(fileName);
  BuildContent(lines, [this](QTreeWidgetItem* item, const QString& link) {
    links_.Attach(item, link);
    // CheckBoxes is read only while loading, so the check key has to come before load; a later
    // change leaves the loaded items as they are.
    if (CheckBoxes) SetCheckBox(item, false);
  });
}

// Expanding a top-level branch closes every other branch first.
void TSkTreeEx::ItemExpanding(QTreeWidgetItem* item) {
  if (item->parent()) return;
  // Closing raises itemCollapsed, not itemExpanded, so this does not call itself again. Only the
  // item itself is exempt, not the branches nested in it.
  ForEachItem([item](QTreeWidgetItem* other) {
    if (other != item && other->isExpanded()) other->setExpanded(false);
  });
}

void TSkTreeEx::ExpandSelected() {
  QTreeWidgetItem* item = currentItem();
  if (autoExpand_ && item && item->isSelected() && item->childCount() > 0) item->setExpanded(true);
}

void TSkTreeEx::SelectItem(QTreeWidgetItem* item) {
  if (!item) clearSelection();
  setCurrentItem(item);
}

void TSkTreeEx::SelectBeside(QTreeWidgetItem* (QTreeWidget::*beside)(const QTreeWidgetItem*) const) {
  // The selection signal arrives while SelectItem runs, so the flag has to be off around the call.
  // Stepping thus goes through the rows on display without opening the branches it lands on.
  autoExpand_ = false;
  if (QTreeWidgetItem* focused = currentItem())
    if (QTreeWidgetItem* target = (this->*beside)(focused)) SelectItem(target);
  autoExpand_ = true;
}

void TSkTreeEx::SelectNext() { SelectBeside(&QTreeWidget::itemBelow); }

void TSkTreeEx::SelectPrev() { SelectBeside(&QTreeWidget::itemAbove); }

void TSkTreeEx::ShowOrHide() { setVisible(!IsShown(this)); }

QString TSkTreeEx::SelectedLink() const {
  // The current item can outlast the selection, so without a selected item there is no link.
  if (selectedItems().isEmpty()) return {};
  const TData* record = links_.Of(currentItem());
  return record ? record->link : QString();
}

void TSkTreeEx::SetFocusedChecked(bool checked) {
  if (QTreeWidgetItem* item = currentItem(); ShowsCheckBox(item)) SetCheckBox(item, checked);
}

void TSkTreeEx::ToggleFocusedChecked() {
  if (const QTreeWidgetItem* item = currentItem(); ShowsCheckBox(item))
    SetFocusedChecked(item->checkState(0) != Qt::Checked);
}

void TSkTreeEx::SetAllChecked(bool checked) {
  ForEachItem([checked](QTreeWidgetItem* item) {
    if (ShowsCheckBox(item)) SetCheckBox(item, checked);
  });
}

QString TSkTreeEx::FavoriteEntry() const {
  const QString link = SelectedLink();
  return link.isEmpty() ? QString() : CurrentCaption() + u'=' + link;
}

void TSkTreeEx::SelectLink(const QString& link) {
  QTreeWidgetItem* item = FindByLink(link);
  if (item) BringIntoView(item);
  // An unknown link ends with nothing selected.
  SelectItem(item);
}

void TSkTreeEx::GoToLink(const QString& link) {
  setFocus();
  SelectLink(link);
}

namespace {
// A style sheet rule of the colour properties that are set; empty when none is.
QString SheetRule(const QString& selector,
                  std::initializer_list<std::pair<const char*, const std::optional<QColor>*>> properties) {
  QString body;
  for (const auto& [name, colour] : properties)
    if (*colour) body += QStringLiteral(" %1: %2;").arg(QLatin1String(name), (*colour)->name());
  // With only a red background set, the tree's rule reads "QTreeView { background-color: #ff0000;
  // }"; a rule without a set colour is left out altogether.
  return body.isEmpty() ? QString() : selector + QStringLiteral(" {") + body + QStringLiteral(" }\n");
}
}  // namespace

// Style sheet colours are drawn as they are, where a palette is only a hint to the style.
void TSkTreeEx::ApplyColours() {
  const RColours& c = colours_;
  // The hover rule comes before the selected one: of rules with equal weight the later wins, so in
  // a focused tree a selected node keeps its colours under the mouse.
  QString sheet =
      SheetRule(QStringLiteral("QTreeView"), {{"background-color", &c.background}, {"color", &c.text}}) +
      SheetRule(QStringLiteral("QTreeView::item:hover"), {{"background-color", &c.hotTrack}});
  // The selection colours are those of a focused tree.
  if (hasFocus())
    sheet += SheetRule(QStringLiteral("QTreeView::item:selected"),
                       {{"background-color", &c.selectedBackground}, {"color", &c.selectedText}});
  sheet += SheetRule(QStringLiteral("QScrollBar"), {{"background-color", &c.scrollBars}});
  setStyleSheet(sheet);
}

void TSkTreeEx::focusInEvent(QFocusEvent* event) {
  TSkTreeWidget::focusInEvent(event);
  // hasFocus() already has its new answer here, so the selection colours come in; focusOutEvent
  // drops them in the same way.
  ApplyColours();
}

void TSkTreeEx::focusOutEvent(QFocusEvent* event) {
  TSkTreeWidget::focusOutEvent(event);
  ApplyColours();
}

void TSkTreeEx::keyPressEvent(QKeyEvent* event) {
  // Sent before the tree handles the key, so a directly connected receiver still sees the old
  // current item.
  emit keyDown(VirtualKeyOf(event->key()));
  // Space flips the check box through the interpreter's key handling, not a second time here.
  if (event->key() == Qt::Key_Space) return;
  TSkTreeWidget::keyPressEvent(event);
}

const KeyTable<TSkTreeEx>& TSkTreeEx::Keys() {
  using T = TSkTreeEx;
  using Colour = std::optional<QColor> RColours::*;
  // Static, so that the handlers below use it without capturing it. The member pointer selects the
  // colour; the sheet is rebuilt at once, so the order of the colour keys does not matter.
  static const auto colourKey = [](T& t, Colour which, const QString& v) {
    t.colours_.*which = ParseColor(v);
    t.ApplyColours();
  };
  static const KeyTable<T> keys = {
      {QStringLiteral("anchor"), AnchorKey<T>},
      {QStringLiteral("action"), ActionKey<T>},
      {QStringLiteral("load"), [](T& t, TSkStract&, const QString& v) { t.LoadContent(v); }},
      {QStringLiteral("min_width"),
       [](T& t, TSkStract&, const QString& v) { t.setMinimumWidth(ParseInteger(v)); }},
      {QStringLiteral("min_height"),
       [](T& t, TSkStract&, const QString& v) { t.setMinimumHeight(ParseInteger(v)); }},
      {QStringLiteral("color_bg"),
       [](T& t, TSkStract&, const QString& v) { colourKey(t, &RColours::background, v); }},
      {QStringLiteral("color_bg_select"),
       [](T& t, TSkStract&, const QString& v) { colourKey(t, &RColours::selectedBackground, v); }},
      {QStringLiteral("color_text"),
       [](T& t, TSkStract&, const QString& v) { colourKey(t, &RColours::text, v); }},
      {QStringLiteral("color_text_select"),
       [](T& t, TSkStract&, const QString& v) { colourKey(t, &RColours::selectedText, v); }},
      {QStringLiteral("color_track"),
       [](T& t, TSkStract&, const QString& v) { colourKey(t, &RColours::hotTrack, v); }},
      {QStringLiteral("color_scroll"),
       [](T& t, TSkStract&, const QString& v) { colourKey(t, &RColours::scrollBars, v); }},
      {QStringLiteral("check"),
       [](T& t, TSkStract&, const QString& v) { t.CheckBoxes = ParseBool(v, true); }},
      {QStringLiteral("bordur"), [](T& t, TSkStract&, const QString& v) { t.SetBorder(ParseBool(v, true)); }},
      {QStringLiteral("link_html"),
       [](T& t, TSkStract& s, const QString& v) { t.LinkHtml(s, v, &ISkLinkedView::SetLinkTreeEx); }},
  };
  return keys;
}

void TSkTreeEx::ApplyKey(TSkStract& stract, const QString& key, const QString& value) {
  RunKey(Keys(), *this, stract, key, value);
}

std::optional<RHelpAction> TSkTreeEx::EventAction(TSkStract&) {
  const QString link = SelectedLink();
  if (link.isEmpty()) return std::nullopt;
  return RHelpAction{SubstituteValue(ActionText(), link, true), 0, 0, 0, this};
}

QString TSkTreeEx::KeyAction(TSkStract&, int keyCode) {
  // Flipping the box is the key's whole effect; the empty result carries no action text.
  if (keyCode == kSpaceKeyCode) ToggleFocusedChecked();
  return {};
}

QVariantMap TSkTreeEx::DumpFacts() const {
  return {{QStringLiteral("items"), ItemCount()}, {QStringLiteral("selectedLink"), SelectedLink()}};
}
