// Start-up of the program against a bare web view (bench/bare_webview) showing the same page from
// file://: to the main window's first paint, and to the first page loaded and painted, warm and with
// the files of both dropped from the page cache; each a ratio of a pair of runs made one after the
// other, with the peak memory of both. The demo and a structure file of 500 objects are also set
// against an empty window shown by the same program.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

namespace {

QString ProgramPath() { return QStringLiteral(PUPILBENCH_BIN_DIR "/pupilbench"); }
QString BarePath() { return QStringLiteral(PUPILBENCH_BIN_DIR "/bare_webview"); }
QString PackPath() { return QStringLiteral(PUPILBENCH_BIN_DIR "/interface.dat"); }
// The page the demo shows when it starts: its options' before_test.
const QString kDemoStartPage = QStringLiteral("content\\test\\before.htm");
constexpr int kRunTimeoutMs = 60000;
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

struct RRun {
  double seconds = -1;  // from the start of the process to its report line; negative: it failed
  double peakKilobytes = -1;
};

QProcessEnvironment RunEnvironment() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  // The flags pupilbench sets itself, so that the bare view starts its engine the same way.
  env.insert("QTWEBENGINE_CHROMIUM_FLAGS", geteuid() == 0 ? "--no-sandbox --disable-gpu" : "--disable-gpu");
  return env;
}

double NumberAfter(const QByteArray& output, const char* label) {
  const QRegularExpression number(QStringLiteral("%1: (\\d+)").arg(QLatin1String(label)));
  const QRegularExpressionMatch match = number.match(QString::fromLatin1(output));
  return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

// One run until the program reports its moment ("first paint: N ms" or "page shown: N ms") and exits.
RRun RunOnce(const QString& program, const QStringList& args) {
  QProcess process;
  process.setProcessEnvironment(RunEnvironment());
  QElapsedTimer timer;
  timer.start();
  process.start(program, args);
  QByteArray output;
  RRun run;
  while (run.seconds < 0 && timer.elapsed() < kRunTimeoutMs && process.waitForReadyRead(kRunTimeoutMs)) {
    output += process.readAllStandardOutput();
    if (output.contains(" ms\n")) run.seconds = timer.nsecsElapsed() / 1e9;
  }
  if (!process.waitForFinished(kRunTimeoutMs)) process.kill();
  output += process.readAllStandardOutput();
  run.peakKilobytes = NumberAfter(output, "peak memory");
  if (run.seconds < 0 || process.exitCode() != 0) {
    std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
    return {};
  }
  return run;
}

// The files a start-up reads: the programs and their libraries, the engine's helper process, its
// resources and locales, the Qt plug-ins and the program folder.
std::set<QString> StartupFiles() {
  std::set<QString> files;
  const QRegularExpression library(QStringLiteral("=> (/\\S+)"));
  for (const QString& program : {ProgramPath(), BarePath()}) {
    files.insert(program);
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {program});
    ldd.waitForFinished(kRunTimeoutMs);
    for (const QString& line : QString::fromLocal8Bit(ldd.readAllStandardOutput()).split('\n')) {
      const QRegularExpressionMatch match = library.match(line);
      if (match.hasMatch()) files.insert(match.captured(1));
    }
  }
  for (const QString& folder :
       {QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath),
        QLibraryInfo::path(QLibraryInfo::DataPath) + "/resources",
        QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtwebengine_locales",
        QLibraryInfo::path(QLibraryInfo::PluginsPath), QStringLiteral(PUPILBENCH_BIN_DIR "/driver")})
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
      files.insert(it.next());
  files.insert(PackPath());
  return files;
}

// Asks the kernel to drop the cached pages of those files (pages other processes have mapped stay).
void DropFromPageCache(const std::set<QString>& files) {
  for (const QString& file : files) {
    const int fd = open(QFile::encodeName(file).constData(), O_RDONLY);
    if (fd < 0) continue;
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
  }
}

// The whole demo pack written out as files, so that the bare view loads the same page with its style
// sheet and pictures from the disk.
QString ExtractDemo(const QTemporaryDir& dir) {
  QProcess list;
  list.start(QStringLiteral(PUPILBENCH_BIN_DIR "/pupilpack"), {"list", PackPath()});
  list.waitForFinished(kRunTimeoutMs);
  for (const QString& line : QString::fromLocal8Bit(list.readAllStandardOutput()).split('\n')) {
    const QString name = line.section('\t', 0, 0);
    if (name.isEmpty()) continue;
    const QString file = dir.filePath(QString(name).replace('\\', '/'));
    QDir().mkpath(QFileInfo(file).path());
    QProcess::execute(QStringLiteral(PUPILBENCH_BIN_DIR "/pupilpack"),
                      {"extract", PackPath(), name, "-o", file});
  }
  return dir.filePath(QString(kDemoStartPage).replace('\\', '/'));
}

