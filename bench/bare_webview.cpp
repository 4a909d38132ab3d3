// What start-up is measured against: a bare program of one web view loading a file:// page, reporting
// its first paint, or with --page its page loaded and painted, the way pupilbench --first-paint does.
#include <QApplication>
#include <QUrl>
#include <QWebEngineView>
#include <cstdio>

#include "app/FirstPaint.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QStringList args = QApplication::arguments().mid(1);
  const bool page = args.removeAll(QStringLiteral("--page")) > 0;
  if (args.size() != 1) {
    std::fputs("Usage: bare_webview [--page] FILE\n", stderr);
    return 2;
  }
  QWebEngineView view;
  view.resize(1000, 680);  // the demo's main window
  view.load(QUrl::fromLocalFile(args.first()));
  return ReportStartupMoment(view, page ? &view : nullptr);
}
