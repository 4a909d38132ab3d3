#pragma once
// The special folders: per-user application data and the wallpaper folder.
#include <QString>

namespace platform {

// Per-user application data: $XDG_DATA_HOME, default ~/.local/share; no trailing separator.
QString UserAppDataFolder();
// Where wallpaper bitmaps go: $XDG_DATA_HOME/pupilbench/, with trailing separator.
QString WindowsFolder();

}  // namespace platform
