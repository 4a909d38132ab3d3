// A chapter with 200 pictures and style sheets of 1 to 100 KiB, shown through the pack (plain and
// scrambled entries) by the program's view and from file:// by a bare engine view in the same
// process, in alternating order; ends with the ratios of this run and the scheme handler's time on
// the user-interface thread per request, whole and its answer alone. The bare view also shows the
// chapter through a bare scheme handler that replies buffers held in memory: the engine's own time
// on the user-interface thread per request, to set the handler's against. Every load reads a copy
// of its own, under its own URLs: the engine keeps what it read in memory and would otherwise serve
// repetitions from there.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <QHash>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "html/PackScheme.h"
#include "html/PackUrl.h"
#include "html/PageBridge.h"
#include "html/uHTMLEx.h"
#include "pack/gPack.h"
#include "platform/CodePage.h"
#include "pupilpack/PackWriter.h"
#include "util/uUtils.h"

namespace {

constexpr int kPictures = 200;
// Seven sheets, 188 KiB in total. With 200 pictures and the page itself, one copy of the chapter
// is 208 files. The number of sizes is also what the completeness check expects as the number of
// style sheets.
constexpr int kSheetKiB[] = {1, 2, 5, 10, 20, 50, 100};
// Serves both as the number of copies written of each kind and as the fixed iteration count of the
// two chapter benchmarks. The two must stay equal, because iteration n loads copy n.
constexpr int kRepetitions = 20;
constexpr int kLoadTimeoutMs = 60000;
constexpr char kBareScheme[] = "bare";

struct RFile {
  QString path;  // relative, '/' separators
  QByteArray bytes;
};

// The side runs from 16 to 64 pixels in steps of 8, and the hue moves by 37 degrees per picture.
// Picture 7, for example, is 16 pixels wide with hue 259 and is a JPG, being odd.
QByteArray Picture(int i) {
  const int side = 16 + (i % 7) * 8;
  QImage image(side, side, QImage::Format_RGB32);
  image.fill(QColor::fromHsv((i * 37) % 360, 200, 200));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, i % 2 ? "JPG" : "PNG");
  return bytes;
}

// The odd/even choice of the extension must match the format chosen in Picture. Number 7 gives
// img/p007.jpg, a name that one of the request benchmarks spells out.
QString PictureName(int i) {
  return QStringLiteral("img/p%1.%2").arg(i, 3, 10, QLatin1Char('0')).arg(i % 2 ? "jpg" : "png");
}

QByteArray StyleSheet(int kib) {
  QByteArray sheet;
  // Whole rules are added until the size is reached, so a sheet may exceed it by less than one
  // rule. The chapter uses none of these classes: the sheets cost reading and parsing but leave
  // the layout alone.
  for (int rule = 0; sheet.size() < kib * 1024; ++rule)
    sheet +=
        ".r" + QByteArray::number(kib) + "_" + QByteArray::number(rule) + " { margin: 1px; color: #335; }\n";
  return sheet;
}

// The chapter and its files in content/<copy>/.
std::vector<RFile> ChapterFiles(const QString& copy) {
  const QString folder = QStringLiteral("content/") + copy + QLatin1Char('/');
  std::vector<RFile> files;
  QString page = QStringLiteral("<html><head><title>Глава</title>");
  for (int kib : kSheetKiB) {
    // The links are relative, so the same page text works under each scheme and in each copy's
    // folder.
    const QString name = QStringLiteral("css/s%1.css").arg(kib);
    page += QStringLiteral("<link rel=\"stylesheet\" href=\"%1\">").arg(name);
    files.push_back({folder + name, StyleSheet(kib)});
  }
  page += QStringLiteral("</head><body><h1>Глава с рисунками</h1>");
  for (int i = 0; i < kPictures; ++i) {
    page += QStringLiteral("<p>Рисунок %1 <img src=\"%2\"></p>").arg(i).arg(PictureName(i));
    files.push_back({folder + PictureName(i), Picture(i)});
  }
  page += QStringLiteral("</body></html>");
  files.push_back({folder + QStringLiteral("chapter.htm"), platform::EncodeCp1251(page)});
  return files;
}

// Pads to two digits: kind 's' and repetition 0 give s00. The kind letter keeps the URLs of the
// four sources apart.
QString CopyName(char kind, int repetition) {
  return QStringLiteral("%1%2").arg(kind).arg(repetition, 2, 10, QLatin1Char('0'));
}

