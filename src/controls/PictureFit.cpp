#include "controls/PictureFit.h"

#include <cmath>

namespace {
// Products such as 1000 × 0.6 come out a hair above the whole number they stand for.
constexpr double kRoundingSlack = 1e-9;

int CeilingOf(double value) { return static_cast<int>(std::ceil(value - kRoundingSlack)); }
}  // namespace

std::optional<QSize> FittedSize(QSize picture, QSize parent, RFitLimits limits) {
  const double room = parent.width() - 2;
  const double headroom = parent.height() - 2;
  // A picture with one side 0 has no factor either; a parent of 2 pixels or less no room.
  if (room <= 0 || headroom <= 0 || picture.width() <= 0 || picture.height() <= 0) return std::nullopt;
  double factor = room / picture.width();
  if (limits.minScale != 0 && factor < limits.minScale) factor = limits.minScale;
  if (limits.maxScale != 0 && factor > limits.maxScale) factor = limits.maxScale;
  double width = picture.width() * factor;
  double height = picture.height() * factor;
  if (headroom < height) {
    const double shrink = headroom / height;
    width *= shrink;
    height = headroom;
    factor = shrink;
  }
  if (factor == 0) return std::nullopt;
  return QSize(CeilingOf(width), CeilingOf(height));
}

bool NeedsRefit(QSize loaded, QSize shown, QSize parent, RFitLimits limits) {
  if (loaded.width() <= 0 || loaded.height() <= 0) return false;
  const bool fitsUnscaled = loaded.width() <= parent.width() - 2 && loaded.height() <= parent.height() - 2;
  // Shown smaller while the parent was smaller, it grows again.
  if (fitsUnscaled && shown == loaded) return false;
  const std::optional<QSize> fitted = FittedSize(loaded, parent, limits);
  return fitted && *fitted != shown;
}
