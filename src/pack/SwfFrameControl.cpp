#include "pack/SwfFrameControl.h"

#include <algorithm>

#include "pack/SwfWriter.h"

namespace {

constexpr quint8 kFirstHelperVersion = 8;   // ExternalInterface
constexpr quint8 kFirstWrappedVersion = 6;  // _lockroot
constexpr char kStateClip[] = "pbFrameControl";
constexpr char kChildClip[] = "movie";
// Far above the depths a timeline places its objects at, so that the movie never replaces it.
constexpr int kStateClipDepth = 1048000;
constexpr int kChildClipDepth = 1;
constexpr quint8 kActionScript3Flag = 0x08;  // of the FileAttributes tag's first byte

// _root
SwfActions Root() { return SwfActions().Push({"_root"}).GetVariable(); }
// _root.pbFrameControl: the helper's state (loop, playing, seen) and its frame watcher.
SwfActions State() { return Root().Push({kStateClip}).GetMember(); }
SwfActions Value(const SwfValue& value) { return SwfActions().Push({value}); }
SwfActions Variable(const char* name) { return SwfActions().Push({name}).GetVariable(); }
// state.name = value
SwfActions SetState(const char* name, const SwfActions& value) {
  return State().Push({name}).Then(value).SetMember();
}
SwfActions StateMember(const char* name) { return State().Push({name}).GetMember(); }
// _root.createEmptyMovieClip(name, depth)
SwfActions CreateClip(const char* name, int depth) {
  return SwfActions().Push({depth, name, 2}).Then(Root()).Push({"createEmptyMovieClip"}).CallMethod().Pop();
}
// flash.external.ExternalInterface.addCallback(name, null, function (parameters) { body })
SwfActions AddCallback(const char* name, const QStringList& parameters, const SwfActions& body) {
  return SwfActions()
      .DefineFunction({}, parameters, body)
      .Push({nullptr, name, 3})
      .Then(Variable("flash"))
      .Push({"external"})
      .GetMember()
      .Push({"ExternalInterface"})
      .GetMember()
      .Push({"addCallback"})
      .CallMethod()
      .Pop();
}

// The actions of the helper around the clip it controls: the movie's _root, or the wrapper's child.
class HelperActions {
 public:
  explicit HelperActions(bool wrapper) : wrapper_(wrapper) {}

  // if (!_root.pbFrameControl) { the state clip, its watcher, the callbacks and the call that tells the
  // host }: frame 1 runs again each time the movie comes back to it.
  SwfActions Setup() const {
    const SwfActions setup =
        CreateClip(kStateClip, kStateClipDepth)
            .Then(SetState("loop", Value(false)))
            .Then(Moved(true))  // a movie starts playing
            .Then(SetState("onEnterFrame", SwfActions().DefineFunction({}, {}, Watcher())))
            .Then(Callbacks())
            .FsCommand(QString::fromLatin1(kFrameControlReady), {});
    return State().Unless(setup);
  }

  // if (!state.loop) { stop here }
  SwfActions LoopStop() const { return StateMember("loop").Unless(StopHere()); }

  // _root.createEmptyMovieClip("movie", 1); _root.movie._lockroot = true; the helper;
  // _root.movie.loadMovie(url); stop();
  SwfActions Wrapper(const QString& url) const {
    return CreateClip(kChildClip, kChildClipDepth)
        .Then(Target())
        .Push({"_lockroot", true})
        .SetMember()
        .Then(Setup())
        .Then(CallTarget("loadMovie", Value(url), 1))
        .Stop();
  }

 private:
  // _root, or _root.movie
  SwfActions Target() const {
    SwfActions target = Root();
    if (wrapper_) target.Push({kChildClip}).GetMember();
    return target;
  }
  SwfActions TargetMember(const char* name) const { return Target().Push({name}).GetMember(); }
  SwfActions CurrentFrame() const { return TargetMember("_currentframe"); }

  // target.method(arguments), its result dropped; the arguments are pushed last first.
  SwfActions CallTarget(const char* method, const SwfActions& arguments, int count) const {
    return SwfActions(arguments).Push({count}).Then(Target()).Push({method}).CallMethod().Pop();
  }

  // After the host moved the clip: state.playing = playing; state.seen = target._currentframe, so
  // that the watcher does not take the move for playing.
  SwfActions Moved(bool playing) const {
    return SetState("playing", Value(playing)).Then(SetState("seen", CurrentFrame()));
  }
  // target.stop(); moved, not playing
  SwfActions StopHere() const { return CallTarget("stop", {}, 0).Then(Moved(false)); }

  // Number(n) + 1: the frame the host counts from 0 as ActionScript counts it from 1
  static SwfActions FrameArgument() { return Variable("n").ToNumber().Increment(); }

  // The wrapper's child cannot carry the stop at its last frame, so the wrapper stops it there:
  // if (target._currentframe == target._totalframes) { if (!state.loop) { stop here } }
  SwfActions WrapperLastFrameStop() const {
    if (!wrapper_) return {};
    return CurrentFrame().Then(TargetMember("_totalframes")).Equals2().When(LoopStop());
  }

  // Every frame: var f = target._currentframe; state.playing = f != state.seen; state.seen = f;
  // and in the wrapper: if (state.playing) { the stop at the last frame }
  SwfActions Watcher() const {
    SwfActions watcher =
        SwfActions()
            .Push({"f"})
            .Then(CurrentFrame())
            .DefineLocal()
            .Then(SetState("playing", Variable("f").Then(StateMember("seen")).Equals2().Not()))
            .Then(SetState("seen", Variable("f")));
    if (wrapper_) watcher.Then(StateMember("playing")).When(WrapperLastFrameStop());
    return watcher;
  }

