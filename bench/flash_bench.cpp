// The Flash player of structure files against Ruffle in a bare web view over the same scheme:
// (a) from building a window that plays a clip to the clip's first frame, and from flash_load of a
// second clip in the same page to its first frame; (b) the FSCommand round trip from asking the movie
// for a frame to the frame's fscommand reaching DoAction, against the bare web channel round trip the
// player's calls take (a page's script calling the same bridge object). A frame's own fscommand marks
// that it is shown. Ends with the minimum, median and maximum of each and their ratios.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <cstdio>
#include <functional>
#include <memory>

#include "RecordingReporter.h"
#include "SwfClips.h"
#include "controls/StandardKinds.h"
#include "html/FlashPlayer.h"
#include "html/HtmlKinds.h"
#include "html/PackScheme.h"
#include "html/PlayerScheme.h"
#include "html/skFlash.h"
#include "structure/EngineCommands.h"
#include "structure/skUseStract.h"
#include "structure/uFORM.h"
#include "util/uUtils.h"

namespace {

constexpr int kRepetitions = 7;
constexpr int kIterations = 8;
constexpr int kTimeoutMs = 30000;
constexpr int kClipFrames = 24;
constexpr double kGoalRatio = 1.2;
constexpr double kGoalRoundTripMs = 20;
const QString kClips[] = {QStringLiteral("a.swf"), QStringLiteral("b.swf")};

QTemporaryDir& Folder() {
  static QTemporaryDir folder;
  return folder;
}

// Runs the event loop until the condition holds, waking for each event so that a round trip is not
// rounded up to a polling interval; false after the time limit.
bool WaitFor(const std::function<bool()>& condition) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > kTimeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 1);
  }
  return true;
}

// What one side waits for: an action or message, seen once it arrives whatever follows it.
class Awaited {
 public:
  void Expect(const QString& text) {
    text_ = text;
    arrived_ = false;
  }
  void Heard(const QString& text) { arrived_ = arrived_ || text == text_; }
  bool Wait() {
    return WaitFor([&] { return arrived_; });
  }

 private:
  QString text_;
  bool arrived_ = false;
};

// A window of one flash object, built from a structure file as a course has it; the frames' fscommand
// calls reach its owner callback through DoAction.
class FlashWindow {
 public:
  FlashWindow() {
    stract_ = std::make_unique<TSkStract>(&window_, QStringLiteral("s.txt"));
    stract_->SetOwnerCallback([this](const RHelpAction& action) { awaited_.Heard(action.action); });
    stract_->LoadStructure();
    window_.show();
  }
  TSkFlash& Clip() { return *stract_->Get<TSkFlash>(QStringLiteral("clip")); }
  // flash_load of the clip, then its first frame.
  bool Play(const QString& clip) {
    awaited_.Expect(QStringLiteral("frame*0"));
    stract_->RunAction(QStringLiteral("flash_load*clip*") + clip);
    return awaited_.Wait();
  }
  // The frame asked of the movie's helper, then its fscommand.
  bool GoTo(int frame) {
    awaited_.Expect(QStringLiteral("frame*%1").arg(frame));
    Clip().GotoFrame(frame);
    return awaited_.Wait();
  }
  bool PlayedThrough(const QString& clip) {
    awaited_.Expect(QStringLiteral("frame*%1").arg(kClipFrames - 1));
    stract_->RunAction(QStringLiteral("flash_load*clip*") + clip);
    return awaited_.Wait() && Clip().MovieState().frameControl;
  }

 private:
  TfrmFORM window_;
  std::unique_ptr<TSkStract> stract_;
  Awaited awaited_;
};

// The page of Ruffle alone: the scheme's fetch shim, the player with the program's options, and the web
// channel with the player's bridge, which hears each fscommand as the player page sends it. A movie is
// loaded once the channel is there.
const char kBarePage[] = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8">
<style>html, body { margin: 0; width: 100%; height: 100%; } ruffle-player { display: block; width: 100%; height: 100%; }</style>
<script src="fetch-shim.js"></script>
<script src="qwebchannel.js"></script>
<script src="driver/ruffle.js"></script>
</head><body><script>
var player = window.RufflePlayer.newest().createPlayer();
document.body.appendChild(player);
var channel = new Promise(function (ready) {
  new QWebChannel(qt.webChannelTransport, function (c) { window.bridge = c.objects.player; ready(); });
});
player.ruffle().addFSCommandHandler(function (command, args) { bridge.fsCommand(0, command, args); return true; });
function play(url) {
  channel.then(function () {
    player.ruffle().load({ url: url, autoplay: 'on', splashScreen: false, unmuteOverlay: 'hidden', contextMenu: 'off', letterbox: 'on',
                           allowScriptAccess: true });
  });
}
</script></body></html>)";

