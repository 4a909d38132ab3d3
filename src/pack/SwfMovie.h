#pragma once
// Flash movie files: the header (FWS plain, CWS zlib, ZWS LZMA), the body inflated, the tags walked
// with every length checked against the end, and the movie written back as a plain FWS file.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// More than any course clip inflates to; a bigger movie is refused before it is inflated.
inline constexpr quint32 kMaxSwfBytes = 64 * 1024 * 1024;

enum class SwfError {
  None,
  Truncated,           // the file ends inside its header, its body or its compressed stream
  BadSignature,        // not "FWS", "CWS" or "ZWS"
  TooLarge,            // the header's file length is over kMaxSwfBytes
  LengthMismatch,      // the header's file length disagrees with what the body holds
  InflateFailed,       // the compressed body is no zlib or LZMA stream we can read
  TagPastEnd,          // a tag's length runs past the end of the movie
  NoFrames,            // frame count 0: nothing to play or control
  FrameCountMismatch,  // fewer ShowFrame tags than the header's frame count (65535 of old tools)
  UnsupportedVersion,  // a version the frame control does not serve (below 6)
  ActionScript3,       // the movie runs ActionScript 3, which does not run the frame control's actions
  UrlTooLong,          // the URL a wrapper is to load the movie from
};
// The message a learner or author is shown for the error.
QString SwfErrorText(SwfError error);

enum class SwfCompression { None, Zlib, Lzma };

// The stage in twips (1/20 pixel).
struct RSwfRect {
  qint32 xMin = 0;
  qint32 xMax = 0;
  qint32 yMin = 0;
  qint32 yMax = 0;
  bool operator==(const RSwfRect&) const = default;
};

struct RSwfHeader {
  SwfCompression compression = SwfCompression::None;
  quint8 version = 0;
  quint32 fileLength = 0;  // of the inflated file, header included
  RSwfRect frameSize;
  quint16 frameRate = 0;  // 8.8 fixed point frames per second
  quint16 frameCount = 0;
};

// Tag codes the program reads or writes.
enum SwfTagCode : quint16 {
  kSwfEnd = 0,
  kSwfShowFrame = 1,
  kSwfDefineShape = 2,
  kSwfSetBackgroundColor = 9,
  kSwfDoAction = 12,
  kSwfPlaceObject2 = 26,
  kSwfDefineButton2 = 34,
  kSwfFileAttributes = 69,
};

struct RSwfTag {
  quint16 code = 0;
  QByteArray body;
  // A short tag written with the long header stays so: some tags must have it whatever their length.
  bool longHeader = false;
  bool operator==(const RSwfTag&) const = default;
};

// The movie without its End tag, which writing adds.
struct RSwfMovie {
  RSwfHeader header;
  QList<RSwfTag> tags;
};

template <typename T>
struct RSwfResult {
  T value{};
  SwfError error = SwfError::None;
  bool Ok() const { return error == SwfError::None; }
};

// The header alone: only its first bytes are inflated.
RSwfResult<RSwfHeader> ReadSwfHeader(QByteArrayView file);
// The whole movie. The walk ends at the End tag or at the end of the body; bytes the header's file
// length leaves out are ignored.
RSwfResult<RSwfMovie> ReadSwfMovie(QByteArrayView file);

// The tag record: its header (short below 63 bytes unless longHeader) and body.
QByteArray SwfTagBytes(const RSwfTag& tag);
// The RECT record in the fewest bits that hold its values.
QByteArray SwfRectBytes(const RSwfRect& rect);
// The movie as a plain FWS file, its file length recomputed and an End tag after its tags.
QByteArray WriteSwfMovie(const RSwfMovie& movie);
