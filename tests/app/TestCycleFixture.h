/*
 * Sets up a program folder and a data folder in a temporary directory, opens the main window on
 * them and gives tests short ways to drive and read it. SetUp points the program folder at the
 * temporary one; a test or derived fixture then writes the course files and calls OpenWindow, in
 * that order. From there, actions go through the window's structure, and results come back from
 * its controls, from scripts run in the page, from the journal file, and from the recorded sounds
 * and messages. TearDown destroys the window before it resets the folder. Modal windows need
 * WithModal, since the call that opens one does not return until it closes.
 */
#pragma once
// The main window of a course written by the test into a program folder of its own (no pack: files
// come from the disk), its journal in a data folder of its own, the sound player recorded, and
// every message captured.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <memory>

#include "QtPrinters.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "app/uMain.h"
#include "controls/StandardKinds.h"
#include "controls/skLabel.h"
#include "controls/skSpeedButton.h"
#include "html/HtmlKinds.h"
#include "html/PageBridge.h"
#include "html/skHTML.h"
#include "pack/gPack.h"
#include "platform/CodePage.h"
#include "platform/Messages.h"
#include "structure/EngineCommands.h"
#include "structure/skUseStract.h"
#include "testengine/Journal.h"
#include "util/uUtils.h"
#include "windows/uSound.h"

// Holds a reference to the test's list, so the list must outlive the player. The fixture ensures
// this by declaring played before window, which owns the player.
class RecordingPlayer : public ISoundPlayer {
 public:
  explicit RecordingPlayer(QStringList& played) : played_(played) {}
  void Play(const QString& diskFile) override { played_.append(diskFile); }

 private:
  QStringList& played_;
};

// The objects of the main window that the test cycle drives, as a course declares them.
inline const char kMainStructure[] = R"(
[frmMain]
type=form
caption=Тест
width=900
height=600

[menu_html]
type=pop_menu
caption=Очистить журнал
action=clear_diary

[panel_top]
type=panel
align=top
height=40

[but_examen]
type=sp_button
master=panel_top
left=0
top=0
width=40
height=40
group=1
action=act_instruction

[but_diary]
type=sp_button
master=panel_top
left=40
top=0
width=40
height=40
action=go_diary

[but_instruction]
type=sp_button
master=panel_top
left=80
top=0
width=40
height=40
action=act_instruction

[but_print]
type=sp_button
master=panel_top
left=120
top=0
width=40
height=40
action=print

[but_test_go]
type=sp_button
master=panel_top
left=160
top=0
width=40
height=40
action=go_examen

[but_test_examen]
type=sp_button
master=panel_top
left=200
top=0
width=40
height=40
action=test_examen

[but_no_test]
type=sp_button
master=panel_top
left=240
top=0
width=40
height=40
action=test_go

[but_rep_test]
type=sp_button
master=panel_top
left=280
top=0
width=40
height=40
action=test_rep

[label_timer]
type=label
master=panel_top
left=400
top=10
width=100
height=20

[label_title]
type=label
master=panel_top
left=520
top=10
width=200
height=20
caption=Глава

[html]
type=html
align=client
)";

class TestCycleFixture : public ::testing::Test {
 protected:
  // Runs once per suite, before its first window is built: the structure files refer to the
  // registered commands and control types by name.
  static void SetUpTestSuite() {
    RegisterEngineCommands();
    RegisterStandardControls();
    RegisterHtmlControls();
  }
  // The pack and the program folder are global to the process, so they are set afresh for each
  // test rather than taken over from the previous one.
  void SetUp() override {
    ClosePack();
    SetProgramFolder(Prog());
  }
  void TearDown() override {
    // The window goes first, while its program folder is still set.
    window.reset();
    ClosePack();
    SetProgramFolder({});
  }

  QString Prog() const { return dir.Path() + QStringLiteral("prog/"); }
  // A course file in Windows-1251 with CR LF line ends.
  void WriteCourseFile(const QString& relative, const QString& text) const {
    // Brings CR LF down to LF before expanding it again; otherwise text that already has CR LF
    // would end up with CR CR LF.
    QString crlf = text;
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    dir.Write(QStringLiteral("prog/") + relative, platform::EncodeCp1251(crlf));
  }
  void WriteCourseBytes(const QString& relative, const QByteArray& bytes) const {
    dir.Write(QStringLiteral("prog/") + relative, bytes);
  }
  // The auxiliary windows' structure files, plain.
  void WriteWindowStructures() const {
    // The sound window fills in the %d and %s of the caption, for example as "Ещё 2 раза".
    WriteCourseFile("struct_sound.txt",
                    "[frmSound]\ntype=form\nwidth=300\nheight=120\n\n"
                    "[label_sound]\ntype=label\nleft=10\ntop=10\nwidth=280\nheight=20\ncaption=Ещё %d %s\n\n"
                    "[but_play]\ntype=sp_button\nleft=10\ntop=50\nwidth=100\nheight=30\naction=play\n");
    WriteCourseFile(
        "struct_progress.txt",
        "[frmProgress]\ntype=form\nwidth=300\nheight=100\n\n"
        "[label_massage]\ntype=label\nleft=10\ntop=10\nwidth=280\nheight=20\ncaption=Подождите\n\n"
        "[progress]\ntype=progress_bar\nleft=10\ntop=40\nwidth=280\nheight=20\n");
    // The width of 400 is the starting point from which the reading window test measures the
    // widening in steps.
    WriteCourseFile(
        "struct_read.txt",
        "[frmRead]\ntype=form\nwidth=400\nheight=300\naction_resize=1\n\n[html]\ntype=html\nalign=client\n");
  }

