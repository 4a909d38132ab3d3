#pragma once
// The list box of structure files: items with values read from a value list file. Items wider
// than the box show their whole text as a hint laid over their row.
#include <QHelpEvent>
#include <QList>
#include <QListWidget>

#include "controls/ControlKeys.h"

class TSkListBox : public QListWidget, public TSkActionControl {
  Q_OBJECT
 public:
  static constexpr Kind kKind = Kind::ListBox;
  struct TData {
    QString value;
  };
  explicit TSkListBox(QWidget* parent);

  const QList<TData>& ItemValues() const { return itemValues_; }
  // Lines "caption#;#value"; every line is an item. A file without lines leaves the items as they are.
  void LoadContent(const QString& fileName);
  QString SelectedValue() const;
  // The full text of an item too wide for the box, or empty when the box's own hint applies.
  QString LongItemText(const QListWidgetItem* item) const;

  void ApplyKey(TSkStract& stract, const QString& key, const QString& value) override;
  // The keys of the kind, known without a control.
  static const KeyTable<TSkListBox>& Keys();
  void AfterKeys(TSkStract& stract, const QString& name) override;
  std::optional<RHelpAction> EventAction(TSkStract& stract) override;
  QString DisplayText() const override;
  QVariantMap DumpFacts() const override;

 signals:
  void dblClicked();

 protected:
  bool viewportEvent(QEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // An item too wide for the box shows its text over its row; elsewhere the box's own hint shows.
  void ShowHint(const QHelpEvent& event);

  QList<TData> itemValues_;
};
