// Checking: the answer notation, grades, the report page and the journal row.
#include <gtest/gtest.h>

#include <QLocale>

#include "QtPrinters.h"
#include "testengine/Options.h"
#include "testengine/TestCheck.h"

namespace {

// Matching ignores case and spaces, and an empty string on either side never matches, not even
// another empty one. An empty separator means a comma, as the "$1a,b,c" rows show, and spaces
// around a given separator are dropped, so " ; " works like ";".
TEST(AnswerMatches, Notations) {
  struct Case {
    QString right, given, separator;
    bool matches;
  };
  // Some rows follow from how the strings are cut. With ";" as separator, "a,b" stays one item
  // that equals none of a, b and c. "x#x" passes against "x#y" because a given part is looked up
  // among the right ones without being used up. "x#y#z" passes because two right parts mean that
  // two given parts are looked at. "x" fails against "x#y" because there are fewer parts than
  // needed.
  const Case cases[] = {
      // plain
      {"Москва", " москва ", "", true},
      {"New York", "newyork", "", true},
      {"new york", "New  York", "", true},
      {"42", "41", "", false},
      {"42", "", "", false},
      {"", "", "", false},
      {"", "x", "", false},
      // $1: every item given is one of an alternative's items
      {"$1a,b,c", "b, a ,c", "", true},
      {"$1a,b,c", "b", "", true},
      {"$1a,b,c", "a,d", "", false},
      {"$1a;b;c", "a;b", ";", true},
      {"$1a;b;c", "a;b", " ; ", true},
      {"$1a;b;c", "a,b", ";", false},
      {"$1кот#кошка", "Кошка", "", true},
      {"$1кот#кошка", "пёс", "", false},
      {"$1«Война и мир»,\"Анна Каренина\"", "Войнаимир", "", true},
      {"$1a,b", ",,", "", false},  // no items given
      {"$1#a", "a", "", true},     // an alternative without items is skipped
      {"$1", "$1", "", true},      // too short for a mode: plain
      // $2 and "#": the first n parts given are parts of the right answer
      {"x#y", "y#x", "", true},
      {"x#y", "x#x", "", true},
      {"x#y", "x", "", false},
      {"x#y", "x#y#z", "", true},
      {"x#y", "x#z", "", false},
      {"$2x#Y", "y#X", "", true},
      {"$2abc", "anything", "", true},  // no "#": no parts, every answer is right
      {"x#", "x#", "", true},
      {"x#", "x", "", false},
      // $0 and other characters after "$"
      {"$0abc", "ABC", "", true},
      {"$0a#b", "b#a", "", true},
      {"$3abc", "abc", "", false},
      {"$abc", "$abc", "", true},
      {"$abc", "abc", "", false},
  };
  // EXPECT lets the remaining rows run after a failure. The rows share one source line, so the
  // printed strings are what tells which of them failed.
  for (const Case& c : cases)
    EXPECT_EQ(AnswerMatches(c.right, c.given, c.separator), c.matches)
        << c.right.toStdString() << " / " << c.given.toStdString() << " / " << c.separator.toStdString();
}

// The readable form is what a pupil sees on the report in place of the notation. An answer that
// can't be taken apart comes back unchanged, marker and spaces included, so "a# " keeps its last
// space.
TEST(ReadableRightAnswer, NotationsAndMalformedOnes) {
  struct Case {
    QString right, separator, readable;
  };
  // "$1a;b;c#d" with " ; " is cut at "#" into "a;b;c" and "d"; the first has items, so these are
  // joined with the trimmed separator and one space: "a; b; c". In "$1#,#b" the alternatives ""
  // and "," hold no items, so "b" is shown. One empty part is enough to leave a "#" answer as
  // written, as in "$2a##b".
  const Case cases[] = {
      // the parts of "$2", of "$0" and of a plain answer with "#"
      {"$23#-3", "", "3 # -3"},
      {" $2 3 # -3 ", "", "3 # -3"},
      {"x#y#z", "", "x # y # z"},
      {"$0a#b", "", "a # b"},
      // the first alternative of "$1" that has items, its items spaced after the separator
      {"$1котёнок#котенок", "", "котёнок"},
      {"$12,4,6", ",", "2, 4, 6"},
      {"$1a;b;c#d", " ; ", "a; b; c"},
      {"$1#,#b", "", "b"},
      // no marker
      {"Москва", "", "Москва"},
      {"$0Москва", "", "Москва"},
      {"$abc", "", "$abc"},
      // malformed: as written
      {"", "", ""},
      {"$", "", "$"},
      {"$1", "", "$1"},
      {"$2", "", "$2"},
      {"$9abc", "", "$9abc"},
      {"$2abc", "", "$2abc"},
      {"#", "", "#"},
      {"$2#", "", "$2#"},
      {"$2a##b", "", "$2a##b"},
      {"a# ", "", "a# "},
      {"$1#", "", "$1#"},
      {"$1,,# , ", "", "$1,,# , "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReadableRightAnswer(c.right, c.separator), c.readable)
        << c.right.toStdString() << " / " << c.separator.toStdString();
}

// The two splitters treat empty pieces differently. Items are trimmed and empty ones dropped, so
// stray separators do no harm, while "#" parts keep the empty ones, because the number of parts
// decides how many must be given.
TEST(AnswerParts, SplitAndStrip) {
  EXPECT_EQ(SplitAnswerItems(QStringLiteral(" a ,, b,"), QStringLiteral(",")), (QStringList{"a", "b"}));
  EXPECT_EQ(SplitAnswerItems(QStringLiteral("a;;b"), QStringLiteral(";;")), (QStringList{"a", "b"}));
  EXPECT_EQ(SplitAnswerItems(QString(), QStringLiteral(",")), QStringList());
  EXPECT_EQ(SplitHashParts(QStringLiteral("a##b#")), (QStringList{"a", "", "b", ""}));
  // Text without "#" gives an empty list, not a list of one. Callers can therefore tell a plain
  // answer from one made of parts.
  EXPECT_EQ(SplitHashParts(QStringLiteral("ab")), QStringList());
  // Guillemets and double quotes go wherever they stand, not just at the ends of the text. Single
  // quotes stay.
  EXPECT_EQ(StripQuotes(QStringLiteral("«a» \"b\" 'c'")), QStringLiteral("a b 'c'"));
}

// A part's grade is text and may be empty, while the final grade is a number and always has a
// value, 2 at the least in these rows.
TEST(Grades, PartGradesAndTheFinalGrade) {
  struct Case {
    int right, total;
    QString grade;
  };
  // The limits are a quarter, a half and three quarters, and reaching a limit gives the higher
  // grade: 24 of 100 is "2" but 1 of 4 is "3", and 74 of 100 is "4" but 3 of 4 is "5". More right
  // answers than questions gives "2", and a part without questions gives an empty grade.
  const Case cases[] = {{0, 4, "2"}, {24, 100, "2"}, {1, 4, "3"}, {49, 100, "3"}, {2, 4, "4"}, {74, 100, "4"},
                        {3, 4, "5"}, {4, 4, "5"},    {5, 4, "2"}, {1, 3, "3"},    {2, 3, "4"}, {0, 0, ""}};
  for (const Case& c : cases) EXPECT_EQ(GradeFor(c.right, c.total), c.grade) << c.right << "/" << c.total;

  struct Final {
    QString a, b;
    int grade;
  };
  // The final grade is the mean of both, with a half rounded down: 5 and 2 make 3.5, so 3. An
  // empty grade leaves the other one alone to count, and two empty ones give 2. Text that is no
  // grade isn't taken as empty: "x" with "4" gives 3, just as "2" with "4" would.
  const Final finals[] = {{"5", "2", 3}, {"5", "3", 4}, {"5", "5", 5}, {"2", "2", 2},
                          {"4", "", 4},  {"", "3", 3},  {"", "", 2},   {"x", "4", 3}};
  for (const Final& f : finals)
    EXPECT_EQ(FinalGrade(f.a, f.b), f.grade) << f.a.toStdString() << "+" << f.b.toStdString();
}

// Runs CheckAnswers on small hand-written reports. The short picture names make outcomes easy to
// read in the expected HTML: T for right, F for wrong, D for a wrong variant left alone.
class CheckAnswersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    options.trueAnsv = QStringLiteral("T.gif");
    options.falseAnsv = QStringLiteral("F.gif");
    options.defAnsv = QStringLiteral("D.gif");
    // The first %s takes the picture and the second the answer's text. The template has no opening
    // "<", yet the expected reports do, so the checker adds it.
    options.cAnsverTemplate = QStringLiteral("img src=\"%s\"> %s");
    options.defTextAnsver = QStringLiteral("(нет ответа)");
    // The old default must be read before the next line replaces it. Russian is set so that the
    // date in the journal row doesn't depend on the machine.
    previousLocale = QLocale();
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  }
  // The default locale belongs to the whole process, so without this the tests that run later
  // would see the Russian one.
  void TearDown() override { QLocale::setDefault(previousLocale); }

