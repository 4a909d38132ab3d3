// The Flash player on the engine: movies from the disk, their frame count, their FSCommand calls,
// frame control through the helper the player's scheme adds, the bound on those calls, the page kept
// for the next player, and the area of a missing player.
#include <QDir>
#include <QFileInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "HtmlFixture.h"
#include "SwfClips.h"
#include "TinySwf.h"
#include "WarningCapture.h"
#include "html/FlashPlayer.h"
#include "html/PlayerScheme.h"

namespace {

// The player compiles its WebAssembly the first time: seconds on a slow machine.
constexpr int kMovieTimeoutMs = 30000;

struct RReceivedCommand {
  QString command;
  QString arguments;
};

class FlashPlayerFixture : public HtmlFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(FlashPlayerInstalled()) << FlashDriverFolder().toStdString(); }

  TFlashPlayer& MakePlayer() {
    auto window = std::make_unique<QWidget>();
    window->resize(200, 160);
    auto* player = new TFlashPlayer(window.get());
    player->setGeometry(0, 0, 200, 160);
    player->onFSCommand = [this](const QString& command, const QString& arguments) {
      received_.push_back({command, arguments});
    };
    player->onMovieState = [this](const RMovieState& state) { states_.push_back(state); };
    window->show();
    views_.push_back(std::move(window));
    return *player;
  }

  QString WriteMovie(const QList<RSwfFrame>& frames) { return Write(QStringLiteral("clip.swf"), TinySwf(frames)); }
  QString WriteClip(const RSwfMovie& clip) { return Write(QStringLiteral("clip.swf"), WriteSwfMovie(clip)); }

  bool WaitForCommands(size_t count) {
    return WaitFor([&] { return received_.size() >= count; }, kMovieTimeoutMs);
  }
  // A frame of FrameCallClip shown since the calls received so far were cleared.
  bool WaitForFrame(int frame) {
    return WaitFor([&] { return FramesShown().contains(frame); }, kMovieTimeoutMs);
  }
  QList<int> FramesShown() const {
    QList<int> frames;
    for (const RReceivedCommand& call : received_)
      if (call.command == u"frame") frames << call.arguments.toInt();
    return frames;
  }
  // The page reports the movie's state when the helper tells it is there.
  bool WaitForFrameControl(TFlashPlayer& player) {
    return WaitFor([&] { return player.MovieState().frameControl; }, kMovieTimeoutMs);
  }
  // The state the page reports after everything asked of it before.
  RMovieState ReportedState(TFlashPlayer& player) {
    const size_t before = states_.size();
    player.RequestState();
    EXPECT_TRUE(WaitFor([&] { return states_.size() > before; }, kMovieTimeoutMs));
    return player.MovieState();
  }

  std::vector<RReceivedCommand> received_;
  std::vector<RMovieState> states_;
};

// Movies stop where they call, so that a call is not repeated by the timeline looping.
const RSwfFrame kLoadPage{{{"html_load", "view*page.htm"}}, true};

TEST_F(FlashPlayerFixture, AMovieFSCommandReachesTheProgramWithItsArguments) {
  TFlashPlayer& player = MakePlayer();
  player.PlayMovie(WriteMovie({kLoadPage, {}, {}}), false);
  ASSERT_TRUE(WaitForCommands(1));
  EXPECT_EQ(received_[0].command, QStringLiteral("html_load"));
  EXPECT_EQ(received_[0].arguments, QStringLiteral("view*page.htm"));
}

// Version 5 is older than the helper serves: the movie is played as it is.
TEST_F(FlashPlayerFixture, TheFrameCountIsTheMovieHeadersAndAMovieTheHelperCannotBeAddedToHasNoFrameControl) {
  TFlashPlayer& player = MakePlayer();
  player.PlayMovie(WriteClip(FrameCallClip(5, 5)), false);
  ASSERT_TRUE(WaitForFrame(4));
  const RMovieState state = ReportedState(player);
  EXPECT_EQ(state.totalFrames, 5);
  EXPECT_FALSE(state.frameControl);
}

constexpr int kClipFrames = 8;

// A version 8 movie carries the helper itself; a version 6 movie is played inside the wrapper.
TEST_F(FlashPlayerFixture, AServedMovieGetsFrameControlAndGoesToTheFrameAsked) {
  TFlashPlayer& player = MakePlayer();
  for (const quint8 version : {8, 6}) {
    received_.clear();
    player.PlayMovie(WriteClip(FrameCallClip(kClipFrames, version)), false);
    ASSERT_TRUE(WaitForFrameControl(player)) << int(version);
    // The wrapper's helper answers before the movie it loads has frames.
    EXPECT_TRUE(WaitFor([&] { return player.MovieState().totalFrames == kClipFrames; }, kMovieTimeoutMs))
        << int(version) << ": " << player.MovieState().totalFrames;
    // From the last frame, where the movie stops, so that frame 5 runs again only by the move.
    ASSERT_TRUE(WaitForFrame(kClipFrames - 1)) << int(version);
    received_.clear();
    player.GotoFrame(5);
    EXPECT_TRUE(WaitForFrame(5)) << int(version);
    EXPECT_EQ(ReportedState(player), (RMovieState{5, kClipFrames, false, false, true})) << int(version);
  }
}

