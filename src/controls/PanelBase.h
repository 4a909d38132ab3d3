#pragma once
// What panels and parent panels share: containers that size themselves as a percentage of their
// parent, keep themselves centred, hide and show again in their place, run their action on a
// double click and hand mouse presses to the window for dragging.
#include <QFrame>

#include "controls/ControlKeys.h"

class TSkPanelBase : public QFrame, public TSkActionControl, public ISkPanelSizing {
  Q_OBJECT
 public:
  explicit TSkPanelBase(QWidget* parent);

  // Width and height keys: "50%" of the parent's client size, or pixels. Throws ConversionError.
  void SetWidthText(const QString& text);
  void SetHeightText(const QString& text);
  void ShowOrHide();

  void ApplyPercentSize() override;
  void ApplyCentering() override;
  bool ApplySizeText(bool width, const QString& value) override;
  std::optional<RHelpAction> EventAction(TSkStract& stract) override;
  QVariantMap DumpFacts() const override;

 signals:
  void doubleClicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

  // Keys both kinds list.
  static void MinWidthKey(TSkPanelBase& panel, TSkStract&, const QString& value);
  static void MaxWidthKey(TSkPanelBase& panel, TSkStract&, const QString& value);
  static void MinHeightKey(TSkPanelBase& panel, TSkStract&, const QString& value);

 private:
  QSize ParentClientSize() const;

  QPoint savedPosition_;
};
