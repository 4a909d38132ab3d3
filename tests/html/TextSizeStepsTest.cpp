// The steps of the text size, sizes kept as text and the keys that change the size.
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "html/PageFind.h"
#include "html/TextSizeSteps.h"

namespace {

TEST(TextSizeStepsTest, TheKeysWalkTheStepsAndStopAtTheEnds) {
  // A step goes to the nearest listed size strictly beyond the current one, so 120 goes up to 125
  // and down to 110. At an end the size stays put: 300 gives 300 again.
  const struct {
    int from;
    int larger;
    int smaller;
  } cases[] = {
      {100, 110, 90}, {50, 67, 50},  {67, 75, 50},  {300, 300, 250}, {250, 300, 200},
      // A size a command set between the steps goes to the steps around it.
      {120, 125, 110}, {51, 67, 50}, {299, 300, 250},
      // Beyond the ends, as a hand-edited registry may hold, the ends are next.
      {10, 50, 50}, {1000, 300, 300},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LargerTextSize(c.from), c.larger) << c.from;
    EXPECT_EQ(SmallerTextSize(c.from), c.smaller) << c.from;
  }
}

TEST(TextSizeStepsTest, StepsUpFromTheSmallestReachTheLargestThroughTheNormalSize) {
  QList<int> walked{kTextSizeSmallest};
  // Twelve steps lead from 50 to 300. The bound of 20 ends the loop should a step ever fail to
  // grow, so the test fails instead of hanging.
  for (int step = 0; step < 20 && walked.last() < kTextSizeLargest; ++step)
    walked << LargerTextSize(walked.last());
  EXPECT_EQ(walked, (QList<int>{50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300}));
}

TEST(TextSizeStepsTest, AKeptSizeIsAWholeNumberWithinTheRange) {
  const struct {
    const char* text;
    // A number out of range is clamped, so -5 gives 50, while text that is no whole number gives
    // nullopt and leaves the choice to the caller. 99999999999 doesn't fit an int and therefore
    // counts as no number, unlike 100000, which becomes 300.
    std::optional<int> size;
  } cases[] = {
      {"150", 150}, {" 125 ", 125}, {"120", 120}, {"10", 50}, {"-5", 50}, {"100000", 300},
      {"", std::nullopt}, {"abc", std::nullopt}, {"12.5", std::nullopt}, {"99999999999", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(TextSizeOfText(c.text), c.size) << c.text;
}

TEST(TextSizeStepsTest, CtrlWithPlusMinusOrZeroChangesTheSize) {
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  // The keypad modifier makes no difference. Shift is accepted with plus, which some layouts type
  // that way, but not with 0, and Alt turns the combination into none of the meanings.
  const struct {
    const char* what;
    int key;
    Qt::KeyboardModifiers modifiers;
    TextSizeKey meaning;
  } cases[] = {
      {"Ctrl+Plus", Qt::Key_Plus, ctrl, TextSizeKey::Larger},
      {"Ctrl+Shift+= types a plus", Qt::Key_Plus, ctrl | Qt::ShiftModifier, TextSizeKey::Larger},
      {"Ctrl+=", Qt::Key_Equal, ctrl, TextSizeKey::Larger},
      {"Ctrl and the keypad's plus", Qt::Key_Plus, ctrl | Qt::KeypadModifier, TextSizeKey::Larger},
      {"Ctrl+Minus", Qt::Key_Minus, ctrl, TextSizeKey::Smaller},
      {"Ctrl and the keypad's minus", Qt::Key_Minus, ctrl | Qt::KeypadModifier, TextSizeKey::Smaller},
      {"Ctrl+0", Qt::Key_0, ctrl, TextSizeKey::Normal},
      {"Ctrl and the keypad's 0", Qt::Key_0, ctrl | Qt::KeypadModifier, TextSizeKey::Normal},
      {"Ctrl+Shift+0 is no text size", Qt::Key_0, ctrl | Qt::ShiftModifier, TextSizeKey::None},
      {"a plus alone types", Qt::Key_Plus, {}, TextSizeKey::None},
      {"Ctrl+Alt+Plus", Qt::Key_Plus, ctrl | Qt::AltModifier, TextSizeKey::None},
      {"Ctrl+1", Qt::Key_1, ctrl, TextSizeKey::None},
  };
  for (const auto& c : cases) EXPECT_EQ(TextSizeKeyOf(c.key, c.modifiers), c.meaning) << c.what;
}

TEST(PageFindTest, TheCountSaysWhichMatchOfHowMany) {
  // An empty search text gives an empty count, which keeps "nothing searched" apart from "searched
  // and not found", shown as "0 из 0".
  const struct {
    const char* searched;
    int active;
    int matches;
    const char* text;
  } cases[] = {
      {"лес", 3, 12, "3 из 12"},
      {"лес", 1, 1, "1 из 1"},
      {"лес", 0, 0, "0 из 0"},
      {"лес", 5, 0, "0 из 0"},  // no match is active where there is none
      {"", 0, 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FindCountText(c.searched, c.active, c.matches), c.text) << c.text;
}

}  // namespace
