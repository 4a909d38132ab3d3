/*
 * Builds the byte forms of what a Flash movie is made of: action code, vector shapes and the tags
 * that carry them. SwfValue encodes one value for the stack, SwfActions appends records and nests
 * finished bodies in branches and functions, and SwfShape collects edges as absolute points while
 * its bounds grow. The tag functions then wrap such bytes with ids, flags and counts. A body has
 * to be complete before it is wrapped, since its size is written ahead of it. The tags returned
 * here have no record header yet; SwfTagBytes adds it.
 */
#include "pack/SwfWriter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>

#include "pack/SwfBits.h"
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

// The bits an edge's deltas take: the field holds the count less 2 in 4 bits.
constexpr int kMinEdgeBits = 2;
// Deltas are signed, so 17 bits hold -65536 to 65535, and a longer edge has to be split by the
// caller.
constexpr int kMaxEdgeBits = kMinEdgeBits + 15;

int EdgeBits(std::initializer_list<qint32> deltas) {
  int bits = kMinEdgeBits;
  for (const qint32 delta : deltas) bits = std::max(bits, SwfSignedBits(delta));
  Q_ASSERT(bits <= kMaxEdgeBits);
  return bits;
}

void WriteSigned(SwfBitWriter& writer, std::initializer_list<qint32> values, int bits) {
  for (const qint32 value : values) writer.Bits(quint32(value), bits);
}

// StraightEdgeRecord: a line along an axis carries only the delta that moves.
void WriteLine(SwfBitWriter& writer, QPoint delta) {
  // A delta of (0, 50) is not general and counts as vertical, so 50 is the one number written; (0,
  // 0) goes the same way with a 0.
  const bool general = delta.x() != 0 && delta.y() != 0;
  const int bits = EdgeBits({delta.x(), delta.y()});
  writer.Flag(true);  // an edge
  writer.Flag(true);  // straight
  writer.Bits(quint32(bits - kMinEdgeBits), 4);
  writer.Flag(general);
  if (general) return WriteSigned(writer, {delta.x(), delta.y()}, bits);
  const bool vertical = delta.x() == 0;
  writer.Flag(vertical);
  WriteSigned(writer, {vertical ? delta.y() : delta.x()}, bits);
}

// CurvedEdgeRecord: the control point from the current point, the end from the control point.
void WriteCurve(SwfBitWriter& writer, QPoint control, QPoint anchor) {
  // One width serves the four numbers, so the largest of them sets the size of the whole record.
  const int bits = EdgeBits({control.x(), control.y(), anchor.x(), anchor.y()});
  writer.Flag(true);   // an edge
  writer.Flag(false);  // curved
  writer.Bits(quint32(bits - kMinEdgeBits), 4);
  WriteSigned(writer, {control.x(), control.y(), anchor.x(), anchor.y()}, bits);
}

// StyleChangeRecord: move to the start point and fill the right-hand side with fill style 1.
void WriteStart(SwfBitWriter& writer, QPoint start) {
  const int bits = std::max(SwfSignedBits(start.x()), SwfSignedBits(start.y()));
  writer.Flag(false);  // not an edge
  writer.Flag(false);  // no new styles
  writer.Flag(false);  // line style unchanged
  writer.Flag(true);   // fill style 1
  writer.Flag(false);  // fill style 0 unchanged
  writer.Flag(true);   // move to
  writer.Bits(quint32(bits), 5);
  WriteSigned(writer, {start.x(), start.y()}, bits);
  writer.Bits(1, 1);  // fill style 1 is the first style, in NumFillBits = 1
}

// SHAPE records of the one fill and no line style, closed by the EndShapeRecord.
QByteArray ShapeRecords(const SwfShape& shape) {
  SwfBitWriter writer;
  // One bit is enough to name fill style 1, and lines need none because DefineShapeTag declares no
  // line styles.
  writer.Bits(1, 4);  // NumFillBits
  writer.Bits(0, 4);  // NumLineBits
  WriteStart(writer, shape.Start());
  // Edges are kept as absolute points but written as steps from the last one: from (10, 10) a line
  // to (30, 10) becomes (20, 0), and the next to (30, 40) becomes (0, 30).
  QPoint at = shape.Start();
  for (const RSwfEdge& edge : shape.Edges()) {
    if (edge.curved)
      WriteCurve(writer, edge.control - at, edge.to - edge.control);
    else
      WriteLine(writer, edge.to - at);
    at = edge.to;
  }
  // Reads as a record that is no edge and has its five style flags clear, so a style change must
  // set at least one flag to be told from the end.
  writer.Bits(0, 6);  // EndShapeRecord
  return writer.Bytes();
}

QByteArray RgbBytes(QRgb color) {
  return QByteArray().append(char(qRed(color))).append(char(qGreen(color))).append(char(qBlue(color)));
}

QByteArray U16Bytes(quint16 value) {
  QByteArray out;
  AppendSwfU16(out, value);
  return out;
}

