// The skinned window: frame states, key preview, dragging and sizing, maximizing, the notebook,
// the system menu, opening effects.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

#include "TempDir.h"
#include "pack/gPack.h"
#include "platform/Messages.h"
#include "structure/SkinnedFrame.h"
#include "structure/skForm.h"
#include "structure/skPopMenu.h"
#include "structure/uFORM.h"
#include "util/uUtils.h"

namespace {

// Table cases print as their name.
template <class Case>
requires requires(const Case& c) { c.name; }
// gtest finds this printer by argument-dependent lookup, so it has to sit in the same namespace as
// the case structs. The requires clause keeps it to types with a name member; the bool parameter
// of UnattendedModal still prints as gtest prints it.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Delivers the press straight to the target and returns once it has been handled, so the checks
// can follow at once and the target needs no focus. Only a press is sent, no release. A line edit
// inserts the event's text, not its key code, so pass text when the typed character matters.
void SendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(target, &press);
}

// The local point stays the same during a drag; only globalOffset tells how far the mouse has
// travelled. As in real Qt events, a move names no button of its own but lists the held one, and a
// release lists none as held.
void SendMouse(QWidget* target, QEvent::Type type, const QPoint& local, const QPoint& globalOffset = {},
               Qt::MouseButton button = Qt::LeftButton) {
  // Worked out from the target's present position on each call. Once a move has shifted the window
  // by the offset, the release that follows reports a point shifted by that offset again, so the
  // expected positions in the drag tests rely on the release not moving the window.
  const QPoint global = target->mapToGlobal(local) + globalOffset;
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent event(type, QPointF(local), QPointF(global), type == QEvent::MouseMove ? Qt::NoButton : button,
                    held, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

// Press at a point, move the mouse by an offset with the button held, release.
void Drag(QWidget* target, const QPoint& local, const QPoint& offset,
          Qt::MouseButton button = Qt::LeftButton) {
  SendMouse(target, QEvent::MouseButtonPress, local, {}, button);
  SendMouse(target, QEvent::MouseMove, local, offset, button);
  SendMouse(target, QEvent::MouseButtonRelease, local, offset, button);
}

// Searches all descendants of the caption bar by object name. The result is null when nothing has
// that name, and the tests use it unchecked, so renaming a button makes them crash instead of
// failing.
QToolButton* BorderIcon(const TSkForm& form, const char* name) {
  return form.CaptionBar()->findChild<QToolButton*>(QString::fromLatin1(name));
}

// Base of most tests here: a form of known size and position that is not yet shown. The values
// matter to later tables: the sizing cases count from 400 x 300 and the slide effects must end at
// (40, 50). Setting a position also keeps the form from being centred when it is shown.
class FormFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    form.resize(400, 300);
    form.move(40, 50);
    // Records the text of each action so that a test can compare the whole list, including that it
    // stayed empty.
    form.ActionHook = [this](const RHelpAction& action) { actions.append(action.action); };
  }
  // A notebook with pages 0 and 1 and page 0 shown.
  void MakeTwoPages() {
    // This already creates page 0. AddPage then makes its new page the active one, which is why
    // page 0 has to be selected again at the end.
    form.EnsureNotebook();
    form.AddPage(QStringLiteral("p1"));
    form.SetActivePage(0);
  }
  // Makes a new edit on each call, owned by the page. Keys are sent to it rather than to the form,
  // to show that the form sees them before the focused control does.
  QLineEdit* EditOn(int page) { return new QLineEdit(form.Page(page)); }

  TSkForm form;
  QStringList actions;
  platform::MessageCapture messages;
};

// ---- frame states

struct FrameStateCase {
  const char* name;
  // Setter calls run in order on a fresh form, so a case can check how one setting acts on what an
  // earlier one left behind.
  std::function<void(TSkForm&)> apply;
  // The table fills these by position, in this order; a new flag in the middle would shift the
  // values of all the cases.
  bool sizeable, maximizeIcon, minimizeIcon, escCloses, helpIcon;
};

class FrameStates : public ::testing::TestWithParam<FrameStateCase> {};