  static RFormControl Radio(const char* id, const char* need, bool checked, const char* testtype = "") {
    // The values are given by position: kind, id, right answer, part, item separator, checked, and
    // the text shown or typed. A new field in the middle of RFormControl would shift them here and
    // in the other lists of controls.
    return {TFormControlKind::Radio, id, need, testtype, {}, checked, {}};
  }
  // An empty part means part A, so a right choice in a list counts there.
  static RFormControl Select(const char* id, const QString& need, const QString& shown) {
    return {TFormControlKind::Select, id, need, {}, {}, false, shown};
  }
  // Text inputs are made as part B questions, so their points show up in partBRight.
  static RFormControl Text(const char* id, const QString& typed, const QString& need = {},
                           const QString& separ = {}) {
    return {TFormControlKind::Text, id, need, QStringLiteral("B"), separ, false, typed};
  }
  // Both parts get one question, so neither is treated as absent. The table maps an input's id to
  // its right answer.
  RCheckResult Check(const QString& report, const QList<RFormControl>& controls,
                     const RTextAnswers& table = {}) {
    RBuiltTest test;
    test.reportPage = report;
    test.textAnswers = table;
    test.partACount = 1;
    test.partBCount = 1;
    return CheckAnswers(test, controls, options, {});
  }

  ROptions options;
  QLocale previousLocale;
};

