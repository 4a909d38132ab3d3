#pragma once
// Waiting in tests that drive web views: the engine works on this thread's event loop, so a wait
// must keep that loop running instead of sleeping between looks.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

// Runs the event loop until the condition holds; false after the time limit.
template <class Condition>
bool WaitForCondition(Condition condition, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > timeoutMs) return false;
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}
