#pragma once
// Test generation: questions drawn from the question files, laid out with the templates into the
// test page and, side by side, the report page that the check rewrites.
#include <QList>
#include <QString>
#include <functional>
#include <pugixml.hpp>

class QRandomGenerator;
class TArrayInt;
class TQuestionFile;
struct ROptions;

// A typed-in answer: the answer id of its text input and the right answer.
struct RTextAnswer {
  QString id;
  QString right;
  bool operator==(const RTextAnswer&) const = default;
};
using RTextAnswers = QList<RTextAnswer>;

struct RBuiltTest {
  QString testPage;
  QString reportPage;
  RTextAnswers textAnswers;
  int partACount = 0;     // questions from files of kind A
  int partBCount = 0;     // questions from files of kind B
  int questionCount = 0;  // questions put on the pages, of every kind
  int lastAnswerId = 0;
  bool operator==(const RBuiltTest&) const = default;
};

// What filling one question reads and advances.
struct RFillState {
  const ROptions& options;
  QRandomGenerator& random;
  int entryType = 0;  // type_test of the question's entry
  int answerId = 0;   // the last answer id handed out
  RTextAnswers textAnswers;
};

// variant 1 ... 9 takes all questions of the group "variant<N>" of every file; 0 draws at random.
// beforeEachEntry (may be empty) runs before each test entry, so the caller can service its queue.
RBuiltTest BuildTest(const ROptions& options, const TArrayInt& testConfig, int variant,
                     QRandomGenerator& random,
                     const std::function<void(int entry, int entries)>& beforeEachEntry = {});

// Fills one question's test and report fragments; "<num>" is already replaced.
void FillQuestion(const TQuestionFile& file, const pugi::xml_node& question, QString& test, QString& report,
                  RFillState& state);

// The kind letter of a question file: the fifth character of its name without the folder.
QChar KindLetterOf(const QString& fileName);

// Empty when the name gives part A, B or C; otherwise the message naming the file and the rule.
QString PartLetterProblem(const QString& fileName);
