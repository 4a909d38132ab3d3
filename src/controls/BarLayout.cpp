#include "controls/BarLayout.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

// Group separators are neither written nor read: "1,5" is no thousand and a half.
QLocale BarLocale() {
  QLocale locale = QLocale::system();
  locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
  return locale;
}

// A rectangle by its edges, right and bottom exclusive; crossed edges give an empty one.
QRect EdgeRect(int left, int top, int right, int bottom) {
  return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

// Cut to the bar's width, so that no value makes an edge out of the range of a pixel position.
int BarEnd(double scale, double value, int width) {
  const double end = scale * value;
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
  layout.barRect = EdgeRect(bar.margin, bar.margin, BarEnd(layout.scale, bar.value, w), textBottom);
  layout.textRect = EdgeRect(bar.margin + 5, bar.margin, w - 2 * bar.margin, textBottom);
  layout.separatorRect = EdgeRect(0, h - bar.separatorHeight, w, h);
  return layout;
}

QString BarNumberText(double value) {
  return BarLocale().toString(value, 'g', QLocale::FloatingPointShortest);
}

double ReadBarValue(const QString& text) {
  bool ok = false;
  const double value = BarLocale().toDouble(text.trimmed(), &ok);
  return ok && std::isfinite(value) ? value : 0;
}
