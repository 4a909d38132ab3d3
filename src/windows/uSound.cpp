/*
 * Counts down the plays a sound has left and hands its file to a replaceable player. The caller
 * sets the file name and the count and then calls UpdateSoundLabel, since the setters leave the
 * caption and the button as they were. A play command from the structure reaches Play through the
 * command table; it uses up one play, starts the player and closes the window.
 */
#include "windows/uSound.h"

#include <QAudioOutput>
#include <QDir>
#include <QMediaPlayer>
#include <QUrl>

#include "controls/skLabel.h"
#include "controls/skSpeedButton.h"
#include "platform/Messages.h"
#include "structure/CommandTable.h"
#include "structure/skUseStract.h"

namespace {

class TMediaSoundPlayer : public ISoundPlayer {
 public:
  TMediaSoundPlayer() {
    player_.setAudioOutput(&output_);
    QObject::connect(&player_, &QMediaPlayer::errorOccurred, &player_,
                     [this](QMediaPlayer::Error, const QString& reason) { Report(reason); });
  }
  void Play(const QString& diskFile) override {
    player_.stop();
    // The name and the flag change before the new source is set, so an error raised while opening
    // it is reported, and under the new name.
    file_ = diskFile;
    reported_ = false;
    player_.setSource(QUrl::fromLocalFile(diskFile));
    player_.play();
  }

 private:
  // The player may give several errors for one file; the learner hears of the first.
  void Report(const QString& reason) {
    if (reported_) return;
    reported_ = true;
    platform::ShowMessage(
        platform::MessageKind::Warning,
        QStringLiteral("Не удалось воспроизвести звук %1: %2").arg(QDir::toNativeSeparators(file_), reason));
  }
  // Declared before the player and so destroyed after it: the player keeps a pointer to this
  // output.
  QAudioOutput output_;
  QMediaPlayer player_;
  QString file_;
  bool reported_ = false;
};

QString PlaysWord(int plays) {
  if (plays == 1) return QStringLiteral("раз");
  if (plays > 1) return QStringLiteral("раза");
  return {};
}

// The caption template's "%d" gets the number and its "%s" the word, each in the order they come;
// "%%" is one "%".
QString FormatPlaysCaption(const QString& format, int plays, const QString& word) {
  QString text;
  bool numberUsed = false;
  bool wordUsed = false;
  for (qsizetype i = 0; i < format.size(); ++i) {
    // A null next marks the last character, so a "%" at the very end is copied as it stands.
    const QChar next = i + 1 < format.size() ? format[i + 1] : QChar();
    if (format[i] != QLatin1Char('%') || next.isNull()) {
      text += format[i];
      continue;
    }
    // With 2 plays and the word "раза", "%d %s" becomes "2 раза"; a second "%d" fails this test
    // and stays in the text.
    if (next == QLatin1Char('d') && !numberUsed) {
      text += QString::number(plays);
      numberUsed = true;
    } else if (next == QLatin1Char('s') && !wordUsed) {
      text += word;
      wordUsed = true;
    } else if (next == QLatin1Char('%')) {
      text += QLatin1Char('%');
    } else {
      // Copies just the "%"; the character after it gets its own turn in the loop.
      text += format[i];
      continue;
    }
    // Passes over the character that followed the "%", already dealt with.
    ++i;
  }
  return text;
}

}  // namespace

std::unique_ptr<ISoundPlayer> MakeMediaSoundPlayer() { return std::make_unique<TMediaSoundPlayer>(); }

TfrmSound::TfrmSound(QWidget* owner) : TSkForm(owner) {
  setObjectName(QStringLiteral("frmSound"));
  FormCreate();
}

TfrmSound::~TfrmSound() = default;

void TfrmSound::FormCreate() {
  stract_ = std::make_unique<TSkStract>(this, QStringLiteral("struct_sound.txt"));
  stract_->SetBuiltInStructure(QStringLiteral(":/builtin/struct_sound.txt"));
  stract_->LoadStructure();
  stract_->SetOwnerCallback([this](const RHelpAction& action) { HandleSoundCommand(action); });
}

void TfrmSound::SetPlayer(std::unique_ptr<ISoundPlayer> player) { player_ = std::move(player); }

void TfrmSound::UpdateSoundLabel() {
  if (auto* play = stract_->Get<TSkSpeedButton>(QStringLiteral("but_play")))
    play->setEnabled(playsLeft_ != 0);
  auto* label = stract_->Get<TSkLabel>(QStringLiteral("label_sound"));
  if (!label) return;
  // The template is kept from the first call, because the next line overwrites the label and its
  // placeholders with finished text.
  if (captionTemplate_.isEmpty()) captionTemplate_ = label->FullCaption();
  label->SetFullCaption(FormatPlaysCaption(captionTemplate_, playsLeft_, PlaysWord(playsLeft_)));
}

// Only play is the window's own; other commands are ignored.
const TCommandTable<TfrmSound>& TfrmSound::Commands() {
  static const TCommandTable<TfrmSound> commands{UnknownCommand::Ignore,
                                                 {{QStringLiteral("play"), [](TfrmSound& w) { w.Play(); }}}};
  return commands;
}

QStringList TfrmSound::CommandNames() { return Commands().Names(); }

void TfrmSound::HandleSoundCommand(const RHelpAction& action) { Commands().Run(*this, action); }

void TfrmSound::Play() {
  // Counted before the refresh, so the label shows what remains after this play.
  --playsLeft_;
  UpdateSoundLabel();
  // Made at the first play unless SetPlayer gave one, and kept for later plays.
  if (!player_) player_ = MakeMediaSoundPlayer();
  player_->Play(fileName_);
  close();
}