// PlaceObject2's flags.
constexpr char kPlaceMove = 0x01;
constexpr char kPlaceHasCharacter = 0x02;
constexpr char kPlaceHasMatrix = 0x04;

// BUTTONCONDACTION's first flag byte: OverDownToOverUp, the mouse released over the button.
constexpr char kButtonReleased = 0x08;

QByteArray ButtonRecord(const RSwfButtonPart& part) {
  // A zero byte here would be read as the end of the button's records, and a bit above the lowest
  // four would announce fields that are not written.
  Q_ASSERT(part.states != 0 && part.states <= 0x0f);
  return QByteArray(1, char(part.states)) + U16Bytes(part.characterId) + U16Bytes(part.depth) +
         SwfTranslateBytes(part.translate) + QByteArray(1, '\0');  // CXFORMWITHALPHA without terms
}

// A branch counts from the end of its own record, so the size of the body that follows it leads
// just past that body. The offset is a signed 16-bit number, which limits a body to 32767 bytes.
qint16 BranchOffset(const SwfActions& body) {
  Q_ASSERT(body.Bytes().size() <= std::numeric_limits<qint16>::max());
  return qint16(body.Bytes().size());
}

}  // namespace

// Needed beside the QString constructor: without it a string literal would become a bool, as the
// language prefers that built-in conversion to one through a class.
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
  // For 1.0 the bits are 0x3ff0000000000000, so the bytes written are 00 00 f0 3f and then four
  // zeros.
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
  // The top bit of the code tells a player whether a length follows, so a code given to the wrong
  // overload would put it out of step with the records after it.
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

// The entries share one record and are pushed in order, so the last value ends up on top of the
// stack.
SwfActions& SwfActions::Push(std::initializer_list<SwfValue> values) {
  QByteArray data;
  for (const SwfValue& value : values) data.append(value.Bytes());
  return Record(kActionPush, data);
}

SwfActions& SwfActions::GetVariable() { return Record(kActionGetVariable); }
// Takes the value from the top of the stack and the name from below it, so the name is pushed
// first.
SwfActions& SwfActions::SetVariable() { return Record(kActionSetVariable); }
SwfActions& SwfActions::DefineLocal() { return Record(kActionDefineLocal); }
SwfActions& SwfActions::GetMember() { return Record(kActionGetMember); }
SwfActions& SwfActions::SetMember() { return Record(kActionSetMember); }
// Pops the function's name, the argument count and then the arguments, the first of them on top,
// so they are pushed in reverse. The result stays on the stack, and Pop drops it when it is not
// wanted.
SwfActions& SwfActions::CallFunction() { return Record(kActionCallFunction); }
// Like CallFunction, but the object lies between the method's name and the argument count.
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
  // A player hands a URL with this prefix to its host instead of loading it, and the target field
  // carries the arguments: the command pbFrameControl goes out as FSCommand:pbFrameControl.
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
  // The record's length covers the name, the parameters and the code size, but not the body, which
  // follows as ordinary records: for f(n) it is 2 + 2 + 2 + 2 = 8. With an empty name the function
  // is left on the stack as a value.
  return Record(kActionDefineFunction, data).Then(body);
}

// Pops the condition and jumps when it is true.
SwfActions& SwfActions::If(qint16 offset) {
  QByteArray data;
  AppendSwfU16(data, quint16(offset));
  return Record(kActionIf, data);
}

SwfActions& SwfActions::Jump(qint16 offset) {
  QByteArray data;
  // The cast keeps the two's complement bits, so jumps can go back: -5 is written as fb ff and, as
  // the record itself takes 5 bytes, leads to its own start.
  AppendSwfU16(data, quint16(offset));
  return Record(kActionJump, data);
}

// If jumps on true, so the condition is inverted first; the body is then skipped when the
// condition was false.
SwfActions& SwfActions::When(const SwfActions& body) { return Not().Unless(body); }

SwfActions& SwfActions::Unless(const SwfActions& body) { return If(BranchOffset(body)).Then(body); }

RSwfTag ShowFrameTag() { return {kSwfShowFrame, {}, false}; }

RSwfTag SetBackgroundColorTag(QRgb color) { return {kSwfSetBackgroundColor, RgbBytes(color), false}; }

RSwfTag DoActionTag(const SwfActions& actions) {
  // The closing End is added here and not by the methods of SwfActions, so that actions can be
  // joined or nested without ending early.
  return {kSwfDoAction, actions.Bytes() + char(kActionEnd), false};
}

SwfShape SwfShape::Rectangle(QPoint topLeft, QSize size, QRgb fill) {
  // The outline runs clockwise, as y grows downward, so for a positive size the right-hand fill
  // set by WriteStart is the inside. The last line returns to the start to close it.
  const QPoint bottomRight = topLeft + QPoint(size.width(), size.height());
  return SwfShape(fill, topLeft)
      .LineTo({bottomRight.x(), topLeft.y()})
      .LineTo(bottomRight)
      .LineTo({topLeft.x(), bottomRight.y()})
      .LineTo(topLeft);
}

