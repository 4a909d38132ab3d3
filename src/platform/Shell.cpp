/*
 * Opens documents, programs and URLs for the verbs "open" and "edit". ShellExecute picks the verb;
 * Open then decides between the desktop's handler and starting a program. Programs are started
 * detached, so true means only that the start succeeded, not how the program ended.
 */
#include "platform/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include "platform/DiskNames.h"
#include "platform/LogicalNames.h"

namespace platform {
namespace {

// "http://...", "mailto:..." and the like: a scheme of two or more letters (one letter and a
// colon is a drive).
bool IsUrl(const QString& file) {
  // Two characters are needed before the colon: "mailto:x" matches, "C:\x" does not.
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
  return scheme.match(file).hasMatch();
}

bool StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) {
  return QProcess::startDetached(program, arguments, workingFolder);
}

bool Open(const QString& file, const QString& parameters, const QString& workingFolder) {
  if (file.isEmpty()) return false;
  // A file on disk whose name looks like a URL is opened as a file.
  if (IsUrl(file) && !QFileInfo::exists(file)) return QDesktopServices::openUrl(QUrl(file));
  const QString found = FindOnDisk(file);
  if (found.isEmpty()) {
    // A bare program name is looked up on the PATH, as the shell does.
    if (!FolderOfName(file).isEmpty()) return false;
    // Reached only for names without a folder; a path that was not found is not searched for
    // elsewhere.
    const QString program = QStandardPaths::findExecutable(file);
    if (program.isEmpty()) return false;
    return StartProgram(program, QProcess::splitCommand(parameters), workingFolder);
  }
  const QFileInfo info(found);
  if (info.isFile() && info.isExecutable())
    return StartProgram(info.absoluteFilePath(), QProcess::splitCommand(parameters), workingFolder);
  return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

}  // namespace

bool ShellExecute(const QString& file, const QString& parameters, const QString& verb,
                  const QString& workingFolder) {
  const QString action = verb.trimmed().toLower();
  if (action == QLatin1String("edit")) {
    QString editor = qEnvironmentVariable("VISUAL");
    if (editor.trimmed().isEmpty()) editor = qEnvironmentVariable("EDITOR");
    // EDITOR may carry arguments: "vim -n" becomes the program "vim" with "-n" before the file.
    // The caller's parameters are not passed to the editor.
    QStringList command = QProcess::splitCommand(editor);
    if (!command.isEmpty()) {
      const QString found = FindOnDisk(file);
      const QString program = command.takeFirst();
      // A file that is not found is still handed over under its given name, with no check here.
      command.append(found.isEmpty() ? WithSlashes(file) : QFileInfo(found).absoluteFilePath());
      return StartProgram(program, command, workingFolder);
    }
    return Open(file, parameters, workingFolder);
  }
  if (action.isEmpty() || action == QLatin1String("open")) return Open(file, parameters, workingFolder);
  return false;
}

}  // namespace platform