// Every repetition's copy of the chapter.
std::vector<RFile> CopiesOf(char kind) {
  std::vector<RFile> files;
  for (int repetition = 0; repetition < kRepetitions; ++repetition)
    for (RFile& file : ChapterFiles(CopyName(kind, repetition))) files.push_back(std::move(file));
  return files;
}

// Times only what the engine asks of every handler: the URL, and the reply of a buffer.
class TBareSchemeHandler : public QWebEngineUrlSchemeHandler {
 public:
  explicit TBareSchemeHandler(const std::vector<RFile>& files) {
    for (const RFile& file : files) files_.insert(QLatin1Char('/') + file.path, file.bytes);
  }

  void requestStarted(QWebEngineUrlRequestJob* job) override {
    QElapsedTimer timer;
    timer.start();
    const QUrl url = job->requestUrl();
    const auto file = files_.constFind(url.path());
    if (file == files_.constEnd()) {
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    } else {
      // The engine reads the buffer after this function has returned, so it can't live on the
      // stack. As a child of the job it is deleted together with it.
      auto* buffer = new QBuffer(job);
      // QByteArray is implicitly shared, so this takes a reference to the stored bytes and doesn't
      // copy them within the measured time.
      buffer->setData(*file);
      job->reply(TypeOf(url.path()), buffer);
    }
    // Failed look-ups are counted as well as answered ones.
    Count(timer.nsecsElapsed());
  }

  RSchemeTimes Times() const {
    RSchemeTimes times = times_;
    // The median is found on a copy, since nth_element reorders its input. With an even count it
    // is the upper of the two middle values: of four samples, the third smallest.
    std::vector<qint64> sorted = kept_;
    if (sorted.empty()) return times;
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    times.medianNanoseconds = *middle;
    return times;
  }

 private:
  static QByteArray TypeOf(const QString& path) {
    if (path.endsWith(QLatin1String(".png"))) return "image/png";
    if (path.endsWith(QLatin1String(".jpg"))) return "image/jpeg";
    if (path.endsWith(QLatin1String(".css"))) return "text/css";
    return "text/html;charset=windows-1251";
  }

  void Count(qint64 spent) {
    // The first sample is taken as the minimum unconditionally; a field starting at zero would
    // never be lowered. The test therefore has to come before the request counter is raised.
    if (times_.requests == 0 || spent < times_.minNanoseconds) times_.minNanoseconds = spent;
    times_.maxNanoseconds = std::max(times_.maxNanoseconds, spent);
    ++times_.requests;
    times_.totalNanoseconds += spent;
    if (spent > kSlowRequestNanoseconds) ++times_.slowRequests;
    kept_.push_back(spent);
  }

  QHash<QString, QByteArray> files_;
  RSchemeTimes times_;
  std::vector<qint64> kept_;
};

void WriteFile(const QString& path, const QByteArray& bytes) {
  // The result isn't examined here: a folder that could not be made shows up as a failed open
  // below, which ends the program.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    qFatal("cannot write %s", qPrintable(path));
}

void WritePack(const QString& path, const std::vector<RFile>& files, std::uint8_t flag) {
  std::vector<PackRecord> records;
  for (const RFile& file : files) {
    // Pack entries are named in lower case with backslashes, so content/s00/img/p007.jpg is stored
    // as content\s00\img\p007.jpg. The names requested further down have the same form.
    QByteArray name = file.path.toLatin1().replace('/', '\\').toLower();
    records.push_back({name, file.bytes, flag});
  }
  WriteFile(path, BuildPack(records));
}

// Runs the event loop until the signal arrives; false after the time limit.
template <class Sender, class Signal>
bool WaitForSignal(Sender* sender, Signal signal, const std::function<void()>& start) {
  QEventLoop loop;
  bool arrived = false;
  // Connected before start() runs, so a signal sent from within start() is not lost. The lambda
  // ignores the signal's arguments: a loadFinished that reports failure counts as arrived too, and
  // callers judge the page separately.
  const auto connection = QObject::connect(sender, signal, &loop, [&] {
    arrived = true;
    loop.quit();
  });
  // With the loop as context object, a timer still pending when this function returns is dropped
  // and doesn't reach a dead loop.
  QTimer::singleShot(kLoadTimeoutMs, &loop, &QEventLoop::quit);
  start();
  // A quit() before exec() has no effect, so entering the loop after the signal has already
  // arrived would wait out the whole time limit.
  if (!arrived) loop.exec();
  QObject::disconnect(connection);
  return arrived;
}

