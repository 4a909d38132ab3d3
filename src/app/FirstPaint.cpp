#include "app/FirstPaint.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWebEngineView>
#include <QWidget>
#include <cstdio>
#include <ctime>

namespace {

// A start-up that has not come to its moment by then is reported as failed rather than waited for.
constexpr int kMomentTimeoutMs = 60000;

class FirstPaintFilter : public QObject {
 public:
  FirstPaintFilter(QWidget* widget, std::function<void()> done)
      : QObject(widget), widget_(widget), done_(std::move(done)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    // The paint is handled after the filter returns, so report from the event loop.
    if (event->type() == QEvent::Paint && done_ && IsPartOfWidget(watched))
      QTimer::singleShot(0, this, [this] { Finish(); });
    return false;
  }

 private:
  void Finish() {
    if (!done_) return;
    auto done = std::move(done_);
    done_ = nullptr;
    // Done with: the application no longer passes every event through it.
    deleteLater();
    done();
  }
  // A widget covered whole by its children (a web view by its render widget) is painted in them alone.
  bool IsPartOfWidget(QObject* watched) const {
    auto* painted = qobject_cast<QWidget*>(watched);
    return painted && (painted == widget_ || widget_->isAncestorOf(painted));
  }
  QWidget* widget_;
  std::function<void()> done_;
};

// The fields of /proc/PID/stat after the ')' that closes the name: field 3 (the state) comes first.
QList<QByteArray> StatFields(const QString& processFolder) {
  QFile stat(processFolder + "/stat");
  if (!stat.open(QIODevice::ReadOnly)) return {};
  const QByteArray text = stat.readAll();
  return text.mid(text.lastIndexOf(')') + 2).split(' ');
}

qint64 PeakKilobytesOf(const QString& processFolder) {
  QFile status(processFolder + "/status");
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
  return 0;
}

// The peak resident memory of this process and of every process it started, directly or not (with
// the sandbox, the engine's zygote starts the render processes).
qint64 PeakKilobytesOfProcessTree() {
  QHash<qint64, qint64> parentOf;
  const QStringList pids = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& pid : pids) {
    bool isPid = false;
    const qint64 number = pid.toLongLong(&isPid);
    if (isPid) parentOf.insert(number, StatFields("/proc/" + pid).value(1).toLongLong());
  }
  const qint64 self = getpid();
  qint64 total = 0;
  for (auto it = parentOf.cbegin(); it != parentOf.cend(); ++it) {
    // Parent links end at process 1; a chain longer than the table has a loop from a reused pid.
    qint64 ancestor = it.key();
    for (qsizetype step = 0; ancestor > 1 && ancestor != self && step < parentOf.size(); ++step)
      ancestor = parentOf.value(ancestor);
    if (ancestor == self) total += PeakKilobytesOf(QStringLiteral("/proc/%1").arg(it.key()));
  }
  return total;
}

void Print(const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stdout);
  std::fflush(stdout);
}

}  // namespace

void OnFirstPaint(QWidget* widget, std::function<void()> done) {
  // Watching the application sees the paints of children the widget does not have yet.
  QCoreApplication::instance()->installEventFilter(new FirstPaintFilter(widget, std::move(done)));
}

void OnPageShown(QWebEngineView* view, std::function<void()> done) {
  auto* watcher = new QObject(view);
  QObject::connect(view, &QWebEngineView::loadFinished, watcher, [view, watcher, done](bool ok) {
    if (!ok) return;
    // The page is drawn into the view's render widget, which the engine makes with the first page.
    OnFirstPaint(view->focusProxy() ? view->focusProxy() : view, done);
    watcher->deleteLater();
  });
}

qint64 MillisecondsSinceProcessStart() {
  const QList<QByteArray> fields = StatFields("/proc/self");
  // Field 22: the start time in clock ticks after boot.
  if (fields.size() < 20) return -1;
  const double startSeconds = fields[19].toDouble() / static_cast<double>(sysconf(_SC_CLK_TCK));
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<qint64>((now.tv_sec + now.tv_nsec / 1e9 - startSeconds) * 1000.0);
}

int ReportStartupMoment(QWidget& window, QWebEngineView* page) {
  const QString moment = page ? QStringLiteral("page shown") : QStringLiteral("first paint");
  auto report = [moment] {
    // The time goes out first: the benchmark stops its clock at that line.
    Print(QStringLiteral("%1: %2 ms\n").arg(moment).arg(MillisecondsSinceProcessStart()));
    Print(QStringLiteral("peak memory: %1 kB\n").arg(PeakKilobytesOfProcessTree()));
    QCoreApplication::exit(0);
  };
  if (page)
    OnPageShown(page, report);
  else
    OnFirstPaint(&window, report);
  QTimer::singleShot(kMomentTimeoutMs, QCoreApplication::instance(), [moment] {
    std::fprintf(stderr, "no %s after %d ms\n", moment.toLocal8Bit().constData(), kMomentTimeoutMs);
    QCoreApplication::exit(1);
  });
  window.show();
  return QCoreApplication::exec();
}
