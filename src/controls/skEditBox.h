#pragma once
// The edit box of structure files. A number box takes digits only and can hold the minimum of
// another number box, so that two boxes form a range.
#include <QLineEdit>
#include <QPointer>

#include "controls/ControlKeys.h"

class TSkEditBox : public QLineEdit, public TSkActionControl {
  Q_OBJECT
 public:
  static constexpr Kind kKind = Kind::EditBox;
  explicit TSkEditBox(QWidget* parent);

  bool OnlyNumber = false;
  int Minimum = 0;
  TSkEditBox* MinLink() const { return minLink_; }
  void SetMinLink(TSkEditBox* box);

  int CurrentNumber() const;
  void SetNumber(int number);
  void SetMinimum(int minimum);
  void PropagateMinimum();
  void ApplyMinimum();

  void ApplyKey(TSkStract& stract, const QString& key, const QString& value) override;
  // The keys of the kind, known without a control.
  static const KeyTable<TSkEditBox>& Keys();
  std::optional<RHelpAction> EventAction(TSkStract&) override { return std::nullopt; }
  QString KeyAction(TSkStract& stract, int keyCode) override;
  QString DisplayText() const override { return text(); }
  QVariantMap DumpFacts() const override;

 signals:
  // A key released in the box (Windows key code), after the box's own minimum rule.
  void keyReleased(int keyCode);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  QPointer<TSkEditBox> minLink_;
};
