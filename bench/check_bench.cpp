// The course checker on a generated course of 2,000 pages and 200 structure files, packed, against
// reading every file of the course through the pack once in the same run. Ends with the minimum,
// median and maximum of each and their ratio.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "RecordingReporter.h"
#include "app/ProgramKinds.h"
#include "check/CourseCheck.h"
#include "pack/gPack.h"
#include "pack/gPackUtils.h"
#include "platform/CodePage.h"
#include "pupilpack/PackWriter.h"
#include "util/uUtils.h"

namespace {

// PageName takes its number modulo this, so page numbers past the end wrap round and still name a
// page in the pack.
constexpr int kPages = 2000;
constexpr int kWindows = 200;  // the main window and the windows it opens
// Rounded up so that the windows together cover the whole course: 2000 / 199 + 1 = 11, and 200
// windows of 11 make 2200 places. Window 181 starts at page 1991 and its last two places wrap to
// pages 0 and 1.
constexpr int kPagesPerWindow = kPages / (kWindows - 1) + 1;
constexpr int kParagraphs = 12;
constexpr int kRepetitions = 7;
constexpr double kRatioGoal = 1.5;
constexpr double kSecondsGoal = 2.0;

QString PageName(int i) { return QStringLiteral("content\\p%1.htm").arg(i % kPages); }

QByteArray Page(int i) {
  QString html = QStringLiteral(
                     "<html><head><title>Страница %1</title><link rel=\"stylesheet\" href=\"book.css\">"
                     "</head><body><h1>Страница %1</h1>\n")
                     .arg(i);
  // Each paragraph adds two links, both taken modulo kPages so that they stay inside the course:
  // on page 1999, paragraph 0 links to p0.htm and p2.htm.
  for (int p = 0; p < kParagraphs; ++p)
    html += QStringLiteral(
                "<p>Текст абзаца %1 страницы %2, довольно длинный, чтобы страница весила как глава "
                "учебника. <a href=\"p%3.htm#s%1\">Дальше</a> и <a href=\"p%4.htm\">ещё</a>.</p>\n")
                .arg(p)
                .arg(i)
                .arg((i + 1) % kPages)
                .arg((i + 7 * p + 3) % kPages);
  return platform::EncodeCp1251(html + QStringLiteral("</body></html>\n"));
}

// A window with a view, its table of contents and a row of buttons that run actions on them.
QByteArray Window(int w) {
  // The html and contents sections name each other here, and the buttons below use both names in
  // their actions, so a renamed section has to change in all these places.
  QString text = QStringLiteral(
                     "[frm%1]\r\ntype=form\r\ncaption=Окно %1\r\nwidth=800\r\nheight=600\r\n"
                     "[panel_top]\r\ntype=panel\r\nalign=top\r\nheight=40\r\n"
                     "[html]\r\ntype=html\r\nalign=client\r\nload=%2\r\nlink_tree_ex=contents\r\n"
                     "[contents]\r\ntype=tree_ex\r\nalign=left\r\nwidth=200\r\nload=content\\toc%1.txt\r\n"
                     "action=html_load*html\r\nlink_html=html\r\n")
                     .arg(w)
                     .arg(PageName(w * kPagesPerWindow));
  // With b below 10 the button's page is one of the 11 that Tree lists for the same window, so
  // treeex_go asks for a page that the table of contents holds. A step of 36 leaves 4 between
  // buttons 32 wide.
  for (int b = 0; b < 10; ++b)
    text +=
        QStringLiteral(
            "[but%1]\r\ntype=sp_button\r\nmaster=panel_top\r\nleft=%2\r\ntop=4\r\nwidth=32\r\n"
            "hint=Кнопка %1\r\nfont=Arial*9*#000000*b\r\naction=html_load*html*%3//treeex_go*contents*%3\r\n")
            .arg(b)
            .arg(b * 36)
            .arg(PageName(w * kPagesPerWindow + b));
  // Only the main window names the other structure files, through 199 form_show buttons.
  // BM_CheckCourse passes struct_main.txt alone, so these names have to match the ones
  // CourseRecords stores.
  if (w == 0)
    for (int other = 1; other < kWindows; ++other)
      text +=
          QStringLiteral("[open%1]\r\ntype=button\r\nmaster=panel_top\r\naction=form_show*struct_w%1.txt\r\n")
              .arg(other);
  return platform::EncodeCp1251(text);
}

// The first line has no tab and the other ten have one, which sets them a level below it; each
// line holds a title and its page, parted by a semicolon.
QByteArray Tree(int w) {
  QString text;
  for (int i = 0; i < kPagesPerWindow; ++i)
    text += QStringLiteral("%1Страница %2;%3\r\n")
                .arg(i == 0 ? QString() : QStringLiteral("\t"))
                .arg(i)
                .arg(PageName(w * kPagesPerWindow + i));
  return platform::EncodeCp1251(text);
}

QByteArray Name(const QString& name) {
  QByteArray stored;
  QString error;
  PackNameOf(QString(name).replace(u'\\', u'/'), stored, error);
  return stored;
}

// Makes 2,401 records: 2,000 pages, a structure file and a table of contents for each of 200
// windows, and the style sheet that the pages link to.
std::vector<PackRecord> CourseRecords() {
  std::vector<PackRecord> records;
  for (int i = 0; i < kPages; ++i) records.push_back({Name(PageName(i)), Page(i)});
  for (int w = 0; w < kWindows; ++w) {
    records.push_back(
        {Name(w == 0 ? QStringLiteral("struct_main.txt") : QStringLiteral("struct_w%1.txt").arg(w)),
         Window(w)});
    records.push_back({Name(QStringLiteral("content\\toc%1.txt").arg(w)), Tree(w)});
  }
  records.push_back({Name(QStringLiteral("content\\book.css")), "body { margin: 1em; }\n"});
  return records;
}

QTemporaryDir& Folder() {
  static QTemporaryDir folder;
  return folder;
}

// Runs once before the benchmarks, which share the pack it leaves open. It aborts when the pack
// can't be written or opened, since there would be nothing to measure.
void OpenCourse() {
  const QString pack = Folder().filePath(QStringLiteral("interface.dat"));
  QFile file(pack);
  if (!file.open(QIODevice::WriteOnly) || file.write(BuildPack(CourseRecords())) < 0) std::abort();
  // Closing flushes what QFile still buffers, so that OpenPack finds the whole pack on disk.
  file.close();
  SetProgramFolder(Folder().path() + u'/');
  if (!OpenPack(pack)) std::abort();
  RegisterProgramKinds();
}

// RecordingReporter drops runs marked with an error, so if every repetition finds errors the table
// shows "not run" instead of a time.
void BM_CheckCourse(benchmark::State& state) {
  for (auto _ : state) {
    const TFindings findings = CheckCourse({{QStringLiteral("struct_main.txt"), {}}});
    if (findings.HasErrors()) state.SkipWithError(qPrintable(FindingLine(findings.All().front())));
    benchmark::DoNotOptimize(findings);
  }
}

// Every file of the pack read through the pack once, by name, as text: what any reader of the
// course's files does before it looks at them.
void BM_ReadEveryFile(benchmark::State& state) {
  for (auto _ : state) {
    // The sum gives the loop a result that depends on each text read, so the compiler can't drop
    // the work.
    qsizetype characters = 0;
    for (const TData& entry : PackState().directory)
      characters += LoadPackText(platform::DecodeCp1251(entry.name)).size();
    benchmark::DoNotOptimize(characters);
  }
}

// A fixed iteration count becomes part of the benchmark's name, and PrintReport looks the times up
// with "/iterations:1"; change the two together.
BENCHMARK(BM_CheckCourse)->Repetitions(kRepetitions)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEveryFile)->Repetitions(kRepetitions)->Iterations(1)->Unit(benchmark::kMillisecond);

