/*
 * Turns the bytes of a Flash file into a header and a list of tags, and turns such a list back
 * into bytes. Each step of reading needs the one before: the first eight bytes give the
 * compression and the stated length, that length limits how much of the body is inflated, the
 * start of the body gives stage, rate and frame count, and the tags follow. Zlib and LZMA share
 * one loop, which is handed the decoder call to make. Errors travel back as values in the result,
 * and the first one ends the reading.
 */
#include "pack/SwfMovie.h"

#include <lzma.h>
// Input the inflater only reads is const.
#define ZLIB_CONST
#include <zlib.h>

#include <QScopeGuard>
#include <algorithm>

#include "pack/SwfBits.h"
#include "pack/SwfBytes.h"

namespace {

constexpr qsizetype kFileHeaderBytes = 8;  // signature, version, file length
constexpr qsizetype kZwsHeaderBytes = 17;  // then the compressed length and the 5 LZMA properties
constexpr qsizetype kLzmaPropertiesBytes = 5;
constexpr qsizetype kMaxRectBytes = 17;                        // 5 + 4 × 31 bits
constexpr qsizetype kMaxMovieHeaderBytes = kMaxRectBytes + 4;  // the RECT, frame rate and count
constexpr qsizetype kInflateChunk = 256 * 1024;
// A file, its compressed stream included, is never much longer than what it inflates to.
constexpr qsizetype kMaxFileBytes = 2 * qsizetype(kMaxSwfBytes);
// The most memory the LZMA decoder may take for its dictionary.
constexpr quint64 kLzmaMemoryLimit = 128 * 1024 * 1024;
// 63 in the six length bits means that a 32-bit length follows, so 62 is the longest body a short
// header can state.
constexpr quint16 kShortTagMaxLength = 0x3e;
constexpr quint16 kLongTagMark = 0x3f;

// What one decoder call came to, in terms common to both libraries. More does not promise
// progress; Drain finds that out from the byte counts.
enum class StepResult { More, StreamEnd, Failed };

// Runs a decoder's step over the input until `limit` bytes are out or its stream ends; a stream
// that stops giving bytes before either is truncated (input used up) or unreadable.
template <typename Stream, typename Step>
RSwfResult<QByteArray> Drain(Stream& stream, QByteArrayView input, qsizetype limit, Step step) {
  RSwfResult<QByteArray> result;
  QByteArray& out = result.value;
  stream.next_in = reinterpret_cast<decltype(stream.next_in)>(input.data());
  stream.avail_in = decltype(stream.avail_in)(input.size());
  // The output grows by chunks, so a false length in the header does not reserve its full size up
  // front. With a limit of 300000 the first pass offers 262144 bytes and, if they are filled, the
  // second offers 37856.
  while (out.size() < limit) {
    const qsizetype before = out.size();
    const auto inBefore = stream.avail_in;
    out.resize(before + std::min(kInflateChunk, limit - before));
    // The resize may move the buffer, so the output pointer is set anew on each pass, while the
    // input pointer stays where the decoder left it.
    stream.next_out = reinterpret_cast<decltype(stream.next_out)>(out.data() + before);
    stream.avail_out = decltype(stream.avail_out)(out.size() - before);
    const StepResult status = step();
    out.resize(out.size() - qsizetype(stream.avail_out));
    if (status == StepResult::Failed) return {{}, SwfError::InflateFailed};
    // A stream may end short of the limit without an error here, so the callers check the size
    // they need.
    if (status == StepResult::StreamEnd) break;
    // A step may take input before it gives output, so both counts must stand still before the
    // stream is given up. This also keeps the loop from running forever.
    if (out.size() == before && stream.avail_in == inBefore)
      return {{}, stream.avail_in == 0 ? SwfError::Truncated : SwfError::InflateFailed};
  }
  return result;
}

RSwfResult<QByteArray> InflateZlib(QByteArrayView input, qsizetype limit) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return {{}, SwfError::InflateFailed};
  // Set up once the init has succeeded, so the decoder's memory is released on each way out.
  const auto end = qScopeGuard([&] { inflateEnd(&stream); });
  return Drain(stream, input, limit, [&] {
    const int status = inflate(&stream, Z_NO_FLUSH);
    if (status == Z_STREAM_END) return StepResult::StreamEnd;
    // Z_BUF_ERROR means that no progress was possible, not that the data is damaged. Passed on as
    // More, it lets Drain tell a truncated input from an unreadable one.
    return status == Z_OK || status == Z_BUF_ERROR ? StepResult::More : StepResult::Failed;
  });
}

