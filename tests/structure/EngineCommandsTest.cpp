/*
 * Drives the structure engine with action strings and checks which commands ran, what the owner
 * was handed and which messages appeared. The usual path is Build with a structure text, then
 * RunAction, DoAction, an event or a hot key, then a look at the records. The test commands write
 * to one process-wide list, emptied before each test, while the owner's share, the file dialog
 * filters and the messages are kept by the fixture. Commands that open a modal window block, so
 * whatever acts on that window is put on a timer before the command is run.
 */
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <mutex>

#include "StructureFixture.h"
#include "structure/TargetCommands.h"
#include "structure/skPopMenu.h"
#include "structure/uFORM.h"

namespace {

using platform::MessageKind;
using FileDialog = TSkStract::OpenFileDialogSeam;

// A function-local static, because the handlers are registered once per process and outlive each
// fixture object that reads the record.
QStringList& Calls() {
  static QStringList calls;
  return calls;
}

// "rec" records its evaluated parameters; "need_number" wants a number in p1; "aim" and
// "aim_visible" act on the fake button that p1 names and record its name with p2.
void RegisterTestCommands() {
  // The separator is written even without a p2: "rec*a*b" records "a|b" and "rec*x" records "x|".
  RegisterCommand("rec", [](RCommandCall& call) { Calls().append(call.p1 + '|' + call.p2); });
  RegisterCommand("need_number", [](RCommandCall& call) {
    // The number itself is not used. A text that is no number leaves the handler here, so "number"
    // is recorded only after a successful parse.
    ParseInteger(call.p1);
    Calls().append("number");
  });
  // Builds a handler for one command name. The name is captured by value because the handler is
  // called long after this function's argument is gone.
  const auto record = [](const QString& command) {
    return [command](FakeButton& button, RCommandCall& call) {
      Calls().append(command + ' ' + button.objectName() + '|' + call.p2);
    };
  };
  RegisterTargetCommand<FakeButton>("aim", record("aim"));
  RegisterTargetCommand<FakeButton>("aim_visible", TargetState::VisibleOnly, record("aim_visible"));
}

// Base of the tests here: registers the commands, empties the shared record and answers file
// dialogs without showing one.
class Dispatch : public StructureFixture {
 protected:
  static void SetUpTestSuite() {
    StructureFixture::SetUpTestSuite();
    static std::once_flag once;
    // SetUpTestSuite runs again for every suite built on this fixture, while the commands belong
    // to the whole process, hence the once flag.
    std::call_once(once, RegisterTestCommands);
  }
  void SetUp() override {
    StructureFixture::SetUp();
    Calls().clear();
  }
  // Goes through stract, so it has to follow Build. A test that leaves it out runs with no owner,
  // which is a case of its own.
  void WithOwner() {
    stract->SetOwnerCallback([this](const RHelpAction& action) { handed.push_back(action); });
  }

  // Declared before the override whose callback appends to it: members are destroyed in reverse
  // order, so the list outlives the override.
  QStringList dialogFilters;
  std::vector<RHelpAction> handed;
  // Every open_file parameter is answered with this file; the filters asked for are kept.
  const FileDialog::Override dialog{TSkStract::OpenFileDialog, [this](const QString& filter) {
                                      dialogFilters.append(filter);
                                      return QStringLiteral("/chosen/file.txt");
                                    }};
};

struct DispatchCase {
  const char* action;
  QStringList calls;
  const char* handed;  // nullptr: the owner receives nothing
  // Empty means that no file dialog was asked for.
  QStringList filters;
};

// Takes the parameter through WithParamInterface because Dispatch already is a test fixture;
// TestWithParam would add a second testing::Test base.
class DispatchTable : public Dispatch, public testing::WithParamInterface<DispatchCase> {};

TEST_P(DispatchTable, RunsKnownCommandsAndHandsTheFirstUnknownToTheOwnerWithTheRest) {
  const DispatchCase& c = GetParam();
  Build("[main]\ntype=form\n");
  WithOwner();
  stract->RunAction(QString::fromUtf8(c.action));
  EXPECT_EQ(Calls(), c.calls);
  if (c.handed) {
    // Stops the test here, since the next line reads the first element. Exactly one call is
    // expected: the rest arrives as one string, not command by command.
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].action, QString::fromUtf8(c.handed));
  } else {
    // The text after << is evaluated only when the check fails, and then the vector has a first
    // element to print.
    EXPECT_TRUE(handed.empty()) << handed[0].action.toStdString();
  }
  EXPECT_EQ(dialogFilters, c.filters);
  EXPECT_TRUE(messages.Messages().empty());
}

