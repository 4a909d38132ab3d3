// Spin edits, edit boxes, combo boxes, list boxes, track and progress bars built from structure files.
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include "ControlsFixture.h"
#include "controls/skComboBox.h"
#include "controls/skEditBox.h"
#include "controls/skLabel.h"
#include "controls/skListBox.h"
#include "controls/skProgressBar.h"
#include "controls/skSpinEdit.h"
#include "controls/skTrackBar.h"

namespace {

using InputsTest = ControlsFixture;

// ---- spin edit

TEST_F(InputsTest, SpinEditTypedValueIsKeptWithinItsLimits) {
  // The starting 0 lies below min=1, so reading that key already moves the value. In the action,
  // "insert" is the placeholder for the current value.
  Build({"[se]", "type=spin_edit", "min=1", "max=10", "action=probe*insert"});
  auto* spin = Get<TSkSpinEdit>("se");
  EXPECT_EQ(spin->value(), 1) << "min raised the value";
  EXPECT_TRUE(owner_.empty()) << "min and max run no action";
  // Selected text is replaced by typing; otherwise the digits would join the "1" already there.
  spin->selectAll();
  // The first digit gives 2, which is within 1 to 10; the second makes 25, which is pulled back to
  // 10.
  QTest::keyClicks(spin, "25");
  EXPECT_EQ(spin->value(), 10);
  ASSERT_FALSE(owner_.empty());
  EXPECT_EQ(OwnerActions().last(), "probe*10");
  // Setting the corrected value from inside the change handler starts a second change. That inner
  // one reports 10 first, then the outer one goes on and reports 10 too.
  EXPECT_EQ(OwnerActions().mid(OwnerActions().size() - 2), (QStringList{"probe*10", "probe*10"}))
      << "the corrected value is reported by the nested change and again by the outer one";
}

TEST_F(InputsTest, SpinEditLimitsDefaultAndMove) {
  // The limits of "capped" contradict each other on purpose: min=50 raises 0 to 50, then max=20
  // lowers it to 20.
  Build({"[plain]", "type=spin_edit", "[capped]", "type=spin_edit", "min=50", "max=20", "action=probe"});
  auto* plain = Get<TSkSpinEdit>("plain");
  EXPECT_EQ(plain->LowLimit, -1);
  EXPECT_EQ(plain->HighLimit, 1000000);
  plain->setValue(-5);
  EXPECT_EQ(plain->value(), -1);
  plain->setValue(2000000);
  EXPECT_EQ(plain->value(), 1000000);
  auto* capped = Get<TSkSpinEdit>("capped");
  EXPECT_EQ(capped->value(), 20) << "max lowered what min had raised";
  // 0 is below min, and the raised value would be above max. The handling has to end at 20 and not
  // alternate between the two limits forever.
  capped->setValue(0);
  EXPECT_EQ(capped->value(), 20) << "contradicting limits settle instead of bouncing";
  EXPECT_EQ(OwnerActions().last(), "probe") << "no placeholder: the action unchanged";
}

// ---- edit box

TEST(EditBoxNumberFilter, OnlyDigitsPassAndBackspaceIsDiscarded) {
  QWidget parent;
  TSkEditBox box(&parent);
  box.OnlyNumber = true;
  EXPECT_EQ(box.CurrentNumber(), 0);
  // The letters, the minus and the space are dropped one by one while the digits between them
  // stay, so no sign or separator can get into the number.
  QTest::keyClicks(&box, "1a2-b3 ");
  EXPECT_EQ(box.text(), "123");
  // Backspace carries a control character as its text, which is not a digit, so the filter drops
  // it like a letter.
  QTest::keyClick(&box, Qt::Key_Backspace);
  EXPECT_EQ(box.text(), "123");
  // The cursor moves in front of the 3 and Delete removes it. Neither key carries text, so the
  // filter has nothing to refuse.
  QTest::keyClick(&box, Qt::Key_Left);
  QTest::keyClick(&box, Qt::Key_Delete);
  EXPECT_EQ(box.text(), "12") << "keys that type nothing pass";
  EXPECT_EQ(box.CurrentNumber(), 12);
  box.OnlyNumber = false;
  // The text is still "12", but a box that is not in number mode reports 0 whatever it holds.
  EXPECT_EQ(box.CurrentNumber(), 0);
  // With the filter off the "x" is accepted and Backspace removes it again, which brings the text
  // back to "12".
  QTest::keyClicks(&box, "x");
  QTest::keyClick(&box, Qt::Key_Backspace);
  EXPECT_EQ(box.text(), "12");
}

TEST_F(InputsTest, EnterReleasedInAnEditBoxRunsItsAction) {
  Build({"[ed]", "type=edit_box", "action=probe*search"});
  auto* box = Get<TSkEditBox>("ed");
  EXPECT_TRUE(box->text().isEmpty());
  QTest::keyClicks(box, "abc");
  EXPECT_TRUE(owner_.empty());
  // A key click is a press and a release. Both the main and the keypad key count, and each click
  // runs the action once.
  QTest::keyClick(box, Qt::Key_Return);
  QTest::keyClick(box, Qt::Key_Enter);
  EXPECT_EQ(OwnerActions(), (QStringList{"probe*search", "probe*search"}));
}

TEST_F(InputsTest, MinLinkMakesTwoNumberBoxesARange) {
  // "upper" stands first because min_link is resolved when it is read. The name is written in
  // capitals to show that its case does not matter.
  Build({"[upper]", "type=edit_box", "only_number=1", "[lower]", "type=edit_box", "only_number=1",
         "min_link=UPPER"});
  auto* lower = Get<TSkEditBox>("lower");
  auto* upper = Get<TSkEditBox>("upper");
  ASSERT_EQ(lower->MinLink(), upper);
  // Typing appends, and the upper box follows only when it falls below the lower one. The 5 lifts
  // the empty upper box to 5, and its 7 makes 57. The lower box at 50 is still under 57, and at
  // 500 it pulls the upper one up to 500.
  const struct {
    TSkEditBox* box;
    const char* typed;
    const char* lowerText;
    const char* upperText;
  } steps[] = {{lower, "5", "5", "5"},
               {upper, "7", "5", "57"},
               {lower, "0", "50", "57"},
               {lower, "0", "500", "500"}};
  for (const auto& step : steps) {
    QTest::keyClicks(step.box, step.typed);
    EXPECT_EQ(lower->text(), step.lowerText) << step.typed;
    EXPECT_EQ(upper->text(), step.upperText) << step.typed;
  }
  // Setting the text sends no key event, so 3 stays below the minimum of 500 until a key is
  // released in the box; Shift does that without changing the text.
  upper->setText("3");
  QTest::keyClick(upper, Qt::Key_Shift);
  EXPECT_EQ(upper->text(), "500") << "a box below its minimum is raised on key release";
}

TEST_F(InputsTest, MinLinkToABoxThatIsNotANumberBoxMakesNoLink) {
  // Two different failures: "plain" names a box that exists but takes any text, and gets no link
  // without a message; "late" names a box that is built only after it, and that is reported.
  Build({"[text]", "type=edit_box", "[late]", "type=edit_box", "min_link=number", "[number]", "type=edit_box",
         "only_number=1", "[plain]", "type=edit_box", "only_number=1", "min_link=text"});
  EXPECT_EQ(Get<TSkEditBox>("plain")->MinLink(), nullptr);
  EXPECT_EQ(Get<TSkEditBox>("late")->MinLink(), nullptr);
  EXPECT_EQ(messages_.Texts(), QStringList{StructureError("GetComponent. Не найден контрол: number")})
      << "the named box must exist already";
}

// ---- combo box

class ComboTest : public ControlsFixture {
 protected:
  // The second line has no caption and gives no item, the third has a second semicolon that
  // belongs to its value, and the last has no value at all. Four lines therefore make three items.
  ComboTest() { WriteFile("list.txt", {"Первая;1.htm", ";skipped", "Вторая;2.htm;extra", "Третья"}); }
};

TEST_F(ComboTest, ValueListSkipsEmptyCaptionsAndSplitsAtTheFirstSemicolon) {
  Build({"[cb]", "type=combo_box", "load=list.txt"});
  auto* combo = Get<TSkComboBox>("cb");
  ASSERT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->itemText(1), "Вторая");
  ASSERT_EQ(combo->ItemValues().size(), 3);
  EXPECT_EQ(combo->ItemValues()[1].value, "2.htm;extra");
  EXPECT_EQ(combo->ItemValues()[2].value, "");
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_EQ(combo->SelectedValue(), "1.htm");
}

