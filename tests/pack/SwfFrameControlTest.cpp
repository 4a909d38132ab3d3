// The frame control added to movies: where its actions go, what stays as it was, the wrapper of old
// movies and the movies it refuses.
#include <gtest/gtest.h>

#include <QSet>
#include <QtEndian>

#include "SwfClips.h"
#include "pack/SwfFrameControl.h"
#include "pack/SwfWriter.h"

namespace {

const QStringList kCallbacks = {"gotoFrame", "gotoFrameAndPlay", "stopMovie",
                                "playMovie", "setLoop",          "movieInfo"};

// The offset is that of the code byte within the body. The data leaves out the code and the length
// field, and is empty for codes below 0x80, which are a single byte.
struct RActionRecord {
  qsizetype offset = 0;
  quint8 code = 0;
  QByteArray data;
};

// The records of a DoAction body, checked the way a player walks them: every record inside the
// body, ActionEnd last, every branch and every function's code ending on a record boundary.
QList<RActionRecord> CheckedRecords(const QByteArray& body) {
  QList<RActionRecord> records;
  // Holds the offset at which each record starts, so that jump targets can be checked against it
  // once the walk is done.
  QSet<qsizetype> starts;
  qsizetype at = 0;
  while (at < body.size()) {
    RActionRecord record{at, quint8(body[at]), {}};
    starts.insert(at);
    at += 1;
    if (record.code >= 0x80) {
      EXPECT_LE(at + 2, body.size()) << "record length past the end at " << record.offset;
      // EXPECT_LE reports but does not stop, so the walk has to leave by itself before it reads
      // past the body. The caller then gets an empty list.
      if (at + 2 > body.size()) return {};
      const quint16 length = qFromLittleEndian<quint16>(body.constData() + at);
      at += 2;
      EXPECT_LE(at + length, body.size()) << "record data past the end at " << record.offset;
      if (at + length > body.size()) return {};
      record.data = body.sliced(at, length);
      at += length;
    }
    records.append(record);
  }
  // The end of the body is a valid target too: a branch or a function may finish exactly there.
  starts.insert(at);
  EXPECT_FALSE(records.isEmpty());
  if (records.isEmpty()) return {};
  EXPECT_EQ(records.back().code, 0x00) << "ActionEnd last";
  // A second pass is needed because a forward branch points at a record the first pass has not
  // reached yet.
  for (const RActionRecord& record : records) {
    // The 3 is the code byte plus the length field, which holds for the codes tested below since
    // they are all 0x80 or above. Branch distances count from this point and are signed: a Jump at
    // 10 with two data bytes has next = 15, and a distance of -5 leads back to 10. A function's
    // size is unsigned, as its code follows the record.
    const qsizetype next = record.offset + 3 + record.data.size();
    if (record.code == 0x99 || record.code == 0x9d) {  // Jump, If
      EXPECT_TRUE(starts.contains(next + qFromLittleEndian<qint16>(record.data.constData())))
          << "branch at " << record.offset;
    }
    if (record.code == 0x9b) {  // DefineFunction: the code size is its last field
      EXPECT_TRUE(starts.contains(next + qFromLittleEndian<quint16>(record.data.constEnd() - 2)))
          << "function at " << record.offset;
    }
  }
  return records;
}

// The strings the records push, in order.
QStringList PushedStrings(const QList<RActionRecord>& records) {
  QStringList strings;
  for (const RActionRecord& record : records) {
    if (record.code != 0x96) continue;
    // One push record can hold several values, each a type byte and its value. A string runs to
    // its NUL; the other types are skipped by size: 4 bytes for an integer, 8 for a double, 1 for
    // a register or boolean, none for null and undefined. For 00 61 00 07 05 00 00 00, "a" is
    // collected, at moves to 3, and the integer takes it to 8, the end.
    for (qsizetype at = 0; at < record.data.size();) {
      const char type = record.data[at++];
      if (type == 0) {
        const qsizetype end = record.data.indexOf('\0', at);
        strings << QString::fromUtf8(record.data.sliced(at, end - at));
        at = end + 1;
      } else {
        at += type == 7 ? 4 : type == 6 ? 8 : type == 4 || type == 5 ? 1 : 0;
      }
    }
  }
  return strings;
}

QList<qsizetype> ShowFrames(const QList<RSwfTag>& tags) {
  QList<qsizetype> indexes;
  for (qsizetype i = 0; i < tags.size(); ++i)
    if (tags[i].code == kSwfShowFrame) indexes << i;
  return indexes;
}

// For movies that take the control directly, without the wrapper. The result has to be
// uncompressed whatever the compression of the input was.
RSwfMovie Controlled(const QByteArray& file) {
  const RSwfResult<RFrameControl> control = AddFrameControl(file, "pack://course/clip.swf");
  EXPECT_EQ(control.error, SwfError::None);
  EXPECT_FALSE(control.value.loadsOriginal);
  const RSwfResult<RSwfMovie> read = ReadSwfMovie(control.value.movie);
  EXPECT_EQ(read.error, SwfError::None);
  EXPECT_EQ(read.value.header.compression, SwfCompression::None);
  return read.value;
}

TEST(SwfFrameControl, HelperBeforeTheFirstShowFrameAndStopBeforeTheLast) {
  const RSwfMovie original = FrameCallClip(4);
  for (const SwfCompression compression :
       {SwfCompression::None, SwfCompression::Zlib, SwfCompression::Lzma}) {
    SCOPED_TRACE(int(compression));
    RSwfMovie controlled = Controlled(CompressedClip(WriteSwfMovie(original), compression));
    const QList<qsizetype> originalFrames = ShowFrames(original.tags);
    // Two tags more: the helper just before the first ShowFrame, the stop just before the last.
    ASSERT_EQ(controlled.tags.size(), original.tags.size() + 2);
    // With four frames the original has ShowFrame at 2, 4, 6 and 8. The helper takes index 2 and
    // pushes the rest up by one, so the stop lands at 8 + 1 = 9 and the last ShowFrame at 10, the
    // end of the 11 tags.
    const qsizetype helper = originalFrames.first();
    const qsizetype stop = originalFrames.last() + 1;
    EXPECT_EQ(controlled.tags[helper].code, kSwfDoAction);
    EXPECT_EQ(controlled.tags[helper + 1].code, kSwfShowFrame);
    EXPECT_EQ(controlled.tags[stop].code, kSwfDoAction);
    EXPECT_EQ(controlled.tags[stop + 1].code, kSwfShowFrame);
    EXPECT_EQ(stop + 1, controlled.tags.size() - 1);
    const QStringList helperStrings = PushedStrings(CheckedRecords(controlled.tags[helper].body));
    // Each name may be pushed once, while addCallback must appear once per name, so a callback
    // registered twice or left out shows up here.
    for (const QString& name : kCallbacks) EXPECT_EQ(helperStrings.count(name), 1) << name.toStdString();
    EXPECT_EQ(helperStrings.count("addCallback"), kCallbacks.size());
    // The loop flag is read before the stop, and the state's playing and seen are touched after
    // it. Numbers and booleans among the pushed values do not appear in this list.
    EXPECT_EQ(PushedStrings(CheckedRecords(controlled.tags[stop].body)),
              QStringList({"_root", "pbFrameControl", "loop", "_root", "stop", "_root", "pbFrameControl",
                           "playing", "_root", "pbFrameControl", "seen", "_root", "_currentframe"}));
    // The rest as it was, the header included.
    controlled.tags.remove(stop);
    // The later tag went first; removing the helper before it would have shifted the stop down by
    // one and taken out the wrong tag.
    controlled.tags.remove(helper);
    EXPECT_EQ(controlled.tags, original.tags);
    EXPECT_EQ(controlled.header.version, original.header.version);
    EXPECT_EQ(controlled.header.frameSize, original.header.frameSize);
    EXPECT_EQ(controlled.header.frameRate, original.header.frameRate);
    EXPECT_EQ(controlled.header.frameCount, original.header.frameCount);
  }
}

TEST(SwfFrameControl, OneFrameTakesTheHelperThenTheStop) {
  const RSwfMovie controlled = Controlled(WriteSwfMovie(FsCommandClip("html_load", "html*a.htm")));
  // Both additions share the single ShowFrame: background, the clip's own actions, helper, stop,
  // ShowFrame. The helper has to come first because the stop reads the pbFrameControl state that
  // the helper sets up. Their first two strings are alike, so the third string and the body sizes
  // tell them apart.
  ASSERT_EQ(controlled.tags.size(), 5);
  EXPECT_EQ(PushedStrings(CheckedRecords(controlled.tags[2].body)).first(2),
            QStringList({"_root", "pbFrameControl"}));
  EXPECT_EQ(PushedStrings(CheckedRecords(controlled.tags[3].body)).first(3),
            QStringList({"_root", "pbFrameControl", "loop"}));
  EXPECT_EQ(controlled.tags[4].code, kSwfShowFrame);
  EXPECT_GT(controlled.tags[2].body.size(), controlled.tags[3].body.size());
}

TEST(SwfFrameControl, StopGoesBeforeTheLastFrameTheHeaderCounts) {
  RSwfMovie original = FrameCallClip(5);
  // The header now counts fewer frames than the five present, which is accepted: the stop belongs
  // before the third ShowFrame, not the fifth. In the result that ShowFrame is tag 8 and the stop
  // tag 7, as the helper has moved everything after it by one.
  original.header.frameCount = 3;
  const RSwfMovie controlled = Controlled(WriteSwfMovie(original));
  const QList<qsizetype> frames = ShowFrames(controlled.tags);
  ASSERT_EQ(frames.size(), 5);
  EXPECT_EQ(controlled.tags[frames[2] - 1].code, kSwfDoAction);
  // value(2) gives an empty string when the list is too short, so a wrong tag fails the comparison
  // instead of stopping the run.
  EXPECT_EQ(PushedStrings(CheckedRecords(controlled.tags[frames[2] - 1].body)).value(2), "loop");
  EXPECT_EQ(controlled.tags.size(), original.tags.size() + 2);
}

TEST(SwfFrameControl, TotalFramesFromTheHeader) {
  // An empty URL is accepted because a version 8 movie is not loaded from anywhere.
  const RSwfResult<RFrameControl> control = AddFrameControl(WriteSwfMovie(FrameCallClip(7)), {});
  ASSERT_EQ(control.error, SwfError::None);
  EXPECT_EQ(control.value.totalFrames, 7);
}

TEST(SwfFrameControl, OldMoviesAreLoadedByAVersion8Wrapper) {
  for (const quint8 version : {6, 7}) {
    SCOPED_TRACE(version);
    RSwfMovie original = FrameCallClip(9, version);
    // 200 × 150 pixels at 25 frames per second differ from the values EmptyClip sets, so the
    // wrapper can match them just by copying the original's header.
    original.header.frameSize = {0, 4000, 0, 3000};
    original.header.frameRate = 25 << 8;
    // The Cyrillic name must survive as UTF-8 inside the pushed string.
    const QString url = "pack://course/flash/старый.swf";
    const RSwfResult<RFrameControl> control = AddFrameControl(WriteSwfMovie(original), url);
    ASSERT_EQ(control.error, SwfError::None);
    EXPECT_TRUE(control.value.loadsOriginal);
    EXPECT_EQ(control.value.totalFrames, 9);
    const RSwfResult<RSwfMovie> wrapper = ReadSwfMovie(control.value.movie);
    ASSERT_EQ(wrapper.error, SwfError::None);
    EXPECT_EQ(wrapper.value.header.version, 8);
    EXPECT_EQ(wrapper.value.header.frameCount, 1);
    EXPECT_EQ(wrapper.value.header.frameSize, original.header.frameSize);
    EXPECT_EQ(wrapper.value.header.frameRate, original.header.frameRate);
    // The original's background, the actions, the one frame.
    ASSERT_EQ(wrapper.value.tags.size(), 3);
    EXPECT_EQ(wrapper.value.tags[0], original.tags[0]);
    EXPECT_EQ(wrapper.value.tags[1].code, kSwfDoAction);
    EXPECT_EQ(wrapper.value.tags[2], ShowFrameTag());
    const QList<RActionRecord> records = CheckedRecords(wrapper.value.tags[1].body);
    const QStringList strings = PushedStrings(records);
    // The child clip first, locked as its own _root, then the helper, then the load.
    EXPECT_EQ(strings.first(6),
              QStringList({"movie", "_root", "createEmptyMovieClip", "_root", "movie", "_lockroot"}));
    // Loading comes last, when the child clip and the callbacks already exist.
    EXPECT_EQ(strings.mid(strings.size() - 4), QStringList({url, "_root", "movie", "loadMovie"}));
    for (const QString& name : kCallbacks) EXPECT_EQ(strings.count(name), 1) << name.toStdString();
    // The last record is ActionEnd, so the one before it is the final real action, Stop.
    EXPECT_EQ(records[records.size() - 2].code, 0x07) << "the wrapper's own frame stops";
  }
}

TEST(SwfFrameControl, MoviesItCannotControlAreRefused) {
  // Zero frames has an error of its own. The next two movies claim more frames than they hold,
  // 65535 and 4 against 3, and count as mismatches, unlike a header that claims fewer.
  RSwfMovie noFrames = FrameCallClip(0);
  RSwfMovie countOfOldTools = FrameCallClip(3);
  countOfOldTools.header.frameCount = 65535;
  RSwfMovie fewerFrames = FrameCallClip(3);
  fewerFrames.header.frameCount = 4;
  RSwfMovie actionScript3 = FrameCallClip(2, 9);
  // The tag goes first and carries the flag 0x08, which marks ActionScript 3. Its length is passed
  // because the zero bytes would otherwise end the array after one byte.
  actionScript3.tags.prepend({kSwfFileAttributes, QByteArray("\x08\0\0\0", 4), false});
  // The URL case uses version 6, since the address is written into the wrapper alone. The letter u
  // is one byte in UTF-8, so the text is exactly one byte over the limit.
  const struct {
    const char* name;
    QByteArray file;
    QString url;
    SwfError error;
  } cases[] = {
      {"no movie", "PK\x03\x04 not a movie", {}, SwfError::BadSignature},
      {"cut", WriteSwfMovie(FrameCallClip(3)).first(30), {}, SwfError::Truncated},
      {"frame count 0", WriteSwfMovie(noFrames), {}, SwfError::NoFrames},
      {"frame count 65535 with 3 frames", WriteSwfMovie(countOfOldTools), {}, SwfError::FrameCountMismatch},
      {"one frame fewer than counted", WriteSwfMovie(fewerFrames), {}, SwfError::FrameCountMismatch},
      {"version 5", WriteSwfMovie(FrameCallClip(3, 5)), {}, SwfError::UnsupportedVersion},
      {"ActionScript 3", WriteSwfMovie(actionScript3), {}, SwfError::ActionScript3},
      {"wrapper URL too long", WriteSwfMovie(FrameCallClip(3, 6)), QString(kMaxOriginalUrlBytes + 1, 'u'),
       SwfError::UrlTooLong},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RSwfResult<RFrameControl> control = AddFrameControl(c.file, c.url);
    EXPECT_EQ(control.error, c.error);
    // A refusal must not leave a half-built movie behind that a caller could serve by mistake.
    EXPECT_TRUE(control.value.movie.isEmpty());
  }
}

}  // namespace
