#pragma once
// Start-up measurement: when a window has first been painted.
#include <QObject>
#include <functional>

class QWidget;

// Calls done once, after the widget's first paint event has been handled.
void OnFirstPaint(QWidget* widget, std::function<void()> done);
// Milliseconds since this process started (clock-tick resolution).
qint64 MillisecondsSinceProcessStart();
