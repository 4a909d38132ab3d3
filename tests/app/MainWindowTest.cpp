// The demo course's main window, built by the program's own start-up from the packed demo.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest/QTest>

#include "app/ProgramKinds.h"
#include "app/uMain.h"
#include "controls/skButton.h"
#include "controls/skLabel.h"
#include "controls/skParPanel.h"
#include "controls/skSpeedButton.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "structure/ObjectDump.h"
#include "structure/skForm.h"
#include "structure/skPopMenu.h"
#include "structure/skUseStract.h"
#include "util/uUtils.h"

namespace {

// Builds the main window over the demo in the program folder and works it through its structure:
// objects are found by section name, and commands come from RunAction, ControlEvent or a key. The
// fixture sets the folder before it makes the window and clears it after the window is gone. The
// tests outside the fixture either make their own window over a position saved beforehand or start
// the built program as a separate process and judge it by its exit and output. PUPILBENCH_BIN
// names the folder for both, with the test's own folder as the fallback.
QString BinFolder() { return qEnvironmentVariable("PUPILBENCH_BIN", QCoreApplication::applicationDirPath()); }

class DemoMainWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterProgramKinds(); }
  // The window is built but not shown, so a test that depends on visibility or layout shows it
  // first.
  void SetUp() override {
    SetProgramFolder(BinFolder() + '/');
    window = std::make_unique<TfrmMain>(QString());
  }
  void TearDown() override {
    // Nothing the demo does may end in a message.
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
    window.reset();
    SetProgramFolder({});
  }
  TSkStract& Stract() { return window->Structure(); }
  template <class T>
  T* Get(const QString& name) {
    return Stract().Get<T>(name);
  }
  // Sends the key to the focused widget, or to the window when nothing has the focus. Qt passes a
  // key that a widget ignores on to its parents, so the window can still receive it. The event is
  // delivered before the call returns, and no key release follows.
  void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
  }
  // Runs what happens while a modal window is open, then closes it.
  static QString CaptionOfModalOpenedBy(const std::function<void()>& open) {
    QString caption;
    // Set before open() is called, because open() does not return while the dialog is modal. The
    // timer fires in the dialog's own event loop, takes the title and closes the dialog, which
    // lets open() return. With no modal window at that moment the caption stays empty.
    QTimer::singleShot(0, [&caption] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        caption = modal->windowTitle();
        modal->close();
      }
    });
    open();
    return caption;
  }

  // Declared before the window, so it is there while the window is built and outlives it.
  platform::MessageCapture messages;
  std::unique_ptr<TfrmMain> window;
};

TEST_F(DemoMainWindow, BuildsEveryObjectAndRunsTheFormAction) {
  const QJsonArray objects = DumpObjects(Stract());
  EXPECT_GE(objects.size(), 20);
  EXPECT_EQ(objects.first().toObject()["kind"].toString(), "pop_menu")
      << "menus are built before other objects";
  EXPECT_EQ(Get<TSkLabel>("label_status")->text(), "Выберите раздел слева или нажмите F1")
      << "the form's action ran";
}

TEST_F(DemoMainWindow, TheContentsPanelKeepsItsShareOfTheWindow) {
  window->resize(1200, 700);
  window->show();
  QApplication::processEvents();
  auto* left = Get<TParentPanel>("panel_left");
  const int client = left->parentWidget()->width();
  // The division comes first and drops the remainder, so the order matters: a width of 1250 gives
  // 12 * 26 = 312, not 325.
  EXPECT_EQ(left->width(), client / 100 * 26);
}

TEST_F(DemoMainWindow, MaximizeButtonsFollowTheWindowState) {
  window->show();
  QApplication::processEvents();
  auto* maximize = Get<TSkSpeedButton>("but_maximize");
  auto* restore = Get<TSkSpeedButton>("but_restore");
  EXPECT_TRUE(maximize->isVisible());
  EXPECT_FALSE(restore->isVisible());
  // No events are processed between the command and the checks, so the buttons have to be swapped
  // by the time it returns.
  Stract().RunAction("form_maxi");
  EXPECT_TRUE(window->IsFrameMaximized());
  EXPECT_FALSE(maximize->isVisible());
  EXPECT_TRUE(restore->isVisible());
  Press(Qt::Key_F11);  // the hot key runs the same command
  EXPECT_FALSE(window->IsFrameMaximized());
  EXPECT_TRUE(maximize->isVisible());
}

TEST_F(DemoMainWindow, HotKeyAndButtonOpenTheAboutDialog) {
  window->show();
  EXPECT_EQ(CaptionOfModalOpenedBy([&] { Press(Qt::Key_F1); }), "Об учебнике");
  EXPECT_EQ(CaptionOfModalOpenedBy([&] { Stract().ControlEvent(Get<TSkSpeedButton>("but_about")); }),
            "Об учебнике");
}

TEST_F(DemoMainWindow, TheContentsButtonHidesThePanelAndSwapsItsHint) {
  window->show();
  auto* contents = Get<TSkSpeedButton>("but_contents");
  // The same button hides and shows the panel, and its hint names what the next click will do.
  Stract().ControlEvent(contents);
  EXPECT_FALSE(Get<TParentPanel>("panel_left")->isVisible());
  EXPECT_EQ(contents->toolTip(), "Показать оглавление");
  Stract().ControlEvent(contents);
  EXPECT_TRUE(Get<TParentPanel>("panel_left")->isVisible());
  EXPECT_EQ(contents->toolTip(), "Скрыть оглавление");
}

