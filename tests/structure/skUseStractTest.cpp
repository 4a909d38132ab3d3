/*
 * Builds windows from section texts and checks the objects, pages, menus, hot keys, window
 * settings and splash that come out. A test hands its text to Build, then reads the result through
 * stract, window and the captured messages. The aliases of StructureFixture only group tests by
 * subject. The passes matter for the expected results: form sections come first, then menus, then
 * the other objects, whatever their order in the text. Errors show up as captured messages, which
 * is why many tests also demand that none were left.
 */
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>
#include <QToolTip>

#include "StructureFixture.h"
#include "platform/Registry.h"
#include "structure/AnchorLayout.h"
#include "structure/Cursors.h"
#include "structure/skPopMenu.h"
#include "structure/skSkin.h"

namespace {

using platform::MessageKind;

using Building = StructureFixture;

// child_b stands before its master, so the first pass over it cannot place it; it is built as part
// of panel_a's subtree, children in file order and each with its own subtree. Master names ignore
// letter case, and naming the form section means the page.
TEST_F(Building, CreatesContainersWithTheirWholeSubtreeInFileOrder) {
  Build(R"(
[main]
type=form
[child_b]
type=fake_item
master=PANEL_A
[panel_a]
type=Fake_Panel
[top_item]
type=fake_item
[inner]
type=fake_panel
master=panel_a
[deep]
type=fake_item
master=inner
[child_c]
type=fake_item
master=panel_a
[menu]
type=pop_menu
glob_action=nil
[page_item]
type=fake_item
master=Main
)");
  // After panel_a's subtree the sweep's position points past top_item (child_b stood before it),
  // so page_item comes first and top_item on the next round.
  EXPECT_EQ(Built(),
            QStringList({"menu", "panel_a", "child_b", "inner", "deep", "child_c", "page_item", "top_item"}));
  EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join('\n').toStdString();
  QWidget* page = stract->CurrentPage();
  ASSERT_NE(page, nullptr);
  const auto parentOf = [&](const char* name) { return stract->GetControl(name)->parentWidget(); };
  EXPECT_EQ(parentOf("panel_a"), page);
  EXPECT_EQ(parentOf("top_item"), page);
  EXPECT_EQ(parentOf("page_item"), page);
  EXPECT_EQ(parentOf("child_b"), stract->GetControl("panel_a"));
  EXPECT_EQ(parentOf("deep"), stract->GetControl("inner"));
  // A menu is a child of the window and not of the page, unlike the other objects that have no
  // master.
  EXPECT_EQ(parentOf("menu"), &window);
  EXPECT_EQ(stract->GetControl("deep")->objectName(), "deep");
  EXPECT_EQ(stract->Objects(Kind::Panel).size(), 2);
  EXPECT_EQ(stract->Objects(Kind::PopMenu).size(), 1);
}

// Five thousand panels, each inside the one before and filling it: the levels down to the limit
// are built and follow the window's size, and one message says where the rest begin.
TEST_F(Building, PanelsNestedBeyondTheLimitAreReportedOnce) {
  // Every panel names the one before as master, and client alignment makes each fill its parent. A
  // size change therefore has to pass through all levels that were built.
  QByteArray text = "[main]\ntype=form\nwidth=400\nheight=300\n";
  for (int i = 0; i < 5000; ++i) {
    text += "[p" + QByteArray::number(i) + "]\ntype=fake_panel\nalign=client\n";
    if (i > 0) text += "master=p" + QByteArray::number(i - 1) + "\n";
  }
  Build(text);
  EXPECT_EQ(stract->Objects().size(), kMaxNesting);
  // Names count from 0, so with a limit of N the panels p0 to pN-1 exist and pN is the first
  // refused. Only that one is named with its master; the thousands below it must not fill the
  // message.
  EXPECT_EQ(messages.Texts(), QStringList({ErrorText(QStringLiteral("Объекты не созданы вместе со всем, что в "
                                                                    "них: они вложены глубже %1 уровней:\r\np%1 "
                                                                    "(master=p%2)")
                                                         .arg(kMaxNesting)
                                                         .arg(kMaxNesting - 1))}));
  window.show();
  window.resize(520, 410);
  const QWidget* deepest = stract->GetControl(QStringLiteral("p%1").arg(kMaxNesting - 1));
  ASSERT_NE(deepest, nullptr);
  EXPECT_EQ(deepest->size(), window.Page(0)->size());
  EXPECT_EQ(window.Page(0)->size(), window.ClientSize());
}

// A scroll box offers its inner widget as the parent for children. Placed on the box itself, they
// would not scroll with the content.
TEST_F(Building, ChildrenOfAScrollBoxGoOnItsInnerPage) {
  Build("[main]\ntype=form\n[box]\ntype=fake_scroll\n[item]\ntype=fake_item\nmaster=box\n");
  auto* box = Find<FakeScrollBox>("box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(stract->GetControl("item")->parentWidget(), box->inner);
}

// The common keys run from the section's end upwards, so width=50 is applied before the anchor
// written above it. The record in appliedKeys is in file order, and the order of the common keys
// can only be seen in the geometry.
TEST_F(Building, KindKeysComeInFileOrderAfterTheCommonKeysFromLastToFirst) {
  Build(R"(
[main]
type=form
[holder]
type=fake_panel
width=400
height=300
[b]
type=fake_item
master=holder
caption=Привет
anchor=10 * 10 *
width=50
action=nil
)");
  auto* b = Find<FakeControl>("b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->appliedKeys, QStringList({"type=fake_item", "master=holder", "caption=Привет",
                                         "anchor=10 * 10 *", "width=50", "action=nil"}));
  // width is applied before the anchor, which then stretches the control between its margins
  EXPECT_EQ(b->geometry().left(), 10);
  // The holder is 400 wide and the anchor sets margins of 10 on both sides: 400 - 10 - 10 = 380.
  EXPECT_EQ(b->width(), 380);
  // The four anchor fields are left, top, right and bottom, and a star leaves its side unset. "10
  // * 10 *" therefore holds the left and right sides.
  EXPECT_EQ(AnchorsOf(b), kAnchorLeft | kAnchorRight);
  EXPECT_EQ(b->afterKeysRuns, 1);
}