// Each row's marker, such as tdparam1id, stands after the radio button it belongs to. The checker
// has to find the input that comes before the marker.
const QString kRadioReport = QStringLiteral(
    "<tr><td><input type=\"radio\" disabled></td><td tdparam1id>4</td></tr>\r\n"
    "<tr><td><input type=\"radio\" disabled></td><td tdparam2id>5</td></tr>\r\n"
    "<tr><td><input type=\"radio\" disabled></td><td tdparam3id>3</td></tr>\r\n");

// The expected page keeps the markers and differs from kRadioReport in the pictures alone.
QString RadioReport(const char* first, const char* second, const char* third) {
  return QStringLiteral(
             "<tr><td><img src=\"%1\"></td><td tdparam1id>4</td></tr>\r\n"
             "<tr><td><img src=\"%2\"></td><td tdparam2id>5</td></tr>\r\n"
             "<tr><td><img src=\"%3\"></td><td tdparam3id>3</td></tr>\r\n")
      .arg(QLatin1String(first), QLatin1String(second), QLatin1String(third));
}

// The right variant gets the T picture whether it was chosen or not, so the pupil sees the answer.
// A point needs the choice as well.
TEST_F(CheckAnswersTest, RadioButtonsBecomePictures) {
  struct Case {
    int chosen;  // 1 ... 3, 0 for none
    QString report;
    int right;
  };
  const Case cases[] = {
      {1, RadioReport("T.gif", "D.gif", "D.gif"), 1},
      {2, RadioReport("T.gif", "F.gif", "D.gif"), 0},
      {0, RadioReport("T.gif", "D.gif", "D.gif"), 0},
  };
  for (const Case& c : cases) {
    // "0" and "false" both mark a wrong variant here. Choosing 2 thus gives F on the second row
    // and T on the first, with no point.
    const RCheckResult result =
        Check(kRadioReport, {Radio("1", "1", c.chosen == 1), Radio("2", "0", c.chosen == 2),
                             Radio("3", "false", c.chosen == 3)});
    EXPECT_EQ(result.reportPage, c.report) << c.chosen;
    EXPECT_EQ(result.rightCount, c.right);
    EXPECT_EQ(result.partARight, c.right);
  }
}