TEST_F(DemoMainWindow, TheMenuButtonPopsTheMenuUpUnderItself) {
  window->show();
  QApplication::processEvents();
  auto* button = Get<TSkSpeedButton>("but_menu");
  auto* menu = Get<TSkPopMenu>("menu_main");
  // The call has to return with the menu still open; a menu that blocked until closed would never
  // reach the checks.
  Stract().ControlEvent(button);
  ASSERT_TRUE(menu->isVisible());
  EXPECT_EQ(menu->ItemCount(), 8);  // about, gallery, weather, video, Flash, contents, minimise, exit
  // The point (0, height) lies at the button's lower left corner, and the menu's own position is
  // in screen coordinates.
  EXPECT_EQ(menu->pos(), button->mapToGlobal(QPoint(0, button->height())));
  menu->close();
}

// A window put back where the learner left it is not shifted again, or it would creep up at
// every start.
TEST(DemoMainWindowPosition, ASavedPositionIsKeptOnTheFirstActivation) {
  // Stands outside the fixture, whose SetUp would build the window before the position is saved,
  // so it registers the kinds and sets the folder itself.
  RegisterProgramKinds();
  SetProgramFolder(BinFolder() + '/');
  // The first two numbers are top and left, in that order: 120;60 comes back below as QPoint(60,
  // 120).
  platform::RegistryStore::User().WriteString("\\Software\\Ordal\\Pupilbench\\Demo", "pos_frmMain",
                                              "120;60;900;600;0");
  {
    // The block ends the window's life before the store is read again, so whatever it saves on the
    // way out is part of the check.
    TfrmMain window{QString()};
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(window.pos(), QPoint(60, 120));
  }
  EXPECT_EQ(platform::RegistryStore::User()
                .ReadString("\\Software\\Ordal\\Pupilbench\\Demo", "pos_frmMain")
                .value_or(""),
            "120;60;900;600;0");
  // Cleared by hand, as no TearDown does it here.
  SetProgramFolder({});
}

// The program itself, run unattended as a course author would.
TEST(DemoProgram, DumpsItsObjectsWithoutAScreen) {
  const QString out = QDir::tempPath() + "/pupilbench-dump-test.json";
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The test run may have chosen a Qt platform through this variable; without it the program has
  // to manage by itself.
  env.remove("QT_QPA_PLATFORM");
  program.setProcessEnvironment(env);
  program.start(BinFolder() + "/pupilbench", {"--dump-objects", out});
  ASSERT_TRUE(program.waitForFinished(30000));
  EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
  QFile file(out);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QJsonArray objects = QJsonDocument::fromJson(file.readAll()).array();
  file.remove();
  const auto found = std::find_if(objects.begin(), objects.end(), [](const QJsonValue& o) {
    return o.toObject()["section"].toString() == "but_exit";
  });
  // Fatal, because the iterator is dereferenced next.
  ASSERT_NE(found, objects.end());
  EXPECT_EQ(found->toObject()["parent"].toString(), "panel_top");
  EXPECT_EQ(found->toObject()["kind"].toString(), "sp_button");
  // Finds the first object of kind html, whatever its section is called.
  const auto view = std::find_if(objects.begin(), objects.end(), [](const QJsonValue& o) {
    return o.toObject()["kind"].toString() == "html";
  });
  ASSERT_NE(view, objects.end());
  EXPECT_TRUE(view->toObject()["file"].toString().endsWith("content\\test\\before.htm"));
  EXPECT_EQ(view->toObject()["title"].toString(), "Как проходить тест")
      << "the dump waits for the start page";
}

// The moments the start-up benchmark measures, each reported once, with the memory, and followed by a
// clean exit.
TEST(DemoProgram, ReportsEachStartupMomentAndExits) {
  // Pairs an option with the words its report has to begin with; the bare option and =empty both
  // report the first paint.
  const struct {
    const char* option;
    const char* moment;
  } cases[] = {{"--first-paint", "first paint"},
               {"--first-paint=empty", "first paint"},
               {"--first-paint=page", "page shown"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    QProcess program;
    // A new process for each option, since a start-up moment comes once in a run.
    program.start(BinFolder() + "/pupilbench", {c.option});
    ASSERT_TRUE(program.waitForFinished(30000));
    // Checked besides the exit code, which means nothing after a crash.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    const QString output = QString::fromUtf8(program.readAllStandardOutput());
    // Matches the whole output, so a second report or another line of text fails. A time of 0 ms
    // is accepted, but the memory has to start with a digit other than 0: first paint: 120 ms,
    // then peak memory: 90000 kB would pass.
    const QRegularExpression report(
        QStringLiteral("^%1: \\d+ ms\npeak memory: [1-9]\\d* kB\n$").arg(c.moment));
    EXPECT_TRUE(report.match(output).hasMatch()) << output.toStdString();
  }
}

}  // namespace
