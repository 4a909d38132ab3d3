/*
 * Interprets AVM1 bytecode on a value stack. Run reads one record after another through Reader,
 * and function calls come back to it through Call with fresh local variables. What lasts between
 * runs is the root clip with its members, the registered callbacks and the list of getURL calls.
 * The frame actions therefore have to run before a callback can be called or a handler they
 * install can be entered. Whatever the machine does not know ends in Fail, whose exception fails
 * the test.
 */
#include "AvmMachine.h"

#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

namespace {

using Object = std::shared_ptr<RAvmObject>;
using Function = std::shared_ptr<RAvmFunction>;

// Being noreturn, it lets functions such as AsObject and PushEntry end in a call to it without
// returning a value.
[[noreturn]] void Fail(const QString& what) { throw std::logic_error(what.toStdString()); }

// Text that is no number, the empty string included, gives NaN, and so do undefined, null, objects
// and functions: "12" gives 12, "abc" gives NaN.
double ToNumber(const AvmValue& value) {
  if (const bool* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
  if (const double* d = std::get_if<double>(&value)) return *d;
  if (const QString* s = std::get_if<QString>(&value)) {
    bool ok = false;
    const double d = s->toDouble(&ok);
    return ok ? d : NAN;
  }
  return NAN;
}

// Zero, NaN, the empty string, undefined and null are false. Any other text is true, even "0", as
// are objects and functions.
bool ToBoolean(const AvmValue& value) {
  if (std::holds_alternative<RAvmUndefined>(value) || std::holds_alternative<RAvmNull>(value)) return false;
  if (const bool* b = std::get_if<bool>(&value)) return *b;
  if (const double* d = std::get_if<double>(&value)) return *d != 0 && !std::isnan(*d);
  if (const QString* s = std::get_if<QString>(&value)) return !s->isEmpty();
  return true;
}

// Nothing is converted: values of different types are unequal, so 1 differs from "1" and null from
// undefined. NaN is unequal to itself, and objects are equal only when they are the same object.
bool Equals(const AvmValue& a, const AvmValue& b) {
  if (a.index() != b.index()) return false;
  if (const double* d = std::get_if<double>(&a)) return *d == std::get<double>(b);
  return a == b;
}

Object AsObject(const AvmValue& value, const char* what) {
  if (const Object* object = std::get_if<Object>(&value)) return *object;
  Fail(QStringLiteral("%1 of something that is no object").arg(what));
}

// The frame properties of a clip come from its timeline and not from its members. A name that is
// not there gives undefined rather than a failure, so only a later use of the value can fail.
AvmValue Member(const Object& object, const QString& name) {
  if (object->clip && name == "_currentframe") return double(object->currentFrame);
  if (object->clip && name == "_totalframes") return double(object->totalFrames);
  return object->members.value(name, RAvmUndefined{});
}

void SetMember(const Object& object, const QString& name, const AvmValue& value) {
  // On a clip this name sets the field alone, where a test can look at it; a script that reads
  // _lockroot back gets undefined.
  if (object->clip && name == "_lockroot")
    object->lockRoot = ToBoolean(value);
  else
    object->members.insert(name, value);
}

// The frame a goto names, kept within the timeline.
int FrameOf(const Object& clip, const AvmValue& frame) {
  // With 10 frames, 0 becomes 1, 15 becomes 10 and 3.7 becomes 3, since the fraction is cut off
  // before the clamp.
  return std::clamp(int(ToNumber(frame)), 1, clip->totalFrames);
}

// Reads the records of one code block.
class Reader {
 public:
  explicit Reader(const QByteArray& code) : code_(code) {}
  bool AtEnd() const { return at_ >= code_.size(); }
  qsizetype At() const { return at_; }
  // The count may be negative, which is how a backward branch moves.
  void Skip(qsizetype bytes) { at_ += bytes; }
  quint8 Byte() { return quint8(code_.at(at_++)); }
  quint16 U16() {
    const quint16 value = qFromLittleEndian<quint16>(code_.constData() + at_);
    at_ += 2;
    return value;
  }
  quint32 U32() {
    const quint32 value = qFromLittleEndian<quint32>(code_.constData() + at_);
    at_ += 4;
    return value;
  }
  // The text ends at a zero byte, and the position moves behind that byte so that the next read
  // starts at the following field.
  QString String() {
    const qsizetype end = code_.indexOf('\0', at_);
    const QString text = QString::fromUtf8(code_.sliced(at_, end - at_));
    at_ = end + 1;
    return text;
  }
  QByteArray Bytes(qsizetype count) {
    const QByteArray bytes = code_.sliced(at_, count);
    at_ += count;
    return bytes;
  }

 private:
  // Only a reference is held, so the code must outlive the reader; a temporary byte array passed
  // to the constructor would dangle.
  const QByteArray& code_;
  qsizetype at_ = 0;
};

AvmValue PushEntry(Reader& reader) {
  switch (reader.Byte()) {
    case 0:
      return reader.String();
    case 2:
      return RAvmNull{};
    case 3:
      return RAvmUndefined{};
    case 5:
      return reader.Byte() != 0;
    case 6: {
      // The high word comes first, though each word is little-endian: 1.0 is 00 00 F0 3F 00 00 00
      // 00. It is read in a statement of its own because the operands of | have no fixed order of
      // evaluation.
      const quint64 high = reader.U32();
      return std::bit_cast<double>((high << 32) | reader.U32());
    }
    case 7:
      // The cast to a signed type comes before the one to double, so FFFFFFFF gives -1 and not
      // 4294967295.
      return double(qint32(reader.U32()));
  }
  Fail(QStringLiteral("push type the helper does not write"));
}

AvmValue Pop(QList<AvmValue>& stack) {
  if (stack.isEmpty()) Fail(QStringLiteral("pop from an empty stack"));
  return stack.takeLast();
}

}  // namespace

void RAvmObject::Advance() {
  // With 3 frames the step goes 1, 2, 3 and back to 1; a clip of one frame stays at 1.
  if (clip && playing) currentFrame = currentFrame % totalFrames + 1;
}

// The clip starts at frame 1 and playing. totalFrames must be at least 1, since Advance divides by
// it and FrameOf uses it as the upper bound above 1.
Object NewClip(int totalFrames) {
  auto clip = std::make_shared<RAvmObject>();
  clip->clip = true;
  clip->totalFrames = totalFrames;
  return clip;
}

AvmMachine::AvmMachine(Object root) : root_(std::move(root)), flash_(std::make_shared<RAvmObject>()) {
  auto external = std::make_shared<RAvmObject>();
  // The object stays empty: CallMethod recognises it by identity and handles addCallback itself.
  external->members.insert("ExternalInterface", std::make_shared<RAvmObject>());
  flash_->members.insert("external", external);
}

// Locals defined by the body are gone when it ends; members set on the root stay for later runs.
void AvmMachine::RunFrameActions(const QByteArray& body) { Run(body, {}); }

AvmValue AvmMachine::CallCallback(const QString& name, const QList<AvmValue>& arguments) {
  // Checked here so that the failure names the callback; Call would only say that the value is no
  // function.
  if (!callbacks_.contains(name)) Fail(QStringLiteral("no callback ") + name);
  return Call(callbacks_.value(name), arguments);
}

// A clip without a handler gives undefined here, and Call then fails the test instead of passing
// over it.
void AvmMachine::EnterFrame(const Object& clip) { Call(Member(clip, "onEnterFrame"), {}); }

QString AvmMachine::ToString(const AvmValue& value) {
  // Whole numbers print without a decimal point, so 2 + "" gives "2". Six significant digits are
  // kept: 1234567 becomes 1.23457e+06.
  if (const double* d = std::get_if<double>(&value)) return QString::number(*d);
  if (const QString* s = std::get_if<QString>(&value)) return *s;
  if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  if (std::holds_alternative<RAvmNull>(value)) return "null";
  if (std::holds_alternative<RAvmUndefined>(value)) return "undefined";
  return "[object]";
}

// A local or parameter hides a global of the same name. Other names are looked up on the root
// clip, its frame properties included, and unknown ones give undefined.
AvmValue AvmMachine::Variable(const QString& name, const QHash<QString, AvmValue>& locals) const {
  if (locals.contains(name)) return locals.value(name);
  if (name == "_root") return root_;
  if (name == "flash") return flash_;
  return Member(root_, name);
}

AvmValue AvmMachine::Call(const AvmValue& function, const QList<AvmValue>& arguments) {
  const Function* f = std::get_if<Function>(&function);
  if (!f) Fail(QStringLiteral("call of something that is no function"));
  QHash<QString, AvmValue> locals;
  // Parameters without an argument become undefined and surplus arguments are dropped. The
  // caller's locals are not passed on, so a function sees only its own and the root's members.
  for (qsizetype i = 0; i < (*f)->parameters.size(); ++i)
    locals.insert((*f)->parameters[i], arguments.value(i, RAvmUndefined{}));
  return Run((*f)->code, locals);
}

AvmValue AvmMachine::CallMethod(const AvmValue& target, const QString& name,
                                const QList<AvmValue>& arguments) {
  const Object object = AsObject(target, "method call");
  if (object == std::get<Object>(
                    Member(std::get<Object>(flash_->members.value("external")), "ExternalInterface")) &&
      name == "addCallback") {
    // The arguments are name, instance and function; the instance is not used. Registering a name
    // again replaces the earlier function.
    callbacks_.insert(ToString(arguments.value(0)), arguments.value(2));
    return true;
  }
  // Other objects hold their methods as members, while a clip has only the built-in ones below, so
  // a function stored on a clip cannot be called by this route.
  if (!object->clip) return Call(Member(object, name), arguments);
  if (name == "gotoAndStop" || name == "gotoAndPlay") {
    object->currentFrame = FrameOf(object, arguments.value(0));
    object->playing = name == "gotoAndPlay";
  } else if (name == "stop" || name == "play") {
    object->playing = name == "play";
  } else if (name == "createEmptyMovieClip") {
    const Object clip = NewClip(1);
    // The new clip becomes a member under the given name, replacing an earlier one, so scripts
    // reach it by that name as well as by the returned value.
    object->members.insert(ToString(arguments.value(0)), clip);
    return clip;
  } else if (name == "loadMovie") {
    // Nothing is loaded; the URL is only recorded on the clip for the test to read.
    object->loadedUrls << ToString(arguments.value(0));
  } else {
    Fail(QStringLiteral("clip method the helper does not call: ") + name);
  }
  return RAvmUndefined{};
}

AvmValue AvmMachine::Run(const QByteArray& code, QHash<QString, AvmValue> locals) {
  QList<AvmValue> stack;
  Reader reader(code);
  while (!reader.AtEnd()) {
    const quint8 action = reader.Byte();
    // Only actions from 0x80 up carry a length field. The others are a single byte, so next is
    // then simply the current position.
    const quint16 length = action >= 0x80 ? reader.U16() : 0;
    const qsizetype next = reader.At() + length;
    switch (action) {
      case 0x00:  // End
        return RAvmUndefined{};
      case 0x07:  // Stop: the timeline the frame's actions run on
        // This stops the root even inside a function called for another clip; the stop method acts
        // on its target instead.
        root_->playing = false;
        break;
      case 0x12:  // Not
        stack << !ToBoolean(Pop(stack));
        break;
      case 0x17:  // Pop
        Pop(stack);
        break;
      case 0x1c:  // GetVariable
        stack << Variable(ToString(Pop(stack)), locals);
        break;
      case 0x3c: {  // DefineLocal
        // The value lies above the name, so it has to come off first.
        const AvmValue value = Pop(stack);
        locals.insert(ToString(Pop(stack)), value);
        break;
      }
      case 0x3e:  // Return
        return Pop(stack);
      case 0x47: {  // Add2
        // The right operand is on top. Taking them in the other order would turn "a" + "b" into
        // "ba".
        const AvmValue b = Pop(stack);
        const AvmValue a = Pop(stack);
        if (std::holds_alternative<QString>(a) || std::holds_alternative<QString>(b))
          stack << ToString(a) + ToString(b);
        else
          stack << ToNumber(a) + ToNumber(b);
        break;
      }
      case 0x49: {  // Equals2
        const AvmValue b = Pop(stack);
        stack << Equals(Pop(stack), b);
        break;
      }
      case 0x4a:  // ToNumber
        stack << ToNumber(Pop(stack));
        break;
      case 0x4e: {  // GetMember
        const QString name = ToString(Pop(stack));
        stack << Member(AsObject(Pop(stack), "member read"), name);
        break;
      }
      case 0x4f: {  // SetMember
        const AvmValue value = Pop(stack);
        const QString name = ToString(Pop(stack));
        SetMember(AsObject(Pop(stack), "member write"), name, value);
        break;
      }
      case 0x50:  // Increment
        stack << ToNumber(Pop(stack)) + 1;
        break;
      case 0x51:  // Decrement
        stack << ToNumber(Pop(stack)) - 1;
        break;
      case 0x52: {  // CallMethod
        const QString name = ToString(Pop(stack));
        const AvmValue object = Pop(stack);
        const int count = int(ToNumber(Pop(stack)));
        QList<AvmValue> arguments;
        // The first argument lies on top, below the name, the object and the count, so popping
        // gives the arguments in call order.
        for (int i = 0; i < count; ++i) arguments << Pop(stack);
        // A result is pushed even when it is undefined, so a script that ignores it must pop it.
        stack << CallMethod(object, name, arguments);
        break;
      }
      case 0x83: {  // GetURL
        const QString url = reader.String();
        // The URL was read in a statement before this one because the two strings follow each
        // other in the record and must be read in that order.
        urlCalls_ << url + ' ' + reader.String();
        break;
      }
      case 0x96:  // Push
        while (reader.At() < next) stack << PushEntry(reader);
        break;
      case 0x9b: {  // DefineFunction
        auto function = std::make_shared<RAvmFunction>();
        if (!reader.String().isEmpty()) Fail(QStringLiteral("named function"));
        const quint16 parameters = reader.U16();
        for (quint16 i = 0; i < parameters; ++i) function->parameters << reader.String();
        // The bytes are copied, so the function stays callable after the code that defined it is
        // gone.
        function->code = reader.Bytes(reader.U16());
        stack << AvmValue(function);
        continue;  // the function's code is behind the record
      }
      case 0x9d: {  // If
        // The offset is signed and counts from the end of this record: 0 goes on as usual, and -5
        // returns to the start of the five-byte record itself.
        const qint16 offset = qint16(reader.U16());
        if (ToBoolean(Pop(stack))) reader.Skip(offset);
        // After a taken branch the position no longer matches next, so the length check has to be
        // passed over.
        continue;
      }
      default:
        Fail(QStringLiteral("action the helper does not write: 0x%1").arg(action, 2, 16, QLatin1Char('0')));
    }
    // Catches a record whose fields do not fill its stated length exactly, such as a push entry
    // that runs over the end, before the following bytes are taken for actions.
    if (reader.At() != next) Fail(QStringLiteral("record read past its length"));
  }
  // Code may also end without an End or Return record; the result is then undefined.
  return RAvmUndefined{};
}