// Four stars set no side, so an item keeps the default anchors and its own left and top. On a
// panel the same text asks for centring in both directions.
TEST_F(Building, AnAnchorReplacesTheDefaultAnchorsOnlyWhenItSetsSome) {
  Build(R"(
[main]
type=form
[holder]
type=fake_panel
width=400
height=300
[plain]
type=fake_item
master=holder
[free]
type=fake_item
master=holder
left=7
top=8
anchor=* * * *
[right]
type=fake_item
master=holder
width=50
anchor=* 5 10 *
[centred]
type=fake_panel
master=holder
width=100
height=50
anchor=* * * *
)");
  EXPECT_EQ(AnchorsOf(Find<FakeControl>("plain")), kDefaultAnchors);
  auto* free = Find<FakeControl>("free");
  EXPECT_EQ(AnchorsOf(free), kDefaultAnchors);
  EXPECT_EQ(free->pos(), QPoint(7, 8));
  auto* right = Find<FakeControl>("right");
  EXPECT_EQ(AnchorsOf(right), kAnchorTop | kAnchorRight);
  // The right margin fixes the position: 400 - 10 - 50 = 340. The top margin gives the 5.
  EXPECT_EQ(right->geometry().topLeft(), QPoint(340, 5));
  auto* centred = Find<FakePanel>("centred");
  EXPECT_TRUE(centred->CenterHorz);
  EXPECT_TRUE(centred->CenterVert);
  // Centred in the 400 x 300 holder: (400 - 100) / 2 = 150 and (300 - 50) / 2 = 125.
  EXPECT_EQ(centred->pos(), QPoint(150, 125));
  EXPECT_EQ(AnchorsOf(centred), kDefaultAnchors);
}

// The aligned objects share the holder whatever their order: "rest" stands before "bottom" in the
// text and still leaves room for it. The panel "half" has no align key and takes no part in this.
TEST_F(Building, PercentSizesAndAlignFollowTheMaster) {
  Build(R"(
[main]
type=form
[holder]
type=fake_panel
width=801
height=400
[half]
type=fake_panel
master=holder
width=50%
height=25%
[strip]
type=fake_item
master=holder
height=40
align=Top
[rest]
type=fake_item
master=holder
align=Client
[bottom]
type=fake_item
master=holder
align=bottom
height=30
)");
  auto* half = Find<FakePanel>("half");
  // Half of 801 is 400.5, and the fraction is dropped. The percentages are kept beside the
  // computed size.
  EXPECT_EQ(half->size(), QSize(400, 100));
  EXPECT_EQ(half->WidthPercent, 50);
  EXPECT_EQ(half->HeightPercent, 25);
  EXPECT_EQ(Find<FakeControl>("strip")->geometry(), QRect(0, 0, 801, 40));
  EXPECT_EQ(Find<FakeControl>("bottom")->geometry(), QRect(0, 370, 801, 30));
  // What remains between the strip and the bottom item: from 40 down, 400 - 40 - 30 = 330 high.
  EXPECT_EQ(Find<FakeControl>("rest")->geometry(), QRect(0, 40, 801, 330));
}

// A cursor may be given by name or by number, and crHandPoint and -21 must give the same shape.
TEST_F(Building, VisibleEnabledAndCursorKeys) {
  Build(R"(
[main]
type=form
[hidden]
type=fake_item
visible=0
[disabled]
type=fake_item
enabled=false
[shown]
type=fake_item
visible=maybe
[hand]
type=fake_item
cursor=crHandPoint
[hand_number]
type=fake_item
cursor=-21
[zoom]
type=fake_item
cursor=143
[default]
type=fake_item
cursor=crDefault
)");
  EXPECT_TRUE(stract->GetControl("hidden")->isHidden());
  EXPECT_FALSE(stract->GetControl("shown")->isHidden())
      << "a word other than true or false takes the default";
  EXPECT_FALSE(stract->GetControl("disabled")->isEnabled());
  EXPECT_EQ(stract->GetControl("hand")->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(stract->GetControl("hand_number")->cursor().shape(), Qt::PointingHandCursor);
  const QCursor zoom = stract->GetControl("zoom")->cursor();
  // A cursor made from a picture has no standard shape to compare, so the pictures themselves are
  // compared.
  EXPECT_EQ(zoom.pixmap().toImage(), SkCursor(kCursorHandOpened).pixmap().toImage());
  // crDefault must leave the attribute unset. The control then shows its parent's cursor and not
  // an arrow of its own.
  EXPECT_FALSE(stract->GetControl("default")->testAttribute(Qt::WA_SetCursor));
  EXPECT_TRUE(messages.Messages().empty());
}

// Two messages come from one bad section: the unknown kind, quoted in lower case, and the child
// whose master never came to exist. Objects that do not depend on it are still built.
TEST_F(Building, AnUnknownKindIsReportedAndItsChildrenAreNeverPlaced) {
  Build(R"(
[main]
type=form
[weird]
type=Gadget
[kid]
type=fake_item
master=weird
[fine]
type=fake_item
)");
  EXPECT_EQ(Built(), QStringList({"fine"}));
  ASSERT_EQ(messages.Messages().size(), 2u);
  EXPECT_EQ(messages.Messages()[0].kind, MessageKind::Error);
  EXPECT_EQ(messages.Messages()[0].text, ErrorText("MakeObject. Объект weird имеет неизвестный тип gadget"));
  EXPECT_EQ(messages.Messages()[0].yesButtonText, "Yes");
  EXPECT_EQ(
      messages.Messages()[1].text,
      ErrorText(
          "Объекты не созданы: их master не найден или не может содержать объекты:\r\nkid (master=weird)"));
}

// Covers the reasons an entry can stay unplaced: a master that cannot hold children, one that does
// not exist, an earlier form whose page is no longer current, and two panels waiting for each
// other. The loop means the sweep has to stop with entries left over. They are listed in file
// order in one message.
TEST_F(Building, EntriesThatCanNeverBePlacedAreReportedOnceTogether) {
  Build(R"(
[first]
type=form
[main]
type=form
[menu]
type=pop_menu
glob_action=nil
[button]
type=fake_button
[under_menu]
type=fake_item
master=menu
[under_button]
type=fake_item
master=button
[under_nothing]
type=fake_item
master=nowhere
[under_first_form]
type=fake_item
master=first
[loop_a]
type=fake_panel
master=loop_b
[loop_b]
type=fake_panel
master=loop_a
)");
  EXPECT_EQ(Built(), QStringList({"menu", "button"}));
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(
      messages.Messages()[0].text,
      ErrorText(
          "Объекты не созданы: их master не найден или не может содержать объекты:\r\n"
          "under_menu (master=menu)\r\nunder_button (master=button)\r\nunder_nothing (master=nowhere)\r\n"
          "under_first_form (master=first)\r\nloop_a (master=loop_b)\r\nloop_b (master=loop_a)"));
}

// Pages count from 0, so the second form is page 1, named p1. It is current once all forms are
// read, and the item goes there. The type and the master are matched without regard to letter
// case.
TEST_F(Building, EachFurtherFormSectionAddsAPageThatBecomesCurrent) {
  Build("[one]\ntype=form\n[two]\ntype=FORM\n[item]\ntype=fake_item\nmaster=TWO\n");
  ASSERT_NE(window.Notebook(), nullptr);
  EXPECT_EQ(window.Notebook()->count(), 2);
  EXPECT_EQ(window.Page(1)->objectName(), "p1");
  EXPECT_EQ(stract->PageIndex(), 1);
  EXPECT_EQ(stract->GetControl("item")->parentWidget(), window.Page(1));
}

// Without any section the load ends before a page is made, so the window has no notebook and the
// object list is empty.
TEST_F(Building, AFileWithoutSectionsGivesThePlainMessage) {
  Build("; only a comment\n\n");
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].kind, MessageKind::Plain);
  EXPECT_EQ(messages.Messages()[0].text, "Нету данных в struct_test.txt. Это безусловно End...");
  EXPECT_TRUE(stract->Objects().isEmpty());
  EXPECT_EQ(window.Notebook(), nullptr);
}

