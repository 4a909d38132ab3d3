/*
 * Sets up a radio button from its structure keys: caption, hint, check state, anchor and a stored
 * action text that DumpFacts reports.
 */
#include "controls/skRButton.h"

#include "util/uUtils.h"

TSkRadioButton::TSkRadioButton(QWidget* parent) : QRadioButton(parent) { setFocusPolicy(Qt::StrongFocus); }

const KeyTable<TSkRadioButton>& TSkRadioButton::Keys() {
  using R = TSkRadioButton;
  static const KeyTable<R> keys = {
      {QStringLiteral("anchor"), AnchorKey<R>},
      {QStringLiteral("action"), ActionKey<R>},
      {QStringLiteral("hint"), HintKey<R>},
      {QStringLiteral("caption"), [](R& r, TSkStract&, const QString& v) { r.setText(v); }},
      {QStringLiteral("check"),
       [](R& r, TSkStract&, const QString& v) { r.setChecked(ParseBool(v, false)); }},
  };
  return keys;
}

void TSkRadioButton::ApplyKey(TSkStract& stract, const QString& key, const QString& value) {
  RunKey(Keys(), *this, stract, key, value);
}

QVariantMap TSkRadioButton::DumpFacts() const {
  return {{QStringLiteral("action"), ActionText()}, {QStringLiteral("checked"), isChecked()}};
}
