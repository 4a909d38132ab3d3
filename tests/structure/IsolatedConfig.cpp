// The registry store of these tests lives in a folder of their own, never in the user's.
#include <unistd.h>

#include <QDir>
#include <cstdlib>

namespace {

QString& Folder() {
  static QString folder = QDir::tempPath() + QStringLiteral("/pupilbench-structure-test-%1").arg(getpid());
  return folder;
}

const bool kIsolated = [] {
  QDir(Folder()).removeRecursively();
  qputenv("XDG_CONFIG_HOME", Folder().toUtf8());
  std::atexit([] { QDir(Folder()).removeRecursively(); });
  return true;
}();

}  // namespace
