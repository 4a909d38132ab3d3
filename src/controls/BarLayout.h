#pragma once
// The arithmetic of a diagram's bar: its scale and where its coloured bar, its texts and its separator go.
#include <QRect>
#include <QSize>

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
