#pragma once
// Tiny uncompressed SWF 8 movies for the Flash player's tests: a stage, a few frames, and frames
// whose actions call FSCommand through getURL("FSCommand:<command>", "<arguments>"), as a movie
// compiled from ActionScript does: the strings pushed, long arguments joined from parts, then
// ActionGetURL2.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>

struct RSwfFrame {
  QList<std::pair<QByteArray, QByteArray>> fsCommands;  // command, arguments
  bool stops = false;                                   // ActionStop after the calls: no looping
};

namespace tiny_swf {

inline void AppendUi16(QByteArray& bytes, quint16 value) {
  bytes.append(static_cast<char>(value & 0xFF));
  bytes.append(static_cast<char>(value >> 8));
}

inline void AppendUi32(QByteArray& bytes, quint32 value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.append(static_cast<char>((value >> shift) & 0xFF));
}

// The long header form whenever the body does not fit the short one.
inline QByteArray Tag(int code, const QByteArray& body) {
  QByteArray tag;
  if (body.size() < 0x3F) {
    AppendUi16(tag, static_cast<quint16>(code << 6 | body.size()));
  } else {
    AppendUi16(tag, static_cast<quint16>(code << 6 | 0x3F));
    AppendUi32(tag, static_cast<quint32>(body.size()));
  }
  return tag + body;
}

// Nbits 15, then Xmin, Xmax, Ymin, Ymax in twips: 65 bits in 9 bytes.
inline QByteArray StageRect(int widthPx, int heightPx) {
  const quint32 fields[] = {0, static_cast<quint32>(widthPx * 20), 0, static_cast<quint32>(heightPx * 20)};
  QByteArray bytes(9, '\0');
  int bit = 0;
  auto put = [&](quint32 value, int count) {
    for (int i = count - 1; i >= 0; --i, ++bit)
      if (value >> i & 1) bytes[bit / 8] = static_cast<char>(bytes[bit / 8] | 0x80 >> (bit % 8));
  };
  put(15, 5);
  for (quint32 field : fields) put(field, 15);
  return bytes;
}

// ActionPush (0x96) of one string; its record length is 16 bits.
inline QByteArray PushString(const QByteArray& text) {
  QByteArray action("\x96");
  AppendUi16(action, static_cast<quint16>(text.size() + 2));
  return action + '\0' + text + '\0';
}

// Parts joined with ActionStringAdd (0x21).
inline QByteArray PushLongString(const QByteArray& text) {
  constexpr int kPart = 30000;
  QByteArray actions = PushString(text.left(kPart));
  for (qsizetype at = kPart; at < text.size(); at += kPart) actions += PushString(text.mid(at, kPart)) + '\x21';
  return actions;
}

// Each call: the URL and the target pushed, then ActionGetURL2 (0x9A) with no flags; ActionEnd last.
inline QByteArray FsCommandActions(const RSwfFrame& frame) {
  QByteArray actions;
  for (const auto& [command, arguments] : frame.fsCommands)
    actions += PushString("FSCommand:" + command) + PushLongString(arguments) + QByteArray("\x9A\x01\x00\x00", 4);
  if (frame.stops) actions += '\x07';
  return actions + '\0';
}

}  // namespace tiny_swf

inline QByteArray TinySwf(const QList<RSwfFrame>& frames) {
  using namespace tiny_swf;
  QByteArray tags = Tag(69, QByteArray(4, '\0'));  // FileAttributes: no AS3, no network
  tags += Tag(9, QByteArray("\xFF\xFF\xFF", 3));   // SetBackgroundColor
  for (const RSwfFrame& frame : frames) {
    if (!frame.fsCommands.isEmpty() || frame.stops) tags += Tag(12, FsCommandActions(frame));  // DoAction
    tags += Tag(1, {});                                                          // ShowFrame
  }
  tags += Tag(0, {});  // End
  QByteArray header = "FWS";
  header.append('\x08');
  QByteArray rest = StageRect(100, 80);
  AppendUi16(rest, 12 << 8);  // 12 frames a second, 8.8 fixed point
  AppendUi16(rest, static_cast<quint16>(frames.size()));
  rest += tags;
  AppendUi32(header, static_cast<quint32>(header.size() + 4 + rest.size()));
  return header + rest;
}
