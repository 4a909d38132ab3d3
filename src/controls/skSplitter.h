#pragma once
// The splitter of structure files: a thin aligned bar between aligned siblings; dragging it resizes
// the sibling it touches on its aligned side. It keeps an action text that none of its events runs.
#include <QPointer>
#include <QWidget>

#include "controls/ControlKeys.h"

class TSkSplitter : public QWidget, public TSkActionControl {
  Q_OBJECT
 public:
  static constexpr Kind kKind = Kind::Split;
  explicit TSkSplitter(QWidget* parent);

  void ShowOrHide();
  // The visible sibling the splitter touches on its aligned side; none when nothing touches it.
  QWidget* ResizedControl() const;

  void ApplyKey(TSkStract& stract, const QString& key, const QString& value) override;
  // The keys of the kind, known without a control.
  static const KeyTable<TSkSplitter>& Keys();
  void AfterKeys(TSkStract& stract, const QString& name) override;
  std::optional<RHelpAction> EventAction(TSkStract&) override { return std::nullopt; }
  QVariantMap DumpFacts() const override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool Horizontal() const;  // the bar stands between left and right neighbours
  int RoomFor(const QWidget* control) const;

  QPoint savedPosition_;
  QPointer<QWidget> dragged_;
  QPoint dragStart_;
  int startSize_ = 0;
};
