/*
 * Builds small movies in memory as a header and a list of tags, and packs finished movie files
 * into their compressed forms. Each clip starts from EmptyClip, which supplies the stage and
 * background; the caller then sets the frame count and appends, frame by frame, the actions
 * followed by the ShowFrame that ends the frame. Compression works on written bytes, not on the
 * tag list, so a clip has to go through WriteSwfMovie before CompressedClip. Encoder failures
 * surface as std::runtime_error.
 */
#include "SwfClips.h"

#include <lzma.h>
#include <zlib.h>

#include <QtEndian>
#include <stdexcept>

#include "pack/SwfWriter.h"

namespace {

constexpr qsizetype kFileHeaderBytes = 8;
constexpr qsizetype kLzmaPropertiesBytes = 5;
constexpr qsizetype kLzmaAloneHeaderBytes = 13;  // the properties and the 8-byte inflated size

QByteArray ZlibStream(QByteArrayView data) {
  // compressBound gives the worst-case size, so one call has room enough; compress then overwrites
  // size with the bytes used, and the buffer is trimmed to it.
  uLongf size = compressBound(uLong(data.size()));
  QByteArray out(qsizetype(size), '\0');
  if (compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
               uLong(data.size())) != Z_OK)
    throw std::runtime_error("zlib compress failed");
  out.resize(qsizetype(size));
  return out;
}

// The .lzma file of the data: properties, inflated size, stream.
QByteArray LzmaAlone(QByteArrayView data) {
  lzma_options_lzma options;
  lzma_lzma_preset(&options, 6);
  lzma_stream stream = LZMA_STREAM_INIT;
  if (lzma_alone_encoder(&stream, &options) != LZMA_OK) throw std::runtime_error("lzma encoder failed");
  // The encoder gets a single call, so the whole result must fit: 1000 bytes of input get 1000 +
  // 500 + 1024 = 2524. A buffer that fills up ends with a status other than LZMA_STREAM_END and
  // throws.
  QByteArray out(data.size() + data.size() / 2 + 1024, '\0');
  stream.next_in = reinterpret_cast<const uint8_t*>(data.data());
  stream.avail_in = size_t(data.size());
  stream.next_out = reinterpret_cast<uint8_t*>(out.data());
  stream.avail_out = size_t(out.size());
  const lzma_ret status = lzma_code(&stream, LZMA_FINISH);
  out.resize(out.size() - qsizetype(stream.avail_out));
  // Comes before the status check so that the encoder's memory is released on failure too.
  lzma_end(&stream);
  if (status != LZMA_STREAM_END) throw std::runtime_error("lzma compress failed");
  return out;
}

}  // namespace

RSwfMovie EmptyClip(quint8 version) {
  RSwfMovie movie;
  movie.header.version = version;
  // Bounds are in twips, 20 to a pixel, the horizontal pair first; the rate is 8.8 fixed point, so
  // 12 becomes 3072.
  movie.header.frameSize = {0, 550 * 20, 0, 400 * 20};
  movie.header.frameRate = 12 << 8;
  movie.tags.append(SetBackgroundColorTag(qRgb(255, 255, 255)));
  return movie;
}

RSwfMovie FrameCallClip(int frames, quint8 version) {
  RSwfMovie movie = EmptyClip(version);
  movie.header.frameCount = quint16(frames);
  // Four frames give nine tags: the background, then four pairs. With 0 frames just the background
  // remains.
  for (int frame = 0; frame < frames; ++frame) {
    const SwfActions actions = SwfActions()
                                   .Push({"lastFrame", frame})
                                   .SetVariable()
                                   .FsCommand(QStringLiteral("frame"), QString::number(frame));
    movie.tags.append(DoActionTag(actions));
    movie.tags.append(ShowFrameTag());
  }
  return movie;
}

RSwfMovie FsCommandClip(const QString& command, const QString& arguments, quint8 version) {
  RSwfMovie movie = EmptyClip(version);
  movie.header.frameCount = 1;
  movie.tags.append(DoActionTag(SwfActions().FsCommand(command, arguments).Stop()));
  movie.tags.append(ShowFrameTag());
  return movie;
}

RSwfMovie ButtonClip(const QString& command, const QString& arguments, quint8 version) {
  constexpr quint16 kShape = 1, kButton = 2, kDepth = 1;
  const QPoint topLeft(kButtonAreaLeft * kSwfTwipsPerPixel, kButtonAreaTop * kSwfTwipsPerPixel);
  const QSize size(kButtonAreaWidth * kSwfTwipsPerPixel, kButtonAreaHeight * kSwfTwipsPerPixel);
  constexpr quint8 kEveryState = kSwfButtonUp | kSwfButtonOver | kSwfButtonDown | kSwfButtonHit;
  RSwfMovie movie = EmptyClip(version);
  movie.header.frameCount = 1;
  // Definitions precede their use: the button refers to the shape's id, and the placement to the
  // button's.
  movie.tags.append(DefineShapeTag(kShape, SwfShape::Rectangle(topLeft, size, qRgb(0x20, 0x60, 0xc0))));
  movie.tags.append(DefineButtonTag(kButton, {{kEveryState, kShape, kDepth, {}}},
                                    SwfActions().FsCommand(command, arguments)));
  movie.tags.append(PlaceObjectTag(kDepth, kButton, {}));
  movie.tags.append(DoActionTag(SwfActions().FsCommand(QStringLiteral("shown"), {}).Stop()));
  movie.tags.append(ShowFrameTag());
  return movie;
}

QByteArray CompressedClip(const QByteArray& fws, SwfCompression compression) {
  const QByteArrayView body = QByteArrayView(fws).sliced(kFileHeaderBytes);
  // The first eight bytes stay uncompressed, and their length field keeps the inflated size; just
  // the first signature letter changes. The input needs at least these eight bytes.
  QByteArray out = fws.first(kFileHeaderBytes);
  switch (compression) {
    case SwfCompression::None:
      return fws;
    case SwfCompression::Zlib:
      out[0] = 'C';
      return out + ZlibStream(body);
    case SwfCompression::Lzma: {
      // ZWS: the header, the compressed length, the LZMA properties, the stream without the size
      // the .lzma header carries.
      const QByteArray alone = LzmaAlone(body);
      // The length counts the stream without the properties: 113 bytes from the encoder leave a
      // stream of 100, and the file takes 8 + 4 + 5 + 100 = 117.
      const QByteArray stream = alone.sliced(kLzmaAloneHeaderBytes);
      out[0] = 'Z';
      QByteArray length(4, '\0');
      qToLittleEndian<quint32>(quint32(stream.size()), length.data());
      return out + length + alone.first(kLzmaPropertiesBytes) + stream;
    }
  }
  return fws;
}