// In the third row "rec*1" runs, then the unknown Test_Examen ends the run. The owner gets that
// command with its name in lower case and its empty parameter dropped, "test_examen*A*B", followed
// by the later commands, so "rec*2" is not recorded here. A trailing "//" adds nothing, and an
// open_file without its closing bracket stays plain text.
INSTANTIATE_TEST_SUITE_P(
    Table, DispatchTable,
    testing::Values(
        DispatchCase{"", {}, nullptr, {}},
        DispatchCase{"rec*a*b//REC*Big*Small", {"a|b", "Big|Small"}, nullptr, {}},
        DispatchCase{
            "rec*1//Test_Examen*A**B//rec*2//html_load*h", {"1|"}, "test_examen*A*B//rec*2//html_load*h", {}},
        DispatchCase{"app_command", {}, "app_command", {}}, DispatchCase{"app*x//", {}, "app*x", {}},
        DispatchCase{"nil//rec*x//nil", {"x|"}, nullptr, {}}, DispatchCase{"rec*x//", {"x|"}, nullptr, {}},
        DispatchCase{"rec**second*third", {"second|third"}, nullptr, {}},
        DispatchCase{"rec*Open_File(.TXT)*plain", {"/chosen/file.txt|plain"}, nullptr, {"*.txt"}},
        DispatchCase{"rec*a*open_file(.htm)", {"a|/chosen/file.txt"}, nullptr, {"*.htm"}},
        DispatchCase{"rec*open_file(.txt", {"open_file(.txt|"}, nullptr, {}},
        // the owner resolves its own parameters: no dialog for it here
        DispatchCase{"app*open_file(.txt)//rec*x", {}, "app*open_file(.txt)//rec*x", {}}));

// A megabyte of commands runs to its end, and the owner gets the unknown command with all that
// follows it.
TEST_F(Dispatch, AMegabyteActionStringRunsAndHandsItsRestToTheOwner) {
  Build("[main]\ntype=form\n");
  WithOwner();
  // Five characters times 100,000 is half a million, and the block is used twice, before and after
  // the unknown command. The final "rec*never" must reach the owner unrun.
  const QString nils = QStringLiteral("nil//").repeated(100'000);
  stract->RunAction(nils + "rec*last//app*1//" + nils + "rec*never");
  EXPECT_EQ(Calls(), QStringList({"last|"}));
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0].action, "app*1//" + nils + "rec*never");
}

TEST_F(Dispatch, TheOwnerGetsTheIncomingPositionAndSender) {
  Build("[main]\ntype=form\n");
  WithOwner();
  RHelpAction action;
  action.action = "menu_app*1";
  action.height = 25;
  action.left = 300;
  action.top = 200;
  action.sender = &window;
  // DoAction takes the whole record, so the test can set a position and a sender that differ from
  // the defaults and see them come through unchanged.
  stract->DoAction(action);
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0].height, 25);
  EXPECT_EQ(handed[0].left, 300);
  EXPECT_EQ(handed[0].top, 200);
  EXPECT_EQ(handed[0].sender, &window);
}

// With an owner the string would end at "app". Without one, "app" and "other" are passed over and
// both rec commands still run.
TEST_F(Dispatch, WithoutAnOwnerUnknownCommandsAreSkipped) {
  Build("[main]\ntype=form\n");
  stract->RunAction("app//rec*x//other*y//rec*z");
  EXPECT_EQ(Calls(), QStringList({"x|", "z|"}));
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(Dispatch, ANumberThatIsNoNumberStopsTheRestOfTheString) {
  Build("[main]\ntype=form\n");
  stract->RunAction("rec*before//need_number*abc//rec*after");
  // "before" ran ahead of the failing command and stays recorded; neither "number" nor "after"
  // follows.
  EXPECT_EQ(Calls(), QStringList({"before|"}));
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].kind, MessageKind::Error);
  EXPECT_EQ(messages.Messages()[0].text, "\"abc\" — не целое число");
}

