#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QJsonDocument>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <functional>
#include <optional>

#include "app/AuthorReference.h"
#include "app/CommandLine.h"
#include "app/CourseChecking.h"
#include "app/CourseFolder.h"
#include "app/FirstPaint.h"
#include "app/ProgramKinds.h"
#include "app/uMain.h"
#include "html/PackScheme.h"
#include "html/uHTMLEx.h"
#include "pack/gPack.h"
#include "pack/uIniFiles.h"
#include "platform/AtomicFile.h"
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

// Read with the PNG decoder named: a picture of a format not named would have every image plug-in
// loaded to be asked whether it reads it.
QIcon ProgramIcon() {
  QImageReader reader(QStringLiteral(":/pupilbench.png"), "png");
  reader.setAutoDetectImageFormat(false);
  return QIcon(QPixmap::fromImage(reader.read()));
}

// An unattended run that waits for a window to be painted gives up after this long.
constexpr int kFirstPaintLimitMs = 60'000;

// Shows the window and runs the event loop until painted() ends it; exit status 1 when the window
// is not painted in time.
int RunUntilFirstPaint(QWidget& window, const std::function<void()>& painted) {
  OnFirstPaint(&window, painted);
  QTimer::singleShot(kFirstPaintLimitMs, [] {
    Print(stderr, QStringLiteral("Окно не было нарисовано за %1 с\n").arg(kFirstPaintLimitMs / 1000));
    QCoreApplication::exit(1);
  });
  window.show();
  return QCoreApplication::exec();
}

// The engine view of the main window's HTML view "html"; null when the course has none.
QWebEngineView* StartPageView(const TfrmMain& window) {
  auto* html = qobject_cast<THtmlEx*>(window.Structure().FindSilently(QStringLiteral("html"), Kind::Html));
  return html ? html->Viewer() : nullptr;
}

int SaveScreenshot(QWidget& window, const QString& path) {
  return RunUntilFirstPaint(window, [&window, path] {
    // Let opening effects and late layout settle before the picture is taken.
    QTimer::singleShot(800, [&window, path] {
      const bool saved = window.grab().save(path, "PNG");
      if (!saved) Print(stderr, QStringLiteral("Не удалось записать %1\n").arg(path));
      QCoreApplication::exit(saved ? 0 : 1);
    });
  });
}

// The modal windows an unattended run closes, as dump records, while it lives.
class ModalWindowRecorder {
 public:
  ModalWindowRecorder()
      : previous_(platform::SetModalWindowObserver(
            [this](QWidget& window) { records_.append(DumpModalWindow(window)); })) {}
  ~ModalWindowRecorder() { platform::SetModalWindowObserver(std::move(previous_)); }
  ModalWindowRecorder(const ModalWindowRecorder&) = delete;
  ModalWindowRecorder& operator=(const ModalWindowRecorder&) = delete;

  const QJsonArray& Records() const { return records_; }

 private:
  QJsonArray records_;
  platform::ModalWindowObserver previous_;
};

// Empty when written; else the file and why it was not.
QString WriteDump(const TfrmMain& window, const QJsonArray& modalWindows, const QString& path) {
  // The pages the start-up asked for are shown first, so the dump gives their files and titles.
  for (THtmlEx* view : window.findChildren<THtmlEx*>()) view->WaitUntilLoaded();
  QJsonArray records = DumpObjects(window.Structure());
  for (const QJsonValue& modal : modalWindows) records.append(modal);
  return platform::WriteFileAtomically(path, QJsonDocument(records).toJson());
}

// The main window's structure file is missing or holds no section: there is nothing to dump.
bool BuiltFromNothing(const TfrmMain& window) {
  const TPakIniFile* ini = window.Structure().Ini();
  return !ini || ini->Sections().isEmpty();
}

