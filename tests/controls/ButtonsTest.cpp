// Buttons, speed buttons, labels, check boxes and radio buttons built from structure files.
#include <QFontMetrics>
#include <QMenu>
#include <QTest>

#include "ControlsFixture.h"
#include "controls/skButton.h"
#include "controls/skCheckBox.h"
#include "controls/skLabel.h"
#include "controls/skPanel.h"
#include "controls/skParPanel.h"
#include "controls/skRButton.h"
#include "controls/skSpeedButton.h"

namespace {

using ButtonsTest = ControlsFixture;

struct CaptionCase {
  const char* section;
  const char* expected;
};

// Without a caption key the check box keeps its section name, while the two button kinds and the
// radio button show nothing.
TEST_F(ButtonsTest, CaptionsStartFromTheSectionNameAndButtonsClearIt) {
  Build({"[b_plain]", "type=button", "[b_text]", "type=button", "caption=Открыть", "[sb_plain]",
         "type=sp_button", "[sb_text]", "type=sp_button", "caption=Далее", "[cb_plain]", "type=check_box",
         "[cb_text]", "type=check_box", "caption=Звук", "[rb_plain]", "type=r_button"});
  const CaptionCase cases[] = {{"b_plain", ""},      {"b_text", "Открыть"},    {"sb_plain", ""},
                               {"sb_text", "Далее"}, {"cb_plain", "cb_plain"}, {"cb_text", "Звук"},
                               {"rb_plain", ""}};
  for (const CaptionCase& c : cases) {
    QObject* control = stract_->GetControl(QString::fromUtf8(c.section));
    ASSERT_NE(control, nullptr) << c.section;
    // DisplayText belongs to the ISkControl interface and not to QObject, so the cross-cast lets
    // one loop read the text of four control classes.
    EXPECT_EQ(dynamic_cast<ISkControl*>(control)->DisplayText(), QString::fromUtf8(c.expected)) << c.section;
  }
}

// With no skin key a button or label carries the theme object "default"; a check box gets no such
// property at all, which reads as an invalid variant.
TEST_F(ButtonsTest, ButtonsTakeTheDefaultThemeObjectAndTheirSkinKey) {
  Build({"[b1]", "type=button", "[b2]", "type=button", "skin=blue", "[l1]", "type=label", "[cb]",
         "type=check_box"});
  EXPECT_EQ(Get<TSkButton>("b1")->property("themeObject").toString(), "default");
  EXPECT_EQ(Get<TSkButton>("b2")->property("themeObject").toString(), "blue");
  EXPECT_EQ(Get<TSkLabel>("l1")->property("themeObject").toString(), "default");
  EXPECT_FALSE(Get<TSkCheckBox>("cb")->property("themeObject").isValid());
}

TEST_F(ButtonsTest, SheetsSelectControlsByTheirThemeObject) {
  Build({"[b1]", "type=button", "skin=blue", "[b2]", "type=button"});
  form_->setStyleSheet(R"(TSkButton[themeObject="blue"] { color: #0000ff; })");
  // Showing the form polishes its children, which brings the sheet's colours into their palettes.
  form_->show();
  auto* blue = Get<TSkButton>("b1");
  auto* plain = Get<TSkButton>("b2");
  EXPECT_EQ(blue->palette().color(QPalette::ButtonText), QColor(Qt::blue));
  EXPECT_NE(plain->palette().color(QPalette::ButtonText), QColor(Qt::blue));
  // Qt does not match a property selector again when the property changes by itself, so
  // SetThemeObject has to restyle the widget as well. Setting the bare property would leave the
  // old colour.
  SetThemeObject(plain, "blue");
  EXPECT_EQ(plain->palette().color(QPalette::ButtonText), QColor(Qt::blue)) << "restyled at once";
}

// The skin key reads as name*file. b1 registers red.qss under "red" and receives its rules as its
// own style sheet. b2 gives the same file with an empty name, so it falls back to "default" and
// gets no second copy of the sheet.
TEST_F(ButtonsTest, AButtonSkinFileIsLinkedOnlyToTheFirstButtonThatRegistersIt) {
  WriteFile("red.qss", {"TSkButton { color: red; }"});
  Build({"[b1]", "type=button", "skin=red*red.qss", "[b2]", "type=button", "skin=*red.qss"});
  EXPECT_TRUE(Get<TSkButton>("b1")->styleSheet().contains("color: red"));
  EXPECT_EQ(Get<TSkButton>("b1")->property("themeObject").toString(), "red");
  EXPECT_TRUE(Get<TSkButton>("b2")->styleSheet().isEmpty());
  EXPECT_EQ(Get<TSkButton>("b2")->property("themeObject").toString(), "default");
}

TEST_F(ButtonsTest, AClickHandsTheOwnerTheButtonsHeightAndScreenOrigin) {
  Build({"[b]", "type=button", "left=30", "top=40", "width=90", "height=25", "action=probe*x", "[sb]",
         "type=sp_button", "left=130", "top=40", "width=50", "height=33", "action=probe*y"});
  form_->show();
  for (const char* name : {"b", "sb"}) {
    // Cleared for each button, so owner_[0] belongs to the click just made and the list holds only
    // probe*y after the loop.
    owner_.clear();
    auto* button = qobject_cast<QAbstractButton*>(stract_->GetControl(name));
    ASSERT_NE(button, nullptr);
    button->click();
    ASSERT_EQ(owner_.size(), 1u) << name;
    // The expected origin is taken from the button itself, because the window system decides where
    // the form lands on the screen.
    const QPoint origin = button->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(owner_[0].height, button->height()) << name;
    EXPECT_EQ(owner_[0].left, origin.x()) << name;
    EXPECT_EQ(owner_[0].top, origin.y()) << name;
    EXPECT_EQ(owner_[0].sender, button) << name;
  }
  EXPECT_EQ(OwnerActions(), QStringList{"probe*y"});
}

TEST_F(ButtonsTest, ClickCommandsRunTheButtonsAction) {
  TSkStract& stract =
      Build({"[b]", "type=button", "action=probe*b", "[sb]", "type=sp_button", "action=probe*sb"});
  // "//" separates two commands. Each one clicks its button, and the button's own probe action is
  // unknown to the dispatcher, so it arrives at the owner and shows that the click took place.
  stract.RunAction("click_but*b//click_spbut*sb");
  EXPECT_EQ(OwnerActions(), (QStringList{"probe*b", "probe*sb"}));
  // A name that matches no control ends in an error message, and the test goes on.
  stract.RunAction("click_but*nosuch");
  EXPECT_EQ(messages_.Texts(), QStringList{StructureError("GetComponent. Не найден контрол: nosuch")});
}

TEST_F(ButtonsTest, ShowOrHideCommandsFlipVisibility) {
  TSkStract& stract = Build({"[b]", "type=button", "[sb]", "type=sp_button"});
  const struct {
    const char* command;
    const char* target;
  } cases[] = {{"button_show_or_hide", "b"}, {"spbutton_show_or_hide", "sb"}};
  for (const auto& c : cases) {
    QWidget* control = stract.GetControl(c.target);
    const QString action = QString::fromUtf8(c.command) + "*" + c.target;
    stract.RunAction(action);
    // The form is never shown in this test, so isVisible() would be false in both states;
    // isHidden() tells the control's own flag.
    EXPECT_TRUE(control->isHidden()) << c.command;
    stract.RunAction(action);
    EXPECT_FALSE(control->isHidden()) << c.command;
  }
}

// The font key reads as family*size*colour*style. Both buttons have the same caption and width, so
// the line breaks in b come from word_wrap alone, and c shows what stays untouched when the look
// keys are absent.
TEST_F(ButtonsTest, ButtonCaptionLooks) {
  Build({"[b]", "type=button", "width=60", "caption=Начать новую попытку", "word_wrap=1", "text_align=left",
         "font=Arial*14*#FF0000*b", "transparent=0", "[c]", "type=button", "caption=Начать новую попытку",
         "width=60"});
  auto* wrapped = Get<TSkButton>("b");
  EXPECT_TRUE(wrapped->text().contains('\n'));
  // Joining the lines with spaces must give the caption back: wrapping may turn a space into a
  // line break but may not drop, add or split words.
  EXPECT_EQ(wrapped->text().split('\n').join(' '), wrapped->Caption());
  EXPECT_TRUE(wrapped->styleSheet().contains("text-align: left"));
  EXPECT_TRUE(wrapped->font().bold());
  EXPECT_EQ(wrapped->font().pointSize(), 14);
  EXPECT_EQ(wrapped->palette().color(QPalette::ButtonText), QColor(Qt::red));
  EXPECT_TRUE(wrapped->autoFillBackground());
  auto* plain = Get<TSkButton>("c");
  EXPECT_EQ(plain->text(), "Начать новую попытку");
  EXPECT_TRUE(plain->styleSheet().isEmpty());
  EXPECT_FALSE(plain->autoFillBackground());
}

// ---- speed buttons

TEST_F(ButtonsTest, SbuttonDownTogglesTheRememberedStateAndSwapsHints) {
  TSkStract& stract =
      Build({"[sb]", "type=sp_button", "hint=start", "hint_down=Скрыть", "hint_up=Показать", "down=1"});
  auto* button = Get<TSkSpeedButton>("sb");
  // down=1 sets the shown and the remembered state together while the structure loads.
  EXPECT_TRUE(button->isChecked());
  EXPECT_TRUE(button->DownState);
  EXPECT_EQ(button->toolTip(), "start");  // only ToggleDown swaps hints
  // The button starts down, so the first toggle raises it and shows hint_up; the next one presses
  // it and shows hint_down.
  const struct {
    bool down;
    const char* hint;
  } steps[] = {{false, "Показать"}, {true, "Скрыть"}, {false, "Показать"}};
  for (const auto& step : steps) {
    stract.RunAction("sbutton_down*sb");
    EXPECT_EQ(button->isChecked(), step.down);
    EXPECT_EQ(button->DownState, step.down);
    EXPECT_EQ(button->toolTip(), QString::fromUtf8(step.hint));
  }
}

// After the click isChecked() is true and DownState is false. ToggleDown turns the false DownState
// into true and presses the button to match, so it stays down. Toggling the shown state instead
// would have raised it.
TEST_F(ButtonsTest, ToggleDownActsOnTheRememberedStateNotTheShownOne) {
  Build({"[sb]", "type=sp_button", "hint_down=down", "group=1"});
  auto* button = Get<TSkSpeedButton>("sb");
  button->click();  // a grouped click presses the button without DownState following
  EXPECT_TRUE(button->isChecked());
  EXPECT_FALSE(button->DownState);
  button->ToggleDown();
  EXPECT_TRUE(button->isChecked());
  EXPECT_TRUE(button->DownState);
  EXPECT_EQ(button->toolTip(), "down");
}

TEST_F(ButtonsTest, SpbuttonDownSetsBothStatesWithTrueAsDefault) {
  TSkStract& stract = Build({"[sb]", "type=sp_button", "hint_down=d", "hint_up=u", "hint=h"});
  auto* button = Get<TSkSpeedButton>("sb");
  // Only 0 and false raise the button; a missing or unknown argument such as "maybe" presses it.
  // The button starts up and the rows alternate, so each command has to change the state and one
  // that did nothing would fail. Unlike sbutton_down, this command leaves the hint alone.
  const struct {
    const char* action;
    bool down;
  } cases[] = {{"spbutton_down*sb", true},
               {"spbutton_down*sb*0", false},
               {"spbutton_down*sb*true", true},
               {"spbutton_down*sb*false", false},
               {"spbutton_down*sb*maybe", true}};
  for (const auto& c : cases) {
    stract.RunAction(c.action);
    EXPECT_EQ(button->isChecked(), c.down) << c.action;
    EXPECT_EQ(button->DownState, c.down) << c.action;
    EXPECT_EQ(button->toolTip(), "h") << c.action;
  }
}

// Buttons exclude each other only when they share both the parent and the group index. other
// differs in the index, and inner has index 1 but sits in panel p, so the clicks on g1 and g2 may
// touch neither.
TEST_F(ButtonsTest, OneButtonOfAGroupStaysDown) {
  Build({"[p]", "type=panel", "[g1]", "type=sp_button", "group=1", "[g2]", "type=sp_button", "group=1",
         "[other]", "type=sp_button", "group=2", "down=1", "[plain]", "type=sp_button", "[inner]",
         "type=sp_button", "master=p", "group=1", "down=1"});
  auto* g1 = Get<TSkSpeedButton>("g1");
  auto* g2 = Get<TSkSpeedButton>("g2");
  auto* other = Get<TSkSpeedButton>("other");
  auto* inner = Get<TSkSpeedButton>("inner");
  auto* plain = Get<TSkSpeedButton>("plain");
  g1->click();
  EXPECT_TRUE(g1->isChecked());
  g2->click();
  EXPECT_TRUE(g2->isChecked());
  EXPECT_FALSE(g1->isChecked());
  g2->click();
  EXPECT_TRUE(g2->isChecked()) << "a down button of a group stays down when clicked";
  EXPECT_TRUE(other->isChecked()) << "another group index";
  EXPECT_TRUE(inner->isChecked()) << "another parent";
  plain->click();
  EXPECT_FALSE(plain->isChecked()) << "an ungrouped click leaves the button up";
}

// A menu key that names no control leaves the button without a menu and gives one message; the
// button itself is still built.
TEST_F(ButtonsTest, MenuKeyGivesTheButtonADropDownMenu) {
  Build({"[m]", "type=pop_menu", "caption=Один;Два", "action=nil;nil", "[sb]", "type=sp_button", "menu=m",
         "[sb2]", "type=sp_button", "menu=nomenu"});
  auto* button = Get<TSkSpeedButton>("sb");
  ASSERT_NE(button->menu(), nullptr);
  EXPECT_EQ(button->menu()->objectName(), "m");
  // In this mode Qt opens the menu from a separate arrow, so the main part of the button still
  // gives an ordinary click.
  EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
  EXPECT_EQ(Get<TSkSpeedButton>("sb2")->menu(), nullptr);
  EXPECT_EQ(messages_.Texts(), QStringList{StructureError("GetComponent. Не найден контрол: nomenu")});
}

TEST_F(ButtonsTest, GlyphLoadsFromAFileAndAMissingOneLeavesItEmpty) {
  QImage picture(16, 12, QImage::Format_RGB32);
  picture.fill(Qt::green);
  picture.save(dir_.Path() + "arrow.bmp", "BMP");
  // The file starts with the two letters of a BMP header but holds no picture, so it is found and
  // read and fails only when decoded.
  dir_.Write("broken.bmp", "BM not a picture");
  Build({"[sb]", "type=sp_button", "bmp=arrow.bmp", "[none]", "type=sp_button", "bmp=missing.bmp", "[bad]",
         "type=sp_button", "bmp=broken.bmp"});
  auto* button = Get<TSkSpeedButton>("sb");
  EXPECT_TRUE(button->GlyphShown());
  // The icon size follows the picture, 16 by 12, and not the style's default.
  EXPECT_EQ(button->iconSize(), QSize(16, 12));
  EXPECT_FALSE(button->icon().isNull());
  auto* missing = Get<TSkSpeedButton>("none");
  // GlyphShown stays true with an empty icon: it follows the presence of the bmp key and not the
  // success of the load.
  EXPECT_TRUE(missing->GlyphShown());
  EXPECT_TRUE(missing->icon().isNull());
  auto* broken = Get<TSkSpeedButton>("bad");
  EXPECT_TRUE(broken->GlyphShown());
  EXPECT_TRUE(broken->icon().isNull());
  // Messages come in the order of the sections, so the missing file's is first and the unreadable
  // picture's is second.
  ASSERT_EQ(messages_.Messages().size(), 2u) << "the pack reports the missing file";
  EXPECT_EQ(messages_.Texts()[1], "Не удалось прочитать рисунок broken.bmp");
}

// The bad value stops the load at that key, so the section after it is never built. The one
// message names the section and the key, which is what an author of structure files needs to find
// the place.
TEST_F(ButtonsTest, ANumberKeyThatIsNoNumberEndsTheLoadNamingSectionAndKey) {
  Build({"[first]", "type=sp_button", "group=two", "[second]", "type=button"});
  ASSERT_EQ(messages_.Texts().size(), 1);
  EXPECT_TRUE(messages_.Texts()[0].startsWith(StructureError("Ошибка в разделе [first], ключ group")))
      << messages_.Texts()[0].toStdString();
  // Looking up a missing control normally reports an error; here its absence is the expected
  // result.
  stract_->SetReportErrors(false);
  EXPECT_EQ(stract_->GetControl("second"), nullptr);
}

// ---- labels

struct FitCase {
  const char* name;
  QString caption;
  int width;
  QString shown;
};

TEST(LabelFitCaption, ShortensAtWordEndsToTheWidth) {
  // The parent is declared before the label so that the label is destroyed first and leaves the
  // parent's list of children. In the other order the parent would try to delete an object on the
  // stack.
  QWidget parent;
  TSkLabel label(&parent);
  // Widths are measured with the label's own font, so the cases hold whichever font the machine
  // supplies.
  const QFontMetrics metrics(label.font());
  const auto widthOf = [&](const QString& text) { return metrics.horizontalAdvance(text); };
  const QString caption = "alpha beta gamma";
  // A text that needs exactly the label's width still fits. At the width of "alpha beta..." two
  // words stay; one pixel less drops the label back to "alpha...". A single long word has no
  // earlier word end to cut at, so only the dots are left.
  const FitCase cases[] = {
      {"whole caption fits", caption, widthOf(caption), caption},
      {"two words and dots", caption, widthOf("alpha beta..."), "alpha beta..."},
      {"one word and dots", caption, widthOf("alpha beta...") - 1, "alpha..."},
      {"single long word", "alphabetagamma", widthOf("alphabetagamma") - 1, "..."},
  };
  label.SetCutLength(true);
  for (const FitCase& c : cases) {
    label.resize(c.width, 20);
    label.SetFullCaption(c.caption);
    EXPECT_EQ(label.text(), c.shown) << c.name;
    // Shortening changes the shown text alone; the full caption is kept apart from it, so that a
    // later fit can start from it.
    EXPECT_EQ(label.FullCaption(), c.caption) << c.name;
  }
}

TEST(LabelFitCaption, KeepsWhatItShowedWhenNotEvenTheDotsFit) {
  QWidget parent;
  TSkLabel label(&parent);
  parent.show();  // resize events reach shown labels
  label.SetCutLength(true);
  label.resize(QFontMetrics(label.font()).horizontalAdvance("alpha..."), 20);
  label.SetFullCaption("alpha beta gamma");
  ASSERT_EQ(label.text(), "alpha...");
  // One pixel too narrow for the dots: no shortened form fits, and the label keeps its last text
  // instead of going blank.
  label.resize(QFontMetrics(label.font()).horizontalAdvance("...") - 1, 20);
  EXPECT_EQ(label.text(), "alpha...");
  label.resize(1000, 20);
  EXPECT_EQ(label.text(), "alpha beta gamma") << "a resize starts again from the full caption";
}

TEST(LabelFitCaption, WithoutCutLengthTheFullCaptionShows) {
  QWidget parent;
  TSkLabel label(&parent);
  label.resize(QFontMetrics(label.font()).horizontalAdvance("..."), 20);
  label.SetFullCaption("alpha beta gamma");
  EXPECT_EQ(label.text(), "alpha beta gamma");
  // Switching the shortening on or off refits the caption at once, with no resize needed in either
  // direction.
  label.SetCutLength(true);
  EXPECT_EQ(label.text(), "...");
  label.SetCutLength(false);
  EXPECT_EQ(label.text(), "alpha beta gamma");
}

// cut_length is on, but 2000 pixels leave room for the whole caption, so nothing here is
// shortened. The tags are shown as typed.
TEST_F(ButtonsTest, LabelKeysAndCommand) {
  TSkStract& stract = Build({"[l]", "type=label", "width=2000", "cut_length=1", "caption=<b>Глава</b> первая",
                             "url=1", "text_align=right", "action=probe*l"});
  auto* label = Get<TSkLabel>("l");
  EXPECT_EQ(label->text(), "<b>Глава</b> первая") << "captions are plain text";
  EXPECT_TRUE(label->font().underline());
  EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::blue));
  EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_TRUE(label->alignment() & Qt::AlignRight);
  // The command replaces the full caption and not just the shown text, so a later resize would fit
  // the new words.
  stract.RunAction("label*l*Вторая глава");
  EXPECT_EQ(label->FullCaption(), "Вторая глава");
  EXPECT_EQ(label->text(), "Вторая глава");
  QTest::mouseClick(label, Qt::LeftButton);
  EXPECT_EQ(OwnerActions(), QStringList{"probe*l"});
  QTest::mouseClick(label, Qt::RightButton);
  EXPECT_EQ(owner_.size(), 1u) << "only the left button clicks";
}

