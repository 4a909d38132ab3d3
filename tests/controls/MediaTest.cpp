// The media object: its track bar's range and following, the bar's mouse handing the position to the
// player and the dispatcher, pause and stop, clips from the pack, and clips that cannot be played. The
// clips are silent WAV files the tests write; without a sound card the player still plays them.
#include <QBuffer>
#include <QtEndian>

#include "ControlsFixture.h"
#include "EventWait.h"
#include "TrackBarMouse.h"
#include "controls/skMedia.h"
#include "controls/skTrackBar.h"
#include "pack/gPack.h"
#include "pupilpack/PackWriter.h"

namespace {

// Ceiling for every WaitFor, four times the 2000 ms clip, so even a condition that needs the whole
// clip to play has time to come true.
constexpr int kWaitMs = 8000;
// A whole multiple of 1000, which SilentWav needs: it divides by 1000 first, and a rate such as
// 11025 would lose its remainder there.
constexpr int kSampleRate = 8000;

// The type T alone decides how many bytes are written: 16 passed as quint32 becomes 10 00 00 00,
// as quint16 only 10 00. The put32 and put16 lambdas in SilentWav fix the type, so that an int
// literal cannot pick the wrong width.
template <class T>
void AppendLittleEndian(QByteArray& out, T value) {
  const T stored = qToLittleEndian(value);
  out.append(reinterpret_cast<const char*>(&stored), sizeof stored);
}

// Mono 16-bit PCM silence of the given length.
QByteArray SilentWav(int lengthMs) {
  // Samples per millisecond times length times two bytes: a 2000 ms clip gives 8 * 2000 * 2 =
  // 32000 bytes.
  const quint32 dataSize = static_cast<quint32>(kSampleRate / 1000 * lengthMs * 2);
  QByteArray wav;
  const auto put32 = [&wav](quint32 v) { AppendLittleEndian(wav, v); };
  const auto put16 = [&wav](quint16 v) { AppendLittleEndian(wav, v); };
  wav.append("RIFF");
  // The RIFF size counts all that follows this field: 4 bytes for WAVE, 24 for the fmt chunk with
  // its header and 8 for the data header make 36, then the samples.
  put32(36 + dataSize);
  wav.append("WAVEfmt ");
  // Length of the fmt body, the six fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes. A field added
  // or widened there has to change this number and the 36 above.
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(kSampleRate);
  // Bytes per second, then bytes per sample frame, then bits per sample. The three have to agree:
  // one channel of 16 bits is 2 bytes a frame.
  put32(kSampleRate * 2);
  put16(2);
  put16(16);
  wav.append("data");
  put32(dataSize);
  // Signed 16-bit samples rest at zero, so zero bytes are silence.
  wav.append(QByteArray(static_cast<qsizetype>(dataSize), '\0'));
  return wav;
}

std::string Shown(const QStringList& texts) { return texts.join(QStringLiteral(" | ")).toStdString(); }

bool WaitFor(const std::function<bool()>& condition) { return WaitForCondition(condition, kWaitMs); }

class MediaTest : public ControlsFixture {
 protected:
  static constexpr int kClipMs = 2000;

  // Each test has a pack of its own folder open, empty unless it writes one: names resolve in that
  // folder whatever pack an earlier test opened.
  MediaTest() { OpenTestPack({}); }
  ~MediaTest() override { ClosePack(); }

  // Rewrites the same interface.dat on each call, so a test can swap the pack that the constructor
  // opened. The assertion returns from this function only; the calling test runs on after a
  // failure.
  void OpenTestPack(const QByteArray& pack) {
    dir_.Write(QStringLiteral("interface.dat"), pack);
    ASSERT_TRUE(OpenPack(dir_.Path() + QStringLiteral("interface.dat")));
  }

