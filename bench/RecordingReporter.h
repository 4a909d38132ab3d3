#pragma once
// A console reporter that keeps the time per iteration (seconds) of every repetition of every
// benchmark, by its name without the repetition count ("BM_OpenPack/1000"), for the ratios the
// programs print at their end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

struct RSpread {
  double min = -1;  // all -1 when the benchmark did not run
  double median = -1;
  double max = -1;
};

class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, so that a saved run reads cleanly.
  RecordingReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0) {
        benchmark::BenchmarkName name = run.run_name;
        name.repetitions.clear();
        seconds_[name.str()].push_back(run.real_accumulated_time / static_cast<double>(run.iterations));
      }
    ConsoleReporter::ReportRuns(runs);
  }

  RSpread Spread(const std::string& name) const {
    const auto found = seconds_.find(name);
    if (found == seconds_.end()) return {};
    std::vector<double> times = found->second;
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2], times.back()};
  }
  // The fastest repetition; negative when the benchmark did not run.
  double Seconds(const std::string& name) const { return Spread(name).min; }

 private:
  std::map<std::string, std::vector<double>> seconds_;
};

// One line of a table the programs print at their end: the spread in milliseconds.
inline void PrintSpread(const char* what, const RSpread& s) {
  if (s.median < 0) return (void)std::printf("  %-40s not run\n", what);
  std::printf("  %-40s %10.3f %10.3f %10.3f\n", what, s.min * 1e3, s.median * 1e3, s.max * 1e3);
}

// One line of ratios a / b: minimum to minimum, median to median, maximum to maximum.
inline void PrintRatio(const char* what, const RSpread& a, const RSpread& b) {
  if (a.median < 0 || b.median < 0) return (void)std::printf("  %-40s not run\n", what);
  std::printf("  %-40s %10.3f %10.3f %10.3f\n", what, a.min / b.min, a.median / b.median, a.max / b.max);
}

// How a goal came out, for the last lines of a report.
inline const char* Verdict(bool met) { return met ? "met" : "MISSED"; }

// benchmark::Initialize with the repetitions of all benchmarks run interleaved in random order, so
// that the machine's changes of speed during a run fall on a benchmark and its baseline alike. A flag
// given on the command line still decides.
inline void InitializeInterleaved(int* argc, char** argv) {
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  std::vector<char*> arguments(argv, argv + *argc);
  arguments.insert(arguments.begin() + (*argc > 0 ? 1 : 0), interleave);
  arguments.push_back(nullptr);
  int count = static_cast<int>(arguments.size()) - 1;
  benchmark::Initialize(&count, arguments.data());
  // The flag added is always taken out, so what is left fits argv; Initialize leaves no null after it.
  *argc = count;
  std::copy(arguments.begin(), arguments.begin() + count, argv);
  argv[count] = nullptr;
}