TEST(LabelUrlLook, OffGivesPlainTextAndTheDefaultCursor) {
  QWidget parent;
  TSkLabel label(&parent);
  QFont bold = label.font();
  bold.setBold(true);
  label.setFont(bold);
  label.SetUrlLook(true);
  // The link look replaces the font's style instead of adding to it: a label that was bold loses
  // the bold.
  EXPECT_FALSE(label.font().bold()) << "underlined only";
  label.SetUrlLook(false);
  EXPECT_FALSE(label.font().underline());
  // Qt sets this attribute while a widget has a cursor of its own. False means that the cursor was
  // unset and the parent's applies again, which assigning an arrow cursor would not give.
  EXPECT_FALSE(label.testAttribute(Qt::WA_SetCursor));
  EXPECT_EQ(label.palette().color(QPalette::WindowText), QApplication::palette().color(QPalette::WindowText));
}

// A mouse press on labels and panels is handed to the window, which drags itself when it may.
class RecordingForm : public TSkForm {
 public:
  QList<Qt::MouseButton> presses;
  // Records the button and does not call the base class, so no window starts to move during the
  // test.
  void DragMouseDown(Qt::MouseButton button) override { presses << button; }
};

// The controls pass on the right button as well as the left and make no choice themselves; which
// button may drag is left to the window.
TEST(WindowDrag, LabelsAndPanelsHandTheirPressesToTheWindow) {
  // Declared before the controls for the same reason as the parent of a label: its children on the
  // stack must go first.
  RecordingForm window;
  TSkLabel label(&window);
  TSkPanel panel(&window);
  TParentPanel parentPanel(&window);
  // The list type is spelled out because pointers to three different classes give the compiler no
  // common type to deduce.
  for (QWidget* control : std::initializer_list<QWidget*>{&label, &panel, &parentPanel}) {
    window.presses.clear();
    QTest::mousePress(control, Qt::LeftButton);
    QTest::mouseRelease(control, Qt::LeftButton);
    QTest::mousePress(control, Qt::RightButton);
    EXPECT_EQ(window.presses, (QList<Qt::MouseButton>{Qt::LeftButton, Qt::RightButton}))
        << control->metaObject()->className();
  }
}

