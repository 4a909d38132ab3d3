#pragma once
// TFlashPlayer, the host of the Flash player: a view of the player page that a player takes over from
// the last one closed (the player's WebAssembly is compiled once per page), the movie's state as the
// page reports it, and the movie's FSCommand calls. Frames count from 0.
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <functional>

class QWebEngineView;
class TPlayerPage;

struct RMovieState {
  int currentFrame = 0;
  int totalFrames = 0;
  bool playing = false;
  bool loop = false;
  // The movie carries the frame-control helper; without it the current frame stays 0 and only the
  // first frame can be gone to.
  bool frameControl = false;
  bool operator==(const RMovieState&) const = default;
};

// The object the player page's script calls. Every call names the load of the movie it comes from, so
// that what a page still had on its way when it changed hands reaches nobody.
class TPlayerBridge : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  static constexpr char kChannelName[] = "player";

  std::function<void()> onReady;
  std::function<void(int load, const RMovieState&)> onState;
  std::function<void(int load, const QString& command, const QString& arguments)> onFSCommand;
  std::function<void(int load, const QString& reason)> onFailure;

 public slots:
  void pageReady();
  void movieState(const QVariantMap& state);
  void fsCommand(int load, const QString& command, const QString& arguments);
  void movieFailed(int load, const QString& reason);
};

class TFlashPlayer : public QWidget {
  Q_OBJECT
 public:
  // An FSCommand whose command and arguments are longer together is refused.
  static constexpr qsizetype kMaxCommandChars = 64 * 1024;

  explicit TFlashPlayer(QWidget* parent = nullptr);
  ~TFlashPlayer() override;

  // False when the driver folder holds no player: the area then shows why, and the operations
  // below do nothing.
  bool Installed() const { return page_ != nullptr; }
  QWebEngineView* Viewer() const { return viewer_; }
  const RMovieState& MovieState() const { return state_; }

  // The movie starts playing.
  void PlayMovie(const QString& diskFile, bool loop);
  void Play();
  void Stop();
  void GotoFrame(int frame);
  void GotoFrameAndPlay(int frame);
  void SetLoop(bool on);
  // Asks the page for the movie's state; it arrives through onMovieState.
  void RequestState();

  std::function<void(const QString& command, const QString& arguments)> onFSCommand;
  std::function<void(const RMovieState& state)> onMovieState;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowMissingPlayer();
  void Call(const QString& function, const QVariantList& arguments = {});
  void TakeState(const RMovieState& state);
  void TakeFSCommand(const QString& command, const QString& arguments);

  QWebEngineView* viewer_ = nullptr;
  QLabel* missingLabel_ = nullptr;
  TPlayerPage* page_ = nullptr;
  int load_ = 0;  // the movie's load, unique in the program
  RMovieState state_;
};
