#pragma once
// The panel of structure files: a borderless container. Its caption key does not show: the panel
// is a plain area that sheets and children fill.
#include "controls/PanelBase.h"

class TSkPanel : public TSkPanelBase {
  Q_OBJECT
 public:
  static constexpr Kind kKind = Kind::Panel;
  explicit TSkPanel(QWidget* parent) : TSkPanelBase(parent) {}

  void ApplyKey(TSkStract& stract, const QString& key, const QString& value) override;
  // The keys of the kind, known without a control.
  static const KeyTable<TSkPanelBase>& Keys();
  // A panel takes its percentages once, when its width or height key is applied.
  bool FollowsWindowSize() const override { return false; }
};
