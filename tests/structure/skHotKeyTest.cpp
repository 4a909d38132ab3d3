/*
 * Checks the path from a hot-key text to the entry that a key press selects. A text becomes a
 * number made of a Windows key code plus modifier flags, with 0 meaning no key; a Qt key press is
 * turned into the same kind of number, so the two can be compared. TSkHotKey stores such numbers
 * with an action and a page, and Match returns the index of the first entry that fits the press
 * and the active page. The tests share no state: each one that needs a key list fills its own.
 */
#include <gtest/gtest.h>

#include "structure/skHotKey.h"

namespace {

// Short names for the tables, which add them to key codes, as in kCtrl + kShift + 116. The sums
// work only while the flags overlap neither each other nor the key code.
constexpr int kShift = kShortCutShift;
constexpr int kCtrl = kShortCutCtrl;
constexpr int kAlt = kShortCutAlt;

struct TextCase {
  const char* text;
  int code;
};

class ShortCutText : public testing::TestWithParam<TextCase> {};

TEST_P(ShortCutText, TurnsIntoTheCode) {
  EXPECT_EQ(TextToShortCut(GetParam().text), GetParam().code) << GetParam().text;
}

// Case and modifier order do not matter, and ^ stands for Ctrl+. Function keys are 111 plus their
// number: F5 is 116 and F24, the last one, is 135. The whole text has to be used up, so a trailing
// space or a modifier with no key after it gives 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ShortCutText,
    testing::Values(TextCase{"Ctrl+P", kCtrl + 'P'}, TextCase{"ctrl+p", kCtrl + 'P'},
                    TextCase{"^P", kCtrl + 'P'}, TextCase{"CTRL+SHIFT+F5", kCtrl + kShift + 116},
                    TextCase{"Shift+Ctrl+F5", kCtrl + kShift + 116}, TextCase{"Alt+Enter", kAlt + 13},
                    TextCase{"Shift+Alt+Space", kShift + kAlt + 32}, TextCase{"F1", 112},
                    TextCase{"F24", 135}, TextCase{"f12", 123}, TextCase{"A", 'A'}, TextCase{"7", '7'},
                    TextCase{"BkSp", 8}, TextCase{"tab", 9}, TextCase{"Esc", 27}, TextCase{"PgUp", 33},
                    TextCase{"PgDn", 34}, TextCase{"End", 35}, TextCase{"Home", 36}, TextCase{"Left", 37},
                    TextCase{"Up", 38}, TextCase{"Right", 39}, TextCase{"Down", 40}, TextCase{"Ins", 45},
                    TextCase{"DEL", 46},
                    // texts that name no key
                    TextCase{"", 0}, TextCase{"Ctrl+", 0}, TextCase{"F25", 0}, TextCase{"F0", 0},
                    TextCase{"PP", 0}, TextCase{"Ctrl+Backspace", 0}, TextCase{"Ctrl+P ", 0},
                    TextCase{"Win+P", 0}, TextCase{"+", 0}));

TEST(ShortCutText, WritesModifiersInAFixedOrderAndRoundTrips) {
  EXPECT_EQ(ShortCutToText(kCtrl + kShift + kAlt + 'Q'), "Shift+Ctrl+Alt+Q");
  // Only texts already in the written form come back unchanged; "Ctrl+Shift+P" would return as
  // "Shift+Ctrl+P".
  for (const char* text : {"Ctrl+P", "Shift+F12", "Alt+Enter", "BkSp", "Ctrl+Del", "9", "Shift+Ctrl+PgDn"})
    EXPECT_EQ(ShortCutToText(TextToShortCut(text)), text);
  EXPECT_EQ(ShortCutToText(0), "");
  EXPECT_EQ(ShortCutToText(kCtrl + 0xBA), "") << "a key that has no name";
}

// Several Qt keys may share one code: Return and Enter are both 13, Tab and Backtab both 9. Keys
// outside the map, such as F25, the comma or Ctrl by itself, give 0.
TEST(VirtualKeys, MapQtKeysToWindowsCodes) {
  const std::pair<int, int> table[] = {{Qt::Key_A, 65},        {Qt::Key_Z, 90},      {Qt::Key_0, 48},
                                       {Qt::Key_9, 57},        {Qt::Key_F1, 112},    {Qt::Key_F24, 135},
                                       {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},     {Qt::Key_Backtab, 9},
                                       {Qt::Key_Return, 13},   {Qt::Key_Enter, 13},  {Qt::Key_Escape, 27},
                                       {Qt::Key_Space, 32},    {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34},
                                       {Qt::Key_End, 35},      {Qt::Key_Home, 36},   {Qt::Key_Left, 37},
                                       {Qt::Key_Up, 38},       {Qt::Key_Right, 39},  {Qt::Key_Down, 40},
                                       {Qt::Key_Insert, 45},   {Qt::Key_Delete, 46}, {Qt::Key_F25, 0},
                                       {Qt::Key_Comma, 0},     {Qt::Key_Control, 0}};
  for (const auto& [qtKey, virtualKey] : table) EXPECT_EQ(VirtualKeyOf(qtKey), virtualKey) << qtKey;
}

