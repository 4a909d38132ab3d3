// The test engine on a 100-question test drawn from two banks of 2,000 questions, against what any
// generator must do at least: parse the same banks and write pages of the same size. Ends with the
// minimum, median and maximum of each over the repetitions of this run, and their ratios.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <pugixml.hpp>

#include "RecordingReporter.h"
#include "app/uMain.h"
#include "controls/StandardKinds.h"
#include "html/HtmlKinds.h"
#include "html/PackScheme.h"
#include "html/skHTML.h"
#include "pack/gPack.h"
#include "platform/CodePage.h"
#include "pupilpack/PackWriter.h"
#include "structure/EngineCommands.h"
#include "structure/skUseStract.h"
#include "testengine/Options.h"
#include "testengine/QuestionFile.h"
#include "testengine/TestBuild.h"
#include "testengine/TestCheck.h"
#include "util/uArrayInt.h"
#include "util/uUtils.h"

namespace {

// Times the building and checking of a generated test, first through the engine's functions and
// then through the main window. The fixture writes generated banks and templates into a pack,
// opens it and keeps matching options; the engine benchmarks pass these directly, while the window
// reads its own from the pack. The engine's times go through the recording reporter. The window's
// go into two shared totals, because each run there also yields the time of a plain load to
// compare with. main creates the fixture before the benchmarks run and destroys the window while
// the application still exists.
constexpr int kBankQuestions = 2000;
constexpr int kBankGroups = 10;
constexpr int kDrawnPerBank = 50;

// Repeats the body for slots 1 to 5, each wrapped in its own numbered ans tag. Every capital K in
// the body becomes the slot number, so in slot 3 idK turns into id3 and answerK into answer3; a
// body therefore cannot use a capital K for anything else.
QString Slots(const QString& body) {
  QString text;
  for (int k = 1; k <= 5; ++k)
    text += QStringLiteral("<ans%1>").arg(k) +
            QString(body).replace(QStringLiteral("K"), QString::number(k)) +
            QStringLiteral("</ans%1>\r\n").arg(k);
  return text;
}

QString Bank(bool typedIn) {
  // The declared encoding has to match the bytes: Text encodes the finished string as code page
  // 1251. The letter a or b fills both template names, so each bank points to its own pair of
  // templates.
  QString xml = QStringLiteral(
                    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
                    "<LISTDATA title=\"title.htm\" template=\"%1_test.htm\" rep_title=\"title.htm\" "
                    "rep_body=\"%1_report.htm\">\r\n")
                    .arg(typedIn ? QLatin1String("b") : QLatin1String("a"));
  for (int g = 0; g < kBankGroups; ++g) {
    xml += QStringLiteral("  <group%1>\r\n").arg(g);
    for (int q = 0; q < kBankQuestions / kBankGroups; ++q) {
      // Unique across the bank as long as a group holds fewer than 1000 questions; here it holds
      // 2000 / 10 = 200. Question 17 of group 3 gets 3017.
      const QString n = QString::number(g * 1000 + q);
      xml += QStringLiteral(
                 "    <question>\r\n      <QUESTBLOCK1><TEXT>Вопрос %1: сколько будет %1 плюс %1, если "
                 "считать в уме?</TEXT></QUESTBLOCK1>\r\n")
                 .arg(n);
      if (typedIn) {
        // n + n joins two strings, it does not add. For 3017 the answer reads
        // $13017,30173017#30173017,3017: two alternatives parted by #, each a list parted by the
        // comma that separ names.
        xml += QStringLiteral(
                   "      <QUESTBLOCK2/>\r\n      <RIGHTANSWER separ=\",\">$1%1,%2#%2,%1</RIGHTANSWER>\r\n")
                   .arg(n, n + n);
      } else {
        xml += QStringLiteral(
                   "      <QUESTBLOCK2><text>Правильный ответ %1</text><text>Неверный ответ А</text>"
                   "<text>Неверный ответ Б</text><text>Неверный ответ В</text></QUESTBLOCK2>\r\n")
                   .arg(n);
      }
      xml += QStringLiteral("    </question>\r\n");
    }
    xml += QStringLiteral("  </group%1>\r\n").arg(g);
  }
  return xml + QStringLiteral("</LISTDATA>\r\n");
}

// The program folder with its pack of the banks and templates, written once into a temporary folder;
// the banks are scrambled in the pack, as the course build stores question files.
class Fixture {
 public:
  // Built on the first call and kept until the program exits. Later calls only return the
  // reference, so the benchmarks can call it inside their timed loops.
  static Fixture& Get() {
    static Fixture fixture;
    return fixture;
  }
  const ROptions& Options() const { return options_; }
  const TArrayInt& Config() const { return config_; }
  const std::vector<QByteArray>& BankBytes() const { return banks_; }

