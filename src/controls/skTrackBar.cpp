/*
 * Turns the mouse press and release on a slider into signals, so that a linked player can react to
 * the user taking hold of the bar and letting go.
 */
#include "controls/skTrackBar.h"

#include <QMouseEvent>

TSkTrackBar::TSkTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  setTickPosition(QSlider::NoTicks);
  setRange(0, 10);
}

const KeyTable<TSkTrackBar>& TSkTrackBar::Keys() {
  using T = TSkTrackBar;
  static const KeyTable<T> keys = {
      {QStringLiteral("anchor"), AnchorKey<T>},
      {QStringLiteral("action"), ActionKey<T>},
      {QStringLiteral("hint"), HintKey<T>},
      {QStringLiteral("skin"), SkinObjectKey<T>},
  };
  return keys;
}

void TSkTrackBar::ApplyKey(TSkStract& stract, const QString& key, const QString& value) {
  RunKey(Keys(), *this, stract, key, value);
}

QVariantMap TSkTrackBar::DumpFacts() const {
  return {{QStringLiteral("action"), ActionText()}, {QStringLiteral("position"), value()}};
}

void TSkTrackBar::mousePressEvent(QMouseEvent* event) {
  QSlider::mousePressEvent(event);
  // The signal follows for every mouse button, also for one the slider itself ignores.
  emit mousePressed();
}

void TSkTrackBar::mouseReleaseEvent(QMouseEvent* event) {
  QSlider::mouseReleaseEvent(event);
  emit mouseReleased();
}
