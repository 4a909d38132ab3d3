// The flash object of structure files: a movie's FSCommand running a command of the window, a missing
// movie, the track bar, pausing, stopping and playing again with the frame-control helper and without
// it, the movie opened outside, and the object as the master of others.

#include "SwfClips.h"
#include "TinySwf.h"
#include "TrackBarMouse.h"
#include "controls/skLabel.h"
#include "controls/skTrackBar.h"
#include "html/skFlash.h"
#include "platform/Drives.h"
#include "platform/Registry.h"
#include "skHTMLFixture.h"

namespace {

constexpr int kMovieTimeoutMs = 30000;
const QString kViewerKey = QStringLiteral("\\Software\\Ordal\\Pupilbench");

RSwfFrame Marking(const QByteArray& mark) { return RSwfFrame{{{"mark", mark}}}; }

struct RPlayerCase {
  const char* name;
  quint8 version;     // 5: served without the helper; 8: with it
  bool frameControl;
};
const RPlayerCase kPlayerCases[] = {{"without the helper", 5, false}, {"with the helper", 8, true}};
// Two seconds: the helper is found while the movie still plays.
constexpr int kClipFrames = 24;

class SkFlashFixture : public SkHtmlFixture {
 protected:
  ~SkFlashFixture() override { platform::RegistryStore::User().DeleteValue(kViewerKey, QStringLiteral("ViewFlash")); }

  // A bar, then the flash object "movie" that links it before loading clip.swf, then the extra lines.
  TSkFlash& BuildMovie(const QByteArray& movie, const QStringList& extra = {}) {
    Write(QStringLiteral("clip.swf"), movie);
    BuildWindow(QStringList{"[bar]", "type=track_bar", "left=0", "top=420", "width=600", "height=30",
                            "[movie]", "type=flash", "left=0", "top=0", "width=300", "height=200",
                            "track_bar=bar", "load=clip.swf"} +
                extra);
    bar_ = stract_->Get<TSkTrackBar>("bar");
    return *stract_->Get<TSkFlash>("movie");
  }

  bool WaitForOwner(const QString& action, int count = 1) {
    return WaitFor([&] { return owner_.count(action) >= count; }, kMovieTimeoutMs);
  }
  // What the page's player itself says, not what the object last heard: the movie's helper when it
  // has one ("current,total,playing,loop"), otherwise the player.
  static bool PlayerIsPlaying(TSkFlash& flash) {
    const std::optional<QVariant> playing = RunScriptAndWait(
        *flash.Viewer()->page(),
        QStringLiteral("(function () { var player = document.querySelector('ruffle-player').ruffle();"
                       " var info = player.callExternalInterface('movieInfo');"
                       " return typeof info === 'string' ? info.split(',')[2] === '1'"
                       " : player.isPlaying; })()"),
        THtmlEx::kScriptTimeoutMs);
    EXPECT_TRUE(playing.has_value());
    return playing.value_or(QVariant()).toBool();
  }
  // The frames FrameCallClip told the window since owner_ was cleared.
  QList<int> FramesShown() const {
    QList<int> frames;
    for (const QString& action : owner_)
      if (action.startsWith(u"frame*")) frames << action.mid(6).toInt();
    return frames;
  }
  bool WaitForFrame(int frame) {
    return WaitFor([&] { return FramesShown().contains(frame); }, kMovieTimeoutMs);
  }
  // The page reports the movie's state when the helper tells it is there.
  bool WaitForFrameControl(TSkFlash& flash) {
    return WaitFor([&] { return flash.MovieState().frameControl; }, kMovieTimeoutMs);
  }
  bool WaitForFrames(TSkFlash& flash) {
    return WaitFor([&] { return flash.MovieState().totalFrames > 0; }, kMovieTimeoutMs);
  }

  // The clip of the case, played past its third frame; nullptr when it does not get there.
  TSkFlash* PlayClip(const RPlayerCase& player) {
    owner_.clear();
    TSkFlash& flash = BuildMovie(WriteSwfMovie(FrameCallClip(kClipFrames, player.version)));
    const bool controlled = !player.frameControl || WaitForFrameControl(flash);
    return controlled && WaitForFrame(2) ? &flash : nullptr;
  }

  void SendMouse(QEvent::Type type) { SendSliderMouse(bar_, type); }

