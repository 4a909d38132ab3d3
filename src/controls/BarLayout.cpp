#include "controls/BarLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// A rectangle by its edges, right and bottom exclusive; crossed edges give an empty one.
QRect EdgeRect(int left, int top, int right, int bottom) {
  return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

// Scale × value, computed as a share of the full length so that a tiny maximum (an infinite scale)
// still puts its own bar at the full length; cut to the bar's width, so that no value makes an edge out
// of the range of a pixel position.
int BarEnd(const RBarGeometry& bar, int width) {
  const double end = bar.max != 0 ? (width - 2 * bar.margin) * (bar.value / bar.max) : 0;
  if (std::isnan(end)) return 0;
  return static_cast<int>(std::lround(std::clamp(end, 0.0, static_cast<double>(std::max(width, 0)))));
}

}  // namespace

RBarLayout ComputeBarLayout(QSize size, const RBarGeometry& bar) {
  const int w = size.width();
  const int h = size.height();
  const int textBottom = h - bar.margin - bar.separatorHeight;
  RBarLayout layout;
  layout.scale = bar.max != 0 ? (w - 2 * bar.margin) / bar.max : 0;
  layout.barRect = EdgeRect(bar.margin, bar.margin, BarEnd(bar, w), textBottom);
  layout.textRect = EdgeRect(bar.margin + 5, bar.margin, w - 2 * bar.margin, textBottom);
  layout.separatorRect = EdgeRect(0, h - bar.separatorHeight, w, h);
  return layout;
}
