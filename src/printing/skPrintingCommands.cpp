/*
 * Registers the HTML print and preview commands and the printer message handler. Each command
 * looks its view up by the call's first parameter and does nothing when no TSkHtml is found.
 */
#include "skPrintingCommands.h"

#include "skForm.h"
#include "skHTML.h"
#include "skKinds.h"
#include "skUseStract.h"
#include "skUtils.h"
#include "uUtils.h"

void RegisterPrintingCommands() {
  RegisterCommand(QStringLiteral("html_print"), [](RCommandCall& call) {
    if (TSkHtml* view = call.stract.Get<TSkHtml>(call.p1)) PrintHtml(view);
  });
  RegisterCommand(QStringLiteral("html_preview"), [](RCommandCall& call) {
    if (TSkHtml* view = call.stract.Get<TSkHtml>(call.p1)) PreviewHtml(call.stract.Window(), view);
  });
  SetPrinterMessageHandler([](const QString& message) { ShowMessageWindow(message); });
}
