// TSkPopMenu and TSkItem: pop-up menus of structure files and their items, which carry action strings.
#pragma once
#include <QAction>
#include <QList>
#include <QMenu>
#include <QString>
#include <optional>

#include "structure/KindRegistry.h"

// A menu entry that is both a QAction and a structure control, so the interpreter can ask it for
// its action like any other control. The action string is fixed at construction.
class TSkItem : public QAction, public ISkControl {
  Q_OBJECT
 public:
  TSkItem(const QString& caption, const QString& action, QObject* parent)
      : QAction(caption, parent), action_(action) {}
  // A second search text beside the action; DeleteByFavoriteKey compares it without regard to
  // case.
  QString FavoriteKey;

  void ApplyKey(TSkStract&, const QString&, const QString&) override {}
  std::optional<RHelpAction> EventAction(TSkStract& stract) override;
  QString ActionText() const override { return action_; }
  QString DisplayText() const override { return text(); }

 private:
  QString action_;
};

// A QMenu that keeps its own ordered list of items, since look-ups and deletions work by index and
// action text.
class TSkPopMenu : public QMenu, public ISkControl {
  Q_OBJECT
 public:
  static constexpr Kind kKind = Kind::PopMenu;
  explicit TSkPopMenu(QWidget* parent = nullptr);

  QString HistoryTarget;
  bool HistoryBack = false;
  bool HistoryForward = false;
  bool HistoryAll = false;
  int CheckedIndex = -1;
  QString GlobalAction;
  int HeadCount = 0;
  int TailCount = 0;
  // Limit handed to the caption shortening when an item is made; changing it later leaves existing
  // captions as they are.
  int CaptionLength = 0;

  TSkItem* AddItem(const QString& caption, const QString& action, const QString& shortCut);
  // Takes the shortcut before the action, the other way round from AddItem. All three texts are
  // QString, so the compiler does not notice a swap.
  TSkItem* InsertItem(int index, const QString& caption, const QString& shortCut, const QString& action);
  TSkItem* ItemAt(int index) const;
  int ItemCount() const { return static_cast<int>(items_.size()); }
  TSkItem* FindByAction(const QString& text) const;
  int DeleteByAction(const QString& text);
  int DeleteByFavoriteKey(const QString& text);
  void DeleteAt(int index);
  void ClearItems();

  void ApplyKey(TSkStract&, const QString&, const QString&) override {}
  // The menu itself has no action to run; its items supply theirs.
  std::optional<RHelpAction> EventAction(TSkStract&) override { return std::nullopt; }

 private:
  TSkItem* MakeItem(const QString& caption, const QString& action, const QString& shortCut);
  // In display order. The items belong to the menu as QObject children, not to this list.
  QList<TSkItem*> items_;
};
