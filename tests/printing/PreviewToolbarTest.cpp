// The preview toolbar's rules against a fake toolbar: the groups and first presses, the click
// modes, the page layouts and fits, what each layout settles, the navigation buttons, and the
// commands of the tools.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

#include "QtPrinters.h"
#include "printing/PreviewToolbar.h"
#include "structure/Cursors.h"

namespace {

// The buttons of a structure file's toolbar, named by their commands, and a zoom selector or
// none. It keeps what the rules set, and the pressed buttons and selector at each relayout.
class FakeToolbar : public IPreviewToolbarControls {
 public:
  // The pressed tools must be among the tools: pressing a missing button is ignored, so without
  // the check a mistyped case would start from the wrong state and might still pass.
  FakeToolbar(const QString& tools, std::optional<int> selector, const QString& pressed = {})
      : selector_(selector) {
    for (const PreviewTool tool : ToolsOf(tools)) buttons_.try_emplace(tool);
    for (const PreviewTool tool : ToolsOf(pressed)) {
      EXPECT_TRUE(Has(tool)) << PreviewToolCommand(tool).toStdString();
      Press(tool, true);
    }
  }

  bool Has(PreviewTool tool) const override { return buttons_.contains(tool); }
  bool Pressed(PreviewTool tool) const override { return Has(tool) && buttons_.at(tool).pressed; }
  void Press(PreviewTool tool, bool down) override {
    // Calls for a button the toolbar lacks do nothing, here and in the setters below, so a partial
    // toolbar can be tested without the rules having to ask first. Pressed is likewise false for a
    // missing button.
    if (Has(tool)) buttons_[tool].pressed = down;
  }
  void Enable(PreviewTool tool, bool on) override {
    if (Has(tool)) buttons_[tool].enabled = on;
  }
  void SetGroup(PreviewTool tool, int group) override {
    if (Has(tool)) buttons_[tool].group = group;
  }
  bool HasSelector() const override { return selector_.has_value(); }
  // -1 stands both for no selector and for one without a chosen item; HasSelector tells the two
  // apart.
  int SelectorIndex() const override { return selector_.value_or(-1); }
  void SetSelectorIndex(int index) override {
    if (selector_) selector_ = index;
  }
  void SetPageCursors(int cursor) override { cursor_ = cursor; }
  // Only notes the state of the moment and does not settle the layout as SettleLayout would. The
  // expected strings therefore show the buttons just as the rule left them at that call.
  void Relayout() override {
    relayouts_ << QStringLiteral("selector %1: %2").arg(SelectorIndex()).arg(PressedTools());
  }

  // The commands of the pressed buttons, in the order of the tools.
  QString PressedTools() const {
    // An absent detail drops the button from the text, while an empty one lists its command alone.
    // Hence a pressed button maps to an empty string and a released one to nothing.
    return Describe([](const RButton& b) { return b.pressed ? QString() : std::optional<QString>(); });
  }
  // "command:group" of each button in a group.
  QString Groups() const {
    // Group 0 counts as no group and is left out; negative groups are listed like the others.
    return Describe(
        [](const RButton& b) { return b.group ? QString::number(b.group) : std::optional<QString>(); });
  }
  // Every button: "command:on" or "command:off" once its enabled state was set, its command alone before.
  QString Enabled() const {
    // Gives a string for each button, so none is dropped. A button whose state was not set shows
    // as its bare command, which lets a test tell "left alone" from "switched off".
    return Describe([](const RButton& b) { return b.enabled ? (*b.enabled ? "on" : "off") : QString(); });
  }
  std::optional<int> Selector() const { return selector_; }
  int Cursor() const { return cursor_; }
  QStringList Relayouts() const { return relayouts_; }

 private:
  struct RButton {
    bool pressed = false;
    // Empty until Enable is called, so that a missing call can be told from one that passed false.
    std::optional<bool> enabled;
    int group = 0;
  };

  static QList<PreviewTool> ToolsOf(const QString& commands) {
    QList<PreviewTool> tools;
    for (const QString& command : commands.split(' ', Qt::SkipEmptyParts)) {
      // An unknown command fails the test but is skipped, so the optional is not read while empty.
      const std::optional<PreviewTool> tool = PreviewToolOf(command);
      EXPECT_TRUE(tool) << command.toStdString();
      if (tool) tools << *tool;
    }
    return tools;
  }

