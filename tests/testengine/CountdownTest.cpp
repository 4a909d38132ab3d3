// The countdown and the listening limit.
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "platform/Messages.h"
#include "testengine/Countdown.h"

namespace {

TEST(FormatCountdown, HoursMinutesSeconds) {
  struct Case {
    int seconds;
    QString text;
  };
  // Both ends are clamped: 90000 seconds would be 25 hours but shows as 23:59:59, and -5 shows as
  // zero.
  const Case cases[] = {{0, "00:00:00"},    {59, "00:00:59"},    {60, "00:01:00"},    {5400, "01:30:00"},
                        {3661, "01:01:01"}, {86399, "23:59:59"}, {90000, "23:59:59"}, {-5, "00:00:00"}};
  for (const Case& c : cases) EXPECT_EQ(FormatCountdown(c.seconds), c.text) << c.seconds;
}

TEST(Countdown, OneMinuteRunsDownAndChecksOnce) {
  TCountdown countdown;
  EXPECT_EQ(countdown.Restart(1), QStringLiteral("00:01:00"));
  EXPECT_EQ(countdown.Tick().event, TCountdown::TTickEvent::None);  // not started yet
  countdown.Start();
  const TCountdown::RTick first = countdown.Tick();
  EXPECT_EQ(first.event, TCountdown::TTickEvent::Show);
  EXPECT_EQ(first.caption, QStringLiteral("00:00:59"));
  EXPECT_EQ(countdown.ElapsedSeconds(), 1);
  int timeUps = 0;
  // One tick has already passed, so i = 59 is the 60th and brings TimeUp. The ten ticks after it
  // must not report it again, hence a sum of exactly 1.
  for (int i = 1; i < 70; ++i) timeUps += countdown.Tick().event == TCountdown::TTickEvent::TimeUp;
  EXPECT_EQ(timeUps, 1);
  EXPECT_FALSE(countdown.IsRunning());
  EXPECT_EQ(FormatCountdown(countdown.ElapsedSeconds()), QStringLiteral("00:01:00"));
}

TEST(Countdown, FullTimeShownAndRestartedByEveryTest) {
  TCountdown countdown;
  EXPECT_EQ(countdown.Restart(90), QStringLiteral("01:30:00"));
  countdown.Start();
  for (int i = 0; i < 30; ++i) countdown.Tick();
  // Restarting without Stop, 30 ticks into a run, must clear both the running state and the
  // elapsed time.
  EXPECT_EQ(countdown.Restart(15), QStringLiteral("00:15:00"));
  EXPECT_FALSE(countdown.IsRunning());
  EXPECT_EQ(countdown.ElapsedSeconds(), 0);
}

TEST(Countdown, StoppedCountdownNeverRunsOut) {
  TCountdown countdown;
  countdown.Restart(10);
  countdown.Start();
  countdown.Tick();
  countdown.Stop();
  // Ten minutes are 600 ticks, so 700 would reach the end if Stop had not taken effect. The single
  // tick before Stop leaves 599.
  for (int i = 0; i < 700; ++i) EXPECT_EQ(countdown.Tick().event, TCountdown::TTickEvent::None);
  EXPECT_EQ(countdown.RemainingSeconds(), 599);
}

TEST(Countdown, NoTimeSetMeansNoLimit) {
  for (int minutes : {0, -3}) {
    TCountdown countdown;
    EXPECT_EQ(countdown.Restart(minutes), QStringLiteral("00:00:00"));
    countdown.Start();
    // With zero or negative minutes, Start must not lead to an immediate TimeUp, and no time is
    // counted.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(countdown.Tick().event, TCountdown::TTickEvent::None);
    EXPECT_EQ(countdown.ElapsedSeconds(), 0);
  }
}

TEST(Countdown, ResumedWithTheSecondsLeftWithinTheFullTime) {
  struct Case {
    int saved;
    int remaining;
    QString caption;
  };
  // The saved seconds are clamped to 1..1200 for a 20-minute test: 5000 becomes 1200, while 0 and
  // -40 become 1, which leaves one tick to end on. 725 lies inside the range and is kept.
  for (const Case& c : {Case{725, 725, "00:12:05"}, Case{5000, 1200, "00:20:00"}, Case{0, 1, "00:00:01"},
                        Case{-40, 1, "00:00:01"}}) {
    TCountdown countdown;
    EXPECT_EQ(countdown.Resume(20, c.saved), c.caption) << c.saved;
    EXPECT_FALSE(countdown.IsRunning());
    EXPECT_EQ(countdown.RemainingSeconds(), c.remaining);
    EXPECT_EQ(countdown.ElapsedSeconds(), 1200 - c.remaining);
  }
  // With one second left, the first tick gives TimeUp directly, with no Show before it.
  TCountdown lastSecond;
  lastSecond.Resume(20, 1);
  lastSecond.Start();
  EXPECT_EQ(lastSecond.Tick().event, TCountdown::TTickEvent::TimeUp);
}

TEST(ListeningCounts, TwoPlaysPerFileNamedAnyWay) {
  platform::MessageCapture messages;
  TListeningCounts counts;
  EXPECT_EQ(counts.PlaysToOffer(QStringLiteral("content\\test\\s.wav")), 2);
  counts.StorePlays(QStringLiteral("content\\test\\s.wav"), 1);
  // Letter case and surrounding spaces don't matter: this spelling finds the 1 stored above, not
  // the 2 a new file gets.
  EXPECT_EQ(counts.PlaysToOffer(QStringLiteral(" Content\\Test\\S.WAV ")), 1);
  counts.StorePlays(QStringLiteral("CONTENT\\TEST\\S.wav"), 0);
  EXPECT_EQ(counts.PlaysToOffer(QStringLiteral("content\\test\\s.wav")), 0);
  // The whole sequence warns exactly once, although plays were offered three times; the first two
  // offers still had plays left.
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].kind, platform::MessageKind::Warning);
  EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Количество прослушиваний закончилось")});
  EXPECT_EQ(counts.RemainingPlays(QStringLiteral("other.wav")), 2);
}

}  // namespace
