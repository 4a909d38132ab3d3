#include "app/FirstPaint.h"

#include <unistd.h>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <ctime>

namespace {

class FirstPaintFilter : public QObject {
 public:
  FirstPaintFilter(QWidget* widget, std::function<void()> done) : QObject(widget), done_(std::move(done)) {}

  bool eventFilter(QObject*, QEvent* event) override {
    // The paint is handled after the filter returns, so report from the event loop.
    if (event->type() == QEvent::Paint && done_) QTimer::singleShot(0, this, [this] { Finish(); });
    return false;
  }

 private:
  void Finish() {
    if (!done_) return;
    auto done = std::move(done_);
    done_ = nullptr;
    done();
  }
  std::function<void()> done_;
};

}  // namespace

void OnFirstPaint(QWidget* widget, std::function<void()> done) {
  widget->installEventFilter(new FirstPaintFilter(widget, std::move(done)));
}

qint64 MillisecondsSinceProcessStart() {
  QFile stat("/proc/self/stat");
  if (!stat.open(QIODevice::ReadOnly)) return -1;
  const QByteArray text = stat.readAll();
  // Field 22 (start time in clock ticks after boot) counts from the ')' that closes the name.
  const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
  if (fields.size() < 20) return -1;
  const double startSeconds = fields[19].toDouble() / static_cast<double>(sysconf(_SC_CLK_TCK));
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<qint64>((now.tv_sec + now.tv_nsec / 1e9 - startSeconds) * 1000.0);
}