  TSkTrackBar* bar_ = nullptr;
  std::vector<RShellCall> flashShell_;
  const TSkFlash::ShellOpenSeam::Override flashShellRecorder_{
      TSkFlash::ShellOpen, [this](const QString& file, const QString& parameters, const QString& verb) {
        flashShell_.push_back({file, parameters, verb});
        return true;
      }};
};

TEST_F(SkFlashFixture, AMovieFSCommandLoadsAPageIntoTheViewItNames) {
  Write(QStringLiteral("page.htm"), "<html><body>from the movie</body></html>");
  BuildWindow(HtmlSection() + QStringList{"[movie]", "type=flash", "left=0", "top=400", "width=100", "height=80"});
  Write(QStringLiteral("clip.swf"), TinySwf({RSwfFrame{{{"html_load", "html*page.htm"}}}, {}}));
  Run(QStringLiteral("flash_load*movie*clip.swf"));
  ASSERT_TRUE(WaitFor([&] { return View().CurrentFile().endsWith(QStringLiteral("page.htm")); }, kMovieTimeoutMs))
      << View().CurrentFile().toStdString();
  EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join('|').toStdString();
}

TEST_F(SkFlashFixture, AMissingMovieIsReportedAndChangesNothing) {
  TSkFlash& flash = BuildMovie(TinySwf({Marking("loaded")}));
  ASSERT_TRUE(WaitForOwner(QStringLiteral("mark*loaded")));
  Run(QStringLiteral("flash_load*movie*content\\nowhere.swf"));
  EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("Не найден файл content\\nowhere.swf")});
  EXPECT_EQ(flash.FileName(), QStringLiteral("clip.swf"));
}

// Version 5 is older than the helper serves: the movie plays as it is, its frame unknown.
TEST_F(SkFlashFixture, TheBarSpansTheFramesAndItsMouseStopsGoesToTheFrameBeforeAndTellsTheFrame) {
  TSkFlash& flash = BuildMovie(WriteSwfMovie(FrameCallClip(5, 5)));
  ASSERT_TRUE(WaitFor([&] { return bar_->maximum() == 5; }, kMovieTimeoutMs)) << bar_->maximum();
  EXPECT_EQ(flash.SyncTimer().interval(), 600);
  EXPECT_TRUE(flash.SyncTimer().isActive());
  // Without the movie's helper the frame is not known: the ticks leave the bar where it is.
  bar_->setValue(2);
  RunEvents(2 * TSkFlash::kSyncIntervalMs);
  EXPECT_EQ(bar_->value(), 2);
  EXPECT_FALSE(flash.MovieState().frameControl);

  SendMouse(QEvent::MouseButtonPress);
  EXPECT_FALSE(flash.SyncTimer().isActive());
  EXPECT_FALSE(PlayerIsPlaying(flash));
  bar_->setValue(3);
  SendMouse(QEvent::MouseButtonRelease);
  EXPECT_TRUE(flash.SyncTimer().isActive());
  EXPECT_TRUE(PlayerIsPlaying(flash));
  EXPECT_EQ(owner_.filter(QStringLiteral("flash_track")), QStringList{QStringLiteral("flash_track*2")});
}

// Pausing again plays on: without the helper where the movie stood, with it from the frame before.
TEST_F(SkFlashFixture, PauseStopsAPlayingMovieAndPlaysAStoppedOneOnWhereItWas) {
  for (const RPlayerCase& player : kPlayerCases) {
    TSkFlash* played = PlayClip(player);
    ASSERT_NE(played, nullptr) << player.name;
    TSkFlash& flash = *played;
    ASSERT_TRUE(PlayerIsPlaying(flash)) << player.name;
    Run(QStringLiteral("flash_pause*movie"));
    EXPECT_FALSE(PlayerIsPlaying(flash)) << player.name;
    RunEvents(300);
    const QList<int> beforePause = FramesShown();
    RunEvents(300);
    EXPECT_EQ(FramesShown(), beforePause) << player.name << ": a paused movie waits";
    owner_.clear();
    flash.RequestState();  // the object goes back from the frame the page last told it
    RunEvents(200);
    const int stoppedAt = beforePause.last();
    Run(QStringLiteral("flash_pause*movie"));
    EXPECT_TRUE(PlayerIsPlaying(flash)) << player.name;
    ASSERT_TRUE(WaitFor([&] { return !FramesShown().isEmpty(); }, kMovieTimeoutMs)) << player.name;
    const int next = player.frameControl ? stoppedAt - 1 : (stoppedAt + 1) % kClipFrames;
    EXPECT_EQ(FramesShown().first(), next) << player.name;
  }
}