// A form section left out is reported, yet the load goes on: a plain page takes its place and the
// objects are built on it as usual.
TEST_F(Building, ObjectsWithoutAFormSectionGoOnAPlainPage) {
  Build("[a]\ntype=fake_item\n[b]\ntype=fake_panel\n[c]\ntype=fake_item\nmaster=b\n");
  EXPECT_EQ(Built(), QStringList({"a", "b", "c"}));
  ASSERT_NE(window.Notebook(), nullptr);
  EXPECT_EQ(stract->GetControl("a")->parentWidget(), window.Page(0));
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text,
            ErrorText("Нет раздела с type=form: объекты помещены на пустую страницу окна"));
}

// Neither section kind needs a page, so the complaint about the absent form must not appear. The
// hot key is registered all the same.
TEST_F(Building, DataAndHotKeySectionsNeedNoFormSection) {
  Build("[data]\ntype=none\nvalue=1\n[keys]\ntype=hot_key\nf=F4*nil\n");
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(window.Notebook(), nullptr);
  EXPECT_EQ(window.HotKeys().Count(), 1);
}

struct BadNumberCase {
  const char* section;  // of object b, with one bad key
  const char* key;
  // The end of the expected message, after the section and key: the quoted value and what is wrong
  // with it.
  const char* what;
};

class BadNumber : public StructureFixture, public testing::WithParamInterface<BadNumberCase> {};

// The bad section stands between two good ones. "a" shows that objects built before the error
// stay, and "c" must not even have been created, so the creation log is asked and not only the
// list of objects.
TEST_P(BadNumber, EndsTheLoadWithOneMessageNamingSectionAndKey) {
  const BadNumberCase& c = GetParam();
  Build("[main]\ntype=form\n[a]\ntype=fake_item\n[b]\n" + QByteArray(c.section) + "\n[c]\ntype=fake_item\n");
  ASSERT_EQ(messages.Messages().size(), 1u) << messages.Texts().join('\n').toStdString();
  EXPECT_EQ(messages.Messages()[0].text,
            ErrorText(QString("Ошибка в разделе [b], ключ %1: %2").arg(c.key, QString::fromUtf8(c.what))));
  EXPECT_TRUE(Built().contains("a"));
  EXPECT_FALSE(FakeCreationLog().contains("c"));
}

// The percent sign is taken off before the number is read, so "x%" is quoted as "x". The limits
// are inclusive at 100000 on either side, which makes 100001 and -100001 the nearest refused
// values, and percentages obey them too. All four anchor fields are out of range, but one message
// ends the load.
INSTANTIATE_TEST_SUITE_P(
    Table, BadNumber,
    testing::Values(BadNumberCase{"type=fake_item\nleft=abc", "left", "\"abc\" — не целое число"},
                    BadNumberCase{"type=fake_item\nnumber=1x", "number", "\"1x\" — не целое число"},
                    BadNumberCase{"type=fake_panel\nwidth=x%", "width", "\"x\" — не целое число"},
                    BadNumberCase{"type=fake_item\ncursor=pointer", "cursor",
                                  "\"pointer\" — не целое число"},
                    // far beyond any screen: the layout's sums of edges would leave int
                    BadNumberCase{"type=fake_item\nanchor=2147483647 -2147483648 2147483647 2147483647", "anchor",
                                  "\"2147483647\" — вне допустимых пределов от -100000 до 100000"},
                    BadNumberCase{"type=fake_item\nleft=2147483647", "left",
                                  "\"2147483647\" — вне допустимых пределов от -100000 до 100000"},
                    BadNumberCase{"type=fake_item\nwidth=-100001", "width",
                                  "\"-100001\" — вне допустимых пределов от -100000 до 100000"},
                    BadNumberCase{"type=fake_panel\nwidth=100001%", "width",
                                  "\"100001\" — вне допустимых пределов от -100000 до 100000"}));