const QString& DemoStartPageFile() {
  static QTemporaryDir dir;
  static const QString page = ExtractDemo(dir);
  return page;
}

struct RSeries {
  std::vector<double> ours, bare, ratios, oursKilobytes, bareKilobytes;
};

std::map<std::string, RSeries>& Series() {
  static std::map<std::string, RSeries> series;
  return series;
}

struct RCommand {
  QString program;
  QStringList args;
};

RRun RunCommand(const RCommand& command, const std::set<QString>* dropped) {
  if (dropped) DropFromPageCache(*dropped);
  return RunOnce(command.program, command.args);
}

// Each iteration runs both, the one first that went second the time before.
void MeasurePair(benchmark::State& state, const std::string& name, const RCommand& ours, const RCommand& bare,
                 const std::set<QString>* dropped = nullptr) {
  RSeries& series = Series()[name];
  bool oursFirst = true;
  for (auto _ : state) {
    const RRun first = RunCommand(oursFirst ? ours : bare, dropped);
    const RRun second = RunCommand(oursFirst ? bare : ours, dropped);
    const RRun& a = oursFirst ? first : second;
    const RRun& b = oursFirst ? second : first;
    oursFirst = !oursFirst;
    if (a.seconds < 0 || b.seconds < 0) {
      state.SkipWithError("a run failed");
      break;
    }
    state.SetIterationTime(a.seconds);
    series.ours.push_back(a.seconds);
    series.bare.push_back(b.seconds);
    series.ratios.push_back(a.seconds / b.seconds);
    series.oursKilobytes.push_back(a.peakKilobytes);
    series.bareKilobytes.push_back(b.peakKilobytes);
  }
}

QTemporaryDir& LargeCourse() {
  static QTemporaryDir dir;
  static const QString made = MakeLargeCourse(dir);
  return dir;
}

RCommand Ours(const QStringList& args) { return {ProgramPath(), args}; }

void BM_FirstPaintAgainstBareView(benchmark::State& state) {
  MeasurePair(state, "first paint", Ours({"--first-paint"}), {BarePath(), {DemoStartPageFile()}});
}
void BM_PageShownAgainstBareView(benchmark::State& state) {
  MeasurePair(state, "page shown, warm", Ours({"--first-paint=page"}),
              {BarePath(), {"--page", DemoStartPageFile()}});
}
void BM_PageShownColdAgainstBareView(benchmark::State& state) {
  static const std::set<QString> files = StartupFiles();
  MeasurePair(state, "page shown, cold", Ours({"--first-paint=page"}),
              {BarePath(), {"--page", DemoStartPageFile()}}, &files);
}
void BM_DemoAgainstEmptyWindow(benchmark::State& state) {
  MeasurePair(state, "demo", Ours({"--first-paint"}), Ours({"--first-paint=empty"}));
}
void BM_Objects500AgainstEmptyWindow(benchmark::State& state) {
  MeasurePair(state, "objects500", Ours({"--first-paint", "--course", LargeCourse().path()}),
              Ours({"--first-paint=empty"}));
}

constexpr int kRuns = 10;
BENCHMARK(BM_FirstPaintAgainstBareView)->UseManualTime()->Iterations(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageShownAgainstBareView)->UseManualTime()->Iterations(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageShownColdAgainstBareView)->UseManualTime()->Iterations(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoAgainstEmptyWindow)->UseManualTime()->Iterations(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Objects500AgainstEmptyWindow)->UseManualTime()->Iterations(kRuns)->Unit(benchmark::kMillisecond);

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void PrintSeries(const std::string& name, const RSeries& s) {
  const auto [low, high] = std::minmax_element(s.ratios.begin(), s.ratios.end());
  std::printf("  %-18s %5.2fx (%4.2f-%4.2f)  %7.0f %7.0f   %5.2fx %9.0f %9.0f\n", name.c_str(),
              Median(s.ratios), *low, *high, Median(s.ours) * 1e3, Median(s.bare) * 1e3,
              Median(s.oursKilobytes) / Median(s.bareKilobytes), Median(s.oursKilobytes) / 1024,
              Median(s.bareKilobytes) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::printf(
      "\nstart-up, pupilbench against the bare web view (the last two against an empty window);\n"
      "time ratio median (min-max) over pairs of runs, median ms of each, peak memory ratio and MB:\n");
  for (const auto& [name, series] : Series())
    if (!series.ratios.empty()) PrintSeries(name, series);
  return 0;
}