// The form is never shown, so isVisible would be false for every icon. isVisibleTo asks instead
// whether the icon would appear if the form did.
TEST_P(FrameStates, FollowTheFormKeys) {
  const FrameStateCase& c = GetParam();
  TSkForm form;
  c.apply(form);
  EXPECT_EQ(form.IsSizeable(), c.sizeable);
  EXPECT_EQ(form.HasMaximizeIcon(), c.maximizeIcon);
  EXPECT_EQ(form.HasMinimizeIcon(), c.minimizeIcon);
  EXPECT_EQ(form.EscCloses, c.escCloses);
  EXPECT_EQ(form.HasHelpIcon(), c.helpIcon);
  // The caption bar shows exactly the icons the state asks for; close is always there.
  EXPECT_EQ(BorderIcon(form, "but_max")->isVisibleTo(&form), c.maximizeIcon);
  EXPECT_EQ(BorderIcon(form, "but_min")->isVisibleTo(&form), c.minimizeIcon);
  EXPECT_EQ(BorderIcon(form, "but_help")->isVisibleTo(&form), c.helpIcon);
  EXPECT_TRUE(BorderIcon(form, "but_close")->isVisibleTo(&form));
}

// The two-step cases show that the setters are not simple opposites. SetDialog(true) drops sizing
// and both icons and turns EscCloses on; a later SetSizeable(true) brings back sizing and the
// maximize icon, but the minimize icon stays off and Esc still closes. The last argument builds
// the test names, which gtest requires to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, FrameStates,
    ::testing::Values(
        FrameStateCase{"Default", [](TSkForm&) {}, true, true, true, false, false},
        FrameStateCase{"DialogTrue", [](TSkForm& f) { f.SetDialog(true); }, false, false, false, true, false},
        FrameStateCase{"DialogFalseAfterTrue", [](TSkForm& f) { f.SetDialog(true), f.SetDialog(false); },
                       true, true, true, false, false},
        FrameStateCase{"SizeFalse", [](TSkForm& f) { f.SetSizeable(false); }, false, false, true, false,
                       false},
        FrameStateCase{"SizeTrueAfterFalse", [](TSkForm& f) { f.SetSizeable(false), f.SetSizeable(true); },
                       true, true, true, false, false},
        FrameStateCase{"SizeTrueAfterDialog", [](TSkForm& f) { f.SetDialog(true), f.SetSizeable(true); },
                       true, true, false, true, false},
        FrameStateCase{"HelpButton", [](TSkForm& f) { f.SetHelpButton(true); }, true, true, true, false,
                       true},
        FrameStateCase{"HelpButtonOff", [](TSkForm& f) { f.SetHelpButton(true), f.SetHelpButton(false); },
                       true, true, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- keys

TEST_F(FormFixture, EscClosesOnlyWithEscCloseAndEnterPressesNoDefaultButton) {
  for (const bool escCloses : {false, true}) {
    // A new window for each pass, because Esc closes it in the second one.
    TSkForm window;
    window.EscCloses = escCloses;
    window.EnsureNotebook();
    auto* edit = new QLineEdit(window.Page(0));
    auto* button = new QPushButton(QStringLiteral("OK"), window.Page(0));
    // A QDialog clicks its default button on Return. Marking the button this way makes the zero
    // clicks below meaningful.
    button->setDefault(true);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    window.show();
    SendKey(edit, Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(clicks, 0);
    SendKey(edit, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(window.isVisible(), !escCloses) << "esc_close " << escCloses;
  }
}

struct HotKeyCase {
  const char* name;
  // Each registration: the hot-key text and the page shown while it is registered (-1: before
  // the window has a notebook).
  std::vector<std::pair<QString, int>> registrations;
  // The page that is active when the key is pressed, which may differ from the page an entry was
  // registered on.
  int shownPage;
  int key;
  Qt::KeyboardModifiers modifiers;
  QStringList expected;
};

class HotKeyPages : public FormFixture, public ::testing::WithParamInterface<HotKeyCase> {};

// Registers in two passes: first the entries with page -1, before any notebook exists, then the
// rest, each with its own page active. So the order in the table is not always the order of
// registration. In PageEntryBeforeEveryPageEntry the list names F5*page first, but F5*every is
// registered before it and wins on page 1.
TEST_P(HotKeyPages, MatchThroughKeysSentToAControl) {
  const HotKeyCase& c = GetParam();
  for (const auto& [text, page] : c.registrations)
    if (page < 0) form.RegisterHotKey(text);
  MakeTwoPages();
  for (const auto& [text, page] : c.registrations) {
    if (page < 0) continue;
    form.SetActivePage(page);
    form.RegisterHotKey(text);
  }
  // The registrations leave their last page active, so the page to test has to be selected after
  // them.
  form.SetActivePage(c.shownPage);
  SendKey(EditOn(c.shownPage), c.key, c.modifiers);
  EXPECT_EQ(actions, c.expected);
}

const Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;

// An entry made before the notebook answers on both pages, one made on a page answers only there,
// and the first match wins. Modifiers must be equal, not just included: Ctrl+Shift+P does not run
// Ctrl+P. The action is all that follows the first star, so html_print*html keeps its own star.
INSTANTIATE_TEST_SUITE_P(
    Pages, HotKeyPages,
    ::testing::Values(
        HotKeyCase{"BeforeNotebookOnPage0", {{"Ctrl+P*print", -1}}, 0, Qt::Key_P, kCtrl, {"print"}},
        HotKeyCase{"BeforeNotebookOnPage1", {{"Ctrl+P*print", -1}}, 1, Qt::Key_P, kCtrl, {"print"}},
        HotKeyCase{"Page1EntryWhilePage0Shown", {{"Ctrl+P*print", 1}}, 0, Qt::Key_P, kCtrl, {}},
        HotKeyCase{"Page1EntryWhilePage1Shown", {{"Ctrl+P*print", 1}}, 1, Qt::Key_P, kCtrl, {"print"}},
        HotKeyCase{"FirstOfTwoOnOnePage", {{"F5*first", 0}, {"F5*second", 0}}, 0, Qt::Key_F5, {}, {"first"}},
        HotKeyCase{"PageEntryBeforeEveryPageEntry",
                   {{"F5*page", 1}, {"F5*every", -1}},
                   1,
                   Qt::Key_F5,
                   {},
                   {"every"}},
        HotKeyCase{"SmallLetters", {{"ctrl+p*html_print*html", 0}}, 0, Qt::Key_P, kCtrl, {"html_print*html"}},
        HotKeyCase{"OtherModifiers", {{"Ctrl+P*print", 0}}, 0, Qt::Key_P, kCtrl | Qt::ShiftModifier, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both presses carry text the edit would insert. The registered A runs its action and is
// swallowed, while B passes through, so the edit ends up with "b" and not "ab".
TEST_F(FormFixture, AHotKeyIsTakenFromTheControlOtherKeysReachIt) {
  form.EnsureNotebook();
  form.RegisterHotKey(QStringLiteral("A*letter_a"));
  QLineEdit* edit = EditOn(0);
  SendKey(edit, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  SendKey(edit, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
  EXPECT_EQ(actions, QStringList{"letter_a"});
  EXPECT_EQ(edit->text(), QStringLiteral("b"));
}

struct RestartCase {
  const char* name;
  int key;
  Qt::KeyboardModifiers modifiers;
  bool restarts;
};

// Replaces starting a program and ending this one with recorders, so the restart key can be
// pressed inside the test program. The two overrides are declared after opened and ended, and are
// therefore destroyed before the data their lambdas write to.
class RestartKeys : public FormFixture, public ::testing::WithParamInterface<RestartCase> {
 protected:
  // One "file|parameters|verb" text for each call. With no parameters two bars meet, as in
  // "path||open".
  QStringList opened;
  int ended = 0;
  const TSkForm::ShellOpenSeam::Override shellRecorder{TSkForm::ShellOpen,
                                                       [this](const QString& file, const QString& parameters,
                                                              const QString& verb) {
                                                         opened.append(file + '|' + parameters + '|' + verb);
                                                         return true;
                                                       }};
  const TSkForm::EndInstanceSeam::Override endCounter{TSkForm::EndInstance, [this] { ++ended; }};
};

TEST_P(RestartKeys, OnlyCtrlAltQStartsTheProgramAgainAndEndsThisOne) {
  const RestartCase& c = GetParam();
  form.EnsureNotebook();
  SendKey(EditOn(0), c.key, c.modifiers);
  if (c.restarts) {
    EXPECT_EQ(opened, QStringList{QCoreApplication::applicationFilePath() + "||open"});
    EXPECT_EQ(ended, 1);
  } else {
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(ended, 0);
  }
}

const Qt::KeyboardModifiers kCtrlAlt = Qt::ControlModifier | Qt::AltModifier;

INSTANTIATE_TEST_SUITE_P(Modifiers, RestartKeys,
                         ::testing::Values(RestartCase{"CtrlAltQ", Qt::Key_Q, kCtrlAlt, true},
                                           RestartCase{"CtrlAltShiftQ", Qt::Key_Q,
                                                       kCtrlAlt | Qt::ShiftModifier, false},
                                           RestartCase{"CtrlQ", Qt::Key_Q, Qt::ControlModifier, false},
                                           RestartCase{"AltQ", Qt::Key_Q, Qt::AltModifier, false},
                                           RestartCase{"CtrlAltW", Qt::Key_W, kCtrlAlt, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RestartKeys, TheRestartKeepsTheCourseFolderItWasStartedFor) {
  // RestartParameters is static and outlives this form, so it is cleared again below; otherwise
  // the "||open" expected by the other restart test would depend on the order of the tests.
  TSkForm::RestartParameters = QStringLiteral("--course \"/opt/my course\"");
  form.EnsureNotebook();
  SendKey(EditOn(0), Qt::Key_Q, kCtrlAlt);
  TSkForm::RestartParameters.clear();
  EXPECT_EQ(opened,
            QStringList{QCoreApplication::applicationFilePath() + "|--course \"/opt/my course\"|open"});
}

// Adds a temporary program folder in which the structure file is looked up. It derives from
// RestartKeys because opening the file for editing goes through the same recorded shell call.
class EditShortcut : public RestartKeys {
 protected:
  void SetUp() override {
    RestartKeys::SetUp();
    // Pack and program folder are global state, so both are set here before each test, whatever an
    // earlier test left. TearDown resets the folder while the temporary directory still exists,
    // since dir is destroyed only with the fixture.
    ClosePack();
    SetProgramFolder(dir.Path());
    form.StructureFileName = QStringLiteral("struct_test.txt");
    form.EnsureNotebook();
  }
  void TearDown() override {
    SetProgramFolder({});
    RestartKeys::TearDown();
  }
  TempDir dir;
};

TEST_F(EditShortcut, OpensTheStructureFileFoundOnDisk) {
  // The form asks for struct_test.txt, but the file is written as Struct_Test.txt. The lookup must
  // ignore case, also on a file system that does not, and must open the path as it is spelled on
  // disk.
  const QString path = dir.Write(QStringLiteral("Struct_Test.txt"), "[main]\r\ntype=form\r\n");
  SendKey(EditOn(0), Qt::Key_E, kCtrlAlt);
  EXPECT_EQ(opened, QStringList{path + "||open"});
  EXPECT_TRUE(messages.Messages().empty());
}

// No file is written to the folder here, so nothing is opened and the user gets exactly one
// message, which names the structure file and the pack.
TEST_F(EditShortcut, SaysSoWhenTheFileIsOnlyInThePack) {
  SendKey(EditOn(0), Qt::Key_E, kCtrlAlt);
  EXPECT_TRUE(opened.isEmpty());
  // ASSERT rather than EXPECT, because the next lines index the first text and must not run on an
  // empty list.
  ASSERT_EQ(messages.Texts().size(), 1);
  EXPECT_TRUE(messages.Texts()[0].contains(QStringLiteral("struct_test.txt")));
  EXPECT_TRUE(messages.Texts()[0].contains(QStringLiteral("пакете")));
}

TEST_F(EditShortcut, NeedsExactlyCtrlAndAlt) {
  SendKey(EditOn(0), Qt::Key_E, kCtrlAlt | Qt::ShiftModifier);
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_TRUE(messages.Messages().empty());
}

// ---- dragging and sizing (offscreen there is no system move, so the frame follows the mouse)

struct DragCase {
  const char* name;
  bool moving;
  bool maximized;
  Qt::MouseButton button;
  // The press goes to a label in the page's top left corner instead of to the bare page.
  bool onChildControl;
  bool moves;
};

class PageDrag : public FormFixture, public ::testing::WithParamInterface<DragCase> {};

// With Moving set, a left-button press on the bare page of a window that is not maximized drags
// it: from (40, 50) by (30, 20) to (70, 70). Each other case changes one of these conditions and
// must leave the position as it was.
TEST_P(PageDrag, MovesTheWindowOnlyWhenAllowed) {
  const DragCase& c = GetParam();
  form.Moving = c.moving;
  form.EnsureNotebook();
  auto* label = new QLabel(QStringLiteral("label"), form.Page(0));
  label->setGeometry(0, 0, 50, 20);
  form.show();
  // Maximizing moves the window, so it is done before the start position is read; the comparison
  // is then with the maximized position.
  if (c.maximized) form.ToggleMaximized();
  const QPoint start = form.pos();
  if (c.onChildControl)
    Drag(label, QPoint(5, 5), QPoint(30, 20), c.button);
  else
    Drag(form.Page(0), QPoint(100, 100), QPoint(30, 20), c.button);
  EXPECT_EQ(form.pos(), c.moves ? start + QPoint(30, 20) : start);
  // Holds for the cases that never began a drag as well: no case may leave the frame following the
  // mouse after the release.
  EXPECT_FALSE(form.Frame()->IsFollowingMouse());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageDrag,
    ::testing::Values(DragCase{"Moving", true, false, Qt::LeftButton, false, true},
                      DragCase{"NotMoving", false, false, Qt::LeftButton, false, false},
                      DragCase{"Maximized", true, true, Qt::LeftButton, false, false},
                      DragCase{"RightButton", true, false, Qt::RightButton, false, false},
                      DragCase{"PressOnAControl", true, false, Qt::LeftButton, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// DragMouseDown lets a control hand its own press over to the window. The moves still go to the
// label, so the frame must follow events sent to a different widget: (40, 50) becomes (25, 75).
TEST_F(FormFixture, DragMouseDownFromAControlMovesTheWindow) {
  form.Moving = true;
  form.EnsureNotebook();
  auto* label = new QLabel(QStringLiteral("label"), form.Page(0));
  form.show();
  const QPoint start = form.pos();
  SendMouse(label, QEvent::MouseButtonPress, QPoint(2, 2));
  form.DragMouseDown(Qt::LeftButton);  // what a label does with its press
  SendMouse(label, QEvent::MouseMove, QPoint(2, 2), QPoint(-15, 25));
  SendMouse(label, QEvent::MouseButtonRelease, QPoint(2, 2), QPoint(-15, 25));
  EXPECT_EQ(form.pos(), start + QPoint(-15, 25));
}

// With no notebook there is no page over the client area, so the frame gets the press itself and
// has to start the drag.
TEST_F(FormFixture, WithoutNotebookTheClientAreaItselfDrags) {
  form.Moving = true;
  form.show();
  const QPoint start = form.pos();
  Drag(form.Frame(), form.Frame()->ClientRect().center(), QPoint(9, 4));
  EXPECT_EQ(form.pos(), start + QPoint(9, 4));
}

TEST_F(FormFixture, CaptionBarMovesAndDoubleClickMaximizes) {
  form.show();
  const QPoint start = form.pos();
  Drag(form.CaptionBar(), QPoint(100, 5), QPoint(12, 7));
  EXPECT_EQ(form.pos(), start + QPoint(12, 7));
  QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(100, 5),
                    form.CaptionBar()->mapToGlobal(QPointF(100, 5)), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(form.CaptionBar(), &twice);
  EXPECT_TRUE(form.IsFrameMaximized());
}

struct SizingCase {
  const char* name;
  bool sizeable;
  QPoint offset;
  QSize expected;  // from 400 x 300
};

class BorderSizing : public FormFixture, public ::testing::WithParamInterface<SizingCase> {};

TEST_P(BorderSizing, TheLowerRightCornerFollowsTheMouse) {
  const SizingCase& c = GetParam();
  form.SetSizeable(c.sizeable);
  form.setMinimumSize(250, 150);
  form.show();
  const QPoint topLeft = form.pos();
  // Presses two pixels inside the corner, at (398, 298), where the border sizes both ways. An
  // offset of (40, 30) gives 440 x 330; one of (-1000, -1000) stops at the 250 x 150 minimum set
  // above.
  Drag(form.Frame(), QPoint(form.width() - 2, form.height() - 2), c.offset);
  EXPECT_EQ(form.size(), c.expected);
  EXPECT_EQ(form.pos(), topLeft);
}

INSTANTIATE_TEST_SUITE_P(Cases, BorderSizing,
                         ::testing::Values(SizingCase{"Grows", true, {40, 30}, {440, 330}},
                                           SizingCase{"StopsAtTheMinimum", true, {-1000, -1000}, {250, 150}},
                                           SizingCase{"NotSizeable", false, {40, 30}, {400, 300}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sizing from the left changes position and width together. The left edge goes from 40 to 20 and
// the width from 400 to 420, so the right edge stays in place; a plain move or a plain resize
// would fail the check.
TEST_F(FormFixture, TheLeftEdgeMovesTheWindowAndKeepsTheRightEdge) {
  form.show();
  const QRect before = form.geometry();
  Drag(form.Frame(), QPoint(1, form.height() / 2), QPoint(-20, 0));
  EXPECT_EQ(form.geometry(), before.adjusted(-20, 0, 0, 0));
}

// ---- maximizing

TEST_F(FormFixture, ToggleMaximizedAsksFirstThenFillsTheScreenAndRestores) {
  form.show();
  const QRect normal = form.geometry();
  QList<bool> maximizedWhenAsked;
  // Stores the state at the moment of the call, which shows that the hook runs before the change:
  // false when about to maximize, true when about to restore.
  form.MaximizeRequestHook = [this, &maximizedWhenAsked] {
    maximizedWhenAsked.append(form.IsFrameMaximized());
  };

  form.ToggleMaximized();
  EXPECT_TRUE(form.IsFrameMaximized());
  EXPECT_EQ(form.geometry(), form.screen()->availableGeometry());
  // The button carries the state as a dynamic property, which has to change with the window in
  // both directions.
  EXPECT_TRUE(BorderIcon(form, "but_max")->property("frameMaximized").toBool());
  EXPECT_EQ(form.Frame()->ClientRect().left(), 0) << "no border while maximized";

  form.ToggleMaximized();
  EXPECT_FALSE(form.IsFrameMaximized());
  EXPECT_EQ(form.geometry(), normal);
  EXPECT_FALSE(BorderIcon(form, "but_max")->property("frameMaximized").toBool());
  EXPECT_EQ(maximizedWhenAsked, (QList<bool>{false, true}));
}

TEST_F(FormFixture, TheMaximizeIconTogglesTheState) {
  form.show();
  BorderIcon(form, "but_max")->click();
  EXPECT_TRUE(form.IsFrameMaximized());
  BorderIcon(form, "but_max")->click();
  EXPECT_FALSE(form.IsFrameMaximized());
}

// ---- notebook and client area

TEST_F(FormFixture, PagesFillTheClientAreaBelowTheCaptionEvenWhileHidden) {
  form.EnsureNotebook();
  EXPECT_EQ(form.ActivePageIndex(), 0);
  EXPECT_EQ(form.AddPage(QStringLiteral("p1")), 1);
  EXPECT_EQ(form.ActivePageIndex(), 1);
  EXPECT_EQ(form.Page(1)->objectName(), QStringLiteral("p1"));

  form.resize(500, 420);
  // Qt holds back the resize event of a hidden widget until it is shown, so after the resize the
  // pages have to be brought up to date by this call.
  form.SyncClientGeometry();
  const QRect client = form.Frame()->ClientRect();
  // QRect::bottom is the last row inside the rectangle, so the client area begins one row further
  // down.
  EXPECT_EQ(client.top(), form.CaptionBar()->geometry().bottom() + 1);
  EXPECT_EQ(form.ClientSize(), client.size());
  EXPECT_LT(client.width(), 500);
  for (int page = 0; page < 2; ++page) EXPECT_EQ(form.Page(page)->size(), client.size());

  form.SetHideCaption(true);
  // Hiding the caption also removes the border: the client area becomes the full 500 x 420, where
  // before it was narrower than 500.
  EXPECT_EQ(form.ClientSize(), QSize(500, 420));
  EXPECT_EQ(form.Page(0)->size(), QSize(500, 420));
  EXPECT_FALSE(form.CaptionBar()->isVisibleTo(&form));
}

TEST_F(FormFixture, WithoutNotebookThereIsNoActivePage) {
  EXPECT_EQ(form.ActivePageIndex(), -1);
  EXPECT_EQ(form.Page(0), nullptr);
}

// Three steps in a fixed order. The frame hook still finds the page at its old size, then the
// pages take the new client size, then SizeHook receives that size. Each hook must run exactly
// once for one resize.
TEST_F(FormFixture, ResizeTellsTheFrameHookBeforeThePagesFollowThenTheSizeHook) {
  form.EnsureNotebook();
  form.show();
  const QSize pageBefore = form.Page(0)->size();
  QList<QSize> pageSizesSeenByFrameHook;
  QList<QSize> sized;
  form.FrameResizedHook = [&] { pageSizesSeenByFrameHook.append(form.Page(0)->size()); };
  form.SizeHook = [&](int width, int height) { sized.append(QSize(width, height)); };
  form.resize(520, 380);
  EXPECT_EQ(pageSizesSeenByFrameHook, QList<QSize>{pageBefore});
  EXPECT_EQ(sized, QList<QSize>{form.ClientSize()});
  EXPECT_EQ(form.Page(0)->size(), form.ClientSize());
}

TEST_F(FormFixture, PaintingSuspensionIsCounted) {
  form.SuspendPainting();
  form.SuspendPainting();
  form.ResumePainting();
  EXPECT_FALSE(form.updatesEnabled());
  form.ResumePainting();
  EXPECT_TRUE(form.updatesEnabled());
  form.ResumePainting();  // one resume too many changes nothing
  // If the extra resume had taken the count to -1, this suspend would only bring it back to 0 and
  // painting would stay on.
  form.SuspendPainting();
  EXPECT_FALSE(form.updatesEnabled());
}

// ---- help icon, system menu

TEST_F(FormFixture, TheHelpIconRunsTheHelpActionAtTheCursor) {
  form.SetHelpButton(true);
  form.HelpAction = QStringLiteral("help*page.htm");
  RHelpAction received;
  // Replaces the fixture's hook, which keeps only the action text, because position and height are
  // checked too.
  form.ActionHook = [&](const RHelpAction& action) { received = action; };
  BorderIcon(form, "but_help")->click();
  EXPECT_EQ(received.action, QStringLiteral("help*page.htm"));
  EXPECT_EQ(received.height, 0);
  EXPECT_EQ(QPoint(received.left, received.top), QCursor::pos());
}

// The items are addressed by position: 0 restores, 1 minimizes, 2 maximizes, 3 closes. Item 1 is
// checked by its caption only. Restore is triggered after maximize, since it needs a maximized
// window to act on.
TEST_F(FormFixture, TheDefaultSystemMenuRestoresMinimizesMaximizesAndCloses) {
  TSkPopMenu* menu = form.SystemMenu();
  ASSERT_EQ(menu->ItemCount(), 4);
  const QStringList captions{menu->ItemAt(0)->text(), menu->ItemAt(1)->text(), menu->ItemAt(2)->text(),
                             menu->ItemAt(3)->text()};
  EXPECT_EQ(captions, (QStringList{"Восстановить", "Свернуть", "Развернуть", "Закрыть"}));
  form.show();
  menu->ItemAt(2)->trigger();
  EXPECT_TRUE(form.IsFrameMaximized());
  menu->ItemAt(0)->trigger();
  EXPECT_FALSE(form.IsFrameMaximized());
  menu->ItemAt(3)->trigger();
  EXPECT_FALSE(form.isVisible());
}

TEST_F(FormFixture, AStructureMenuReplacesTheSystemMenuUntilUnlinked) {
  TSkPopMenu* standard = form.SystemMenu();
  TSkPopMenu own(&form);
  form.SetSystemMenu(&own);
  EXPECT_EQ(form.SystemMenu(), &own);
  // Unlinking brings back the same standard menu object, not a new one. It is also done before own
  // goes out of scope, so the form is not left with a pointer to a destroyed menu.
  form.SetSystemMenu(nullptr);
  EXPECT_EQ(form.SystemMenu(), standard);
}

TEST_F(FormFixture, AltSpaceOpensTheSystemMenu) {
  form.EnsureNotebook();
  form.show();
  SendKey(EditOn(0), Qt::Key_Space, Qt::AltModifier);
  EXPECT_TRUE(form.SystemMenu()->isVisible());
  // Closes the popup so that it does not stay open when the test ends.
  form.SystemMenu()->hide();
}

// ---- opening effects

struct EffectCase {
  const char* name;
  QString effect;
  QByteArray property;  // empty: no animation
};

class OpeningEffects : public FormFixture, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(OpeningEffects, PlayHalfASecondAnimation) {
  const EffectCase& c = GetParam();
  form.Effect = c.effect;
  form.show();
  // The animation is looked up as a child of the form right after show, while it still exists and
  // long before its 500 ms are over.
  const QList<QPropertyAnimation*> animations = form.findChildren<QPropertyAnimation*>();
  if (c.property.isEmpty()) {
    EXPECT_TRUE(animations.isEmpty());
    return;
  }
  ASSERT_EQ(animations.size(), 1);
  const QPropertyAnimation* animation = animations[0];
  EXPECT_EQ(animation->propertyName(), c.property);
  EXPECT_EQ(animation->duration(), 500);
  EXPECT_NE(animation->startValue(), animation->endValue());
  // A slide has to end where the form was placed, at the (40, 50) from SetUp; the start point only
  // has to differ from it.
  if (c.property == "pos") {
    EXPECT_EQ(animation->endValue().toPoint(), QPoint(40, 50));
  }
}

// Effect names ignore case, as Slide_Bottom shows, and an unknown name opens the window without an
// animation instead of failing.
INSTANTIATE_TEST_SUITE_P(Names, OpeningEffects,
                         ::testing::Values(EffectCase{"None", QString(), {}},
                                           EffectCase{"Fade", "fade", "windowOpacity"},
                                           EffectCase{"SlideLeft", "slide_left", "pos"},
                                           EffectCase{"SlideBottom", "Slide_Bottom", "pos"},
                                           EffectCase{"Unknown", "twirl", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- placement, structure windows

TEST(FormPlacement, OpensCentredUnlessPlaced) {
  TSkForm centred;
  centred.resize(300, 200);
  centred.show();
  const QRect area = centred.screen()->availableGeometry();
  // Centring uses the available area and adds its top left corner, which need not be (0, 0). In an
  // 800 x 600 area at the origin, a 300 x 200 window would open at (250, 200).
  EXPECT_EQ(centred.pos(), area.topLeft() + QPoint((area.width() - 300) / 2, (area.height() - 200) / 2));

  TSkForm placed;
  placed.setGeometry(10, 20, 300, 200);
  placed.show();
  EXPECT_EQ(placed.pos(), QPoint(10, 20));
}

TEST(StructureWindow, HasTheDialogSizeColourAndFont) {
  TfrmFORM form;
  EXPECT_EQ(form.size(), QSize(783, 540));
  EXPECT_EQ(form.palette().color(QPalette::Window), form.palette().color(QPalette::Button));
  EXPECT_EQ(form.font().pointSize(), 8);
}

// In an unattended run a window is not waited for: exec reports it once and returns it rejected,
// whether it was shown before it was made modal (the reading window) or not.
class UnattendedModal : public testing::TestWithParam<bool> {};

TEST_P(UnattendedModal, ExecReportsTheWindowOnceAndRejectsIt) {
  const bool shownFirst = GetParam();
  const platform::MessageCapture messages;
  TfrmFORM form;
  form.setWindowTitle(QStringLiteral("О курсе"));
  bool finished = false;
  QObject::connect(&form, &QDialog::finished, [&finished] { finished = true; });
  // A way out if exec does wait: after five seconds the test fails and the reject ends the loop,
  // so the run does not hang. With the form as context, the timer is dropped when the form is
  // destroyed.
  QTimer::singleShot(5000, &form, [&form] {
    ADD_FAILURE() << "the window was waited for";
    form.reject();
  });
  {
    // Lives only in this block, so the unattended state covers show and exec but not the checks
    // after them.
    const platform::UnattendedRun run;
    if (shownFirst) {
      form.setWindowModality(Qt::ApplicationModal);
      form.show();
    }
    EXPECT_EQ(form.exec(), QDialog::Rejected);
  }
  EXPECT_TRUE(finished);
  EXPECT_FALSE(form.isVisible());
  // Compares the whole list, so a second report, for example one from show and another from exec,
  // would fail the test.
  EXPECT_EQ(messages.Texts(),
            QStringList{QStringLiteral("Окно «О курсе» закрыто без ответа: программа работает без пользователя")});
}

INSTANTIATE_TEST_SUITE_P(ShownFirstOrNot, UnattendedModal, testing::Bool());

}  // namespace
