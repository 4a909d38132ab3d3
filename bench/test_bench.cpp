// The test engine on a 100-question test drawn from two banks of 2,000 questions, against what any
// generator must do at least: parse the same banks and write pages of the same size. Ends with the
// ratio computed from the times measured in this run.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <map>
#include <pugixml.hpp>
#include <unistd.h>

#include "CodePage.h"
#include "gPack.h"
#include "uArrayInt.h"
#include "uOptions.h"
#include "uTestBuild.h"
#include "uTestCheck.h"
#include "uUtils.h"

namespace {

constexpr int kBankQuestions = 2000;
constexpr int kBankGroups = 10;
constexpr int kDrawnPerBank = 50;

QString Slots(const QString& body) {
  QString text;
  for (int k = 1; k <= 5; ++k) text += QStringLiteral("<ans%1>").arg(k) + QString(body).replace(QStringLiteral("K"), QString::number(k)) + QStringLiteral("</ans%1>\r\n").arg(k);
  return text;
}

QString Bank(bool typedIn) {
  QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
                               "<LISTDATA title=\"title.htm\" template=\"%1_test.htm\" rep_title=\"title.htm\" rep_body=\"%1_report.htm\">\r\n")
                    .arg(typedIn ? QLatin1String("b") : QLatin1String("a"));
  for (int g = 0; g < kBankGroups; ++g) {
    xml += QStringLiteral("  <group%1>\r\n").arg(g);
    for (int q = 0; q < kBankQuestions / kBankGroups; ++q) {
      const QString n = QString::number(g * 1000 + q);
      xml += QStringLiteral("    <question>\r\n      <QUESTBLOCK1><TEXT>Вопрос %1: сколько будет %1 плюс %1, если считать в уме?</TEXT></QUESTBLOCK1>\r\n").arg(n);
      if (typedIn) {
        xml += QStringLiteral("      <QUESTBLOCK2/>\r\n      <RIGHTANSWER separ=\",\">$1%1,%2#%2,%1</RIGHTANSWER>\r\n").arg(n, n + n);
      } else {
        xml += QStringLiteral("      <QUESTBLOCK2><text>Правильный ответ %1</text><text>Неверный ответ А</text>"
                              "<text>Неверный ответ Б</text><text>Неверный ответ В</text></QUESTBLOCK2>\r\n").arg(n);
      }
      xml += QStringLiteral("    </question>\r\n");
    }
    xml += QStringLiteral("  </group%1>\r\n").arg(g);
  }
  return xml + QStringLiteral("</LISTDATA>\r\n");
}

// The program folder with the banks and templates, written once into a temporary folder.
class Fixture {
 public:
  static Fixture& Get() {
    static Fixture fixture;
    return fixture;
  }
  const ROptions& Options() const { return options_; }
  const TArrayInt& Config() const { return config_; }
  const std::vector<QByteArray>& BankBytes() const { return banks_; }

 private:
  Fixture() {
    const QString prog = dir_.path() + QStringLiteral("/");
    Write(prog + QStringLiteral("bank/header.htm"), QStringLiteral("<html><head><title>Тест</title></head><body>\r\n"));
    Write(prog + QStringLiteral("bank/footer.htm"), QStringLiteral("</body></html>\r\n"));
    Write(prog + QStringLiteral("bank/title.htm"), QStringLiteral("<h2>Часть теста</h2>\r\n"));
    const QString head = QStringLiteral("<div class=\"question\">\r\n<p><b><num>.</b> <quest></p>\r\n<p><hrefText> <hrefSound></p>\r\n");
    Write(prog + QStringLiteral("bank/a_test.htm"),
          head + QStringLiteral("<table>\r\n") +
              Slots(QStringLiteral("<tr><td><input type=\"radio\" name=\"a<num>\" id=\"<idK>\" need=\"<needK>\"></td><td><answerK></td></tr>")) +
              QStringLiteral("</table>\r\n</div>\r\n"));
    Write(prog + QStringLiteral("bank/a_report.htm"),
          head + QStringLiteral("<table>\r\n") +
              Slots(QStringLiteral("<tr><td><input type=\"radio\" disabled></td><td tdparamK><answerK></td></tr>")) +
              QStringLiteral("</table>\r\n</div>\r\n"));
    Write(prog + QStringLiteral("bank/b_test.htm"),
          head + QStringLiteral("<p>Ответ: <input type=\"text\" id=\"<id_textfield>\" testtype=\"B\" separ=\",\"></p>\r\n</div>\r\n"));
    Write(prog + QStringLiteral("bank/b_report.htm"),
          head + QStringLiteral("<p>Ваш ответ: <input type=\"text\" inputparam1></p>\r\n"
                                "<rans><p>Правильный ответ: <input type=\"text\" value=\"<need>\"> (<separ>)</p></rans>\r\n</div>\r\n"));
    for (const bool typedIn : {false, true}) {
      const QString name = typedIn ? QStringLiteral("bank/testb1.xml") : QStringLiteral("bank/testa1.xml");
      banks_.push_back(Write(prog + name, Bank(typedIn)));
      const int entry = config_.Add(kDrawnPerBank) - 1;
      config_.SetFileName(entry, QString(name).replace(QLatin1Char('/'), QLatin1Char('\\')));
    }
    ClosePack();
    SetProgramFolder(prog);
    options_.dirTest = QStringLiteral("bank\\");
    options_.cAnsverTemplate = QStringLiteral("img src=\"%s\"> %s");
    options_.trueAnsv = prog + QStringLiteral("true.gif");
    options_.falseAnsv = prog + QStringLiteral("false.gif");
    options_.defAnsv = prog + QStringLiteral("def.gif");
  }
  static QByteArray Write(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray bytes = platform::EncodeCp1251(text);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
    return bytes;
  }

