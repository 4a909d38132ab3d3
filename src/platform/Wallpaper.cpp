/*
 * Sets the desktop picture by running the gsettings tool on the keys of
 * org.gnome.desktop.background. SetDesktopWallpaper first checks that the tool and a fitting
 * desktop are present and that the picture exists, then sets the picture's address and after it
 * the way it is laid out. RunGsettings does each step and turns a failure into text for the user.
 */
#include "platform/Wallpaper.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "platform/DiskNames.h"

namespace platform {
namespace {

// Desktops whose background is org.gnome.desktop.background.
bool IsGnomeLikeDesktop() {
  // The variable is a colon-separated list, and one known name is enough: "ubuntu:GNOME" matches.
  // "GNOME-Classic" matches through the hyphen rule, while "GNOMEX" would not.
  const QString desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
  for (const QString& name : desktops.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
    for (const char* known : {"GNOME", "Unity", "Budgie", "Pantheon", "ubuntu"}) {
      if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0 ||
          name.startsWith(QLatin1String(known) + QLatin1Char('-'), Qt::CaseInsensitive))
        return true;
    }
  }
  return false;
}

bool RunGsettings(const QString& gsettings, const QStringList& arguments, QString* why) {
  QProcess process;
  process.start(gsettings, arguments);
  // Blocks the calling thread, for up to 5 seconds to start and 10 more to finish.
  if (!process.waitForStarted(5000) || !process.waitForFinished(10000)) {
    process.kill();
    // Gives the killed process time to end before the QProcess is destroyed.
    process.waitForFinished(1000);
    *why = QStringLiteral("Не удалось изменить рисунок рабочего стола: программа gsettings не ответила");
    return false;
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    const QString output = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    *why = QStringLiteral("Не удалось изменить рисунок рабочего стола");
    if (!output.isEmpty()) *why += QStringLiteral(": ") + output;
    return false;
  }
  return true;
}

}  // namespace

bool SetDesktopWallpaper(const QString& picturePath, bool tile, QString* why) {
  QString ignored;
  // Lets callers pass null; the code below writes to *why without checking.
  if (why == nullptr) why = &ignored;
  why->clear();
  const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
  if (gsettings.isEmpty() || !IsGnomeLikeDesktop()) {
    *why = QStringLiteral("Рисунок рабочего стола этой системы нельзя изменить из программы");
    return false;
  }
  const QString found = FindDiskFile(picturePath);
  if (found.isEmpty()) {
    *why = QStringLiteral("Не найден файл ") + picturePath;
    return false;
  }
  const QString schema = QStringLiteral("org.gnome.desktop.background");
  // The key takes a URI, so special characters are percent-encoded: "my cat.png" ends in
  // "my%20cat.png".
  const QString uri = QUrl::fromLocalFile(QFileInfo(found).absoluteFilePath()).toString(QUrl::FullyEncoded);
  const QString options = tile ? QStringLiteral("wallpaper") : QStringLiteral("zoom");
  if (!RunGsettings(gsettings, {QStringLiteral("set"), schema, QStringLiteral("picture-uri"), uri}, why))
    return false;
  // GNOME 42 and later show this one in the dark style; older versions have no such key.
  QString darkWhy;
  // The result is dropped on purpose, and the separate darkWhy keeps a failure here out of the
  // caller's reason.
  RunGsettings(gsettings, {QStringLiteral("set"), schema, QStringLiteral("picture-uri-dark"), uri}, &darkWhy);
  return RunGsettings(gsettings, {QStringLiteral("set"), schema, QStringLiteral("picture-options"), options},
                      why);
}

}  // namespace platform