// ZWS keeps the LZMA properties and the raw stream; the .lzma header the decoder reads is the
// properties and the inflated size, here "unknown" since the walk stops at the header's length.
RSwfResult<QByteArray> InflateLzma(QByteArrayView properties, QByteArrayView input, qsizetype limit) {
  // Holds 5 + 8 = 13 header bytes and then the stream. It has to live until Drain returns, as the
  // decoder reads from it by pointer.
  QByteArray alone = properties.toByteArray();
  alone.append(8, char(0xff));
  alone.append(input);
  lzma_stream stream = LZMA_STREAM_INIT;
  if (lzma_alone_decoder(&stream, kLzmaMemoryLimit) != LZMA_OK) return {{}, SwfError::InflateFailed};
  const auto end = qScopeGuard([&] { lzma_end(&stream); });
  return Drain(stream, alone, limit, [&] {
    const lzma_ret status = lzma_code(&stream, LZMA_RUN);
    if (status == LZMA_STREAM_END) return StepResult::StreamEnd;
    return status == LZMA_OK || status == LZMA_BUF_ERROR ? StepResult::More : StepResult::Failed;
  });
}

struct RFileStart {
  RSwfHeader header;
  qsizetype bodyLength = 0;  // of the inflated body after the first 8 bytes
};

RSwfResult<RFileStart> ReadFileStart(QByteArrayView file) {
  if (file.size() < kFileHeaderBytes) return {{}, SwfError::Truncated};
  RFileStart start;
  const QByteArrayView signature = file.first(3);
  if (signature == "FWS")
    start.header.compression = SwfCompression::None;
  else if (signature == "CWS")
    start.header.compression = SwfCompression::Zlib;
  else if (signature == "ZWS")
    start.header.compression = SwfCompression::Lzma;
  else
    return {{}, SwfError::BadSignature};
  start.header.version = quint8(file[3]);
  start.header.fileLength = SwfU32At(file, 4);
  // Comes before any inflating, because the stated length becomes the limit of the output.
  if (start.header.fileLength > kMaxSwfBytes || file.size() > kMaxFileBytes)
    return {{}, SwfError::TooLarge};
  // The length counts the eight header bytes, so a smaller one would make bodyLength negative.
  // Exactly 8 passes and leaves an empty body, which ReadMovieHeader refuses.
  if (start.header.fileLength < kFileHeaderBytes) return {{}, SwfError::LengthMismatch};
  start.bodyLength = qsizetype(start.header.fileLength) - kFileHeaderBytes;
  return {start, SwfError::None};
}

// The first `limit` bytes of the body, inflated.
RSwfResult<QByteArray> BodyBytes(QByteArrayView file, SwfCompression compression, qsizetype limit) {
  switch (compression) {
    case SwfCompression::None: {
      const QByteArrayView body = file.sliced(kFileHeaderBytes);
      if (body.size() < limit) return {{}, SwfError::Truncated};
      return {body.first(limit).toByteArray(), SwfError::None};
    }
    case SwfCompression::Zlib:
      return InflateZlib(file.sliced(kFileHeaderBytes), limit);
    case SwfCompression::Lzma: {
      if (file.size() < kZwsHeaderBytes) return {{}, SwfError::Truncated};
      const QByteArrayView stream = file.sliced(kZwsHeaderBytes);
      // The compressed length is at byte 8, the properties at 12 to 16 and the stream from 17 on.
      // Bytes after the stated length are left out.
      const quint32 compressedLength = SwfU32At(file, kFileHeaderBytes);
      if (compressedLength > quint64(stream.size())) return {{}, SwfError::Truncated};
      return InflateLzma(file.sliced(kFileHeaderBytes + 4, kLzmaPropertiesBytes),
                         stream.first(compressedLength), limit);
    }
  }
  return {{}, SwfError::BadSignature};
}

