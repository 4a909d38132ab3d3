/*
 * Registers the standard controls, the HTML controls and the printing commands in one call.
 */
#include "uKinds.h"

#include "skControls.h"
#include "skHtmlControls.h"
#include "skPrintingCommands.h"

void RegisterProgramKinds() {
  RegisterStandardControls();
  RegisterHtmlControls();
  RegisterPrintingCommands();
}
