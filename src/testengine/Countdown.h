#pragma once
// The test countdown and the listening limit of sound files.
#include <QHash>
#include <QString>

// "hh:nn:ss"; seconds outside 0 ... 23:59:59 are held to that range.
QString FormatCountdown(int seconds);

// The countdown's state; the caller's one-second timer calls Tick while the countdown runs.
class TCountdown {
 public:
  enum class TTickEvent { None, Show, TimeUp };
  struct RTick {
    TTickEvent event = TTickEvent::None;
    QString caption;  // with Show: the time left
  };

  // A new test: stopped, the full time, and the caption that shows it. A timer of 0 or less means
  // no time limit: the countdown then never runs out (it would otherwise check the test that is
  // being replaced).
  QString Restart(int timerMinutes);
  // A test taken up again with the seconds it had left (held to 1 ... the full time); stopped, and the
  // caption that shows that time.
  QString Resume(int timerMinutes, int remainingSeconds);
  void Start() { running_ = true; }
  void Stop() { running_ = false; }
  bool IsRunning() const { return running_; }
  // One second: nothing while stopped; TimeUp (and stopped) when the time has just run out.
  RTick Tick();
  int RemainingSeconds() const { return remaining_; }
  int ElapsedSeconds() const;  // timer * 60 - remaining seconds
  // The time of the test it counts down.
  int TimerMinutes() const { return timerMinutes_; }

 private:
  RTick Step();
  int timerMinutes_ = 0;
  int remaining_ = 0;
  bool running_ = false;
};

// Plays left of each sound file in this program run; a file starts with 2. The key of a file is its
// name, trimmed and lower-cased.
class TListeningCounts {
 public:
  int RemainingPlays(const QString& soundFile);
  void StorePlays(const QString& soundFile, int playsLeft);
  // The plays to offer in the sound window; 0 after the warning that none are left.
  int PlaysToOffer(const QString& soundFile);

 private:
  static QString KeyOf(const QString& soundFile) { return soundFile.trimmed().toLower(); }
  QHash<QString, int> plays_;
};