// Reads bits from the most significant of each byte on.
class BitReader {
 public:
  explicit BitReader(QByteArrayView bytes) : bytes_(bytes) {}
  quint32 Unsigned(int count) {
    quint32 value = 0;
    for (int i = 0; i < count; ++i, ++bit_)
      value = (value << 1) | ((quint8(bytes_[bit_ / 8]) >> (7 - bit_ % 8)) & 1u);
    return value;
  }
  // Fills the bits above with ones when the top bit read is set: for 101 in three bits, 5 |
  // 0xfffffff8 gives -3. Widths of 0 and 32 return early, as they would lead to a shift by -1 or
  // by 32, which C++ leaves undefined.
  qint32 Signed(int count) {
    const quint32 value = Unsigned(count);
    if (count == 0 || count == 32 || !(value >> (count - 1))) return qint32(value);
    return qint32(value | (~0u << count));
  }

 private:
  QByteArrayView bytes_;
  qsizetype bit_ = 0;
};

// Adding 7 rounds up to whole bytes, since the frame rate starts on a byte: 15-bit values take 65
// bits, so 72 / 8 = 9 bytes.
qsizetype RectBytes(int bitsPerValue) { return (5 + 4 * bitsPerValue + 7) / 8; }

// The RECT, frame rate and frame count at the start of the body; returns where the tags start.
RSwfResult<qsizetype> ReadMovieHeader(QByteArrayView body, RSwfHeader& header) {
  if (body.isEmpty()) return {0, SwfError::Truncated};
  // The width is in the top five bits: a first byte of 0x78 gives 15, so the rate is at byte 9,
  // the count at 11 and the tags start at 13.
  const int bits = quint8(body[0]) >> 3;
  const qsizetype rectBytes = RectBytes(bits);
  if (body.size() < rectBytes + 4) return {0, SwfError::Truncated};
  BitReader reader(body);
  reader.Unsigned(5);
  header.frameSize.xMin = reader.Signed(bits);
  header.frameSize.xMax = reader.Signed(bits);
  header.frameSize.yMin = reader.Signed(bits);
  header.frameSize.yMax = reader.Signed(bits);
  header.frameRate = SwfU16At(body, rectBytes);
  header.frameCount = SwfU16At(body, rectBytes + 2);
  return {rectBytes + 4, SwfError::None};
}

// The tags from `at` to the End tag or the end of the body.
RSwfResult<QList<RSwfTag>> ReadTags(QByteArrayView body, qsizetype at) {
  RSwfResult<QList<RSwfTag>> result;
  while (at < body.size()) {
    if (body.size() - at < 2) return {{}, SwfError::TagPastEnd};
    const quint16 codeAndLength = SwfU16At(body, at);
    at += 2;
    RSwfTag tag;
    // The code is in the upper ten bits and the length in the lower six: 0x0243 is tag 9 with a
    // body of 3 bytes.
    tag.code = codeAndLength >> 6;
    qint64 length = codeAndLength & kLongTagMark;
    tag.longHeader = length == kLongTagMark;
    if (tag.longHeader) {
      if (body.size() - at < 4) return {{}, SwfError::TagPastEnd};
      length = SwfU32At(body, at);
      at += 4;
    }
    if (length > body.size() - at) return {{}, SwfError::TagPastEnd};
    // Tested after the length, so an End tag that runs past the end is still refused. It stays out
    // of the list, because WriteSwfMovie adds its own.
    if (tag.code == kSwfEnd) break;
    // A deep copy, so that the tags outlive the inflated body.
    tag.body = body.sliced(at, length).toByteArray();
    at += length;
    result.value.append(std::move(tag));
  }
  return result;
}

}  // namespace

QString SwfErrorText(SwfError error) {
  switch (error) {
    case SwfError::None:
      return {};
    case SwfError::Truncated:
      return QStringLiteral("Файл ролика Flash обрезан");
    case SwfError::BadSignature:
      return QStringLiteral("Это не ролик Flash");
    case SwfError::TooLarge:
      return QStringLiteral("Ролик Flash больше %1 МБ").arg(kMaxSwfBytes / (1024 * 1024));
    case SwfError::LengthMismatch:
      return QStringLiteral("Длина ролика Flash не совпадает с его заголовком");
    case SwfError::InflateFailed:
      return QStringLiteral("Не удалось распаковать ролик Flash");
    case SwfError::TagPastEnd:
      return QStringLiteral("Ролик Flash повреждён: запись выходит за его конец");
    case SwfError::NoFrames:
      return QStringLiteral("В ролике Flash нет кадров");
    case SwfError::FrameCountMismatch:
      return QStringLiteral("В ролике Flash меньше кадров, чем указано в его заголовке");
    case SwfError::UnsupportedVersion:
      return QStringLiteral("Ролики Flash этой версии не поддерживаются");
    case SwfError::ActionScript3:
      return QStringLiteral("Ролики Flash на ActionScript 3 не поддерживаются");
    case SwfError::UrlTooLong:
      return QStringLiteral("Слишком длинное имя ролика Flash");
  }
  return {};
}

