/*
 * Checks the conversions from course texts to booleans, colours, integers and fonts, with tables
 * for accepted input and separate tests for refused input. ParseBool falls back to a default,
 * while ParseColor and ParseInteger throw ConversionError with a message that quotes the text.
 * ApplyFontSpec passes such errors on from its size and colour fields, and its tests also check
 * how much of the font has changed by then.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "QtPrinters.h"
#include "util/uUtils.h"

TEST(ParseBool, Cases) {
  struct Case {
    QString text;
    bool defaultValue, result;
  };
  // Surrounding white space and case are ignored, and only true, false, 1 and 0 are understood.
  // "yes" appears with both defaults to show that the default itself comes back; "01" and "-1" are
  // not read as numbers.
  const Case cases[] = {
      {"true", false, true},  {"  TRUE  ", false, true}, {"1", false, true},    {"\t1\r\n", false, true},
      {"false", true, false}, {"False", true, false},    {"0", true, false},    {" 0 ", true, false},
      {"yes", false, false},  {"yes", true, true},       {"", true, true},      {"", false, false},
      {"01", true, true},     {"-1", false, false},      {"truex", true, true}, {"t", false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseBool(c.text, c.defaultValue), c.result) << c.text.toStdString() << " " << c.defaultValue;
}

TEST(BoolText, Cases) {
  EXPECT_EQ(BoolText(true), QStringLiteral("1"));
  EXPECT_EQ(BoolText(false), QStringLiteral("0"));
}

TEST(SwapHexRGB, Cases) {
  struct Case {
    QString text, result;
  };
  // From six characters on, the first and third pairs change places and the rest is dropped: 12 34
  // 56 becomes 56 34 12. Shorter texts come back unchanged.
  const Case cases[] = {
      {"FF0000", "0000FF"}, {"123456", "563412"}, {"12345678", "563412"}, {"12345", "12345"}, {"", ""},
      {"1234567", "563412"}};
  for (const Case& c : cases) EXPECT_EQ(SwapHexRGB(c.text), c.result) << c.text.toStdString();
}

TEST(ParseColor, Cases) {
  struct Case {
    QString text;
    QColor color;
  };
  // Without "#" the number is BBGGRR, so the low byte is red: "0000FF" and "$F" give red 255 and
  // 15. With "#" the pairs are swapped first. "#FFF" is too short for that and reads as 000FFF,
  // which is red FF, green 0F and blue 0.
  const Case cases[] = {
      {"#FF0000", QColor(255, 0, 0)},
      {"0000FF", QColor(255, 0, 0)},
      {"$0000FF", QColor(255, 0, 0)},
      {"$00FF00", QColor(0, 255, 0)},
      {"#00FF00", QColor(0, 255, 0)},
      {"FF0000", QColor(0, 0, 255)},
      {"#0000ff", QColor(0, 0, 255)},
      {"#123456", QColor(0x12, 0x34, 0x56)},
      {"$563412", QColor(0x12, 0x34, 0x56)},
      {"FFFFFF", QColor(255, 255, 255)},
      {"0", QColor(0, 0, 0)},
      {"$F", QColor(15, 0, 0)},
      {"#FFF", QColor(0xFF, 0x0F, 0)},          // five characters or fewer are not swapped: $FFF
      {"$02563412", QColor(0x12, 0x34, 0x56)},  // the platform's high byte does not change the colour
      {"#12345678", QColor(0x12, 0x34, 0x56)},
      {"#FF00000000", QColor(255, 0, 0)},  // beyond the sixth character nothing counts
  };
  for (const Case& c : cases) EXPECT_EQ(ParseColor(c.text), c.color) << c.text.toStdString();
}

TEST(ParseColor, TextsThatAreNotColoursThrow) {
  // Colour names, blanks on either side and signs are refused, and so are nine hexadecimal digits,
  // which exceed 32 bits.
  const QString texts[] = {"", "#", "$", "red", "clRed", "#GG0000", "$ FF", " FF", "FF ", "-1", "$123456789"};
  for (const QString& text : texts) {
    // The exception is caught by hand instead of with EXPECT_THROW because its message is checked
    // as well.
    try {
      ParseColor(text);
      ADD_FAILURE() << "no error for " << text.toStdString();
    } catch (const ConversionError& error) {
      // The message quotes the text as it was given, with its prefix and blanks.
      EXPECT_EQ(
          QString::fromUtf8(error.what()),
          QStringLiteral("\"%1\" — не цвет: нужно шестнадцатеричное число BBGGRR или #RRGGBB").arg(text));
    }
  }
}

TEST(ParseInteger, Cases) {
  struct Case {
    QString text;
    int value;
  };
  // Leading blanks, a sign and the prefixes $ and 0x are accepted. Hexadecimal values may fill all
  // 32 bits and are then read as signed, so $FFFFFFFF is -1. The smallest int is written as a
  // subtraction because 2147483648 does not fit an int literal.
  const Case cases[] = {
      {"0", 0},
      {"12", 12},
      {"-12", -12},
      {"+7", 7},
      {"  42", 42},
      {"007", 7},
      {"$10", 16},
      {"$ff", 255},
      {"0x1F", 31},
      {"-$10", -16},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"$FFFFFFFF", -1},
      {"$7FFFFFFF", 2147483647},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseInteger(c.text), c.value) << c.text.toStdString();
}

TEST(ParseInteger, TextsThatAreNotIntegersThrow) {
  // Blanks are allowed only in front, so "12 " fails, and a leading tab does not count as a blank.
  // "$100000000" needs 33 bits, and full-width digits are not accepted as digits.
  const QString texts[] = {"",  " ",  "abc", "12a",        "12 ",         "1 2",        "-",   "+",
                           "$", "0x", "1.5", "2147483648", "-2147483649", "$100000000", "\t5", "１２"};
  for (const QString& text : texts) {
    try {
      ParseInteger(text);
      ADD_FAILURE() << "no error for " << text.toStdString();
    } catch (const ConversionError& error) {
      EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral("\"%1\" — не целое число").arg(text));
    }
  }
}

TEST(ApplyFontSpec, SetsTheNonEmptyFields) {
  QFont font(QStringLiteral("Times New Roman"), 10);
  font.setUnderline(true);
  font.setStrikeOut(true);
  QColor color(1, 2, 3);
  // The fields are family, size, colour and styles, separated by "*". The empty third field keeps
  // the colour, while a non-empty style field replaces the whole set, so underline and strike-out
  // go off.
  ApplyFontSpec(font, color, QStringLiteral("Arial*12**bi"));
  EXPECT_EQ(font.family(), QStringLiteral("Arial"));
  EXPECT_EQ(font.pointSize(), 12);
  EXPECT_EQ(color, QColor(1, 2, 3));
  EXPECT_TRUE(font.bold());
  EXPECT_TRUE(font.italic());
  EXPECT_FALSE(font.underline());
  EXPECT_FALSE(font.strikeOut());
}

// Empty fields keep what the font had, a size of 0 counts as not given, and a fifth field is
// ignored. Style letters work in either case and any order.
TEST(ApplyFontSpec, Cases) {
  struct Case {
    QString fontText;
    QString family;
    int pointSize;
    QColor color;
    bool bold, italic, underline;
  };
  // The font starts as Verdana 9, bold, colour black.
  const Case cases[] = {
      {"", "Verdana", 9, Qt::black, true, false, false},
      {"***", "Verdana", 9, Qt::black, true, false, false},
      {"Tahoma", "Tahoma", 9, Qt::black, true, false, false},
      {"*14", "Verdana", 14, Qt::black, true, false, false},
      {"**#FF0000", "Verdana", 9, QColor(255, 0, 0), true, false, false},
      {"**0000FF*", "Verdana", 9, QColor(255, 0, 0), true, false, false},
      {"***U", "Verdana", 9, Qt::black, false, false, true},
      {"***BIU", "Verdana", 9, Qt::black, true, true, true},
      {"***x", "Verdana", 9, Qt::black, false, false, false},  // styles cleared, none set
      {"Courier New*8*$00FF00*ub*extra", "Courier New", 8, QColor(0, 255, 0), true, false, true},
      {"*0", "Verdana", 9, Qt::black, true, false, false},
  };
  for (const Case& c : cases) {
    QFont font(QStringLiteral("Verdana"), 9);
    // Starting in bold makes it visible whether the styles were kept or cleared.
    font.setBold(true);
    QColor color = Qt::black;
    ApplyFontSpec(font, color, c.fontText);
    const std::string text = c.fontText.toStdString();
    EXPECT_EQ(font.family(), c.family) << text;
    EXPECT_EQ(font.pointSize(), c.pointSize) << text;
    EXPECT_EQ(color, c.color) << text;
    EXPECT_EQ(font.bold(), c.bold) << text;
    EXPECT_EQ(font.italic(), c.italic) << text;
    EXPECT_EQ(font.underline(), c.underline) << text;
  }
}

TEST(ApplyFontSpec, ANegativeSizeIsAPixelHeight) {
  QFont font;
  QColor color;
  ApplyFontSpec(font, color, QStringLiteral("*-16"));
  EXPECT_EQ(font.pixelSize(), 16);
}

TEST(ApplyFontSpec, ASizeBeyondTheLargestFontThrows) {
  const struct {
    const char* size;
    bool taken;
  } cases[] = {{"1000", true}, {"-1000", true}, {"1001", false}, {"-1001", false},
               {"2147483647", false}, {"-2147483648", false}};
  for (const auto& c : cases) {
    QFont font(QStringLiteral("Verdana"), 9);
    QColor color;
    const QString text = QStringLiteral("*") + QLatin1String(c.size);
    try {
      ApplyFontSpec(font, color, text);
      EXPECT_TRUE(c.taken) << c.size;
      // Qt keeps either a point size or a pixel size and returns -1 for the other, so the larger
      // one is the size that was set, for "1000" and "-1000" alike.
      EXPECT_EQ(std::max(font.pointSize(), font.pixelSize()), 1000) << c.size;
    } catch (const ConversionError& error) {
      EXPECT_FALSE(c.taken) << c.size;
      EXPECT_EQ(QString::fromUtf8(error.what()),
                QStringLiteral("\"%1\" — не размер шрифта: нужно число от -1000 до 1000").arg(c.size));
      // A refused size leaves the font at the 9 points it started with.
      EXPECT_EQ(font.pointSize(), 9) << c.size;
    }
  }
}

TEST(ApplyFontSpec, ABadSizeOrColourThrows) {
  QFont font(QStringLiteral("Verdana"), 9);
  QColor color = Qt::black;
  try {
    // The fields are applied from left to right, so the family is set before "12pt" throws, and
    // the colour and styles are not reached.
    ApplyFontSpec(font, color, QStringLiteral("Arial*12pt*#FF0000*b"));
    ADD_FAILURE() << "no error";
  } catch (const ConversionError& error) {
    EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral("\"12pt\" — не целое число"));
  }
  // The fields before the bad one are already applied, the ones after it are not.
  EXPECT_EQ(font.family(), QStringLiteral("Arial"));
  EXPECT_EQ(font.pointSize(), 9);
  EXPECT_EQ(color, QColor(Qt::black));
  // Here the size comes before the bad colour, so the font is already at 12 when the error is
  // thrown.
  EXPECT_THROW(ApplyFontSpec(font, color, QStringLiteral("*12*blue")), ConversionError);
  EXPECT_EQ(font.pointSize(), 12);
}

// The negative odd case matters because -3 % 2 is -1 in C++, so a check for a remainder of 1 would
// take -3 for even. Both ends of the int range are covered too.
TEST(IsEven, Cases) {
  EXPECT_TRUE(IsEven(0));
  EXPECT_TRUE(IsEven(2));
  EXPECT_TRUE(IsEven(-4));
  EXPECT_FALSE(IsEven(1));
  EXPECT_FALSE(IsEven(-3));
  EXPECT_FALSE(IsEven(2147483647));
  EXPECT_TRUE(IsEven(-2147483647 - 1));
}