class BarePage : public QWebEnginePage {
 public:
  BarePage() : QWebEnginePage(PlayerProfile()), channel_(this), bridge_(this) {
    channel_.registerObject(QString::fromLatin1(TPlayerBridge::kChannelName), &bridge_);
    setWebChannel(&channel_);
    // As the player page: a movie's sound starts with the movie.
    settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    bridge_.onFSCommand = [this](int, const QString& command, const QString& arguments) {
      awaited_.Heard(command + u'*' + arguments);
    };
    connect(this, &QWebEnginePage::loadFinished, this, [this](bool ok) { loaded_ = ok; });
    setHtml(QString::fromUtf8(kBarePage), QUrl(QStringLiteral("flash://player/bare.htm")));
  }
  bool Play(const QString& clip) {
    if (!WaitFor([&] { return loaded_; })) return false;
    awaited_.Expect(QStringLiteral("frame*0"));
    runJavaScript(QStringLiteral("play('%1')").arg(PlayerMovieUrl(Folder().filePath(clip)).toString()));
    return awaited_.Wait();
  }
  // A message through the channel to the bridge and back to C++.
  bool Echo(int number) {
    awaited_.Expect(QStringLiteral("echo*%1").arg(number));
    runJavaScript(QStringLiteral("bridge.fsCommand(0, 'echo', '%1')").arg(number));
    return awaited_.Wait();
  }

 private:
  QWebChannel channel_;
  TPlayerBridge bridge_;
  bool loaded_ = false;
  Awaited awaited_;
};

class BareView {
 public:
  BareView() : page_(std::make_unique<BarePage>()) {
    view_.setPage(page_.get());
    view_.resize(400, 300);
    view_.show();
  }
  ~BareView() { view_.setPage(nullptr); }
  BarePage& Page() { return *page_; }

 private:
  QWebEngineView view_;
  std::unique_ptr<BarePage> page_;
};

// The window is built inside the timing: its page is made there, or taken from the last window closed.
// With a fresh page, a player made outside the timing holds the page the last window left.
template <bool freshPage>
void FirstClip(benchmark::State& state) {
  std::unique_ptr<TFlashPlayer> holder;
  for (auto _ : state) {
    auto window = std::make_unique<FlashWindow>();
    const bool played = window->Play(kClips[0]);
    state.PauseTiming();
    window.reset();
    holder.reset();
    if (freshPage) holder = std::make_unique<TFlashPlayer>();
    state.ResumeTiming();
    if (!played) {
      state.SkipWithError("no first frame");
      break;
    }
  }
}

void BM_FlashFirstClip(benchmark::State& state) { FirstClip<true>(state); }
void BM_FlashFirstClipKeptPage(benchmark::State& state) { FirstClip<false>(state); }

void BM_BareFirstClip(benchmark::State& state) {
  for (auto _ : state) {
    auto view = std::make_unique<BareView>();
    const bool played = view->Page().Play(kClips[0]);
    state.PauseTiming();
    view.reset();
    state.ResumeTiming();
    if (!played) {
      state.SkipWithError("no first frame");
      break;
    }
  }
}

// Each iteration the other clip, in the page the first one played in.
template <class Side>
void SecondClip(benchmark::State& state, Side& side) {
  int clip = 0;
  if (!side.Play(kClips[clip])) return state.SkipWithError("no first clip");
  for (auto _ : state) {
    clip = 1 - clip;
    if (!side.Play(kClips[clip])) {
      state.SkipWithError("no first frame");
      break;
    }
  }
}

void BM_FlashSecondClip(benchmark::State& state) {
  FlashWindow window;
  SecondClip(state, window);
}

void BM_BareSecondClip(benchmark::State& state) {
  BareView view;
  SecondClip(state, view.Page());
}

// The helper's goto runs the frame's actions: their fscommand comes back through the page to DoAction.
void BM_FlashRoundTrip(benchmark::State& state) {
  FlashWindow window;
  if (!window.PlayedThrough(kClips[0])) return state.SkipWithError("no frame control");
  int frame = 0;
  for (auto _ : state) {
    frame = frame % (kClipFrames - 2) + 1;
    if (!window.GoTo(frame)) {
      state.SkipWithError("no frame");
      break;
    }
  }
}

