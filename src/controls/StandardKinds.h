#pragma once
// Registers the control kinds of this library and the commands that act on them.
void RegisterStandardControls();