 private:
  // The order matters: the records are complete before BuildPack, the file is written and closed
  // before OpenPack reads it, and the program folder is set before the pack is opened. Failing to
  // write or open the pack ends the program, since no benchmark could run without it.
  Fixture() {
    const QString prog = dir_.path() + QStringLiteral("/");
    const QString head = QStringLiteral(
        "<div class=\"question\">\r\n<p><b><num>.</b> <quest></p>\r\n<p><hrefText> <hrefSound></p>\r\n");
    std::vector<PackRecord> records = {
        Text("bank\\header.htm", QStringLiteral("<html><head><title>Тест</title></head><body>\r\n")),
        Text("bank\\footer.htm", QStringLiteral("</body></html>\r\n")),
        Text("bank\\title.htm", QStringLiteral("<h2>Часть теста</h2>\r\n")),
        Text("bank\\a_test.htm",
             head + QStringLiteral("<table>\r\n") +
                 Slots(QStringLiteral("<tr><td><input type=\"radio\" name=\"a<num>\" id=\"<idK>\" "
                                      "need=\"<needK>\"></td><td><answerK></td></tr>")) +
                 QStringLiteral("</table>\r\n</div>\r\n")),
        Text("bank\\a_report.htm",
             head + QStringLiteral("<table>\r\n") +
                 Slots(QStringLiteral(
                     "<tr><td><input type=\"radio\" disabled></td><td tdparamK><answerK></td></tr>")) +
                 QStringLiteral("</table>\r\n</div>\r\n")),
        Text("bank\\b_test.htm", head + QStringLiteral("<p>Ответ: <input type=\"text\" id=\"<id_textfield>\" "
                                                       "testtype=\"B\" separ=\",\"></p>\r\n</div>\r\n")),
        Text("bank\\b_report.htm",
             head + QStringLiteral("<p>Ваш ответ: <input type=\"text\" inputparam1></p>\r\n"
                                   "<rans><p>Правильный ответ: <input type=\"text\" value=\"<need>\"> "
                                   "(<separ>)</p></rans>\r\n</div>\r\n")),
    };
    for (PackRecord& record : WindowRecords()) records.push_back(std::move(record));
    // The radio bank becomes entry 0 and the typed-in bank entry 1, the same order as file_test in
    // options.txt.
    for (const bool typedIn : {false, true}) {
      const QByteArray name = typedIn ? "bank\\testb1.xml" : "bank\\testa1.xml";
      records.push_back(Text(name, Bank(typedIn), kPackFlagScrambled));
      // Copied before BuildPack runs, so these are the plain XML bytes. The baseline can hand them
      // straight to pugixml without reading the pack.
      banks_.push_back(records.back().data);
      const int entry = config_.Add(kDrawnPerBank) - 1;
      config_.SetFileName(entry, QString::fromLatin1(name));
    }
    const QString pack = prog + QStringLiteral("interface.dat");
    QFile file(pack);
    const QByteArray bytes = BuildPack(records);
    // A short write counts as a failure too, so a truncated pack is never opened.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
      qFatal("cannot write %s", qPrintable(pack));
    // Flushes what QFile still buffers, so that OpenPack finds the whole file on disk.
    file.close();
    SetProgramFolder(prog);
    if (!OpenPack(pack)) qFatal("the pack does not open");
    options_.dirTest = QStringLiteral("bank\\");
    options_.cAnsverTemplate = QStringLiteral("img src=\"%s\"> %s");
    options_.trueAnsv = prog + QStringLiteral("true.gif");
    options_.falseAnsv = prog + QStringLiteral("false.gif");
    options_.defAnsv = prog + QStringLiteral("def.gif");
  }
  static PackRecord Text(const char* name, const QString& text, std::uint8_t flag = 0) {
    // The flag defaults to 0; only the banks pass the scrambled flag.
    return {QByteArray(name).toLower(), platform::EncodeCp1251(text), flag};  // as the pack tool stores names
  }
  // What the main window reads besides the banks: the same settings as options_, its structure and
  // that of its progress and sound windows, the journal template.
  static std::vector<PackRecord> WindowRecords() {
    QString main = QStringLiteral(
        "[frmMain]\r\ntype=form\r\nwidth=1000\r\nheight=700\r\n\r\n"
        "[menu_html]\r\ntype=pop_menu\r\ncaption=Очистить журнал\r\naction=clear_diary\r\n\r\n"
        "[label_timer]\r\ntype=label\r\n\r\n[label_title]\r\ntype=label\r\n\r\n");
    for (const char* button : {"but_examen", "but_diary", "but_instruction", "but_print", "but_test_go",
                               "but_test_examen", "but_no_test", "but_rep_test"})
      main += QStringLiteral("[%1]\r\ntype=sp_button\r\n\r\n").arg(QLatin1String(button));
    main += QStringLiteral("[html]\r\ntype=html\r\nalign=client\r\n");
    // The two counts in count_test stand in the order of the two files in file_test: 50 questions
    // from each, as in config_. Only %1 is a place marker for arg, so the %s marks of the answer
    // template stay in the text.
    return {
        Text("options.txt",
             QStringLiteral("dir_test=bank\\\r\ndir_journal=journal\r\ntimer=10\r\n"
                            "count_test=%1;%1\r\nfile_test=bank\\testa1.xml;bank\\testb1.xml\r\n"
                            "true_ansv=true.gif\r\nfalse_ansv=false.gif\r\ndef_ansv=def.gif\r\n"
                            "cAnsverTemplate=<img src=\"%s\"> %s\r\n")
                 .arg(kDrawnPerBank)),
        Text("struct_main.txt", main),
        Text("struct_progress.txt",
             QStringLiteral("[frmProgress]\r\ntype=form\r\n\r\n[label_massage]\r\ntype=label\r\n"
                            "caption=Подождите\r\n\r\n[progress]\r\ntype=progress_bar\r\n")),
        Text("struct_sound.txt",
             QStringLiteral("[frmSound]\r\ntype=form\r\n\r\n[label_sound]\r\ntype=label\r\n"
                            "caption=%d %s\r\n\r\n[but_play]\r\ntype=sp_button\r\naction=play\r\n")),
        Text("content\\Journal.htm",
             QStringLiteral("<html><body><table>\r\n<insert>\r\n</table></body></html>\r\n")),
    };
  }

