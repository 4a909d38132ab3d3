#pragma once
// Align and anchors of child controls, kept when their parent is resized.
#include <QRect>
#include <QString>
#include <QWidget>

enum class TAlign { None, Top, Bottom, Left, Right, Client, Custom };
enum TAnchor { kAnchorLeft = 1, kAnchorTop = 2, kAnchorRight = 4, kAnchorBottom = 8 };
inline constexpr int kDefaultAnchors = kAnchorLeft | kAnchorTop;

TAlign ParseAlign(const QString& text);                 // any other value: None
Qt::Alignment ParseTextAlignment(const QString& text);  // left, right, else centre

// Positions and sizes in structure files are whole numbers of pixels within this far either way, so
// that the layout's sums of edges and margins stay far from the limits of int.
inline constexpr int kMaxCoordinate = 100'000;
// Throws ConversionError for a text that is no whole number or lies outside ±kMaxCoordinate.
int ParseCoordinate(const QString& text);

// The result of an anchor value "L T R B" ("*" = free) for a control in a client area.
struct RAnchorResult {
  QRect bounds;
  int anchors = 0;
  bool centreHorz = false;  // L and R both free
  bool centreVert = false;  // T and B both free
};
// Throws ConversionError when a field is neither a number nor "*", or fields are missing.
RAnchorResult ComputeAnchor(const QString& value, const QSize& client, const QRect& current);
// Size with percent: "50%" of the client size (whole-number division first), or plain pixels.
struct RSizeText {
  int pixels = 0;
  int percent = 0;  // 0: plain pixels
};
// Throws ConversionError, also for a size outside ±kMaxCoordinate.
RSizeText ParseSizeText(const QString& value, int clientSize);

// The anchor key of a control, as every kind applies it: bounds from the margins in its parent's
// client area, the anchors, and for panels the centring. Throws ConversionError.
void ApplyAnchorValue(QWidget* control, const QString& value);

// Per-control layout state; stored with the control.
struct RLayoutInfo {
  TAlign align = TAlign::None;
  int anchors = kDefaultAnchors;
  // Distances kept for right and bottom anchors, taken when anchors are set or the control moves.
  int rightMargin = 0;
  int bottomMargin = 0;
};
RLayoutInfo LayoutOf(const QWidget* control);
void SetAlign(QWidget* control, TAlign align);
void SetAnchors(QWidget* control, int anchors);
int AnchorsOf(const QWidget* control);
// Re-lays the aligned and anchored children of a parent (runs by itself on every resize of a
// parent that holds such children; call it after moving a child by program).
void RealignChildren(QWidget* parent);