// The message quotes the whole value, a NUL byte in it included.
TEST_F(Building, ABadNumberWithANulByteIsQuotedWhole) {
  // The length is given because the constructor without one would stop at the NUL: 43 bytes up to
  // and including it, then 5 more. The literal is split so that the 2 does not become part of the
  // octal escape. The message shows the NUL as a visible sign.
  Build(QByteArray("[main]\ntype=form\n[b]\ntype=fake_item\nleft=1\0" "2 px\n", 48));
  EXPECT_EQ(messages.Texts(),
            QStringList({ErrorText(QStringLiteral("Ошибка в разделе [b], ключ left: \"1␀2 px\" — не целое число"))}))
      << messages.Texts().join('\n').toStdString();
}

// "a" comes first in the text but is not built, since menus have their own earlier pass and the
// error ends the load there.
TEST_F(Building, ABadNumberInAMenuEndsTheLoadInTheMenuPass) {
  Build("[main]\ntype=form\n[a]\ntype=fake_item\n[m]\ntype=pop_menu\nglob_action=nil\ncheck=one\n");
  EXPECT_EQ(messages.Texts(),
            QStringList({ErrorText("Ошибка в разделе [m], ключ check: \"one\" — не целое число")}));
  EXPECT_EQ(Built(), QStringList({"m"})) << "the menu stays; the objects after the menu pass are not built";
}

// Form keys are read before any object is made, so an error in them leaves the list empty.
TEST_F(Building, ABadNumberInTheFormEndsTheLoadBeforeAnyObject) {
  Build("[main]\ntype=form\nmin_width=wide\n[a]\ntype=fake_item\n");
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text,
            ErrorText("Ошибка в разделе [main], ключ min_width: \"wide\" — не целое число"));
  EXPECT_TRUE(stract->Objects().isEmpty());
}

TEST_F(Building, TheFormColourBecomesThePageBackground) {
  Build("[main]\ntype=form\ncolor=#FF8000\n[a]\ntype=fake_item\n");
  QWidget* page = stract->CurrentPage();
  EXPECT_EQ(page->palette().color(QPalette::Window), QColor(255, 128, 0));
  // Qt paints a child widget's palette background only when this flag is set. The colour alone
  // would stay invisible.
  EXPECT_TRUE(page->autoFillBackground());
  EXPECT_EQ(window.PageColour, QColor(255, 128, 0));
}

using Lookups = StructureFixture;

// A look-up by type fails in two ways, with no object of that name or with one of another type,
// and both are reported. The message quotes the name as the caller wrote it, hence "item" and
// "ITEM". Hits add no message, so exactly three are expected.
TEST_F(Lookups, MissesAreReportedUnlessReportsAreOff) {
  Build("[main]\ntype=form\n[Panel_A]\ntype=fake_panel\n[item]\ntype=fake_item\n");
  EXPECT_EQ(stract->Get<FakePanel>("panel_a"), stract->GetControl("PANEL_A"));
  EXPECT_EQ(stract->Get<FakePanel>("item"), nullptr);
  EXPECT_EQ(stract->Get<ISkPanelSizing>("panel_a", Kind::Panel), stract->Get<FakePanel>("panel_a"));
  EXPECT_EQ(stract->Get<ISkPanelSizing>("ITEM", Kind::Label), nullptr) << "of the kind, but no panel";
  EXPECT_EQ(stract->GetControl("ghost"), nullptr);
  EXPECT_EQ(messages.Texts(), QStringList({ErrorText("GetComponent. Не найден контрол: item"),
                                           ErrorText("GetComponent. Не найден контрол: ITEM"),
                                           ErrorText("GetControl. Не найден контрол: ghost")}));
  messages.Clear();
  // The switch covers ShowError as well as the look-ups.
  stract->SetReportErrors(false);
  EXPECT_EQ(stract->GetControl("ghost"), nullptr);
  stract->ShowError("silent");
  EXPECT_TRUE(messages.Messages().empty());
  stract->SetReportErrors(true);
  // FindSilently turns reporting off for its own search, so it must put the switch back. Otherwise
  // later errors would vanish unseen.
  EXPECT_EQ(stract->FindSilently("ghost", Kind::Panel), nullptr);
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_TRUE(stract->ReportErrors()) << "the switch comes back on after a silent look-up";
}

// Only the text before the first star is compared, without regard to letter case: "html_load"
// finds "html_load*html*insert". The "//" does not end it, so "combo_page//x" has to be given
// whole. Combo boxes and speed buttons are searched apart, and a miss is silent.
TEST_F(Lookups, FindByTheFirstCommandOfTheAction) {
  Build(R"(
[main]
type=form
[combo_one]
type=fake_combo
action=html_load*html*insert
[combo_two]
type=fake_combo
action=Combo_Page//x
[prev]
type=fake_sp_button
action=prev_page*1
[next]
type=fake_sp_button
action=NEXT_PAGE
)");
  EXPECT_EQ(stract->FindComboByAction("html_load"), stract->GetControl("combo_one"));
  EXPECT_EQ(stract->FindComboByAction("combo_page//x"), stract->GetControl("combo_two"));
  EXPECT_EQ(stract->FindSpeedButtonByAction("Prev_Page"), stract->GetControl("prev"));
  EXPECT_EQ(stract->FindSpeedButtonByAction("next_page"), stract->GetControl("next"));
  EXPECT_EQ(stract->FindSpeedButtonByAction("html_load"), nullptr);
  EXPECT_TRUE(messages.Messages().empty());
}

// Deleting the box takes its child along, as Qt parents do, and both must leave the interpreter's
// lists or a later look-up would return a dead pointer. When the interpreter goes, it destroys its
// remaining objects although the window still stands. The QPointers turn null on deletion, which
// makes this visible.
TEST_F(Lookups, DestroyedObjectsLeaveTheListsAndTheInterpreterDestroysTheRest) {
  Build(
      "[main]\ntype=form\n[box]\ntype=fake_panel\n[in_box]\ntype=fake_item\nmaster=box\n[other]\ntype=fake_"
      "item\n");
  QPointer<QWidget> box = stract->GetControl("box");
  QPointer<QWidget> inBox = stract->GetControl("in_box");
  QPointer<QWidget> other = stract->GetControl("other");
  delete box.data();
  EXPECT_TRUE(inBox.isNull());
  EXPECT_EQ(Built(), QStringList({"other"}));
  EXPECT_TRUE(stract->Objects(Kind::Panel).isEmpty());
  stract.reset();
  EXPECT_TRUE(other.isNull());
}