  QTemporaryDir dir_;
  ROptions options_;
  TArrayInt config_;
  std::vector<QByteArray> banks_;
};

RBuiltTest BuildOnce(quint32 seed) {
  QRandomGenerator random(seed);
  return BuildTest(Fixture::Get().Options(), Fixture::Get().Config(), 0, random);
}

// The learner's page as the HTML view reports it, everything answered.
QList<RFormControl> AnsweredControls(const QString& page) {
  static const QRegularExpression input(QStringLiteral("<input type=\"(radio|text)\"(?: name=\"[^\"]*\")? id=\"(\\d+)\"(?: need=\"(\\d)\")?"));
  QList<RFormControl> controls;
  for (const QRegularExpressionMatch& m : input.globalMatch(page)) {
    const bool radio = m.captured(1) == QLatin1String("radio");
    controls.append({radio ? TFormControlKind::Radio : TFormControlKind::Text, m.captured(2), m.captured(3),
                     radio ? QString() : QStringLiteral("B"), QStringLiteral(","), m.captured(3) == QLatin1String("1"),
                     radio ? QString() : QStringLiteral("1,2")});
  }
  return controls;
}

void BM_BuildTest(benchmark::State& state) {
  quint32 seed = 1;
  qsizetype pageBytes = 0;
  for (auto _ : state) {
    const RBuiltTest built = BuildOnce(seed++);
    if (built.questionCount != 2 * kDrawnPerBank) state.SkipWithError("the test lacks questions");
    pageBytes = (built.testPage.size() + built.reportPage.size()) * qsizetype(sizeof(QChar));
    benchmark::DoNotOptimize(built);
  }
  state.counters["page_bytes"] = static_cast<double>(pageBytes);
}

// The least a generator does: parse each bank and write pages the size of the ones BuildTest makes.
void BM_ParseBanksAndCopyPages(benchmark::State& state) {
  const RBuiltTest built = BuildOnce(1);
  const qsizetype pageBytes = (built.testPage.size() + built.reportPage.size()) * qsizetype(sizeof(QChar));
  const QByteArray pages(pageBytes, 'x');
  QByteArray copy(pageBytes, Qt::Uninitialized);
  for (auto _ : state) {
    for (const QByteArray& bank : Fixture::Get().BankBytes()) {
      pugi::xml_document document;
      if (!document.load_buffer(bank.constData(), static_cast<size_t>(bank.size()))) state.SkipWithError("bank is not XML");
      benchmark::DoNotOptimize(document.first_child());
    }
    std::memcpy(copy.data(), pages.constData(), static_cast<size_t>(pageBytes));
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
}

void BM_CheckAnswers(benchmark::State& state) {
  const RBuiltTest built = BuildOnce(1);
  const QList<RFormControl> controls = AnsweredControls(built.testPage);
  if (controls.size() != 4 * kDrawnPerBank + kDrawnPerBank) state.SkipWithError("unexpected controls on the page");
  const RJournalFacts facts{2 * kDrawnPerBank, QDate(2025, 9, 1), 600};
  for (auto _ : state) {
    const RCheckResult result = CheckAnswers(built, controls, Fixture::Get().Options(), facts);
    if (result.rightCount != 2 * kDrawnPerBank) state.SkipWithError("not every answer was right");
    benchmark::DoNotOptimize(result);
  }
}

BENCHMARK(BM_BuildTest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseBanksAndCopyPages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckAnswers)->Unit(benchmark::kMillisecond);

// Keeps every run's time per iteration (seconds) while the console reporter prints as usual.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  RecordingReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0)
        seconds_[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
    ConsoleReporter::ReportRuns(runs);
  }
  double Seconds(const std::string& name) const {
    const auto found = seconds_.find(name);
    return found == seconds_.end() ? -1 : found->second;
  }

 private:
  std::map<std::string, double> seconds_;
};

void PrintRatios(const RecordingReporter& times) {
  std::printf("\nRatios from the times above\n");
  const double build = times.Seconds("BM_BuildTest");
  const double floor = times.Seconds("BM_ParseBanksAndCopyPages");
  const double check = times.Seconds("BM_CheckAnswers");
  if (build < 0 || floor < 0) {
    std::printf("  %-60s %8s   <= 2\n", "BuildTest / (parse the banks + copy the pages)", "not run");
    return;
  }
  std::printf("  %-60s %8.3f   %-8s %s\n", "BuildTest / (parse the banks + copy the pages)", build / floor, "<= 2",
              build / floor <= 2 ? "met" : "MISSED");
  if (check >= 0)
    std::printf("  %-60s %8.3f   (info)\n", "CheckAnswers / (parse the banks + copy the pages)", check / floor);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Fixture::Get();
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter);
  benchmark::Shutdown();
  return 0;
}
