// libFuzzer target: any bytes as a question bank with its templates and a learner's answers, in parts
// between lines "@@@@": the bank (test\testa1.xml), the question template and the report template
// under the names the bank gives them, the answers (a line per form control of the test page) and the
// entry of options.txt ("count*from*to*type"). A test is drawn at random and by variant, its form
// controls answered and then given their right answers, and each test checked.
#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cstdlib>

#include "FuzzCourse.h"
#include "PageFormControls.h"
#include "testengine/Options.h"
#include "testengine/QuestionFile.h"
#include "testengine/TestBuild.h"
#include "testengine/TestCheck.h"
#include "util/uArrayInt.h"

namespace {

enum Part { kBank, kTestTemplate, kReportTemplate, kAnswers, kEntry, kPartCount };

const QString kBankName = QStringLiteral("test\\testa1.xml");

ROptions TestOptions() {
  ROptions options;
  options.dirTest = QStringLiteral("test\\");
  options.cReadLink = QStringLiteral("<a href=\"$read*%s\">read</a>");
  options.cSoundLink = QStringLiteral("<a href=\"$play*%s\">play</a>");
  options.cAnsverTemplate = QStringLiteral("img src=\"%s\" alt=\"\"> %s");
  options.defTextAnsver = QStringLiteral("(no answer)");
  options.trueAnsv = QStringLiteral("true.gif");
  options.falseAnsv = QStringLiteral("false.gif");
  options.defAnsv = QStringLiteral("def.gif");
  return options;
}

// A name the fuzzer may write in the test folder.
bool PlainFileName(const QString& name) {
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]{0,63}$"));
  return plain.match(name).hasMatch();
}

void WriteTestFiles(const QList<QByteArrayView>& parts) {
  const FuzzCourse& course = FuzzCourse::Instance();
  QDir(course.Path(QStringLiteral("prog/test"))).removeRecursively();
  course.Write(QStringLiteral("test/header.htm"), "<html><body>");
  course.Write(QStringLiteral("test/footer.htm"), "</body></html>");
  course.Write(QStringLiteral("test/testa1.xml"), parts[kBank]);
  const TQuestionFile bank{parts[kBank].toByteArray()};
  const std::pair<const char*, QByteArrayView> templates[] = {
      {"title", "<h1>title</h1>"}, {"rep_title", "<h1>report</h1>"},
      {"template", parts[kTestTemplate]}, {"rep_body", parts[kReportTemplate]}};
  for (const auto& [attribute, text] : templates)
    if (const QString name = bank.Attribute(bank.Root(), attribute); PlainFileName(name))
      course.Write(QStringLiteral("test/") + name, text);
}

TArrayInt EntryOf(QByteArrayView text) {
  const QStringList fields = QString::fromLatin1(text).trimmed().split(u'*');
  const auto field = [&fields](int i, int fallback) {
    bool ok = false;
    const int value = fields.value(i).toInt(&ok);
    return ok ? value : fallback;
  };
  TArrayInt config;
  config.Add(field(0, 3));
  config.SetFileName(0, kBankName);
  config.SetFrom(0, field(1, 1));
  config.SetTo(0, field(2, 0));
  config.SetType(0, field(3, 0));
  return config;
}

QList<RFormControl> Answered(QList<RFormControl> controls, const QStringList& answers) {
  for (int i = 0; i < controls.size(); ++i) {
    controls[i].checked = answers.value(i) == u"1";
    controls[i].value = answers.value(i);
  }
  return controls;
}

bool IsGrade(const QString& grade) {
  return grade.isEmpty() || (grade.size() == 1 && grade[0] >= u'2' && grade[0] <= u'5');
}

void CheckBuilt(const RBuiltTest& built, int asked) {
  if (built.partACount != built.questionCount || built.partBCount != 0) std::abort();
  if (asked >= 0 && built.questionCount > asked) std::abort();
  // A typed-in answer takes the counter's value as it is: 0 when the template gave no input an id.
  for (const RTextAnswer& answer : built.textAnswers) {
    const int id = answer.id.toInt();
    if (id < 0 || id > built.lastAnswerId) std::abort();
  }
}

void CheckResult(const RCheckResult& result, const QList<RFormControl>& controls, const RBuiltTest& built) {
  if (result.rightCount < 0 || result.rightCount > controls.size()) std::abort();
  if (result.partARight + result.partBRight != result.rightCount) std::abort();
  if (!IsGrade(result.gradeA) || !result.gradeB.isEmpty() || result.finalGrade < 2 || result.finalGrade > 5)
    std::abort();
  if (built.reportPage.isEmpty() != result.reportPage.isEmpty()) std::abort();
}

void CheckTest(const RBuiltTest& built, const ROptions& options, const QStringList& answers, int asked) {
  CheckBuilt(built, asked);
  const QList<RFormControl> controls = FormControlsOf(built.testPage);
  const RJournalFacts facts{QDate(2026, 12, 25), 60};
  const QList<RFormControl> answered = Answered(controls, answers);
  CheckResult(CheckAnswers(built, answered, options, facts), controls, built);
  const QList<RFormControl> right = FillRightAnswers(answered, built.textAnswers);
  if (right.size() != controls.size()) std::abort();
  CheckResult(CheckAnswers(built, right, options, facts), controls, built);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QList<QByteArrayView> parts = InputParts(InputBytes(data, size), kPartCount);
  WriteTestFiles(parts);
  const ROptions options = TestOptions();
  const TArrayInt config = EntryOf(parts[kEntry]);
  const QStringList answers = InputLines(parts[kAnswers]);
  QRandomGenerator random(1);
  CheckTest(BuildTest(options, config, 0, random), options, answers, config.Value(0));
  CheckTest(BuildTest(options, config, 1, random), options, answers, -1);
  return 0;
}
