// The thumbnail strip's page for a long list against writing the same length of text by plain
// appends; ends with the minimum, median and maximum of each over the repetitions of this run, and
// their ratios.
#include <benchmark/benchmark.h>

#include <QString>
#include <cstdio>
#include <string>

#include "RecordingReporter.h"
#include "html/StripPage.h"
#include "html/uHTMLEx.h"
#include "util/uUtils.h"

namespace {

// Times the strip's page builder on one fixed strip, once without and once with a picture source
// function, and a loop of plain appends as the yardstick. The benchmarks share a single strip
// built on first use, and the yardstick takes its length from the page itself. main sets the
// program folder, runs everything through a recording reporter, and the report then looks up each
// benchmark by its registered name.
constexpr int kItems = 500;
constexpr int kRepetitions = 15;
constexpr double kGoalSeconds = 0.005;

RStripState LongStrip() {
  RStripState strip;
  for (int i = 0; i < kItems; ++i) {
    const QString n = QString::number(i);
    strip.items.append(
        {"/course/book/big\\picture" + n + ".jpg", "/course/book/thumbs\\t" + n + ".gif", "Picture " + n});
  }
  // The middle picture is the current one: 500 / 2 gives index 250, named Picture 250. Name and
  // index must point to the same item.
  strip.currentName = strip.items[kItems / 2].name;
  strip.currentIndex = kItems / 2;
  strip.prevImage = "img\\prev.gif";
  strip.nextImage = "img\\next.gif";
  return strip;
}

const RStripState& Strip() {
  static const RStripState strip = LongStrip();
  return strip;
}

void BM_StripHtml(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(StripHtml(Strip()));
}

// As the strip shows it: every picture as the engine finds it.
void BM_StripHtmlWithPictureSources(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(StripHtml(Strip(), PictureSource));
}

// The same length of text, 64 characters at a time.
void BM_PlainAppends(benchmark::State& state) {
  // Measured once, outside the timed loop. The appends stop at the first multiple of 64 that is
  // not below this length, so a length of 100 would give 128 characters.
  const qsizetype length = StripHtml(Strip()).size();
  const QString chunk(64, QLatin1Char('x'));
  for (auto _ : state) {
    // Starts empty with no reserve, so growing the buffer is part of the measured cost.
    QString text;
    while (text.size() < length) text += chunk;
    benchmark::DoNotOptimize(text);
  }
}

BENCHMARK(BM_StripHtml)->Repetitions(kRepetitions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StripHtmlWithPictureSources)->Repetitions(kRepetitions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainAppends)->Repetitions(kRepetitions)->Unit(benchmark::kMicrosecond);

void PrintReport(const RecordingReporter& t) {
  const RSpread html = t.Spread("BM_StripHtml");
  const RSpread sources = t.Spread("BM_StripHtmlWithPictureSources");
  const RSpread appends = t.Spread("BM_PlainAppends");
  std::printf("\n%d items, %d repetitions          %10s %10s %10s\n", kItems, kRepetitions, "min ms",
              "median ms", "max ms");
  PrintSpread("StripHtml", html);
  PrintSpread("StripHtml with picture sources", sources);
  PrintSpread("plain appends of the same length", appends);
  std::printf("\nRatios against plain appends               min     median        max\n");
  PrintRatio("StripHtml / plain appends", html, appends);
  PrintRatio("with picture sources / plain appends", sources, appends);
  // A negative median counts as a miss. The goal of 0.005 s is printed as 5 ms.
  const bool met = sources.median >= 0 && sources.median < kGoalSeconds;
  std::printf("\nGoal: the page as the strip shows it under %.0f ms (median): %s\n", kGoalSeconds * 1e3,
              met ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SetProgramFolder(QStringLiteral("/course/book"));
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintReport(reporter);
  benchmark::Shutdown();
  return 0;
}