  // Needs the course files on disk and returnProgram set, as both are used while the window is
  // built. The player is replaced before a test can run an action. Tests that change files
  // afterwards reset the window and call this again.
  void OpenWindow() {
    window = std::make_unique<TfrmMain>(returnProgram);
    window->SoundWindow().SetPlayer(std::make_unique<RecordingPlayer>(played));
    window->show();
    ASSERT_TRUE(Html().WaitUntilLoaded());
  }

  TSkStract& Stract() { return window->Structure(); }
  // The accessors dereference what Get returns without a check, so the name must exist in the
  // structure with exactly this type. The references end with the window.
  TSkHtml& Html() { return *Stract().Get<TSkHtml>("html"); }
  TSkSpeedButton& Button(const QString& name) { return *Stract().Get<TSkSpeedButton>(name); }
  TSkLabel& Label(const QString& name) { return *Stract().Get<TSkLabel>(name); }
  void Run(const QString& action) { Stract().RunAction(action); }
  // Runs the action and waits for the page it shows.
  void RunAndWait(const QString& action) {
    // Also used with actions that load no new page, such as an unknown command; then the page
    // already there counts as loaded.
    Run(action);
    EXPECT_TRUE(Html().WaitUntilLoaded()) << action.toStdString();
  }
  QVariant Js(const QString& script) {
    // No answer within the time limit is recorded as a failure and turned into an invalid
    // QVariant, so the caller goes on instead of crashing on an empty optional.
    const std::optional<QVariant> answer =
        RunScriptAndWait(*Html().Page(), script, THtmlEx::kScriptTimeoutMs);
    EXPECT_TRUE(answer.has_value()) << script.toStdString();
    return answer.value_or(QVariant());
  }
  QList<RPageControl> Controls() {
    const std::optional<QList<RPageControl>> controls = Html().ReadFormControls();
    EXPECT_TRUE(controls.has_value()) << "the page gave no form controls";
    return controls.value_or(QList<RPageControl>());
  }
  QString PageText() { return Js("document.body ? document.body.innerText : ''").toString(); }
  QString PageHtml() { return Js("document.documentElement.outerHTML").toString(); }
  QString JournalText() const {
    QFile file(JournalFile(window->Options().dirJournal));
    // A missing file reads as empty text, so counting rows gives 0 before the first check.
    return file.open(QIODevice::ReadOnly) ? platform::DecodeContentText(file.readAll()) : QString();
  }

  // Runs open; once the modal window it opens is up and ready (or has failed to become ready in time),
  // inside gets it and must close it. Waiting for readiness inside would stall the code that opened it.
  static void WithModal(const std::function<void()>& open, const std::function<void(QWidget& modal)>& inside,
                        const std::function<bool(QWidget& modal)>& ready = {}) {
    // Set before inside runs, so that a late timer tick cannot call inside twice.
    bool seen = false;
    QElapsedTimer waited;
    QTimer poll;
    poll.setInterval(10);
    // Ticks arrive in the event loop of the modal window, which runs while open() is still
    // blocked. That is how this code can reach a window its own caller is waiting on.
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || seen) return;
      // The clock starts when the modal window is first seen, so the time taken to open it does
      // not count against readiness.
      if (!waited.isValid()) waited.start();
      // After 10 seconds inside is called even if the window is not ready. It can then report what
      // is wrong and close the window, where waiting on would hang the test.
      if (ready && !ready(*modal) && waited.elapsed() < 10000) return;
      seen = true;
      poll.stop();
      inside(*modal);
    });
    // Must start before open(), which may return only after the modal window has closed. If none
    // appears, open() returns with seen still false and the check below fails.
    poll.start();
    open();
    EXPECT_TRUE(seen) << "no modal window opened";
  }

  // Keeps timers and page events running for the given time, which a plain sleep would block.
  static void RunEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  }

  // The order of the members matters. dataHome is built from dir, so dir comes first; window comes
  // last and is therefore destroyed first, before the list its player writes to.
  TempDir dir;
  ScopedEnv dataHome{"XDG_DATA_HOME", (dir.Path() + QStringLiteral("data")).toUtf8()};
  platform::MessageCapture messages;
  QString returnProgram;
  QStringList played;
  std::unique_ptr<TfrmMain> window;
};
