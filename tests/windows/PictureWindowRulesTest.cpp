// The picture window's rules without a window: caption files and the size the window takes.
#include <gtest/gtest.h>

#include "platform/CodePage.h"
#include "windows/PictureWindowRules.h"

namespace {

TEST(PictureCaptionFile, TakesThePlaceOfThePicturesExtension) {
  const struct {
    const char* picture;
    const char* caption;
  } cases[] = {
      {"C:\\prog\\book\\img\\p1.jpg", "C:\\prog\\book\\img\\p1.cap"},
      {"/opt/course/pic/forest_big.JPG", "/opt/course/pic/forest_big.cap"},
      {"content\\pic.d\\river", "content\\pic.d\\river.cap"},  // a dot of a folder is no extension
      {"a.b.png", "a.b.cap"},
  };
  for (const auto& c : cases) EXPECT_EQ(CaptionFileOf(c.picture), c.caption) << c.picture;
}

TEST(PictureCaption, IsTheFirstLineOfTextOnly) {
  const QString longLine(kMaxPictureCaptionLength + 50, QLatin1Char('x'));
  const struct {
    QByteArray bytes;
    std::optional<QString> caption;
  } cases[] = {
      {platform::EncodeCp1251(u"Смешанный лес\r\nвторая строка"), QStringLiteral("Смешанный лес")},
      {QByteArray("\xEF\xBB\xBF") + QStringLiteral("Луг в цвету\n").toUtf8(), QStringLiteral("Луг в цвету")},
      {"  Lake\t \r", QStringLiteral("Lake")},
      {longLine.toLatin1(), longLine.left(kMaxPictureCaptionLength)},
      {QByteArray(100000, 'y') + "\n", QString(kMaxPictureCaptionLength, QLatin1Char('y'))},
      {"", std::nullopt},
      {"\r\nthe second line", std::nullopt},
      {"   \n", std::nullopt},
      {QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13), std::nullopt},  // a picture, not text
      {QByteArray("ab\0cd", 5), std::nullopt},
      {QByteArray("\x89PNG\r\n\x1a\n\x00\x00", 10), std::nullopt},  // its first line alone reads as text
  };
  for (const auto& c : cases)
    EXPECT_EQ(CaptionFromBytes(c.bytes), c.caption) << c.bytes.left(40).toHex().toStdString();
}

TEST(PictureWindowSize, GrowsToTheDocumentOrFillsTheScreen) {
  // A window of 400 x 300 whose view shows 380 x 250 of a document.
  const QSize window(400, 300);
  const QSize viewClient(380, 250);
  EXPECT_EQ(NeededWindowSize({700, 500}, window, viewClient), QSize(721, 551));
  const QSize workArea(800, 600);
  const struct {
    QSize document;
    bool fits;
  } cases[] = {
      {{700, 500}, true},
      {{779, 549}, true},  // exactly the work area
      {{780, 549}, false},
      {{779, 550}, false},
      {{2000, 100}, false},
      {{100, 2000}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FitsWorkArea(NeededWindowSize(c.document, window, viewClient), workArea), c.fits)
        << c.document.width() << 'x' << c.document.height();
}

}  // namespace