using Menus = StructureFixture;

// The three lists are matched by position. The empty caption keeps its place as an item, but the
// semicolon at the end adds none, which leaves four items, and the last_ keys add a fifth. Places
// without an action, here 1 and 3, take the glob_action.
TEST_F(Menus, BuildItemsFromTheListsOfTheSection) {
  Build(R"(
[main]
type=form
[menu]
type=pop_menu
caption=Один;Два;;Четыре;
action=a1;;a3
key=Ctrl+1;;F3
glob_action=g
check=1
last_caption=Выход
last_action=form_close
)");
  auto* menu = Find<TSkPopMenu>("menu");
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->ItemCount(), 5);
  const QStringList captions{"Один", "Два", "", "Четыре", "Выход"};
  const QStringList actions{"a1", "g", "a3", "g", "form_close"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(menu->ItemAt(i)->text(), captions[i]) << i;
    EXPECT_EQ(menu->ItemAt(i)->ActionText(), actions[i]) << i;
  }
  EXPECT_EQ(menu->HeadCount, 4);
  EXPECT_EQ(menu->TailCount, 1);
  EXPECT_EQ(menu->GlobalAction, "g");
  // The check key is an index counted from 0, so 1 marks the second item.
  EXPECT_TRUE(menu->ItemAt(1)->isChecked());
  EXPECT_FALSE(menu->ItemAt(0)->isChecked());
  TSkHotKey& keys = window.HotKeys();
  // An empty field in the key list registers nothing. F3 is the second key registered but belongs
  // to the third item, and so runs a3.
  ASSERT_EQ(keys.Count(), 2);
  EXPECT_EQ(keys.ShortCutOf(0), kShortCutCtrl + '1');
  EXPECT_EQ(keys.ActionOf(0), "a1");
  // Key codes follow the Windows virtual keys, where F1 is 112 and F3 is 114.
  EXPECT_EQ(keys.ShortCutOf(1), 114);
  EXPECT_EQ(keys.ActionOf(1), "a3");
  EXPECT_EQ(keys.PageOf(1), 0);
  EXPECT_TRUE(messages.Messages().empty());
}

// A caption without any action is reported and leaves the menu empty. A menu with only a
// glob_action is accepted without a message and has no items, which suits the history and
// favourites menus.
TEST_F(Menus, AMenuWithoutItsListsIsReportedAndStaysEmpty) {
  Build(R"(
[main]
type=form
reg_dat=Software\PupilbenchTest\Menus
[incomplete]
type=pop_menu
caption=Один
[defaults_only]
type=pop_menu
glob_action=nil
[history]
type=pop_menu
glob_action=html_load*html
history_full=tree
history_back=html
favorite=1
[bookmarks]
type=pop_menu
glob_action=nil
favorite=true
)");
  EXPECT_EQ(messages.Texts(),
            QStringList({"Для меню incomplete надо указать все параметры:\r\nCaption, Action и можно Key"}));
  EXPECT_EQ(messages.Messages()[0].kind, MessageKind::Plain);
  EXPECT_EQ(Find<TSkPopMenu>("incomplete")->ItemCount(), 0);
  EXPECT_EQ(Find<TSkPopMenu>("defaults_only")->ItemCount(), 0);
  auto* history = Find<TSkPopMenu>("history");
  // Both history keys set their flag, but there is one target, and it holds the value of
  // history_back, the later of the two.
  EXPECT_EQ(history->HistoryTarget, "html");
  EXPECT_TRUE(history->HistoryBack);
  EXPECT_TRUE(history->HistoryAll);
  EXPECT_FALSE(history->HistoryForward);
  // Both "1" and "true" switch the key on, and the names are joined with semicolons in file order.
  EXPECT_EQ(stract->FavoriteMenus(), "history;bookmarks");
}

// Key names ignore letter case here too. Note that history_prev sets HistoryForward and leaves the
// other two flags alone.
TEST_F(Menus, SystemMenuCaptionLengthAndEachHistoryKeySetTheirOwn) {
  Build(R"(
[main]
type=form
[menu]
type=pop_menu
glob_action=nil
MENU_SYSTEM=1
Length=5
history_prev=view
[plain]
type=pop_menu
glob_action=nil
menu_system=0
)");
  auto* menu = Find<TSkPopMenu>("menu");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->CaptionLength, 5);
  EXPECT_EQ(menu->HistoryTarget, "view");
  EXPECT_TRUE(menu->HistoryForward);
  EXPECT_FALSE(menu->HistoryBack);
  EXPECT_FALSE(menu->HistoryAll);
  EXPECT_NE(window.SystemMenu(), menu) << "a later menu_system=0 gives the window its own menu back";
  EXPECT_NE(window.SystemMenu(), Find<TSkPopMenu>("plain"));
  EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join('\n').toStdString();
}

// Every line except the type counts as a key, so even master=main takes up entry 0, with code 0.
// The value is split at the first star only: "Ctrl+P*test*a*b" gives the key Ctrl+P and the action
// "test*a*b".
TEST_F(Menus, AHotKeySectionRegistersEveryKeyButItsType) {
  Build("[main]\ntype=form\n[keys]\ntype=hot_key\nmaster=main\nprint=Ctrl+P*test*a*b\nhelp=F1*nil\n");
  TSkHotKey& keys = window.HotKeys();
  ASSERT_EQ(keys.Count(), 3);
  EXPECT_EQ(keys.ShortCutOf(0), 0) << "the master's value names no key";
  EXPECT_EQ(keys.ActionOf(1), "test*a*b");
  EXPECT_EQ(keys.ShortCutOf(2), 112);
  EXPECT_TRUE(stract->Objects().isEmpty());
  EXPECT_TRUE(messages.Messages().empty());
}

