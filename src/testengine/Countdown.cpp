/*
 * Keeps the time of a test and the plays left of each sound file as plain state, with no timer of
 * its own. Restart and Resume both leave the countdown stopped, so Start has to follow before Tick
 * counts. Restart and Tick share Step, which takes off one second and yields either a caption or
 * the end of the time.
 */
#include "testengine/Countdown.h"

#include <algorithm>

#include "platform/Messages.h"

namespace {
constexpr int kLastSecondOfDay = 24 * 3600 - 1;
constexpr int kFirstPlays = 2;
}  // namespace

QString FormatCountdown(int seconds) {
  const int s = std::clamp(seconds, 0, kLastSecondOfDay);
  return QStringLiteral("%1:%2:%3")
      .arg(s / 3600, 2, 10, QLatin1Char('0'))
      .arg(s % 3600 / 60, 2, 10, QLatin1Char('0'))
      .arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString TCountdown::Restart(int timerMinutes) {
  running_ = false;
  timerMinutes_ = std::max(timerMinutes, 0);
  if (timerMinutes_ == 0) {
    remaining_ = 0;
    return FormatCountdown(0);
  }
  // Step takes the extra second off again, so the first caption shows the full time: 1 minute
  // gives 61, then 60 and "00:01:00".
  remaining_ = timerMinutes_ * 60 + 1;
  return Step().caption;
}

QString TCountdown::Resume(int timerMinutes, int remainingSeconds) {
  const QString full = Restart(timerMinutes);
  if (timerMinutes_ == 0) return full;
  // At least 1, because Step looks for exactly 0 after its decrement: from 0 it would go to -1 and
  // miss the end.
  remaining_ = std::clamp(remainingSeconds, 1, timerMinutes_ * 60);
  return FormatCountdown(remaining_);
}

TCountdown::RTick TCountdown::Tick() {
  if (!running_ || timerMinutes_ == 0) return {};
  return Step();
}

TCountdown::RTick TCountdown::Step() {
  --remaining_;
  if (remaining_ == 0) {
    running_ = false;  // a late tick must not check the test a second time
    return {TTickEvent::TimeUp, {}};
  }
  return {TTickEvent::Show, FormatCountdown(remaining_)};
}

int TCountdown::ElapsedSeconds() const { return timerMinutes_ * 60 - remaining_; }

int TListeningCounts::RemainingPlays(const QString& soundFile) {
  const QString key = KeyOf(soundFile);
  const auto found = plays_.constFind(key);
  if (found != plays_.constEnd()) return *found;
  plays_.insert(key, kFirstPlays);
  return kFirstPlays;
}

void TListeningCounts::StorePlays(const QString& soundFile, int playsLeft) {
  plays_.insert(KeyOf(soundFile), playsLeft);
}

int TListeningCounts::PlaysToOffer(const QString& soundFile) {
  const int plays = RemainingPlays(soundFile);
  if (plays <= 0)
    platform::ShowMessage(platform::MessageKind::Warning,
                          QStringLiteral("Количество прослушиваний закончилось"));
  return plays;
}