  // Removes the folder when the fixture is destroyed at exit, so the pack file stays in place for
  // the whole run.
  QTemporaryDir dir_;
  ROptions options_;
  TArrayInt config_;
  std::vector<QByteArray> banks_;
};

// The seed alone sets the generator's starting state, so a benchmark that passes 1 starts from the
// same random sequence each time.
RBuiltTest BuildOnce(quint32 seed) {
  QRandomGenerator random(seed);
  return BuildTest(Fixture::Get().Options(), Fixture::Get().Config(), 0, random);
}

// The learner's page as the HTML view reports it, every answer right: a typed-in answer gives the first
// item of the first alternative of its "$1" answer.
QList<RFormControl> AnsweredControls(const RBuiltTest& built) {
  // Captures the kind, the id and, where present, the need digit. The expression depends on the
  // attribute order in the fixture's templates: type, then name, id and need. Reordering them
  // there would make controls drop out of the result.
  static const QRegularExpression input(
      QStringLiteral("<input type=\"(radio|text)\"(?: name=\"[^\"]*\")? id=\"(\\d+)\"(?: need=\"(\\d)\")?"));
  QList<RFormControl> controls;
  for (const QRegularExpressionMatch& m : input.globalMatch(built.testPage)) {
    RFormControl control;
    control.id = m.captured(2);
    control.need = m.captured(3);
    control.kind = m.captured(1) == QLatin1String("radio") ? TFormControlKind::Radio : TFormControlKind::Text;
    // A text field has no need attribute, so its need is empty and it stays unchecked.
    control.checked = control.need == QLatin1String("1");
    // The expression does not capture these two attributes. They repeat what the b_test template
    // writes and must change along with it.
    if (control.kind == TFormControlKind::Text) {
      control.testtype = QStringLiteral("B");
      control.separ = QStringLiteral(",");
      // Finds the field's answer by its id. From $13017,30173017#30173017,3017, mid(2) drops the
      // $1 and section keeps the text before the first comma, 3017. Without a matching id the
      // value stays empty.
      for (const RTextAnswer& answer : built.textAnswers)
        if (answer.id == control.id) control.value = answer.right.mid(2).section(QLatin1Char(','), 0, 0);
    }
    controls.append(control);
  }
  return controls;
}

void BM_BuildTest(benchmark::State& state) {
  quint32 seed = 1;
  qsizetype pageBytes = 0;
  for (auto _ : state) {
    // A new seed for each iteration spreads the time over different draws instead of measuring one
    // test again and again. The seeds start again from 1 whenever the library calls this function.
    const RBuiltTest built = BuildOnce(seed++);
    if (built.questionCount != 2 * kDrawnPerBank) state.SkipWithError("the test lacks questions");
    // QString counts 16-bit units, so the size is doubled to get bytes. The counter reports the
    // pages of the last iteration.
    pageBytes = (built.testPage.size() + built.reportPage.size()) * qsizetype(sizeof(QChar));
    benchmark::DoNotOptimize(built);
  }
  state.counters["page_bytes"] = static_cast<double>(pageBytes);
}

// The part of BuildTest that reads and parses the banks.
void BM_LoadQuestionFiles(benchmark::State& state) {
  for (auto _ : state)
    for (int entry = 0; entry < Fixture::Get().Config().Count(); ++entry) {
      // Both banks are loaded in each iteration, so one reported time covers the pair, just as in
      // the baseline below.
      const auto file = LoadQuestionFile(Fixture::Get().Config().FileName(entry));
      if (!file->Root()) state.SkipWithError("bank without LISTDATA");
      benchmark::DoNotOptimize(file->Root());
    }
}

// The least a generator does: parse each bank and write pages the size of the ones BuildTest makes.
void BM_ParseBanksAndCopyPages(benchmark::State& state) {
  // Built outside the loop, only to learn how large the pages are.
  const RBuiltTest built = BuildOnce(1);
  const qsizetype pageBytes = (built.testPage.size() + built.reportPage.size()) * qsizetype(sizeof(QChar));
  const QByteArray pages(pageBytes, 'x');
  // Needs no initial content, because each iteration overwrites all of it. Allocating it once
  // keeps the allocation out of the baseline.
  QByteArray copy(pageBytes, Qt::Uninitialized);
  for (auto _ : state) {
    for (const QByteArray& bank : Fixture::Get().BankBytes()) {
      // A fresh document for each bank, so building and freeing its tree both count.
      pugi::xml_document document;
      if (!document.load_buffer(bank.constData(), static_cast<size_t>(bank.size())))
        state.SkipWithError("bank is not XML");
      benchmark::DoNotOptimize(document.first_child());
    }
    std::memcpy(copy.data(), pages.constData(), static_cast<size_t>(pageBytes));
    benchmark::DoNotOptimize(copy.data());
    // Makes the compiler treat the copied bytes as read, so that it cannot drop the memcpy.
    benchmark::ClobberMemory();
  }
}

void BM_CheckAnswers(benchmark::State& state) {
  const RBuiltTest built = BuildOnce(1);
  const QList<RFormControl> controls = AnsweredControls(built);
  // 50 radio questions with 4 answers each give 200 controls, and 50 typed-in questions give one
  // each: 250 in all. The radio template has five slots, so the unused fifth must not appear on
  // the page.
  if (controls.size() != 4 * kDrawnPerBank + kDrawnPerBank)
    state.SkipWithError("unexpected controls on the page");
  // Fixed values rather than the current date, so every run checks the same input.
  const RJournalFacts facts{QDate(2025, 9, 1), 600};
  for (auto _ : state) {
    const RCheckResult result = CheckAnswers(built, controls, Fixture::Get().Options(), facts);
    if (result.rightCount != 2 * kDrawnPerBank) state.SkipWithError("not every answer was right");
    benchmark::DoNotOptimize(result);
  }
}

// ---- The main window: from go_examen to the test page shown and from test_examen to the report
// shown, against loading the same page text straight into the same view.

constexpr int kWindowRuns = 10;

// Holds sums, not averages. As both sums cover the same runs, their ratio equals the ratio of the
// averages.
struct RWindowTimes {
  double command = 0;  // milliseconds, summed over the runs
  double straight = 0;
  int runs = 0;
};
RWindowTimes& TestShownTimes() {
  static RWindowTimes times;
  return times;
}
RWindowTimes& ReportShownTimes() {
  static RWindowTimes times;
  return times;
}

// Built once the pack of the fixture exists; main closes it after the last benchmark.
std::unique_ptr<TfrmMain>& WindowHolder() {
  // Held through a pointer so that main can destroy the window at a chosen moment; a static window
  // would live on after main's application object.
  static std::unique_ptr<TfrmMain> window;
  return window;
}

TfrmMain& Window() {
  std::unique_ptr<TfrmMain>& window = WindowHolder();
  // Created on first use, so a run whose filter leaves out the window benchmarks never builds the
  // window. The fixture comes first because the window needs an open pack.
  if (!window) {
    Fixture::Get();
    window = std::make_unique<TfrmMain>(QString());
    window->show();
  }
  return *window;
}

// The name is that of the html section in struct_main.txt; renaming it there breaks this lookup.
TSkHtml& WindowHtml() { return *Window().Structure().Get<TSkHtml>(QStringLiteral("html")); }

double Milliseconds(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e6; }

// The page in place of the one the command put there: the same change of pages as the command's.
double LoadStraight(const QString& page) {
  THtmlEx& html = WindowHtml();
  QElapsedTimer timer;
  timer.start();
  html.LoadText(page, ProgramFolder() + Window().Options().dirTest);
  // A failed load gives -1, which no real time can be; Record turns it into a benchmark error.
  if (!html.WaitUntilLoaded()) return -1;
  return Milliseconds(timer);
}

// The clock stops when RunAction returns, so only work done by then counts as part of the command.
double RunCommand(const QString& command) {
  QElapsedTimer timer;
  timer.start();
  Window().Structure().RunAction(command);
  return Milliseconds(timer);
}

void Record(benchmark::State& state, RWindowTimes& times, double command, double straight) {
  if (straight < 0) state.SkipWithError("the page did not load");
  // The library expects seconds, while the times here are in milliseconds: 250 becomes 0.25.
  state.SetIterationTime(command / 1000);
  times.command += command;
  times.straight += straight;
  ++times.runs;
}

void BM_WindowTestShown(benchmark::State& state) {
  // Clears the totals of an earlier call. If the library repeats the benchmark, the printed ratio
  // covers only the last call.
  TestShownTimes() = {};
  for (auto _ : state) {
    // The command has to run first: the straight load that follows takes its page from the test
    // the command has just built.
    const double command = RunCommand(QStringLiteral("go_examen"));
    if (Window().CurrentTest().questionCount != 2 * kDrawnPerBank)
      state.SkipWithError("the test lacks questions");
    Record(state, TestShownTimes(), command, LoadStraight(Window().CurrentTest().testPage));
  }
}

void BM_WindowReportShown(benchmark::State& state) {
  ReportShownTimes() = {};
  for (auto _ : state) {
    state.PauseTiming();
    // Each report needs a test that has been answered, so every iteration starts one and fills it
    // in. Neither step falls within the time that RunCommand measures.
    Window().Structure().RunAction(QStringLiteral("go_examen"));
    Window().FillRightAnswers();
    state.ResumeTiming();
    const double command = RunCommand(QStringLiteral("test_examen"));
    if (Window().RightCount() != 2 * kDrawnPerBank) state.SkipWithError("not every answer was right");
    Record(state, ReportShownTimes(), command, LoadStraight(Window().ReportPage()));
  }
}

// Manual time makes the library report only what Record passes on, the command alone, although
// each iteration also does a straight load. The fixed count keeps the library from choosing its
// own number of iterations.
BENCHMARK(BM_WindowTestShown)->Iterations(kWindowRuns)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowReportShown)->Iterations(kWindowRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

void PrintWindowRatio(const char* what, const RWindowTimes& times) {
  // Covers a benchmark left out by a filter, and keeps the division below from having a zero
  // divisor.
  if (times.runs == 0 || times.straight <= 0) {
    std::printf("  %-60s %8s   <= 1.5\n", what, "not run");
    return;
  }
  // With sums of 3000 ms and 2400 ms the ratio is 1.25, which meets the limit of 1.5. Over 10 runs
  // the line then shows 300.0 ms against 240.0 ms.
  const double ratio = times.command / times.straight;
  std::printf("  %-60s %8.3f   %-8s %s   (%.1f ms against %.1f ms)\n", what, ratio, "<= 1.5",
              ratio <= 1.5 ? "met" : "MISSED", times.command / times.runs, times.straight / times.runs);
}

constexpr int kRepetitions = 10;
constexpr double kBuildGoal = 1.5;
BENCHMARK(BM_BuildTest)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_LoadQuestionFiles)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_ParseBanksAndCopyPages)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_CheckAnswers)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);

