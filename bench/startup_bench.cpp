// Time from process start to the first painted main window, for the demo course and for a
// structure file of 500 objects, each against an empty window shown by the same program.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <map>

namespace {

QString ProgramPath() { return QStringLiteral(PUPILBENCH_BIN_DIR "/pupilbench"); }

// A main window of 500 objects: 50 panels holding 3 buttons, 3 labels and 3 check boxes each.
QString MakeLargeCourse(const QTemporaryDir& dir) {
  QString text = "[frmMain]\ntype=form\nwidth=1000\nheight=800\ncaption=500\n";
  int count = 1;
  for (int p = 0; p < 50; ++p) {
    text += QString("[panel%1]\ntype=panel\nleft=%2\ntop=%3\nwidth=190\nheight=150\n")
                .arg(p)
                .arg((p % 5) * 200)
                .arg((p / 5) * 78);
    ++count;
    for (int c = 0; c < 9 && count < 500; ++c, ++count) {
      static const char* kinds[] = {"button", "label", "check_box"};
      text +=
          QString("[obj%1_%2]\ntype=%3\nmaster=panel%1\nleft=%4\ntop=%5\nwidth=56\nheight=20\ncaption=%2\n")
              .arg(p)
              .arg(c)
              .arg(kinds[c % 3])
              .arg((c % 3) * 60)
              .arg((c / 3) * 24);
    }
  }
  QFile file(dir.path() + "/struct_main.txt");
  file.open(QIODevice::WriteOnly);
  file.write(text.toUtf8());
  return dir.path();
}

// One run of the program until it reports its first paint and exits.
double RunOnce(const QStringList& args) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  process.setProcessEnvironment(env);
  QElapsedTimer timer;
  timer.start();
  process.start(ProgramPath(), args);
  process.waitForFinished(60000);
  const double seconds = timer.nsecsElapsed() / 1e9;
  if (process.exitCode() != 0)
    std::fprintf(stderr, "pupilbench failed: %s\n", process.readAllStandardError().constData());
  return seconds;
}

std::map<std::string, double>& MeanSeconds() {
  static std::map<std::string, double> means;
  return means;
}

void Measure(benchmark::State& state, const std::string& name, const QStringList& args) {
  double total = 0;
  for (auto _ : state) {
    const double seconds = RunOnce(args);
    state.SetIterationTime(seconds);
    total += seconds;
  }
  MeanSeconds()[name] = total / static_cast<double>(state.iterations());
}

QTemporaryDir& LargeCourse() {
  static QTemporaryDir dir;
  static const QString made = MakeLargeCourse(dir);
  return dir;
}

void BM_EmptyWindow(benchmark::State& state) { Measure(state, "empty", {"--first-paint=empty"}); }
void BM_DemoCourse(benchmark::State& state) { Measure(state, "demo", {"--first-paint"}); }
void BM_Objects500(benchmark::State& state) {
  Measure(state, "objects500", {"--first-paint", "--course", LargeCourse().path()});
}

BENCHMARK(BM_EmptyWindow)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoCourse)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Objects500)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const auto& means = MeanSeconds();
  if (means.count("empty") && means.at("empty") > 0) {
    std::printf("\nstart-up to first paint, as a ratio to an empty window:\n");
    for (const char* name : {"demo", "objects500"})
      if (means.count(name)) std::printf("  %-11s %.2fx\n", name, means.at(name) / means.at("empty"));
  }
  return 0;
}