  // The buttons the detail is given for, each as its command and, when not empty, ":" and the detail.
  QString Describe(const std::function<std::optional<QString>(const RButton&)>& detail) const {
    QStringList parts;
    for (const auto& [tool, button] : buttons_)
      if (const std::optional<QString> text = detail(button))
        parts << PreviewToolCommand(tool) + (text->isEmpty() ? QString() : QLatin1Char(':') + *text);
    return parts.join(' ');
  }

  // The map sorts by the enum value. The texts above thus come out in tool order whatever order a
  // case names its tools in, and the expected strings must follow that order.
  std::map<PreviewTool, RButton> buttons_;  // in the order of the tools
  std::optional<int> selector_;
  int cursor_ = 0;
  QStringList relayouts_;
};

// Lists the commands in enum order; the first test compares it with the joined commands, so a tool
// that is added or moved has to be changed here as well.
const QString kEveryTool = QStringLiteral(
    "first_page prev_page next_page last_page goto_page fit_page fit_width_page num_page print_zoom one_page "
    "two_page zoom_page move_page orient_page");

TEST(PreviewTools, EveryToolHasACommandOfItsOwnThatLeadsBackToIt) {
  QStringList commands;
  for (int index = 0; index < kPreviewToolCount; ++index) {
    const auto tool = PreviewTool(index);
    commands << PreviewToolCommand(tool);
    EXPECT_EQ(PreviewToolOf(commands.last()), tool) << commands.last().toStdString();
  }
  EXPECT_EQ(commands.join(' '), kEveryTool);
  // Near misses: a word that is part of a command, such as "zoom" or "first", must not match, and
  // neither must the empty string.
  for (const char* other : {"zoom", "print", "print_event", "resize_form", "first", ""})
    EXPECT_FALSE(PreviewToolOf(QString::fromLatin1(other))) << other;
}

TEST(PreviewToolbar, ArrangeGroupsOnlyWholePairsAndPressesTheirFirstTools) {
  struct RCase {
    const char* name;
    QString tools;
    QString groups;
    QString pressed;
    int cursor;
  };
  // A pair gets its shared group only when both buttons exist; one half alone stays ungrouped and
  // unpressed. The print size, page number and orientation buttons have no partner and get groups
  // of their own. The fit pair is grouped too, but neither of its buttons starts pressed. The
  // cursor stays 0 where zoom and move are not both there.
  const RCase cases[] = {
      {"every tool", kEveryTool,
       "fit_page:3 fit_width_page:3 num_page:-3 print_zoom:-2 one_page:2 two_page:2 zoom_page:1 move_page:1 "
       "orient_page:-1",
       "one_page zoom_page", kCursorZoom},
      {"one of each pair", "fit_page one_page zoom_page num_page", "num_page:-3", "", 0},
      {"the other of each pair", "fit_width_page two_page move_page print_zoom orient_page",
       "print_zoom:-2 orient_page:-1", "", 0},
      {"the pairs alone", "one_page two_page zoom_page move_page",
       "one_page:2 two_page:2 zoom_page:1 move_page:1", "one_page zoom_page", kCursorZoom},
      {"no toolbar", "", "", "", 0},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeToolbar controls(c.tools, 0);
    // A temporary is enough, since what is checked afterwards lives in the controls and not in the
    // rules object.
    TPreviewToolbar(controls).Arrange();
    EXPECT_EQ(controls.Groups(), c.groups);
    EXPECT_EQ(controls.PressedTools(), c.pressed);
    EXPECT_EQ(controls.Cursor(), c.cursor);
  }
}

TEST(PreviewToolbar, ClickModesPressTheirButtonsSetTheCursorAndDecideWhatAPressOnThePageDoes) {
  struct RCase {
    const char* name;
    QString tools;
    QString pressedBefore;
    std::function<void(TPreviewToolbar&)> choose;
    QString pressedAfter;
    int cursor;
    // What ClickMode answers after the choice. Print size wins over zoom when both are pressed,
    // and zoom over move. Zoom counts only on a toolbar that has the print size button, pressed or
    // not; without it the answer is None although zoom_page is down.
    PageClick click;
  };
  const auto zoom = [](TPreviewToolbar& t) { t.ChooseZoomMode(); };
  const auto move = [](TPreviewToolbar& t) { t.ChooseMoveMode(); };
  // Builds a chooser for either state. The inner lambda copies the flag, because it outlives this
  // call in the table.
  const auto printZoom = [](bool on) { return [on](TPreviewToolbar& t) { t.ShowPrintZoomMode(on); }; };
  const RCase cases[] = {
      {"zoom releases move and print size", kEveryTool, "print_zoom move_page", zoom, "zoom_page",
       kCursorZoom, PageClick::Zoom},
      {"move releases zoom and print size", kEveryTool, "print_zoom zoom_page", move, "move_page",
       kCursorHandOpened, PageClick::Drag},
      {"print size on keeps zoom pressed beside it", kEveryTool, "", printZoom(true), "print_zoom zoom_page",
       kCursorZoom, PageClick::PrintScale},
      {"print size off leaves zoom mode", kEveryTool, "print_zoom move_page", printZoom(false),
       "zoom_page move_page", kCursorZoom, PageClick::Zoom},
      {"without the print size button no press works", "zoom_page move_page", "", zoom, "zoom_page",
       kCursorZoom, PageClick::None},
      {"move without zoom", "print_zoom move_page", "", move, "move_page", kCursorHandOpened,
       PageClick::Drag},
      {"print size without zoom", "print_zoom", "", printZoom(true), "print_zoom", kCursorZoom,
       PageClick::PrintScale},
      {"nothing pressed after print size off", "print_zoom move_page", "print_zoom", printZoom(false), "",
       kCursorZoom, PageClick::None},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeToolbar controls(c.tools, 0, c.pressedBefore);
    TPreviewToolbar toolbar(controls);
    c.choose(toolbar);
    EXPECT_EQ(controls.PressedTools(), c.pressedAfter);
    EXPECT_EQ(controls.Cursor(), c.cursor);
    EXPECT_EQ(toolbar.ClickMode(), c.click);
    // Choosing a click mode moves no page, so it must not ask for a new layout.
    EXPECT_TRUE(controls.Relayouts().isEmpty());
  }
}

TEST(PreviewToolbar, LayoutsAndFitsChangeTheButtonsBetweenTheirRelayouts) {
  struct RCase {
    const char* name;
    std::optional<int> selector;
    QString pressedBefore;
    std::function<void(TPreviewToolbar&)> choose;
    // The order matters as much as the final state. For two pages the selector first goes to
    // manual with the old buttons still pressed, through two relayouts, and a third follows once
    // two_page has replaced them.
    QStringList relayouts;  // the selector and the pressed buttons at each
    QString pressedAfter;
  };
  // The click mode and navigation buttons are left out, because these rules are expected to touch
  // just the fit and page count pairs.
  const QString layouts = QStringLiteral("fit_page fit_width_page one_page two_page");
  const RCase cases[] = {
      {"two pages: the manual zoom first",
       0,
       "fit_page one_page",
       [](TPreviewToolbar& t) { t.ShowTwoPages(); },
       {"selector 2: fit_page one_page", "selector 2: fit_page one_page", "selector 2: two_page"},
       "two_page"},
      {"one page without a selector",
       std::nullopt,
       "fit_width_page two_page",
       [](TPreviewToolbar& t) { t.ShowOnePage(); },
       {"selector -1: one_page"},
       "one_page"},
      {"whole page shows one page",
       5,
       "fit_width_page two_page",
       [](TPreviewToolbar& t) { t.FitWholePage(); },
       {"selector 0: fit_page", "selector 0: fit_page"},
       "fit_page"},
      {"page width without a selector",
       std::nullopt,
       "fit_page one_page two_page",
       [](TPreviewToolbar& t) { t.FitPageWidth(); },
       {"selector -1: fit_width_page one_page", "selector -1: fit_width_page one_page"},
       "fit_width_page one_page"},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeToolbar controls(layouts, c.selector, c.pressedBefore);
    TPreviewToolbar toolbar(controls);
    c.choose(toolbar);
    EXPECT_EQ(controls.Relayouts(), c.relayouts);
    EXPECT_EQ(controls.PressedTools(), c.pressedAfter);
    // A substring search is enough, as no other command on this toolbar contains "two_page".
    EXPECT_EQ(toolbar.ShowsTwoPages(), c.pressedAfter.contains("two_page"));
  }
}

TEST(PreviewToolbar, EachLayoutSettlesTheButtonsAndTheSelectorFirst) {
  struct RCase {
    const char* name;
    QString tools;
    std::optional<int> selector;
    QString pressedBefore;
    QString pressedAfter;
    // Differs from the selector before in one row: -1 becomes 0. A toolbar without a selector must
    // stay without one.
    std::optional<int> selectorAfter;
    // The index handed on to the zoom choice. It is 0 when there is no selector, which hasSelector
    // then marks as not chosen by the user.
    int zoomIndex;
    bool twoPages;
  };
  const QString layouts = QStringLiteral("fit_page fit_width_page one_page two_page");
  const RCase cases[] = {
      {"manual zoom: one page pressed, no fit", layouts, 2, "fit_page", "one_page", 2, 2, false},
      {"page width presses its fit", layouts, 1, "fit_page one_page", "fit_width_page one_page", 1, 1, false},
      // The fit buttons do not follow while two pages show, and the fit then shows one page.
      {"whole page ends two pages", layouts, 0, "two_page", "one_page", 0, 0, false},
      // They follow the selector before an empty selector becomes the whole page.
      {"an empty selector chooses the whole page", layouts, -1, "fit_page one_page", "one_page", 0, 0, false},
      {"a fixed zoom keeps two pages", layouts, 4, "two_page", "two_page", 4, 4, true},
      {"without a selector two pages stay", layouts, std::nullopt, "two_page", "two_page", std::nullopt, 0,
       true},
      {"without one page two pages stay", "fit_page fit_width_page two_page", 0, "two_page", "two_page", 0, 0,
       true},
      {"without the width fit the whole page fit stays", "fit_page one_page two_page", 1, "fit_page one_page",
       "fit_page one_page", 1, 1, false},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeToolbar controls(c.tools, c.selector, c.pressedBefore);
    // The manual zoom passes through untouched in each case, even when the index picks another
    // zoom. 1.75 is exact in binary, so plain equality holds below.
    const RToolbarLayout layout = TPreviewToolbar(controls).SettleLayout(1.75);
    EXPECT_EQ(controls.PressedTools(), c.pressedAfter);
    EXPECT_EQ(controls.Selector(), c.selectorAfter);
    EXPECT_EQ(layout.zoom.hasSelector, c.selector.has_value());
    EXPECT_EQ(layout.zoom.index, c.zoomIndex);
    EXPECT_EQ(layout.zoom.manualZoom, 1.75);
    EXPECT_EQ(layout.twoPages, c.twoPages);
    // Settling happens as part of a layout, so asking for another one from here could go round in
    // circles.
    EXPECT_TRUE(controls.Relayouts().isEmpty());
  }
}

TEST(PreviewToolbar, NavigationButtonsFollowThePageAndFirstAndLastOnlyBesideTheirPartners) {
  struct RCase {
    QString tools;
    int page;
    int count;
    QString enabled;
  };
  const QString navigation = QStringLiteral("first_page prev_page next_page last_page goto_page");
  // Pages count from 0, so page 3 of 4 is the last. In the fifth row prev_page is missing, so
  // first_page is not touched and shows without a state; in the sixth, last_page is left alone for
  // want of next_page. Go to page needs more than one page.
  const RCase cases[] = {
      {navigation, 0, 4, "first_page:off prev_page:off next_page:on last_page:on goto_page:on"},
      {navigation, 2, 4, "first_page:on prev_page:on next_page:on last_page:on goto_page:on"},
      {navigation, 3, 4, "first_page:on prev_page:on next_page:off last_page:off goto_page:on"},
      {navigation, 0, 1, "first_page:off prev_page:off next_page:off last_page:off goto_page:off"},
      {"first_page next_page last_page goto_page", 2, 4, "first_page next_page:on last_page:on goto_page:on"},
      {"first_page prev_page last_page", 2, 4, "first_page:on prev_page:on last_page"},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tools.toStdString() << ", page " << c.page << " of " << c.count);
    FakeToolbar controls(c.tools, 0);
    TPreviewToolbar(controls).ShowNavigation(c.page, c.count);
    EXPECT_EQ(controls.Enabled(), c.enabled);
  }
}

}  // namespace
