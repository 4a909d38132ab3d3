#pragma once
// The program's own cursors, known to structure files by number.
#include <QCursor>
#include <QString>

inline constexpr int kCursorZoom = 140;
inline constexpr int kCursorZoomIn = 141;
inline constexpr int kCursorZoomOut = 142;
inline constexpr int kCursorHandOpened = 143;
inline constexpr int kCursorHandClosed = 144;

bool IsSkCursor(int number);
// The cursor of that number; an arrow for a number that is none of ours.
QCursor SkCursor(int number);
// A cursor value: a name of the cursor table ("crHandPoint") or its number. Throws ConversionError
// for other text.
int CursorNumberOf(const QString& value);
