// Ctrl+O types into a text input what its right answer accepts, whatever notation it is written in.
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "testengine/TestCheck.h"

namespace {

TEST(FillRightAnswers, TypesWhatTheNotationAccepts) {
  struct Case {
    const char* right;
    const char* separator;
    const char* typed;
  };
  const Case cases[] = {
      {"Толстой", ",", "Толстой"},       {"New York", "", "New York"},
      {"$12,4,6", ",", "2,4,6"},         {"$1 котёнок # котенок", ",", "котёнок"},
      {"$1#;#a;b", ";", "a;b"},  // alternatives without items are passed over
      {"$23#-3", ",", "3#-3"},           {"x#y", ",", "x#y"},
      {"$0сорок два", ",", "сорок два"}, {"$x", ",", "$x"},  // "$" before a non-digit is a plain answer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.right);
    const RFormControl input{TFormControlKind::Text,         "7",   {},     "B",
                             QString::fromUtf8(c.separator), false, "typed"};
    const QList<RFormControl> filled = FillRightAnswers({input}, {{"7", QString::fromUtf8(c.right)}});
    ASSERT_EQ(filled.size(), 1);
    EXPECT_EQ(filled[0].value, QString::fromUtf8(c.typed));
    EXPECT_TRUE(AnswerMatches(QString::fromUtf8(c.right), filled[0].value, input.separ));
  }
}

TEST(FillRightAnswers, AnInputWithoutATypedInAnswerKeepsItsText) {
  const RFormControl input{TFormControlKind::Text, "8", "$1a", {}, ",", false, "$1b#c"};
  EXPECT_EQ(FillRightAnswers({input}, {{"7", "x"}}).value(0).value, QStringLiteral("$1b#c"));
}

}  // namespace
