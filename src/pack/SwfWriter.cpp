#include "pack/SwfWriter.h"

#include <bit>
#include <limits>

#include "pack/SwfBytes.h"

namespace {

// Action codes; from 0x80 on a record carries a 16-bit length and data.
enum ActionCode : quint8 {
  kActionEnd = 0x00,
  kActionPlay = 0x06,
  kActionStop = 0x07,
  kActionNot = 0x12,
  kActionPop = 0x17,
  kActionGetVariable = 0x1c,
  kActionSetVariable = 0x1d,
  kActionDefineLocal = 0x3c,
  kActionCallFunction = 0x3d,
  kActionReturn = 0x3e,
  kActionAdd2 = 0x47,
  kActionEquals2 = 0x49,
  kActionToNumber = 0x4a,
  kActionGetMember = 0x4e,
  kActionSetMember = 0x4f,
  kActionIncrement = 0x50,
  kActionDecrement = 0x51,
  kActionCallMethod = 0x52,
  kActionGotoFrame = 0x81,
  kActionGetUrl = 0x83,
  kActionPush = 0x96,
  kActionJump = 0x99,
  kActionDefineFunction = 0x9b,
  kActionIf = 0x9d,
};

// Push entry types.
enum PushType : char {
  kPushString = 0,
  kPushNull = 2,
  kPushUndefined = 3,
  kPushRegister = 4,
  kPushBoolean = 5,
  kPushDouble = 6,
  kPushInteger = 7,
};

// Strings of SWF 6 and later are UTF-8, closed by a zero byte.
void AppendString(QByteArray& out, const QString& text) { out.append(text.toUtf8()).append('\0'); }

QByteArray Entry(char type, const QByteArray& data = {}) { return QByteArray(1, type) + data; }

qint16 BranchOffset(const SwfActions& body) {
  Q_ASSERT(body.Bytes().size() <= std::numeric_limits<qint16>::max());
  return qint16(body.Bytes().size());
}

}  // namespace

SwfValue::SwfValue(const char* text) : SwfValue(QString::fromUtf8(text)) {}

SwfValue::SwfValue(const QString& text) {
  bytes_ = Entry(kPushString);
  AppendString(bytes_, text);
}

SwfValue::SwfValue(int number) {
  bytes_ = Entry(kPushInteger);
  AppendSwfU32(bytes_, quint32(number));
}

// A double is written as two little-endian 32-bit words, the high word first.
SwfValue::SwfValue(double number) {
  const auto bits = std::bit_cast<quint64>(number);
  bytes_ = Entry(kPushDouble);
  AppendSwfU32(bytes_, quint32(bits >> 32));
  AppendSwfU32(bytes_, quint32(bits & 0xffffffffu));
}

SwfValue::SwfValue(bool value) : bytes_(Entry(kPushBoolean, QByteArray(1, char(value)))) {}

SwfValue::SwfValue(std::nullptr_t) : bytes_(Entry(kPushNull)) {}

SwfValue SwfValue::Undefined() { return SwfValue(Entry(kPushUndefined)); }

SwfValue SwfValue::Register(quint8 number) {
  return SwfValue(Entry(kPushRegister, QByteArray(1, char(number))));
}

SwfActions& SwfActions::Record(quint8 code) {
  Q_ASSERT(code < 0x80);
  bytes_.append(char(code));
  return *this;
}

SwfActions& SwfActions::Record(quint8 code, const QByteArray& data) {
  Q_ASSERT(code >= 0x80 && data.size() <= std::numeric_limits<quint16>::max());
  bytes_.append(char(code));
  AppendSwfU16(bytes_, quint16(data.size()));
  bytes_.append(data);
  return *this;
}

SwfActions& SwfActions::Then(const SwfActions& more) {
  bytes_.append(more.bytes_);
  return *this;
}

SwfActions& SwfActions::Push(std::initializer_list<SwfValue> values) {
  QByteArray data;
  for (const SwfValue& value : values) data.append(value.Bytes());
  return Record(kActionPush, data);
}

SwfActions& SwfActions::GetVariable() { return Record(kActionGetVariable); }
SwfActions& SwfActions::SetVariable() { return Record(kActionSetVariable); }
SwfActions& SwfActions::DefineLocal() { return Record(kActionDefineLocal); }
SwfActions& SwfActions::GetMember() { return Record(kActionGetMember); }
SwfActions& SwfActions::SetMember() { return Record(kActionSetMember); }
SwfActions& SwfActions::CallFunction() { return Record(kActionCallFunction); }
SwfActions& SwfActions::CallMethod() { return Record(kActionCallMethod); }
SwfActions& SwfActions::Return() { return Record(kActionReturn); }
SwfActions& SwfActions::Pop() { return Record(kActionPop); }
SwfActions& SwfActions::Not() { return Record(kActionNot); }
SwfActions& SwfActions::Equals2() { return Record(kActionEquals2); }
SwfActions& SwfActions::Add2() { return Record(kActionAdd2); }
SwfActions& SwfActions::Increment() { return Record(kActionIncrement); }
SwfActions& SwfActions::Decrement() { return Record(kActionDecrement); }
SwfActions& SwfActions::ToNumber() { return Record(kActionToNumber); }
SwfActions& SwfActions::Play() { return Record(kActionPlay); }
SwfActions& SwfActions::Stop() { return Record(kActionStop); }

SwfActions& SwfActions::GotoFrame(quint16 frame) {
  QByteArray data;
  AppendSwfU16(data, frame);
  return Record(kActionGotoFrame, data);
}

SwfActions& SwfActions::GetUrl(const QString& url, const QString& target) {
  QByteArray data;
  AppendString(data, url);
  AppendString(data, target);
  return Record(kActionGetUrl, data);
}

SwfActions& SwfActions::FsCommand(const QString& command, const QString& arguments) {
  return GetUrl(QStringLiteral("FSCommand:") + command, arguments);
}

SwfActions& SwfActions::DefineFunction(const QString& name, const QStringList& parameters,
                                       const SwfActions& body) {
  Q_ASSERT(body.bytes_.size() <= std::numeric_limits<quint16>::max());
  QByteArray data;
  AppendString(data, name);
  AppendSwfU16(data, quint16(parameters.size()));
  for (const QString& parameter : parameters) AppendString(data, parameter);
  AppendSwfU16(data, quint16(body.bytes_.size()));
  return Record(kActionDefineFunction, data).Then(body);
}

SwfActions& SwfActions::If(qint16 offset) {
  QByteArray data;
  AppendSwfU16(data, quint16(offset));
  return Record(kActionIf, data);
}

SwfActions& SwfActions::Jump(qint16 offset) {
  QByteArray data;
  AppendSwfU16(data, quint16(offset));
  return Record(kActionJump, data);
}

SwfActions& SwfActions::When(const SwfActions& body) { return Not().Unless(body); }

SwfActions& SwfActions::Unless(const SwfActions& body) { return If(BranchOffset(body)).Then(body); }

RSwfTag ShowFrameTag() { return {kSwfShowFrame, {}, false}; }

RSwfTag SetBackgroundColorTag(QRgb color) {
  const QByteArray rgb =
      QByteArray().append(char(qRed(color))).append(char(qGreen(color))).append(char(qBlue(color)));
  return {kSwfSetBackgroundColor, rgb, false};
}

RSwfTag DoActionTag(const SwfActions& actions) {
  return {kSwfDoAction, actions.Bytes() + char(kActionEnd), false};
}