TEST_F(CheckAnswersTest, DropDownListShowsTheChoiceAndTheRightAnswerWhenWrong) {
  const QString report =
      QStringLiteral("<p><select ID=\"7\" disabled><option></option></select> и далее</p>");
  // The whole element, from <select to </select>, gives way to the pictures, and the text after it
  // stays. A wrong choice is followed by <br> and the right answer.
  const RCheckResult wrong = Check(report, {Select("7", QStringLiteral("Москва"), QStringLiteral("Париж"))});
  EXPECT_EQ(wrong.reportPage,
            QStringLiteral("<p><img src=\"F.gif\"> Париж<br><img src=\"T.gif\"> Москва и далее</p>"));
  EXPECT_EQ(wrong.rightCount, 0);
  // The choice is shown as it was given, so the template's space and the choice's own one stand
  // side by side. Matching ignores that space and the case.
  const RCheckResult right =
      Check(report, {Select("7", QStringLiteral("Москва"), QStringLiteral(" москва"))});
  EXPECT_EQ(right.reportPage, QStringLiteral("<p><img src=\"T.gif\">  москва и далее</p>"));
  EXPECT_EQ(right.rightCount, 1);
  // The notation is made readable before it is shown: of the alternatives in "$1Москва#Moscow" the
  // report names the first.
  const RCheckResult notation =
      Check(report, {Select("7", QStringLiteral("$1Москва#Moscow"), QStringLiteral("Париж"))});
  EXPECT_EQ(notation.reportPage,
            QStringLiteral("<p><img src=\"F.gif\"> Париж<br><img src=\"T.gif\"> Москва и далее</p>"));
  // The list of id 1 is not the one of id 12.
  const QString other = QStringLiteral("<select ID=\"12\"></select>");
  EXPECT_EQ(Check(other, {Select("1", QStringLiteral("a"), QStringLiteral("b"))}).reportPage, other);
}

