#include "app/ProgramKinds.h"

#include "controls/StandardKinds.h"
#include "html/HtmlKinds.h"
#include "printing/PrintingCommands.h"

void RegisterProgramKinds() {
  RegisterStandardControls();
  RegisterHtmlControls();
  RegisterPrintingCommands();
}
