#pragma once
// Writing Flash movie parts: the few tags the program adds (ShowFrame, SetBackgroundColor, DoAction)
// and the AVM1 action records of a DoAction, as the movie's ActionScript 2 compiles to them.
#include <QByteArray>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <initializer_list>

#include "pack/SwfMovie.h"

// One entry of an ActionPush: its type byte and data.
class SwfValue {
 public:
  // Implicit, so that a push lists its values as ActionScript writes them.
  SwfValue(const char* text);
  SwfValue(const QString& text);
  SwfValue(int number);     // an integer entry
  SwfValue(double number);  // a double entry
  SwfValue(bool value);
  SwfValue(std::nullptr_t);
  static SwfValue Undefined();
  static SwfValue Register(quint8 number);

  const QByteArray& Bytes() const { return bytes_; }

 private:
  explicit SwfValue(QByteArray bytes) : bytes_(std::move(bytes)) {}
  QByteArray bytes_;
};

// A sequence of action records. Each call appends one record (When and Unless a few) and returns the
// sequence, so that code reads in the order it runs.
class SwfActions {
 public:
  SwfActions& Then(const SwfActions& more);

  SwfActions& Push(std::initializer_list<SwfValue> values);
  SwfActions& GetVariable();
  SwfActions& SetVariable();
  SwfActions& DefineLocal();
  SwfActions& GetMember();
  SwfActions& SetMember();
  SwfActions& CallFunction();
  SwfActions& CallMethod();
  SwfActions& Return();
  SwfActions& Pop();
  SwfActions& Not();
  SwfActions& Equals2();
  SwfActions& Add2();
  SwfActions& Increment();
  SwfActions& Decrement();
  SwfActions& ToNumber();
  SwfActions& Play();
  SwfActions& Stop();
  SwfActions& GotoFrame(quint16 frame);  // counted from 0
  SwfActions& GetUrl(const QString& url, const QString& target);
  // getURL("FSCommand:" + command, arguments): the host receives the command and its arguments.
  SwfActions& FsCommand(const QString& command, const QString& arguments);
  // Pushes a function of these parameters; a named one is defined under its name instead.
  SwfActions& DefineFunction(const QString& name, const QStringList& parameters, const SwfActions& body);
  // Branches by a byte offset from the end of the record.
  SwfActions& If(qint16 offset);
  SwfActions& Jump(qint16 offset);
  // Pops a value and runs the body when it is true (When) or false (Unless).
  SwfActions& When(const SwfActions& body);
  SwfActions& Unless(const SwfActions& body);

  const QByteArray& Bytes() const { return bytes_; }

 private:
  SwfActions& Record(quint8 code);
  SwfActions& Record(quint8 code, const QByteArray& data);
  QByteArray bytes_;
};

RSwfTag ShowFrameTag();
RSwfTag SetBackgroundColorTag(QRgb color);
// The actions and the ActionEnd that closes them.
RSwfTag DoActionTag(const SwfActions& actions);
