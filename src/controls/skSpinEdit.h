#pragma once
// The spin edit of structure files: a whole number kept within limits of its own.
#include <QSpinBox>

#include "controls/ControlKeys.h"

class TSkSpinEdit : public QSpinBox, public TSkActionControl {
  Q_OBJECT
 public:
  static constexpr Kind kKind = Kind::SpinEdit;
  explicit TSkSpinEdit(QWidget* parent);

  double LowLimit = -1;
  double HighLimit = 1000000;
  void SetLowLimit(double limit);
  void SetHighLimit(double limit);

  void ApplyKey(TSkStract& stract, const QString& key, const QString& value) override;
  // The keys of the kind, known without a control.
  static const KeyTable<TSkSpinEdit>& Keys();
  void AfterKeys(TSkStract& stract, const QString& name) override;
  std::optional<RHelpAction> EventAction(TSkStract& stract) override;
  QString DisplayText() const override { return text(); }
  QVariantMap DumpFacts() const override;

 signals:
  // A value change, after the limits have been applied.
  void changeReported();

 private:
  void ApplyLimits();

  bool correcting_ = false;
};