  // A bar, then a media object that links it before loading the clip.
  TSkMedia* BuildPlayer(const QString& clip) {
    Build({QStringLiteral("[bar]"), QStringLiteral("type=track_bar"), QStringLiteral("[clip]"),
           QStringLiteral("type=media"), QStringLiteral("track_bar=bar"), QStringLiteral("load=") + clip});
    // Fetched again after each Build, so that bar_ belongs to the newest structure in tests that
    // build several times. Tests that call Build themselves leave it null.
    bar_ = Get<TSkTrackBar>(QStringLiteral("bar"));
    return Get<TSkMedia>(QStringLiteral("clip"));
  }

  // The clip playing, and the bar's range set from its length.
  TSkMedia* PlayingClip() {
    // Written with a forward slash but loaded with a backslash, so every test using this clip also
    // needs the separator to be translated.
    dir_.Write(QStringLiteral("content/clip.wav"), SilentWav(kClipMs));
    TSkMedia* media = BuildPlayer(QStringLiteral("content\\clip.wav"));
    // The load key alone starts playback; no play command is sent. EXPECT is used because ASSERT
    // cannot stand in a function that returns a value.
    EXPECT_TRUE(WaitFor([&] { return media->Player().position() > 0; }));
    return media;
  }

  void Run(const QString& action) { stract_->RunAction(action); }

  // Needs bar_, so BuildPlayer or PlayingClip has to run first.
  void SendMouse(QEvent::Type type) { SendSliderMouse(bar_, type); }