// An unreadable key is still registered, with code 0, so the count stays 4. An empty key text also
// gets 0 but is not reported. Menu keys come first at 0 and 1 although the hot key section stands
// earlier in the text.
TEST_F(Menus, AKeyTextThatNamesNoKeyIsReportedAndNeverFires) {
  Build(R"(
[main]
type=form
[keys]
type=hot_key
bad=Ctrl+Ы*test*x
empty=*test*y
[menu]
type=pop_menu
caption=Один;Два
action=nil;nil
key=F25;F2
)");
  EXPECT_EQ(messages.Texts(), QStringList({ErrorText("Клавиша \"F25\" в разделе [menu] не распознана"),
                                           ErrorText("Клавиша \"Ctrl+Ы\" в разделе [keys] не распознана")}));
  TSkHotKey& keys = window.HotKeys();
  ASSERT_EQ(keys.Count(), 4);
  EXPECT_EQ(keys.ShortCutOf(0), 0);
  EXPECT_EQ(keys.ShortCutOf(1), 113);
  EXPECT_EQ(keys.ShortCutOf(2), 0);
  EXPECT_EQ(keys.ShortCutOf(3), 0);
}

// The menu stands below [one] in the text, but its key belongs to page 1, the page that was
// current when menus were built. On page 0 both keys must do nothing; after the switch to page 1
// the same two presses run their actions in turn.
TEST_F(Menus, HotKeysFireOnlyOnThePageTheyWereRegisteredOn) {
  Build(R"(
[one]
type=form
[menu]
type=pop_menu
caption=Печать
action=test*menu key
key=F2
[two]
type=form
[keys]
type=hot_key
f3=F3*test*page key
)");
  TSkHotKey& keys = window.HotKeys();
  ASSERT_EQ(keys.Count(), 2);
  EXPECT_EQ(keys.PageOf(0), 1) << "menus are built after every form section";
  EXPECT_EQ(keys.PageOf(1), 1);
  window.SetActivePage(0);
  window.FormKeyDown(Qt::Key_F2, Qt::NoModifier);
  window.FormKeyDown(Qt::Key_F3, Qt::NoModifier);
  EXPECT_TRUE(messages.Messages().empty());
  window.SetActivePage(1);
  window.FormKeyDown(Qt::Key_F2, Qt::NoModifier);
  window.FormKeyDown(Qt::Key_F3, Qt::NoModifier);
  EXPECT_EQ(messages.Texts(), QStringList({"menu key*", "page key*"}));
}

using FormKeys = StructureFixture;

// The caption goes to the window and the title to the whole application. dialog=1 stands for
// several settings at once: Esc closes, and the window can neither be resized nor maximised.
TEST_F(FormKeys, ConfigureTheWindow) {
  Build(R"(
[main]
type=form
caption=Учебник
title=Физика 7
width=640
height=480
dialog=1
moving=true
but_help=help*x
but_max=to_normal*to_max
help_id=intro
effect=fade
action=nil
reg_dat=Software\Test
message_font=*14
hint_color=#102030
)");
  EXPECT_EQ(window.windowTitle(), "Учебник");
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Физика 7");
  EXPECT_EQ(window.size(), QSize(640, 480));
  EXPECT_TRUE(window.EscCloses);
  EXPECT_FALSE(window.IsSizeable());
  EXPECT_FALSE(window.HasMaximizeIcon());
  EXPECT_TRUE(window.Moving);
  EXPECT_TRUE(window.HasHelpIcon());
  EXPECT_EQ(window.HelpAction, "help*x");
  // The first field lists the buttons for the maximised frame and the second those for the normal
  // one. Each list is stored with a closing semicolon.
  EXPECT_EQ(window.MaximizedButtons, "to_normal;");
  EXPECT_EQ(window.NormalButtons, "to_max;");
  EXPECT_EQ(stract->HelpId(), "intro");
  EXPECT_EQ(window.Effect, "fade");
  EXPECT_EQ(window.WindowAction, "nil");
  EXPECT_EQ(stract->RegistryPath(), "Software\\Test");
  // In "*14" the part before the star is empty, so only the size is given.
  EXPECT_EQ(window.MessageFont.pointSize(), 14);
  EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(0x10, 0x20, 0x30));
  EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join('\n').toStdString();
}

TEST_F(FormKeys, EachFrameKeySetsItsOwnPartOfTheWindow) {
  // The file exists but is not a picture, so the icon fails while decoding and not while opening.
  // The failure gives one message with the full path, and the other keys still take effect.
  dir.Write("bad.ico", "no picture");
  Build(R"(
[main]
type=form
min_width=300
min_height=200
size=0
esc_close=1
hide_caption=1
hint_font_color=#405060
ico=bad.ico
)");
  EXPECT_EQ(window.minimumSize(), QSize(300, 200));
  // size=0 forbids resizing and removes the maximise icon too, here without the dialog key.
  EXPECT_FALSE(window.IsSizeable());
  EXPECT_FALSE(window.HasMaximizeIcon());
  EXPECT_TRUE(window.EscCloses);
  EXPECT_TRUE(window.CaptionBar()->isHidden());
  EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipText), QColor(0x40, 0x50, 0x60));
  const QString icon = dir.Path() + "bad.ico";
  EXPECT_EQ(messages.Texts(), QStringList({ErrorText("Не удалось загрузить значок " + icon)}));
}

// Key names in any letter case; a key written twice keeps its first value; the keys that place a
// control among its siblings or show it leave a window to its owner.
TEST_F(FormKeys, NamesIgnoreCaseTheFirstValueCountsAndAWindowTakesNoChildKeys) {
  // The window is shown before the build so that visible=0 would be noticed if it were applied.
  // The anchors are saved for the same reason, to be compared with those after the load.
  window.show();
  const int anchors = AnchorsOf(&window);
  Build(R"(
[main]
type=form
Caption=Первый
CAPTION=Второй
Moving=1
visible=0
align=client
anchor=10 * 10 *
)");
  EXPECT_EQ(window.windowTitle(), "Первый");
  EXPECT_TRUE(window.Moving);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(LayoutOf(&window).align, TAlign::None);
  EXPECT_EQ(AnchorsOf(&window), anchors);
  EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join('\n').toStdString();
}