  SwfActions Callbacks() const {
    // gotoFrame(n): target.gotoAndStop(Number(n) + 1); moved, not playing
    const SwfActions gotoFrame = CallTarget("gotoAndStop", FrameArgument(), 1).Then(Moved(false));
    // gotoFrameAndPlay(n): target.gotoAndPlay(Number(n) + 1); moved, playing; the wrapper stops at the
    // last frame as the frame's own stop does in a movie that carries it
    const SwfActions gotoFrameAndPlay =
        CallTarget("gotoAndPlay", FrameArgument(), 1).Then(Moved(true)).Then(WrapperLastFrameStop());
    // playMovie(): target.play(); state.playing = true
    const SwfActions playMovie = CallTarget("play", {}, 0).Then(SetState("playing", Value(true)));
    // setLoop(on): state.loop = !!on
    const SwfActions setLoop = SetState("loop", Variable("on").Not().Not());
    return AddCallback("gotoFrame", {QStringLiteral("n")}, gotoFrame)
        .Then(AddCallback("gotoFrameAndPlay", {QStringLiteral("n")}, gotoFrameAndPlay))
        .Then(AddCallback("stopMovie", {}, StopHere()))
        .Then(AddCallback("playMovie", {}, playMovie))
        .Then(AddCallback("setLoop", {QStringLiteral("on")}, setLoop))
        .Then(AddCallback("movieInfo", {}, MovieInfo()));
  }

  // return (target._currentframe - 1) + "," + target._totalframes + "," + Number(state.playing) + ","
  //        + Number(state.loop);
  SwfActions MovieInfo() const {
    return CurrentFrame()
        .Decrement()
        .Push({","})
        .Add2()
        .Then(TargetMember("_totalframes"))
        .Add2()
        .Push({","})
        .Add2()
        .Then(StateMember("playing"))
        .ToNumber()
        .Add2()
        .Push({","})
        .Add2()
        .Then(StateMember("loop"))
        .ToNumber()
        .Add2()
        .Return();
  }

  bool wrapper_;
};

// Where the n-th ShowFrame (from 1) stands among the tags; -1 when there are fewer.
qsizetype ShowFrameIndex(const QList<RSwfTag>& tags, int n) {
  int seen = 0;
  for (qsizetype i = 0; i < tags.size(); ++i)
    if (tags[i].code == kSwfShowFrame && ++seen == n) return i;
  return -1;
}

bool RunsActionScript3(const QList<RSwfTag>& tags) {
  return std::any_of(tags.begin(), tags.end(), [](const RSwfTag& tag) {
    return tag.code == kSwfFileAttributes && !tag.body.isEmpty() &&
           (quint8(tag.body[0]) & kActionScript3Flag);
  });
}

SwfError ControlError(const RSwfMovie& movie) {
  if (movie.header.frameCount == 0) return SwfError::NoFrames;
  if (ShowFrameIndex(movie.tags, movie.header.frameCount) < 0) return SwfError::FrameCountMismatch;
  if (movie.header.version < kFirstWrappedVersion) return SwfError::UnsupportedVersion;
  if (RunsActionScript3(movie.tags)) return SwfError::ActionScript3;
  return SwfError::None;
}

// The movie with the helper before its first ShowFrame and the stop before the ShowFrame of its
// last frame (the header's frame count: a player shows no frame beyond it).
QByteArray WithHelper(RSwfMovie movie) {
  const HelperActions helper(false);
  movie.tags.insert(ShowFrameIndex(movie.tags, 1), DoActionTag(helper.Setup()));
  movie.tags.insert(ShowFrameIndex(movie.tags, movie.header.frameCount), DoActionTag(helper.LoopStop()));
  return WriteSwfMovie(movie);
}

// One frame of version 8 of the original's stage, rate and background that loads the original.
QByteArray Wrapper(const RSwfMovie& original, const QString& url) {
  RSwfMovie wrapper;
  wrapper.header = original.header;
  wrapper.header.version = kFirstHelperVersion;
  wrapper.header.frameCount = 1;
  const auto background = std::find_if(original.tags.begin(), original.tags.end(),
                                       [](const RSwfTag& tag) { return tag.code == kSwfSetBackgroundColor; });
  if (background != original.tags.end()) wrapper.tags.append(*background);
  wrapper.tags.append(DoActionTag(HelperActions(true).Wrapper(url)));
  wrapper.tags.append(ShowFrameTag());
  return WriteSwfMovie(wrapper);
}

}  // namespace

RSwfResult<RFrameControl> AddFrameControl(QByteArrayView file, const QString& originalUrl) {
  RSwfResult<RSwfMovie> read = ReadSwfMovie(file);
  if (!read.Ok()) return {{}, read.error};
  const SwfError error = ControlError(read.value);
  if (error != SwfError::None) return {{}, error};
  RFrameControl control;
  control.totalFrames = read.value.header.frameCount;
  control.loadsOriginal = read.value.header.version < kFirstHelperVersion;
  if (!control.loadsOriginal) {
    control.movie = WithHelper(std::move(read.value));
  } else {
    if (originalUrl.toUtf8().size() > kMaxOriginalUrlBytes) return {{}, SwfError::UrlTooLong};
    control.movie = Wrapper(read.value, originalUrl);
  }
  return {control, SwfError::None};
}
