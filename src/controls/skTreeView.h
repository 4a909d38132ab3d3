// TSkTree, the plain navigation tree: nodes with links read from a tree content file (the extended tree's
// line format), a history of the last visited nodes with back and forward, next and previous
// buttons, and its own colour and font for the selected node.
#pragma once
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QPointer>

#include "controls/ControlKeys.h"
#include "controls/TreeContent.h"
#include "structure/LinkedViews.h"

class TSkSpeedButton;

class TSkTree : public TSkTreeWidget, public TSkActionControl, public ISkLinkedTree, public ISkTreeHistory {
  Q_OBJECT
 public:
  static constexpr Kind kKind = Kind::Tree;
  static constexpr int kHistoryLimit = 20;
  // The content format carries no tag, so every record's tag stays 0.
  struct RNodeRecord {
    QString link;
    int tag = 0;
    QTreeWidgetItem* item = nullptr;
  };
  explicit TSkTree(QWidget* parent);

  const QList<RNodeRecord>& NodeRecords() const { return records_.List(); }
  QString ContentFile;
  QPointer<TSkSpeedButton> NextButton;
  QPointer<TSkSpeedButton> PrevButton;

  void LoadContent(const QString& fileName);
  void SelectNext();
  void SelectPrev();
  void ShowOrHide();
  QTreeWidgetItem* FindByLink(const QString& link) const { return records_.FindByLink(link); }
  QTreeWidgetItem* SelectedNode() const;
  QString SelectedLink() const;
  int SelectedTag() const;
  // tree_go: the node found for the link becomes selected; none found: nothing is selected.
  void GoToLink(const QString& link);
  void ExpandAll();
  void CollapseAll();
  bool OpenBlock() const { return openBlock_; }
  void SetOpenBlock(bool on);
  // Raises the tree's click event, which runs its action.
  void Click() { emit treeClick(); }

  // History: entry 0 is the newest visit; HistoryPos counts back from it.
  int HistoryPos() const override { return historyPos_; }
  int HistoryCount() const override { return static_cast<int>(historyNodes_.size()); }
  QTreeWidgetItem* HistoryNode(int n) const;
  const QStringList& HistoryCaptions() const { return historyCaptions_; }
  // What history menus list.
  QString HistoryCaption(int index) const override { return historyCaptions_.value(index); }
  bool HistoryNodeExists(int index) const override { return HistoryNode(index) != nullptr; }
  bool IsHistoryNodeSelected(int index) const override;
  bool Recording() const { return recording_; }
  void GoHistory(int n);
  void UpdateNavButtons();

  // The favourite of the selected node: caption "=" value, the value being the action, "*" and the
  // node's absolute index; deleting a favourite takes the value alone. Empty without a selected node.
  QString FavoriteEntry() const;
  QString FavoriteValue() const;

  QColor SelectedColor() const { return selectedColor_; }
  void SetSelectedColor(const QColor& colour);
  const QFont& SelectedFont() const { return selectedFont_; }
  QColor SelectedFontColor() const { return selectedFontColor_; }
  void SetSelectedFont(const QFont& font, const QColor& colour);

  QString CurrentLink() const override { return SelectedLink(); }
  void SelectLink(const QString& link) override;

  void ApplyKey(TSkStract& stract, const QString& key, const QString& value) override;
  // The keys of the kind, known without a control.
  static const KeyTable<TSkTree>& Keys();
  void AfterKeys(TSkStract& stract, const QString& name) override;
  std::optional<RHelpAction> EventAction(TSkStract& stract) override;
  QString DisplayText() const override { return CurrentCaption(); }
  QVariantMap DumpFacts() const override;

 signals:
  // A click, every key release, and the moves of SelectNext, SelectPrev and GoHistory.
  void treeClick();

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void NodeChanged();
  void ClearHistory();
  void SelectNode(QTreeWidgetItem* node);
  void MoveTo(QTreeWidgetItem* node);
  void AdoptClaimingButtons();

  TItemRecords<RNodeRecord> records_;
  QPoint savedPosition_;
  bool openBlock_ = false;
  int historyPos_ = 0;
  bool recording_ = true;
  QStringList historyCaptions_;           // newest first
  QList<QTreeWidgetItem*> historyNodes_;  // oldest first
  QColor selectedColor_;
  QFont selectedFont_;
  QColor selectedFontColor_ = Qt::white;
  // The interpreter whose speed buttons may name this tree as theirs (but_next_tree, but_prev_tree).
  QPointer<TSkStract> stract_;
};
