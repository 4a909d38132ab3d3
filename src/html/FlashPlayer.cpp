#include "html/FlashPlayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QResizeEvent>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "html/PageBridge.h"
#include "html/PlayerScheme.h"

// The player page with its channel. Calls made before the page's script has started wait for it.
class TPlayerPage : public QWebEnginePage {
 public:
  TPlayerPage() : QWebEnginePage(PlayerProfile()), channel_(new QWebChannel(this)), bridge_(new TPlayerBridge(this)) {
    channel_->registerObject(QString::fromLatin1(TPlayerBridge::kChannelName), bridge_);
    setWebChannel(channel_);
    setBackgroundColor(Qt::transparent);
    // A movie's sound starts with the movie, as the learner who opened the lesson expects.
    settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    bridge_->onReady = [this] { Started(); };
    load(PlayerPageUrl());
  }

  TPlayerBridge& Bridge() { return *bridge_; }

 protected:
  // The player's notes are of no use to the learner; its errors are kept.
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                const QString& source) override {
    if (level == ErrorMessageLevel)
      qWarning("Flash player page: %s (%s:%d)", qPrintable(message), qPrintable(source), line);
  }

 public:

  void Run(const QString& script) {
    if (started_)
      runJavaScript(script);
    else
      waiting_.append(script);
  }

  // The page goes back to the shelf without its movie and without a player to call.
  void Release() {
    Run(ScriptCall(QStringLiteral("flashPlayer"), QStringLiteral("reset")));
    bridge_->onState = nullptr;
    bridge_->onFSCommand = nullptr;
    bridge_->onFailure = nullptr;
  }

 private:
  void Started() {
    started_ = true;
    for (const QString& script : std::exchange(waiting_, {})) runJavaScript(script);
  }

  QWebChannel* channel_;
  TPlayerBridge* bridge_;
  bool started_ = false;
  QStringList waiting_;
};

namespace {

// The page of the last player closed, kept for the next.
QPointer<TPlayerPage>& ShelvedPage() {
  static QPointer<TPlayerPage> page;
  return page;
}

TPlayerPage* TakePage() {
  if (TPlayerPage* page = ShelvedPage()) {
    ShelvedPage() = nullptr;
    return page;
  }
  return new TPlayerPage;
}

void ShelvePage(TPlayerPage* page) {
  // Clean-up routines run last first: registered once a page exists, this one runs before the
  // engine's own, which lets the profile go.
  static const bool clearedAtExit = [] {
    qAddPostRoutine([] { delete ShelvedPage().data(); });
    return true;
  }();
  Q_UNUSED(clearedAtExit);
  page->Release();
  if (ShelvedPage())
    delete page;
  else
    ShelvedPage() = page;
}

int IntOf(const QVariantMap& map, const char* key) { return qRound(map.value(QLatin1String(key)).toDouble()); }

bool BoolOf(const QVariantMap& map, const char* key) { return map.value(QLatin1String(key)).toBool(); }

}  // namespace

void TPlayerBridge::pageReady() {
  if (onReady) onReady();
}

void TPlayerBridge::movieState(const QVariantMap& state) {
  if (onState)
    onState(IntOf(state, "movie"), {IntOf(state, "current"), IntOf(state, "total"), BoolOf(state, "playing"), BoolOf(state, "loop"),
             BoolOf(state, "helper")});
}

void TPlayerBridge::fsCommand(int load, const QString& command, const QString& arguments) {
  if (onFSCommand) onFSCommand(load, command, arguments);
}

void TPlayerBridge::movieFailed(int load, const QString& reason) {
  if (onFailure) onFailure(load, reason);
}

TFlashPlayer::TFlashPlayer(QWidget* parent) : QWidget(parent) {
  // The area is the player's, movie or not: what lies under it does not show through.
  setAutoFillBackground(true);
  if (!FlashPlayerInstalled()) {
    ShowMissingPlayer();
    return;
  }
  viewer_ = new QWebEngineView(this);
  // The engine's own menu opens on a right click with Shift even when the movie's is off.
  viewer_->setContextMenuPolicy(Qt::NoContextMenu);
  page_ = TakePage();
  page_->Bridge().onState = [this](int load, const RMovieState& state) {
    if (load == load_) TakeState(state);
  };
  page_->Bridge().onFSCommand = [this](int load, const QString& command, const QString& arguments) {
    if (load == load_) TakeFSCommand(command, arguments);
  };
  page_->Bridge().onFailure = [this](int load, const QString& reason) {
    if (load == load_) qWarning("Flash movie not played: %s", qPrintable(reason));
  };
  viewer_->setPage(page_);
}

TFlashPlayer::~TFlashPlayer() {
  if (page_) ShelvePage(page_);
}

void TFlashPlayer::ShowMissingPlayer() {
  missingLabel_ = new QLabel(
      QStringLiteral("Проигрыватель Flash не найден: ") + QDir::toNativeSeparators(FlashDriverFolder()), this);
  missingLabel_->setAlignment(Qt::AlignCenter);
  missingLabel_->setWordWrap(true);
}

void TFlashPlayer::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (viewer_) viewer_->setGeometry(rect());
  if (missingLabel_) missingLabel_->setGeometry(rect());
}

void TFlashPlayer::Call(const QString& function, const QVariantList& arguments) {
  if (page_) page_->Run(ScriptCall(QStringLiteral("flashPlayer"), function, arguments));
}

void TFlashPlayer::PlayMovie(const QString& diskFile, bool loop) {
  static int lastLoad = 0;
  load_ = ++lastLoad;
  state_ = {};
  state_.playing = true;  // the page's player starts a movie at once
  state_.loop = loop;
  Call(QStringLiteral("load"), {PlayerMovieUrl(diskFile).toString(QUrl::FullyEncoded),
                                QVariantMap{{QStringLiteral("id"), load_},
                                            {QStringLiteral("loop"), loop},
                                            {QStringLiteral("maxCommandChars"), kMaxCommandChars}}});
}

void TFlashPlayer::Play() {
  state_.playing = true;
  Call(QStringLiteral("play"));
}

void TFlashPlayer::Stop() {
  state_.playing = false;
  Call(QStringLiteral("stop"));
}

void TFlashPlayer::GotoFrame(int frame) {
  state_.currentFrame = frame;
  state_.playing = false;
  Call(QStringLiteral("gotoFrame"), {frame});
}

void TFlashPlayer::GotoFrameAndPlay(int frame) {
  state_.currentFrame = frame;
  state_.playing = true;
  Call(QStringLiteral("gotoFrameAndPlay"), {frame});
}

void TFlashPlayer::SetLoop(bool on) {
  state_.loop = on;
  Call(QStringLiteral("setLoop"), {on});
}

void TFlashPlayer::RequestState() { Call(QStringLiteral("report")); }

void TFlashPlayer::TakeState(const RMovieState& state) {
  state_ = state;
  if (onMovieState) onMovieState(state_);
}

// A movie is outside input: a command past the bound is refused whole rather than run cut short.
void TFlashPlayer::TakeFSCommand(const QString& command, const QString& arguments) {
  if (command.size() + arguments.size() > kMaxCommandChars) {
    qWarning("FSCommand of more than %lld characters refused: %s", static_cast<long long>(kMaxCommandChars),
             qPrintable(command.left(64)));
    return;
  }
  if (onFSCommand) onFSCommand(command, arguments);
}
