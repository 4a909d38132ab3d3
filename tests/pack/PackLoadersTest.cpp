// Loaders over the pack: streams, texts, lists and pictures.
#include <QBuffer>
#include <QImage>

#include "PackFixture.h"
#include "pack/gPackUtils.h"
#include "platform/CodePage.h"

namespace {

using PackLoadersTest = PackFixture;

// Texts as loaded come back as these lines, each followed by CR LF.
TEST(SplitTextLines, BreaksAtCrLfLfAndCr) {
  struct Case {
    QString text;
    QStringList lines;
  };
  // The cases fix two rules. A line end at the very end opens no further line, so "a\r\n" is one
  // line while "a\r\n\r\n" is "a" and an empty one. CR LF counts as one end, but LF CR as two, so
  // "a\n\rb" has an empty line in the middle. The NUL case passes its length, 5, because a length
  // found by searching for NUL would stop after "a".
  const Case cases[] = {
      {QString(), {}},
      {QStringLiteral("a"), {QStringLiteral("a")}},
      {QStringLiteral("a\r\n"), {QStringLiteral("a")}},
      {QStringLiteral("a\nb\rc\r\nd"),
       {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}},
      {QStringLiteral("a\r\n\r\n"), {QStringLiteral("a"), QString()}},
      {QStringLiteral("\n"), {QString()}},
      {QStringLiteral("a\n\rb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
      {QStringLiteral("a\r\r\nb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
      {QString::fromUtf16(u"a\0b\nc", 5), {QString::fromUtf16(u"a\0b", 3), QStringLiteral("c")}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitTextLines(c.text), c.lines) << c.text.toStdString();
    // The expected text is built from the same line list, which ties the two functions together:
    // empty text stays empty, and a last line without an end gains one.
    QString ended;
    for (const QString& line : c.lines) ended += line + QStringLiteral("\r\n");
    EXPECT_EQ(WithCrLfLineEnds(c.text), ended) << c.text.toStdString();
  }
}

TEST_F(PackLoadersTest, TextComesBackWithCrLfAfterEveryLine) {
  OpenFixturePack({{"lf.txt", "one\ntwo\n\nthree"}, {"empty.txt", ""}});
  EXPECT_EQ(LoadPackText(QStringLiteral("lf.txt")), QStringLiteral("one\r\ntwo\r\n\r\nthree\r\n"));
  EXPECT_EQ(LoadPackText(QStringLiteral("empty.txt")), QString());
  EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(PackLoadersTest, ListDecodesWindows1251AndUtf8) {
  const QString text = QStringLiteral("Привет\r\nмир");
  // The first record has no byte order mark and the second starts with the UTF-8 one, yet both
  // must give the same list, so the mark may not turn up in the first line. The third record needs
  // its length, 6, to keep the bytes after the NUL.
  OpenFixturePack({{"cp1251.txt", platform::EncodeCp1251(text)},
                   {"utf8.txt", "\xEF\xBB\xBF" + text.toUtf8()},
                   {"nul.txt", QByteArray("a\0b\r\nc", 6)}});
  const QStringList expected = {QStringLiteral("Привет"), QStringLiteral("мир")};
  EXPECT_EQ(LoadPackList(QStringLiteral("cp1251.txt")), expected);
  EXPECT_EQ(LoadPackList(QStringLiteral("utf8.txt")), expected);
  // A NUL byte is kept as a character; the text after it is not lost.
  EXPECT_EQ(LoadPackList(QStringLiteral("nul.txt")),
            (QStringList{QString::fromUtf16(u"a\0b", 3), QStringLiteral("c")}));
}

// No pack is opened here and SetUp closed any earlier one, so each of the three loaders misses the
// name. The stream loader still returns an object that can be asked for its size.
TEST_F(PackLoadersTest, MissingFileGivesEmptyContentAndOneMessageEach) {
  EXPECT_EQ(OpenPackStream(QStringLiteral("none.txt"))->size(), 0);
  EXPECT_TRUE(LoadPackText(QStringLiteral("none.txt")).isEmpty());
  EXPECT_TRUE(LoadPackList(QStringLiteral("none.txt")).isEmpty());
  const QString message = QStringLiteral("Не найден файл \r\nnone.txt");
  EXPECT_EQ(messages.Texts(), QStringList(3, message));
}

TEST_F(PackLoadersTest, StreamHoldsTheWholeFileAtPositionZero) {
  OpenFixturePack({{"data.bin", QByteArray(1000, 'x')}});
  // The record is stored as data.bin, so the upper-case request also checks that names match
  // without regard to case.
  const std::unique_ptr<TPack> stream = OpenPackStream(QStringLiteral("DATA.BIN"));
  EXPECT_EQ(stream->pos(), 0);
  EXPECT_EQ(stream->readAll(), QByteArray(1000, 'x'));
}

// Width and height differ, so a decoder result with the two swapped would not pass the size
// checks.
QByteArray Encoded(const char* format) {
  QImage image(5, 3, QImage::Format_RGB32);
  image.fill(Qt::red);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format));
  return buffer.data();
}

// A 1x1 GIF, which the GIF decoder reads and the JPEG decoder does not.
const QByteArray kGif = QByteArray::fromHex(
    "47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b");

// The picture with its size fields claiming width × height: BMP at bytes 18 and 22, JPEG in its
// frame header after FF C0.
QByteArray ClaimingSize(QByteArray picture, int width, int height) {
  // BMP sizes are four bytes each, low byte first: 10000 is 0x2710 and becomes 10 27 00 00. The
  // picture is a by-value copy, so the caller's bytes stay as they were.
  if (picture.startsWith("BM")) {
    for (int i = 0; i < 4; ++i) {
      picture[18 + i] = char((width >> (8 * i)) & 0xFF);
      picture[22 + i] = char((height >> (8 * i)) & 0xFF);
    }
    return picture;
  }
  // After the two marker bytes come a two-byte length and one byte of precision, which puts the
  // height at +5 and the width at +7, high byte first: 10000 becomes 27 10.
  const qsizetype frame = picture.indexOf("\xFF\xC0");
  EXPECT_GT(frame, 0);
  picture[frame + 5] = char(height >> 8);
  picture[frame + 6] = char(height & 0xFF);
  picture[frame + 7] = char(width >> 8);
  picture[frame + 8] = char(width & 0xFF);
  return picture;
}

TEST_F(PackLoadersTest, TheFirstBytesChooseTheDecoderWhateverTheName) {
  // The last two records carry names that contradict their contents; decoding them by extension
  // would pick the wrong format.
  OpenFixturePack({{"pic.bmp", Encoded("BMP")},
                   {"pic.jpg", Encoded("JPG")},
                   {"pic.gif", kGif},
                   {"jpeg.bmp", Encoded("JPG")},
                   {"png.jpg", Encoded("PNG")}});
  const std::pair<const char*, QSize> cases[] = {{"PIC.BMP", QSize(5, 3)},
                                                 {"pic.jpg", QSize(5, 3)},
                                                 {"pic.gif", QSize(1, 1)},
                                                 {"jpeg.bmp", QSize(5, 3)},
                                                 {"png.jpg", QSize(5, 3)}};
  for (const auto& [name, size] : cases) EXPECT_EQ(LoadPackBitmap(QString::fromLatin1(name)).size(), size) << name;
  EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(PackLoadersTest, BadPicturesThrowAClearMessageWithoutAnyShown) {
  const QByteArray jpeg = Encoded("JPG");
  const QByteArray png = Encoded("PNG");
  // The first two records fail on their first bytes. The cut ones keep their opening bytes, so
  // they are recognised and fail later, while decoding. The huge ones hold data for 5 × 3 points
  // and claim 100 million, so the size has to be judged before decoding, or the message would be
  // that of an unreadable picture.
  OpenFixturePack({{"text.jpg", "<html><body>no picture</body></html>"},
                   {"empty.jpg", ""},
                   {"cut.jpg", jpeg.left(jpeg.size() - 8)},
                   {"cut.png", png.left(png.size() / 2)},
                   {"cut.gif", kGif.left(20)},
                   {"huge.bmp", ClaimingSize(Encoded("BMP"), 10000, 10000)},
                   {"huge.jpg", ClaimingSize(jpeg, 10000, 10000)}});
  const std::pair<const char*, QString> cases[] = {
      {"text.jpg", "Файл text.jpg — не рисунок BMP, JPEG, PNG или GIF"},
      {"empty.jpg", "Файл empty.jpg — не рисунок BMP, JPEG, PNG или GIF"},
      {"cut.jpg", "Не удалось прочитать рисунок cut.jpg"},
      {"cut.png", "Не удалось прочитать рисунок cut.png"},
      {"cut.gif", "Не удалось прочитать рисунок cut.gif"},
      {"huge.bmp", "Рисунок huge.bmp слишком велик: 10000 × 10000 точек"},
      {"huge.jpg", "Рисунок huge.jpg слишком велик: 10000 × 10000 точек"},
  };
  for (const auto& [name, text] : cases) {
    try {
      LoadPackBitmap(QString::fromLatin1(name));
      ADD_FAILURE() << name << " decoded";
    } catch (const PictureError& error) {
      // The exception text is UTF-8; reading it as Latin-1 would garble the Russian words.
      EXPECT_EQ(QString::fromUtf8(error.what()), text);
      EXPECT_FALSE(error.FileMissing) << name;
    }
  }
  EXPECT_TRUE(messages.Texts().isEmpty());
}

// A missing picture is reported twice, by the usual message and by the exception. FileMissing
// tells this case from a bad picture, where the exception is the sole report. The message repeats
// the name as it was asked for, backslash included.
TEST_F(PackLoadersTest, MissingBitmapShowsMessageAndThrows) {
  try {
    LoadPackBitmap(QStringLiteral("img\\none.bmp"));
    ADD_FAILURE() << "decoded";
  } catch (const PictureError& error) {
    EXPECT_TRUE(error.FileMissing);
  }
  EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Не найден файл \r\nimg\\none.bmp")});
}

}  // namespace