// The second input, with the value and testtype="B", is the echo: a place kept for the right
// answer. A wrong answer turns it into the T picture and the answer, and a right one removes it,
// leaving an empty paragraph.
TEST_F(CheckAnswersTest, TextInputShowsTheAnswerAndTheRightAnswerEcho) {
  const QString withEcho = QStringLiteral(
      "<p><input type=\"text\" id=\"9\"></p><p><input type=\"text\" value=\"42\" id=\"9\" "
      "testtype=\"B\"></p>");
  // With no echo on the page, the right answer to a wrong input is put behind the given one, after
  // <br>.
  const QString withoutEcho = QStringLiteral("<p><input type=\"text\" id=\"9\"></p>");
  // An entry here wins over the control's own need, which serves when the table has none for the
  // id. A typed "7" with need "7" is therefore wrong while the table says "42".
  const RTextAnswers table = {{"9", "42"}};
  struct Case {
    const char* name;
    QString report, typed, need;
    RTextAnswers table;
    QString result;
    int right;
  };
  // Typed text is escaped before it enters the page. Otherwise a typed <b id="9"> would become an
  // element carrying the very id the checker looks for. The notation is made readable for display
  // only, so "-3#3" is still compared with "$23#-3" and passes, as order doesn't matter.
  const Case cases[] = {
      {"right", withEcho, " 42 ", "", table, "<p><img src=\"T.gif\">  42 </p><p></p>", 1},
      {"wrong", withEcho, "41", "", table, "<p><img src=\"F.gif\"> 41</p><p><img src=\"T.gif\"> 42</p>", 0},
      {"empty", withEcho, "", "", table,
       "<p><img src=\"F.gif\"> (нет ответа)</p><p><img src=\"T.gif\"> 42</p>", 0},
      {"wrong without echo", withoutEcho, "41", "", table,
       "<p><img src=\"F.gif\"> 41<br><img src=\"T.gif\"> 42</p>", 0},
      {"right without echo", withoutEcho, "42", "", table, "<p><img src=\"T.gif\"> 42</p>", 1},
      {"need without a table entry", withoutEcho, "7", "7", {}, "<p><img src=\"T.gif\"> 7</p>", 1},
      {"the table before need", withoutEcho, "7", "7", table,
       "<p><img src=\"F.gif\"> 7<br><img src=\"T.gif\"> 42</p>", 0},
      {"markup typed in stays text", withEcho, "<b id=\"9\">", "", table,
       "<p><img src=\"F.gif\"> &lt;b id=&quot;9&quot;&gt;</p><p><img src=\"T.gif\"> 42</p>", 0},
      {"a notation shown readable",
       withEcho,
       "3",
       "",
       {{"9", "$23#-3"}},
       "<p><img src=\"F.gif\"> 3</p><p><img src=\"T.gif\"> 3 # -3</p>",
       0},
      {"a notation checked as written",
       withEcho,
       "-3#3",
       "",
       {{"9", "$23#-3"}},
       "<p><img src=\"T.gif\"> -3#3</p><p></p>",
       1},
      {"no such id on the report", "<p><input type=\"text\" id=\"8\"></p>", "42", "", table,
       "<p><input type=\"text\" id=\"8\"></p>", 1},
  };
  for (const Case& c : cases) {
    const RCheckResult result = Check(c.report, {Text("9", c.typed, c.need)}, c.table);
    EXPECT_EQ(result.reportPage, c.result) << c.name;
    EXPECT_EQ(result.rightCount, c.right) << c.name;
    EXPECT_EQ(result.partBRight, c.right) << c.name;
  }
}

// With ";" the answer "b;a" is two items, both among a, b and c. With an empty separator the comma
// applies, so "b;a" is one item that differs from "a;b;c", and one point is left.
TEST_F(CheckAnswersTest, SeparatorOfTheInputSplitsTheItems) {
  const RCheckResult result =
      Check(QString(), {Text("1", "b;a", "$1a;b;c", ";"), Text("2", "b;a", "$1a;b;c", "")});
  EXPECT_EQ(result.rightCount, 1);
}

