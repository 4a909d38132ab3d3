/*
 * Draws the program's own magnifier and hand cursors with QPainter and translates cursor values of
 * structure files into numbers. SkCursor draws a cursor when its number is first asked for and
 * then serves it from a cache. CursorNumberOf is separate: it yields a number and creates no
 * cursor.
 */
#include "structure/Cursors.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <map>

#include "util/uUtils.h"

namespace {

constexpr int kCursorSize = 32;
// The lens cursors' hot spot of 12, 12 in MakeCursor follows this point; move them together.
const QPointF kLensCentre(12.5, 12.5);
constexpr qreal kLensRadius = 8.5;

QPen OutlinePen(qreal width) { return QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

QPixmap BlankCursorPixmap() {
  QPixmap pixmap(kCursorSize, kCursorSize);
  // A new QPixmap has undefined content, so it must be cleared before painting.
  pixmap.fill(Qt::transparent);
  return pixmap;
}

// A lens with a handle to the lower right; sign: 0 none, +1 plus, -1 minus.
QPixmap Magnifier(int sign) {
  QPixmap pixmap = BlankCursorPixmap();
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPointF handleStart = kLensCentre + QPointF(6.5, 6.5);
  const QPointF handleEnd(28.5, 28.5);
  // The wider white line under the black one leaves a rim of 1.5 pixels on both sides, visible on
  // dark pages.
  painter.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(handleStart, handleEnd);
  painter.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(handleStart, handleEnd);
  painter.setPen(QPen(Qt::white, 4));
  painter.setBrush(Qt::NoBrush);
  // This ring covers radii 7.5 to 11.5 and the black one 7.5 to 9.5, which leaves a white halo of
  // 2 pixels.
  painter.drawEllipse(kLensCentre, kLensRadius + 1, kLensRadius + 1);
  painter.setPen(OutlinePen(2));
  painter.setBrush(QColor(255, 255, 255, 200));
  painter.drawEllipse(kLensCentre, kLensRadius, kLensRadius);
  if (sign != 0) {
    painter.setPen(OutlinePen(2));
    painter.drawLine(kLensCentre - QPointF(4.5, 0), kLensCentre + QPointF(4.5, 0));
    if (sign > 0) painter.drawLine(kLensCentre - QPointF(0, 4.5), kLensCentre + QPointF(0, 4.5));
  }
  return pixmap;
}

// A palm with four fingers and a thumb: spread out, or curled into a fist.
QPixmap Hand(bool opened) {
  QPainterPath shape;
  // Fingers, palm and thumb overlap; the default odd-even rule would leave holes there.
  shape.setFillRule(Qt::WindingFill);
  const qreal fingerWidth = 4.5;
  // Smaller values mean longer fingers, as y grows downwards.
  const qreal fingerTops[4] = {opened ? 4.0 : 11.0, opened ? 2.0 : 10.0, opened ? 3.0 : 10.5,
                               opened ? 6.0 : 12.0};
  for (int i = 0; i < 4; ++i) {
    // Lefts are 8, 13, 18 and 23, so the last finger ends at 27.5, flush with the palm.
    const qreal left = 8.0 + i * (fingerWidth + 0.5);
    shape.addRoundedRect(QRectF(left, fingerTops[i], fingerWidth, 18.0 - fingerTops[i]), 2.2, 2.2);
  }
  shape.addRoundedRect(QRectF(8.0, 13.0, 19.5, 13.0), 5.0, 5.0);
  QPainterPath thumb;
  if (opened) {
    thumb.moveTo(9.0, 22.0);
    thumb.lineTo(3.0, 15.0);
    thumb.quadTo(2.0, 12.5, 4.5, 12.5);
    thumb.lineTo(10.5, 17.0);
  } else {
    thumb.addRoundedRect(QRectF(5.0, 16.0, 7.0, 5.0), 2.5, 2.5);
  }
  shape.addPath(thumb);
  QPixmap pixmap = BlankCursorPixmap();
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(OutlinePen(1.5));
  painter.setBrush(Qt::white);
  // simplified() merges the parts, so the pen follows the outer contour and not each part's edge.
  painter.drawPath(shape.simplified());
  painter.setPen(OutlinePen(1));
  for (int i = 1; i < 4; ++i) {
    // The middle of the half-pixel gap between fingers: 12.75 for the first, between 12.5 and 13.
    const qreal x = 8.0 + i * (fingerWidth + 0.5) - 0.25;
    painter.drawLine(QPointF(x, fingerTops[i] + 3.0), QPointF(x, opened ? 16.0 : 14.5));
  }
  return pixmap;
}

QCursor MakeCursor(int number) {
  switch (number) {
    case kCursorZoom:
      return QCursor(Magnifier(0), 12, 12);
    case kCursorZoomIn:
      return QCursor(Magnifier(+1), 12, 12);
    case kCursorZoomOut:
      return QCursor(Magnifier(-1), 12, 12);
    case kCursorHandOpened:
      return QCursor(Hand(true), 16, 16);
    case kCursorHandClosed:
      return QCursor(Hand(false), 16, 16);
    default:
      return QCursor(Qt::ArrowCursor);
  }
}

}  // namespace

bool IsSkCursor(int number) { return number >= kCursorZoom && number <= kCursorHandClosed; }

QCursor SkCursor(int number) {
  static QHash<int, QCursor> made;
  // Checked before the cache, so foreign numbers add no entries.
  if (!IsSkCursor(number)) return QCursor(Qt::ArrowCursor);
  auto found = made.find(number);
  if (found == made.end()) found = made.insert(number, MakeCursor(number));
  return *found;
}

int CursorNumberOf(const QString& value) {
  static const std::map<QString, int> names{{"crdefault", 0},     {"crnone", -1},       {"crarrow", -2},
                                            {"crcross", -3},      {"cribeam", -4},      {"crsize", -5},
                                            {"crsizenesw", -6},   {"crsizens", -7},     {"crsizenwse", -8},
                                            {"crsizewe", -9},     {"cruparrow", -10},   {"crhourglass", -11},
                                            {"crdrag", -12},      {"crnodrop", -13},    {"crhsplit", -14},
                                            {"crvsplit", -15},    {"crmultidrag", -16}, {"crsqlwait", -17},
                                            {"crno", -18},        {"crappstart", -19},  {"crhelp", -20},
                                            {"crhandpoint", -21}, {"crsizeall", -22}};
  // The keys are lower case, hence toLower: "crHandPoint" gives -21, while "140" is not in the
  // table and is parsed as a number.
  const auto it = names.find(value.toLower());
  return it != names.end() ? it->second : ParseInteger(value);
}