RSwfResult<RSwfHeader> ReadSwfHeader(QByteArrayView file) {
  const RSwfResult<RFileStart> start = ReadFileStart(file);
  if (!start.Ok()) return {{}, start.error};
  RSwfHeader header = start.value.header;
  // The body of a tiny movie can be shorter than the longest header, 21 bytes, and BodyBytes would
  // refuse a plain file asked for more than it has.
  const qsizetype limit = std::min(kMaxMovieHeaderBytes, start.value.bodyLength);
  const RSwfResult<QByteArray> body = BodyBytes(file, header.compression, limit);
  if (!body.Ok()) return {{}, body.error};
  const RSwfResult<qsizetype> movieHeader = ReadMovieHeader(body.value, header);
  if (!movieHeader.Ok()) return {{}, movieHeader.error};
  return {header, SwfError::None};
}

RSwfResult<RSwfMovie> ReadSwfMovie(QByteArrayView file) {
  const RSwfResult<RFileStart> start = ReadFileStart(file);
  if (!start.Ok()) return {{}, start.error};
  RSwfMovie movie;
  movie.header = start.value.header;
  const RSwfResult<QByteArray> body = BodyBytes(file, movie.header.compression, start.value.bodyLength);
  if (!body.Ok()) return {{}, body.error};
  // Drain accepts a stream that ends early, so a shortfall against the header's length is caught
  // here.
  if (body.value.size() < start.value.bodyLength) return {{}, SwfError::LengthMismatch};
  const RSwfResult<qsizetype> tagsStart = ReadMovieHeader(body.value, movie.header);
  if (!tagsStart.Ok()) return {{}, tagsStart.error};
  RSwfResult<QList<RSwfTag>> tags = ReadTags(body.value, tagsStart.value);
  if (!tags.Ok()) return {{}, tags.error};
  movie.tags = std::move(tags.value);
  return {std::move(movie), SwfError::None};
}

QByteArray SwfTagBytes(const RSwfTag& tag) {
  QByteArray out;
  const bool longHeader = tag.longHeader || tag.body.size() > kShortTagMaxLength;
  AppendSwfU16(out, quint16(tag.code << 6) | (longHeader ? kLongTagMark : quint16(tag.body.size())));
  if (longHeader) AppendSwfU32(out, quint32(tag.body.size()));
  return out + tag.body;
}

QByteArray SwfRectBytes(const RSwfRect& rect) {
  // One width serves the four values, so the widest decides it; it has to fit the 5-bit field,
  // which ends at 31.
  const int bits = std::max({SwfSignedBits(rect.xMin), SwfSignedBits(rect.xMax), SwfSignedBits(rect.yMin),
                             SwfSignedBits(rect.yMax)});
  SwfBitWriter writer;
  writer.Bits(quint32(bits), 5);
  for (const qint32 value : {rect.xMin, rect.xMax, rect.yMin, rect.yMax}) writer.Bits(quint32(value), bits);
  return writer.Bytes();
}

QByteArray WriteSwfMovie(const RSwfMovie& movie) {
  QByteArray out("FWS");
  out.append(char(movie.header.version));
  AppendSwfU32(out, 0);  // the file length, known at the end
  out.append(SwfRectBytes(movie.header.frameSize));
  AppendSwfU16(out, movie.header.frameRate);
  AppendSwfU16(out, movie.header.frameCount);
  for (const RSwfTag& tag : movie.tags) out.append(SwfTagBytes(tag));
  out.append(SwfTagBytes({kSwfEnd, {}, false}));
  // Done after the End tag is in, so that the size counts the whole file. The header's own
  // compression and fileLength are not used, so a movie read from a compressed file comes out
  // plain.
  qToLittleEndian<quint32>(quint32(out.size()), out.data() + 4);
  return out;
}
