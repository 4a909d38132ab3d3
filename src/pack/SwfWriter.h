#pragma once
// Writing Flash movie parts: the tags the program adds (ShowFrame, SetBackgroundColor, DoAction) and
// the AVM1 action records of a DoAction, as the movie's ActionScript 2 compiles to them; and the tags of
// a small clip of its own: solid shapes of straight and curved edges, their places on the stage, and
// buttons that run actions when released.
#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRgb>
#include <QSize>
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

// Every coordinate of a movie is in twips.
inline constexpr int kSwfTwipsPerPixel = 20;

// An edge of a shape: a straight line or a quadratic curve to a point.
struct RSwfEdge {
  QPoint control;  // of a curve
  QPoint to;
  bool curved = false;
};

// An outline filled with one solid colour, drawn by edges from its start point. Drawn clockwise on the
// stage (whose y runs down) the colour fills the inside.
class SwfShape {
 public:
  SwfShape(QRgb fill, QPoint start)
      : fill_(fill), start_(start), bounds_{start.x(), start.x(), start.y(), start.y()} {}
  static SwfShape Rectangle(QPoint topLeft, QSize size, QRgb fill);
  // Eight quadratic curves around the centre.
  static SwfShape Circle(QPoint center, int radius, QRgb fill);

  SwfShape& LineTo(QPoint to);
  SwfShape& CurveTo(QPoint control, QPoint to);

  QRgb Fill() const { return fill_; }
  QPoint Start() const { return start_; }
  // Every point the edges name, the control points of curves included.
  const RSwfRect& Bounds() const { return bounds_; }
  const QList<RSwfEdge>& Edges() const { return edges_; }

 private:
  void Reach(QPoint point);

  QRgb fill_;
  QPoint start_;
  RSwfRect bounds_;
  QList<RSwfEdge> edges_;
};

// A part of a button: the character shown, at which depth and where, in the states it is drawn in
// (the hit state is the area the mouse is over the button in).
enum SwfButtonState : quint8 { kSwfButtonUp = 1, kSwfButtonOver = 2, kSwfButtonDown = 4, kSwfButtonHit = 8 };
struct RSwfButtonPart {
  quint8 states = 0;
  quint16 characterId = 0;
  quint16 depth = 1;
  QPoint translate;
};

RSwfTag ShowFrameTag();
RSwfTag SetBackgroundColorTag(QRgb color);
// The actions and the ActionEnd that closes them.
RSwfTag DoActionTag(const SwfActions& actions);

// The MATRIX record of a move alone, in the fewest bits that hold it.
QByteArray SwfTranslateBytes(QPoint translate);
// A DefineShape of the one fill style and no line style.
RSwfTag DefineShapeTag(quint16 id, const SwfShape& shape);
// PlaceObject2: the character put at the depth, or what is there moved.
RSwfTag PlaceObjectTag(quint16 depth, quint16 characterId, QPoint translate);
RSwfTag MoveObjectTag(quint16 depth, QPoint translate);
// DefineButton2 of the parts, running the actions when the mouse is released over it.
RSwfTag DefineButtonTag(quint16 id, const QList<RSwfButtonPart>& parts, const SwfActions& onRelease);