TEST_F(CheckAnswersTest, PartsGradesAndJournalRow) {
  RBuiltTest test;
  test.partACount = 4;
  test.partBCount = 4;
  // Part A gets three points from controls 1 to 3 and a fourth from 7, whose lower-case "b"
  // doesn't put it in part B. Control 6 is checked but wrong, and a control of kind Other brings
  // no point even with need "1" and a check.
  QList<RFormControl> controls = {
      Radio("1", "1", true),       Radio("2", "1", true),
      Radio("3", "1", true),       Radio("4", "1", false),
      Radio("5", "1", false, "B"), Radio("6", "0", true, "B"),
      Radio("7", "1", true, "b"),  {TFormControlKind::Other, "8", "1", "B", {}, true, "x"}};
  // Part A has 4 of 4, which is "5", and part B 0 of 4, which is "2". Their mean of 3.5 becomes 3,
  // and the 900 seconds are written as 00:15:00.
  const RCheckResult none = CheckAnswers(test, controls, options, {QDate(2024, 3, 5), 15 * 60});
  EXPECT_EQ(none.rightCount, 4);  // "b" is not part B
  EXPECT_EQ(none.partARight, 4);
  EXPECT_EQ(none.partBRight, 0);
  EXPECT_EQ(none.gradeA, QStringLiteral("5"));
  EXPECT_EQ(none.gradeB, QStringLiteral("2"));
  EXPECT_EQ(none.finalGrade, 3);
  EXPECT_EQ(none.journalRow, QStringLiteral("<tr align=\"center\"> <td>4/8</td> <td>3</td> "
                                            "<td>05.03.2024</td> <td>00:15:00</td> </tr>\r\n<insert>"));

  // Control 5 is the one right answer of part B: 1 of 4 just reaches "3", and 5 with 3 makes 4.
  controls[4].checked = true;
  const RCheckResult one = CheckAnswers(test, controls, options, {QDate(2024, 3, 5), 0});
  EXPECT_EQ(one.gradeB, QStringLiteral("3"));
  EXPECT_EQ(one.finalGrade, 4);

  // A variant without part B questions: the grade is part A's, and the total counts only its questions.
  test.partBCount = 0;
  // The first four controls hold three right answers, and 3 of 4 just reaches "5".
  const RCheckResult partAOnly = CheckAnswers(test, controls.mid(0, 4), options, {QDate(2024, 3, 5), 0});
  EXPECT_EQ(partAOnly.finalGrade, 5);
  EXPECT_EQ(partAOnly.journalRow, QStringLiteral("<tr align=\"center\"> <td>3/4</td> <td>5</td> "
                                                 "<td>05.03.2024</td> <td>00:00:00</td> </tr>\r\n<insert>"));
  // With no questions in either part both grades are empty, yet the row still gets the lowest
  // final grade and a 0/0 score.
  test.partACount = 0;
  const RCheckResult empty = CheckAnswers(test, {}, options, {QDate(2024, 3, 5), 0});
  EXPECT_EQ(empty.finalGrade, 2);
  EXPECT_EQ(empty.journalRow, QStringLiteral("<tr align=\"center\"> <td>0/0</td> <td>2</td> "
                                             "<td>05.03.2024</td> <td>00:00:00</td> </tr>\r\n<insert>"));
}

TEST_F(CheckAnswersTest, ReportPlacesForTheOutcomeAreFilledWhereTheTemplateHasThem) {
  RBuiltTest test;
  test.partACount = 2;
  test.partBCount = 1;
  // <grade> stands here twice because every occurrence has to be filled. Part A has 1 of 2, so
  // "4", and part B 1 of 1, so "5". Their mean of 4.5 becomes 4.
  test.reportPage = QStringLiteral("<p><right> из <total>: <grade> (A <grade_a>, B <grade_b>)</p><grade>");
  const QList<RFormControl> controls = {Radio("1", "1", true), Radio("2", "1", false),
                                        Radio("3", "1", true, "B")};
  EXPECT_EQ(CheckAnswers(test, controls, options, {}).reportPage,
            QStringLiteral("<p>2 из 3: 4 (A 4, B 5)</p>4"));
  // A part without questions has an empty grade, so its place disappears from the text instead of
  // staying as a tag.
  test.partBCount = 0;
  test.reportPage = QStringLiteral("B <grade_b>; без мест");
  EXPECT_EQ(CheckAnswers(test, controls, options, {}).reportPage, QStringLiteral("B ; без мест"));
}

// The default locale for one scope, in place of the machine's.
class ScopedDefaultLocale {
 public:
  explicit ScopedDefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
  ~ScopedDefaultLocale() { QLocale::setDefault(previous_); }
  // A copy would put the old locale back a second time, at the end of its own life.
  ScopedDefaultLocale(const ScopedDefaultLocale&) = delete;
  ScopedDefaultLocale& operator=(const ScopedDefaultLocale&) = delete;

 private:
  // Members are built before the constructor's body runs, so this takes the old default before
  // setDefault changes it. Setting the locale in an initializer placed ahead of this member would
  // break that.
  QLocale previous_;
};

