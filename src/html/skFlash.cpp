#include "html/skFlash.h"

#include "platform/DiskNames.h"
#include "platform/Drives.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "structure/skUseStract.h"
#include "util/uUtils.h"

namespace {

const QString kViewerKey = QStringLiteral("\\Software\\Ordal\\Pupilbench");
const QString kViewerValue = QStringLiteral("ViewFlash");

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

}  // namespace

TSkFlash::ShellOpenSeam TSkFlash::ShellOpen(OpenWithShell);
TSkFlash::DriveKindSeam TSkFlash::DriveKind(DriveKindOf);

TSkFlash::TSkFlash(QWidget* parent) : TFlashPlayer(parent) {
  syncTimer_.setInterval(kSyncIntervalMs);
  connect(&syncTimer_, &QTimer::timeout, this, &TSkFlash::SyncTrackBar);
  onFSCommand = [this](const QString& command, const QString& arguments) {
    SendAction(command + QLatin1Char('*') + arguments);
  };
  onMovieState = [this](const RMovieState& state) { FollowMovie(state); };
}

// The file that plays is the one looked for: the name under the program folder, found on the disk
// whatever the case of its letters.
void TSkFlash::LoadMovie(const QString& name) {
  if (name.isEmpty()) return;
  const QString diskFile = platform::FindDiskFile(ResolveProgramPath(name));
  if (diskFile.isEmpty()) {
    platform::ShowMessage(platform::MessageKind::Plain, QStringLiteral("Не найден файл ") + name);
    return;
  }
  fileName_ = name;
  diskFile_ = diskFile;
  PlayMovie(diskFile, loop_);
  if (trackBar_) syncTimer_.start();
}

void TSkFlash::PlayFlash() { Play(); }

// From the frame before the current one, as the original player resumed, never before the first; a
// movie without the frame-control helper has no known frame and plays on where it stopped.
void TSkFlash::PauseFlash() {
  const RMovieState& movie = MovieState();
  if (movie.playing)
    Stop();
  else if (!movie.frameControl)
    Play();
  else
    GotoFrameAndPlay(std::max(0, movie.currentFrame - 1));
}

void TSkFlash::StopFlash() { GotoFrame(0); }

void TSkFlash::SetLoopOn(bool on) {
  loop_ = on;
  SetLoop(on);
}

void TSkFlash::ViewExternally() {
  if (diskFile_.isEmpty() || DriveKind(ProgramFolder()) == platform::kDriveCdRom) return;
  const std::optional<QString> viewer = platform::RegistryStore::User().ReadString(kViewerKey, kViewerValue);
  if (viewer)
    ShellOpen(*viewer, Quoted(diskFile_) + QLatin1Char(' ') + Quoted(QString::number(MovieState().currentFrame)),
              QStringLiteral("open"));
  else
    ShellOpen(diskFile_, QString(), QStringLiteral("open"));
}

void TSkFlash::LinkTrackBar(TSkTrackBar* bar) {
  LinkPlayerTrackBar(trackBar_, bar, this, &TSkFlash::TrackDown, &TSkFlash::TrackUp);
}

void TSkFlash::SyncTrackBar() { RequestState(); }

// The frame count arrives once the movie's header is read; the position with every tick's answer, when
// the movie's helper can tell it.
void TSkFlash::FollowMovie(const RMovieState& state) {
  if (!trackBar_) return;
  if (state.totalFrames > 0) trackBar_->setMaximum(state.totalFrames);
  if (state.frameControl && syncTimer_.isActive() && trackBar_->isEnabled()) trackBar_->setValue(state.currentFrame);
}

void TSkFlash::TrackDown() {
  syncTimer_.stop();
  Stop();
}

void TSkFlash::TrackUp() {
  GotoFrameAndPlay(std::max(0, trackBar_->value() - 1));
  syncTimer_.start();
  SendAction(QStringLiteral("flash_track*") + QString::number(MovieState().currentFrame));
}

void TSkFlash::SendAction(const QString& text) {
  if (!OnAction) return;
  RHelpAction action;
  action.action = text;
  OnAction(action);
}

const KeyTable<TSkFlash>& TSkFlash::Keys() {
  using T = TSkFlash;
  static const KeyTable<T> keys = {
      {QStringLiteral("anchor"), AnchorKey<T>},
      {QStringLiteral("track_bar"),
       [](T& f, TSkStract& s, const QString& v) { f.LinkTrackBar(s.Get<TSkTrackBar>(v)); }},
      {QStringLiteral("loop"), [](T& f, TSkStract&, const QString& v) { f.SetLoopOn(ParseBool(v, false)); }},
      {QStringLiteral("load"), [](T& f, TSkStract&, const QString& v) { f.LoadMovie(v); }},
  };
  return keys;
}

void TSkFlash::ApplyKey(TSkStract& stract, const QString& key, const QString& value) {
  RunKey(Keys(), *this, stract, key, value);
}

QVariantMap TSkFlash::DumpFacts() const {
  return {{QStringLiteral("file"), fileName_},
          {QStringLiteral("loop"), loop_},
          {QStringLiteral("player"), Installed()}};
}