TEST_F(Dispatch, ATargetCommandActsOnTheObjectOfItsKindThatP1Names) {
  Build(
      "[main]\ntype=form\n[shown]\ntype=fake_button\n[hidden]\ntype=fake_button\nvisible=0\n"
      "[item]\ntype=fake_item\n");
  // Qt counts a child widget as visible only once its window is shown, so without this "shown" and
  // "hidden" would both be invisible.
  window.show();
  // SHOWN finds the object "shown", so names match in any case. The last command meets a hidden
  // button and is skipped with neither a call nor a message.
  stract->RunAction("aim*SHOWN*x//aim*hidden*y//aim_visible*shown*z//aim_visible*hidden*w");
  EXPECT_EQ(Calls(), QStringList({"aim shown|x", "aim hidden|y", "aim_visible shown|z"}));
  EXPECT_TRUE(messages.Messages().empty());
  // "item" exists but is a fake_item, not a FakeButton, so it is reported with the same text as a
  // name that does not exist.
  stract->RunAction("aim*item//aim*missing//aim*shown");
  EXPECT_EQ(messages.Texts(), QStringList({ErrorText("GetComponent. Не найден контрол: item"),
                                           ErrorText("GetComponent. Не найден контрол: missing")}));
  EXPECT_EQ(Calls().last(), "aim shown|") << "a miss does not end the string";
}

TEST_F(Dispatch, ControlAndKeyEventsRunTheSendersAction) {
  Build(R"(
[main]
type=form
[button]
type=fake_button
left=10
top=20
height=25
action=rec*clicked//app*1
[menu]
type=pop_menu
caption=Пункт
action=rec*menu
)");
  WithOwner();
  auto* button = Find<FakeButton>("button");
  // The button's action is "rec*clicked//app*1": the first command is recorded and the second goes
  // to the owner with the position and sender that FakeControl::EventAction filled in.
  stract->ControlEvent(button);
  EXPECT_EQ(Calls(), QStringList({"clicked|"}));
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0].action, "app*1");
  EXPECT_EQ(handed[0].height, 25);
  EXPECT_EQ(QPoint(handed[0].left, handed[0].top), button->mapToGlobal(QPoint(0, 0)));
  EXPECT_EQ(handed[0].sender, button);
  Calls().clear();
  // FakeControl::KeyAction answers key 13 with its action and other keys with an empty string, so
  // 27 runs nothing.
  stract->KeyEvent(button, 27);
  EXPECT_TRUE(Calls().isEmpty());
  stract->KeyEvent(button, 13);
  EXPECT_EQ(Calls(), QStringList({"clicked|"}));
  Calls().clear();
  Find<TSkPopMenu>("menu")->ItemAt(0)->trigger();
  EXPECT_EQ(Calls(), QStringList({"menu|"}));
  // A sender that is not a control, and a null sender, are both ignored: the record stays as the
  // menu item left it.
  QObject plain;
  stract->ControlEvent(&plain);
  stract->ControlEvent(nullptr);
  EXPECT_EQ(Calls(), QStringList({"menu|"}));
}

using Commands = Dispatch;

// The same command is reached in four ways. In the hot key's value the text up to the first
// asterisk is the key, and the remainder, "test*from*hot key", is the action.
TEST_F(Commands, ACommandRunsFromAButtonAMenuItemAHotKeyAndRunAction) {
  Build(R"(
[main]
type=form
[button]
type=fake_button
action=test*from*button
[menu]
type=pop_menu
caption=Пункт
action=test*from*menu
[keys]
type=hot_key
t=Ctrl+T*test*from*hot key
)");
  stract->ControlEvent(Find<FakeButton>("button"));
  Find<TSkPopMenu>("menu")->ItemAt(0)->trigger();
  EXPECT_TRUE(window.FormKeyDown(Qt::Key_T, Qt::ControlModifier));
  stract->RunAction("test*from*RunAction");
  EXPECT_EQ(messages.Texts(), QStringList({"from*button", "from*menu", "from*hot key", "from*RunAction"}));
  for (const auto& message : messages.Messages()) EXPECT_EQ(message.kind, MessageKind::Plain);
}