TEST_F(FlashPlayerFixture, WithoutLoopTheMovieStopsAtItsLastFrameAndWithLoopItStartsAgain) {
  TFlashPlayer& player = MakePlayer();
  player.PlayMovie(WriteClip(FrameCallClip(4)), false);
  ASSERT_TRUE(WaitForFrame(3));
  RunEvents(500);
  EXPECT_EQ(FramesShown(), (QList<int>{0, 1, 2, 3}));
  EXPECT_EQ(ReportedState(player), (RMovieState{3, 4, false, false, true}));

  player.SetLoop(true);
  received_.clear();
  player.GotoFrameAndPlay(2);
  ASSERT_TRUE(WaitForFrame(0));
  EXPECT_EQ(FramesShown().mid(0, 3), (QList<int>{2, 3, 0}));
  const RMovieState looping = ReportedState(player);
  EXPECT_TRUE(looping.playing);
  EXPECT_TRUE(looping.loop);
}

// Nothing asks for the movie's state: the page finds the helper by itself before the last frame.
TEST_F(FlashPlayerFixture, AMovieLoadedToLoopStartsAgainWithoutItsStateAskedFor) {
  TFlashPlayer& player = MakePlayer();
  player.PlayMovie(WriteClip(FrameCallClip(3)), true);
  EXPECT_TRUE(WaitFor([&] { return FramesShown().count(0) >= 2; }, kMovieTimeoutMs)) << FramesShown().size();
  // The helper's call that it is there is the page's, not the program's.
  for (const RReceivedCommand& call : received_) EXPECT_EQ(call.command, u"frame");
}

TEST_F(FlashPlayerFixture, AnFSCommandPastTheBoundIsRefusedAndTheMovieGoesOn) {
  WarningCapture warnings;
  TFlashPlayer& player = MakePlayer();
  const QByteArray megabyte(1024 * 1024, 'x');
  player.PlayMovie(WriteMovie({RSwfFrame{{{"label", megabyte}, {"label", "after*ok"}}, true}}), false);
  ASSERT_TRUE(WaitForCommands(1));
  RunEvents(200);
  ASSERT_EQ(received_.size(), 1u);
  EXPECT_EQ(received_[0].arguments, QStringLiteral("after*ok"));
  EXPECT_TRUE(warnings.Warnings().join('\n').contains(QStringLiteral("refused")));
}

TEST_F(FlashPlayerFixture, TheNextPlayerTakesThePageOfTheLastOneClosedAndPlaysThere) {
  QWebEnginePage* firstPage = nullptr;
  {
    TFlashPlayer& first = MakePlayer();
    first.PlayMovie(WriteMovie({kLoadPage}), false);
    ASSERT_TRUE(WaitForCommands(1));
    firstPage = first.Viewer()->page();
    views_.clear();
  }
  TFlashPlayer& second = MakePlayer();
  EXPECT_EQ(second.Viewer()->page(), firstPage);
  second.PlayMovie(WriteMovie({RSwfFrame{{{"label", "again"}}, true}}), false);
  ASSERT_TRUE(WaitForCommands(2));
  EXPECT_EQ(received_[1].arguments, QStringLiteral("again"));
}

struct RFetchCase {
  const char* call;      // the fetch, in the player page
  const char* expected;  // what it gives: "status type bytes", or "rejected"
};

TEST_F(FlashPlayerFixture, FetchOfThePlayersSchemeGivesTheBytesTypeAndStatusThroughXhr) {
  TFlashPlayer& player = MakePlayer();
  player.PlayMovie(WriteMovie({kLoadPage}), false);
  ASSERT_TRUE(WaitForCommands(1));
  const QString wasm = QDir(FlashDriverFolder()).entryList({QStringLiteral("*.wasm")}).value(0);
  ASSERT_FALSE(wasm.isEmpty());
  const QByteArray wasmSize = QByteArray::number(QFileInfo(FlashDriverFolder() + wasm).size());
  const QByteArray wasmCall = "fetch('driver/" + wasm.toLatin1() + "')";
  const QByteArray wasmAnswer = "200 application/wasm " + wasmSize;
  const QByteArray postCall = "fetch('driver/" + wasm.toLatin1() + "', { method: 'POST', body: 'x' })";
  const QByteArray pageAnswer =
      "200 text/html; charset=utf-8 " + QByteArray::number(QFileInfo(QStringLiteral(":/flash/player.htm")).size());
  const RFetchCase cases[] = {
      {wasmCall.constData(), wasmAnswer.constData()},
      {postCall.constData(), wasmAnswer.constData()},
      {"fetch(new Request('player.htm'))", pageAnswer.constData()},
      {"fetch('driver/missing.js')", "rejected"},
  };
  for (const RFetchCase& fetch : cases) {
    const QString script = QStringLiteral(
        "window.fetched = null; %1.then(r => r.arrayBuffer().then(b => {"
        " window.fetched = r.status + ' ' + r.headers.get('content-type') + ' ' + b.byteLength; }),"
        " () => { window.fetched = 'rejected'; })").arg(QString::fromLatin1(fetch.call));
    RunScriptAndWait(*player.Viewer()->page(), script, THtmlEx::kScriptTimeoutMs);
    QString fetched;
    EXPECT_TRUE(WaitFor([&] {
      fetched = RunScriptAndWait(*player.Viewer()->page(), QStringLiteral("window.fetched"), THtmlEx::kScriptTimeoutMs)
                    .value_or(QVariant())
                    .toString();
      return !fetched.isEmpty();
    })) << fetch.call;
    EXPECT_EQ(fetched, QString::fromLatin1(fetch.expected)) << fetch.call;
  }
}

