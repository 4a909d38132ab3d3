#pragma once
// Flash clips for tests: movies of a few frames whose actions the host can observe, and their
// compressed forms.
#include <QByteArray>
#include <QString>

#include "pack/SwfMovie.h"

// A 550 × 400 stage at 12 frames per second with a white background and no frames yet.
RSwfMovie EmptyClip(quint8 version);
// Frames 0 to frames − 1, each setting lastFrame to its number and running fscommand("frame", its
// number) before it shows.
RSwfMovie FrameCallClip(int frames, quint8 version = 8);
// One frame that runs fscommand(command, arguments).
RSwfMovie FsCommandClip(const QString& command, const QString& arguments, quint8 version = 8);
// One frame showing a button over the middle of the stage, kButtonArea, that runs
// fscommand(command, arguments) when clicked; the frame runs fscommand("shown") and stops.
inline constexpr int kButtonAreaLeft = 150, kButtonAreaTop = 100, kButtonAreaWidth = 250,
                     kButtonAreaHeight = 200;
RSwfMovie ButtonClip(const QString& command, const QString& arguments, quint8 version = 8);

// The FWS file as CWS (zlib) or ZWS (LZMA); None gives it unchanged.
QByteArray CompressedClip(const QByteArray& fws, SwfCompression compression);
