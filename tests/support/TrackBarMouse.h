#pragma once
// A left press or release in the middle of a slider, as the learner's mouse gives it.
#include <QApplication>
#include <QMouseEvent>
#include <QSlider>

inline void SendSliderMouse(QSlider* slider, QEvent::Type type) {
  const QPointF at(slider->width() / 2.0, slider->height() / 2.0);
  QMouseEvent event(type, at, slider->mapToGlobal(at), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(slider, &event);
}