TEST_F(Commands, VisibleEnabledAndHelpId) {
  Build("[main]\ntype=form\n[a]\ntype=fake_item\n");
  QWidget* a = stract->GetControl("a");
  const struct {
    const char* action;
    bool hidden;
    bool enabled;
  } table[] = {{"visible*a*0", true, true},       {"visible*A", false, true},
               {"visible*a*false", true, true},   {"visible*a*junk", false, true},
               {"enabled*a*0", false, false},     {"enabled*a", false, true},
               {"enabled*a*FALSE", false, false}, {"enabled*a*1//visible*a*0", true, true}};
  // The rows share one control and build on each other: the second row shows what the first hid.
  // Only "0" and "false", in any case, switch off; a missing value or "junk" switches on. isHidden
  // is read because the window is not shown here, so isVisible would be false throughout.
  for (const auto& row : table) {
    stract->RunAction(row.action);
    EXPECT_EQ(a->isHidden(), row.hidden) << row.action;
    EXPECT_EQ(a->isEnabled(), row.enabled) << row.action;
  }
  // The unknown name "ghost" is reported and the string goes on. "test*only" shows "only*", the
  // separator being kept before an empty second parameter.
  stract->RunAction("visible*ghost*1//help_id*Topic_7//test*only");
  EXPECT_EQ(stract->HelpId(), "Topic_7");
  EXPECT_EQ(messages.Texts(), QStringList({ErrorText("GetControl. Не найден контрол: ghost"), "only*"}));
}

// Runs a shown modal window's loop until the action, run from inside it, ends it.
int ExecWith(TSkForm& window, TSkStract& stract, const QString& action) {
  // Queued before exec() because that call blocks; the timer fires once its loop runs. The
  // references stay valid as exec() keeps this frame alive.
  QTimer::singleShot(0, &window, [&] { stract.RunAction(action); });
  return window.exec();
}

TEST_F(Commands, FormCloseWithAResultEndsTheModalLoop) {
  Build("[main]\ntype=form\n");
  EXPECT_EQ(ExecWith(window, *stract, "form_close*1"), 1);
  EXPECT_EQ(window.property("tag").toInt(), 1);
  EXPECT_FALSE(window.isVisible());
  // "one" is not a number, so the string ends there and the test command after it shows no
  // message.
  stract->RunAction("form_close*one//test*not run");
  EXPECT_EQ(messages.Texts(), QStringList({"\"one\" — не целое число"}));
}

TEST_F(Commands, FormCloseWithoutAResultEndsTheProgram) {
  Build("[main]\ntype=form\n");
  window.show();
  QEventLoop programLoop;
  QTimer::singleShot(0, &window, [&] { stract->RunAction("form_close"); });
  // A fallback: if form_close does not end the loop, it ends with 99 after five seconds and the
  // test fails instead of hanging.
  QTimer::singleShot(5000, &programLoop, [&] { programLoop.exit(99); });
  EXPECT_EQ(programLoop.exec(), 0);
  EXPECT_FALSE(window.isVisible());
  // The application's own loop clears the quit request, so later loops run again.
  QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
}

TEST_F(Commands, FormShowOpensADialogFromItsOwnFileAndDestroysItWhenItCloses) {
  dir.Write("struct_dialog.txt",
            "[dlg]\ntype=form\ncaption=Диалог\n[inside]\ntype=fake_item\n"
            "[keys]\ntype=hot_key\nclose=F9*form_close*2\n");
  Build("[main]\ntype=form\ncaption=Главное\n");
  QString dialogCaption;
  bool insideBuilt = false;
  // form_show does not return until its dialog closes, so the dialog is examined from a timer that
  // fires inside its loop. An ASSERT in here leaves only the lambda, not the test.
  QTimer::singleShot(0, &window, [&] {
    const auto dialogs = window.findChildren<TfrmFORM*>();
    ASSERT_EQ(dialogs.size(), 1);
    dialogCaption = dialogs[0]->windowTitle();
    insideBuilt = dialogs[0]->findChild<QWidget*>("inside") != nullptr;
    dialogs[0]->FormKeyDown(Qt::Key_F9, Qt::NoModifier);  // runs in the dialog's own interpreter
  });
  // "after" is recorded once the F9 action has closed the dialog, which shows that a form_show
  // does not end its string.
  stract->RunAction("form_show*struct_dialog.txt//rec*after");
  EXPECT_EQ(dialogCaption, "Диалог");
  EXPECT_TRUE(insideBuilt);
  EXPECT_EQ(Calls(), QStringList({"after|"}));
  EXPECT_TRUE(window.findChildren<TfrmFORM*>().isEmpty());
  EXPECT_EQ(window.windowTitle(), "Главное");
  // Without a file name nothing opens and nothing is reported.
  stract->RunAction("form_show");
  EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join('\n').toStdString();
}