SwfShape SwfShape::Circle(QPoint center, int radius, QRgb fill) {
  constexpr int kCurves = 8;
  constexpr double kStep = 2 * std::numbers::pi / kCurves;
  // A curve's control point lies where the tangents at its two ends meet.
  const double controlRadius = radius / std::cos(kStep / 2);
  // With radius 100 the control points lie at about 108.24 from the center, so the first curve
  // goes from (100, 0) by (100, 41) to (71, 71), relative to the center.
  auto pointAt = [&](double angle, double distance) {
    return center + QPoint(qRound(distance * std::cos(angle)), qRound(distance * std::sin(angle)));
  };
  SwfShape circle(fill, pointAt(0, radius));
  // The last curve ends on the stored start point, so that rounding cannot leave the outline open.
  for (int i = 1; i <= kCurves; ++i)
    circle.CurveTo(pointAt((i - 0.5) * kStep, controlRadius),
                   i == kCurves ? circle.Start() : pointAt(i * kStep, radius));
  return circle;
}

SwfShape& SwfShape::LineTo(QPoint to) {
  edges_.append({{}, to, false});
  Reach(to);
  return *this;
}

SwfShape& SwfShape::CurveTo(QPoint control, QPoint to) {
  edges_.append({control, to, true});
  // A quadratic curve stays within the triangle of its ends and its control point, so counting
  // that point keeps the curve inside the bounds, though they may be larger than needed.
  Reach(control);
  Reach(to);
  return *this;
}

void SwfShape::Reach(QPoint point) {
  bounds_.xMin = std::min(bounds_.xMin, point.x());
  bounds_.xMax = std::max(bounds_.xMax, point.x());
  bounds_.yMin = std::min(bounds_.yMin, point.y());
  bounds_.yMax = std::max(bounds_.yMax, point.y());
}

QByteArray SwfTranslateBytes(QPoint translate) {
  const int bits = std::max(SwfSignedBits(translate.x()), SwfSignedBits(translate.y()));
  SwfBitWriter writer;
  writer.Flag(false);  // no scale
  writer.Flag(false);  // no rotation
  writer.Bits(quint32(bits), 5);
  WriteSigned(writer, {translate.x(), translate.y()}, bits);
  return writer.Bytes();
}

RSwfTag DefineShapeTag(quint16 id, const SwfShape& shape) {
  // A count of one, type 0 for a solid fill, then the colour. This shape tag has no room for
  // alpha, so the alpha of the QRgb is dropped.
  const QByteArray oneSolidFill = QByteArray(1, '\1') + QByteArray(1, '\0') + RgbBytes(shape.Fill());
  const QByteArray noLineStyle(1, '\0');
  return {kSwfDefineShape,
          U16Bytes(id) + SwfRectBytes(shape.Bounds()) + oneSolidFill + noLineStyle + ShapeRecords(shape),
          false};
}

RSwfTag PlaceObjectTag(quint16 depth, quint16 characterId, QPoint translate) {
  // The flags announce which fields follow, in a fixed order: 0x02 | 0x04 = 0x06 stands for a
  // character id and a matrix after the depth.
  const QByteArray body = QByteArray(1, kPlaceHasCharacter | kPlaceHasMatrix) + U16Bytes(depth) +
                          U16Bytes(characterId) + SwfTranslateBytes(translate);
  return {kSwfPlaceObject2, body, false};
}

RSwfTag MoveObjectTag(quint16 depth, QPoint translate) {
  // No character id is given, so this moves what already stands at the depth; a PlaceObjectTag for
  // that depth has to come earlier.
  const QByteArray body =
      QByteArray(1, kPlaceMove | kPlaceHasMatrix) + U16Bytes(depth) + SwfTranslateBytes(translate);
  return {kSwfPlaceObject2, body, false};
}

// The one BUTTONCONDACTION is the last (its size field 0); ActionOffset counts from its own field.
RSwfTag DefineButtonTag(quint16 id, const QList<RSwfButtonPart>& parts, const SwfActions& onRelease) {
  QByteArray records;
  for (const RSwfButtonPart& part : parts) records.append(ButtonRecord(part));
  records.append('\0');  // CharacterEndFlag
  // The 2 is the offset field's own size: 11 bytes of records, end flag included, give 13, which
  // is where the condition starts.
  Q_ASSERT(records.size() + 2 <= std::numeric_limits<quint16>::max());
  const QByteArray condition = U16Bytes(0) + kButtonReleased + '\0' + onRelease.Bytes() + char(kActionEnd);
  const QByteArray trackAsButton(1, '\0');
  return {kSwfDefineButton2,
          U16Bytes(id) + trackAsButton + U16Bytes(quint16(records.size() + 2)) + records + condition, false};
}
