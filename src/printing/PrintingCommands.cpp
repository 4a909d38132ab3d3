#include "printing/PrintingCommands.h"

#include "structure/skForm.h"
#include "html/skHTML.h"
#include "structure/KindRegistry.h"
#include "structure/skUseStract.h"
#include "printing/HtmlPrinting.h"
#include "printing/skUtils.h"
#include "util/uUtils.h"

void RegisterPrintingCommands() {
  RegisterCommand(QStringLiteral("html_print"), [](RCommandCall& call) {
    if (TSkHtml* view = call.stract.Get<TSkHtml>(call.p1)) PrintHtml(view);
  });
  RegisterCommand(QStringLiteral("html_preview"), [](RCommandCall& call) {
    if (TSkHtml* view = call.stract.Get<TSkHtml>(call.p1)) PreviewHtml(call.stract.Window(), view);
  });
  SetPrinterMessageHandler([](const QString& message) { ShowMessageWindow(message); });
}
