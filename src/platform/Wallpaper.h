#pragma once
// The desktop wallpaper.
#include <QString>

namespace platform {

// Sets the desktop picture. Returns false, with the reason in *why, where the desktop cannot be changed.
bool SetDesktopWallpaper(const QString& picturePath, bool tile, QString* why);

}  // namespace platform