// The second form names another folder and other letter case but the same file name, so the sheet
// already linked stays and the other colour never reaches the window. In the first form the text
// after the star is not part of the file name.
TEST_F(FormKeys, TheSameSkinFileLinksTheFrameOnce) {
  dir.Write("skins/a.qss", "QWidget { color: #010203; }");
  dir.Write("other/A.QSS", "QWidget { color: #040506; }");
  Build("[one]\ntype=form\nskin=skins\\a.qss*caption_a\n[two]\ntype=form\nskin=other\\A.QSS\n");
  EXPECT_TRUE(window.styleSheet().contains("#010203")) << window.styleSheet().toStdString();
  EXPECT_FALSE(window.styleSheet().contains("#040506"));
  EXPECT_NE(stract->Skins().FindLink("a.qss"), nullptr);
  EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join('\n').toStdString();
}

// The stored order is top, left, width, height and a maximised flag, so "10;20" puts the window at
// x 20, y 10. Writing uses the same order: x 30, y 40 become "40;30". The value is saved when the
// interpreter is destroyed, so the window must still exist then.
TEST_F(FormKeys, SavedPositionIsRestoredAfterLoadingAndWrittenOnDestruction) {
  const QString key = "Software\\PupilbenchTest\\Position";
  platform::RegistryStore::User().WriteString(key, "pos_frmTest", "10;20;800;600;1");
  Build(("[main]\ntype=form\nsave_pos=1\nreg_dat=" + key + "\n").toUtf8());
  EXPECT_EQ(window.pos(), QPoint(20, 10));
  EXPECT_EQ(window.size(), QSize(800, 600));
  EXPECT_FALSE(window.IsFrameMaximized()) << "the fifth field is not applied";
  window.setGeometry(30, 40, 500, 300);
  stract.reset();
  EXPECT_EQ(platform::RegistryStore::User().ReadString(key, "pos_frmTest").value_or(""), "40;30;500;300;0");
}

// Without reg_dat in the form there is no path to use. Writing and reading both report this, and
// the read gives an empty string.
TEST_F(FormKeys, RegistryWithoutAPathIsReported) {
  Build("[main]\ntype=form\n");
  stract->WriteReg("x", "1");
  EXPECT_EQ(stract->ReadReg("x"), "");
  const QString text = ErrorText("WriteReg. Укажите путь в реестре (reg_dat для form)");
  EXPECT_EQ(messages.Texts(), QStringList({text, text}));
}

// The first field is a letter, so reading stops there and gives one message. The test uses a
// registry path of its own, so the position saved by the test above cannot get in its way.
TEST_F(FormKeys, ASavedPositionThatIsNoNumberIsReported) {
  const QString key = "Software\\PupilbenchTest\\BadPosition";
  platform::RegistryStore::User().WriteString(key, "pos_frmTest", "a;20;800;600");
  Build(("[main]\ntype=form\nsave_pos=1\nreg_dat=" + key + "\n").toUtf8());
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, ErrorText("RestorePosition. \"a\" — не целое число"));
}

using WindowHooks = StructureFixture;

// "follower" is half of 400, so 200 wide and centred at 100. After the holder grows to 600,
// WindowSized makes it 300 wide at 150; centring has to come after resizing, or it would use the
// old width.
TEST_F(WindowHooks, WindowSizedRecentresResizesAndRunsTheResizeAction) {
  Build(R"(
[main]
type=form
action_resize=1
[holder]
type=fake_panel
width=400
height=200
[follower]
type=fake_parent
master=holder
width=50%
height=20
anchor=* 0 * *
[once]
type=fake_panel
master=holder
width=10%
)");
  QStringList handed;
  stract->SetOwnerCallback([&](const RHelpAction& action) { handed.append(action.action); });
  auto* holder = stract->GetControl("holder");
  auto* follower = Find<FakeParentPanel>("follower");
  auto* once = Find<FakePanel>("once");
  EXPECT_EQ(follower->geometry(), QRect(100, 0, 200, 20));
  holder->resize(600, 200);
  stract->WindowSized(700, 500);
  EXPECT_EQ(follower->geometry(), QRect(150, 0, 300, 20)) << "a parent panel follows, then centres";
  // 10% of the first 400 is 40, and it is still 40 although the holder is now 600 wide.
  EXPECT_EQ(once->width(), 40) << "a panel applies its percentage once";
  // The action carries the sizes handed to WindowSized, not those of the holder or of the window.
  EXPECT_EQ(handed, QStringList({"resize_form*700*500"}));
}

// After the user drags a frame, the percentages are worked out again from the real sizes: 300 of
// 400 and 150 of 200 are both 75. Without this the next window resize would undo the change.
TEST_F(WindowHooks, FrameResizedKeepsTheUsersPercentages) {
  Build(R"(
[main]
type=form
[holder]
type=fake_panel
width=400
height=200
[wide]
type=fake_parent
master=holder
width=50%
height=50%
[small_holder]
type=fake_panel
width=99
height=99
[small]
type=fake_parent
master=small_holder
width=50%
)");
  auto* wide = Find<FakeParentPanel>("wide");
  auto* small = Find<FakeParentPanel>("small");
  wide->resize(300, 150);
  small->resize(80, 10);
  stract->FrameResized();
  window.ResumePainting();
  EXPECT_EQ(wide->WidthPercent, 75);
  EXPECT_EQ(wide->HeightPercent, 75);
  // 80 of 99 would give about 80 percent, but so small a parent is not used as a measure and the
  // 50 stays.
  EXPECT_EQ(small->WidthPercent, 50) << "a parent under 100 pixels leaves the percentage";
}

// "restore" is named first and shows only while the frame is maximised, "maximize" only while it
// is not. Activate sets the first state, and each toggle has to swap the two.
TEST_F(WindowHooks, MaximizeButtonsFollowTheFrameState) {
  Build(R"(
[main]
type=form
but_max=restore*maximize
[restore]
type=fake_sp_button
[maximize]
type=fake_sp_button
)");
  stract->Activate();
  QWidget* restore = stract->GetControl("restore");
  QWidget* maximize = stract->GetControl("maximize");
  EXPECT_TRUE(restore->isHidden());
  EXPECT_FALSE(maximize->isHidden());
  window.ToggleMaximized();
  EXPECT_TRUE(window.IsFrameMaximized());
  EXPECT_FALSE(restore->isHidden());
  EXPECT_TRUE(maximize->isHidden());
  window.ToggleMaximized();
  EXPECT_TRUE(restore->isHidden());
  EXPECT_FALSE(maximize->isHidden());
  EXPECT_TRUE(messages.Messages().empty());
}

