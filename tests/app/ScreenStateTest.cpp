// The four screen states, object by object: each state entered from each of the four, with every
// driven object set beforehand to "on" and then to "off", so that an object a state leaves as it was
// shows that too; but_diary with and without a journal file.
#include <QFile>
#include <array>
#include <optional>

#include "SmallCourse.h"
#include "structure/skPopMenu.h"

namespace {

// The values index kStateNames, kEnterActions, kWindowEffects and the effects array of an
// RObjectRow, so the order start, test, report, journal must be the same in all of them.
enum TState { kStart, kTest, kReport, kJournal };
const char* const kStateNames[] = {"start", "test", "report", "journal"};
// The action that leads to each state, in TState order. The names mislead: test_go ends in the
// start state, while go_examen is what opens a test.
const char* const kEnterActions[] = {"test_go", "go_examen", "test_examen", "go_diary"};

// An empty optional stands for "as it was before": the checks resolve it with value_or() against
// the value that was set or noted beforehand.
constexpr std::optional<bool> kKeep = std::nullopt;
enum TJournalRule { kNotByJournal, kByJournal };

// What a state does to one label or button; kKeep: left as it was.
struct RObjectEffect {
  std::optional<bool> visible = kKeep;
  std::optional<bool> enabled = kKeep;
  std::optional<bool> down = kKeep;
  const char* caption = nullptr;             // labels; none: left as it was
  // With kByJournal, CheckObjects takes the journal flag and does not look at enabled, so a row
  // needs to set just one of the two.
  TJournalRule enabledRule = kNotByJournal;  // kByJournal: enabled exactly when the journal file exists
};

struct RObjectRow {
  const char* name;
  // Picks the accessor and the last check: a label is compared by its caption, a button by its
  // pressed state. A wrong flag would ask the structure for the wrong control type.
  bool label;
  std::array<RObjectEffect, 4> effects;  // start, test, report, journal
};

// Aggregate initialisation in member order: visible, enabled, down, caption, enabledRule. Members
// left out fall back to their defaults, so kShown demands visibility and expects the rest
// unchanged.
const RObjectEffect kShown{true};
const RObjectEffect kHidden{false};
const RObjectEffect kUnchanged{};
const RObjectEffect kHiddenAndEmptied{false, kKeep, kKeep, ""};
// The countdown shows the full time of the course's 5 minutes.
const RObjectEffect kShowsFullTime{true, kKeep, kKeep, "00:05:00"};

// but_print is missing here on purpose of the split: its enabled state follows the print mode and
// is checked in CheckWindow. A row added here is both preset by SetEveryObject and verified by
// CheckObjects.
const RObjectRow kObjects[] = {
    {"label_timer", true, {kHidden, kShowsFullTime, kHidden, kHidden}},
    {"label_title", true, {kHiddenAndEmptied, kHiddenAndEmptied, kUnchanged, kHiddenAndEmptied}},
    {"but_test_go", false, {kShown, kHidden, kUnchanged, kHidden}},
    {"but_no_test", false, {kHidden, kShown, kHidden, kHidden}},
    {"but_test_examen", false, {kHidden, kShown, kHidden, kHidden}},
    {"but_rep_test", false, {kHidden, kHidden, kShown, kHidden}},
    {"but_examen",
     false,
     {RObjectEffect{kKeep, kKeep, false}, RObjectEffect{kKeep, true, true}, RObjectEffect{kKeep, true, false},
      kUnchanged}},
    {"but_diary",
     false,
     {RObjectEffect{kKeep, kKeep, false, nullptr, kByJournal}, kUnchanged,
      RObjectEffect{kKeep, kKeep, kKeep, nullptr, kByJournal}, kUnchanged}},
    {"but_instruction",
     false,
     {RObjectEffect{kKeep, false}, RObjectEffect{kKeep, true}, kUnchanged, RObjectEffect{kKeep, true}}},
};

// What a state does beyond the labels and buttons.
struct RWindowEffect {
  bool testOpen;
  std::optional<bool> countdownRunning;
  std::optional<int> printMode;
  // Three outcomes in one field: true expects menu_html, false expects a null menu pointer, and
  // empty expects the menu that was set before the state was entered.
  std::optional<bool> journalMenu;  // true: menu_html, false: no pop-up menu
};
// One row per TState. The test row keeps the print mode and the journal row keeps the countdown,
// so their results depend on the state left: going from test to journal leaves the countdown
// running.
const RWindowEffect kWindowEffects[] = {
    {false, false, 2, false},
    {true, true, std::nullopt, kKeep},
    {false, false, 0, kKeep},
    {false, kKeep, 2, true},
};

class ScreenStates : public SmallCourse {
 protected:
  // SmallCourse::SetUp has already written the course with its default of one minute. It is
  // written again with five before the window opens, which is what makes the expected caption
  // 00:05:00.
  void SetUp() override {
    SmallCourse::SetUp();
    WriteCourse(5);
    OpenWindow();
  }

  // What the window holds before the state is entered.
  struct RBefore {
    // Noted before the second state is entered and used wherever a window effect is empty. The
    // menu pointer is borrowed from the window and just compared.
    bool countdownRunning;
    int printMode;
    QMenu* menu;
  };

  void Enter(TState state) { RunAndWait(QString::fromLatin1(kEnterActions[state])); }

