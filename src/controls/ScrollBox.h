#pragma once
// The scroll box of structure files: a container whose inner page grows to hold its children and
// scrolls inside the box.
#include <QScrollArea>

#include "controls/ControlKeys.h"

class TSkScrollBox : public QScrollArea, public ISkControl {
  Q_OBJECT
 public:
  static constexpr Kind kKind = Kind::ScrollBox;
  explicit TSkScrollBox(QWidget* parent);

  QWidget* Page() const { return page_; }
  void SetColour(const QColor& colour);

  void ApplyKey(TSkStract& stract, const QString& key, const QString& value) override;
  // The keys of the kind, known without a control.
  static const KeyTable<TSkScrollBox>& Keys();
  std::optional<RHelpAction> EventAction(TSkStract&) override { return std::nullopt; }
  QWidget* ChildParent() override { return page_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FitPage();

  QWidget* page_;
};
