/*
 * Checks the conversion between Windows-1251 bytes and Unicode text, lowering case directly on the
 * bytes, and guessing the encoding of a text from its bytes. The byte tables are tested first, by
 * single characters and by a round trip of all 256 values. The later tests build on them: decoding
 * a content text has to detect its encoding first, and encoding followed by decoding must give the
 * text back in each of the three encodings.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <QByteArray>
#include <QString>

#include "platform/CodePage.h"

using namespace platform;

namespace {

// Takes ints because values above 0x7F don't fit a signed char in a braced list, and because a hex
// escape in a string literal would swallow hex digits that follow it.
QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray bytes;
  for (int v : values) bytes.append(static_cast<char>(v));
  return bytes;
}

}  // namespace

TEST(CodePage, DecodesKnownCharacters) {
  struct Case {
    int byte;
    char16_t unicode;
  };
  // Byte 0x98 has no character in Windows-1251 and becomes the control character U+0098. Giving it
  // a value of its own lets every byte survive the round trip below.
  const Case cases[] = {
      {0x41, u'A'},   {0x7F, 0x7F}, {0x80, u'Ђ'},   {0x81, u'Ѓ'}, {0x82, u'‚'}, {0x88, u'€'},
      {0x98, 0x0098}, {0x99, u'™'}, {0xA0, 0x00A0}, {0xA1, u'Ў'}, {0xA5, u'Ґ'}, {0xA8, u'Ё'},
      {0xAA, u'Є'},   {0xAF, u'Ї'}, {0xB2, u'І'},   {0xB3, u'і'}, {0xB4, u'ґ'}, {0xB8, u'ё'},
      {0xB9, u'№'},   {0xBA, u'є'}, {0xBC, u'ј'},   {0xBD, u'Ѕ'}, {0xBE, u'ѕ'}, {0xBF, u'ї'},
      {0xC0, u'А'},   {0xCF, u'П'}, {0xDF, u'Я'},   {0xE0, u'а'}, {0xFF, u'я'},
  };
  for (const Case& c : cases) {
    const QString text = DecodeCp1251(Bytes({c.byte}));
    ASSERT_EQ(text.size(), 1);
    EXPECT_EQ(text[0].unicode(), c.unicode) << "byte " << std::hex << c.byte;
  }
  EXPECT_EQ(DecodeCp1251(Bytes({0xCF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2})), QStringLiteral("Привет"));
  // The explicit lengths keep the zero byte in the middle, which would otherwise end both texts.
  EXPECT_EQ(DecodeCp1251(QByteArray("a\0b", 3)), QString::fromUtf16(u"a\0b", 3));
  EXPECT_TRUE(DecodeCp1251(QByteArray()).isEmpty());
}

TEST(CodePage, EveryByteSurvivesARoundTrip) {
  QByteArray all;
  for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
  const QString text = DecodeCp1251(all);
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(EncodeCp1251(text), all);
  // 256 different characters.
  for (int i = 0; i < 256; ++i)
    for (int j = i + 1; j < 256; ++j) ASSERT_NE(text[i], text[j]) << i << " " << j;
}

// An unknown character costs exactly one byte of output, whether it takes one UTF-16 unit or a
// surrogate pair.
TEST(CodePage, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  EXPECT_EQ(EncodeCp1251(QStringLiteral("Ёж中")), Bytes({0xA8, 0xE6, '?'}));
  // A character outside the basic plane is one question mark, not two.
  EXPECT_EQ(EncodeCp1251(QString::fromUtf8("a\xF0\x9F\x98\x80z")), QByteArray("a?z"));
  // A lone surrogate is one unknown character.
  EXPECT_EQ(EncodeCp1251(QString(QChar(0xD800))), QByteArray("?"));
  EXPECT_EQ(EncodeCp1251(QStringLiteral("€№")), Bytes({0x88, 0xB9}));
}

TEST(CodePage, LowerCasesAsWindowsDoes) {
  // Letters outside the two regular ranges, whose lower case is not 0x20 further on: 0x8A goes to
  // 0x9A, but 0xA3 to 0xBC.
  const int pairs[][2] = {{0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
                          {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
                          {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE}};
  // The table starts with every byte mapped to itself, so whatever the ranges and pairs don't
  // touch, such as digits, signs and small letters, must come back unchanged.
  int expected[256];
  for (int b = 0; b < 256; ++b) expected[b] = b;
  for (int b = 'A'; b <= 'Z'; ++b) expected[b] = b + 0x20;
  for (int b = 0xC0; b <= 0xDF; ++b) expected[b] = b + 0x20;
  for (const auto& p : pairs) expected[p[0]] = p[1];
  // The cast matters where char is signed: 0xE0 would otherwise compare as -32.
  for (int b = 0; b < 256; ++b)
    EXPECT_EQ(static_cast<unsigned char>(LowerCp1251(static_cast<char>(b))), expected[b]) << "byte " << b;
}

TEST(CodePage, LoweringAgreesWithUnicode) {
  for (int b = 0; b < 256; ++b) {
    const QByteArray one = Bytes({b});
    // Checks the same mapping from the other side: lowering the byte and then decoding must equal
    // decoding and then lowering with Qt's Unicode rules.
    EXPECT_EQ(DecodeCp1251(LowerCp1251(QByteArrayView(one))), DecodeCp1251(one).toLower()) << "byte " << b;
  }
}

TEST(CodePage, LowersWholeTexts) {
  const QByteArray mixed = EncodeCp1251(QStringLiteral("Content\\ИМГ\\Ёлка.GIF"));
  EXPECT_EQ(LowerCp1251(QByteArrayView(mixed)), EncodeCp1251(QStringLiteral("content\\имг\\ёлка.gif")));
  // The copy shares its data with mixed until data() detaches it, so only inPlace is changed.
  QByteArray inPlace = mixed;
  LowerCp1251InPlace(inPlace.data(), inPlace.size());
  EXPECT_EQ(inPlace, EncodeCp1251(QStringLiteral("content\\имг\\ёлка.gif")));
  EXPECT_TRUE(LowerCp1251(QByteArrayView()).isEmpty());
}

TEST(CodePage, DetectsTheEncoding) {
  struct Case {
    const char* name;
    QByteArray bytes;
    TextEncoding expected;
  };
  // A byte order mark decides at once, even before invalid bytes. Without one, UTF-8 needs a valid
  // sequence beyond ASCII; everything else is Cp1251, including plain ASCII, which reads the same
  // in both. Overlong forms are refused: E0 80 AF would decode to 0x2F, a plain slash. ED A0 80
  // would be the surrogate D800, and F4 90 80 80 would be 110000, one past the last code point.
  const Case cases[] = {
      {"empty", QByteArray(), TextEncoding::Cp1251},
      {"ascii", QByteArray("name=value\r\n"), TextEncoding::Cp1251},
      {"bom only", QByteArray("\xEF\xBB\xBF"), TextEncoding::Utf8Bom},
      {"bom and ascii",
       QByteArray("\xEF\xBB\xBF"
                  "abc"),
       TextEncoding::Utf8Bom},
      {"bom and invalid", QByteArray("\xEF\xBB\xBF\xFF"), TextEncoding::Utf8Bom},
      {"two bytes", QString::fromUtf8("привет").toUtf8(), TextEncoding::Utf8},
      {"three bytes", QByteArray("\xE2\x82\xAC"), TextEncoding::Utf8},
      {"four bytes", QByteArray("\xF0\x9F\x98\x80"), TextEncoding::Utf8},
      {"cp1251", Bytes({0xCF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2}), TextEncoding::Cp1251},
      {"overlong two", QByteArray("\xC0\x80"), TextEncoding::Cp1251},
      {"overlong three", QByteArray("\xE0\x80\xAF"), TextEncoding::Cp1251},
      {"overlong four", QByteArray("\xF0\x80\x80\xAF"), TextEncoding::Cp1251},
      {"surrogate", QByteArray("\xED\xA0\x80"), TextEncoding::Cp1251},
      {"above 10FFFF", QByteArray("\xF4\x90\x80\x80"), TextEncoding::Cp1251},
      {"truncated", QByteArray("ab\xD0"), TextEncoding::Cp1251},
      {"lone continuation", QByteArray("\x80"), TextEncoding::Cp1251},
      {"cp1251 pair that looks like utf-8 start", Bytes({0xD0, 0x41}), TextEncoding::Cp1251},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectEncoding(c.bytes), c.expected) << c.name;
}

TEST(CodePage, DecodesContentText) {
  // D0 AF is (0x10 << 6) + 0x2F = 0x42F, the letter Я. The mark itself must not turn up in the
  // text as a character.
  EXPECT_EQ(DecodeContentText(QByteArray("\xEF\xBB\xBF\xD0\xAF")), QStringLiteral("Я"));
  EXPECT_EQ(DecodeContentText(QByteArray("\xEF\xBB\xBF")), QString());
  EXPECT_EQ(DecodeContentText(QByteArray("\xD0\xAF")), QStringLiteral("Я"));
  // DF could start a two-byte UTF-8 sequence, but nothing follows it, so it is read as Cp1251.
  EXPECT_EQ(DecodeContentText(Bytes({0xDF})), QStringLiteral("Я"));
  EXPECT_EQ(DecodeContentText(QByteArray("plain")), QStringLiteral("plain"));
}

TEST(CodePage, EncodesText) {
  const QString text = QStringLiteral("Я");
  EXPECT_EQ(EncodeText(text, TextEncoding::Cp1251), Bytes({0xDF}));
  EXPECT_EQ(EncodeText(text, TextEncoding::Utf8), QByteArray("\xD0\xAF"));
  EXPECT_EQ(EncodeText(text, TextEncoding::Utf8Bom), QByteArray("\xEF\xBB\xBF\xD0\xAF"));
  // This works for Cp1251 because every character of the text is in that page and its bytes are
  // not valid UTF-8: C6 would need a continuation byte, and F3 follows.
  for (TextEncoding e : {TextEncoding::Cp1251, TextEncoding::Utf8, TextEncoding::Utf8Bom})
    EXPECT_EQ(DecodeContentText(EncodeText(QStringLiteral("Журнал «тест»"), e)),
              QStringLiteral("Журнал «тест»"));
}
