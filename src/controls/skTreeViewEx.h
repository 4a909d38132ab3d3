// TSkTreeEx, the extended table-of-contents tree: items with links read from a tree content file, optional
// check boxes on linked items, and at most one top-level branch open at a time.
#pragma once
#include <QColor>
#include <optional>

#include "controls/ControlKeys.h"
#include "controls/TreeContent.h"
#include "structure/LinkedViews.h"

class TSkTreeEx : public TSkTreeWidget, public TSkActionControl, public ISkLinkedTree {
  Q_OBJECT
 public:
  static constexpr Kind kKind = Kind::TreeEx;
  struct TData {
    QString link;
    QTreeWidgetItem* item = nullptr;
  };
  explicit TSkTreeEx(QWidget* parent);

  const QList<TData>& LinkList() const { return links_.List(); }
  // Whether linked items loaded from now on get check boxes: off until the key check says so.
  bool CheckBoxes = false;

  void LoadContent(const QString& fileName);
  void SelectNext();
  void SelectPrev();
  void ShowOrHide();
  QTreeWidgetItem* FindByLink(const QString& link) const { return links_.FindByLink(link); }
  QString SelectedLink() const;
  void SetFocusedChecked(bool checked);
  void ToggleFocusedChecked();
  void CheckAll() { SetAllChecked(true); }
  void UncheckAll() { SetAllChecked(false); }
  // treeex_go: the item found for the link becomes the focused, selected item, in view; none found:
  // no item is focused.
  void GoToLink(const QString& link);
  bool AutoExpand() const { return autoExpand_; }
  // The favourite of the focused item: caption "=" link; empty when SelectedLink is.
  QString FavoriteEntry() const;

  QString CurrentLink() const override { return SelectedLink(); }
  void SelectLink(const QString& link) override;

  void ApplyKey(TSkStract& stract, const QString& key, const QString& value) override;
  // The keys of the kind, known without a control.
  static const KeyTable<TSkTreeEx>& Keys();
  std::optional<RHelpAction> EventAction(TSkStract& stract) override;
  QString KeyAction(TSkStract& stract, int keyCode) override;
  QString DisplayText() const override { return CurrentCaption(); }
  QVariantMap DumpFacts() const override;

 signals:
  // Every key press, as a Windows key code, before the tree handles it.
  void keyDown(int keyCode);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // Colours of the keys color_*; an unset colour keeps the inherited one.
  struct RColours {
    std::optional<QColor> background, selectedBackground, text, selectedText, hotTrack, scrollBars;
  };

  void ItemExpanding(QTreeWidgetItem* item);
  void ExpandSelected();
  void SelectBeside(QTreeWidgetItem* (QTreeWidget::*beside)(const QTreeWidgetItem*) const);
  void SelectItem(QTreeWidgetItem* item);
  void SetAllChecked(bool checked);
  void ApplyColours();

  TItemRecords<TData> links_;
  bool autoExpand_ = true;
  RColours colours_;
};