// ---- check boxes

TEST_F(ButtonsTest, CheckBoxClickPutsTheStateIntoTheAction) {
  // Three ways to put the state into an action. The word insert is replaced wherever it stands, so
  // probe*insert*x//probe*insert becomes probe*1*x//probe*1 and reaches the owner as one action.
  // Without that word the state is added at the end after a star: probe*sound becomes
  // probe*sound*1. An action that already ends in a star gets no second one: probe* becomes
  // probe*1.
  Build({"[append]", "type=check_box", "action=probe*sound", "[placeholder]", "type=check_box",
         "action=probe*insert*x//probe*insert", "[star]", "type=check_box", "action=probe*", "[empty]",
         "type=check_box"});
  const struct {
    const char* box;
    const char* checked;
    const char* unchecked;
  } cases[] = {{"append", "probe*sound*1", "probe*sound*0"},
               {"placeholder", "probe*1*x//probe*1", "probe*0*x//probe*0"},
               {"star", "probe*1", "probe*0"}};
  for (const auto& c : cases) {
    auto* box = Get<TSkCheckBox>(c.box);
    owner_.clear();
    // setChecked is enough to run the action: it follows the change of state, not the mouse. The
    // boxes start unchecked, so both calls are real changes.
    box->setChecked(true);
    box->setChecked(false);
    EXPECT_EQ(OwnerActions(), (QStringList{c.checked, c.unchecked})) << c.box;
  }
  owner_.clear();
  // A box without an action changes its state and sends the owner nothing.
  Get<TSkCheckBox>("empty")->click();
  EXPECT_TRUE(owner_.empty());
}

