// The flash object of structure files: a movie's FSCommand running a command of the window, a missing
// movie, the track bar, pausing, stopping and playing again, the movie opened outside, and the object
// as the master of others.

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

class SkFlashFixture : public SkHtmlFixture {
 protected:
  ~SkFlashFixture() override { platform::RegistryStore::User().DeleteValue(kViewerKey, QStringLiteral("ViewFlash")); }

  // A bar, then the flash object "movie" that links it before loading clip.swf, then the extra lines.
  TSkFlash& BuildMovie(const QList<RSwfFrame>& frames, const QStringList& extra = {}) {
    Write(QStringLiteral("clip.swf"), TinySwf(frames));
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
  // What the page's player itself says, not what the object last heard.
  static bool PlayerIsPlaying(TSkFlash& flash) {
    const std::optional<QVariant> playing = RunScriptAndWait(
        *flash.Viewer()->page(), QStringLiteral("document.querySelector('ruffle-player').ruffle().isPlaying"),
        THtmlEx::kScriptTimeoutMs);
    EXPECT_TRUE(playing.has_value());
    return playing.value_or(QVariant()).toBool();
  }
  bool WaitForFrames(TSkFlash& flash) {
    return WaitFor([&] { return flash.MovieState().totalFrames > 0; }, kMovieTimeoutMs);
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
  TSkFlash& flash = BuildMovie({Marking("loaded")});
  ASSERT_TRUE(WaitForOwner(QStringLiteral("mark*loaded")));
  Run(QStringLiteral("flash_load*movie*content\\nowhere.swf"));
  EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("Не найден файл content\\nowhere.swf")});
  EXPECT_EQ(flash.FileName(), QStringLiteral("clip.swf"));
}

TEST_F(SkFlashFixture, TheBarSpansTheFramesAndItsMouseStopsGoesToTheFrameBeforeAndTellsTheFrame) {
  TSkFlash& flash = BuildMovie({{}, {}, {}, {}, {}});
  ASSERT_TRUE(WaitFor([&] { return bar_->maximum() == 5; }, kMovieTimeoutMs)) << bar_->maximum();
  EXPECT_EQ(flash.SyncTimer().interval(), 600);
  EXPECT_TRUE(flash.SyncTimer().isActive());
  // Without the movie's helper the frame is not known: the ticks leave the bar where it is.
  bar_->setValue(2);
  RunEvents(2 * TSkFlash::kSyncIntervalMs);
  EXPECT_EQ(bar_->value(), 2);

  SendMouse(QEvent::MouseButtonPress);
  EXPECT_FALSE(flash.SyncTimer().isActive());
  EXPECT_FALSE(PlayerIsPlaying(flash));
  bar_->setValue(3);
  SendMouse(QEvent::MouseButtonRelease);
  EXPECT_TRUE(flash.SyncTimer().isActive());
  EXPECT_TRUE(PlayerIsPlaying(flash));
  EXPECT_EQ(owner_, QStringList{QStringLiteral("flash_track*2")});
}

TEST_F(SkFlashFixture, PauseStopsAPlayingMovieAndPlaysAStoppedOneOnWhereItWas) {
  TSkFlash& flash = BuildMovie({Marking("first"), {}, RSwfFrame{{}, true}});
  ASSERT_TRUE(WaitForOwner(QStringLiteral("mark*first")));
  ASSERT_TRUE(PlayerIsPlaying(flash));
  Run(QStringLiteral("flash_pause*movie"));
  EXPECT_FALSE(PlayerIsPlaying(flash));
  Run(QStringLiteral("flash_pause*movie"));
  EXPECT_TRUE(PlayerIsPlaying(flash));
  RunEvents(300);
  EXPECT_EQ(owner_.count(QStringLiteral("mark*first")), 1) << "the movie was not started again";
}

TEST_F(SkFlashFixture, StopThenPlayRunsTheMovieFromItsFirstFrame) {
  TSkFlash& flash = BuildMovie({Marking("first"), {}, RSwfFrame{{}, true}});
  ASSERT_TRUE(WaitForOwner(QStringLiteral("mark*first")));
  Run(QStringLiteral("flash_stop*movie"));
  EXPECT_FALSE(flash.MovieState().playing);
  RunEvents(300);
  EXPECT_EQ(owner_.count(QStringLiteral("mark*first")), 1) << "stopped movies wait";
  Run(QStringLiteral("flash_play*movie"));
  EXPECT_TRUE(WaitForOwner(QStringLiteral("mark*first"), 2));
}

TEST_F(SkFlashFixture, WithTheHelperTheLoopPauseStopAndBarReachTheMovieAsFramesFromZero) {
  TSkFlash& flash = BuildMovie({RSwfFrame{{}, true, HelperStandIn("4,9,1,0")}}, {"loop=1"});
  ASSERT_TRUE(WaitFor([&] { return flash.MovieState().frameControl; }, kMovieTimeoutMs));
  EXPECT_EQ(bar_->maximum(), 9);
  EXPECT_EQ(bar_->value(), 4);
  // The loop key stands after load: the helper hears it once it is found.
  EXPECT_EQ(owner_, QStringList{QStringLiteral("setloop*true")});
  owner_.clear();
  Run(QStringLiteral("flash_pause*movie//flash_pause*movie//flash_stop*movie"));
  bar_->setValue(7);
  SendSliderMouse(bar_, QEvent::MouseButtonRelease);
  // The dispatcher hands unknown commands on by their lower-case names.
  EXPECT_TRUE(WaitForOwner(QStringLiteral("gotoframeandplay*6")));
  EXPECT_EQ(owner_, (QStringList{"flash_track*6", "stopmovie", "gotoframeandplay*3", "gotoframe*0",
                                 "gotoframeandplay*6"}));
}

struct RViewCase {
  const char* name;
  std::optional<QString> viewer;  // the registry value "ViewFlash"
  int driveKind;
  bool opens;
};

TEST_F(SkFlashFixture, TheMovieOpensInTheRegisteredViewerOrItsOwnProgramButNotFromACdRom) {
  TSkFlash& flash = BuildMovie({{}, {}});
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
  TSkFlash& flash = BuildMovie({{}}, {"[caption]", "type=label", "master=movie", "caption=on the movie"});
  TSkLabel* caption = stract_->Get<TSkLabel>("caption");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->parentWidget(), &flash);
}

}  // namespace
