#pragma once
// Typing text of any script into a widget, as a keyboard does: QTest's key clicks take only
// ASCII characters.
#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

inline void TypeText(QWidget* target, const QString& text) {
  for (const QChar character : text) {
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent event(type, Qt::Key_unknown, Qt::NoModifier, QString(character));
      QApplication::sendEvent(target, &event);
    }
  }
}
