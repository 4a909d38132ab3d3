// The demo's video and sound window, built from the packed demo course of this build: the clip plays
// in its panel as soon as the window opens, its bar spans it, and the sound waits for its button.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QVideoFrame>
#include <QVideoSink>
#include <memory>

#include "EventWait.h"
#include "app/ProgramKinds.h"
#include "controls/skButton.h"
#include "controls/skMedia.h"
#include "controls/skPanel.h"
#include "controls/skTrackBar.h"
#include "pack/gPack.h"
#include "platform/Messages.h"
#include "structure/skUseStract.h"
#include "structure/uFORM.h"
#include "util/uUtils.h"

namespace {

// Builds a TfrmFORM from struct_media.txt in the packed interface.dat and drives its media objects
// by name. SetUp sets the program folder before it resolves the pack's name, opens the pack, then
// loads the structure and shows the window; TearDown lets go of these in reverse. Playback moves
// on while events are serviced, so the tests wait for a condition, up to kWaitMs, where a value
// takes time to arrive.
constexpr int kWaitMs = 10000;
// Has to equal the packed clip's length exactly, because the bar's maximum is compared with it.
constexpr int kClipMs = 4000;  // content/make_demo_video.sh

QString BinFolder() { return qEnvironmentVariable("PUPILBENCH_BIN", QCoreApplication::applicationDirPath()); }

class DemoMedia : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterProgramKinds(); }
  void SetUp() override {
    SetProgramFolder(BinFolder() + '/');
    ASSERT_TRUE(OpenPack(ResolveProgramPath(QStringLiteral("interface.dat"))));
    window = std::make_unique<TfrmFORM>();
    stract = std::make_unique<TSkStract>(window.get(), QStringLiteral("struct_media.txt"));
    stract->LoadStructure();
    window->show();
  }
  void TearDown() override {
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
    // The structure was given a plain pointer to the form, so it goes first; the pack closes after
    // both are gone.
    stract.reset();
    window.reset();
    ClosePack();
    SetProgramFolder({});
  }

  template <class T>
  T& Get(const QString& name) {
    T* object = stract->Get<T>(name);
    EXPECT_NE(object, nullptr) << name.toStdString();
    return *object;
  }

  // Exists before SetUp runs, so a message raised while the structure loads also fails the test in
  // TearDown.
  platform::MessageCapture messages;
  std::unique_ptr<TfrmFORM> window;
  std::unique_ptr<TSkStract> stract;
};

TEST_F(DemoMedia, TheClipPlaysInItsPanelWithItsBarSpanningIt) {
  auto& video = Get<TSkMedia>(QStringLiteral("video"));
  auto& bar = Get<TSkTrackBar>(QStringLiteral("video_bar"));
  const auto& panel = Get<TSkPanel>(QStringLiteral("panel_video"));
  // Nothing is pressed before this wait: showing the window has to be enough to start the clip.
  ASSERT_TRUE(WaitForCondition([&] { return bar.maximum() == kClipMs; }, kWaitMs)) << bar.maximum();
  EXPECT_TRUE(WaitForCondition([&] { return video.isVisible() && bar.value() > 0; }, kWaitMs))
      << "the video shows and the bar follows it";
  EXPECT_EQ(video.videoSink()->videoFrame().size(), QSize(320, 240)) << "its frames reach the video area";
  EXPECT_EQ(video.parentWidget(), &panel);
  EXPECT_EQ(video.geometry(), panel.rect()) << "the video fills its panel";
}

TEST_F(DemoMedia, TheSoundStartsWithItsButtonAndStopsWithTheOther) {
  auto& sound = Get<TSkMedia>(QStringLiteral("sound"));
  EXPECT_FALSE(sound.IsOpen()) << "the window opens without the sound";
  stract->ControlEvent(&Get<TSkButton>(QStringLiteral("but_sound_play")));
  ASSERT_TRUE(WaitForCondition([&] { return sound.Player().position() > 0; }, kWaitMs));
  EXPECT_TRUE(sound.isHidden()) << "a sound covers nothing";
  stract->ControlEvent(&Get<TSkButton>(QStringLiteral("but_sound_stop")));
  EXPECT_EQ(sound.Player().playbackState(), QMediaPlayer::StoppedState);
  // Position 0 tells a stop from a pause, which would keep the place reached above.
  EXPECT_EQ(sound.Player().position(), 0);
}

}  // namespace
