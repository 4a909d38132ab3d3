#pragma once
// Visits a modal window of a given class while it is open, then closes it: a modal window runs an
// event loop of its own, so only a timer of that loop sees it.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>

template <class Window>
class ModalVisit {
 public:
  static constexpr int kReadyLimitMs = 10000;

  // visit runs once ready says the window is ready, or after kReadyLimitMs, so a window that never
  // gets ready fails the test instead of staying open.
  ModalVisit(std::function<bool(Window&)> ready, std::function<void(Window&)> visit)
      : ready_(std::move(ready)), visit_(std::move(visit)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    since_.start();
    timer_.start(10);
  }

 private:
  void Look() {
    auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
    if (!window || (!ready_(*window) && since_.elapsed() < kReadyLimitMs)) return;
    visit_(*window);
    window->close();
  }

  std::function<bool(Window&)> ready_;
  std::function<void(Window&)> visit_;
  QElapsedTimer since_;
  QTimer timer_;
};
