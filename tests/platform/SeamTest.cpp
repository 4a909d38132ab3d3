/*
 * Checks that a Seam calls its replacement while an Override object lives and the earlier function
 * afterwards. The tests share numberText, so an override that outlived its scope would change the
 * answers of the next test as well.
 */
#include "platform/Seam.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

platform::Seam<QString(int)> numberText([](int n) { return QString::number(n); });

TEST(SeamTest, OverridesNestAndEachPutsBackWhatItReplaced) {
  {
    const platform::Seam<QString(int)>::Override outer(numberText,
                                                       [](int) { return QStringLiteral("outer"); });
    EXPECT_EQ(numberText(1), "outer");
    {
      const platform::Seam<QString(int)>::Override inner(numberText,
                                                         [](int) { return QStringLiteral("inner"); });
      EXPECT_EQ(numberText(1), "inner");
    }
    EXPECT_EQ(numberText(1), "outer");
  }
  EXPECT_EQ(numberText(7), "7");
}

TEST(SeamTest, AnOverrideEndsWhenATestFailsThroughAnException) {
  try {
    const platform::Seam<QString(int)>::Override failing(numberText,
                                                         [](int) { return QStringLiteral("left set"); });
    // Unwinding destroys the override before the handler is entered, so the call after the block
    // gets the original function again.
    throw 1;
  } catch (int) {
  }
  EXPECT_EQ(numberText(3), "3");
}

}  // namespace