TEST_F(ComboTest, LoadSelectsTheFirstItemAndRunsAnActionThatStoodBefore) {
  // Keys take effect in the order they stand. Loading chooses item 0 at once, so an action read
  // earlier puts "1.htm" into the label, while one read later misses that choice and the label
  // stays empty.
  const struct {
    const char* name;
    QStringList keys;
    const char* shown;
  } cases[] = {{"action first", {"action=label*lab*insert", "load=list.txt"}, "1.htm"},
               {"load first", {"load=list.txt", "action=label*lab*insert"}, ""}};
  for (const auto& c : cases) {
    Build(QStringList{"[lab]", "type=label", "[cb]", "type=combo_box"} + c.keys);
    EXPECT_EQ(Get<TSkLabel>("lab")->text(), c.shown) << c.name;
  }
}

TEST_F(ComboTest, ComboLoadChoosesTheFirstItemAgain) {
  WriteFile("other.txt", {"Одна;one"});
  // The load key stands before the action, so building the form records nothing and the first
  // entry below comes from combo_load alone.
  TSkStract& stract = Build({"[cb]", "type=combo_box", "read_only=1", "load=list.txt", "action=probe*insert",
                             "[ed]", "type=edit_box"});
  auto* combo = Get<TSkComboBox>("cb");
  stract.RunAction("combo_load*cb*list.txt");
  EXPECT_EQ(OwnerActions(), QStringList{"probe*1.htm"}) << "chosen again although it was chosen";
  stract.RunAction("combo_load*cb*other.txt");
  EXPECT_EQ(combo->count(), 1);
  EXPECT_EQ(OwnerActions().last(), "probe*one");
  stract.RunAction("combo_load*cb*missing.txt");
  EXPECT_EQ(combo->count(), 1) << "a missing file keeps the items";
  EXPECT_EQ(messages_.Messages().size(), 1u) << "the pack reports the missing file";
}

