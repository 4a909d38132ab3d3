#include <QApplication>
#include <QIcon>
#include <QJsonDocument>
#include <QLibraryInfo>
#include <QLocale>
#include <QSaveFile>
#include <QTimer>
#include <QTranslator>
#include <cstdio>

#include "app/CommandLine.h"
#include "app/CourseFolder.h"
#include "app/FirstPaint.h"
#include "app/ProgramKinds.h"
#include "app/uMain.h"
#include "html/PackScheme.h"
#include "html/uHTMLEx.h"
#include "platform/Messages.h"
#include "structure/ObjectDump.h"
#include "structure/skUseStract.h"
#include "util/InstalledFolders.h"
#include "util/uUtils.h"

namespace {

QStringList ArgumentsOf(int argc, char** argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  return args;
}

void Print(std::FILE* stream, const QString& text) { std::fputs(text.toLocal8Bit().constData(), stream); }

// Qt stops the process when it finds no display, before a message could be shown in a window.
bool DisplayNamed() {
  return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void LoadQtTranslations(QApplication& app) {
  auto* translator = new QTranslator(&app);
  if (translator->load(QLocale(QLocale::Russian), "qtbase", "_",
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app.installTranslator(translator);
}

// The engine view of the main window's HTML view "html"; null when the course has none.
QWebEngineView* StartPageView(const TfrmMain& window) {
  auto* html = qobject_cast<THtmlEx*>(window.Structure().FindSilently(QStringLiteral("html"), Kind::Html));
  return html ? html->Viewer() : nullptr;
}

int SaveScreenshot(QWidget& window, const QString& path) {
  int status = 1;
  OnFirstPaint(&window, [&] {
    // Let opening effects and late layout settle before the picture is taken.
    QTimer::singleShot(800, [&] {
      if (window.grab().save(path, "PNG"))
        status = 0;
      else
        Print(stderr, QStringLiteral("Не удалось записать %1\n").arg(path));
      QCoreApplication::exit(status);
    });
  });
  window.show();
  QCoreApplication::exec();
  return status;
}

bool WriteDump(const TfrmMain& window, const QString& path) {
  // The pages the start-up asked for are shown first, so the dump gives their files and titles.
  for (THtmlEx* view : window.findChildren<THtmlEx*>()) view->WaitUntilLoaded();
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(QJsonDocument(DumpObjects(window.Structure())).toJson());
  return file.commit();
}

}  // namespace

int main(int argc, char** argv) {
  const RCommandLine line = ParseCommandLine(ArgumentsOf(argc, argv));
  if (!line.error.isEmpty()) {
    Print(stderr, line.error + "\n\n" + CommandLineHelp());
    return 2;
  }
  if (line.help || line.version) {
    Print(stdout, line.help ? CommandLineHelp() : QStringLiteral("pupilbench " PUPILBENCH_VERSION "\n"));
    return 0;
  }
  // Without a course the main window would come up blank: the program says why instead.
  const RCourseChoice course = ChooseCourse(line.courseFolder, ProgramFolder(), InstalledDataFolder());
  if (!course.error.isEmpty() && !DisplayNamed()) {
    platform::WriteMessageToStderr({platform::MessageKind::Error, course.error, {}, {}});
    return 1;
  }
  const bool dumping = !line.dumpObjects.isEmpty();
  // An object dump runs unattended: no screen, and messages go to standard error.
  if (dumping && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

  // The pages of the course are read through the pack scheme, which must exist before the application.
  PrepareWebEngine();
  QApplication app(argc, argv);
  if (line.firstPaint != "empty") StartWebEngineEarly();
  QApplication::setApplicationName("pupilbench");
  QApplication::setApplicationVersion(PUPILBENCH_VERSION);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/pupilbench.png")));
  LoadQtTranslations(app);
  if (dumping) platform::SetMessageSink(platform::WriteMessageToStderr);
  if (!course.error.isEmpty()) {
    platform::ShowMessage(platform::MessageKind::Error, course.error);
    return 1;
  }
  SetProgramFolder(course.folder);
  if (!line.courseFolder.isEmpty()) TSkForm::RestartParameters = QStringLiteral("--course \"%1\"").arg(course.folder);

  if (line.firstPaint == "empty") {
    QWidget empty;
    empty.resize(800, 600);
    return ReportStartupMoment(empty);
  }
  RegisterProgramKinds();
  TfrmMain window(line.ReturnProgram());
  if (!line.firstPaint.isEmpty())
    return ReportStartupMoment(window, line.firstPaint == "page" ? StartPageView(window) : nullptr);
  if (!line.screenshot.isEmpty()) return SaveScreenshot(window, line.screenshot);
  if (dumping) {
    if (WriteDump(window, line.dumpObjects)) return 0;
    Print(stderr, QStringLiteral("Не удалось записать %1\n").arg(line.dumpObjects));
    return 1;
  }
  window.show();
  return app.exec();
}