int DumpObjectsOf(const QString& returnProgram, const QString& path) {
  const ModalWindowRecorder modalWindows;
  TfrmMain window(returnProgram);
  if (BuiltFromNothing(window)) {
    Print(stderr, QStringLiteral("Нет объектов для записи в %1\n").arg(path));
    return 1;
  }
  const QString error = WriteDump(window, modalWindows.Records(), path);
  if (error.isEmpty()) return 0;
  Print(stderr, QStringLiteral("Не удалось записать %1\n").arg(error));
  return 1;
}

// Unattended: no window and no message box; what loading would show goes to standard error.
int CheckCourseFolder(int argc, char** argv, const RCourseChoice& course) {
  if (!course.error.isEmpty()) {
    platform::WriteMessageToStderr({platform::MessageKind::Error, course.error, {}, {}});
    return 1;
  }
  // Fonts and pictures are read without a screen: no platform plugin is loaded.
  QCoreApplication app(argc, argv);
  platform::SetMessageSink(platform::WriteMessageToStderr);
  SetProgramFolder(course.folder);
  OpenPack(ResolveProgramPath(QStringLiteral("interface.dat")));
  RegisterProgramKinds();
  return RunCourseCheck(stdout);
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
  if (line.reference) {
    const QCoreApplication app(argc, argv);
    RegisterProgramKinds();
    std::fputs(AuthorReference().toUtf8().constData(), stdout);
    return 0;
  }
  // Without a course the main window would come up blank: the program says why instead.
  const RCourseChoice course = ChooseCourse(line.courseFolder, ProgramFolder(), InstalledDataFolder());
  if (line.check) return CheckCourseFolder(argc, argv, course);
  if (!course.error.isEmpty() && !DisplayNamed()) {
    platform::WriteMessageToStderr({platform::MessageKind::Error, course.error, {}, {}});
    return 1;
  }
  const bool dumping = !line.dumpObjects.isEmpty();
  const bool unattended = dumping || !line.screenshot.isEmpty() || !line.firstPaint.isEmpty();
  // An object dump needs no screen.
  if (dumping && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

  // The pages of the course are read through the pack scheme, which must exist before the application.
  PrepareWebEngine();
  QApplication app(argc, argv);
  QApplication::setApplicationName("pupilbench");
  QApplication::setApplicationVersion(PUPILBENCH_VERSION);
  QApplication::setWindowIcon(ProgramIcon());
  LoadQtTranslations(app);
  // Nobody answers an unattended run: messages go to standard error and modal windows close.
  std::optional<platform::UnattendedRun> unattendedRun;
  if (unattended) unattendedRun.emplace();
  // A run nobody watches (the end-to-end tests) gives the answer to the program's questions here.
  const QByteArray answer = qgetenv("PUPILBENCH_ANSWER_QUESTIONS");
  if (answer == "yes" || answer == "no")
    platform::SetMessageSink(platform::StderrSinkAnswering(answer == "yes"));
  if (!course.error.isEmpty()) {
    platform::ShowMessage(platform::MessageKind::Error, course.error);
    return 1;
  }
  SetProgramFolder(course.folder);
  if (!line.courseFolder.isEmpty())
    TSkForm::RestartParameters = QStringLiteral("--course \"%1\"").arg(course.folder);

  if (line.firstPaint == "empty") {
    QWidget empty;
    empty.resize(800, 600);
    return ReportStartupMoment(empty);
  }
  TfrmMain::StartWebEngineAhead();
  RegisterProgramKinds();
  if (dumping) return DumpObjectsOf(line.ReturnProgram(), line.dumpObjects);
  TfrmMain window(line.ReturnProgram());
  if (!line.firstPaint.isEmpty())
    return ReportStartupMoment(window, line.firstPaint == "page" ? StartPageView(window) : nullptr);
  if (!line.screenshot.isEmpty()) return SaveScreenshot(window, line.screenshot);
  window.show();
  QTimer::singleShot(0, &window, &TfrmMain::OfferTestInProgress);
  return app.exec();
}
