// Tables: the HTML of a 500 × 500 table against joining the same cells into one text with a single
// reserve (goal: at most 2×), once on a table built before and once on a new table each time.
// Ends with the minimum, median and maximum of each over the repetitions of this run, and their
// ratios.
#include <benchmark/benchmark.h>

#include <QString>
#include <cstdio>

#include "RecordingReporter.h"
#include "html/uGridHtml.h"

namespace {

constexpr int kSide = 500;
constexpr int kRepetitions = 15;
constexpr double kGoalRatio = 2.0;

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

BENCHMARK(BM_RebuildHtml)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstBuildHtml)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JoinCells)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);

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
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintReport(reporter);
  benchmark::Shutdown();
  return 0;
}