bool AllPicturesComplete(QWebEnginePage& page) {
  // A broken image also reports complete, hence the test for a natural width. The counts matter as
  // well: every() is true for an empty list, so a blank or error page would otherwise pass. No
  // answer from the script counts as incomplete.
  const std::optional<QVariant> answer = RunScriptAndWait(
      page,
      QStringLiteral("document.images.length === %1 && Array.from(document.images).every(i => i.complete && "
                     "i.naturalWidth > 0) && document.styleSheets.length === %2")
          .arg(kPictures)
          .arg(std::size(kSheetKiB)),
      10000);
  return answer && answer->toBool();
}

// The window owns both views as child widgets; packView and bareView only point at them and dangle
// once the window is reset.
struct RBench {
  QTemporaryDir root;
  QString plainFolder;
  QString scrambledFolder;
  QString looseFolder;
  std::unique_ptr<QWidget> window;
  THtmlEx* packView = nullptr;
  QWebEngineView* bareView = nullptr;
  TBareSchemeHandler* bareHandler = nullptr;
};

RBench& Bench() {
  // Built on the first call and destroyed after main returns, so the temporary folder outlives all
  // the benchmarks, but the QApplication is gone by then.
  static RBench bench;
  return bench;
}

void SetUpBench() {
  RBench& b = Bench();
  b.plainFolder = b.root.path() + QStringLiteral("/plain/");
  b.scrambledFolder = b.root.path() + QStringLiteral("/scrambled/");
  b.looseFolder = b.root.path() + QStringLiteral("/loose/");
  // Both packs have the same file name and differ by folder, which is how TimePackLoad picks one.
  WritePack(b.plainFolder + QStringLiteral("interface.dat"), CopiesOf('p'), 0);
  WritePack(b.scrambledFolder + QStringLiteral("interface.dat"), CopiesOf('s'), kPackFlagScrambled);
  for (const RFile& file : CopiesOf('f')) WriteFile(b.looseFolder + file.path, file.bytes);
  const std::vector<RFile> bareFiles = CopiesOf('b');
  b.window = std::make_unique<QWidget>();
  b.window->resize(1600, 700);
  b.packView = new THtmlEx(b.window.get());
  b.packView->setGeometry(0, 0, 800, 700);
  b.bareView = new QWebEngineView(b.window.get());
  // A profile of its own, so the bare handler is installed for this view only. It is added to the
  // window after the view; Qt deletes children in the order they were added, so the page goes
  // before the profile it uses.
  auto* bareProfile = new QWebEngineProfile(b.window.get());
  b.bareHandler = new TBareSchemeHandler(bareFiles);
  bareProfile->installUrlSchemeHandler(kBareScheme, b.bareHandler);
  b.bareView->setPage(new QWebEnginePage(bareProfile, b.bareView));
  // Both views have the same 800 x 700 area, side by side, so they lay out the chapter at the same
  // width and neither covers the other.
  b.bareView->setGeometry(800, 0, 800, 700);
  b.window->show();
}

// Milliseconds from the request to the engine's loadFinished, subresources included; negative
// when the chapter did not load completely.
double TimePackLoad(const QString& folder, const QString& copy) {
  THtmlEx& view = *Bench().packView;
  // Switching folder and pack happens on each call, as plain and scrambled loads take turns, and
  // stays outside the measured time.
  SetProgramFolder(folder);
  if (!OpenPack(folder + QStringLiteral("interface.dat"))) qFatal("the pack does not open");
  view.LoadText(QString());  // a blank page in between, so the chapter is a new document
  // The blank page has to finish first, or its loadFinished could be taken for the chapter's and
  // end the timing too early.
  view.WaitUntilLoaded(kLoadTimeoutMs);
  QElapsedTimer timer;
  timer.start();
  const bool loaded = WaitForSignal(view.Page(), &QWebEnginePage::loadFinished, [&] {
    view.LoadFile(QStringLiteral("content\\%1\\chapter.htm").arg(copy));
  });
  // Read before the second wait and the script check, so neither adds to the result.
  const double ms = timer.nsecsElapsed() / 1e6;
  view.WaitUntilLoaded(kLoadTimeoutMs);
  return loaded && AllPicturesComplete(*view.Page()) ? ms : -1;
}

