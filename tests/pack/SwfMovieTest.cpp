// Flash movie files: headers, inflating, the tag walk and writing back.
#include <gtest/gtest.h>

#include <QtEndian>

#include "SwfClips.h"
#include "pack/SwfMovie.h"
#include "pack/SwfWriter.h"

namespace {

// Covers the plain form too, unlike the list in InflatedToTheSameTags, where the plain file is the
// reference the others are compared with.
const SwfCompression kCompressions[] = {SwfCompression::None, SwfCompression::Zlib, SwfCompression::Lzma};

QByteArray ThreeFrames() { return WriteSwfMovie(FrameCallClip(3)); }

// Overwrites four bytes in place, low byte first, whatever the host's byte order. The caller must
// keep at + 4 within the array. data() detaches a shared QByteArray, so a copy can be patched
// without changing the array it came from.
void SetU32(QByteArray& bytes, qsizetype at, quint32 value) {
  qToLittleEndian<quint32>(value, bytes.data() + at);
}

TEST(SwfHeader, ReadFromEveryCompression) {
  const QByteArray fws = ThreeFrames();
  for (const SwfCompression compression : kCompressions) {
    SCOPED_TRACE(int(compression));
    const RSwfResult<RSwfHeader> read = ReadSwfHeader(CompressedClip(fws, compression));
    ASSERT_EQ(read.error, SwfError::None);
    EXPECT_EQ(read.value.compression, compression);
    EXPECT_EQ(read.value.version, 8);
    // The length field counts the uncompressed movie, so the same number is expected from all
    // three forms.
    EXPECT_EQ(read.value.fileLength, quint32(fws.size()));
    EXPECT_EQ(read.value.frameSize, (RSwfRect{0, 11000, 0, 8000}));
    // The rate is 8.8 fixed point: 12 frames a second is 12 << 8 = 3072.
    EXPECT_EQ(read.value.frameRate, 12 << 8);
    EXPECT_EQ(read.value.frameCount, 3);
  }
}

TEST(SwfHeader, NeedsOnlyTheStartOfACompressedBody) {
  const QByteArray cws = CompressedClip(ThreeFrames(), SwfCompression::Zlib);
  // A zlib stream ends with a 4-byte checksum, so dropping 8 bytes removes that and the last 4
  // bytes of deflated data. The header fields sit at the front of the body and still inflate,
  // while reading the whole movie has to notice the missing end.
  const QByteArray cut = cws.first(cws.size() - 8);
  EXPECT_EQ(ReadSwfHeader(cut).value.frameCount, 3);
  EXPECT_EQ(ReadSwfMovie(cut).error, SwfError::Truncated);
}

// A RECT is a 5-bit width and then four signed values of that width, so the largest value sets the
// size of all: 11000 takes 14 bits and a sign, 5 + 4 × 15 = 65 bits, padded to 9 bytes.
TEST(SwfHeader, StageRectInTheFewestBits) {
  // 550 × 400 pixels: 15 bits a value.
  EXPECT_EQ(SwfRectBytes({0, 11000, 0, 8000}), QByteArray::fromHex("7800055f00000fa000"));
  // 1 bit for zeros, 5 + 4 bits in two bytes.
  EXPECT_EQ(SwfRectBytes({}), QByteArray::fromHex("0800"));
  // -1 needs 1 bit, 1 needs 2: 00010 11 01 11 01, then 3 bits of padding.
  EXPECT_EQ(SwfRectBytes({-1, 1, -1, 1}), QByteArray::fromHex("16e8"));
  // The last rectangle has values of 30 bits, sign included. Going through the writer and the
  // reader also checks that negative values get their sign back.
  for (const RSwfRect rect : {RSwfRect{0, 11000, 0, 8000}, RSwfRect{}, RSwfRect{-1, 1, -1, 1},
                              RSwfRect{-(1 << 29), (1 << 29) - 1, -20, 20}}) {
    RSwfMovie movie = FrameCallClip(1);
    movie.header.frameSize = rect;
    EXPECT_EQ(ReadSwfHeader(WriteSwfMovie(movie)).value.frameSize, rect);
  }
}

TEST(SwfMovie, InflatedToTheSameTags) {
  const QByteArray fws = ThreeFrames();
  const QList<RSwfTag> tags = ReadSwfMovie(fws).value.tags;
  ASSERT_EQ(tags.size(), 7);  // background, then action and ShowFrame for each frame
  for (const SwfCompression compression : {SwfCompression::Zlib, SwfCompression::Lzma}) {
    const RSwfResult<RSwfMovie> read = ReadSwfMovie(CompressedClip(fws, compression));
    ASSERT_EQ(read.error, SwfError::None);
    EXPECT_EQ(read.value.tags, tags);
    // Writing gives the uncompressed file again, although the movie was read from a compressed
    // one.
    EXPECT_EQ(WriteSwfMovie(read.value), fws);
  }
}

TEST(SwfMovie, WrittenBackByteForByteWithItsTagHeaders) {
  RSwfMovie movie = FrameCallClip(2);
  movie.tags.append({kSwfSetBackgroundColor, "abc", true});        // short, yet with the long header
  movie.tags.append({kSwfDoAction, QByteArray(63, '\0'), false});  // too long for the short header
  const QByteArray fws = WriteSwfMovie(movie);
  EXPECT_EQ(qFromLittleEndian<quint32>(fws.constData() + 4), quint32(fws.size()));
  EXPECT_TRUE(fws.endsWith(QByteArray(2, '\0')));  // the End tag
  const RSwfResult<RSwfMovie> read = ReadSwfMovie(fws);
  ASSERT_EQ(read.error, SwfError::None);
  // The reader sets longHeader from the form found in the file. The 63-byte tag was appended with
  // false and comes back true, so the round trip is judged by the bytes and not by comparing the
  // tag lists.
  EXPECT_TRUE(read.value.tags[movie.tags.size() - 2].longHeader);
  EXPECT_TRUE(read.value.tags.back().longHeader);
  EXPECT_EQ(WriteSwfMovie(read.value), fws);
}

TEST(SwfMovie, TheWalkEndsAtTheEndTag) {
  // A ShowFrame tag and bytes after the End tag, counted in the file length.
  QByteArray file = ThreeFrames() + QByteArray("\x40\x00trailing", 10);
  // Without the new length the ten added bytes would lie outside the movie, and the test would not
  // show that the End tag itself stops the walk.
  SetU32(file, 4, quint32(file.size()));
  const RSwfResult<RSwfMovie> read = ReadSwfMovie(file);
  ASSERT_EQ(read.error, SwfError::None);
  EXPECT_EQ(read.value.tags.size(), 7);
  EXPECT_EQ(WriteSwfMovie(read.value), ThreeFrames());
}

// Files each refused with its own error, never read past their end.
TEST(SwfMovie, BrokenFilesAreRefused) {
  const QByteArray fws = ThreeFrames();
  const QByteArray cws = CompressedClip(fws, SwfCompression::Zlib);
  const QByteArray zws = CompressedClip(fws, SwfCompression::Lzma);
  auto withLength = [](QByteArray bytes, quint32 length) {
    SetU32(bytes, 4, length);
    return bytes;
  };
  // Fills the tail with a fixed pattern that depends on the position, so every run sees the same
  // damage. The bytes before from, such as the signature and the length, stay readable.
  auto corrupt = [](QByteArray bytes, qsizetype from) {
    for (qsizetype i = from; i < bytes.size(); ++i) bytes[i] = char(0xa5 ^ i);
    return bytes;
  };
  // The background tag (the first after the 9-byte RECT and 4 bytes of rate and count), its length
  // made longer than the movie.
  QByteArray tagPastEnd = fws;
  // Read low byte first, 7f 02 is 0x027f = 9 << 6 | 0x3f: still the background tag, now with the
  // long header, whose 32-bit length follows two bytes later.
  tagPastEnd[8 + 13] = char(0x7f);
  tagPastEnd[8 + 13 + 1] = char(0x02);
  SetU32(tagPastEnd, 8 + 13 + 2, 1000);
  QByteArray zwsPastEnd = zws;
  // Bytes 8 to 11 hold the compressed length, 12 to 16 the LZMA properties, and the data starts at
  // 17. The size of the whole file is therefore 17 more than the data there is.
  SetU32(zwsPastEnd, 8, quint32(zws.size()));
  // The expected error depends on what runs out. A length of 10 leaves 2 bytes for a 9-byte RECT,
  // which is Truncated; a length of 22 leaves one byte of a tag header, which is TagPastEnd. A
  // zlib stream that is cut is Truncated, but a complete one that yields 100 bytes fewer than the
  // length promises is LengthMismatch.
  const struct {
    const char* name;
    QByteArray file;
    SwfError error;
  } cases[] = {
      {"empty", {}, SwfError::Truncated},
      {"signature only", "FWS\x08", SwfError::Truncated},
      {"a picture", "GIF89a 1 x 1 pixel", SwfError::BadSignature},
      {"lower-case signature", "fws" + fws.sliced(3), SwfError::BadSignature},
      {"64 MB and more", withLength(fws, kMaxSwfBytes + 1), SwfError::TooLarge},
      {"compressed, 64 MB and more", withLength(cws, kMaxSwfBytes + 1), SwfError::TooLarge},
      {"length shorter than the file header", withLength(fws, 7), SwfError::LengthMismatch},
      {"length shorter than the stage", withLength(fws, 10), SwfError::Truncated},
      {"plain, cut inside a tag", fws.first(fws.size() - 5), SwfError::Truncated},
      {"header only", fws.first(8), SwfError::Truncated},
      {"tag header cut by the length", withLength(fws, quint32(8 + 13 + 1)), SwfError::TagPastEnd},
      {"tag running past the end", tagPastEnd, SwfError::TagPastEnd},
      {"zlib body that does not inflate", corrupt(cws, 8), SwfError::InflateFailed},
      {"zlib body cut", cws.first(cws.size() - 6), SwfError::Truncated},
      {"zlib body shorter than the length says", withLength(cws, quint32(fws.size() + 100)),
       SwfError::LengthMismatch},
      {"LZMA body that does not inflate", corrupt(zws, 17), SwfError::InflateFailed},
      {"LZMA properties out of range", corrupt(zws, 12).first(17) + zws.sliced(17), SwfError::InflateFailed},
      {"LZMA length past the end", zwsPastEnd, SwfError::Truncated},
      {"LZMA header cut", zws.first(12), SwfError::Truncated},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadSwfMovie(c.file).error, c.error);
    EXPECT_FALSE(SwfErrorText(c.error).isEmpty());
  }
}

}  // namespace