// The splash window and its bar, while one is open.
QLabel* OpenSplash() {
  // The splash is recognised by being a top-level label of the splash window type; the tests get
  // no pointer to it otherwise. Without one the result is nullptr.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* label = qobject_cast<QLabel*>(widget); label && label->windowType() == Qt::SplashScreen)
      return label;
  return nullptr;
}

using Splash = StructureFixture;

// The fields after the picture are the step of the bar and then its left, top, width and height:
// step 10 at (5, 200), 300 x 12.
TEST_F(Splash, TheBarAdvancesPerObjectAndStartsOverAfterAHundred) {
  QImage picture(320, 240, QImage::Format_RGB32);
  picture.fill(Qt::darkBlue);
  ASSERT_TRUE(picture.save(dir.Path() + "splash.bmp"));
  QList<int> seen;
  // The probe's creator runs in the middle of the load, the only moment at which the bar can be
  // watched moving. It records the value before its own object counts, so the first entry is 0; -1
  // would mean that no bar was there. Replace allows the same kind name to be registered again by
  // the other tests.
  RegisterKind({"splash_probe", Kind::Label, false,
                [&seen](TSkStract&, QWidget* master, const QString&) -> QWidget* {
                  const QLabel* splash = OpenSplash();
                  const auto* bar = splash ? splash->findChild<QProgressBar*>() : nullptr;
                  seen.append(bar ? bar->value() : -1);
                  return new FakeControl(master);
                }},
               Registration::Replace);
  QByteArray text = "[main]\ntype=form\nsplash=splash.bmp*10*5*200*300*12\nsplash_close_auto=0\n";
  for (int i = 0; i < 12; ++i) text += "[probe" + QByteArray::number(i) + "]\ntype=splash_probe\n";
  Build(text);
  // Ten steps reach 100, which the eleventh object sees. The next step starts from the beginning,
  // so the twelfth sees 10.
  EXPECT_EQ(seen, QList<int>({0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 10}));
  QLabel* splash = OpenSplash();
  ASSERT_NE(splash, nullptr) << "the owner closes it";
  EXPECT_EQ(splash->size(), QSize(320, 240));
  auto* bar = splash->findChild<QProgressBar*>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->geometry(), QRect(5, 200, 300, 12));
  // When the load ends the bar is filled, wherever the steps had got to.
  EXPECT_EQ(bar->value(), bar->maximum());
  stract->CloseSplash();
  EXPECT_EQ(OpenSplash(), nullptr);
  // Closing a splash that is already gone must do nothing and report nothing.
  stract->CloseSplash();
  EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join('\n').toStdString();
}

// The values a progress bar showed when it was painted.
class PaintedValues : public QObject {
 public:
  QList<int> values;
  // Returning false passes the event on, so the bar is still painted. The cast relies on the
  // filter being installed on progress bars only.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) values.append(static_cast<QProgressBar*>(watched)->value());
    return false;
  }
};

// Objects made in quick succession step the bar each, but it is painted at most once a frame, and
// its last value when the load is done.
TEST_F(Splash, TheBarIsNotPaintedForEveryObjectOfAQuickLoad) {
  QImage picture(320, 240, QImage::Format_RGB32);
  picture.fill(Qt::darkBlue);
  ASSERT_TRUE(picture.save(dir.Path() + "splash.bmp"));
  PaintedValues painted;
  QList<int> seen;
  RegisterKind({"splash_probe", Kind::Label, false,
                [&](TSkStract&, QWidget* master, const QString&) -> QWidget* {
                  auto* bar = OpenSplash()->findChild<QProgressBar*>();
                  // The bar does not exist until the load has begun, so the first object made
                  // installs the filter.
                  if (seen.isEmpty()) bar->installEventFilter(&painted);
                  seen.append(bar->value());
                  return new FakeControl(master);
                }},
               Registration::Replace);
  constexpr int kObjects = 60;
  QByteArray text = "[main]\ntype=form\nsplash=splash.bmp*10*5*200*300*12\nsplash_close_auto=0\n";
  for (int i = 0; i < kObjects; ++i) text += "[probe" + QByteArray::number(i) + "]\ntype=splash_probe\n";
  Build(text);
  ASSERT_EQ(seen.size(), kObjects);
  // From the tenth object on the values are 90, 100 and 10, so the steps themselves are not
  // skipped when painting is.
  EXPECT_EQ(seen.mid(9, 3), QList<int>({90, 100, 10})) << "every object steps the bar";
  // Half the number of objects is a loose bound, since the count of paints depends on how fast the
  // load runs. The last value painted must still be the full 100.
  EXPECT_LT(painted.values.size(), kObjects / 2);
  ASSERT_FALSE(painted.values.isEmpty());
  EXPECT_EQ(painted.values.last(), 100);
  stract->CloseSplash();
}

// Neither text has splash_close_auto, so the splash must be gone when Build returns. The creator
// notes what was open during the load, because afterwards there is nothing left to look at.
TEST_F(Splash, APictureAloneHasNoBarAndClosesWithTheLoad) {
  QImage picture(100, 50, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(dir.Path() + "splash.bmp"));
  QLabel* during = nullptr;
  bool hadBar = true;
  RegisterKind({"splash_probe", Kind::Label, false,
                [&](TSkStract&, QWidget* master, const QString&) -> QWidget* {
                  during = OpenSplash();
                  hadBar = during && during->findChild<QProgressBar*>();
                  return new FakeControl(master);
                }},
               Registration::Replace);
  Build("[main]\ntype=form\nsplash=splash.bmp*x\n[probe]\ntype=splash_probe\n");
  EXPECT_NE(during, nullptr);
  EXPECT_TRUE(hadBar) << "fields after the name put a bar up even when the first is no number";
  EXPECT_EQ(OpenSplash(), nullptr);
  // With the picture name alone the splash is shown without a bar.
  Build("[main]\ntype=form\nsplash=splash.bmp\n[probe]\ntype=splash_probe\n");
  EXPECT_NE(during, nullptr);
  EXPECT_FALSE(hadBar);
}

}  // namespace
