#pragma once
// Where an installed runtime keeps what is not the executable: the demo course and the Flash player
// under share/pupilbench/, found from the executable's folder, so that any install prefix works.
#include <QString>

// The installed data folder (with trailing separator): bin/../share/pupilbench/ of an installed runtime.
QString InstalledDataFolder();