// With the helper the stop shows the first frame, whose actions run; without it the movie is loaded
// again and its first frame runs when it plays.
TEST_F(SkFlashFixture, StopThenPlayRunsTheMovieFromItsFirstFrame) {
  for (const RPlayerCase& player : kPlayerCases) {
    TSkFlash* played = PlayClip(player);
    ASSERT_NE(played, nullptr) << player.name;
    TSkFlash& flash = *played;
    Run(QStringLiteral("flash_stop*movie"));
    RunEvents(300);
    owner_.clear();
    RunEvents(300);
    EXPECT_EQ(FramesShown(), QList<int>{}) << player.name << ": stopped movies wait";
    EXPECT_FALSE(PlayerIsPlaying(flash)) << player.name;
    if (player.frameControl) {
      EXPECT_EQ(flash.MovieState().currentFrame, 0) << player.name;
    }
    Run(QStringLiteral("flash_play*movie"));
    ASSERT_TRUE(WaitForFrame(2)) << player.name;
    const QList<int> firstPlayed = player.frameControl ? QList<int>{1, 2} : QList<int>{0, 1, 2};
    EXPECT_EQ(FramesShown().mid(0, firstPlayed.size()), firstPlayed) << player.name;
  }
}

TEST_F(SkFlashFixture, WithTheHelperTheLoopPauseStopAndBarReachTheMovieAsFramesFromZero) {
  constexpr int kFrames = 9;
  TSkFlash& flash = BuildMovie(WriteSwfMovie(FrameCallClip(kFrames)), {"loop=1"});
  ASSERT_TRUE(WaitForFrameControl(flash));
  EXPECT_EQ(bar_->maximum(), kFrames);
  // The loop key stands after load: the helper hears it once it is found, and the movie starts again.
  ASSERT_TRUE(WaitFor([&] { return FramesShown().count(0) >= 2; }, kMovieTimeoutMs));
  EXPECT_TRUE(flash.MovieState().loop);
  ASSERT_TRUE(WaitFor([&] { return bar_->value() > 0; }, kMovieTimeoutMs)) << "the bar follows the frame";

  Run(QStringLiteral("flash_pause*movie//flash_pause*movie//flash_stop*movie"));
  EXPECT_FALSE(PlayerIsPlaying(flash));
  RunEvents(300);  // the frames those moves ran
  owner_.clear();
  bar_->setValue(7);
  SendSliderMouse(bar_, QEvent::MouseButtonRelease);
  ASSERT_TRUE(WaitForFrame(8));
  EXPECT_EQ(owner_.first(), QStringLiteral("flash_track*6"));
  EXPECT_EQ(FramesShown().mid(0, 2), (QList<int>{6, 7}));
}

struct RViewCase {
  const char* name;
  std::optional<QString> viewer;  // the registry value "ViewFlash"
  int driveKind;
  bool opens;
};

TEST_F(SkFlashFixture, TheMovieOpensInTheRegisteredViewerOrItsOwnProgramButNotFromACdRom) {
  TSkFlash& flash = BuildMovie(TinySwf({{}, {}}));
  const QString disk = dir_.Path() + QStringLiteral("clip.swf");
  const RViewCase cases[] = {
      {"registered viewer", QStringLiteral("/opt/viewer"), platform::kDriveFixed, true},
      {"file's own program", std::nullopt, platform::kDriveFixed, true},
      {"CD-ROM", QStringLiteral("/opt/viewer"), platform::kDriveCdRom, false},
  };
  for (const RViewCase& view : cases) {
    flashShell_.clear();
    auto& registry = platform::RegistryStore::User();
    if (view.viewer)
      registry.WriteString(kViewerKey, QStringLiteral("ViewFlash"), *view.viewer);
    else
      registry.DeleteValue(kViewerKey, QStringLiteral("ViewFlash"));
    const TSkFlash::DriveKindSeam::Override drive(TSkFlash::DriveKind, [&](const QString&) { return view.driveKind; });
    Run(QStringLiteral("flash_view*movie"));
    std::vector<RShellCall> expected;
    if (view.opens && view.viewer)
      expected.push_back({*view.viewer, '"' + disk + QStringLiteral("\" \"0\""), QStringLiteral("open")});
    else if (view.opens)
      expected.push_back({disk, QString(), QStringLiteral("open")});
    EXPECT_EQ(flashShell_, expected) << view.name;
  }
  EXPECT_EQ(flash.FileName(), QStringLiteral("clip.swf"));
}

TEST_F(SkFlashFixture, AFlashObjectIsTheMasterOfTheObjectsThatNameIt) {
  TSkFlash& flash =
      BuildMovie(TinySwf({{}}), {"[caption]", "type=label", "master=movie", "caption=on the movie"});
  TSkLabel* caption = stract_->Get<TSkLabel>("caption");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->parentWidget(), &flash);
}

}  // namespace
