#pragma once
// RegisterFlashControl: the check at start that the program carries the Flash player.
#include <QString>

// The player is looked for first in the folder of the name (ProgramFolder + "driver\Flash.ocx" names
// driver/ of the program folder), then beside the executable; true when either holds it. Without it,
// flash objects show where it was looked for.
bool RegisterFlashControl(const QString& fileName);
