/*
 * Checks how ParseCommandLine sorts arguments into options, positional arguments and an error
 * text. Each row of a table pairs an argument list with the results expected of it, and one
 * parameterized test compares them. The check flag has a test of its own, since the rows have no
 * field for it.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

struct Case {
  const char* name;
  QStringList args;
  QString course, dump, returnProgram, error;
  bool help;
  // Last and with a default, so rows that do not concern it can leave it out.
  QString firstPaint = {};
};

// GoogleTest finds this by argument lookup and prints the row's name in place of the raw bytes of
// the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CommandLineCases : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineCases, OptionsComeOutBeforePositionsCount) {
  const Case& c = GetParam();
  const RCommandLine line = ParseCommandLine(c.args);
  EXPECT_EQ(line.courseFolder, c.course);
  EXPECT_EQ(line.dumpObjects, c.dump);
  // The return program is the second positional: in "first --course /opt/c ret" the option takes
  // "/opt/c" with it, which leaves "first" and "ret". After "--" even "--help" is positional, so
  // "ret" is again the second.
  EXPECT_EQ(line.ReturnProgram(), c.returnProgram);
  EXPECT_EQ(line.help, c.help);
  EXPECT_EQ(line.firstPaint, c.firstPaint);
  EXPECT_EQ(line.error, c.error) << line.error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    All, CommandLineCases,
    ::testing::Values(
        Case{"none", {}, "", "", "", "", false},
        Case{"return_program_is_second", {"first", "/usr/bin/menu"}, "", "", "/usr/bin/menu", "", false},
        Case{"one_positional_has_no_return", {"first"}, "", "", "", "", false},
        Case{"course_between_positionals",
             {"first", "--course", "/opt/c", "ret"},
             "/opt/c",
             "",
             "ret",
             "",
             false},
        Case{"equals_form", {"--dump-objects=out.json", "a", "b"}, "", "out.json", "b", "", false},
        Case{"double_dash_ends_options", {"--", "--help", "ret"}, "", "", "ret", "", false},
        Case{"help", {"--help"}, "", "", "", "", true},
        Case{"missing_value", {"--course"}, "", "", "", "Параметр --course требует значения", false},
        Case{"unknown_option", {"--fast"}, "", "", "", "Неизвестный параметр: --fast", false},
        Case{"first_paint_of_main_window", {"--first-paint", "a", "ret"}, "", "", "ret", "", false, "main"},
        Case{"first_paint_of_empty_window", {"--first-paint=empty"}, "", "", "", "", false, "empty"},
        Case{"first_page_shown", {"--first-paint=page"}, "", "", "", "", false, "page"},
        Case{"unknown_first_paint",
             {"--first-paint=chapter"},
             "",
             "",
             "",
             "Неизвестный параметр: --first-paint=chapter",
             false}),
    [](const auto& info) { return std::string(info.param.name); });

// The check takes no value: the course it checks is the one --course names, before or after it.
TEST(CommandLine, CheckIsAFlagBesideTheCourse) {
  // In the first list a "--check" that took a value would swallow "--course" and leave "/opt/c"
  // among the positionals.
  for (const QStringList& args :
       {QStringList{"--check", "--course", "/opt/c"}, QStringList{"--course=/opt/c", "--check"}}) {
    const RCommandLine line = ParseCommandLine(args);
    EXPECT_TRUE(line.check);
    EXPECT_EQ(line.courseFolder, "/opt/c");
    EXPECT_TRUE(line.positional.isEmpty());
    EXPECT_TRUE(line.error.isEmpty());
  }
  EXPECT_FALSE(ParseCommandLine({"--course", "/opt/c"}).check);
}

}  // namespace