TEST(VirtualKeys, KeyPressCarriesItsModifiers) {
  EXPECT_EQ(ShortCutOfKeyPress(Qt::Key_P, Qt::ControlModifier), kCtrl + 'P');
  // Qt reports Shift+Tab as Backtab, so the result must be Shift plus the Tab code to match a
  // "Shift+Tab" text.
  EXPECT_EQ(ShortCutOfKeyPress(Qt::Key_Backtab, Qt::ShiftModifier), kShift + 9);
  EXPECT_EQ(ShortCutOfKeyPress(Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier),
            kCtrl + kAlt + kShift + 'Q');
  // The keypad flag is dropped, so Enter on the keypad equals the main one. Below, Ctrl pressed
  // alone gives 0 and not the bare Ctrl flag.
  EXPECT_EQ(ShortCutOfKeyPress(Qt::Key_Enter, Qt::KeypadModifier), 13);
  EXPECT_EQ(ShortCutOfKeyPress(Qt::Key_Control, Qt::ControlModifier), 0);
}

TEST(HotKeys, TextIsCutAtTheFirstStarOnly) {
  TSkHotKey keys;
  keys.Add("Ctrl+P*html_print*html//label*lab*Готово", 2);
  keys.Add("F5", -1);
  keys.Add("*nil", 0);
  keys.Add("main_form", 0);  // a hot_key section's master value
  // Texts that name no key are stored as well, with code 0, so every Add takes up an index.
  ASSERT_EQ(keys.Count(), 4);
  EXPECT_EQ(keys.ShortCutOf(0), kCtrl + 'P');
  EXPECT_EQ(keys.ActionOf(0), "html_print*html//label*lab*Готово");
  EXPECT_EQ(keys.PageOf(0), 2);
  EXPECT_EQ(keys.ShortCutOf(1), 116);
  EXPECT_EQ(keys.ActionOf(1), "");
  EXPECT_EQ(keys.PageOf(1), -1);
  EXPECT_EQ(keys.ShortCutOf(2), 0);
  EXPECT_EQ(keys.ShortCutOf(3), 0);
  // past the last entry
  EXPECT_EQ(keys.ShortCutOf(4), 0);
  // Out of range gives page 0, which is also a real page number, so the result alone does not tell
  // whether the entry exists.
  EXPECT_EQ(keys.PageOf(4), 0);
  EXPECT_EQ(keys.ActionOf(4), "");
  EXPECT_EQ(keys.ActionOf(-1), "");
}

struct MatchCase {
  const char* pressed;
  int activePage;
  int expected;  // entry index, -1 for none
};

class HotKeyMatching : public testing::TestWithParam<MatchCase> {
 protected:
  // The expected results are indexes into this list, so new entries belong at the end.
  void SetUp() override {
    keys.Add("Ctrl+P*first", 0);       // 0
    keys.Add("Ctrl+P*second", 0);      // 1: same key and page, never reached
    keys.Add("Ctrl+P*on_page_1", 1);   // 2
    keys.Add("F5*everywhere", -1);     // 3
    keys.Add("*empty", -1);            // 4: code 0
    keys.Add("Alt+X*page_1_only", 1);  // 5
  }
  TSkHotKey keys;
};

TEST_P(HotKeyMatching, FindsTheFirstEntryForTheActivePage) {
  const MatchCase& c = GetParam();
  EXPECT_EQ(keys.Match(TextToShortCut(c.pressed), c.activePage), c.expected)
      << c.pressed << " page " << c.activePage;
}

// F5 is registered for page -1 and matches on any active page, even 7 or -1. An empty text has
// code 0, as does entry 4, yet it must match nothing; otherwise any key without a code would
// trigger that entry.
INSTANTIATE_TEST_SUITE_P(Table, HotKeyMatching,
                         testing::Values(MatchCase{"Ctrl+P", 0, 0}, MatchCase{"ctrl+p", 0, 0},
                                         MatchCase{"Ctrl+P", 1, 2}, MatchCase{"Ctrl+P", 2, -1},
                                         MatchCase{"F5", 0, 3}, MatchCase{"F5", 7, 3}, MatchCase{"F5", -1, 3},
                                         MatchCase{"Alt+X", 0, -1}, MatchCase{"Alt+X", 1, 5},
                                         MatchCase{"Ctrl+Shift+P", 0, -1}, MatchCase{"", 0, -1},
                                         MatchCase{"", -1, -1}));

}  // namespace
