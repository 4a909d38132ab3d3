#pragma once
// TSkMedia, the media player of structure files: a sound or video clip played from the disk (a name
// the disk does not hold plays from the content pack), moving the track bar it links. The object is
// the video area of its parent control: it fills the parent and shows itself while the clip has video.
// Positions and lengths, the linked bar's included, are in milliseconds.
#include <QAudioOutput>
#include <QIODevice>
#include <QMediaPlayer>
#include <QPointer>
#include <QTimer>
#include <QVideoWidget>
#include <functional>
#include <memory>

#include "controls/ControlKeys.h"
#include "controls/skTrackBar.h"

class TSkMedia : public QVideoWidget, public ISkControl {
  Q_OBJECT
 public:
  static constexpr Kind kKind = Kind::Media;
  static constexpr int kSyncIntervalMs = 300;

  explicit TSkMedia(QWidget* parent);
  ~TSkMedia() override;

  // The engine binds it to DoAction.
  std::function<void(const RHelpAction&)> OnAction;

  QString FileName() const { return fileName_; }
  TSkTrackBar* TrackBar() const { return trackBar_; }
  const QTimer& SyncTimer() const { return syncTimer_; }
  const QMediaPlayer& Player() const { return player_; }
  // A clip is open: loaded and not failed since.
  bool IsOpen() const { return open_; }

  // The name is taken under the program folder; the clip starts playing.
  void LoadMedia(const QString& name);
  void PlayMedia();
  // Pauses playing media and resumes paused media; the bar stops following either way.
  void PauseMedia();
  void StopMedia();
  void LinkTrackBar(TSkTrackBar* bar);
  // The timer's tick: the bar follows the player.
  void SyncTrackBar();

  void ApplyKey(TSkStract& stract, const QString& key, const QString& value) override;
  // The keys of the kind, known without a control.
  static const KeyTable<TSkMedia>& Keys();
  std::optional<RHelpAction> EventAction(TSkStract&) override { return std::nullopt; }
  QVariantMap DumpFacts() const override;

 private:
  // False when the name is found neither on the disk nor in the pack.
  bool OpenSource(const QString& name);
  void CloseMedia();
  // The player's first error of a clip is shown, and the clip is closed.
  void ReportError(const QString& reason);
  // True when a clip is open; otherwise the learner is told that none is.
  bool CheckOpen() const;
  void SetRangeFromLength(qint64 lengthMs);
  void TrackDown();
  void TrackUp();
  void SendTrackAction(const QString& command);

  QString fileName_;
  QPointer<TSkTrackBar> trackBar_;
  QTimer syncTimer_;
  // Declared before the player, which reads it, so that it outlives the player.
  std::unique_ptr<QIODevice> packSource_;
  QAudioOutput audio_;
  QMediaPlayer player_;
  bool open_ = false;
};