TEST_F(ComboTest, AnEditableBoxRunsItsActionWithoutAChosenItem) {
  Build({"[cb]", "type=combo_box", "load=list.txt", "action=probe*insert", "[ro]", "type=combo_box",
         "read_only=1", "load=list.txt", "action=probe*insert"});
  EXPECT_TRUE(owner_.empty());
  // Clearing the choice leaves an empty value. The editable box still runs its action, whose
  // placeholder becomes empty, and the read-only one stays silent, so a single entry is expected.
  Get<TSkComboBox>("cb")->setCurrentIndex(-1);
  Get<TSkComboBox>("ro")->setCurrentIndex(-1);
  EXPECT_EQ(OwnerActions(), QStringList{"probe"}) << "the empty value leaves no parameter";
}

TEST_F(ComboTest, ReadOnlyBoxIgnoresTypingAndTheWheel) {
  Build({"[cb]", "type=combo_box", "read_only=1", "load=list.txt", "action=probe*insert"});
  auto* combo = Get<TSkComboBox>("cb");
  ASSERT_FALSE(combo->isEditable());
  // The letter starts the caption "Третья", so the keyboard search of a plain combo box would jump
  // to item 2.
  TypeText(combo, "Т");
  EXPECT_EQ(combo->currentIndex(), 0);
  // A delta of -120 is one wheel notch downwards, which would normally choose item 1.
  QWheelEvent wheel(QPointF(5, 5), combo->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(combo, &wheel);
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_TRUE(owner_.empty());
  // Item 2 has no value, so the action arrives without a parameter. That it arrives at all shows
  // that the typing above did not detach the box.
  combo->setCurrentIndex(2);
  EXPECT_EQ(OwnerActions(), QStringList{"probe"}) << "read-only boxes stay attached";
  EXPECT_FALSE(combo->Detached());
}

TEST_F(ComboTest, ReleasingAKeyOtherThanEnterDetachesAnEditableBox) {
  const struct {
    Qt::Key key;
    bool detached;
  } cases[] = {{Qt::Key_Return, false}, {Qt::Key_Enter, false}, {Qt::Key_A, true}, {Qt::Key_Down, true}};
  for (const auto& c : cases) {
    Build({"[cb]", "type=combo_box", "load=list.txt", "action=probe*insert"});
    auto* combo = Get<TSkComboBox>("cb");
    combo->setFocus();
    // Only the release is sent, so the text and the chosen item stay as they were and the
    // detaching is seen by itself.
    QTest::keyRelease(combo, c.key);
    EXPECT_EQ(combo->Detached(), c.detached) << c.key;
    // Forgets whatever was recorded before, so that the next check sees only the change of item
    // made after the release.
    owner_.clear();
    combo->setCurrentIndex(1);
    // A detached box must not run its action on a new choice, so the record is empty exactly when
    // the key detached it.
    EXPECT_EQ(owner_.empty(), c.detached) << c.key;
  }
}

TEST_F(ComboTest, TypingIntoAnEditableBoxChangesItOnceAndDetachesIt) {
  Build({"[cb]", "type=combo_box", "load=list.txt", "action=probe*insert"});
  auto* combo = Get<TSkComboBox>("cb");
  // Pressing "a" changes the text and runs the action with the value of the item still chosen;
  // releasing it detaches the box, so "b" changes the text silently. Hence one entry for two keys.
  QTest::keyClicks(combo, "ab");
  EXPECT_EQ(combo->currentText(),
            "Первая"
            "ab");
  EXPECT_EQ(OwnerActions(), QStringList{"probe*1.htm"});
  EXPECT_TRUE(combo->Detached());
}

TEST_F(ComboTest, TheWheelNeverMovesAnEditableBoxEither) {
  Build({"[cb]", "type=combo_box", "load=list.txt"});
  auto* combo = Get<TSkComboBox>("cb");
  QWheelEvent wheel(QPointF(5, 5), combo->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  // In an editable box the line edit lies over most of the combo, so the wheel is tried on both
  // widgets.
  QApplication::sendEvent(combo->lineEdit(), &wheel);
  QApplication::sendEvent(combo, &wheel);
  EXPECT_EQ(combo->currentIndex(), 0);
}

TEST_F(ComboTest, CountLineAndSkin) {
  // "bad" is built without the faulty key, which is then applied directly: this way the exception
  // reaches the test itself.
  Build({"[cb]", "type=combo_box", "count_line=4", "skin=dark", "[bad]", "type=combo_box"});
  EXPECT_EQ(Get<TSkComboBox>("cb")->maxVisibleItems(), 4);
  EXPECT_EQ(Get<TSkComboBox>("cb")->property("themeObject").toString(), "dark");
  EXPECT_THROW(Get<TSkComboBox>("bad")->ApplyKey(*stract_, "count_line", "four"), ConversionError);
}

// ---- list box

class ListBoxTest : public ControlsFixture {
 protected:
  ListBoxTest() {
    // Caption and value are parted at the first "#;#", so the last line keeps "ch3.htm#;#more" as
    // its value. Unlike in the combo box, the empty line becomes an item too.
    WriteFile("items.txt", {"Глава 1#;#ch1.htm", "Без значения", "", "Глава 3#;#ch3.htm#;#more"});
  }
  void DoubleClickRow(QListWidget* list, int row) {
    list->setCurrentRow(row);
    const QRect rect = list->visualItemRect(list->item(row));
    // Item rectangles are in viewport coordinates, so the click has to go to the viewport.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
  }
};

TEST_F(ListBoxTest, EveryLineIsAnItemAndOnlyItemsWithValuesRunTheAction) {
  Build({"[lb]", "type=list_box", "width=200", "height=200", "load=items.txt", "action=probe*html"});
  auto* list = Get<TSkListBox>("lb");
  ASSERT_EQ(list->count(), 4);
  EXPECT_EQ(list->item(3)->text(), "Глава 3");
  EXPECT_EQ(list->ItemValues()[3].value, "ch3.htm#;#more");
  // Rows 1 and 2 have no value and must run nothing. The action has no placeholder, so the value
  // of row 0 is appended as its last part.
  const struct {
    int row;
    QStringList actions;
  } cases[] = {{1, {}}, {2, {}}, {0, {"probe*html*ch1.htm"}}};
  for (const auto& c : cases) {
    owner_.clear();
    DoubleClickRow(list, c.row);
    EXPECT_EQ(OwnerActions(), c.actions) << c.row;
  }
}

TEST_F(ListBoxTest, PlaceholderAndMultiselect) {
  Build({"[lb]", "type=list_box", "load=items.txt", "action=probe*insert*x", "multiselect=1"});
  auto* list = Get<TSkListBox>("lb");
  EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
  list->setCurrentRow(3);
  // The event is raised directly instead of by a double click. Here the value replaces "insert" in
  // the middle and the "x" after it stays in place.
  stract_->ControlEvent(list);
  EXPECT_EQ(OwnerActions(), QStringList{"probe*ch3.htm#;#more*x"});
}

TEST_F(ListBoxTest, LongItemsShowTheirWholeTextOverTheirRow) {
  WriteFile("long.txt", {"Короткая", "Очень длинное название главы, которое не помещается в список"});
  // The list is made narrow so that the second item cannot fit. The hint key has no effect on a
  // list box, so its tooltip has to be set by hand below.
  Build({"[lb]", "type=list_box", "width=120", "height=100", "hint=not a list box key", "load=long.txt"});
  auto* list = Get<TSkListBox>("lb");
  EXPECT_TRUE(list->toolTip().isEmpty());
  list->setToolTip("Список глав");
  // An empty result means the item fits and needs no tip of its own; otherwise the full caption
  // comes back.
  EXPECT_TRUE(list->LongItemText(list->item(0)).isEmpty());
  EXPECT_EQ(list->LongItemText(list->item(1)), list->item(1)->text());
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  const QPoint over = list->visualItemRect(list->item(1)).center();
  // A help event is what Qt sends when the pointer rests; it is built by hand, with the local and
  // the global position, so the test need not wait or move the mouse.
  QHelpEvent help(QEvent::ToolTip, over, list->viewport()->mapToGlobal(over));
  QApplication::sendEvent(list->viewport(), &help);
  EXPECT_EQ(QToolTip::text(), list->item(1)->text());
  const QPoint shortItem = list->visualItemRect(list->item(0)).center();
  QHelpEvent ownHint(QEvent::ToolTip, shortItem, list->viewport()->mapToGlobal(shortItem));
  QApplication::sendEvent(list->viewport(), &ownHint);
  // Over an item that fits, the list's own tooltip is shown, so the long texts add to it and do
  // not replace it.
  EXPECT_EQ(QToolTip::text(), "Список глав");
  // The tip is shared by the whole application and would otherwise stay up for later tests.
  QToolTip::hideText();
}

// ---- bars

TEST_F(InputsTest, TrackAndProgressBarsStartAtZero) {
  // No key sets a position or a value, so the zeros below are the defaults of the two bars.
  Build({"[tb]", "type=track_bar", "hint=Позиция", "skin=thin", "action=probe", "[pb]", "type=progress_bar",
         "hint=Загрузка"});
  auto* track = Get<TSkTrackBar>("tb");
  EXPECT_EQ(track->value(), 0);
  EXPECT_EQ(track->orientation(), Qt::Horizontal);
  EXPECT_EQ(track->tickPosition(), QSlider::NoTicks);
  EXPECT_EQ(track->property("themeObject").toString(), "thin");
  EXPECT_EQ(track->ActionText(), "probe");
  auto* progress = Get<TSkProgressBar>("pb");
  EXPECT_EQ(progress->value(), 0);
  EXPECT_EQ(progress->toolTip(), "Загрузка");
}

}  // namespace