void BM_BareChannelRoundTrip(benchmark::State& state) {
  BareView view;
  if (!view.Page().Play(kClips[0])) return state.SkipWithError("no page");
  int number = 0;
  for (auto _ : state)
    if (!view.Page().Echo(++number)) {
      state.SkipWithError("no echo");
      break;
    }
}

#define FLASH_BENCHMARK(name) \
  BENCHMARK(name)->Iterations(kIterations)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond)
FLASH_BENCHMARK(BM_FlashFirstClip);
FLASH_BENCHMARK(BM_BareFirstClip);
FLASH_BENCHMARK(BM_FlashFirstClipKeptPage);
FLASH_BENCHMARK(BM_FlashSecondClip);
FLASH_BENCHMARK(BM_BareSecondClip);
FLASH_BENCHMARK(BM_FlashRoundTrip);
FLASH_BENCHMARK(BM_BareChannelRoundTrip);

RSpread SpreadOf(const RecordingReporter& reporter, const char* name) {
  return reporter.Spread(std::string(name) + "/iterations:" + std::to_string(kIterations));
}

void PrintGoal(const char* what, bool met) { std::printf("%s: %s\n", what, Verdict(met)); }

void PrintReport(const RecordingReporter& r) {
  const RSpread first = SpreadOf(r, "BM_FlashFirstClip"), bareFirst = SpreadOf(r, "BM_BareFirstClip");
  const RSpread kept = SpreadOf(r, "BM_FlashFirstClipKeptPage");
  const RSpread second = SpreadOf(r, "BM_FlashSecondClip"), bareSecond = SpreadOf(r, "BM_BareSecondClip");
  const RSpread trip = SpreadOf(r, "BM_FlashRoundTrip"), channel = SpreadOf(r, "BM_BareChannelRoundTrip");
  std::printf("\n%d repetitions                                %10s %10s %10s\n", kRepetitions, "min ms",
              "median ms", "max ms");
  PrintSpread("window with a flash object to frame 0", first);
  PrintSpread("bare Ruffle view to frame 0", bareFirst);
  PrintSpread("  the same window on the kept page", kept);
  PrintSpread("flash_load of a second clip to frame 0", second);
  PrintSpread("bare Ruffle, second clip to frame 0", bareSecond);
  PrintSpread("FSCommand round trip to DoAction", trip);
  PrintSpread("bare web channel round trip", channel);
  std::printf("\nRatio                                          min     median        max\n");
  PrintRatio("first clip / bare", first, bareFirst);
  PrintRatio("first clip on the kept page / bare", kept, bareFirst);
  PrintRatio("second clip / bare", second, bareSecond);
  PrintRatio("FSCommand round trip / channel", trip, channel);
  std::printf("\n");
  if (first.median > 0 && bareFirst.median > 0)
    PrintGoal("Goal: first clip at most 1.2 times bare (median)",
              first.median / bareFirst.median <= kGoalRatio);
  if (second.median > 0 && bareSecond.median > 0)
    PrintGoal("Goal: second clip at most 1.2 times bare (median)",
              second.median / bareSecond.median <= kGoalRatio);
  if (trip.median > 0)
    PrintGoal("Goal: FSCommand round trip under 20 ms (median)", trip.median * 1e3 < kGoalRoundTripMs);
}

bool WriteClips() {
  for (int i = 0; i < 2; ++i) {
    QFile file(Folder().filePath(kClips[i]));
    // Of different lengths, so that the second clip is another movie.
    if (!file.open(QIODevice::WriteOnly) || file.write(WriteSwfMovie(FrameCallClip(kClipFrames + i))) < 0)
      return false;
  }
  QFile structure(Folder().filePath(QStringLiteral("s.txt")));
  return structure.open(QIODevice::WriteOnly) &&
         structure.write(
             "[main]\r\ntype=form\r\nwidth=400\r\nheight=300\r\n[clip]\r\ntype=flash\r\nalign=client\r\n") >
             0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  PrepareWebEngine();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!WriteClips()) {
    std::fprintf(stderr, "cannot write the clips into %s\n", qPrintable(Folder().path()));
    return 1;
  }
  SetProgramFolder(Folder().path() + QLatin1Char('/'));
  if (!FlashPlayerInstalled()) {
    std::fprintf(stderr, "no Flash player in %s\n", qPrintable(FlashDriverFolder()));
    return 1;
  }
  RegisterEngineCommands();
  RegisterStandardControls();
  RegisterHtmlControls();
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintReport(reporter);
  benchmark::Shutdown();
  return 0;
}