  TSkTrackBar* bar_ = nullptr;
};

TEST_F(MediaTest, ABarLinkedBeforeTheLoadSpansTheClipAndFollowsPlaybackOnTheTimer) {
  TSkMedia* media = PlayingClip();
  ASSERT_NE(media, nullptr);
  EXPECT_TRUE(messages_.Texts().isEmpty()) << Shown(messages_.Texts());
  EXPECT_EQ(media->TrackBar(), bar_);
  // The range may arrive after playback has begun, hence a wait instead of a direct comparison.
  EXPECT_TRUE(WaitFor([&] { return bar_->maximum() == kClipMs; })) << bar_->maximum();
  EXPECT_EQ(media->SyncTimer().interval(), 300);
  EXPECT_TRUE(media->SyncTimer().isActive());
  // The timer alone moves the bar.
  EXPECT_TRUE(WaitFor([&] { return bar_->value() > 0; }));
  // Everything after this call is checked without waiting: the stop itself has to end the timer
  // and put bar and player back to zero before it returns.
  media->StopMedia();
  EXPECT_FALSE(media->SyncTimer().isActive());
  EXPECT_EQ(bar_->value(), 0);
  EXPECT_EQ(media->Player().position(), 0);
  EXPECT_EQ(media->Player().playbackState(), QMediaPlayer::StoppedState);
}

TEST_F(MediaTest, ASoundClipLeavesItsParentUncovered) {
  TSkMedia* media = PlayingClip();
  ASSERT_NE(media, nullptr);
  EXPECT_FALSE(media->Player().hasVideo());
  // isHidden reads the widget's own flag, so the result does not depend on whether the form is on
  // screen.
  EXPECT_TRUE(media->isHidden());
}

TEST_F(MediaTest, TheMouseOnTheBarPausesSeeksAndSendsThePositions) {
  TSkMedia* media = PlayingClip();
  ASSERT_TRUE(WaitFor([&] { return bar_->maximum() == kClipMs; }));
  SendMouse(QEvent::MouseButtonPress);
  // Taken after the press, when the timer no longer moves the bar. A value read before it could
  // already be out of date, as playback was still running.
  const QString down = QStringLiteral("media_track_down*") + QString::number(bar_->value());
  EXPECT_FALSE(media->SyncTimer().isActive());
  EXPECT_EQ(media->Player().playbackState(), QMediaPlayer::PausedState);
  // Inside the bar's range of 0 to 2000, with 500 ms of clip left to play after the release.
  const int dragged = 1500;
  bar_->setValue(dragged);
  SendMouse(QEvent::MouseButtonRelease);
  // Exactly two actions: moving the bar by setValue between press and release sends none of its
  // own.
  EXPECT_EQ(OwnerActions(), (QStringList{down, QStringLiteral("media_track_up*1500")}));
  EXPECT_TRUE(media->SyncTimer().isActive());
  EXPECT_EQ(media->Player().playbackState(), QMediaPlayer::PlayingState);
  EXPECT_TRUE(WaitFor([&] { return media->Player().position() >= dragged; })) << media->Player().position();
}

TEST_F(MediaTest, PausingTwiceResumesButTheBarWaitsForPlay) {
  TSkMedia* media = PlayingClip();
  Run(QStringLiteral("media_pause*clip"));
  EXPECT_EQ(media->Player().playbackState(), QMediaPlayer::PausedState);
  EXPECT_FALSE(media->SyncTimer().isActive());
  Run(QStringLiteral("media_pause*clip"));
  EXPECT_EQ(media->Player().playbackState(), QMediaPlayer::PlayingState);
  EXPECT_FALSE(media->SyncTimer().isActive());
  // Both values are noted while the timer is off: the bar should stay where it is, the player
  // should move on from here.
  const int barAtResume = bar_->value();
  const qint64 positionAtResume = media->Player().position();
  // The player has to advance by two sync intervals before the bar is compared. A timer left
  // running would have moved the bar in that stretch; comparing at once would prove nothing.
  ASSERT_TRUE(WaitFor([&] { return media->Player().position() > positionAtResume + 2 * TSkMedia::kSyncIntervalMs; }));
  EXPECT_EQ(bar_->value(), barAtResume);
  Run(QStringLiteral("media_play*clip"));
  EXPECT_TRUE(media->SyncTimer().isActive());
  // Passing the position at resume, rather than just moving, shows that the bar catches up with
  // the player and does not carry on from its old value.
  EXPECT_TRUE(WaitFor([&] { return bar_->value() > positionAtResume; }));
  EXPECT_TRUE(messages_.Texts().isEmpty()) << Shown(messages_.Texts());
}

TEST_F(MediaTest, PlayAfterTheEndStartsFromTheBeginning) {
  dir_.Write(QStringLiteral("short.wav"), SilentWav(300));
  TSkMedia* media = BuildPlayer(QStringLiteral("short.wav"));
  ASSERT_TRUE(WaitFor([&] { return media->Player().mediaStatus() == QMediaPlayer::EndOfMedia; }));
  Run(QStringLiteral("media_play*clip"));
  EXPECT_EQ(media->Player().playbackState(), QMediaPlayer::PlayingState);
  // The upper bound is what proves the restart: a player still at the end of the 300 ms clip would
  // stand above 250.
  EXPECT_TRUE(WaitFor([&] { return media->Player().position() > 0 && media->Player().position() < 250; }))
      << media->Player().position();
  EXPECT_TRUE(WaitFor([&] { return media->Player().mediaStatus() == QMediaPlayer::EndOfMedia; }));
  EXPECT_TRUE(messages_.Texts().isEmpty()) << Shown(messages_.Texts());
}

TEST_F(MediaTest, MediaLoadPlaysANameTheDiskDoesNotHoldFromThePack) {
  const QByteArray wav = SilentWav(kClipMs);
  for (const bool scrambled : {false, true}) {
    QBuffer pack;
    pack.open(QIODevice::ReadWrite);
    PackWriter writer(pack);
    // Stored in lower case and loaded below as Content\Packed.wav, so the lookup in the pack has
    // to ignore case, for the plain entry and the scrambled one alike.
    ASSERT_TRUE(writer.Add("content\\packed.wav", wav, scrambled ? kPackFlagScrambled : 0));
    // Has to come before pack.data() is read, so that the bytes written to disk are a finished
    // pack.
    ASSERT_TRUE(writer.Finish());
    OpenTestPack(pack.data());
    Build({QStringLiteral("[bar]"), QStringLiteral("type=track_bar"), QStringLiteral("[clip]"),
           QStringLiteral("type=media"), QStringLiteral("track_bar=bar")});
    Run(QStringLiteral("media_load*clip*Content\\Packed.wav"));
    TSkMedia* media = Get<TSkMedia>(QStringLiteral("clip"));
    // The name is kept in the spelling of the command, not in that of the pack entry.
    EXPECT_EQ(media->FileName(), QStringLiteral("Content\\Packed.wav"));
    EXPECT_TRUE(WaitFor([&] { return Get<TSkTrackBar>(QStringLiteral("bar"))->maximum() == kClipMs; }))
        << "scrambled " << scrambled;
    EXPECT_TRUE(messages_.Texts().isEmpty()) << Shown(messages_.Texts());
    // Lets go of this round's structure before the next round overwrites and reopens
    // interface.dat.
    stract_.reset();
  }
}

TEST_F(MediaTest, AClipThatCannotBeOpenedIsReportedOnceAndLeavesNothingOpen) {
  struct Case {
    const char* what;
    const char* file;  // written unless null
    QByteArray bytes;
    QString message;
    bool playerReason;  // the player's own words follow the message
  };
  // The cut clip keeps 20 bytes: RIFF, its size, WAVE, the fmt tag and the chunk length. The file
  // thus starts like a sound but holds none of its format fields.
  const Case cases[] = {
      {"missing", nullptr, {}, QStringLiteral("Не найден файл nowhere.wav"), false},
      {"empty", "empty.wav", {}, QStringLiteral("Не удалось открыть файл мультимедиа empty.wav: "), true},
      {"cut inside its header", "cut.wav", SilentWav(kClipMs).left(20),
       QStringLiteral("Не удалось открыть файл мультимедиа cut.wav: "), true},
      {"not media", "text.wav", QByteArray("This is a text, not a sound.\r\n").repeated(40),
       QStringLiteral("Не удалось открыть файл мультимедиа text.wav: "), true},
  };
  for (const Case& c : cases) {
    const QString name = c.file ? QString::fromLatin1(c.file) : QStringLiteral("nowhere.wav");
    if (c.file) dir_.Write(name, c.bytes);
    // Cleared before the build, because the load key runs during it and may already report the
    // error.
    messages_.Clear();
    TSkMedia* media = BuildPlayer(name);
    ASSERT_TRUE(WaitFor([&] { return !messages_.Texts().isEmpty(); })) << c.what;
    // Give the player the time to report any further errors of the same clip.
    WaitForCondition([] { return false; }, 300);
    ASSERT_EQ(messages_.Texts().size(), 1) << c.what << ' ' << Shown(messages_.Texts());
    EXPECT_TRUE(messages_.Texts().front().startsWith(c.message)) << c.what << ' ' << Shown(messages_.Texts());
    // Together with startsWith this covers both kinds: a message no longer than the prefix must
    // equal it, as for the missing file, and a longer one has the player's reason after it.
    EXPECT_EQ(messages_.Texts().front().size() > c.message.size(), c.playerReason) << c.what;
    EXPECT_FALSE(media->IsOpen()) << c.what;
    EXPECT_TRUE(media->Player().source().isEmpty()) << c.what;
    EXPECT_FALSE(media->SyncTimer().isActive()) << c.what;
  }
}

TEST_F(MediaTest, PlayAndPauseWithNothingOpenSaySoAndStopIsQuiet) {
  BuildPlayer(QString());
  for (const char* command : {"media_play*clip", "media_pause*clip"}) {
    // The comparison below takes the whole list, so each command needs to start from an empty one.
    messages_.Clear();
    Run(QString::fromLatin1(command));
    EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("Нет открытого файла мультимедиа")}) << command;
  }
  messages_.Clear();
  Run(QStringLiteral("media_stop*clip"));
  EXPECT_TRUE(messages_.Texts().isEmpty()) << Shown(messages_.Texts());
  EXPECT_EQ(bar_->value(), 0);
}

}  // namespace
