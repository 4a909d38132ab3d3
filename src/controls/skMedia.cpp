/*
 * Plays one clip at a time from a disk file or, failing that, from a pack device, and keeps an
 * optional track bar in step with it. LoadMedia closes the old clip, finds a source and starts
 * playing; length, errors and the presence of video come back later as player signals. open_ gates
 * playing, pausing, seeking and error reports. While syncTimer_ runs, the bar follows the player;
 * while the user holds the bar, the timer rests and the bar's value sets the position on release.
 */
#include "controls/skMedia.h"

#include <QDir>
#include <QUrl>
#include <limits>

#include "pack/PackDevice.h"
#include "platform/DiskNames.h"
#include "platform/Messages.h"
#include "structure/skUseStract.h"
#include "util/uUtils.h"

TSkMedia::TSkMedia(QWidget* parent) : QVideoWidget(parent) {
  SetAlign(this, TAlign::Client);
  // Hidden until the player reports video, so a sound clip never covers the parent.
  hide();
  syncTimer_.setInterval(kSyncIntervalMs);
  connect(&syncTimer_, &QTimer::timeout, this, &TSkMedia::SyncTrackBar);
  player_.setAudioOutput(&audio_);
  player_.setVideoOutput(this);
  connect(&player_, &QMediaPlayer::errorOccurred, this,
          [this](QMediaPlayer::Error, const QString& reason) { ReportError(reason); });
  connect(&player_, &QMediaPlayer::durationChanged, this, &TSkMedia::SetRangeFromLength);
  connect(&player_, &QMediaPlayer::hasVideoChanged, this, &QWidget::setVisible);
}

TSkMedia::~TSkMedia() { CloseMedia(); }

void TSkMedia::LoadMedia(const QString& name) {
  if (name.isEmpty()) return;
  fileName_ = name;
  // The old clip is closed before the search, so a name that is not found leaves no clip open,
  // though fileName_ already holds the new name.
  CloseMedia();
  if (!OpenSource(name)) {
    platform::ShowMessage(platform::MessageKind::Plain, QStringLiteral("Не найден файл ") + name);
    return;
  }
  // Set once a source is in place and before playing starts, since ReportError ignores errors
  // while this is false.
  open_ = true;
  if (trackBar_) syncTimer_.start();
  player_.play();
}

bool TSkMedia::OpenSource(const QString& name) {
  const QString path = ResolveProgramPath(name);
  const QString diskFile = platform::FindDiskFile(path);
  if (!diskFile.isEmpty()) {
    player_.setSource(QUrl::fromLocalFile(QDir::fromNativeSeparators(diskFile)));
    return true;
  }
  packSource_ = OpenPackDevice(path);
  if (!packSource_) return false;
  // The name tells the player's type finder what the bytes may be.
  player_.setSourceDevice(packSource_.get(), QUrl::fromLocalFile(QDir::fromNativeSeparators(path)));
  return true;
}

void TSkMedia::CloseMedia() {
  syncTimer_.stop();
  open_ = false;
  player_.stop();
  // The player must let go of its source before packSource_ is destroyed, as it may be reading
  // from that device.
  player_.setSource(QUrl());
  packSource_.reset();
}

void TSkMedia::ReportError(const QString& reason) {
  if (!open_) return;
  // Closing comes before the message, so further errors from the same clip find open_ false and
  // stay silent.
  CloseMedia();
  platform::ShowMessage(platform::MessageKind::Warning,
                        QStringLiteral("Не удалось открыть файл мультимедиа %1: %2").arg(fileName_, reason));
}

bool TSkMedia::CheckOpen() const {
  if (!open_) platform::ShowMessage(platform::MessageKind::Warning, QStringLiteral("Нет открытого файла мультимедиа"));
  return open_;
}

void TSkMedia::PlayMedia() {
  if (!CheckOpen()) return;
  syncTimer_.start();
  // A clip that has played to its end starts again from the beginning: the player rewinds by itself.
  player_.play();
}

void TSkMedia::PauseMedia() {
  if (!CheckOpen()) return;
  syncTimer_.stop();
  if (player_.playbackState() == QMediaPlayer::PlayingState)
    player_.pause();
  else if (player_.playbackState() == QMediaPlayer::PausedState)
    player_.play();
}

void TSkMedia::StopMedia() {
  // Unlike PlayMedia and PauseMedia, this gives no warning without a clip; the bar goes back to 0
  // either way.
  syncTimer_.stop();
  // Stopping puts the player back to the beginning.
  if (open_) player_.stop();
  if (trackBar_) trackBar_->setValue(0);
}

void TSkMedia::LinkTrackBar(TSkTrackBar* bar) {
  LinkPlayerTrackBar(trackBar_, bar, this, &TSkMedia::TrackDown, &TSkMedia::TrackUp);
}

void TSkMedia::SyncTrackBar() {
  // The minimum is taken in 64 bits before the cast: position 5000 on a bar ending at 4000 gives
  // 4000.
  if (trackBar_) trackBar_->setValue(static_cast<int>(std::min<qint64>(player_.position(), trackBar_->maximum())));
}

// The length arrives from the player some time after the load.
void TSkMedia::SetRangeFromLength(qint64 lengthMs) {
  // A length of 0, as after the source is cleared, leaves the bar's range alone. Lengths beyond
  // the int range are capped at its largest value.
  if (trackBar_ && lengthMs > 0)
    trackBar_->setMaximum(static_cast<int>(std::min<qint64>(lengthMs, std::numeric_limits<int>::max())));
}

// The player is paused rather than stopped, which would put it back to the beginning.
void TSkMedia::TrackDown() {
  // Without this, the next tick would pull the bar away from the user's hand.
  syncTimer_.stop();
  if (open_) player_.pause();
  SendTrackAction(QStringLiteral("media_track_down"));
}

void TSkMedia::TrackUp() {
  if (open_) {
    // The position moves before the timer starts, so that a tick does not set the bar back to the
    // old place. Playing resumes even if the clip was paused before the drag.
    player_.setPosition(trackBar_->value());
    syncTimer_.start();
    player_.play();
  }
  SendTrackAction(QStringLiteral("media_track_up"));
}

void TSkMedia::SendTrackAction(const QString& command) {
  if (!OnAction) return;
  RHelpAction action;
  // A bar released at 1500 sends "media_track_up*1500".
  action.action = command + QLatin1Char('*') + QString::number(trackBar_->value());
  OnAction(action);
}

const KeyTable<TSkMedia>& TSkMedia::Keys() {
  using T = TSkMedia;
  static const KeyTable<T> keys = {
      {QStringLiteral("anchor"), AnchorKey<T>},
      {QStringLiteral("load"), [](T& m, TSkStract&, const QString& v) { m.LoadMedia(v); }},
      {QStringLiteral("track_bar"),
       [](T& m, TSkStract& s, const QString& v) { m.LinkTrackBar(s.Get<TSkTrackBar>(v)); }},
  };
  return keys;
}

void TSkMedia::ApplyKey(TSkStract& stract, const QString& key, const QString& value) {
  RunKey(Keys(), *this, stract, key, value);
}

QVariantMap TSkMedia::DumpFacts() const {
  return {{QStringLiteral("file"), fileName_}, {QStringLiteral("open"), open_}};
}