// Ruffle's menu is an overlay of its shadow root, hidden until a right click opens it.
bool PlayerMenuShown(TFlashPlayer& player) {
  const std::optional<QVariant> hidden = RunScriptAndWait(
      *player.Viewer()->page(),
      QStringLiteral("document.querySelector('ruffle-player').shadowRoot.getElementById('context-menu-overlay')"
                     ".classList.contains('hidden')"),
      THtmlEx::kScriptTimeoutMs);
  EXPECT_TRUE(hidden.has_value());
  return !hidden.value_or(true).toBool();
}

TEST_F(FlashPlayerFixture, ARightClickOpensNoMenuWithShiftOrWithout) {
  TFlashPlayer& player = MakePlayer();
  player.PlayMovie(WriteMovie({kLoadPage}), false);
  ASSERT_TRUE(WaitForCommands(1));
  QWidget* input = player.Viewer()->focusProxy();
  ASSERT_NE(input, nullptr);
  for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
    QTest::mouseClick(input, Qt::RightButton, modifiers, QPoint(100, 80));
    RunEvents(200);
    EXPECT_FALSE(PlayerMenuShown(player)) << modifiers.toInt();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << modifiers.toInt();
  }
}

// The stage of ButtonClip is shown whole in the 200 × 160 view: scaled by 200/550, 7 pixels down.
QPoint ViewPoint(double stageX, double stageY) {
  constexpr double kScale = 200.0 / 550.0;
  return QPoint(qRound(stageX * kScale), qRound(stageY * kScale + (160 - 400 * kScale) / 2));
}

TEST_F(FlashPlayerFixture, AButtonOfTheMovieClickedDeliversItsFSCommandAndTheStageAroundItNothing) {
  TFlashPlayer& player = MakePlayer();
  player.PlayMovie(WriteClip(
                       ButtonClip(QStringLiteral("html_load"), QStringLiteral("html*content\\ch2.htm"))),
                   false);
  ASSERT_TRUE(WaitForCommands(1));
  ASSERT_EQ(received_[0].command, u"shown");
  QWidget* input = player.Viewer()->focusProxy();
  ASSERT_NE(input, nullptr);
  const struct {
    const char* place;
    QPoint at;
    size_t commands;  // received after the click
  } cases[] = {
      {"left of the button", ViewPoint(kButtonAreaLeft - 40, kButtonAreaTop + 10), 1},
      {"below the button", ViewPoint(kButtonAreaLeft + 10, kButtonAreaTop + kButtonAreaHeight + 40), 1},
      {"inside its corner", ViewPoint(kButtonAreaLeft + 10, kButtonAreaTop + 10), 2},
      {"its middle",
       ViewPoint(kButtonAreaLeft + kButtonAreaWidth / 2, kButtonAreaTop + kButtonAreaHeight / 2), 3},
  };
  for (const auto& c : cases) {
    // The player takes the button under the mouse from its move, as a hand on the mouse gives.
    QTest::mouseMove(input, c.at);
    QTest::mousePress(input, Qt::LeftButton, {}, c.at);
    QTest::mouseRelease(input, Qt::LeftButton, {}, c.at);
    WaitForCommands(c.commands);
    RunEvents(300);
    ASSERT_EQ(received_.size(), c.commands) << c.place;
    EXPECT_EQ(received_.back().command, c.commands > 1 ? u"html_load" : u"shown") << c.place;
  }
  EXPECT_EQ(received_.back().arguments, QStringLiteral("html*content\\ch2.htm"));
}

TEST_F(FlashPlayerFixture, WithoutThePlayerTheAreaSaysWhereItWasLookedFor) {
  const TempDir empty;
  const DriverFolderSeam::Override folder(FlashDriverFolder, [&] { return empty.Path(); });
  TFlashPlayer& player = MakePlayer();
  EXPECT_FALSE(player.Installed());
  EXPECT_EQ(player.Viewer(), nullptr);
  const QList<QLabel*> labels = player.findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels[0]->text(), QStringLiteral("Проигрыватель Flash не найден: ") + empty.Path());
  player.PlayMovie(WriteMovie({kLoadPage}), false);
  RunEvents(100);
  EXPECT_TRUE(received_.empty());
}

}  // namespace