// Keys take effect in file order. check=1 changes the state during the load and runs whatever
// action is set by then, so an action key further down comes too late. check=0 on an unchecked box
// changes nothing and runs nothing.
TEST_F(ButtonsTest, CheckKeyRunsTheClickWithTheKeysAppliedSoFar) {
  const struct {
    const char* name;
    QStringList keys;
    bool panelShown;
  } cases[] = {{"action before check", {"action=visible*pan", "check=1"}, true},
               {"action after check", {"check=1", "action=visible*pan"}, false},
               {"check that changes nothing", {"action=visible*pan", "check=0"}, false}};
  for (const auto& c : cases) {
    // The effect is read from the panel, because the fixture sets the owner callback after the
    // load and an action run during the load would not be recorded.
    Build(QStringList{"[pan]", "type=panel", "visible=0", "[cb]", "type=check_box"} + c.keys);
    EXPECT_EQ(!Get<TSkPanel>("pan")->isHidden(), c.panelShown) << c.name;
  }
}

// The list is stored in lower case in the order of the key, and the lookup ignores case as well:
// the entry ed2 finds the section [Ed2].
TEST_F(ButtonsTest, EnableListFollowsTheBoxInOrderWithoutRegardToCase) {
  Build({"[ed1]", "type=edit_box", "[Ed2]", "type=edit_box", "[cb]", "type=check_box",
         "enable_control=ED1;ed2", "action=probe"});
  auto* box = Get<TSkCheckBox>("cb");
  EXPECT_EQ(box->EnableList(), (QStringList{"ed1", "ed2"}));
  box->setChecked(true);
  EXPECT_TRUE(stract_->GetControl("ed1")->isEnabled());
  EXPECT_TRUE(stract_->GetControl("ed2")->isEnabled());
  box->setChecked(false);
  EXPECT_FALSE(stract_->GetControl("ed1")->isEnabled());
  EXPECT_FALSE(stract_->GetControl("ed2")->isEnabled());
  EXPECT_TRUE(messages_.Texts().isEmpty());
}

