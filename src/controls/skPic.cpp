#include "controls/skPic.h"

#include <QMouseEvent>

// Without the styled background a plain widget ignores the sheet's background and border.
TSkPic::TSkPic(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_StyledBackground); }

void TSkPic::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  HandPressToWindow(this, event->button());
}

const KeyTable<TSkPic>& TSkPic::Keys() {
  static const KeyTable<TSkPic> keys = {
      {QStringLiteral("anchor"), AnchorKey<TSkPic>},
      {QStringLiteral("skin"), SkinObjectKey<TSkPic>},
  };
  return keys;
}

void TSkPic::ApplyKey(TSkStract& stract, const QString& key, const QString& value) {
  RunKey(Keys(), *this, stract, key, value);
}
