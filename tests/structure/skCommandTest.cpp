#include <gtest/gtest.h>

#include "structure/skCommand.h"

namespace {

struct ParsedCommand {
  QString name;
  QString parameterText;
  QStringList parameters;
  QString rest;
};

struct ParseCase {
  const char* action;
  std::vector<ParsedCommand> expected;
};

class CommandParsing : public testing::TestWithParam<ParseCase> {};

TEST_P(CommandParsing, SplitsIntoCommandsWithParametersAndRest) {
  const ParseCase& c = GetParam();
  const TSkCommand commands(QString::fromUtf8(c.action));
  ASSERT_EQ(commands.Count(), static_cast<int>(c.expected.size()));
  for (int i = 0; i < commands.Count(); ++i) {
    const RCommand& got = commands.Command(i);
    const ParsedCommand& want = c.expected[static_cast<size_t>(i)];
    EXPECT_EQ(got.name, want.name) << i;
    EXPECT_EQ(got.parameterText, want.parameterText) << i;
    EXPECT_EQ(got.parameters, want.parameters) << i;
    EXPECT_EQ(got.rest, want.rest) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandParsing,
    testing::Values(ParseCase{"", {}}, ParseCase{"nil", {{"nil", "", {}, ""}}},
                    ParseCase{"html_load*html*a.htm", {{"html_load", "html*a.htm", {"html", "a.htm"}, ""}}},
                    // the name goes to lower case, parameters keep theirs
                    ParseCase{"Label*Lab_Title*Привет Мир",
                              {{"label", "Lab_Title*Привет Мир", {"Lab_Title", "Привет Мир"}, ""}}},
                    // an empty parameter is dropped and the next one moves forward
                    ParseCase{"visible*panel**0", {{"visible", "panel**0", {"panel", "0"}, ""}}},
                    ParseCase{"a*x//b*y//c",
                              {{"a", "x", {"x"}, "b*y//c"}, {"b", "y", {"y"}, "c"}, {"c", "", {}, ""}}},
                    // a trailing "//" adds nothing
                    ParseCase{"a*x//", {{"a", "x", {"x"}, ""}}},
                    // empty segments and segments without a name are skipped
                    ParseCase{"//a////b", {{"a", "", {}, "//b"}, {"b", "", {}, ""}}},
                    ParseCase{"*orphan//b*1", {{"b", "1", {"1"}, ""}}},
                    ParseCase{"a*1//*//b", {{"a", "1", {"1"}, "*//b"}, {"b", "", {}, ""}}},
                    // a name followed by '*' and nothing else
                    ParseCase{"form_close*", {{"form_close", "", {}, ""}}}));

// A megabyte of commands, as a generated hot-key or menu section could hold: each command's rest
// looks into the one action string instead of copying the remainder, so memory stays in proportion
// to the text.
TEST(LongActionString, ParsesInMemoryInProportionToItsLength) {
  const QString unit = QStringLiteral("label*lab_title*Слово//nil//");
  const int repeats = 1'000'000 / static_cast<int>(unit.size()) + 1;
  const QString action = unit.repeated(repeats);
  const TSkCommand commands(action);
  ASSERT_EQ(commands.Count(), 2 * repeats);
  EXPECT_LE(commands.StoredCharacters(), action.size());
  const int half = repeats / 2;
  const RCommand& command = commands.Command(2 * half);  // the label command of the middle unit
  EXPECT_EQ(command.name, "label");
  EXPECT_EQ(command.parameters, QStringList({"lab_title", "Слово"}));
  EXPECT_EQ(command.rest, QStringView(action).sliced(half * unit.size() + unit.indexOf(u"nil")));
  EXPECT_EQ(command.rest.data(), action.constData() + action.size() - command.rest.size())
      << "the rest is a view into the action string";
  EXPECT_TRUE(commands.Command(commands.Count() - 1).rest.isEmpty());
}

TEST(CommandText, RebuildsTheCommandFromItsStoredParameters) {
  const TSkCommand commands("Test_App*One**Two*//html_load*html*x.htm");
  EXPECT_EQ(commands.CommandText(0), "test_app*One*Two");
  EXPECT_EQ(commands.CommandText(1), "html_load*html*x.htm");
  EXPECT_EQ(commands.CommandText(2), "");
  EXPECT_EQ(commands.CommandText(-1), "");
  EXPECT_EQ(TSkCommand("").CommandText(0), "");
  EXPECT_EQ(TSkCommand("nil").CommandText(0), "nil");
}

struct SubstituteCase {
  const char* actionTemplate;
  const char* value;
  bool append;
  const char* expected;
};

class Substitution : public testing::TestWithParam<SubstituteCase> {};

TEST_P(Substitution, PutsTheValueInItsPlace) {
  const SubstituteCase& c = GetParam();
  EXPECT_EQ(SubstituteValue(c.actionTemplate, c.value, c.append), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Substitution,
    testing::Values(SubstituteCase{"", "a.htm", true, ""}, SubstituteCase{"", "a.htm", false, ""},
                    SubstituteCase{"html_load*html", "a.htm", true, "html_load*html*a.htm"},
                    SubstituteCase{"html_load*html*", "a.htm", true, "html_load*html*a.htm"},
                    SubstituteCase{"html_load*html", "a.htm", false, "html_load*html"},
                    SubstituteCase{"html_load*html*insert", "a.htm", true, "html_load*html*a.htm"},
                    SubstituteCase{"html_load*html*insert", "a.htm", false, "html_load*html*a.htm"},
                    // every occurrence, in every command
                    SubstituteCase{"label*l*insert//html_load*html*insert", "b.htm", true,
                                   "label*l*b.htm//html_load*html*b.htm"},
                    // only the word in small letters is the placeholder
                    SubstituteCase{"visible*INSERT", "1", true, "visible*INSERT*1"},
                    SubstituteCase{"visible*panel", "0", true, "visible*panel*0"},
                    SubstituteCase{"visible*panel", "", true, "visible*panel*"}));

}  // namespace