// Same measure as TimePackLoad for the bare view: a blank page first, then the chapter timed up to
// loadFinished, with -1 for an incomplete one.
double TimeBareLoad(const QUrl& chapter) {
  QWebEngineView& view = *Bench().bareView;
  WaitForSignal(view.page(), &QWebEnginePage::loadFinished,
                [&] { view.load(QUrl(QStringLiteral("about:blank"))); });
  QElapsedTimer timer;
  timer.start();
  const bool loaded = WaitForSignal(view.page(), &QWebEnginePage::loadFinished, [&] { view.load(chapter); });
  const double ms = timer.nsecsElapsed() / 1e6;
  return loaded && AllPicturesComplete(*view.page()) ? ms : -1;
}

double TimeFileLoad(const QString& copy) {
  return TimeBareLoad(
      QUrl::fromLocalFile(Bench().looseFolder + QStringLiteral("content/%1/chapter.htm").arg(copy)));
}

double TimeBareSchemeLoad(const QString& copy) {
  // The scheme is registered with host syntax, so the URL needs a host. The handler looks at the
  // path only.
  return TimeBareLoad(QUrl(QStringLiteral("%1://course/content/%2/chapter.htm").arg(kBareScheme, copy)));
}

// Sums in milliseconds over the completed runs. They are kept outside the benchmark function
// because the summary is printed after it has returned.
struct RTotals {
  double plain = 0;
  double scrambled = 0;
  double file = 0;
  int runs = 0;
};
RTotals& Totals() {
  static RTotals totals;
  return totals;
}

void BM_ChapterShown(benchmark::State& state) {
  RTotals& totals = Totals();
  // The library may call a benchmark function more than once; starting afresh makes the summary
  // cover the last call only and lets the copies count from zero again.
  totals = {};
  ResetSchemeTimes();
  for (auto _ : state) {
    double plain = 0;
    double scrambled = 0;
    double file = 0;
    // The number of completed runs is also the number of the copy to load, so run 0 takes p00, s00
    // and f00.
    const int repetition = totals.runs;
    const auto loadPlain = [&] { plain = TimePackLoad(Bench().plainFolder, CopyName('p', repetition)); };
    const auto loadScrambled = [&] {
      scrambled = TimePackLoad(Bench().scrambledFolder, CopyName('s', repetition));
    };
    const auto loadFile = [&] { file = TimeFileLoad(CopyName('f', repetition)); };
    // Alternate the order so that warm-up favours neither side.
    if (repetition % 2 == 0) {
      loadPlain();
      loadScrambled();
      loadFile();
    } else {
      loadFile();
      loadScrambled();
      loadPlain();
    }
    // Tested before anything is added, so the -1 of an incomplete load never enters the sums.
    if (plain < 0 || scrambled < 0 || file < 0) {
      state.SkipWithError("a chapter did not load completely");
      return;
    }
    // The library wants seconds. Only the plain load becomes the benchmark's own time; the other
    // two are reported through the counters.
    state.SetIterationTime(plain / 1000);
    totals.plain += plain;
    totals.scrambled += scrambled;
    totals.file += file;
    ++totals.runs;
  }
  state.counters["plain_ms"] = totals.plain / totals.runs;
  state.counters["scrambled_ms"] = totals.scrambled / totals.runs;
  state.counters["file_ms"] = totals.file / totals.runs;
}
BENCHMARK(BM_ChapterShown)->Iterations(kRepetitions)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same chapter through the bare scheme, after the others so that they run as they did without it.
void BM_ChapterShownByBareScheme(benchmark::State& state) {
  int repetition = 0;
  for (auto _ : state) {
    const double ms = TimeBareSchemeLoad(CopyName('b', repetition++));
    if (ms < 0) {
      state.SkipWithError("the chapter did not load completely");
      return;
    }
    state.SetIterationTime(ms / 1000);
  }
}
BENCHMARK(BM_ChapterShownByBareScheme)->Iterations(kRepetitions)->UseManualTime()->Unit(benchmark::kMillisecond);

