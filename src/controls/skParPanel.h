// TParentPanel, the parent panel of structure files: a plain container with a colour of its own that keeps
// its percentage of the window's size when the window or the panel is resized.
#pragma once
#include "controls/PanelBase.h"

class TParentPanel : public TSkPanelBase {
  Q_OBJECT
 public:
  static constexpr Kind kKind = Kind::ParentPanel;
  explicit TParentPanel(QWidget* parent);

  void SetColour(const QColor& colour);

  void ApplyKey(TSkStract& stract, const QString& key, const QString& value) override;
  // The keys of the kind, known without a control.
  static const KeyTable<TSkPanelBase>& Keys();
  void AfterKeys(TSkStract& stract, const QString& name) override;
  bool FollowsWindowSize() const override { return true; }
};
