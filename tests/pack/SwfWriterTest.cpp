// The tags and action records the program writes, against the bytes of the published layouts.
#include <gtest/gtest.h>

#include "pack/SwfWriter.h"

namespace {

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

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

}  // namespace