// Windows whose structure files show one another: a window already on its way is refused with the
// chain that led to it, and what was opened before closes normally.
struct WindowChainCase {
  const char* action;  // run in the main window, struct_test.txt
  int windowsShown;
  const char* message;
};

// Runs chains of modal windows without a user, by closing each one from a timer.
class WindowChain : public Commands, public testing::WithParamInterface<WindowChainCase> {
 protected:
  // Closes each window as it is shown and counts them.
  int RunClosingWindows(const QString& action) {
    // Captured by reference by the timer's handler, which can run only while RunAction is inside a
    // window's loop.
    int shown = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&shown] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* form = qobject_cast<TfrmFORM*>(widget);
        // A rejected window is no longer visible, so a later tick does not count it twice.
        if (form && form->isVisible()) {
          ++shown;
          form->reject();
        }
      }
    });
    // Has to start before RunAction, which blocks as long as a window is open; the ticks are
    // delivered by the windows' own loops.
    closer.start(5);
    stract->RunAction(action);
    return shown;
  }
};

TEST_P(WindowChain, AWindowBeingOpenedIsNotOpenedAgain) {
  const WindowChainCase& c = GetParam();
  dir.Write("struct_loop.txt", "[loop]\ntype=form\naction=form_show*struct_loop.txt\n");
  dir.Write("struct_a.txt", "[a]\ntype=form\naction=form_show*struct_b.txt\n");
  // STRUCT_A.txt in capitals, and the backslash in the next file, check that a window is
  // recognised whatever the case or slash its name is written with.
  dir.Write("struct_b.txt", "[b]\ntype=form\naction=form_show*STRUCT_A.txt\n");
  dir.Write("sub/self.txt", "[s]\ntype=form\naction=form_show*sub\\self.txt\n");
  Build("[main]\ntype=form\n");
  EXPECT_EQ(RunClosingWindows(c.action), c.windowsShown);
  EXPECT_EQ(messages.Texts(), QStringList({QString::fromUtf8(c.message)}));
  // Refusing a window must not leave the earlier ones behind: all of them have been destroyed by
  // now.
  EXPECT_TRUE(window.findChildren<TfrmFORM*>().isEmpty());
}

// The chain starts with the main window's own file, so showing struct_test.txt is refused with no
// window opened. For struct_a.txt two windows open, a and b, before b asks for a again. The first
// line of a message is the file whose window made the request, or the main window's, and the
// refused name appears as it was written.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowChain,
    testing::Values(WindowChainCase{"form_show*struct_loop.txt", 1,
                                    "struct_loop.txt\r\nform_show. Окно struct_loop.txt уже открывается: "
                                    "struct_test.txt → struct_loop.txt → struct_loop.txt"},
                    WindowChainCase{"form_show*struct_a.txt", 2,
                                    "struct_b.txt\r\nform_show. Окно STRUCT_A.txt уже открывается: "
                                    "struct_test.txt → struct_a.txt → struct_b.txt → STRUCT_A.txt"},
                    WindowChainCase{"form_show*sub/self.txt", 1,
                                    "sub/self.txt\r\nform_show. Окно sub\\self.txt уже открывается: "
                                    "struct_test.txt → sub/self.txt → sub\\self.txt"},
                    WindowChainCase{"form_show*struct_test.txt", 0,
                                    "struct_test.txt\r\nform_show. Окно struct_test.txt уже открывается: "
                                    "struct_test.txt → struct_test.txt"}));

