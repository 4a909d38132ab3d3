#pragma once
// TSkFlash, the Flash player of structure files: a movie played from the disk, moving the track bar it
// links, its FSCommand calls run as action strings; the movie can be opened in a program of the
// learner's. The object may be the master of other objects. Frames count from 0.
#include <QPointer>
#include <QTimer>
#include <functional>
#include <optional>

#include "controls/ControlKeys.h"
#include "controls/skTrackBar.h"
#include "html/FlashPlayer.h"
#include "platform/Seam.h"

class TSkFlash : public TFlashPlayer, public ISkControl {
  Q_OBJECT
 public:
  static constexpr Kind kKind = Kind::Flash;
  static constexpr int kSyncIntervalMs = 600;

  explicit TSkFlash(QWidget* parent);

  // The engine binds it to DoAction.
  std::function<void(const RHelpAction&)> OnAction;

  QString FileName() const { return fileName_; }
  TSkTrackBar* TrackBar() const { return trackBar_; }
  const QTimer& SyncTimer() const { return syncTimer_; }
  bool Loop() const { return loop_; }

  // The name is taken under the program folder; the movie starts playing. A name the disk does not
  // hold is reported and changes nothing.
  void LoadMovie(const QString& name);
  void PlayFlash();
  // Stops a playing movie; a stopped one plays on from the frame before.
  void PauseFlash();
  // Stops at the first frame.
  void StopFlash();
  void SetLoopOn(bool on);
  // Opens the movie in the program the registry value "ViewFlash" names, at the frame shown, or in the
  // file's own program; nothing from a CD-ROM.
  void ViewExternally();
  void LinkTrackBar(TSkTrackBar* bar);
  // The timer's tick: the bar follows the movie once the page has told where it is.
  void SyncTrackBar();

  void ApplyKey(TSkStract& stract, const QString& key, const QString& value) override;
  // The keys of the kind, known without a control.
  static const KeyTable<TSkFlash>& Keys();
  std::optional<RHelpAction> EventAction(TSkStract&) override { return std::nullopt; }
  QVariantMap DumpFacts() const override;

  using ShellOpenSeam =
      platform::Seam<bool(const QString& file, const QString& parameters, const QString& verb)>;
  using DriveKindSeam = platform::Seam<int(const QString& path)>;
  static ShellOpenSeam ShellOpen;  // OpenWithShell
  static DriveKindSeam DriveKind;  // DriveKindOf

 private:
  void FollowMovie(const RMovieState& state);
  void TrackDown();
  void TrackUp();
  void SendAction(const QString& text);

  QString fileName_;
  QString diskFile_;
  QPointer<TSkTrackBar> trackBar_;
  QTimer syncTimer_;
  bool loop_ = false;
};