TEST(JournalRow, DateInTheSystemFormatOnlyWhereItWritesCyrillic) {
  struct Case {
    QLocale locale;
    QString date;
  };
  // The Russian date looks the same as the fixed dd.MM.yyyy used for the first three, so the
  // Ukrainian row, with its two-digit year, is the one that proves the system's format is used.
  // Day 24 can't be mistaken for a month.
  const Case cases[] = {
      {QLocale::c(), "24.12.2026"},  // LC_ALL=C
      {QLocale(QLocale::English, QLocale::UnitedStates), "24.12.2026"},
      {QLocale(QLocale::German, QLocale::Germany), "24.12.2026"},
      {QLocale(QLocale::Russian, QLocale::Russia), "24.12.2026"},
      {QLocale(QLocale::Ukrainian, QLocale::Ukraine), "24.12.26"},
  };
  for (const Case& c : cases) {
    // The guard ends with each round, so every row starts from the machine's own default.
    const ScopedDefaultLocale locale(c.locale);
    EXPECT_EQ(JournalRow(1, 2, 3, QDate(2026, 12, 24), 0),
              QStringLiteral("<tr align=\"center\"> <td>1/2</td> <td>3</td> <td>") + c.date +
                  QStringLiteral("</td> <td>00:00:00</td> </tr>\r\n<insert>"))
        << c.locale.name().toStdString();
  }
}

// Points come from the controls, not from the page: the list and the text input have no place in
// this report and are still counted.
TEST_F(CheckAnswersTest, MissingMarkersLeaveTheReportAndStillCount) {
  const QString report = QStringLiteral("<p>nothing to replace</p><input type=\"radio\" tdparam1id>");
  const RCheckResult result = Check(report, {Radio("1", "1", true), Radio("2", "1", true),
                                             Select("3", "a", "a"), Text("4", "b", "b")});
  EXPECT_EQ(result.reportPage, report);  // the radio's marker has no ">" after its input: left as it is
  EXPECT_EQ(result.rightCount, 4);
}

TEST_F(CheckAnswersTest, ReportsProgressBeforeEachControl) {
  QList<int> seen;
  RBuiltTest test;
  // The callback gets the control's index from 0 and the number of controls. Two controls give (0,
  // 2) and (1, 2), with no closing call of (2, 2).
  CheckAnswers(test, {Radio("1", "1", true), Radio("2", "0", false)}, options, {},
               [&seen](int control, int controls) { seen << control << controls; });
  EXPECT_EQ(seen, (QList<int>{0, 2, 1, 2}));
}

TEST(FillRightAnswers, PutsTheRightAnswerIntoEachControl) {
  // Old answers are set against the right ones, so a control that was skipped would show. Radio 3
  // has a need other than "1" and must lose its check. Input 6 has no table entry.
  const QList<RFormControl> controls = {
      {TFormControlKind::Radio, "1", "1", {}, {}, false, {}},
      {TFormControlKind::Radio, "2", "0", {}, {}, true, {}},
      {TFormControlKind::Radio, "3", "x", {}, {}, true, {}},
      {TFormControlKind::Select, "4", "Москва", {}, {}, false, "Париж"},
      {TFormControlKind::Text, "5", "n", {}, {}, false, "typed"},
      {TFormControlKind::Text, "6", "n", {}, {}, false, "typed"},
      {TFormControlKind::Other, "7", "1", {}, {}, false, "kept"},
  };
  const QList<RFormControl> filled = FillRightAnswers(controls, {{"5", "42"}});
  // A fatal check, because the lines below index the list and would read past the end of a shorter
  // one.
  ASSERT_EQ(filled.size(), controls.size());
  EXPECT_TRUE(filled[0].checked);
  EXPECT_FALSE(filled[1].checked);
  EXPECT_FALSE(filled[2].checked);
  EXPECT_EQ(filled[3].value, QStringLiteral("Москва"));
  EXPECT_EQ(filled[4].value, QStringLiteral("42"));
  // Without a table entry the typed text stays, and the control's own need "n" isn't used in its
  // place.
  EXPECT_EQ(filled[5].value, QStringLiteral("typed"));
  EXPECT_EQ(filled[6], controls[6]);
}

}  // namespace
