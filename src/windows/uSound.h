// TfrmSound, the sound window: shows how many plays of a question's sound are left and starts one play.
#pragma once
#include <QString>
#include <memory>

#include "structure/CommandTable.h"
#include "structure/skCommand.h"
#include "structure/skForm.h"

class TSkStract;

// What plays a sound file from the disk; playing goes on after the window has closed.
class ISoundPlayer {
 public:
  virtual ~ISoundPlayer() = default;
  // Opens the file and starts playing it; whatever played before stops.
  virtual void Play(const QString& diskFile) = 0;
};

// The media player on the audio output; a file that cannot be played is reported in a message.
std::unique_ptr<ISoundPlayer> MakeMediaSoundPlayer();

class TfrmSound : public TSkForm {
  Q_OBJECT
 public:
  explicit TfrmSound(QWidget* owner = nullptr);
  ~TfrmSound() override;

  // The media player by default.
  void SetPlayer(std::unique_ptr<ISoundPlayer> player);
  // The disk file the next play opens.
  void SetFileName(const QString& diskFile) { fileName_ = diskFile; }
  const QString& FileName() const { return fileName_; }
  int PlaysLeft() const { return playsLeft_; }
  void SetPlaysLeft(int plays) { playsLeft_ = plays; }
  void UpdateSoundLabel();

  TSkStract& Structure() const { return *stract_; }
  // The commands the window's owner callback runs, for the course checker.
  static QStringList CommandNames();

 private:
  void FormCreate();
  static const TCommandTable<TfrmSound>& Commands();
  void HandleSoundCommand(const RHelpAction& action);
  // Uses up one play, plays the file and closes the window.
  void Play();

  std::unique_ptr<TSkStract> stract_;
  std::unique_ptr<ISoundPlayer> player_;
  QString fileName_;
  int playsLeft_ = 0;
  QString captionTemplate_;
};
