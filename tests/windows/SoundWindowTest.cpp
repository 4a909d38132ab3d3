// The sound window: its label of plays left, its play button and the media player behind it.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "WindowsFixture.h"
#include "controls/skLabel.h"
#include "controls/skSpeedButton.h"
#include "structure/skUseStract.h"
#include "windows/uSound.h"

namespace {

// Keeps Qt's event loop turning for about ms milliseconds, so timers and queued signals are
// delivered while a test waits outside a window's own exec.
void RunEvents(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Stands in for the real player by noting each path it is asked to play. It holds only a reference
// to the list, so the list must outlive the player.
class RecordingPlayer : public ISoundPlayer {
 public:
  explicit RecordingPlayer(QStringList& played) : played_(played) {}
  void Play(const QString& diskFile) override { played_.append(diskFile); }

 private:
  QStringList& played_;
};

class SoundWindow : public WindowsFixture {
 protected:
  void SetUp() override {
    WindowsFixture::SetUp();
    // The caption is a template: a number, a word and an escaped percent sign, so 2 plays give
    // "Осталось: 2 раза (100%)". The file is written before the window is made, so it is there
    // whenever the window reads it.
    WriteCourseFile("struct_sound.txt",
                    "[frmSound]\ntype=form\nwidth=300\nheight=140\n\n"
                    "[label_sound]\ntype=label\nleft=10\ntop=10\nwidth=280\nheight=20\n"
                    "caption=Осталось: %d %s (100%%)\n\n"
                    "[but_play]\ntype=sp_button\nleft=10\ntop=60\nwidth=100\nheight=30\naction=play*ignored//"
                    "form_close\n");
    window = std::make_unique<TfrmSound>();
    window->SetPlayer(std::make_unique<RecordingPlayer>(played));
  }
  QString Caption() { return window->Structure().Get<TSkLabel>("label_sound")->FullCaption(); }
  TSkSpeedButton* PlayButton() { return window->Structure().Get<TSkSpeedButton>("but_play"); }

  // Declared before window, so it is destroyed after the window and the player that refers to it.
  QStringList played;
  std::unique_ptr<TfrmSound> window;
};

TEST_F(SoundWindow, TheLabelTellsThePlaysLeftFromTheTemplateTakenOnce) {
  struct Case {
    int plays;
    const char* caption;
    bool playEnabled;
  };
  // All cases run on one window in this order. Were the template read back from the label, the
  // second case would find no %d left in it. Zero leaves the word empty, hence two spaces, and
  // disables the button; 5 must enable it again.
  const Case cases[] = {{2, "Осталось: 2 раза (100%)", true},
                        {1, "Осталось: 1 раз (100%)", true},
                        {0, "Осталось: 0  (100%)", false},
                        {5, "Осталось: 5 раза (100%)", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plays);
    window->SetPlaysLeft(c.plays);
    window->UpdateSoundLabel();
    EXPECT_EQ(Caption(), QString::fromUtf8(c.caption));
    EXPECT_EQ(PlayButton()->isEnabled(), c.playEnabled);
  }
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
}

TEST_F(SoundWindow, PlayStartsTheFileCountsThePlayAndClosesTheWindow) {
  window->SetFileName(dir.Path() + "sound.wav");
  window->SetPlaysLeft(2);
  window->UpdateSoundLabel();
  // Queued before exec, because exec blocks; the zero timer fires once the window's own loop runs.
  QTimer::singleShot(0, [this] { window->Structure().ControlEvent(PlayButton()); });
  window->exec();  // returns only when the play closed it
  EXPECT_EQ(played, QStringList{dir.Path() + "sound.wav"});
  EXPECT_EQ(window->PlaysLeft(), 1);
  // The test does not update the label after the play, so the step from 2 to 1 comes from the play
  // command itself.
  EXPECT_EQ(Caption(), QStringLiteral("Осталось: 1 раз (100%)"));
  EXPECT_FALSE(window->isVisible());
}

TEST_F(SoundWindow, OtherCommandsAreIgnored) {
  window->SetFileName(dir.Path() + "sound.wav");
  window->SetPlaysLeft(2);
  // The play that follows the unknown command must not run either: the list stays empty and the
  // count stays at 2.
  window->Structure().RunAction("stop//play");
  EXPECT_TRUE(played.isEmpty());
  EXPECT_EQ(window->PlaysLeft(), 2);
  EXPECT_TRUE(messages.Texts().isEmpty());
}

// The real player on files it cannot play: the learner is told, nothing breaks.
TEST_F(SoundWindow, TheMediaPlayerReportsAFileItCannotPlay) {
  struct Case {
    const char* name;
    QByteArray bytes;  // empty: the file is not written
  };
  // The length 24 is given because the bytes contain NULs, at which a plain C string would end.
  const Case cases[] = {{"missing.wav", {}},
                        {"noise.wav", QByteArray("RIFF\x10\x00\x00\x00WAVEjunkjunkjunk", 24)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.Clear();
    const QString file = dir.Path() + QString::fromLatin1(c.name);
    if (!c.bytes.isEmpty()) dir.Write(QString::fromLatin1(c.name), c.bytes);
    const std::unique_ptr<ISoundPlayer> player = MakeMediaSoundPlayer();
    player->Play(file);
    // The error may arrive through the event loop after Play returns, so the test polls in steps
    // of 20 ms and gives up after 10 seconds.
    QElapsedTimer waited;
    waited.start();
    while (messages.Texts().isEmpty() && waited.elapsed() < 10000) RunEvents(20);
    RunEvents(300);  // a second error of the same play stays unshown
    // Asserted rather than expected, since the next check reads the first message and needs one to
    // exist.
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(
        messages.Texts().first().startsWith(QStringLiteral("Не удалось воспроизвести звук ") + file + ": "))
        << messages.Texts().first().toStdString();
  }
}

}  // namespace
