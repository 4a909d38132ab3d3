#pragma once
// The check box of structure files; objects of its enable list follow its state.
#include <QCheckBox>
#include <QStringList>

#include "controls/ControlKeys.h"

class TSkCheckBox : public QCheckBox, public TSkActionControl {
  Q_OBJECT
 public:
  static constexpr Kind kKind = Kind::CheckBox;
  explicit TSkCheckBox(QWidget* parent);

  const QStringList& EnableList() const { return enableList_; }
  void SetEnableList(const QString& value);

  void ApplyKey(TSkStract& stract, const QString& key, const QString& value) override;
  // The keys of the kind, known without a control.
  static const KeyTable<TSkCheckBox>& Keys();
  // The click: the enable list follows the state, then the action runs with "1" or "0".
  std::optional<RHelpAction> EventAction(TSkStract& stract) override;
  QString DisplayText() const override { return text(); }
  QVariantMap DumpFacts() const override;

 private:
  void ApplyEnableList(TSkStract& stract);

  QStringList enableList_;
};