// The handler's own work for one request, without the engine: look-up, device, content type.
void BM_AnswerRequest(benchmark::State& state, const char* name) {
  // The entries named below lie in copy s00, which only the scrambled pack holds.
  SetProgramFolder(Bench().scrambledFolder);
  OpenPack(Bench().scrambledFolder + QStringLiteral("interface.dat"));
  const QUrl url = PackUrlOfName(QString::fromLatin1(name));
  for (auto _ : state) {
    RPackAnswer answer = AnswerPackRequest(url);
    if (!answer.device) state.SkipWithError("not served");
    benchmark::DoNotOptimize(answer);
  }
}
BENCHMARK_CAPTURE(BM_AnswerRequest, picture, "content\\s00\\img\\p007.jpg")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AnswerRequest, sheet_100k, "content\\s00\\css\\s100.css")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AnswerRequest, chapter, "content\\s00\\chapter.htm")->Unit(benchmark::kMicrosecond);

void PrintTimes(const char* title, const RSchemeTimes& times) {
  // Also guards the mean below against division by zero, and leaves out the line for a handler
  // that was never asked.
  if (times.requests == 0) return;
  std::printf("%s: %lld requests, %.1f us mean, min/median/max %.1f/%.1f/%.1f us, %lld over 50 us\n", title,
              static_cast<long long>(times.requests), times.totalNanoseconds / 1e3 / times.requests,
              times.minNanoseconds / 1e3, times.medianNanoseconds / 1e3, times.maxNanoseconds / 1e3,
              static_cast<long long>(times.slowRequests));
}

void PrintSummary() {
  const RTotals& totals = Totals();
  // There are no runs when the benchmark was filtered out or its first load failed; the averages
  // and ratios would then divide by zero.
  if (totals.runs == 0 || totals.file <= 0) return;
  std::printf("\nchapter with %d pictures, %d repetitions in alternating order:\n", kPictures, totals.runs);
  // The ratio is taken between the sums, as both cover the same runs. Sums of 2400 and 2000 ms
  // over 20 runs print as 120.0 ms and 1.20x.
  std::printf("  pack, plain entries:     %8.1f ms   %.2fx file:// (goal <= 1.20x)\n",
              totals.plain / totals.runs, totals.plain / totals.file);
  std::printf("  pack, scrambled entries: %8.1f ms   %.2fx file:// (goal <= 1.20x)\n",
              totals.scrambled / totals.runs, totals.scrambled / totals.file);
  std::printf("  file:// bare view:       %8.1f ms\n", totals.file / totals.runs);
  const RSchemeTimes whole = SchemeTimes(SchemeTimePart::Whole);
  PrintTimes("scheme handler on the UI thread (goal < 50 us)", whole);
  if (whole.requests == 0) return;
  std::printf("  slowest: %s\n", qPrintable(whole.slowestUrl.toString()));
  // Without slow requests there is nothing to divide by. A low share means that the slow requests
  // mostly waited and did not compute: 30 us of CPU time in 60 us gives 50%.
  if (whole.slowNanoseconds > 0)
    std::printf("  the slow ones on the CPU %.0f%% of their time\n",
                100.0 * whole.slowCpuNanoseconds / whole.slowNanoseconds);
  PrintTimes("  its answer alone", SchemeTimes(SchemeTimePart::Answer));
  PrintTimes("bare scheme handler replying buffers", Bench().bareHandler->Times());
}

}  // namespace

int main(int argc, char** argv) {
  // Has to be set before QApplication is constructed, which picks the platform plugin. A value
  // already in the environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QWebEngineUrlScheme bare(kBareScheme);
  bare.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  // Qt WebEngine requires custom schemes to be registered before the engine starts, so this
  // precedes the application object and the first profile.
  QWebEngineUrlScheme::registerScheme(bare);
  PrepareWebEngine();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  // Creates widgets and therefore needs the QApplication above.
  SetUpBench();
  benchmark::RunSpecifiedBenchmarks();
  // Reads the times held by the bare handler and the static totals, so it follows the benchmarks.
  PrintSummary();
  benchmark::Shutdown();
  ClosePack();
  // The widgets must be destroyed while the QApplication still exists. Left to the static bench,
  // they would outlive it.
  Bench().window.reset();
  return 0;
}
