#pragma once
// Start-up measurement: when a window has first been painted, and when the first page of a web view
// has loaded and been painted; the start-up benchmark compares the program with a bare web view by
// these moments, so both report them through here.
#include <QObject>
#include <functional>

class QWebEngineView;
class QWidget;

// Calls done once, after the first paint event of the widget or of one of its children has been handled.
void OnFirstPaint(QWidget* widget, std::function<void()> done);
// Calls done once, after the view has finished loading a page and then painted it; a load that fails
// or is replaced by another one does not count.
void OnPageShown(QWebEngineView* view, std::function<void()> done);
// Milliseconds since this process started (clock-tick resolution).
qint64 MillisecondsSinceProcessStart();

// Shows the window and, once the moment has come (its first paint, or with a view that view's page
// shown), prints "first paint: N ms" or "page shown: N ms" and then the peak memory of the program
// and its helper processes, and ends the event loop. Returns the loop's exit code.
int ReportStartupMoment(QWidget& window, QWebEngineView* page = nullptr);
