/*
 * Keeps a whole number between two limits it checks itself and reports each change to the
 * interpreter. Every value change, typed or set, arrives in ApplyLimits, which pulls the value
 * back and emits changeReported; AfterKeys links that signal to ControlEvent, and EventAction
 * builds the action from the shown text.
 */
#include "controls/skSpinEdit.h"

#include <limits>

#include "structure/skCommand.h"
#include "structure/skUseStract.h"
#include "util/uUtils.h"

TSkSpinEdit::TSkSpinEdit(QWidget* parent) : QSpinBox(parent) {
  // The box's own range stays wide open, so an out-of-range value gets through to ApplyLimits
  // instead of being refused while typed.
  setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QSpinBox::valueChanged, this, &TSkSpinEdit::ApplyLimits);
}

void TSkSpinEdit::SetLowLimit(double limit) {
  LowLimit = limit;
  if (limit > value()) setValue(qRound(limit));
}

void TSkSpinEdit::SetHighLimit(double limit) {
  HighLimit = limit;
  if (value() > limit) setValue(qRound(limit));
}

// Correcting the value changes it again; that nested change only reports, so that limits that
// contradict each other cannot bounce the value back and forth for ever.
void TSkSpinEdit::ApplyLimits() {
  if (!correcting_) {
    correcting_ = true;
    // The high limit is checked last and wins: with 10 as low and 5 as high, a 7 becomes 10 and
    // then 5, reported three times.
    if (value() < LowLimit) setValue(qRound(LowLimit));
    if (value() > HighLimit) setValue(qRound(HighLimit));
    correcting_ = false;
  }
  emit changeReported();
}

const KeyTable<TSkSpinEdit>& TSkSpinEdit::Keys() {
  using S = TSkSpinEdit;
  static const KeyTable<S> keys = {
      {QStringLiteral("anchor"), AnchorKey<S>},
      {QStringLiteral("hint"), HintKey<S>},
      {QStringLiteral("max"), [](S& s, TSkStract&, const QString& v) { s.SetHighLimit(ParseInteger(v)); }},
      {QStringLiteral("min"), [](S& s, TSkStract&, const QString& v) { s.SetLowLimit(ParseInteger(v)); }},
      {QStringLiteral("action"), ActionKey<S>},
  };
  return keys;
}

void TSkSpinEdit::ApplyKey(TSkStract& stract, const QString& key, const QString& value) {
  RunKey(Keys(), *this, stract, key, value);
}

void TSkSpinEdit::AfterKeys(TSkStract& stract, const QString&) {
  // Changes made before this connection do not reach the interpreter; stract as context ends it
  // when the interpreter goes.
  connect(this, &TSkSpinEdit::changeReported, &stract, [this, &stract] { stract.ControlEvent(this); });
}

std::optional<RHelpAction> TSkSpinEdit::EventAction(TSkStract&) {
  return RHelpAction{SubstituteValue(ActionText(), text(), false), 0, 0, 0, this};
}

QVariantMap TSkSpinEdit::DumpFacts() const {
  return {{QStringLiteral("action"), ActionText()},
          {QStringLiteral("lowLimit"), LowLimit},
          {QStringLiteral("highLimit"), HighLimit}};
}
