/*
 * Swaps in a process-wide Qt message handler until destruction. The handler is a plain function
 * with no object, so texts go to one static list, which each new capture empties; messages of
 * other types are dropped.
 */
#pragma once
// Keeps the Qt warnings logged while it lives, instead of printing them.
#include <QStringList>
#include <QtGlobal>

class WarningCapture {
 public:
  WarningCapture() : previous_(qInstallMessageHandler(Keep)) { Texts().clear(); }
  ~WarningCapture() { qInstallMessageHandler(previous_); }
  WarningCapture(const WarningCapture&) = delete;
  WarningCapture& operator=(const WarningCapture&) = delete;

  const QStringList& Warnings() const { return Texts(); }

 private:
  static QStringList& Texts() {
    static QStringList texts;
    return texts;
  }
  static void Keep(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg) Texts().append(text);
  }

  QtMessageHandler previous_;
};
