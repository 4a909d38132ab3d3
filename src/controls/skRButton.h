// TSkRadioButton, the radio button of structure files. It keeps its action text, but none of its events runs
// it.
#pragma once
#include <QRadioButton>

#include "controls/ControlKeys.h"

class TSkRadioButton : public QRadioButton, public TSkActionControl {
  Q_OBJECT
 public:
  static constexpr Kind kKind = Kind::RButton;
  explicit TSkRadioButton(QWidget* parent);

  void ApplyKey(TSkStract& stract, const QString& key, const QString& value) override;
  // The keys of the kind, known without a control.
  static const KeyTable<TSkRadioButton>& Keys();
  std::optional<RHelpAction> EventAction(TSkStract&) override { return std::nullopt; }
  QString DisplayText() const override { return text(); }
  QVariantMap DumpFacts() const override;
};
