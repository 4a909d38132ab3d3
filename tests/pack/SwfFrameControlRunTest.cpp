// The frame control's actions run on an AVM1 machine against stand-in clips: the callbacks, the
// stop at the last frame, looping and the playing flag, in a movie of version 8 and in the wrapper.
#include <gtest/gtest.h>

#include <memory>

#include "AvmMachine.h"
#include "SwfClips.h"
#include "pack/SwfFrameControl.h"

namespace {

using Object = std::shared_ptr<RAvmObject>;

const QString kUrl = QStringLiteral("pack://course/old.swf");

QList<RSwfTag> ServedTags(const RSwfMovie& original) {
  const RSwfResult<RFrameControl> control = AddFrameControl(WriteSwfMovie(original), kUrl);
  EXPECT_EQ(control.error, SwfError::None);
  return ReadSwfMovie(control.value.movie).value.tags;
}

// The DoAction just before the ShowFrame that is the n-th from 1 (-1 for the last).
QByteArray ActionsBeforeFrame(const QList<RSwfTag>& tags, int n) {
  QList<qsizetype> frames;
  for (qsizetype i = 0; i < tags.size(); ++i)
    if (tags[i].code == kSwfShowFrame) frames << i;
  const qsizetype frame = n < 0 ? frames.last() : frames.at(n - 1);
  EXPECT_EQ(tags.at(frame - 1).code, kSwfDoAction);
  return tags.at(frame - 1).body;
}

class ControlledMovie : public ::testing::Test {
 protected:
  static constexpr int kFrames = 4;

  void SetUp() override {
    const QList<RSwfTag> tags = ServedTags(FrameCallClip(kFrames));
    setup_ = ActionsBeforeFrame(tags, 1);
    lastFrame_ = ActionsBeforeFrame(tags, -1);
    machine.RunFrameActions(setup_);
  }

  QString Info() { return AvmMachine::ToString(machine.CallCallback("movieInfo")); }
  Object State() { return std::get<Object>(movie->members.value("pbFrameControl")); }
  // One step of the player: the timeline moves, the frame's own actions run, then enterFrame.
  void NextFrame() {
    movie->Advance();
    if (movie->currentFrame == 1) machine.RunFrameActions(setup_);
    if (movie->currentFrame == kFrames) machine.RunFrameActions(lastFrame_);
    machine.EnterFrame(State());
  }

  Object movie = NewClip(kFrames);
  AvmMachine machine{movie};

 private:
  QByteArray setup_;
  QByteArray lastFrame_;
};

TEST_F(ControlledMovie, RegistersTheCallbacksAndStartsPlayingWithoutLoop) {
  QStringList names = machine.CallbackNames();
  names.sort();
  EXPECT_EQ(names,
            QStringList({"gotoFrame", "gotoFrameAndPlay", "movieInfo", "playMovie", "setLoop", "stopMovie"}));
  EXPECT_EQ(Info(), "0,4,1,0");
  EXPECT_EQ(machine.UrlCalls(), QStringList{"FSCommand:pbFrameControl "});
}

TEST_F(ControlledMovie, CallbacksMoveAndReport) {
  const struct {
    const char* name;
    QList<std::pair<QString, QList<AvmValue>>> calls;
    const char* info;
  } cases[] = {
      {"go to a frame counted from 0", {{"gotoFrame", {2.0}}}, "2,4,0,0"},
      {"a number given as text", {{"gotoFrame", {QStringLiteral("1")}}}, "1,4,0,0"},
      {"go and play", {{"gotoFrame", {3.0}}, {"gotoFrameAndPlay", {1.0}}}, "1,4,1,0"},
      {"stop", {{"stopMovie", {}}}, "0,4,0,0"},
      {"stop, then play", {{"stopMovie", {}}, {"playMovie", {}}}, "0,4,1,0"},
      {"loop on", {{"setLoop", {true}}}, "0,4,1,1"},
      {"loop on, then off", {{"setLoop", {true}}, {"setLoop", {false}}}, "0,4,1,0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    machine.CallCallback("gotoFrameAndPlay", {0.0});
    machine.CallCallback("setLoop", {false});
    for (const auto& [name, arguments] : c.calls) machine.CallCallback(name, arguments);
    EXPECT_EQ(Info(), c.info);
    EXPECT_EQ(movie->playing, QString(c.info).split(',')[2] == "1");
  }
}

TEST_F(ControlledMovie, StopsAtTheLastFrameUnlessLooping) {
  for (int i = 0; i < kFrames + 2; ++i) NextFrame();
  EXPECT_EQ(Info(), "3,4,0,0");
  EXPECT_FALSE(movie->playing);

  machine.CallCallback("setLoop", {true});
  machine.CallCallback("gotoFrameAndPlay", {2.0});
  NextFrame();
  EXPECT_EQ(Info(), "3,4,1,1");
  NextFrame();
  // Frame 1's actions ran again and kept the helper's state, without telling the host again.
  EXPECT_EQ(Info(), "0,4,1,1");
  EXPECT_EQ(machine.UrlCalls(), QStringList{"FSCommand:pbFrameControl "});
}

TEST_F(ControlledMovie, PlayingFollowsTheFramesTheMovieMovesItself) {
  NextFrame();
  movie->playing = false;  // the movie's own stop()
  NextFrame();
  EXPECT_EQ(Info(), "1,4,0,0");
  movie->playing = true;  // its own play()
  NextFrame();
  EXPECT_EQ(Info(), "2,4,1,0");
}

TEST(SwfWrapperRun, LoadsTheOriginalAndControlsIt) {
  const QList<RSwfTag> tags = ServedTags(FrameCallClip(5, 6));
  const Object wrapper = NewClip(1);
  AvmMachine machine(wrapper);
  machine.RunFrameActions(ActionsBeforeFrame(tags, 1));
  EXPECT_FALSE(wrapper->playing);
  const Object child = std::get<Object>(wrapper->members.value("movie"));
  EXPECT_TRUE(child->lockRoot);
  EXPECT_EQ(child->loadedUrls, QStringList({kUrl}));
  EXPECT_EQ(machine.UrlCalls(), QStringList{"FSCommand:pbFrameControl "});
  const Object state = std::get<Object>(wrapper->members.value("pbFrameControl"));
  auto info = [&] { return AvmMachine::ToString(machine.CallCallback("movieInfo")); };

  // The original arrives and plays; the wrapper's watcher stops it at its last frame.
  child->totalFrames = 5;
  for (int i = 0; i < 7; ++i) {
    child->Advance();
    machine.EnterFrame(state);
  }
  EXPECT_EQ(info(), "4,5,0,0");
  EXPECT_FALSE(child->playing);

  machine.CallCallback("setLoop", {true});
  machine.CallCallback("gotoFrameAndPlay", {3.0});
  for (int i = 0; i < 2; ++i) {
    child->Advance();
    machine.EnterFrame(state);
  }
  EXPECT_EQ(info(), "0,5,1,1");
  machine.CallCallback("gotoFrame", {2.0});
  EXPECT_EQ(info(), "2,5,0,1");

  // Going to the last frame to play stops there unless looping, as the frame's own stop would.
  machine.CallCallback("gotoFrameAndPlay", {4.0});
  EXPECT_EQ(info(), "4,5,1,1");
  machine.CallCallback("setLoop", {false});
  machine.CallCallback("gotoFrameAndPlay", {4.0});
  EXPECT_EQ(info(), "4,5,0,0");
}

}  // namespace
