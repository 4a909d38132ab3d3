#pragma once
// The frame control added to a Flash movie before it is served: a small ActionScript 2 helper that
// registers ExternalInterface callbacks the host calls to control the movie's frames.
//
// The callbacks, each registered with ExternalInterface.addCallback(name, null, function):
//   gotoFrame(n)         go to frame n (0 is the first) and stop
//   gotoFrameAndPlay(n)  go to frame n and play
//   stopMovie(), playMovie()
//   setLoop(on)          looping on or off; off at start, and then the movie stops at its last frame
//   movieInfo()          "current,total,playing,loop": current from 0, playing and loop as 0 or 1
// ActionScript 2 cannot tell whether a clip plays, so the helper keeps a flag: the callbacks and the
// stop at the last frame set it, and every frame it is set again from whether the current frame moved.
// Once the callbacks are registered the helper calls fscommand(kFrameControlReady, ""), so that the host
// can set the loop within the first frame, before the stop at the last frame depends on it; the host
// keeps that call to itself.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "pack/SwfMovie.h"

// The command of the helper's fscommand that says it is there (the player page knows it by this name).
inline constexpr char kFrameControlReady[] = "pbFrameControl";

// Longer than any URL the program serves a movie under.
inline constexpr qsizetype kMaxOriginalUrlBytes = 4096;

struct RFrameControl {
  // Version 8 and later: the movie itself, inflated, with the helper before its first ShowFrame
  // and the stop before its last. Versions 6 and 7: a version 8 wrapper that loads the original
  // movie from the URL the caller gave and controls it.
  QByteArray movie;
  bool loadsOriginal = false;  // the movie is the wrapper: the original must be served at that URL
  quint16 totalFrames = 0;     // the frame count of the original's header
};

// The movie to serve in place of the file, or why the file cannot be controlled (the caller then
// plays it unchanged or shows SwfErrorText).
RSwfResult<RFrameControl> AddFrameControl(QByteArrayView file, const QString& originalUrl);
