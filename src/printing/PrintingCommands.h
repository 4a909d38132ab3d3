#pragma once
// Registers the commands html_print and html_preview, and the message window as the way a
// missing printer is reported.
void RegisterPrintingCommands();
