/*
 * A progress bar without text that runs from 0 to 100, so its position reads as a percentage.
 */
#include "controls/skProgressBar.h"

TSkProgressBar::TSkProgressBar(QWidget* parent) : QProgressBar(parent) {
  setRange(0, 100);
  // A new QProgressBar has a value of -1, below its range; this makes DumpFacts report 0 from the
  // start.
  setValue(0);
  setTextVisible(false);
}

const KeyTable<TSkProgressBar>& TSkProgressBar::Keys() {
  using P = TSkProgressBar;
  static const KeyTable<P> keys = {
      {QStringLiteral("anchor"), AnchorKey<P>},
      {QStringLiteral("hint"), HintKey<P>},
  };
  return keys;
}

void TSkProgressBar::ApplyKey(TSkStract& stract, const QString& key, const QString& value) {
  RunKey(Keys(), *this, stract, key, value);
}

QVariantMap TSkProgressBar::DumpFacts() const { return {{QStringLiteral("position"), value()}}; }
