// Pop-up menus: the item list kept in display order, look-ups and deletions by action and by
// favourite key, caption shortening and shortcuts of the items.
#include <gtest/gtest.h>

#include <QKeySequence>

#include "structure/skForm.h"
#include "structure/skPopMenu.h"
#include "structure/skUseStract.h"

namespace {

// Table cases print as their name.
template <class Case>
requires requires(const Case& c) { c.name; }
// gtest finds this overload by argument-dependent lookup, and the constraint keeps it away from
// types without a name member. Without it a failing case would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Reads the menu's own item list through ItemCount and ItemAt, while ShownCaptions below reads the
// action list that QWidget keeps. Comparing both with one expected list shows when an insertion or
// deletion reached only one of them.
QStringList Captions(const TSkPopMenu& menu) {
  QStringList captions;
  for (int i = 0; i < menu.ItemCount(); ++i) captions.append(menu.ItemAt(i)->text());
  return captions;
}

QStringList ShownCaptions(const TSkPopMenu& menu) {
  QStringList captions;
  for (const QAction* action : menu.actions()) captions.append(action->text());
  return captions;
}

struct InsertCase {
  const char* name;
  int index;
  QStringList expected;  // after inserting "new" into a, b, c
};

// An index below the item count puts the new item before the one standing there: 2 gives a, b,
// new, c. With three items, both 3 and 7 append, so a position past the end is no error.
class InsertItems : public ::testing::TestWithParam<InsertCase> {};

TEST_P(InsertItems, KeepTheListAndTheShownMenuAlike) {
  TSkPopMenu menu;
  for (const char* caption : {"a", "b", "c"})
    menu.AddItem(QString::fromLatin1(caption), QString(), QString());
  const TSkItem* item =
      menu.InsertItem(GetParam().index, QStringLiteral("new"), QString(), QStringLiteral("act"));
  EXPECT_EQ(Captions(menu), GetParam().expected);
  EXPECT_EQ(ShownCaptions(menu), GetParam().expected);
  // The pointer returned by InsertItem has to be the new item itself, not a neighbour, so its
  // action text is read back through it.
  EXPECT_EQ(item->ActionText(), QStringLiteral("act"));
}

INSTANTIATE_TEST_SUITE_P(Indexes, InsertItems,
                         ::testing::Values(InsertCase{"First", 0, {"new", "a", "b", "c"}},
                                           InsertCase{"Middle", 2, {"a", "b", "new", "c"}},
                                           InsertCase{"AtTheEnd", 3, {"a", "b", "c", "new"}},
                                           InsertCase{"PastTheEnd", 7, {"a", "b", "c", "new"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Index 5 in a menu without items must fall back to adding, and the item must turn up in the shown
// actions as well.
TEST(PopMenu, InsertIntoAnEmptyMenuAdds) {
  TSkPopMenu menu;
  menu.InsertItem(5, QStringLiteral("only"), QString(), QStringLiteral("act"));
  EXPECT_EQ(Captions(menu), QStringList{"only"});
  EXPECT_EQ(ShownCaptions(menu), QStringList{"only"});
}

class MenuOfFour : public ::testing::Test {
 protected:
  // Items 0 and 2 carry the same action apart from letter case, so a test can tell whether the
  // first match is taken. Item 1 has a favourite key that differs from its action, which keeps the
  // two kinds of deletion apart.
  void SetUp() override {
    menu.AddItem(QStringLiteral("open"), QStringLiteral("Открыть*Файл"), QString());
    menu.AddItem(QStringLiteral("second"), QStringLiteral("html_load*b.htm"), QString())->FavoriteKey =
        QStringLiteral("Узел*12");
    menu.AddItem(QStringLiteral("again"), QStringLiteral("открыть*файл"), QString());
    menu.AddItem(QStringLiteral("last"), QStringLiteral("form_close"), QString());
  }
  TSkPopMenu menu;
};

// The search text differs from the stored one in Cyrillic letters too, so folding only Latin
// letters would miss item 0. Item 2 would match as well; the lowest index wins. An unknown action
// gives nullptr.
TEST_F(MenuOfFour, FindByActionIgnoresLetterCaseCyrillicIncluded) {
  EXPECT_EQ(menu.FindByAction(QStringLiteral("ОТКРЫТЬ*ФАЙЛ")), menu.ItemAt(0));
  EXPECT_EQ(menu.FindByAction(QStringLiteral("Form_Close")), menu.ItemAt(3));
  EXPECT_EQ(menu.FindByAction(QStringLiteral("form_show")), nullptr);
}

// The result is the index that the item had before it was removed, or -1. Removing "open" at 0
// moves "again" from 2 to 1, so the same action then returns 1, and the third call finds nothing
// left.
TEST_F(MenuOfFour, DeleteByActionRemovesTheFirstMatchFromBothLists) {
  EXPECT_EQ(menu.DeleteByAction(QStringLiteral("ОТКРЫТЬ*файл")), 0);
  EXPECT_EQ(Captions(menu), (QStringList{"second", "again", "last"}));
  EXPECT_EQ(ShownCaptions(menu), Captions(menu));
  EXPECT_EQ(menu.DeleteByAction(QStringLiteral("открыть*ФАЙЛ")), 1);
  EXPECT_EQ(menu.DeleteByAction(QStringLiteral("открыть*файл")), -1);
  EXPECT_EQ(Captions(menu), (QStringList{"second", "last"}));
}

// The action text of item 1 is no match when it is passed as a key. Its real key matches in
// another letter case and returns index 1.
TEST_F(MenuOfFour, DeleteByFavoriteKeyComparesTheKey) {
  EXPECT_EQ(menu.DeleteByFavoriteKey(QStringLiteral("html_load*b.htm")), -1);
  EXPECT_EQ(menu.DeleteByFavoriteKey(QStringLiteral("узел*12")), 1);
  EXPECT_EQ(Captions(menu), (QStringList{"open", "again", "last"}));
}

// Valid positions are 0 to 3 here. Both 4, the count itself, and -1 must be ignored by DeleteAt
// and give nullptr from ItemAt, while 3 still removes the last item.
TEST_F(MenuOfFour, DeleteAtOutsideTheItemsChangesNothing) {
  menu.DeleteAt(4);
  menu.DeleteAt(-1);
  EXPECT_EQ(menu.ItemCount(), 4);
  EXPECT_EQ(menu.ItemAt(4), nullptr);
  EXPECT_EQ(menu.ItemAt(-1), nullptr);
  menu.DeleteAt(3);
  EXPECT_EQ(ShownCaptions(menu), (QStringList{"open", "second", "again"}));
}

// After clearing, look-ups run over an empty list. Empty search texts are tried too, since they
// must also end in -1 or nullptr.
TEST_F(MenuOfFour, ClearItemsEmptiesBothLists) {
  menu.ClearItems();
  EXPECT_EQ(menu.ItemCount(), 0);
  EXPECT_TRUE(menu.actions().isEmpty());
  EXPECT_EQ(menu.DeleteByAction(QStringLiteral("form_close")), -1);
  EXPECT_EQ(menu.DeleteByFavoriteKey(QString()), -1);
  EXPECT_EQ(menu.FindByAction(QString()), nullptr);
}

struct ShorteningCase {
  const char* name;
  int length;
  QString caption;
  QString shown;
};

class CaptionShortening : public ::testing::TestWithParam<ShorteningCase> {};

// The limit is set before the items are made, because the expected caption is read from the item
// as soon as it is returned. Adding and inserting must shorten alike.
TEST_P(CaptionShortening, AppliesToAddedAndInsertedItems) {
  const ShorteningCase& c = GetParam();
  TSkPopMenu menu;
  menu.CaptionLength = c.length;
  EXPECT_EQ(menu.AddItem(c.caption, QString(), QString())->text(), c.shown);
  EXPECT_EQ(menu.InsertItem(0, c.caption, QString(), QString())->text(), c.shown);
}

// A caption is shortened once its length reaches the limit: "abcd efghi" has 10 characters and is
// cut at the blank to "abcd...", while the 9 of "abcd efgh" stay. Without a blank the first 9
// characters remain and no dots are added. A limit of 0 switches shortening off.
INSTANTIATE_TEST_SUITE_P(Length10, CaptionShortening,
                         ::testing::Values(ShorteningCase{"TwoWordsOf12", 10, "шестьб слово", "шестьб..."},
                                           ShorteningCase{"ExactlyTheLength", 10, "abcd efghi", "abcd..."},
                                           ShorteningCase{"OneShorter", 10, "abcd efgh", "abcd efgh"},
                                           ShorteningCase{"NoBlank", 10, "abcdefghijkl", "abcdefghi"},
                                           ShorteningCase{"NoLimit", 0, "a rather long caption",
                                                          "a rather long caption"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ShortcutCase {
  const char* name;
  QString text;
  QKeySequence expected;
};

class ItemShortcuts : public ::testing::TestWithParam<ShortcutCase> {};

TEST_P(ItemShortcuts, ShowTheShortcutOnlyInsideTheMenu) {
  TSkPopMenu menu;
  const TSkItem* item = menu.AddItem(QStringLiteral("item"), QString(), GetParam().text);
  EXPECT_EQ(item->shortcut(), GetParam().expected);
  // The window's hot keys run the shortcut; the item takes it only while the menu is open.
  EXPECT_EQ(item->shortcutContext(), Qt::WidgetShortcut);
}

// A leading ^ counts as Ctrl, so "^Shift+F5" becomes Ctrl+Shift+F5, and modifier names may be in
// lower case. If the key name is unknown, the modifiers are dropped too and the shortcut stays
// empty.
INSTANTIATE_TEST_SUITE_P(
    Texts, ItemShortcuts,
    ::testing::Values(ShortcutCase{"CtrlP", "Ctrl+P", QKeySequence(Qt::CTRL | Qt::Key_P)},
                      ShortcutCase{"CaretShiftF5", "^Shift+F5",
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F5)},
                      ShortcutCase{"AltPgDn", "alt+PgDn", QKeySequence(Qt::ALT | Qt::Key_PageDown)},
                      ShortcutCase{"BkSp", "BkSp", QKeySequence(Qt::Key_Backspace)},
                      ShortcutCase{"Empty", "", QKeySequence()},
                      ShortcutCase{"NoKey", "Ctrl+Nothing", QKeySequence()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PopMenuItem, RunsItsActionWithoutPosition) {
  TSkForm window;
  // The interpreter gets a pointer to the window, so it is declared after it and destroyed before
  // it.
  TSkStract stract(&window, QStringLiteral("struct_test.txt"));
  TSkPopMenu menu;
  TSkItem* item =
      menu.AddItem(QStringLiteral("item"), QStringLiteral("html_load*a.htm//menu_show*m"), QString());
  // The action text is handed over whole, with both commands still joined by "//"; the item does
  // not split it. A menu item has no place to offer, so height, left and top are 0, and the sender
  // tells the receiver which item was chosen.
  const std::optional<RHelpAction> action = item->EventAction(stract);
  ASSERT_TRUE(action.has_value());
  EXPECT_EQ(action->action, QStringLiteral("html_load*a.htm//menu_show*m"));
  EXPECT_EQ(action->height, 0);
  EXPECT_EQ(action->left, 0);
  EXPECT_EQ(action->top, 0);
  EXPECT_EQ(action->sender, item);
  // The text is read again through the base interface, so code that knows only ISkControl gets the
  // same action as code holding a TSkItem.
  const ISkControl& control = *item;
  EXPECT_EQ(control.ActionText(), action->action) << "read as the action text of any object";
}

}  // namespace
