#pragma once
// The progress bar of structure files; its owner moves it.
#include <QProgressBar>

#include "controls/ControlKeys.h"

class TSkProgressBar : public QProgressBar, public ISkControl {
  Q_OBJECT
 public:
  static constexpr Kind kKind = Kind::ProgressBar;
  explicit TSkProgressBar(QWidget* parent);

  void ApplyKey(TSkStract& stract, const QString& key, const QString& value) override;
  // The keys of the kind, known without a control.
  static const KeyTable<TSkProgressBar>& Keys();
  std::optional<RHelpAction> EventAction(TSkStract&) override { return std::nullopt; }
  QVariantMap DumpFacts() const override;
};