// A chain of distinct files still ends: the windows it may nest are counted.
TEST_F(WindowChain, WindowsOpenedFromOneAnotherAreBounded) {
  // Forty files are well over the limit of 16, so the chain is ended by the count and not by a
  // missing file.
  for (int i = 0; i < 40; ++i)
    dir.Write(QStringLiteral("struct_%1.txt").arg(i),
              QStringLiteral("[w]\ntype=form\naction=form_show*struct_%1.txt\n").arg(i + 1).toUtf8());
  Build("[main]\ntype=form\n");
  // struct_0.txt to struct_15.txt make 16 windows; the request for struct_16.txt comes from the
  // last of them and is refused.
  EXPECT_EQ(RunClosingWindows("form_show*struct_0.txt"), 16);
  ASSERT_EQ(messages.Texts().size(), 1);
  EXPECT_TRUE(messages.Texts()[0].startsWith(
      "struct_15.txt\r\nform_show. Окно struct_16.txt не открыто: больше 16 окон открыты одно из другого: "
      "struct_test.txt → struct_0.txt → "))
      << messages.Texts()[0].toStdString();
}

// A file that is missing says so, and no blank window waits to be closed.
TEST_F(WindowChain, AMissingFileOpensNoWindow) {
  Build("[main]\ntype=form\n");
  // No window is shown, yet the string continues to "rec*after".
  EXPECT_EQ(RunClosingWindows("form_show*nosuch.txt//rec*after"), 0);
  EXPECT_EQ(Calls(), QStringList({"after|"}));
  EXPECT_EQ(messages.Texts(), QStringList({"Не найден файл \r\nnosuch.txt",
                                           "Нету данных в nosuch.txt. Это безусловно End..."}));
}

// The dialog's "both" is hidden and the main window's shown: aim_visible skips the dialog's alone.
TEST_F(Commands, ADialogsCommandActsOnItsOwnObjectElseOnTheOpenersAndAMissIsReportedOnce) {
  // The F9 action tries each case in turn: "own" is in the dialog, "opener" only in the main
  // window, "both" in each, "nowhere" in neither. It ends with form_close*1, without which the
  // blocking form_show would not return.
  dir.Write("struct_dialog.txt",
            "[dlg]\ntype=form\n[own]\ntype=fake_button\n[both]\ntype=fake_button\nvisible=0\n"
            "[keys]\ntype=hot_key\n"
            "close=F9*aim*own*1//aim*opener*2//aim_visible*both*3//aim*nowhere*4//form_close*1\n");
  Build("[main]\ntype=form\n[opener]\ntype=fake_button\n[both]\ntype=fake_button\n");
  // Makes the main window's "both" visible, so its missing call shows that the search stopped at
  // the dialog's hidden one.
  window.show();
  QTimer::singleShot(0, &window, [&] {
    const auto dialogs = window.findChildren<TfrmFORM*>();
    ASSERT_EQ(dialogs.size(), 1);
    dialogs[0]->FormKeyDown(Qt::Key_F9, Qt::NoModifier);
  });
  stract->RunAction("form_show*struct_dialog.txt");
  EXPECT_EQ(Calls(), QStringList({"aim own|1", "aim opener|2"}));
  // Reported by the dialog, whose file heads the message.
  EXPECT_EQ(messages.Texts(), QStringList({"struct_dialog.txt\r\nGetComponent. Не найден контрол: nowhere"}));
  // The opener does not reach into the windows it opened.
  stract->RunAction("aim*own*5");
  EXPECT_EQ(Calls().size(), 2);
}

// Shows popup menus at known places. The button's action names "elsewhere" as the place to drop
// from, so a click can tell the clicked button from the named one.
class MenuShow : public Commands {
 protected:
  void SetUp() override {
    Commands::SetUp();
    Build(R"(
[main]
type=form
width=400
height=300
[button]
type=fake_button
left=30
top=40
width=80
height=25
action=menu_show*menu*elsewhere
[speed]
type=fake_sp_button
left=200
top=100
width=20
height=18
[elsewhere]
type=fake_button
left=250
top=150
height=10
[menu]
type=pop_menu
caption=Один;Два
action=nil;nil
)");
    // Moved off the screen's corner so that window and screen coordinates differ and a missing
    // conversion would show.
    window.move(50, 50);
    window.show();
    menu = Find<TSkPopMenu>("menu");
  }
  void TearDown() override {
    // A popup may still be open at the end of a test; it is closed while the window built for it
    // still exists.
    menu->hide();
    Commands::TearDown();
  }
  // The control's lower left corner on the screen: for "speed", 18 high, it is the point (0, 18)
  // in the button's own coordinates, mapped to global ones.
  QPoint Below(const char* name) {
    QWidget* control = stract->GetControl(name);
    return control->mapToGlobal(QPoint(0, control->height()));
  }
  TSkPopMenu* menu = nullptr;
};

