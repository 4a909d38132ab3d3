// media_load of the demo's clip until its first video frame arrives, against a bare media player with
// a video widget opening the same file; ends with the minimum, median and maximum of each over the
// repetitions of this run, and their ratios.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QAudioOutput>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMediaPlayer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QVideoSink>
#include <QVideoWidget>
#include <cstdio>
#include <memory>

#include "RecordingReporter.h"
#include "controls/StandardKinds.h"
#include "controls/skMedia.h"
#include "structure/EngineCommands.h"
#include "structure/skUseStract.h"
#include "structure/uFORM.h"
#include "util/uUtils.h"

namespace {

// Each repetition gives RecordingReporter one time, the mean of its 8 loads, so the minimum,
// median and maximum are taken over 7 such means.
constexpr int kRepetitions = 7;
constexpr int kIterations = 8;
constexpr int kFrameTimeoutMs = 5000;
constexpr double kGoalRatio = 1.2;
// main copies the demo clip under this name into Folder; MediaWindow asks for it by the bare name,
// BarePlayer by its full path.
const QString kClip = QStringLiteral("clip.webm");

QTemporaryDir& Folder() {
  static QTemporaryDir folder;
  return folder;
}

// Runs the event loop until the sink gets a frame; false after the time limit.
bool WaitForFrame(QVideoSink* sink) {
  QEventLoop loop;
  QTimer limit;
  limit.setSingleShot(true);
  bool framed = false;
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  // The loop is the connection's context object, so the connection ends when the loop is destroyed
  // on return. Without that, a later frame would call the lambda with references to locals that
  // are gone.
  QObject::connect(sink, &QVideoSink::videoFrameChanged, &loop, [&] {
    framed = true;
    loop.quit();
  });
  // If the timer ends the loop first, framed is still false and the caller reports the failure.
  limit.start(kFrameTimeoutMs);
  loop.exec();
  return framed;
}

// A window of one media object, built from a structure file, as a course has it.
class MediaWindow {
 public:
  // Writes its own structure file first, because LoadStructure reads s.txt from the program
  // folder; main must have set that folder and registered the controls by then.
  MediaWindow() {
    QFile structure(Folder().filePath(QStringLiteral("s.txt")));
    structure.open(QIODevice::WriteOnly);
    structure.write("[main]\r\ntype=form\r\nwidth=400\r\nheight=300\r\n[clip]\r\ntype=media\r\n");
    // Flushes the text to disk before LoadStructure reads it.
    structure.close();
    stract_ = std::make_unique<TSkStract>(&window_, QStringLiteral("s.txt"));
    stract_->LoadStructure();
    window_.show();
  }
  // The section name and its type in the text above must stay "clip" and media, since the result
  // of Get is used without a check.
  QVideoSink* Sink() { return stract_->Get<TSkMedia>(QStringLiteral("clip"))->videoSink(); }
  void Load() { stract_->RunAction(QStringLiteral("media_load*clip*") + kClip); }
  void Stop() { stract_->RunAction(QStringLiteral("media_stop*clip")); }

 private:
  // Declared before stract_, which holds its address, so the window is destroyed after it.
  TfrmFORM window_;
  std::unique_ptr<TSkStract> stract_;
};

class BarePlayer {
 public:
  // Shown at 400 by 300, the size the form in MediaWindow asks for, to keep the two sides
  // comparable.
  BarePlayer() {
    player_.setAudioOutput(&audio_);
    player_.setVideoOutput(&video_);
    video_.resize(400, 300);
    video_.show();
  }
  QVideoSink* Sink() { return video_.videoSink(); }
  // As media_load does: the clip open before is closed first, so the same file opens afresh.
  void Load() {
    player_.setSource(QUrl());
    player_.setSource(QUrl::fromLocalFile(Folder().filePath(kClip)));
    player_.play();
  }
  void Stop() { player_.stop(); }

 private:
  QVideoWidget video_;
  QAudioOutput audio_;
  // Declared last and so destroyed first, while the video and audio outputs it was given still
  // exist.
  QMediaPlayer player_;
};

// Player needs Load, Sink and Stop. It is made before the loop, so building the window or widget
// is not timed, only the load and the wait for a frame.
template <class Player>
void LoadToFirstFrame(benchmark::State& state) {
  Player player;
  for (auto _ : state) {
    player.Load();
    if (!WaitForFrame(player.Sink())) {
      // A range-for over the state does not end by itself after SkipWithError, so the break is
      // needed.
      state.SkipWithError("no video frame");
      break;
    }
    // Stopping is left out of the time, and each load after the first starts from a stopped
    // player.
    state.PauseTiming();
    player.Stop();
    state.ResumeTiming();
  }
}

void BM_MediaLoad(benchmark::State& state) { LoadToFirstFrame<MediaWindow>(state); }
void BM_BarePlayer(benchmark::State& state) { LoadToFirstFrame<BarePlayer>(state); }

// The iteration count becomes part of the name, "BM_MediaLoad/iterations:8", which PrintReport
// builds from the same constant.
BENCHMARK(BM_MediaLoad)->Iterations(kIterations)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePlayer)->Iterations(kIterations)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);

void PrintReport(const RecordingReporter& t) {
  const RSpread media = t.Spread("BM_MediaLoad/iterations:" + std::to_string(kIterations));
  const RSpread bare = t.Spread("BM_BarePlayer/iterations:" + std::to_string(kIterations));
  std::printf("\nTo the first frame, %d repetitions         %10s %10s %10s\n", kRepetitions, "min ms",
              "median ms", "max ms");
  PrintSpread("media_load", media);
  PrintSpread("bare player and video widget", bare);
  std::printf("\nRatio                                          min     median        max\n");
  PrintRatio("media_load / bare player", media, bare);
  // Both medians are -1 when neither benchmark ran, and -1 / -1 = 1 would pass for a goal that was
  // met.
  if (media.median < 0 || bare.median < 0) return;
  // With medians of 110 ms and 100 ms the ratio is 1.1 and the goal is met; 125 ms against 100 ms
  // gives 1.25 and misses it.
  const bool met = media.median / bare.median <= kGoalRatio;
  std::printf("\nGoal: at most %.1f times the bare player (median): %s\n", kGoalRatio, met ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  // Has to come before QApplication, which picks its platform plugin when it is constructed. A
  // platform set by the user is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!QFile::copy(QStringLiteral(PUPILBENCH_DEMO_CLIP), Folder().filePath(kClip))) {
    std::fprintf(stderr, "cannot copy %s\n", PUPILBENCH_DEMO_CLIP);
    return 1;
  }
  // Both the structure file and the clip are asked for by bare name in MediaWindow, so the folder
  // must be set before the benchmarks run.
  SetProgramFolder(Folder().path() + QLatin1Char('/'));
  RegisterEngineCommands();
  RegisterStandardControls();
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintReport(reporter);
  benchmark::Shutdown();
  return 0;
}
