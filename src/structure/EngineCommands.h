#pragma once
// The commands the structure engine runs itself (windows, menus, visibility, programs, help).
// The program registers them with its kinds; calling this again does nothing.
void RegisterEngineCommands();