TEST_F(MenuShow, WithoutAPositionTheMenuDropsFromTheNamedButtonOrSpeedButton) {
  stract->RunAction("menu_show*menu*button");
  EXPECT_TRUE(menu->isVisible());
  EXPECT_EQ(menu->pos(), Below("button"));
  // Closed first, so that the next position comes from a new showing.
  menu->hide();
  stract->RunAction("menu_show*menu*SPEED");
  EXPECT_EQ(menu->pos(), Below("speed"));
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(MenuShow, FromAClickTheMenuDropsFromTheClickedButton) {
  stract->ControlEvent(stract->GetControl("button"));
  EXPECT_TRUE(menu->isVisible());
  // The menu hangs below the clicked button although its action names "elsewhere": the sender's
  // position wins over the name.
  EXPECT_EQ(menu->pos(), Below("button"));
}

TEST_F(MenuShow, MissingNamesAreReported) {
  stract->RunAction("menu_show*menu*ghost");
  stract->RunAction("menu_show*no_menu");
  // A missing place is reported by menu_show itself as a plain message, while a missing menu gives
  // the general lookup error with its file heading.
  EXPECT_EQ(messages.Texts(), QStringList({"menu_show. Не найден контрол ghost",
                                           ErrorText("GetComponent. Не найден контрол: no_menu")}));
  EXPECT_EQ(messages.Messages()[0].kind, MessageKind::Plain);
}

TEST_F(Commands, FormMaxiTogglesTheFrameAndFormMiniMinimizes) {
  Build("[main]\ntype=form\n");
  stract->RunAction("form_maxi");
  EXPECT_TRUE(window.IsFrameMaximized());
  // The same command in capitals, and a second call, which undoes the first.
  stract->RunAction("FORM_MAXI");
  EXPECT_FALSE(window.IsFrameMaximized());
  window.show();
  stract->RunAction("form_mini");
  EXPECT_TRUE(window.windowState() & Qt::WindowMinimized);
}

// Waits for a file that a started program writes.
QByteArray WaitForFile(const QString& path) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 5000) {
    QFile file(path);
    if (file.exists() && file.open(QIODevice::ReadOnly)) {
      const QByteArray bytes = file.readAll();
      // The script prints END last, so a file caught half written is read again rather than
      // compared.
      if (bytes.endsWith("END\n")) return bytes;
    }
    // Lets Qt handle events for up to 20 ms between attempts.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  // After five seconds the result is empty, and the caller's comparison fails.
  return {};
}

TEST_F(Commands, RunStartsTheProgramInItsFolderWithArgumentsNoShellReads) {
  // Prints its working folder and then each argument in brackets, so the places where the
  // arguments were split can be read from the output.
  const QString script = dir.Write("tools/Echo.sh",
                                   "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; "
                                   "echo END; } > \"$(dirname \"$0\")/out.txt\"\n");
  QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  Build("[main]\ntype=form\n");
  // The path reaches tools/Echo.sh in spite of its case and backslash. The arguments are split at
  // spaces, and quotes only hold words together: "two words";ls becomes the single argument two
  // words;ls.
  stract->RunAction("run*TOOLS\\echo.sh*one $(touch pwned) \"two words\";ls");
  const QByteArray out = WaitForFile(dir.Path() + "tools/out.txt");
  // pwd may print the folder with symbolic links resolved, so the expected path is resolved as
  // well.
  const QString folder = QDir(dir.Path() + "tools").canonicalPath();
  EXPECT_EQ(out, (folder + "\n[one]\n[$(touch]\n[pwned)]\n[two words;ls]\nEND\n").toUtf8());
  // Had a shell read the arguments, touch would have created this file in the working folder; the
  // program's folder and the fixture's are both checked.
  EXPECT_FALSE(QFile::exists(dir.Path() + "tools/pwned"));
  EXPECT_FALSE(QFile::exists(dir.Path() + "pwned"));
  stract->RunAction("run*missing.sh");
  EXPECT_EQ(messages.Texts(), QStringList({"run. Не удалось запустить " + dir.Path() + "missing.sh"}));
}

}  // namespace
