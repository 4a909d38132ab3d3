/*
 * Runs the four registration steps in one call, which start-up makes before building the main
 * window.
 */
#include "app/ProgramKinds.h"

#include "controls/StandardKinds.h"
#include "html/HtmlKinds.h"
#include "printing/PrintingCommands.h"
#include "structure/EngineCommands.h"

void RegisterProgramKinds() {
  RegisterEngineCommands();
  RegisterStandardControls();
  RegisterHtmlControls();
  RegisterPrintingCommands();
}
