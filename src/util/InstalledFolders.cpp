#include "util/InstalledFolders.h"

#include <QDir>

#include "util/uUtils.h"

QString InstalledDataFolder() {
  // PUPILBENCH_DATA_FROM_BIN is the data folder relative to the program's, as the install rules lay it out.
  return QDir::cleanPath(ExecutableFolder() + QStringLiteral(PUPILBENCH_DATA_FROM_BIN)) + QLatin1Char('/');
}
