#include "platform/Folders.h"

#include <QDir>

namespace platform {

QString UserAppDataFolder() {
  // The XDG rules: a relative value is invalid and ignored.
  QString folder = qEnvironmentVariable("XDG_DATA_HOME");
  if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
    folder = QDir::homePath() + QStringLiteral("/.local/share");
  folder = QDir::cleanPath(folder);
  while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
  return folder;
}

QString WindowsFolder() {
  const QString folder = UserAppDataFolder() + QStringLiteral("/pupilbench/");
  QDir().mkpath(folder);
  return folder;
}

}  // namespace platform