  // Presets the objects to the opposite extremes over two passes. With one pass alone, a state
  // that keeps a button visible could not be told from one that shows it.
  void SetEveryObject(bool on) {
    for (const RObjectRow& row : kObjects) {
      QWidget* control = Stract().GetControl(QString::fromLatin1(row.name));
      control->setVisible(on);
      control->setEnabled(on);
      // The caption is a marker that no state is expected to set, and it does not depend on the
      // on/off pass. If it is still there afterwards, the state left the label's text alone.
      if (row.label) Label(row.name).SetFullCaption("vorher");
      if (!row.label) Button(row.name).SetPressed(on);
    }
  }

  // Brings the journal file into the wanted condition. ClearJournal is used to create a missing
  // file and gives an empty string on success; a file that already exists keeps its rows.
  void SetJournalFile(bool exists) {
    const QString file = JournalFile(window->Options().dirJournal);
    if (!exists) {
      QFile::remove(file);
    } else if (!QFile::exists(file)) {
      ASSERT_EQ(ClearJournal(window->Options().dirJournal), QString());
    }
  }

  // prior is the value SetEveryObject used, and it is the expected result for each property the
  // state keeps. journalExists must describe the file after the state was entered, not before.
  void CheckObjects(TState state, bool prior, bool journalExists) {
    for (const RObjectRow& row : kObjects) {
      SCOPED_TRACE(row.name);
      const RObjectEffect& effect = row.effects[state];
      QWidget* control = Stract().GetControl(QString::fromLatin1(row.name));
      // isHidden() reports the widget's own flag, whereas isVisible() would also depend on its
      // parents being shown.
      EXPECT_EQ(!control->isHidden(), effect.visible.value_or(prior)) << "visible";
      const bool enabled = effect.enabledRule == kByJournal ? journalExists : effect.enabled.value_or(prior);
      EXPECT_EQ(control->isEnabled(), enabled) << "enabled";
      if (row.label) {
        EXPECT_EQ(Label(row.name).FullCaption(),
                  QString::fromUtf8(effect.caption ? effect.caption : "vorher"))
            << "caption";
      } else {
        EXPECT_EQ(Button(row.name).isChecked(), effect.down.value_or(prior)) << "down";
      }
    }
  }

  void CheckWindow(TState state, const RBefore& before) {
    const RWindowEffect& effect = kWindowEffects[state];
    EXPECT_EQ(PageShown(), kStateNames[state]);
    EXPECT_EQ(window->TestOpen(), effect.testOpen);
    EXPECT_EQ(window->Timer().isActive(), effect.countdownRunning.value_or(before.countdownRunning));
    const int printMode = effect.printMode.value_or(before.printMode);
    EXPECT_EQ(window->PrintMode(), printMode);
    // Print mode 0 means a disabled button. Going from report to test keeps mode 0, so but_print
    // has to stay disabled there, while from start to test it keeps mode 2 and stays enabled.
    EXPECT_EQ(Button("but_print").isEnabled(), printMode != 0);
    QMenu* menu = effect.journalMenu ? (*effect.journalMenu ? Stract().Get<TSkPopMenu>("menu_html") : nullptr)
                                     : before.menu;
    EXPECT_EQ(Html().ContextMenu(), menu);
    EXPECT_TRUE(Html().NoSelect());
  }
};

// Runs 4 x 4 state pairs with 2 presets and 2 journal conditions, 64 passes on one window.
// SCOPED_TRACE names the failing combination.
TEST_F(ScreenStates, EveryStateFromEveryStateObjectByObject) {
  for (const TState from : {kStart, kTest, kReport, kJournal}) {
    for (const TState to : {kStart, kTest, kReport, kJournal}) {
      for (const bool prior : {true, false}) {
        for (const bool journalExists : {false, true}) {
          SCOPED_TRACE(
              QStringLiteral("%1 -> %2, objects %3, journal %4")
                  .arg(kStateNames[from], kStateNames[to], prior ? "on" : "off", journalExists ? "yes" : "no")
                  .toStdString());
          RunAndWait("go_examen");  // so that there is a test to check
          Enter(from);
          // Must be read after the first state is entered and before the second, since it supplies
          // the expected values for whatever the second state keeps.
          const RBefore before{window->Timer().isActive(), window->PrintMode(), Html().ContextMenu()};
          SetEveryObject(prior);
          // Comes after Enter(from), because entering the report state writes a journal row and
          // would bring back a file removed earlier.
          SetJournalFile(journalExists);
          Enter(to);
          CheckWindow(to, before);
          // Checking a test adds a row to the journal, so in the report state the file exists even
          // if it was removed just before.
          CheckObjects(to, prior, to == kReport || journalExists);
        }
      }
    }
  }
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
}

// No action is run here: these values are what OpenWindow alone leaves behind. They agree with the
// start entries of the tables above, with no journal in the fresh data folder.
TEST_F(ScreenStates, TheProgramStartsInTheStartState) {
  EXPECT_EQ(PageShown(), "start");
  EXPECT_FALSE(window->TestOpen());
  EXPECT_FALSE(window->Timer().isActive());
  EXPECT_EQ(window->PrintMode(), 2);
  EXPECT_EQ(Html().ContextMenu(), nullptr);
  EXPECT_TRUE(Html().NoSelect());
  for (const char* hidden : {"label_timer", "label_title", "but_no_test", "but_test_examen", "but_rep_test"})
    EXPECT_TRUE(Stract().GetControl(hidden)->isHidden()) << hidden;
  EXPECT_FALSE(Button("but_test_go").isHidden());
  EXPECT_FALSE(Button("but_instruction").isEnabled());
  EXPECT_FALSE(Button("but_diary").isEnabled()) << "no journal yet";
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
}

}  // namespace