void PrintRatios(const RecordingReporter& times) {
  // The lookups go by registered name, so renaming a benchmark function means changing its string
  // here as well.
  const RSpread build = times.Spread("BM_BuildTest");
  const RSpread load = times.Spread("BM_LoadQuestionFiles");
  const RSpread floor = times.Spread("BM_ParseBanksAndCopyPages");
  const RSpread check = times.Spread("BM_CheckAnswers");
  std::printf("\n  %-40s %10s %10s %10s\n", "times over the repetitions", "min ms", "median ms", "max ms");
  PrintSpread("BuildTest", build);
  PrintSpread("LoadQuestionFile of the banks", load);
  PrintSpread("parse the banks + copy the pages", floor);
  PrintSpread("CheckAnswers", check);
  std::printf("\n  %-40s %10s %10s %10s\n", "ratios to parse the banks + copy the pages", "min", "median", "max");
  PrintRatio("BuildTest", build, floor);
  PrintRatio("LoadQuestionFile of the banks (info)", load, floor);
  PrintRatio("CheckAnswers (info)", check, floor);
  // A negative median stands for a benchmark without a result, and a floor of zero could not be
  // divided by. Either way the goal is reported as not run rather than missed.
  const bool ran = build.median >= 0 && floor.median > 0;
  const bool met = ran && build.median / floor.median <= kBuildGoal;
  std::printf("\nGoal: BuildTest at most %.1f times parse the banks + copy the pages (median): %s\n",
              kBuildGoal, !ran ? "not run" : met ? "met" : "MISSED");
}