void PrintReport(const RecordingReporter& t) {
  const RSpread check = t.Spread("BM_CheckCourse/iterations:1");
  const RSpread read = t.Spread("BM_ReadEveryFile/iterations:1");
  std::printf("\n%d pages, %d structure files                   %10s %10s %10s\n", kPages, kWindows, "min ms",
              "median ms", "max ms");
  PrintSpread("the check", check);
  PrintSpread("reading every file once", read);
  std::printf("\nRatios                                        min     median        max\n");
  PrintRatio("the check / reading every file", check, read);
  // A benchmark that did not run has a median of -1. The test for >= 0 keeps an absent check from
  // passing as fast, and an absent baseline gives 1.5 * -1 = -1.5, which no real time meets.
  std::printf("\nGoals: at most %.1fx reading every file (median): %s\n", kRatioGoal,
              Verdict(check.median >= 0 && check.median <= kRatioGoal * read.median));
  std::printf("       under %.0f s (median): %s\n", kSecondsGoal,
              Verdict(check.median >= 0 && check.median < kSecondsGoal));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  InitializeInterleaved(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Built after the flags are accepted and before the first benchmark, so that generating the
  // course falls outside the measured times.
  OpenCourse();
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintReport(reporter);
  benchmark::Shutdown();
  return 0;
}
