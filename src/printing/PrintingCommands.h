#pragma once
// Registers the commands html_print, html_preview, img_print and grid_print, and the message window as
// the way a missing printer is reported.
void RegisterPrintingCommands();
