#pragma once
// The arithmetic of a diagram's bar: its scale, where its coloured bar, its texts and its separator go,
// and its number read from and written as text in the system's form.
#include <QRect>
#include <QSize>
#include <QString>

struct RBarGeometry {
  double value = 0;
  double max = 0;  // the value of a full-length bar; 0: no bar has a length
  int margin = 2;
  int separatorHeight = 2;
};

struct RBarLayout {
  double scale = 0;  // pixels per unit of value
  QRect textRect;
  QRect barRect;
  QRect separatorRect;
};

// The bar of a full value ends 2 × margin before the right edge; a negative value has an empty bar,
// and one beyond the maximum ends at the right edge.
RBarLayout ComputeBarLayout(QSize size, const RBarGeometry& bar);

// The shortest general form ("2.5", "10", "1e+308") with the system's decimal separator.
QString BarNumberText(double value);
// A number with the system's decimal separator; a text that is none, and NaN or an infinity, give 0.
double ReadBarValue(const QString& text);
