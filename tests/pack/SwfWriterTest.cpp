// The tags and action records the program writes, against the bytes of the published layouts.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "pack/SwfWriter.h"

namespace {

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

// Bit fields as the layouts draw them, most significant bit first; blanks only part fields, and the
// last byte is padded with zeros.
QByteArray Bits(const char* bits) {
  QByteArray out;
  int count = 0;
  for (const char* bit = bits; *bit; ++bit) {
    if (*bit == ' ') continue;
    if (count % 8 == 0) out.append('\0');
    if (*bit == '1') out.back() = char(quint8(out.back()) | (0x80u >> (count % 8)));
    ++count;
  }
  return out;
}

TEST(SwfActions, RecordsAsPublished) {
  const struct {
    const char* name;
    SwfActions actions;
    const char* hex;
  } cases[] = {
      {"push string", SwfActions().Push({"a"}), "960300006100"},
      {"push integer", SwfActions().Push({1}),
       "96050007"
       "01000000"},
      {"push negative integer", SwfActions().Push({-2}),
       "96050007"
       "feffffff"},
      // 1.5 is 3ff8000000000000: the high word first, each word little-endian.
      {"push double", SwfActions().Push({1.5}),
       "96090006"
       "0000f83f"
       "00000000"},
      {"push boolean, null, undefined, register",
       SwfActions().Push({true, nullptr, SwfValue::Undefined(), SwfValue::Register(2)}),
       "960600"
       "0501"
       "02"
       "03"
       "0402"},
      {"push UTF-8", SwfActions().Push({QStringLiteral("й")}),
       "960400"
       "00d0b900"},
      {"stack and members", SwfActions().GetVariable().SetVariable().GetMember().SetMember().DefineLocal(),
       "1c1d4e4f3c"},
      {"calls", SwfActions().CallFunction().CallMethod().Return().Pop(), "3d523e17"},
      {"arithmetic and logic", SwfActions().Not().Equals2().Add2().Increment().Decrement().ToNumber(),
       "124947"
       "50514a"},
      {"timeline", SwfActions().Play().Stop().GotoFrame(4),
       "0607"
       "8102000400"},
      {"branches", SwfActions().If(5).Jump(-3),
       "9d02000500"
       "990200fdff"},
      {"getURL", SwfActions().GetUrl("a", "_b"),
       "830500"
       "6100"
       "5f6200"},
      {"fscommand", SwfActions().FsCommand("q", "1"),
       "830e00"
       "4653436f6d6d616e643a7100"
       "3100"},
      // name "f", one parameter "x", a body of one byte (ActionReturn)
      {"function", SwfActions().DefineFunction("f", {"x"}, SwfActions().Return()),
       "9b0800"
       "6600"
       "0100"
       "7800"
       "0100"
       "3e"},
      {"anonymous function", SwfActions().DefineFunction({}, {}, SwfActions().Stop().Play()),
       "9b0500"
       "00"
       "0000"
       "0200"
       "0706"},
      // ActionNot, ActionIf over the body, the body
      {"when", SwfActions().When(SwfActions().Stop()),
       "12"
       "9d02000100"
       "07"},
      {"unless", SwfActions().Unless(SwfActions().Stop().Play()),
       "9d02000200"
       "0706"},
      {"then", SwfActions().Stop().Then(SwfActions().Play().Pop()), "070617"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actions.Bytes().toHex(), Hex(c.hex).toHex()) << c.name;
}

TEST(SwfTags, HeadersAndBodiesAsPublished) {
  // code 1, length 0
  EXPECT_EQ(SwfTagBytes(ShowFrameTag()), Hex("4000"));
  // code 9, length 3: 9 << 6 | 3 = 0x0243
  EXPECT_EQ(SwfTagBytes(SetBackgroundColorTag(qRgb(0xff, 0x00, 0x80))), Hex("4302"
                                                                            "ff0080"));
  // code 12, length 2: the action and ActionEnd
  EXPECT_EQ(SwfTagBytes(DoActionTag(SwfActions().Stop())), Hex("0203"
                                                               "0700"));
  // 63 bytes and more: the long header, 0x3f then a 32-bit length
  const RSwfTag longTag{kSwfDoAction, QByteArray(63, 'x'), false};
  EXPECT_EQ(SwfTagBytes(longTag), Hex("3f03"
                                      "3f000000") +
                                      longTag.body);
  const RSwfTag kept{kSwfDoAction, "x", true};
  EXPECT_EQ(SwfTagBytes(kept), Hex("3f03"
                                   "01000000") +
                                   "x");
}

TEST(SwfShapes, MatrixOfAMoveAsPublished) {
  const struct {
    QPoint translate;
    const char* bits;
  } cases[] = {
      // HasScale 0, HasRotate 0, NTranslateBits 7, TranslateX 20, TranslateY -40
      {{20, -40}, "0 0 00111 0010100 1011000"},
      {{0, 0}, "0 0 00001 0 0"},
      {{-1, 300}, "0 0 01010 1111111111 0100101100"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SwfTranslateBytes(c.translate).toHex(), Bits(c.bits).toHex()) << c.bits;
}

TEST(SwfShapes, DefineShapeOfStraightAndCurvedEdgesAsPublished) {
  const struct {
    const char* name;
    SwfShape shape;
    const char* bounds;  // RECT
    const char* rgb;
    const char* records;  // NumFillBits, NumLineBits, the shape records
  } cases[] = {
      {"rectangle", SwfShape::Rectangle({0, 0}, {40, 20}, qRgb(0xff, 0, 0)),
       "00111 0000000 0101000 0000000 0010100", "ff0000",
       "0001 0000"
       // StyleChange: fill style 1 and a move to 0,0 in 1 bit each; fill style 1 is style 1
       " 0 0 0 1 0 1 00001 0 0 1"
       // four straight edges along the axes: NumBits + 2 bits, GeneralLine 0, VertLine, the delta
       " 1 1 0101 0 0 0101000"  // +40 across
       " 1 1 0100 0 1 010100"   // +20 down
       " 1 1 0101 0 0 1011000"  // -40 back
       " 1 1 0100 0 1 101100"   // -20 up
       " 000000"},              // EndShapeRecord
      {"curve and diagonal", SwfShape(qRgb(0, 0xff, 0), {0, 0}).CurveTo({10, 0}, {10, 10}).LineTo({0, 0}),
       "00101 00000 01010 00000 01010", "00ff00",
       "0001 0000"
       " 0 0 0 1 0 1 00001 0 0 1"
       // curved: the control 10,0 from the start, the end 0,10 from the control
       " 1 0 0011 01010 00000 00000 01010"
       // GeneralLine 1: both deltas, -10 and -10
       " 1 1 0011 1 10110 10110"
       " 000000"},
  };
  for (const auto& c : cases) {
    const RSwfTag tag = DefineShapeTag(7, c.shape);
    EXPECT_EQ(tag.code, kSwfDefineShape) << c.name;
    // id, bounds, one solid fill style of the colour, no line style, the records
    const QByteArray expected =
        Hex("0700") + Bits(c.bounds) + Hex("0100") + Hex(c.rgb) + Hex("00") + Bits(c.records);
    EXPECT_EQ(tag.body.toHex(), expected.toHex()) << c.name;
  }
}

TEST(SwfShapes, ACircleIsClosedAndEveryPointLiesOnItOrItsTangents) {
  const QPoint center(400, 300);
  const int radius = 200;
  const SwfShape circle = SwfShape::Circle(center, radius, qRgb(0, 0, 0xff));
  ASSERT_EQ(circle.Edges().size(), 8);
  EXPECT_EQ(circle.Start(), center + QPoint(radius, 0));
  EXPECT_EQ(circle.Edges().back().to, circle.Start());
  const double controlRadius = radius / std::cos(std::numbers::pi / 8);
  for (const RSwfEdge& edge : circle.Edges()) {
    EXPECT_TRUE(edge.curved);
    EXPECT_NEAR(std::hypot(edge.to.x() - center.x(), edge.to.y() - center.y()), radius, 1.0);
    EXPECT_NEAR(std::hypot(edge.control.x() - center.x(), edge.control.y() - center.y()), controlRadius, 1.0);
  }
  // The control points stand out of the circle, so the bounds hold them.
  EXPECT_LT(circle.Bounds().xMin, center.x() - radius + 1);
  EXPECT_GT(circle.Bounds().yMax, center.y() + radius - 1);
  // Clockwise on the stage: the second point is below the first.
  EXPECT_GT(circle.Edges()[0].to.y(), circle.Start().y());
}

TEST(SwfShapes, PlaceAndMoveAsPublished) {
  // flags HasMatrix | HasCharacter, depth 1, character 3, the matrix
  EXPECT_EQ(SwfTagBytes(PlaceObjectTag(1, 3, {20, -40})).toHex(), Hex("8806"
                                                                      "06"
                                                                      "0100"
                                                                      "0300"
                                                                      "0e52c0")
                                                                      .toHex());
  // flags HasMatrix | Move, depth 2, the matrix
  EXPECT_EQ(SwfTagBytes(MoveObjectTag(2, {20, -40})).toHex(), Hex("8606"
                                                                  "05"
                                                                  "0200"
                                                                  "0e52c0")
                                                                  .toHex());
}

TEST(SwfShapes, ButtonOfStatesAndAReleaseActionAsPublished) {
  const RSwfTag tag = DefineButtonTag(2,
                                      {{kSwfButtonUp | kSwfButtonHit, 1, 1, {}},
                                       {kSwfButtonOver | kSwfButtonDown, 3, 2, {20, -40}}},
                                      SwfActions().Stop());
  EXPECT_EQ(tag.code, kSwfDefineButton2);
  EXPECT_EQ(tag.body.toHex(), Hex("0200"  // id
                                  "00"    // TrackAsMenu 0
                                  "1400"  // ActionOffset: its 2 bytes, two records of 8 and 9, the end flag
                                  // states, character, depth, matrix, CXFORMWITHALPHA without terms
                                  "09"
                                  "0100"
                                  "0100"
                                  "0200"
                                  "00"
                                  "06"
                                  "0300"
                                  "0200"
                                  "0e52c0"
                                  "00"
                                  "00"    // CharacterEndFlag
                                  "0000"  // CondActionSize 0: the last condition
                                  "0800"  // OverDownToOverUp
                                  "07"    // ActionStop
                                  "00")   // ActionEnd
                                  .toHex());
}

}  // namespace
