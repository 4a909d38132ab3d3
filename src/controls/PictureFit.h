#pragma once
// The picture-fit arithmetic of images: the size a picture is shown at inside its parent, and
// whether a resize of the parent calls for fitting the picture again.
#include <QSize>
#include <optional>

// Zoom factor limits; 0: no limit.
struct RFitLimits {
  double minScale = 0;
  double maxScale = 0;
};

// The size a picture is fitted to: as wide as the parent less 2 pixels within the limits, then
// no taller than the parent less 2. Nullopt when there is nothing to fit (an empty parent or
// picture, a zero factor).
std::optional<QSize> FittedSize(QSize picture, QSize parent, RFitLimits limits);
// Whether the picture as loaded, now shown at shown, has to be fitted again in the parent: not when
// it is shown unscaled and fits, nor when fitting gives the size shown.
bool NeedsRefit(QSize loaded, QSize shown, QSize parent, RFitLimits limits);
