#pragma once
// The commands the structure engine runs itself (windows, menus, visibility, programs, help).
// Registered once, by the first interpreter.
void RegisterEngineCommands();