TEST_F(ButtonsTest, EnableListNamesAMissingObject) {
  Build({"[ed1]", "type=edit_box", "[ed3]", "type=edit_box", "[cb]", "type=check_box",
         "enable_control=ed1;nosuch;ed3", "action=probe"});
  // One click gives two messages for the miss: the lookup names the control it could not find, and
  // the check box then names itself and the key to look at.
  Get<TSkCheckBox>("cb")->setChecked(true);
  EXPECT_EQ(messages_.Texts(),
            (QStringList{StructureError("GetControl. Не найден контрол: nosuch"),
                         StructureError("Проверте параметр enable_control для чекьокса cb")}));
  EXPECT_TRUE(stract_->GetControl("ed3")->isEnabled()) << "the names after the miss are still processed";
  EXPECT_EQ(OwnerActions(), QStringList{"probe*1"}) << "the action still runs";
}

TEST(CheckBoxEnableList, SplitsAtEverySemicolonAndNeverClears) {
  QWidget parent;
  TSkCheckBox box(&parent);
  // Empty pieces are kept, so "A;;b;" gives four entries, the last one after the closing
  // semicolon.
  box.SetEnableList("A;;b;");
  EXPECT_EQ(box.EnableList(), (QStringList{"a", "", "b", ""}));
  // Entries are added to those already there. An empty text still splits into one empty piece,
  // which makes the list five long.
  box.SetEnableList("");
  EXPECT_EQ(box.EnableList(), (QStringList{"a", "", "b", "", ""}));
}

// ---- radio buttons

TEST_F(ButtonsTest, RadioButtonKeepsItsActionButRunsNothing) {
  Build({"[rb]", "type=r_button", "caption=Да", "check=1", "action=probe", "hint=h"});
  auto* button = Get<TSkRadioButton>("rb");
  EXPECT_EQ(button->text(), "Да");
  EXPECT_TRUE(button->isChecked());
  EXPECT_EQ(button->ActionText(), "probe");
  EXPECT_EQ(button->toolTip(), "h");
  // This is the call through which a control reports its event. A radio button stores its action
  // text, but the dispatcher runs nothing for it.
  stract_->ControlEvent(button);
  EXPECT_TRUE(owner_.empty());
}

}  // namespace
