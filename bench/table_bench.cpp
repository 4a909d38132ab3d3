// Tables: the HTML of a 500 × 500 table against joining the same cells into one text with a single
// reserve (goal: at most 2×), once on a table built before and once on a new table each time; and
// printing a grid of 500 × 20 cells up to the preview showing its first page (goal: under 2 s),
// against the engine printing the same document to PDF in a bare view. Ends with the minimum,
// median and maximum of each over the repetitions of this run, and their ratios.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>
#include <cstdio>

#include "ModalVisit.h"
#include "PrintCourse.h"
#include "RecordingReporter.h"
#include "controls/skGrid.h"
#include "html/uGridHtml.h"
#include "printing/GridPrinting.h"
#include "printing/PageRecorder.h"
#include "printing/PreviewForm.h"
#include "printing/SystemPrinter.h"

namespace {

constexpr int kSide = 500;
constexpr int kRepetitions = 15;
constexpr double kGoalRatio = 2.0;
constexpr int kPrintRows = 500;
constexpr int kPrintCols = 20;
constexpr int kPrintRepetitions = 5;
constexpr double kPrintGoalSeconds = 2.0;

TGridHtml SquareTable() {
  TGridHtml table;
  table.SetSize(kSide, kSide);
  QStringList lines{QStringLiteral("%1#%1").arg(kSide)};
  for (int row = 0; row < kSide; ++row)
    for (int col = 0; col < kSide; ++col) lines << QStringLiteral("r%1c%2").arg(row).arg(col);
  table.LoadFromLines(lines);
  return table;
}

const TGridHtml& Table() {
  static const TGridHtml table = SquareTable();
  return table;
}

// The view rebuilds its table on every change of a key: the text keeps its buffer between builds.
void BM_RebuildHtml(benchmark::State& state) {
  TGridHtml table = Table();
  table.BuildHtml();
  for (auto _ : state) benchmark::DoNotOptimize(table.BuildHtml().size());
}

void BM_FirstBuildHtml(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    TGridHtml table = Table();
    state.ResumeTiming();
    benchmark::DoNotOptimize(table.BuildHtml().size());
  }
}

void BM_JoinCells(benchmark::State& state) {
  const QList<QStringList>& rows = Table().Rows();
  for (auto _ : state) {
    qsizetype size = 0;
    for (const QStringList& cells : rows)
      for (const QString& cell : cells) size += cell.size() + 2;
    QString text;
    text.reserve(size);
    for (const QStringList& cells : rows)
      for (const QString& cell : cells) {
        text += cell;
        text += u"\r\n";
      }
    benchmark::DoNotOptimize(text.size());
  }
}

// A grid of the cell file grid.txt, in a shown window.
class GridWindow {
 public:
  GridWindow() : grid_(new TSkGrid(&window_)) {
    window_.resize(800, 600);
    grid_->setGeometry(0, 0, 800, 600);
    grid_->LoadCells(QStringLiteral("grid.txt"));
    window_.show();
  }
  TSkGrid& Grid() { return *grid_; }

 private:
  QWidget window_;
  TSkGrid* grid_;
};

QByteArray GridCellFile() {
  QByteArray text = QByteArray::number(kPrintRows) + '#' + QByteArray::number(kPrintCols) + "\r\n";
  for (int row = 0; row < kPrintRows; ++row)
    for (int col = 0; col < kPrintCols; ++col)
      text += "r" + QByteArray::number(row) + "c" + QByteArray::number(col) + "\r\n";
  return text;
}

GridWindow* gridWindow = nullptr;

// From the command to the preview's first page painted, formatting of every page included.
void BM_PrintGridToFirstPage(benchmark::State& state) {
  for (auto _ : state) {
    const ModalVisit<TfrmPreviewForm> firstPage{
        [](TfrmPreviewForm& preview) { return preview.Page1Box() && preview.Page1Box()->isVisible(); },
        [](TfrmPreviewForm& preview) { preview.Page1Box()->repaint(); }};
    PrintGrid(gridWindow->Grid());
  }
}

void BM_BareGridToPdf(benchmark::State& state) {
  BarePdfView view(GridPrintDocument(gridWindow->Grid()).join(QStringLiteral("\r\n")));
  const QPageLayout layout = TPageRecorder(SystemPrinter()).FormattingLayout(1);
  int pages = 0;
  for (auto _ : state) pages = view.PrintToPdf(layout);
  state.counters["pages"] = pages;
}

BENCHMARK(BM_RebuildHtml)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstBuildHtml)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JoinCells)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintGridToFirstPage)
    ->Iterations(1)
    ->Repetitions(kPrintRepetitions)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_BareGridToPdf)
    ->Iterations(1)
    ->Repetitions(kPrintRepetitions)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void PrintReport(const RecordingReporter& t) {
  const RSpread rebuild = t.Spread("BM_RebuildHtml");
  const RSpread first = t.Spread("BM_FirstBuildHtml");
  const RSpread join = t.Spread("BM_JoinCells");
  std::printf("\n%d x %d cells, %d repetitions      %10s %10s %10s\n", kSide, kSide, kRepetitions, "min ms",
              "median ms", "max ms");
  PrintSpread("BuildHtml again", rebuild);
  PrintSpread("BuildHtml of a new table", first);
  PrintSpread("cells joined with one reserve", join);
  std::printf("\nRatios against the joined cells            min     median        max\n");
  PrintRatio("BuildHtml again / joined", rebuild, join);
  PrintRatio("BuildHtml of a new table / joined", first, join);
  if (rebuild.median >= 0 && join.median > 0)
    std::printf("\nGoal: BuildHtml again at most %.0fx the join (median): %s\n", kGoalRatio,
                rebuild.median / join.median <= kGoalRatio ? "met" : "MISSED");

  const RSpread print = t.Spread("BM_PrintGridToFirstPage/iterations:1/real_time");
  const RSpread bare = t.Spread("BM_BareGridToPdf/iterations:1/real_time");
  std::printf("\n%d x %d grid printed, %d repetitions   %10s %10s %10s\n", kPrintRows, kPrintCols,
              kPrintRepetitions, "min ms", "median ms", "max ms");
  PrintSpread("grid_print to the first page shown", print);
  PrintSpread("bare engine view to PDF", bare);
  PrintRatio("grid_print / bare engine view", print, bare);
  if (print.median >= 0)
    std::printf("\nGoal: the preview's first page under %.0f s (median): %s\n", kPrintGoalSeconds,
                print.median < kPrintGoalSeconds ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  BeforePrintingApplication();
  QApplication app(argc, argv);
  AfterPrintingApplication();
  PrintCourse course;
  course.Write(QStringLiteral("grid.txt"), GridCellFile());
  GridWindow window;
  gridWindow = &window;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintReport(reporter);
  benchmark::Shutdown();
  return 0;
}
