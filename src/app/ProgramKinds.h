#pragma once
// Every object kind and dispatcher command the program's windows can use, the engine's own included.
void RegisterProgramKinds();
