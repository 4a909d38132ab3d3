/*
 * Implements a check box that passes its state to an action and enables or disables other controls
 * with it. Reading the keys only stores the names of those controls; they are looked up when
 * EventAction runs, so they may be created after the check box.
 */
#include "controls/skCheckBox.h"

#include "structure/skCommand.h"
#include "structure/skUseStract.h"
#include "util/uUtils.h"

TSkCheckBox::TSkCheckBox(QWidget* parent) : QCheckBox(parent) { setFocusPolicy(Qt::StrongFocus); }

void TSkCheckBox::SetEnableList(const QString& value) {
  const QStringList names = value.split(QLatin1Char(';'));
  // Names are stored in lower case and added to those already there: "Edit1;List" appends "edit1"
  // and "list".
  for (const QString& name : names) enableList_ << name.toLower();
}

void TSkCheckBox::ApplyEnableList(TSkStract& stract) {
  for (const QString& name : std::as_const(enableList_)) {
    if (QWidget* control = stract.GetControl(name))
      control->setEnabled(isChecked());
    else
      stract.ShowError(QStringLiteral("Проверте параметр enable_control для чекьокса ") + objectName());
  }
}

std::optional<RHelpAction> TSkCheckBox::EventAction(TSkStract& stract) {
  const QString value = isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  // The new state goes into the action text: a box just checked supplies "1", an unchecked one
  // "0".
  const QString action = SubstituteValue(ActionText(), value, true);
  ApplyEnableList(stract);
  return RHelpAction{action, 0, 0, 0, this};
}

const KeyTable<TSkCheckBox>& TSkCheckBox::Keys() {
  using C = TSkCheckBox;
  static const KeyTable<C> keys = {
      {QStringLiteral("anchor"), AnchorKey<C>},
      {QStringLiteral("action"), ActionKey<C>},
      {QStringLiteral("hint"), HintKey<C>},
      {QStringLiteral("caption"), [](C& c, TSkStract&, const QString& v) { c.setText(v); }},
      {QStringLiteral("check"),
       [](C& c, TSkStract&, const QString& v) { c.setChecked(ParseBool(v, false)); }},
      {QStringLiteral("enable_control"), [](C& c, TSkStract&, const QString& v) { c.SetEnableList(v); }},
  };
  return keys;
}

void TSkCheckBox::ApplyKey(TSkStract& stract, const QString& key, const QString& value) {
  RunKey(Keys(), *this, stract, key, value);
}

QVariantMap TSkCheckBox::DumpFacts() const {
  return {{QStringLiteral("action"), ActionText()},
          {QStringLiteral("checked"), isChecked()},
          {QStringLiteral("enableControl"), enableList_}};
}