void PrintWindowRatios() {
  std::printf("\nThe main window, %d runs each\n", kWindowRuns);
  PrintWindowRatio("go_examen to the test page shown / the same page loaded", TestShownTimes());
  PrintWindowRatio("test_examen to the report shown / the same page loaded", ReportShownTimes());
}

}  // namespace

int main(int argc, char** argv) {
  // The main window's journal and saved state go to folders of this run.
  const QTemporaryDir userFolders;
  // Set before the application and the window exist, so that paths taken from these variables
  // already lead into the temporary folder. That folder is declared before the application and so
  // is removed after it.
  qputenv("XDG_DATA_HOME", (userFolders.path() + QStringLiteral("/data")).toUtf8());
  qputenv("XDG_CONFIG_HOME", (userFolders.path() + QStringLiteral("/config")).toUtf8());
  // Applies only when no platform has been chosen, so the benchmarks can still be run on a real
  // display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  PrepareWebEngine();
  QApplication app(argc, argv);
  // The window's structure text names its controls and actions by kind, so the kinds are
  // registered before any window is built.
  RegisterEngineCommands();
  RegisterStandardControls();
  RegisterHtmlControls();
  InitializeInterleaved(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Generating and packing the banks here keeps that cost out of the first benchmark's time.
  Fixture::Get();
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter);
  PrintWindowRatios();
  // Widgets must be gone before the application object is, and app is destroyed when main returns.
  // Resetting is harmless if no window was ever created.
  WindowHolder().reset();
  benchmark::Shutdown();
  return 0;
}
