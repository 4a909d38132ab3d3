#pragma once
// Checking a test: the learner's answers against the right ones, the report page, the grades and the
// journal row.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "testengine/TestBuild.h"

struct ROptions;

enum class TFormControlKind { Radio, Select, Text, Other };

// One form control of the test page, in document order, as the HTML view reports it.
struct RFormControl {
  TFormControlKind kind = TFormControlKind::Other;
  QString id;
  QString need;
  QString testtype;
  QString separ;
  bool checked = false;  // radio buttons
  QString value;         // the typed text, or the shown text of a drop-down list
  bool operator==(const RFormControl&) const = default;
};

// What the journal row tells besides the answers.
struct RJournalFacts {
  QDate date;
  int elapsedSeconds = 0;
};

struct RCheckResult {
  QString reportPage;
  int rightCount = 0;
  int partARight = 0;
  int partBRight = 0;
  QString gradeA;  // empty when part A had no questions
  QString gradeB;
  int finalGrade = 2;
  QString journalRow;
};

// beforeEachControl (may be empty) runs before each control, so the caller can refresh its progress.
RCheckResult CheckAnswers(const RBuiltTest& test, const QList<RFormControl>& controls,
                          const ROptions& options, const RJournalFacts& facts,
                          const std::function<void(int control, int controls)>& beforeEachControl = {});

bool AnswerMatches(const QString& rightAnswer, const QString& givenAnswer, const QString& separator);
// The right answer as the report shows it to the learner: "3 # -3" for "$23#-3", the first alternative
// for "$1"; a notation that reads as nothing else stays as written.
QString ReadableRightAnswer(const QString& rightAnswer, const QString& separator);
QStringList SplitAnswerItems(const QString& text, const QString& separator);
QStringList SplitHashParts(const QString& text);
QString StripQuotes(const QString& text);

// "2" ... "5"; empty for a part without questions.
QString GradeFor(int right, int total);
// The mean of two part grades; a part without a grade leaves the other's, and none at all gives 2.
int FinalGrade(const QString& gradeA, const QString& gradeB);
QString JournalRow(int right, int total, int finalGrade, const QDate& date, int elapsedSeconds);

// The controls with the right answers put in: radio buttons chosen by need, text inputs from the
// text answer table, drop-down lists shown with their need.
QList<RFormControl> FillRightAnswers(const QList<RFormControl>& controls, const RTextAnswers& textAnswers);
